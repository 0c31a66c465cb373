#pragma once
// Dolls on bubbles: goal type 4 asks the player to drop them all. A doll follows its bubble as a
// board follower.
#include <map>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

class Ball;
class BoardProtocol;

class DollsBubbleManager {
public:
    struct SBallToFont {
        engine::RefPtr<engine::Sprite> sprite;
        const char* name = nullptr;
    };

    DollsBubbleManager(engine::Node* parent, BoardProtocol* board);

    void addDollbuble(Ball* ball);
    void clear();
    void BallRemoved(Ball* ball);
    bool isDoll(Ball* ball) const;
    // "teddy", "teddy1" or "teddy2"; null without a doll.
    const char* getTeddyFrameName(Ball* ball) const;
    int getAllDolls() const;
    // Blinks the sprite's eyes every 7 to 9 seconds, for ever.
    void runRandomBlink(engine::Sprite* sprite);

private:
    static void blink(engine::Sprite* sprite);
    void dropDoll(int uid, const SBallToFont& doll);

    engine::RefPtr<engine::Node> m_container;
    engine::Node* m_parentNode;
    BoardProtocol* m_board;
    std::map<int, SBallToFont> m_dolls;
};
