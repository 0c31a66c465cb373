#pragma once
// A picture that flies apart: the source sprite is copied into a render target, cut into a grid of
// jittered cells, each split into two triangles along a random diagonal, and every triangle then
// moves and spins on its own each frame (a fixed step, no time scaling). All per-piece state lives
// in fixed arrays of 128 pieces, drawn in one triangles command. The creator places, adds and
// removes the node; it never removes itself.
#include <array>
#include <cstdint>

#include "engine/Color.h"
#include "engine/DrawRecorder.h"
#include "engine/Geometry.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

struct _TriangleVertices {
    engine::Vec2 pt1;
    engine::Vec2 pt2;
    engine::Vec2 pt3;
};

// A value spread by `spread` on either side: value ± m with m in (spread / 2, spread].
float randf(float value, float spread);

class ShatteredSprite : public engine::Sprite, public engine::CustomDrawable {
public:
    static constexpr int kMaxPieces = 128;
    static constexpr int kMaxPiecesX = 9;
    static constexpr int kMaxPiecesY = 8;

    // Null when the sprite cannot be copied.
    static ShatteredSprite* shatterWithSprite(engine::Sprite* sprite, int piecesX, int piecesY, float speedVar,
                                              float rotVar, bool radial);
    bool initWithSprite(engine::Sprite* sprite, int piecesX, int piecesY, float speedVar, float rotVar, bool radial);
    // Pieces outside 1..9 across or 1..8 down are brought into that range (logged).
    void shatterSprite(engine::Sprite* sprite, int piecesX, int piecesY, float speedVar, float rotVar, bool radial);
    void update(float dt) override;
    void subShatter();
    void draw(engine::DrawRecorder& recorder) override;
    void updateColor();
    void setColor(const engine::Color3B& color) override;
    void setOpacity(uint8_t opacity) override;
    void shadowedPieces();

    virtual int getSubShatterPercent() const { return subShatterPercent; }
    virtual void setSubShatterPercent(int percent) { subShatterPercent = percent; }
    virtual const engine::Vec2& getGravity() const { return gravity; }
    virtual void setGravity(const engine::Vec2& value) { gravity = value; }

    int getNumPieces() const { return numPieces; }
    const _TriangleVertices& getPiece(int i) const { return vertices[i]; }
    const _TriangleVertices& getTexCoords(int i) const { return texCoords[i]; }
    const engine::Vec2& getVelocity(int i) const { return velocity[i]; }
    float getRotationDelta(int i) const { return rotationDelta[i]; }
    const engine::Color4B& getVertexColor(int piece, int vertex) const { return colorArray[piece][vertex]; }
    bool isShadowed() const { return shadowed; }
    void setCrumble(bool on, int odds, int oddsStep);

private:
    void newMotion(int piece);
    void placePiece(int piece, const _TriangleVertices& triangle, float textureWidth, float textureHeight);
    void refreshShadows();

    int subShatterPercent = 0;
    engine::Vec2 gravity;
    std::array<_TriangleVertices, kMaxPieces> vertices{};
    std::array<_TriangleVertices, kMaxPieces> shadowVertices{};
    std::array<_TriangleVertices, kMaxPieces> texCoords{};
    std::array<std::array<engine::Color4B, 3>, kMaxPieces> colorArray{};
    std::array<float, kMaxPieces> rotationDelta{};
    std::array<engine::Vec2, kMaxPieces> velocity{};
    std::array<engine::Vec2, kMaxPieces> centerPt{};
    float speedVar = 0.f;
    float rotVar = 0.f;
    int numPieces = 0;
    bool radial = false;
    bool crumble = false;
    int crumbleOdds = 0;
    int crumbleOddsStep = 0;
    bool shadowed = false;
    engine::RefPtr<engine::Texture2D> shadowTexture;
};
