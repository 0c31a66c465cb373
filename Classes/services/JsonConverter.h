#pragma once
// Turns JSON text into engine values (Dictionary, Array, String, Bool, JsonNumber, JsonNull) and a
// dictionary back into JSON text, with cJSON. Stateless; one shared instance.
#include <cjson/cJSON.h>

#include "engine/Array.h"
#include "engine/Dictionary.h"
#include "engine/Ref.h"

class JsonConverter : public engine::Ref {
public:
    JsonConverter() = default;
    ~JsonConverter() override = default;

    static JsonConverter* sharedConverter();
    // Tests: the next sharedConverter() makes a fresh one.
    static void resetInstance();

    // Formatted JSON text in a heap buffer that the caller releases with free(); null for null.
    char* strFrom(engine::Dictionary* dictionary);
    // Autoreleased; null when the text does not parse or its root is not an object.
    engine::Dictionary* dictionaryFrom(const char* text);
    // A new node owned by the caller; null (logged) for a value of another kind.
    cJSON* getObjJson(engine::Ref* value);
    // Autoreleased; null (logged) for an unknown node type.
    engine::Ref* getJsonObj(cJSON* node);
    void convertDictionaryToJson(engine::Dictionary* dictionary, cJSON* object);
    void convertArrayToJson(engine::Array* array, cJSON* json);
    void convertJsonToDictionary(cJSON* object, engine::Dictionary* dictionary);
    void convertJsonToArray(cJSON* json, engine::Array* array);
};
