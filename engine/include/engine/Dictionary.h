#pragma once
// A dictionary of reference-counted values under text keys, in the order in which each key was
// first set: setting a key again replaces its value in place. Values are retained. Setting and
// looking up a key take constant time on average, so wide objects (server replies of many
// thousands of members) fill in linear time; removing a key is linear.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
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
    void removeAllObjects();
    // Room for this many keys without regrowing (a converter that knows the member count).
    void reserve(size_t keys);
    size_t count() const { return _entries.size(); }
    const std::vector<Entry>& entries() const { return _entries; }

private:
    std::vector<Entry> _entries;
    std::unordered_map<std::string, size_t> _positions;  // key -> index in _entries
};

}  // namespace engine
