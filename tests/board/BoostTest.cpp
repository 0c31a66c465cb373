/*
 * Checks how a boost's count is changed, stored as JSON text under its key and loaded again, and
 * when its observer hears of it. The recorder collects the counts it is told, so a test can tell a
 * silent failure from a notified change. One test holds the boost's own reading and writing
 * against the JSON converter.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "GameTest.h"
#include "LogCapture.h"
#include "board/Boost.h"
#include "board/ICountChanged.h"
#include "engine/UserDefault.h"
#include "services/JsonConverter.h"
#include "services/JsonNumber.h"

namespace {

class Recorder : public ICountChanged {
public:
    void OnCountChanged(Boost*, int count) override { counts.push_back(count); }
    std::vector<int> counts;
};

class BoostTest : public GameTest {
protected:
    Recorder recorder;
    const std::string key = Boost::KeyFor(BoostFireball);
};

TEST_F(BoostTest, KeyOfAType) { EXPECT_EQ(key, "2_boost"); }

TEST_F(BoostTest, NothingStoredLoadsNothing) {
    Boost boost(BoostFireball, &recorder, key);
    EXPECT_FALSE(boost.Load());
    EXPECT_TRUE(recorder.counts.empty());
}

TEST_F(BoostTest, CountRoundTripsAsTheExactText) {
    Boost boost(BoostFireball, &recorder, key);
    boost.SetCount(5);
    boost.Save();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(key.c_str()), "{\n\t\"count\":\t5\n}");
    // Makes the second boost read through a new store object.
    engine::UserDefault::resetInstance();
    Recorder other;
    Boost fresh(BoostFireball, &other, key);
    EXPECT_TRUE(fresh.Load());
    EXPECT_EQ(fresh.GetCount(), 5);
    EXPECT_EQ(other.counts, std::vector<int>{5});
    // Still one entry: setting the count notified, saving did not.
    EXPECT_EQ(recorder.counts, std::vector<int>{5});
}

TEST_F(BoostTest, StoredTextWithoutACountFailsAndKeepsTheCount) {
    for (const char* text : {"not json", "[1]", "{\"count\": \"7\"}", "{\"other\": 1}"}) {
        engine::UserDefault::getInstance()->setStringForKey(key.c_str(), text);
        Boost boost(BoostFireball, &recorder, key);
        boost.SetCount(3);
        // Drops the notice from setting 3, so that anything recorded afterwards comes from the
        // failed load.
        recorder.counts.clear();
        engine::testing::LogCapture logs;
        EXPECT_FALSE(boost.Load()) << text;
        EXPECT_EQ(boost.GetCount(), 3);
        EXPECT_TRUE(recorder.counts.empty());
        EXPECT_TRUE(logs.contains("2_boost"));
    }
}

// The services write and read the same stored text through their JSON converter: both must agree
// on the text written and on the count read, also at the edges of an int.
TEST_F(BoostTest, StoredTextAgreesWithTheJsonConverter) {
    for (int count : {0, -4, 2147483647}) {
        Boost boost(BoostFireball, nullptr, key);
        boost.SetCount(count);
        boost.Save();
        engine::Dictionary* dictionary = engine::Dictionary::create();
        dictionary->setObject(JsonNumber::create(count), "count");
        char* text = JsonConverter::sharedConverter()->strFrom(dictionary);
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(key.c_str()), text) << count;
        // The converter hands over a C string that the caller must free.
        std::free(text);
    }
    // Fractions, values beyond an int and a repeated key. The expected count is taken from the
    // converter, so the two readers are held to each other and not to fixed numbers.
    for (const char* text : {"{\"count\": 2.9}", "{\"count\": -3.5}", "{\"count\": 1e12}", "{\"count\": -1e12}",
                             "{\"count\": 1, \"count\": 8}"}) {
        engine::UserDefault::getInstance()->setStringForKey(key.c_str(), text);
        Boost boost(BoostFireball, nullptr, key);
        ASSERT_TRUE(boost.Load()) << text;
        auto* number = dynamic_cast<JsonNumber*>(
            JsonConverter::sharedConverter()->dictionaryFrom(text)->objectForKey("count"));
        // The cast gives null when the entry is missing or of another type.
        ASSERT_NE(number, nullptr) << text;
        EXPECT_EQ(boost.GetCount(), number->m_intValue) << text;
    }
}

TEST_F(BoostTest, WithoutObserver) {
    Boost boost(BoostBomb, nullptr, Boost::KeyFor(BoostBomb));
    // Setting and loading both have to cope with a null observer.
    boost.SetCount(2);
    boost.Save();
    EXPECT_TRUE(boost.Load());
    EXPECT_EQ(boost.GetCount(), 2);
}

}  // namespace
