/*
 * Converts between trees of engine objects and cJSON trees, and between those and text. getObjJson
 * and getJsonObj handle one value each and pass containers to the convert methods, which call them
 * again for every entry, so the recursion goes as deep as the data. The cJSON tree exists only
 * within strFrom and dictionaryFrom, which delete it before they return.
 */
#include "services/JsonConverter.h"

#include "app/Singleton.h"
#include "engine/Bool.h"
#include "engine/Log.h"
#include "engine/String.h"
#include "services/JsonNull.h"
#include "services/JsonNumber.h"

namespace {
void logUnrecognized() { engine::log(engine::LogLevel::Warning, "JsonConverter", "JsonConverter encountered an unrecognized type"); }
}  // namespace

JsonConverter* JsonConverter::sharedConverter() {
    return Singleton<JsonConverter>::get([] { return new JsonConverter(); });
}

void JsonConverter::resetInstance() { Singleton<JsonConverter>::reset(); }

char* JsonConverter::strFrom(engine::Dictionary* dictionary) {
    if (!dictionary) return nullptr;
    cJSON* object = cJSON_CreateObject();
    convertDictionaryToJson(dictionary, object);
    // cJSON allocates the text apart from the tree, so it survives the delete below and the caller
    // has to free it.
    char* text = cJSON_Print(object);
    cJSON_Delete(object);
    return text;
}

engine::Dictionary* JsonConverter::dictionaryFrom(const char* text) {
    if (!text) return nullptr;
    cJSON* root = cJSON_Parse(text);
    if (!root) return nullptr;
    // Valid JSON with another top level, such as "[1,2]", is refused too, and the tree is freed on
    // this path as well.
    if (!cJSON_IsObject(root)) {
        cJSON_Delete(root);
        return nullptr;
    }
    engine::Dictionary* dictionary = engine::Dictionary::create();
    convertJsonToDictionary(root, dictionary);
    cJSON_Delete(root);
    return dictionary;
}

// The caller owns the returned node until it is added to a parent. A null value fails every cast
// and ends as an unrecognized type.
cJSON* JsonConverter::getObjJson(engine::Ref* value) {
    if (auto* dictionary = dynamic_cast<engine::Dictionary*>(value)) {
        cJSON* object = cJSON_CreateObject();
        convertDictionaryToJson(dictionary, object);
        return object;
    }
    if (auto* array = dynamic_cast<engine::Array*>(value)) {
        cJSON* json = cJSON_CreateArray();
        convertArrayToJson(array, json);
        return json;
    }
    if (auto* text = dynamic_cast<engine::String*>(value)) return cJSON_CreateString(text->getCString());
    if (auto* number = dynamic_cast<JsonNumber*>(value)) return cJSON_CreateNumber(number->m_doubleValue);
    if (auto* boolean = dynamic_cast<engine::Bool*>(value)) return cJSON_CreateBool(boolean->getValue());
    if (dynamic_cast<JsonNull*>(value)) return cJSON_CreateNull();
    logUnrecognized();
    return nullptr;
}

engine::Ref* JsonConverter::getJsonObj(cJSON* node) {
    if (cJSON_IsFalse(node)) return engine::Bool::create(false);
    if (cJSON_IsTrue(node)) return engine::Bool::create(true);
    if (cJSON_IsNull(node)) return JsonNull::create();
    // Numbers are read as doubles, so whole numbers beyond 2^53 can lose their last digits.
    if (cJSON_IsNumber(node)) return JsonNumber::create(node->valuedouble);
    if (cJSON_IsString(node)) return engine::String::create(node->valuestring);
    if (cJSON_IsArray(node)) {
        engine::Array* array = engine::Array::create();
        convertJsonToArray(node, array);
        return array;
    }
    if (cJSON_IsObject(node)) {
        engine::Dictionary* dictionary = engine::Dictionary::create();
        convertJsonToDictionary(node, dictionary);
        return dictionary;
    }
    logUnrecognized();
    return nullptr;
}

void JsonConverter::convertDictionaryToJson(engine::Dictionary* dictionary, cJSON* object) {
    if (!dictionary) return;
    for (const auto& [key, value] : dictionary->entries()) {
        // Adding a node passes it to the parent, so deleting the root frees it as well. An entry
        // that cannot be converted is left out with its key.
        if (cJSON* node = getObjJson(value.get())) cJSON_AddItemToObject(object, key.c_str(), node);
    }
}

void JsonConverter::convertArrayToJson(engine::Array* array, cJSON* json) {
    if (!array) return;
    for (size_t i = 0; i < array->count(); ++i) {
        // Skipped elements leave no gap: if the second of three cannot be converted, the third
        // moves to index 1.
        if (cJSON* node = getObjJson(array->getObjectAtIndex(i))) cJSON_AddItemToArray(json, node);
    }
}

void JsonConverter::convertJsonToDictionary(cJSON* object, engine::Dictionary* dictionary) {
    // Cleared first, so the JSON replaces what the dictionary held and is not merged into it; a
    // null object leaves it empty.
    dictionary->removeAllObjects();
    // cJSON keeps the members as a linked list that starts at child and ends with a null next.
    for (cJSON* member = object ? object->child : nullptr; member; member = member->next) {
        if (engine::Ref* value = getJsonObj(member)) dictionary->setObject(value, member->string ? member->string : "");
    }
}

void JsonConverter::convertJsonToArray(cJSON* json, engine::Array* array) {
    array->removeAllObjects();
    for (cJSON* element = json ? json->child : nullptr; element; element = element->next) {
        // An element of unknown type is dropped and the later ones move up, while a JSON null
        // becomes a JsonNull and keeps its place.
        if (engine::Ref* value = getJsonObj(element)) array->addObject(value);
    }
}
