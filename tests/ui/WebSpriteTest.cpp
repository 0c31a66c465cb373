/*
 * Exercises a sprite that shows a placeholder while a picture is fetched by id, and the small
 * cache it looks in first. The fixture replaces the picture service's answer with one that records
 * the id and keeps the callback, so a test decides when, in which order and with what a request is
 * answered. The sprite reports the end of loading through its own callback, recorded in loaded.
 * The tests cover hits, late and outdated answers, absent pictures, timeouts and eviction.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/Texture2D.h"
#include "services/RazuzezEvuder.h"
#include "ui/WebSprite.h"
#include "ui/WebSpriteCache.h"

namespace {

class WebSpriteTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Both are singletons, so pictures or requests from an earlier test would otherwise carry
        // over into this one.
        WebSpriteCache::resetInstance();
        RazuzezEvuder::resetInstance();
        RazuzezEvuder::getInstance()->SetPictureAnswerForTesting(
            [this](const std::string& id, const RazuzezEvuder::SpriteCallback& callback) {
                asked.push_back(id);
                // A second request for the same id replaces the first one's callback, so answer
                // reaches the latest.
                pending[id] = callback;
            });
    }
    void TearDown() override {
        // The kept callbacks go first, so none of them outlives the sprites and services it was
        // made for.
        pending.clear();
        RazuzezEvuder::resetInstance();
        WebSpriteCache::resetInstance();
        UiTest::TearDown();
    }
    void answer(const std::string& id, const char* picture) {
        auto callback = pending[id];
        // Taken out of the map before the call, so a request made from inside the callback would
        // be kept and not erased.
        pending.erase(id);
        engine::Sprite* sprite = picture ? engine::Sprite::createWithTexture(texture(picture)) : nullptr;
        callback(sprite);
    }
    // One texture per name for the whole test, which lets the checks compare pointers.
    engine::Texture2D* texture(const std::string& name) {
        auto& t = textures[name];
        if (!t) t = engine::Texture2D::create(name, 50, 50);
        return t.get();
    }
    WebSprite* make(const std::string& id) {
        WebSprite* sprite = WebSprite::createWithFriendId(id, 2.f, 2.f, [this](const std::string& key) {
            loaded.push_back(key);
        });
        parent->addChild(sprite);
        return sprite;
    }

    std::vector<std::string> asked, loaded;
    std::map<std::string, RazuzezEvuder::SpriteCallback> pending;
    std::map<std::string, engine::RefPtr<engine::Texture2D>> textures;
};

TEST_F(WebSpriteTest, AMissShowsTheLoadingLookThenThePictureWhichIsCached) {
    WebSprite* sprite = make("42");
    EXPECT_TRUE(sprite->isLoading());
    EXPECT_EQ(sprite->getTexture()->getPath(), "facebook_profile.png");
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.f);
    const engine::Rect placeholder = sprite->getTextureRect();
    answer("42", "friend42.png");
    EXPECT_FALSE(sprite->isLoading());
    EXPECT_EQ(sprite->getTexture(), texture("friend42.png"));
    EXPECT_EQ(sprite->getTextureRect().size, placeholder.size) << "the picture takes the placeholder's size";
    // The callback receives the key that was loaded.
    EXPECT_EQ(loaded, (std::vector<std::string>{"42"}));
    EXPECT_EQ(WebSpriteCache::getInstance()->get("42"), texture("friend42.png"));

    WebSprite* again = make("42");
    EXPECT_EQ(asked.size(), 1u) << "a hit asks nobody";
    EXPECT_FALSE(again->isLoading());
    EXPECT_EQ(again->getTexture(), texture("friend42.png"));
    EXPECT_EQ(loaded.size(), 2u) << "called during the initialisation";
}

TEST_F(WebSpriteTest, OnlyTheAnswerForTheCurrentKeyIsShown) {
    WebSprite* sprite = make("a");
    sprite->replaceResourceWithFriendId("b");
    sprite->replaceResourceWithFriendId("a");
    // The key went from a to b and back to a, so the answer for b no longer matches: it neither
    // shows its picture nor ends the loading.
    answer("b", "b.png");
    EXPECT_TRUE(sprite->isLoading());
    EXPECT_EQ(sprite->getLoadedResource(), "a");
    answer("a", "a.png");
    EXPECT_EQ(sprite->getTexture(), texture("a.png"));
    EXPECT_EQ(loaded, (std::vector<std::string>{"a"}));
}

TEST_F(WebSpriteTest, ALateAnswerNeverReplacesANewerCachedPicture) {
    WebSpriteCache::getInstance()->put("new", texture("new.png"));
    WebSprite* sprite = make("old");
    sprite->replaceResourceWithFriendId("new");
    EXPECT_EQ(sprite->getTexture(), texture("new.png"));
    // The picture for old is still outstanding, so this asks and waits; the switch back to new is
    // served from the cache at once, and the answer then comes too late.
    sprite->replaceResourceWithFriendId("old");
    sprite->replaceResourceWithFriendId("new");
    answer("old", "old.png");
    EXPECT_EQ(sprite->getTexture(), texture("new.png"));
}

TEST_F(WebSpriteTest, NoPictureLeavesThePlaceholderAndADetachedSpriteDropsItsAnswer) {
    WebSprite* sprite = make("x");
    answer("x", nullptr);
    // An answer without a picture still ends the loading and is reported like any other.
    EXPECT_FALSE(sprite->isLoading());
    EXPECT_EQ(sprite->getTexture()->getPath(), "facebook_profile.png");
    EXPECT_EQ(loaded, (std::vector<std::string>{"x"}));

    WebSprite* gone = make("y");
    gone->removeFromParent();
    answer("y", "y.png");
    // The count stays at the one report for x, and the dropped picture does not reach the cache
    // either.
    EXPECT_EQ(loaded.size(), 1u);
    EXPECT_EQ(WebSpriteCache::getInstance()->get("y"), nullptr);
}

TEST_F(WebSpriteTest, AnUnansweredRequestTimesOutAndFreesTheSprite) {
    WebSprite* sprite = make("");
    runner.advance(10.f);
    // The limit is longer than ten seconds; adding the full limit on top is sure to pass it.
    EXPECT_TRUE(sprite->isLoading());
    runner.advance(WebSprite::kRequestTimeout);
    EXPECT_FALSE(sprite->isLoading());
    // Giving up is reported through the same callback as a loaded picture, and the answer that
    // comes later adds no second report.
    EXPECT_EQ(loaded, (std::vector<std::string>{""}));
    answer("", "late.png");
    EXPECT_EQ(sprite->getTexture()->getPath(), "facebook_profile.png");
    EXPECT_EQ(loaded.size(), 1u);

    // A sprite that nobody keeps is freed: its answer then does nothing.
    WebSprite* lost = make("z");
    lost->removeFromParent();
    runner.advance(WebSprite::kRequestTimeout + 1.f);
    answer("z", "z.png");
    EXPECT_EQ(loaded.size(), 1u);
}

TEST_F(WebSpriteTest, TheCacheKeepsTenAndEvictsTheSmallestKey) {
    WebSpriteCache* cache = WebSpriteCache::getInstance();
    for (int i = 1; i <= 10; ++i) cache->put(std::to_string(i), texture(std::to_string(i)));
    EXPECT_EQ(cache->size(), 10u);
    // Replacing a key that is already there needs no room, so nothing is evicted.
    cache->put("9", texture("nine"));
    EXPECT_EQ(cache->size(), 10u);
    EXPECT_EQ(cache->get("9"), texture("nine"));
    cache->put("11", texture("11"));
    // Keys are ordered as strings: 1, 10, 11, 2 and so on up to 9. Adding 11 to the full cache
    // therefore pushes out 1, and adding 12 pushes out 10, while 9 comes last and stays.
    EXPECT_EQ(cache->get("1"), nullptr) << "\"1\" is the smallest";
    cache->put("12", texture("12"));
    EXPECT_EQ(cache->get("10"), nullptr) << "\"10\" goes before \"9\"";
    EXPECT_NE(cache->get("9"), nullptr);
}

}  // namespace
