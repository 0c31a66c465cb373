#pragma once
// A board of bubbles with their bodies, laid out as the level scene lays it out, for the board
// benchmarks.
#include <box2d/box2d.h>

#include <initializer_list>

#include "app/IPositioner.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BoardProtocol.h"
#include "board/BubblesNode.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace bench {

// Gives each name the same 64 by 64 rectangle at the texture's origin, so frames of one sheet
// differ only by name.
inline void addFrames(const char* texture, std::initializer_list<const char*> names) {
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage(texture);
    for (const char* name : names) {
        engine::SpriteFrameCache::getInstance()->addSpriteFrame(
            engine::SpriteFrame::createWithTexture(tex, engine::Rect(0.f, 0.f, 64.f, 64.f)), name);
    }
}

class Board final : public BoardProtocol {
public:
    Board() : world(b2Vec2(0.f, -10.f)) {
        SharedMembers* shared = SharedMembers::getInstance();
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        cannon = engine::Node::create();
        cannon->setPosition(engine::Vec2(window.width / 2.f, window.height * 0.12f));
        shared->m_ballDiameter = IPositioner::getInstance()->GetBallWidth(cannon.get());
        const double d = shared->m_ballDiameter;
        // Margin left on each side of a field 11.5 diameters wide. With a window width of 640 and
        // d = 50 it is (640 - 575) / 2 = 32.5, which puts the outermost bubble centres at x = 57.5
        // and 582.5.
        const double m = (window.width - 11.5 * d) / 2;
        shared->m_boardLeftX = static_cast<float>(m + d / 2);
        shared->m_boardRightX = static_cast<float>(window.width - m - d / 2);
        shared->m_boardTopY = window.height - 1.7 * d - d / 30;
        node = BubblesNode::create();
    }
    ~Board() {
        // Runs while the balls and the world still exist, before the references are dropped below.
        node->cleanup();
        for (auto& [row, columns] : store) {
            for (auto& [col, ball] : columns) ball->release();
        }
    }
    BubblesNode* GetBubblesNode() const override { return node.get(); }
    // Fill each cell once: a second call replaces the stored pointer, and the destructor releases
    // only what the store holds.
    Ball* createBallAt(int row, int col) override {
        const float d = static_cast<float>(SharedMembers::getInstance()->m_ballDiameter);
        const engine::Vec2 at = GetBallPosAt(row, col);
        // Ball takes the column before the row, the reverse of this method. The reference from new
        // is the one the destructor releases.
        auto* ball = new Ball(&world, at.x, at.y, d, d, 0, col, row);
        ball->SetBoard(this);
        node->addBubble(ball);
        store[row][col] = ball;
        return ball;
    }
    const BallStore& GetBubbles() const override { return store; }
    // The three managers are null, so code run on this board must not depend on them.
    BallRopeManager* GetRopeManager() override { return nullptr; }
    TurnBubbleManager* GetTurnBubbleManager() override { return nullptr; }
    DollsBubbleManager* GetDollsBubbleManager() override { return nullptr; }
    // The cannon has no parent, so its position is already in world coordinates.
    engine::Vec2 GetCannonPosition() const override { return cannon->getPosition(); }

    // Declared first and so destroyed last, since the balls are built with a pointer to it.
    b2World world;
    engine::RefPtr<engine::Node> cannon;
    engine::RefPtr<BubblesNode> node;
    BallStore store;
};

// The frames a bubble shows, on stand-in textures.
inline void registerBubbleFrames() {
    const SharedFiles* files = SharedFiles::getInstance();
    // The cache is keyed by name alone, so names must stay unique across all three sheets.
    addFrames(files->GetBubblesImage(),
              {"none.png", "darkblue.png", "pink.png", "lightblue.png", "yellow.png", "green.png", "red.png",
               "darkblue_half.png", "pink_half.png", "lightblue_half.png", "yellow_half.png", "green_half.png",
               "red_half.png", "slime.png", "ribbon.png", "warp.png"});
    addFrames(files->GetSnowBubblesImage(),
              {"none2.png", "ice_spread.png", "darkblue_candy.png", "pink_candy.png", "lightblue_candy.png",
               "yellow_candy.png", "green_candy.png", "red_candy.png"});
    addFrames(files->GetBubbleAuraImage(), {"aura.png"});
}

}  // namespace bench
