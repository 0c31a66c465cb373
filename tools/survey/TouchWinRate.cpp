// How often the headless player wins the first levels in the real level scene by each of its two
// inputs: its finger on the scene's touch handling (drag, release, swap button) against the same
// aims handed to the rules engine directly. Each level of 1-LAST is played SEEDS times (seeds
// 1..SEEDS) by each input, with the simple policy (or the strong one, which also swaps) and no extra
// shots, each game on a fresh store.
// A tool for checking that a player who plays by touches loses nothing to the touch gate:
//
//     TouchWinRate [LAST=50] [SEEDS=1] [simple|strong]
//
// One line a level gives its wins by touches and by the rules engine; the last line the two rates.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HeadlessGame.h"
#include "LevelSceneTest.h"
#include "app/IPositioner.h"
#include "board/ArcadeBubblesMode.h"
#include "board/BoardProtocol.h"
#include "board/LevelInitializer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "levels/LevelsFactory.h"
#include "player/HeadlessPlayer.h"
#include "scenes/level/LionTutorialLevelLayer.h"

namespace {

// One game of `level` from its start in a fresh scene; true for a win.
bool playOnce(int level, unsigned seed, HeadlessPlayer::Input input, HeadlessPlayer::Policy policy) {
    HeadlessGame game;
    engine::HeadlessRunner& runner = game.runner();
    engine::FileUtils::getInstance()->setSearchPaths({gameAssetsFolder()});
    LevelsFactory::resetInstance();
    IPositioner::resetInstance();
    srand48(seed);
    BoardProtocol::resetColorMemory();
    engine::Scene* shown = LionTutorialLevelLayer::createScene(SExtraArcadePowerups{}, level);
    auto* scene = static_cast<LionTutorialLevelLayer*>(shown->getChildren().front());
    shown->setScene();
    engine::Director::getInstance()->runWithScene(shown);
    runner.step();
    const bool started = runner.runUntil(
        [&] { return !scene->IsStartLocked() && !scene->IsBoardMoving() && scene->GetArcadeMode()->AcceptsShot(); }, 30.f);
    bool won = false;
    if (started) {
        HeadlessPlayer player(*scene, *scene, *scene->GetArcadeMode(), runner, seed, policy, input);
        won = player.play(4 * scene->GetLevel()->m_shots + 60, 0, 0);
    }
    engine::Director::getInstance()->getRunningScene()->removeAllChildrenWithCleanup(true);
    runner.step();
    LevelsFactory::resetInstance();
    IPositioner::resetInstance();
    return won;
}

}  // namespace

int main(int argc, char** argv) {
    const int last = argc > 1 ? std::atoi(argv[1]) : 50;
    const int seeds = argc > 2 ? std::atoi(argv[2]) : 1;
    const std::string policyName = argc > 3 ? argv[3] : "simple";
    if (last < 1 || seeds < 1 || (policyName != "simple" && policyName != "strong")) {
        std::fprintf(stderr, "usage: TouchWinRate [LAST=50] [SEEDS=1] [simple|strong]\n");
        return 2;
    }
    const HeadlessPlayer::Policy policy = policyName == "strong" ? HeadlessPlayer::Policy::Strong : HeadlessPlayer::Policy::Simple;
    int byTouches = 0;
    int byRules = 0;
    for (int level = 1; level <= last; ++level) {
        int touches = 0;
        int rules = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            touches += playOnce(level, static_cast<unsigned>(seed), HeadlessPlayer::Input::Touches, policy);
            rules += playOnce(level, static_cast<unsigned>(seed), HeadlessPlayer::Input::Rules, policy);
        }
        std::printf("level %d: touches %d, rules %d of %d\n", level, touches, rules, seeds);
        std::fflush(stdout);
        byTouches += touches;
        byRules += rules;
    }
    const double games = static_cast<double>(last) * seeds;
    std::printf("won by touches %d of %.0f (%.0f%%), by the rules engine %d of %.0f (%.0f%%)\n", byTouches, games,
                100.0 * byTouches / games, byRules, games, 100.0 * byRules / games);
    return 0;
}
