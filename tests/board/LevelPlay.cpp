/*
 * Plays one level in a scene of its own: it links record, scene, boosts and rules engine, fills
 * the board, lets one or two headless players shoot, and copies what the scene recorded. The scene
 * gets its mode before BeginPlay, whose scroll locks that mode's input, and its records are copied
 * before it is destroyed.
 */
#include "LevelPlay.h"

#include "FakeLevelScene.h"
#include "player/HeadlessPlayer.h"
#include "board/ArcadeBubblesMode.h"
#include "board/BallRopeManager.h"
#include "board/BoardProtocol.h"
#include "board/Boost.h"
#include "board/LevelInitializer.h"
#include "engine/Director.h"
#include "engine/HeadlessRunner.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

SPlay PlayLevel(engine::HeadlessRunner& runner, const std::function<std::unique_ptr<LevelInitializer>()>& make,
                long seed, int grants, int maxTurns, HeadlessPlayer::Policy policy, bool handOver) {
    // The generator and the colour memory outlive a play, so both are reset before make(), as a
    // record may already draw while it is built.
    srand48(seed);
    BoardProtocol::resetColorMemory();
    // Nobody looks at these frames: they are not walked unless a renderer is installed.
    engine::Director* director = engine::Director::getInstance();
    const bool walked = director->walksUnseenFrames();
    director->setWalksUnseenFrames(false);
    auto level = make();
    auto fake = std::make_unique<FakeLevelScene>();
    engine::Director::getInstance()->getRunningScene()->addChild(fake->GetRoot());
    Boost bombs(BoostBomb, nullptr, Boost::KeyFor(BoostBomb));
    Boost fireballs(BoostFireball, nullptr, Boost::KeyFor(BoostFireball));
    const auto mode = engine::RefPtr<ArcadeBubblesMode>::adopt(new ArcadeBubblesMode(
        fake.get(), fake.get(), level.get(), {{BoostBomb, &bombs}, {BoostFireball, &fireballs}}));
    fake->SetMode(mode.get());
    fake->GetRopeManager()->m_mode = mode.get();
    level->SetLevel(fake.get());
    fake->BeginPlay();
    HeadlessPlayer player(*fake, *fake, *mode, runner, static_cast<unsigned>(seed), policy);
    SPlay play;
    if (handOver) {
        // Both players share scene and mode, so log and ends cover the whole play and seconds are
        // summed, but won and turns come from the second player alone.
        player.playToEnd(maxTurns);
        fake->AddMovesOrTime(5);
        HeadlessPlayer next(*fake, *fake, *mode, runner, static_cast<unsigned>(seed) + 1, policy);
        play.won = next.play(maxTurns, grants, 5);
        play.turns = next.turns();
        play.seconds = player.virtualSeconds() + next.virtualSeconds();
    } else {
        play.won = player.play(maxTurns, grants, 5);
        play.turns = player.turns();
        play.seconds = player.virtualSeconds();
    }
    // Runs before the copies below, so that callbacks arriving during these 12 seconds are still
    // in them.
    runner.advance(12.f);
    play.log = fake->m_log;
    play.ends = fake->m_gameEnds;
    play.gameOverAnimEnds = fake->m_gameOverAnimEnds;
    play.earlyShots = fake->m_earlyShots;
    fake->SetMode(nullptr);
    fake->GetRopeManager()->m_mode = nullptr;
    fake->GetRoot()->removeFromParentAndCleanup(true);
    fake.reset();
    director->setWalksUnseenFrames(walked);
    return play;
}
