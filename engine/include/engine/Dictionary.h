#pragma once
// A dictionary of reference-counted values under text keys, in the order in which each key was
// first set: setting a key again replaces its value in place. Values are retained.
#include <string>
#include <utility>
#include <cstddef>
#include <vector>

#include "engine/Ref.h"
#include "engine/RefPtr.h"

namespace engine {

class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, RefPtr<Ref>>;

    static Dictionary* create();
    bool init() { return true; }

    // A null value is refused (logged).
    void setObject(Ref* value, const std::string& key);
    // Null when absent.
    Ref* objectForKey(const std::string& key) const;
    void removeObjectForKey(const std::string& key);
    void removeAllObjects() { _entries.clear(); }
    size_t count() const { return _entries.size(); }
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace engine
