#pragma once
// Reading a JSON reply (as the JSON converter gives it): a member is used only when it is present and
// of the expected kind; a member of another kind reads as absent. Null objects read as empty.
#include <string>

#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/String.h"
#include "services/JsonNumber.h"

class JsonReply {
public:
    // The member as that kind, or null.
    template <typename T>
    static T* member(engine::Dictionary* object, const char* key) {
        return object ? dynamic_cast<T*>(object->objectForKey(key)) : nullptr;
    }
    static const JsonNumber* number(engine::Dictionary* object, const char* key) {
        return member<JsonNumber>(object, key);
    }
    // Calls `read` with each element of the array member in order; an element that is not an object
    // reads as null, an object lacking its members.
    template <typename Read>
    static void eachObject(engine::Dictionary* object, const char* key, Read&& read) {
        const engine::Array* array = member<engine::Array>(object, key);
        for (size_t i = 0; array && i < array->count(); ++i) {
            read(dynamic_cast<engine::Dictionary*>(array->getObjectAtIndex(i)));
        }
    }
    // The text member, or the empty text.
    static std::string text(engine::Dictionary* object, const char* key) {
        const engine::String* value = member<engine::String>(object, key);
        return value ? value->getString() : "";
    }
};
