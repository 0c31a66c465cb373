/*
 * Attaches a rules engine to the board scene on first use and plays shots through it: the target
 * becomes the shared touch point, then the mode gets a press and a release for the cannon's ball.
 */
#include "RulesTest.h"

#include "app/SharedMembers.h"
#include "board/Ball.h"

void RulesTest::SetUp() {
    BoardTest::SetUp();
    SharedMembers::getInstance()->m_isSound = true;
}

void RulesTest::TearDown() {
    // The scene lets go of the mode before the reference is dropped, so it is not left pointing at
    // a freed one.
    if (_mode) scene().SetMode(nullptr);
    _mode.reset();
    BoardTest::TearDown();
}

void RulesTest::setMode(BaseBubblesMode* mode) {
    _mode = mode;
    scene().SetMode(mode);
    scene().GetRopeManager()->m_mode = mode;
}

BaseBubblesMode& RulesTest::mode() {
    if (!_mode) {
        // The adopted temporary lives until the end of this statement, by when setMode has stored
        // a reference in _mode.
        setMode(engine::RefPtr<BaseBubblesMode>::adopt(new BaseBubblesMode(&scene(), &level)).get());
    }
    return *_mode;
}

engine::Vec2 RulesTest::cellPoint(int row, int col) {
    return scene().GetBubblesNode()->convertToWorldSpace(scene().GetBallPosAt(row, col));
}

int RulesTest::shootAt(const engine::Vec2& target) {
    SharedMembers::getInstance()->m_touchPoint = target;
    mode().OnFingerDown();
    return mode().OnFingerUpInner(scene().GetMyBall(), -1, -1, {}, {}, true);
}

bool RulesTest::settle(float seconds) {
    return runner.runUntil([this] { return !mode().GetIfTouched(); }, seconds);
}

int RulesTest::cannonColor() { return scene().GetMyBall()->GetColor(); }
