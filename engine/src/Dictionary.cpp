#include "engine/Dictionary.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

Dictionary* Dictionary::create() { return createObject<Dictionary>(); }

void Dictionary::setObject(Ref* value, const std::string& key) {
    if (!value) {
        log(LogLevel::Error, "Dictionary", "null value for key '%s' refused", key.c_str());
        return;
    }
    auto it = std::find_if(_entries.begin(), _entries.end(), [&key](const Entry& e) { return e.first == key; });
    if (it != _entries.end()) {
        it->second = value;
    } else {
        _entries.emplace_back(key, value);
    }
}

Ref* Dictionary::objectForKey(const std::string& key) const {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&key](const Entry& e) { return e.first == key; });
    return it == _entries.end() ? nullptr : it->second.get();
}

void Dictionary::removeObjectForKey(const std::string& key) {
    _entries.erase(std::remove_if(_entries.begin(), _entries.end(), [&key](const Entry& e) { return e.first == key; }),
                   _entries.end());
}

}  // namespace engine
