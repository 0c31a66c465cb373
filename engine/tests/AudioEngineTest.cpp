/*
 * Drives the audio engine through its calls and reads back two things it keeps apart: the current
 * music state and a list of recorded events. Nothing has to be heard, as the assertions rest on
 * that state and list. The engine is a singleton, so the fixture resets it on both sides of each
 * test.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/AudioEngine.h"
#include "engine/Log.h"

namespace {

using engine::AudioEngine;
using Kind = engine::AudioEvent::Kind;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::resetInstance(); }
    void TearDown() override { AudioEngine::resetInstance(); }
    // Looked up on each call, so a test that resets the engine midway goes on with the current
    // instance.
    AudioEngine* audio() { return AudioEngine::getInstance(); }
};

TEST_F(AudioEngineTest, MusicStateFollowsPlayPauseResumeStop) {
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Preloading neither starts a track nor makes it the current one.
    audio()->preloadBackgroundMusic("main.ogg");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->currentMusic(), "");

    audio()->playBackgroundMusic("main.ogg", true);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->pauseBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // A paused track is not playing but stays current, which is what lets resume find it.
    EXPECT_EQ(audio()->currentMusic(), "main.ogg");
    audio()->resumeBackgroundMusic();
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());

    audio()->pauseBackgroundMusic();
    audio()->playBackgroundMusic("level.ogg");  // a new track starts unpaused
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->currentMusic(), "level.ogg");

    // Stop also forgets the track's name, unlike pause.
    audio()->stopBackgroundMusic();
    audio()->resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    EXPECT_EQ(audio()->currentMusic(), "");
}

TEST_F(AudioEngineTest, EveryCallIsRecordedInOrder) {
    audio()->playBackgroundMusic("main.ogg", true);
    audio()->preloadEffect("pop.ogg");
    // The arguments are file, loop, pitch, pan and gain. These values are exact in binary, so the
    // checks below can compare with plain equality.
    const unsigned id = audio()->playEffect("pop.ogg", false, 1.5f, -0.5f, 0.25f);
    audio()->pauseAllEffects();
    audio()->resumeAllEffects();
    audio()->stopEffect(id);
    audio()->stopAllEffects();

    // Seven calls, seven entries: index 2 is this `playEffect` and index 5 the stop that carries
    // its id.
    const auto& events = audio()->events();
    ASSERT_EQ(events.size(), 7u);
    const Kind kinds[] = {Kind::PlayMusic,       Kind::PreloadEffect,    Kind::PlayEffect,    Kind::PauseAllEffects,
                          Kind::ResumeAllEffects, Kind::StopEffect, Kind::StopAllEffects};
    for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i].kind, kinds[i]) << i;
    EXPECT_EQ(events[0].file, "main.ogg");
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[2].file, "pop.ogg");
    EXPECT_EQ(events[2].id, id);
    EXPECT_EQ(events[2].pitch, 1.5f);
    EXPECT_EQ(events[2].pan, -0.5f);
    EXPECT_EQ(events[2].gain, 0.25f);
    EXPECT_EQ(events[5].id, id);

    audio()->clearEvents();
    EXPECT_TRUE(audio()->events().empty());
    EXPECT_EQ(audio()->currentMusic(), "main.ogg");  // clearing the record keeps the state
}

TEST_F(AudioEngineTest, EffectIdsAreFreshAndNonZero) {
    std::set<unsigned> ids;
    for (int i = 0; i < 100; ++i) ids.insert(audio()->playEffect(i % 2 ? "a.ogg" : "b.ogg"));
    EXPECT_EQ(ids.size(), 100u);
    // Zero is kept free because `playEffect` returns it when nothing was played.
    EXPECT_EQ(ids.count(0), 0u);
    EXPECT_EQ(audio()->effectsPlayed().size(), 100u);
    // For i = 0 the remainder is 0, so "b.ogg" is played first and the list keeps call order.
    EXPECT_EQ(audio()->effectsPlayed().front(), "b.ogg");
}

TEST_F(AudioEngineTest, NullFileIsACheckedNoOp) {
    int checks = 0;
    // Counts log lines instead of printing them. The lambda refers to a local, so the previous
    // sink has to be put back before the test returns.
    auto previous = engine::setLogSink([&](const engine::LogLine&) { ++checks; });
    EXPECT_EQ(audio()->playEffect(nullptr), 0u);
    audio()->playBackgroundMusic(nullptr);
    engine::setLogSink(previous);
    // One line for each of the two null calls; neither changes the music state.
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, ResetForgetsEverything) {
    audio()->playBackgroundMusic("main.ogg");
    audio()->playEffect("pop.ogg");
    AudioEngine::resetInstance();
    EXPECT_TRUE(audio()->events().empty());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Ids start again at 1 after a reset, so an id kept from before may name a different effect.
    EXPECT_EQ(audio()->playEffect("pop.ogg"), 1u);
}

}  // namespace
