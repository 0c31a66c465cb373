/*
 * Pins down how the value containers order, find, replace and hold their objects. The dictionary
 * tests read the same contents through the ordered entries and through lookup by key, so the two
 * views cannot drift apart unnoticed. The array test steps the fixture's runner to drop the pool's
 * reference, which leaves the array's own reference to be measured.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/Array.h"
#include "engine/Bool.h"
#include "engine/Dictionary.h"
#include "engine/Integer.h"
#include "engine/RefPtr.h"
#include "engine/String.h"

namespace {

using ValueObjectsTest = engine::testing::EngineTest;

TEST_F(ValueObjectsTest, DictionaryKeepsFirstInsertionOrderAndReplacesInPlace) {
    engine::RefPtr<engine::Dictionary> dict = engine::Dictionary::create();
    dict->setObject(engine::String::create("a"), "first");
    dict->setObject(engine::Integer::create(2), "second");
    dict->setObject(engine::Bool::create(true), "first");
    // A null value is not stored: the count stays at 2 and "third" gets no entry.
    dict->setObject(nullptr, "third");
    ASSERT_EQ(dict->count(), 2u);
    EXPECT_EQ(dict->entries()[0].first, "first");
    EXPECT_TRUE(dynamic_cast<engine::Bool*>(dict->objectForKey("first"))->getValue());
    EXPECT_EQ(dynamic_cast<engine::Integer*>(dict->objectForKey("second"))->getValue(), 2);
    EXPECT_EQ(dict->objectForKey("missing"), nullptr);
    dict->removeObjectForKey("first");
    EXPECT_EQ(dict->entries()[0].first, "second");
}

TEST_F(ValueObjectsTest, DictionaryLookupsStayRightAfterRemovals) {
    engine::RefPtr<engine::Dictionary> dict = engine::Dictionary::create();
    const char* keys[] = {"a", "b", "c", "d", "e"};
    for (int i = 0; i < 5; ++i) dict->setObject(engine::Integer::create(i), keys[i]);
    // Removing "b" moves "c", "d" and "e" up one place, so any remembered positions must move too.
    dict->removeObjectForKey("b");
    dict->removeObjectForKey("missing");
    dict->setObject(engine::Integer::create(30), "d");  // replaced in its place after the shift
    dict->setObject(engine::Integer::create(50), "b");  // a removed key comes back last
    std::string order;
    for (const auto& [key, value] : dict->entries()) {
        order += key + "=" + std::to_string(dynamic_cast<engine::Integer*>(value.get())->getValue()) + " ";
    }
    EXPECT_EQ(order, "a=0 c=2 d=30 e=4 b=50 ");
    for (const auto& entry : dict->entries()) EXPECT_EQ(dict->objectForKey(entry.first), entry.second.get());
    dict->removeAllObjects();
    EXPECT_EQ(dict->objectForKey("a"), nullptr);
    // "c" was stored before the clear; a leftover position would show here as a failed insert or
    // lookup.
    dict->setObject(engine::Integer::create(1), "c");
    EXPECT_EQ(dict->entries().size(), 1u);
    EXPECT_NE(dict->objectForKey("c"), nullptr);
}

TEST_F(ValueObjectsTest, ArrayRetainsItsValues) {
    engine::RefPtr<engine::Array> array = engine::Array::create();
    engine::String* text = engine::String::create("x");
    array->addObject(text);
    runner.step();  // the pool lets go of its reference
    // One reference is left, the array's; `text` is a plain pointer and must not be used once the
    // array is emptied.
    EXPECT_EQ(text->getReferenceCount(), 1u);
    EXPECT_EQ(dynamic_cast<engine::String*>(array->getObjectAtIndex(0))->getString(), "x");
    EXPECT_EQ(array->getObjectAtIndex(1), nullptr);
    array->removeAllObjects();
    EXPECT_EQ(array->count(), 0u);
}

}  // namespace
