/*
 * Drives the real game headless for gtest: it starts the app, taps through the loading screen to
 * the map and on into a level, and returns the layer it reached. The steps nest, toLevel calling
 * toMap and toMap calling launch, so one call covers the whole way. Each tap on that way follows a
 * wait on a condition, polled through the shared runner. The dice are set at launch and again
 * before a level opens.
 */
#include <gtest/gtest.h>

#include "Gallery.h"
#include "app/FBUserDefault.h"
#include "app/shell/NativeAppInit.h"
#include "board/ArcadeBubblesMode.h"
#include "board/BoardProtocol.h"
#include "engine/Director.h"
#include "engine/HeadlessRunner.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ui/Widget.h"
#include "scenes/frontend/LevelsMapLayer.h"
#include "scenes/frontend/LoadingScene.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "ui/BasePopUp.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace gallery {

// Null both for no scene and for a scene without children.
engine::Node* firstChild(const engine::Scene* scene) {
    return scene && !scene->getChildren().empty() ? scene->getChildren().front() : nullptr;
}

void Stage::launch() {
    // The start-up hook comes before the application runs, the order the platform's glue keeps.
    NativeAppInit(nullptr);
    ASSERT_TRUE(_runner.launch());
    // The game seeds its dice from the wall clock: a set seed draws the same boards on every run.
    setDice();
    _runner.step();
}

void Stage::setDice() {
    engine::Random::seed(7);
    // The colours of the last balls dealt outlive a play (and a state run before this one).
    BoardProtocol::resetColorMemory();
}

void Stage::runUntil(const std::function<bool()>& done, const std::string& what, float maxSeconds) {
    // ADD_FAILURE does not end the test or throw: after a timeout the caller carries on with its
    // next step.
    if (!_runner.runUntil(done, maxSeconds)) ADD_FAILURE() << "never came to " << what << " within " << maxSeconds << " s";
}

void Stage::advance(float seconds) { _runner.advance(seconds); }

void Stage::tapAt(const engine::Vec2& point) { _runner.tap(point); }

void Stage::tap(const engine::Node* node) {
    ASSERT_TRUE(node);
    const engine::Size size = node->getContentSize();
    // The middle in the node's own coordinates, then in world space: a 100 by 40 node is touched
    // at its local (50, 20).
    _runner.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2.f, size.height / 2.f)));
}

engine::Scene* Stage::running() const { return engine::Director::getInstance()->getRunningScene(); }

LevelsMapLayer& Stage::toMap() {
    launch();
    runUntil([&] { return content<LoadingScene>() && content<LoadingScene>()->getPlayButton(); }, "the Play button");
    tap(content<LoadingScene>()->getPlayButton());
    runUntil(
        [&] {
            auto* map = content<LevelsMapLayer>();
            return map && map->isSceneBuilt() && !map->isMenuHidden();
        },
        "the map");
    advance(1.5f);
    return *content<LevelsMapLayer>();
}

ArcadeLevelLayer& Stage::toLevel(int level, const std::function<void()>& onMap) {
    LevelsMapLayer& map = toMap();
    if (onMap) onMap();
    const auto& buttons = map.getLevelButtons();
    EXPECT_TRUE(level >= 1 && level <= static_cast<int>(buttons.size()) && buttons[level - 1]) << "level " << level;
    tap(buttons[level - 1]);
    BasePopUp* popup = nullptr;
    runUntil(
        [&] {
            // Fetched anew at each poll, since the tap has to bring the popup up first. With no
            // action running its opening move is over, so the Go button stays where the tap will
            // aim.
            popup = map.getPrelevelPopup();
            return popup && popup->m_isOpen && popup->getNumberOfRunningActions() == 0;
        },
        "the pre-level popup of level " + std::to_string(level));
    // The map's effects and the frames spent on it draw from the same dice: dealt again here, a
    // change on the map does not deal the level other balls.
    setDice();
    tap(popup->getChildByName("go_btn"));
    runUntil(
        [&] {
            auto* scene = content<ArcadeLevelLayer>();
            ArcadeBubblesMode* mode = scene ? scene->GetArcadeMode() : nullptr;
            // While the map still shows, scene and so mode are null, and the test stops before
            // using either.
            return mode && !scene->IsStartLocked() && !scene->IsBoardMoving() && mode->AcceptsShot();
        },
        "level " + std::to_string(level) + " taking a shot");
    return *content<ArcadeLevelLayer>();
}

void Stage::settle(const BasePopUp* popup, const std::string& what) {
    runUntil([&] { return popup && popup->m_isOpen && popup->getNumberOfRunningActions() == 0; }, what + " open");
    advance(0.5f);
}

BasePopUp* Stage::topPopup() const {
    BasePopUp* top = nullptr;
    std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
        // Parents are visited before children and siblings in order, so the last match wins: of
        // two open sibling popups, the later one is returned.
        if (auto* popup = dynamic_cast<BasePopUp*>(node); popup && popup->m_isOpen && !popup->isClosing()) top = popup;
        for (engine::Node* child : node->getChildren()) walk(child);
    };
    if (engine::Scene* scene = running()) walk(scene);
    return top;
}

void Stage::rest(float maxSeconds) { advance(maxSeconds); }

void Stage::finishLevels(int count, int stars) {
    FBUserDefault* store = FBUserDefault::getInstance();
    for (int i = 0; i < count; ++i) {
        // Indices start at 0: finishLevels(3, 2) gives levels 1 to 3 two stars and 2000 points
        // each.
        store->setLevelStars(i, stars);
        store->setLevelScore(i, 1000 * stars);
    }
    engine::UserDefault::getInstance()->flush();
}

}  // namespace gallery
