/*
 * Maps string keys to counted objects and keeps them in insertion order. The values sit in
 * _entries, and _positions gives each key's index there, so every change must keep the two in
 * step.
 */
#include "engine/Dictionary.h"

#include "engine/Log.h"

namespace engine {

Dictionary* Dictionary::create() { return createObject<Dictionary>(); }

void Dictionary::setObject(Ref* value, const std::string& key) {
    if (!value) {
        log(LogLevel::Error, "Dictionary", "null value for key '%s' refused", key.c_str());
        return;
    }
    // One lookup both finds and adds. A known key gets its new value in its old place.
    const auto [position, added] = _positions.try_emplace(key, _entries.size());
    if (added) {
        _entries.emplace_back(key, value);
    } else {
        _entries[position->second].second = value;
    }
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    const auto position = _positions.find(key);
    return position == _positions.end() ? nullptr : _entries[position->second].second.get();
}

void Dictionary::removeObjectForKey(const std::string& key) {
    const auto position = _positions.find(key);
    if (position == _positions.end()) return;
    const size_t index = position->second;
    _positions.erase(position);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Entries behind the gap moved down by one: removing index 1 of four renumbers the last two to
    // 1 and 2. Removal thus costs time in proportion to the entries that follow.
    for (size_t later = index; later < _entries.size(); ++later) _positions[_entries[later].first] = later;
}

void Dictionary::reserve(size_t keys) {
    _entries.reserve(keys);
    _positions.reserve(keys);
}

void Dictionary::removeAllObjects() {
    _entries.clear();
    _positions.clear();
}

}  // namespace engine
