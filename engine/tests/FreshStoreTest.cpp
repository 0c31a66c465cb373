/*
 * Checks that a FreshStore gives the engine's singletons a clean start for as long as it lives.
 * Blocks end one store before the next begins, because the work of removal happens when the object
 * goes out of scope.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FreshStore.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/ProtectedStorage.h"
#include "engine/UserDefault.h"

namespace {

using engine::testing::FreshStore;

TEST(FreshStore, EachStoreStartsEmptyAndIsRemovedAfterwards) {
    std::string firstPath;
    {
        FreshStore store;
        firstPath = store.path();
        EXPECT_EQ(engine::FileUtils::getInstance()->getWritablePath(), store.path());
        // Leaves a mark in four singletons, and the second store below must show none of them.
        engine::UserDefault::getInstance()->setIntegerForKey("coins", 30);
        ASSERT_TRUE(engine::ProtectedStorage::getInstance()->store("token", "t"));
        engine::AudioEngine::getInstance()->playEffect("pop.ogg");
        engine::FileUtils::getInstance()->setSearchResolutionsOrder({"resources-high"});
    }
    EXPECT_FALSE(std::filesystem::exists(firstPath));

    FreshStore store;
    EXPECT_NE(store.path(), firstPath);
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("coins"));
    EXPECT_EQ(engine::ProtectedStorage::getInstance()->read("token"), std::nullopt);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->events().empty());
    EXPECT_TRUE(engine::FileUtils::getInstance()->getSearchResolutionsOrder().empty());
}

TEST(FreshStore, StoreOpenedBeforehandIsClosedAndNotReused) {
    engine::testing::TempDir elsewhere;
    // Opens a database in another folder first, so the new store has to let go of it.
    engine::FileUtils::getInstance()->setWritablePath(elsewhere.path());
    engine::UserDefault::getInstance()->setIntegerForKey("stale", 1);
    {
        FreshStore store;
        EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("stale"));
        EXPECT_TRUE(std::filesystem::exists(store.path() + "/UserDefault.sqlite"));
    }
    // The earlier database stays on disk: the store removes its own folder, not the one used
    // before.
    EXPECT_TRUE(std::filesystem::exists(elsewhere.file("UserDefault.sqlite")));
}

}  // namespace
