#pragma once
// Fixture for what the level scene offers around play (boosts, lanterns, coins, the offer, the menu):
// the level scene fixture with a fresh wallet and video service, a scripted Java side for the network
// and the videos, the coin shop registered, and the coin counter's frames.
#include <string>

#include "LevelSceneTest.h"
#include "codes/BoostTypes.h"
#include "engine/ui/Widget.h"
#include "services/HostJavaBridge.h"

class LevelPlayExtrasTest : public LevelSceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens `level` and waits until it takes a shot.
    void play(int level);
    // The stock of `type` as stored.
    static int stored(BoostTypes type);
    // Stores a stock and gives the bar's counter the same count (as after a purchase).
    void stock(BoostTypes type, int count);
    // A player's click on the bar's button of `type`.
    void click(BoostTypes type);
    // A finger's tap in the middle of a widget.
    void tap(engine::ui::Widget* widget);
    void online(bool on);
    void videoAvailable(bool on);

    HostJavaBridge* java = nullptr;
};
