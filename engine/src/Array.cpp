/*
 * Holds a list of counted objects: addObject logs and drops a null, and getObjectAtIndex answers
 * null past the end.
 */
#include "engine/Array.h"

#include "engine/Log.h"

namespace engine {

Array* Array::create() { return createObject<Array>(); }

void Array::addObject(Ref* value) {
    if (!value) {
        log(LogLevel::Error, "Array", "null value refused");
        return;
    }
    _items.emplace_back(value);
}

Ref* Array::getObjectAtIndex(size_t index) const { return index < _items.size() ? _items[index].get() : nullptr; }

}  // namespace engine
