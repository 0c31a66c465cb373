#pragma once
// The count of one boost type the player owns, kept as a small JSON text ({"count": n}) under its
// key of the plain key/value store, and reported to one observer on every change.
#include <string>

#include "codes/BoostTypes.h"

class ICountChanged;

class Boost {
public:
    // The key every creator uses for a type: "<type>_boost".
    static std::string KeyFor(BoostTypes type);
    // Adds `amount` to the stored count of `type` (a purchase's grant): loads it, tells the
    // observer (may be null) and writes it back.
    static void Grant(BoostTypes type, int amount, ICountChanged* listener);

    // Count 0; nothing is read from the store. The observer is not owned and may be null.
    Boost(const BoostTypes& type, ICountChanged* listener, const std::string& key);
    virtual ~Boost() = default;

    virtual const int& GetCount() const;
    // Tells the observer; the store is not written.
    virtual void SetCount(const int& count);

    // Writes the count and flushes the store.
    void Save();
    // False when nothing is stored, or when the stored text holds no count (logged): the count
    // stays and the observer is not told. Otherwise takes the stored count and tells the observer.
    bool Load();

    BoostTypes GetType() const { return m_type; }
    const std::string& GetKey() const { return m_key; }

private:
    int m_count = 0;
    BoostTypes m_type;
    std::string m_key;
    ICountChanged* m_listener;
};
