/*
 * Checks the converter in both directions, from JSON text to an engine Dictionary and from a
 * Dictionary back to tab-indented text. JSON numbers and nulls are held as JsonNumber and
 * JsonNull, the other kinds as the engine's own types. Printing knows the same set of types and
 * leaves out the rest with a log line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "GameTest.h"
#include "LogCapture.h"
#include "engine/Array.h"
#include "engine/Bool.h"
#include "engine/Dictionary.h"
#include "engine/Integer.h"
#include "engine/String.h"
#include "services/JsonConverter.h"
#include "services/JsonNull.h"
#include "services/JsonNumber.h"

namespace {

class JsonConverterTest : public GameTest {
protected:
    JsonConverter* json = JsonConverter::sharedConverter();

    // The text from strFrom belongs to the caller and is released with free, so it is copied
    // first. A null result shows up as "(null)", and free accepts null.
    std::string print(engine::Dictionary* dictionary) {
        char* text = json->strFrom(dictionary);
        std::string copy = text ? text : "(null)";
        std::free(text);
        return copy;
    }
    // Gives null when the value under the key is of another kind.
    JsonNumber* number(engine::Dictionary* d, const char* key) { return dynamic_cast<JsonNumber*>(d->objectForKey(key)); }
};

// The result is a Dictionary, so only an object can be the root. Valid JSON such as [1, 2] is
// turned down just like cut-off text.
TEST_F(JsonConverterTest, NonObjectRootsAndBadTextGiveNull) {
    for (const char* text : {"[1, 2]", "3", "\"x\"", "{", "", "nope"}) EXPECT_EQ(json->dictionaryFrom(text), nullptr) << text;
    EXPECT_EQ(json->dictionaryFrom(nullptr), nullptr);
}

TEST_F(JsonConverterTest, ParsesEveryKind) {
    // The key "s" appears twice, and the later value "again" replaces "hi".
    engine::Dictionary* d =
        json->dictionaryFrom(R"({"n": null, "t": true, "f": false, "s": "hi", "a": [1, "x"], "o": {"k": 2}, "s": "again"})");
    ASSERT_NE(d, nullptr);
    EXPECT_NE(dynamic_cast<JsonNull*>(d->objectForKey("n")), nullptr);
    EXPECT_TRUE(dynamic_cast<engine::Bool*>(d->objectForKey("t"))->getValue());
    EXPECT_FALSE(dynamic_cast<engine::Bool*>(d->objectForKey("f"))->getValue());
    EXPECT_EQ(dynamic_cast<engine::String*>(d->objectForKey("s"))->getString(), "again");
    auto* array = dynamic_cast<engine::Array*>(d->objectForKey("a"));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(array->count(), 2u);
    auto* inner = dynamic_cast<engine::Dictionary*>(d->objectForKey("o"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(number(inner, "k")->m_intValue, 2);
}

struct NumberCase {
    const char* text;
    int32_t intValue;
    double doubleValue;
};

// The integer drops the fraction towards zero, so -2.7 gives -2, and stops at the 32-bit limits,
// so 1e12 gives 2147483647. The double keeps the full value in both cases.
TEST_F(JsonConverterTest, NumbersTruncateAndSaturate) {
    const NumberCase cases[] = {{"2.7", 2, 2.7}, {"-2.7", -2, -2.7}, {"1e12", 2147483647, 1e12}, {"-1e12", INT32_MIN, -1e12}};
    for (const NumberCase& c : cases) {
        engine::Dictionary* d = json->dictionaryFrom((std::string("{\"v\": ") + c.text + "}").c_str());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(number(d, "v")->m_intValue, c.intValue) << c.text;
        EXPECT_DOUBLE_EQ(number(d, "v")->m_doubleValue, c.doubleValue) << c.text;
    }
}

TEST_F(JsonConverterTest, PrintsFormattedInInsertionOrder) {
    engine::Dictionary* d = engine::Dictionary::create();
    d->setObject(JsonNumber::create(5), "z");
    d->setObject(engine::String::create("v"), "a");
    // Setting "z" again replaces 5 with 6 but keeps its first place, so it is still printed before
    // "a".
    d->setObject(JsonNumber::create(6), "z");
    EXPECT_EQ(print(d), "{\n\t\"z\":\t6,\n\t\"a\":\t\"v\"\n}");
    EXPECT_EQ(print(engine::Dictionary::create()), "{\n}");
    EXPECT_EQ(print(nullptr), "(null)");
}

// engine::Integer is not a type the printer knows; numbers have to be JsonNumber. The rule holds
// inside arrays too: the list of 1 and true prints as [true].
TEST_F(JsonConverterTest, UnrecognisedValuesAreLeftOutWithALogLine) {
    engine::Dictionary* d = engine::Dictionary::create();
    d->setObject(engine::Integer::create(3), "int");
    d->setObject(JsonNull::create(), "null");
    engine::Array* list = engine::Array::create();
    list->addObject(engine::Integer::create(1));
    list->addObject(engine::Bool::create(true));
    d->setObject(list, "list");
    engine::testing::LogCapture logs;
    EXPECT_EQ(print(d), "{\n\t\"null\":\tnull,\n\t\"list\":\t[true]\n}");
    EXPECT_TRUE(logs.contains("JsonConverter encountered an unrecognized type"));
}

}  // namespace
