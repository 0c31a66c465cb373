#pragma once
// One bubble: a colour code with an optional second colour, layers (ice, shield, snow, spreading
// water), flags, a unique id, the sprites that show all of it and a static physics body. A bubble
// attached to a board (SetBoard) keeps that board's registries in step through its setters.
#include <string>

#include "board/TrackableSprite.h"
#include "codes/BoardCodes.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

class BubbleWorld;
class b2Body;
class BoardProtocol;

class Ball : public engine::Ref {
public:
    // Row and column of a bubble that was not made for a cell: far off the board, so that no
    // neighbour or distance arithmetic lands on a real cell.
    static constexpr int kNoCell = -1000;
    static constexpr int kBombActionTag = 1024;

    Ball(BubbleWorld* world, float x, float y, float w, float h, int color);
    Ball(BubbleWorld* world, float x, float y, float w, float h, int color, int column, int row);
    ~Ball() override;

    virtual const int& GetUID() const;
    virtual void SetUID(const int& uid);
    virtual const int& GetColor() const;
    virtual void SetColor(const int& code);
    virtual const int& GetSecondaryColor() const;
    virtual void SetSecondaryColor(const int& code);
    virtual const int& GetIceLevel() const;
    virtual void SetIceLevel(const int& level);
    virtual const int& GetShield() const;
    virtual void SetShield(const int& count, const bool& redraw);
    virtual const bool& GetIsBomb() const;
    virtual void SetIsBomb(const bool& bomb);
    virtual const bool& GetIsSlime() const;
    virtual void SetIsSlime(const bool& slime, const bool& redraw);
    virtual const int& GetSpreadingType() const;
    virtual void SetSpreadingType(const int& type);
    virtual const bool& GetIsSnow() const;
    virtual void SetIsSnow(const bool& snow, const bool& redraw);
    virtual const bool& GetIsCandy() const;
    virtual void SetIsCandy(const bool& candy, const bool& redraw);
    virtual const bool& GetIsHint() const;
    virtual void SetIsHint(const bool& hint);
    virtual const std::string& GetAvatarFrameName() const;
    virtual void SetAvatarFrameName(const std::string& name);

    void SetShield(const int& count) { SetShield(count, true); }
    void SetIsSlime(const bool& slime) { SetIsSlime(slime, true); }
    void SetIsSnow(const bool& snow) { SetIsSnow(snow, true); }
    void SetIsCandy(const bool& candy) { SetIsCandy(candy, true); }

    // Registers with the new board (or unregisters from the old one when null).
    void SetBoard(BoardProtocol* board);
    BoardProtocol* GetBoard() const { return m_board; }

    void updateSprite();
    void updateIceSwampPlanetSprite();
    // Turns the bubble into an empty cell through the setters, so that the board's registries follow.
    void setNone(const bool& first, const bool& newUid);
    void copyVisualFrom(Ball* other, const bool& redraw);
    void runScaleAnimation(float scale, float duration);
    void runRecoilAnimation(const engine::Vec2& from);
    void runScoreAnimation(int score);
    void runScoreAnimation(int score, int color);

    static engine::SpriteFrame* GetAnimationAtlas(int color, int form);
    static const char* GetFrameName(int color, int form);
    static engine::Color3B GetColor(int color);
    static engine::Color3B GetColor(const Ball* ball);

    TrackableSprite* GetSprite() const { return m_sprite.get(); }
    engine::Sprite* GetHalfSprite() const { return m_halfSprite.get(); }
    engine::Sprite* GetSlimeSprite() const { return m_slimeSprite.get(); }
    engine::Sprite* GetIceSprite() const { return m_iceSprite.get(); }
    engine::Sprite* GetIce2Sprite() const { return m_ice2Sprite.get(); }
    engine::Sprite* GetSpreadingSprite() const { return m_spreadingSprite.get(); }
    engine::Sprite* GetSnowSprite() const { return m_snowSprite.get(); }
    engine::Sprite* GetUnderlaySprite() const { return m_underlaySprite.get(); }
    engine::Sprite* GetAuraSprite() const { return m_auraSprite.get(); }
    b2Body* GetBody() const { return m_body; }
    // Makes the body (if any) dynamic or static through its world, which keeps the list of bodies
    // that can move.
    void SetBodyDynamic(bool dynamic);
    // Destroys the physics body now (the sprite stops tracking it); for an owner whose world goes
    // while someone may still hold the bubble. Nothing happens when it has none.
    void ReleaseBody();
    int GetColumn() const { return m_column; }
    int GetRow() const { return m_row; }
    double GetBaseScale() const { return m_baseScale; }

    // The rules engine's flood mark; the bubble itself neither sets nor reads it.
    bool m_reached = false;

private:
    static int takeUid();
    void Init(BubbleWorld* world, float x, float y, float w, float h, int color);
    void OnSpriteMoved(const engine::Vec2& position);
    void OnSpriteScaled(const float& scale);

    int m_uid = 0;
    int m_color = 0;
    int m_secondaryColor = 0;
    int m_iceLevel = 0;
    int m_shield = 0;
    bool m_isBomb = false;
    bool m_isSlime = false;
    int m_spreadingType = 0;
    bool m_isSnow = false;
    bool m_isCandy = false;
    bool m_isHint = false;
    double m_baseScale = 1.0;
    int m_column = kNoCell;
    int m_row = kNoCell;
    // The bubble keeps its sprites alive also while they hang in no node.
    engine::RefPtr<TrackableSprite> m_sprite;
    engine::RefPtr<engine::Sprite> m_halfSprite;
    engine::RefPtr<engine::Sprite> m_slimeSprite;
    engine::RefPtr<engine::Sprite> m_iceSprite;
    engine::RefPtr<engine::Sprite> m_ice2Sprite;
    engine::RefPtr<engine::Sprite> m_spreadingSprite;
    engine::RefPtr<engine::Sprite> m_snowSprite;
    engine::RefPtr<engine::Sprite> m_underlaySprite;
    engine::RefPtr<engine::Sprite> m_auraSprite;
    std::string m_avatarFrameName;
    BoardProtocol* m_board = nullptr;
    BubbleWorld* m_world = nullptr;
    b2Body* m_body = nullptr;

    static int m_gnCounter;
};
