/*
 * Cuts a sprite into triangles that fly apart, or crumble loose one by one. The sprite is first
 * drawn into a texture of its own, a jittered grid of corners is laid over it, and each grid cell
 * gives two triangles. Every piece is one index into parallel arrays of vertices, texture
 * coordinates, colours, centres, velocities and spins, so whatever inserts a piece must shift them
 * all. Each update moves and turns the pieces and may split one in two; draw then hands the arrays
 * over as one triangle list.
 */
#include "board/ShatteredSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/RenderTexture.h"

using engine::Vec2;

namespace {
const Vec2 kShadowOffset(5.f, -5.f);

Vec2 centroid(const _TriangleVertices& t) { return (t.pt1 + t.pt2 + t.pt3) / 3.f; }

// Positive angles turn counter-clockwise where y points up.
Vec2 rotateAbout(const Vec2& p, const Vec2& pivot, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const Vec2 d = p - pivot;
    return Vec2(pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c);
}

float squaredLength(const Vec2& v) { return v.x * v.x + v.y * v.y; }

Vec2 midpoint(const Vec2& a, const Vec2& b) { return (a + b) / 2.f; }

// A piece's triangle and its texture coordinates, rotated together.
void rotateOrder(_TriangleVertices& p, _TriangleVertices& t) {
    // A cyclic shift keeps the winding and only changes which edge lies between pt3 and pt1; three
    // shifts give the first order back.
    p = {p.pt2, p.pt3, p.pt1};
    t = {t.pt2, t.pt3, t.pt1};
}
}  // namespace

// Returns value plus or minus an amount between half the spread and the whole of it, so a draw
// never lands close to value. With value 0 and spread 2, k runs from 0 to 9999 and the result lies
// between 1.0001 and 2, on either side of zero.
float randf(float value, float spread) {
    if (spread == 0.f) return value;
    // A spread so small (or so large) that its range of draws is empty or out of reach keeps the value:
    // the modulo below must never be by zero.
    const double magnitude = std::fabs(static_cast<double>(spread));
    const double range = std::floor(magnitude * 0.5 * 10000.0);
    // Written as a negated comparison so that a NaN spread also ends here. The upper bound is the
    // largest number lrand48 can return.
    if (!(range >= 1.0) || range > 2147483647.0) return value;
    const long k = lrand48() % static_cast<long>(range);
    const double m = magnitude - static_cast<double>(k) / 10000.0;
    return (lrand48() % 2 == 0) ? static_cast<float>(value - m) : static_cast<float>(value + m);
}

ShatteredSprite* ShatteredSprite::shatterWithSprite(engine::Sprite* sprite, int piecesX, int piecesY, float speedVar,
                                                    float rotVar, bool radial) {
    return engine::createObjectWith<ShatteredSprite>([&](ShatteredSprite* shattered) {
        return shattered->initWithSprite(sprite, piecesX, piecesY, speedVar, rotVar, radial);
    });
}

bool ShatteredSprite::initWithSprite(engine::Sprite* sprite, int piecesX, int piecesY, float speedVarArg,
                                     float rotVarArg, bool radialArg) {
    if (!Sprite::init()) return false;
    if (!sprite) {
        engine::log(engine::LogLevel::Error, "ShatteredSprite", "nothing to shatter");
        return false;
    }
    const engine::Size size = sprite->getContentSize();
    // Tested after the cut to int because the render texture is created with whole sizes: a width
    // of 0.5 would ask for a texture 0 wide.
    if (static_cast<int>(size.width) <= 0 || static_cast<int>(size.height) <= 0) {
        engine::log(engine::LogLevel::Error, "ShatteredSprite", "a sprite of %g x %g cannot be shattered",
                    size.width, size.height);
        return false;
    }
    radial = radialArg;
    // Must be cleared before the cut, since newMotion reads it to choose between pieces at rest
    // and pieces in flight.
    crumble = false;
    shatterSprite(sprite, piecesX, piecesY, speedVarArg, rotVarArg, radialArg);
    subShatterPercent = 0;
    scheduleUpdate();
    return true;
}

void ShatteredSprite::newMotion(int piece) {
    if (crumble) {
        velocity[piece] = Vec2();
        rotationDelta[piece] = 0.f;
    } else {
        // Drawn into locals first: the order in which constructor arguments in parentheses are
        // evaluated is not fixed, and the x and y draws would otherwise be free to swap.
        const float vx = randf(0.f, speedVar);
        const float vy = randf(0.f, speedVar);
        velocity[piece] = Vec2(vx, vy);
        rotationDelta[piece] = randf(0.f, rotVar);
    }
}

void ShatteredSprite::placePiece(int piece, const _TriangleVertices& triangle, float pw, float ph) {
    vertices[piece] = triangle;
    centerPt[piece] = centroid(triangle);
    // The corner positions double as texture positions, so each piece shows the part of the
    // picture it was cut from. In a texture 64 pixels wide, a corner at x = 16 gets 0.25.
    texCoords[piece] = {Vec2(triangle.pt1.x / pw, triangle.pt1.y / ph), Vec2(triangle.pt2.x / pw, triangle.pt2.y / ph),
                        Vec2(triangle.pt3.x / pw, triangle.pt3.y / ph)};
}

void ShatteredSprite::shatterSprite(engine::Sprite* sprite, int piecesX, int piecesY, float speedVarArg,
                                    float rotVarArg, bool radialArg) {
    // The corner grid holds 10 x 9 corners, and a grid of no cells would divide by zero.
    const int across = std::clamp(piecesX, 1, kMaxPiecesX);
    const int down = std::clamp(piecesY, 1, kMaxPiecesY);
    if (across != piecesX || down != piecesY) {
        engine::log(engine::LogLevel::Warning, "ShatteredSprite", "%d x %d pieces cut as %d x %d", piecesX, piecesY,
                    across, down);
    }

    const engine::Size size = sprite->getContentSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target) return;
    target->begin();
    // Drawing a copy into a texture of its own makes the picture start at 0,0 and stand upright,
    // even if the source is a rotated region of a larger sheet. The pieces can then use their
    // corners as texture positions.
    engine::Sprite* copy = engine::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                                             sprite->isTextureRectRotated());
    if (copy) {
        copy->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
        target->visitInto(copy);
    }
    target->end();

    engine::Texture2D* texture = target->getTexture();
    setTexture(texture);
    setTextureRect(engine::Rect(0.f, 0.f, size.width, size.height));

    const engine::Size textureSize = texture->getContentSizeInPixels();
    const float W = textureSize.width;
    const float H = textureSize.height;
    const float PW = static_cast<float>(texture->getPixelsWide());
    const float PH = static_cast<float>(texture->getPixelsHigh());
    const float cw = W / static_cast<float>(across);
    const float ch = H / static_cast<float>(down);

    const engine::Color4B colour(getColor().r, getColor().g, getColor().b, getOpacity());
    // Stored before the loop below because newMotion takes its spreads from these fields.
    speedVar = speedVarArg;
    rotVar = rotVarArg;

    Vec2 corners[kMaxPiecesX + 1][kMaxPiecesY + 1];
    for (int x = 0; x <= across; ++x) {
        for (int y = 0; y <= down; ++y) {
            // The jitter is 0 to 0.44 of a cell, always towards higher coordinates, so
            // neighbouring corners cannot change order. With cells 10 wide, corner 1 lies between
            // 10 and 14.4 and corner 2 between 20 and 24.4.
            const float jx = static_cast<float>(lrand48() % 45) / 100.f * cw;
            const float jy = static_cast<float>(lrand48() % 45) / 100.f * ch;
            corners[x][y] = Vec2(static_cast<float>(x) * cw + jx, static_cast<float>(y) * ch + jy);
        }
    }

    numPieces = 0;
    for (int x = 0; x < across; ++x) {
        for (int y = 0; y < down; ++y) {
            if (numPieces > kMaxPieces - 1) {
                engine::log(engine::LogLevel::Info, "ShatteredSprite", "NeedABiggerArray!");
                return;
            }
            for (int n = numPieces; n < numPieces + 2; ++n) {
                newMotion(n);
                colorArray[n] = {colour, colour, colour};
            }
            const Vec2& a = corners[x][y];
            const Vec2& b = corners[x + 1][y];
            const Vec2& cc = corners[x][y + 1];
            const Vec2& d = corners[x + 1][y + 1];
            _TriangleVertices pieces[2];
            // A coin toss picks the diagonal the cell is cut along, b to cc or a to d, so that the
            // cuts do not all run the same way.
            if (lrand48() % 2 == 0) {
                pieces[0] = {a, b, cc};
                pieces[1] = {b, d, cc};
            } else {
                pieces[0] = {a, d, cc};
                pieces[1] = {a, b, d};
            }
            for (const _TriangleVertices& piece : pieces) {
                placePiece(numPieces, piece, PW, PH);
                // Radial pieces swap their random velocity for one pointing away from the middle
                // that grows with distance, and keep their random spin. With W = 100 and speedVar
                // = 4, a centre at x = 75 gets 25 / 50 * 4 = 2.
                if (radialArg) {
                    const Vec2& c = centerPt[numPieces];
                    velocity[numPieces] =
                        Vec2(static_cast<float>((c.x - W / 2.0) / (W / 2.0) * speedVar),
                             static_cast<float>((c.y - H / 2.0) / (H / 2.0) * speedVar));
                }
                ++numPieces;
            }
        }
    }
    refreshShadows();
}

void ShatteredSprite::refreshShadows() {
    for (int i = 0; i < numPieces; ++i) {
        const _TriangleVertices& v = vertices[i];
        shadowVertices[i] = {v.pt1 + kShadowOffset, v.pt2 + kShadowOffset, v.pt3 + kShadowOffset};
    }
}

void ShatteredSprite::setCrumble(bool on, int odds, int oddsStep) {
    // Pieces already moving are not stopped; with crumble on, they start to gain gravity at the
    // next update.
    crumble = on;
    crumbleOdds = odds;
    crumbleOddsStep = oddsStep;
}

// The elapsed time is ignored: velocities and spins are amounts per update, so the speed seen
// depends on the update rate.
void ShatteredSprite::update(float) {
    for (int i = 0; i < numPieces; ++i) {
        _TriangleVertices& v = vertices[i];
        const Vec2& step = velocity[i];
        v.pt1 = v.pt1 + step;
        v.pt2 = v.pt2 + step;
        v.pt3 = v.pt3 + step;
        // The centre moves along before the turn; otherwise the corners would swing round the
        // place the piece has just left.
        centerPt[i] = centerPt[i] + step;
        v.pt1 = rotateAbout(v.pt1, centerPt[i], rotationDelta[i]);
        v.pt2 = rotateAbout(v.pt2, centerPt[i], rotationDelta[i]);
        v.pt3 = rotateAbout(v.pt3, centerPt[i], rotationDelta[i]);
        if (!crumble) continue;
        // Exact comparison with zero works because newMotion assigns plain zeros to resting
        // pieces.
        const bool atRest = rotationDelta[i] == 0.f && velocity[i].x == 0.f && velocity[i].y == 0.f;
        // Odds below one would be a modulo by zero: such a piece breaks loose at once.
        if (atRest && (crumbleOdds <= 1 || lrand48() % crumbleOdds == 0)) {
            // Each piece that breaks loose raises the chance for the rest, including those later
            // in this same pass. Odds of 30 with a step of 10 go to 20, then 10, and stay there,
            // since 10 is not greater than 10.
            if (crumbleOdds > crumbleOddsStep) crumbleOdds -= crumbleOddsStep;
            const float vx = randf(0.f, speedVar);
            const float vy = randf(0.f, speedVar);
            velocity[i] = Vec2(vx, vy);
            rotationDelta[i] = randf(0.f, rotVar);
        }
        // Added after the move, so it shows from the next update on. Pieces still at rest are left
        // out and hang in place until they break loose.
        if (velocity[i].x != 0.f || velocity[i].y != 0.f) velocity[i] = velocity[i] + gravity;
    }
    // The draw is 0 to 99, so 0 percent never splits and 100 splits at every update, one piece at
    // most each time.
    if (lrand48() % 100 < subShatterPercent) subShatter();
}

void ShatteredSprite::subShatter() {
    const long r = lrand48();
    // No piece to pick, or no room for one more.
    if (numPieces <= 0 || numPieces >= kMaxPieces - 1) return;
    const int i = static_cast<int>(r % numPieces);
    _TriangleVertices p = vertices[i];
    _TriangleVertices t = texCoords[i];

    // Three times in four the order is turned until the longest edge lies between pt3 and pt1, the
    // edge that is halved below, which avoids ever thinner slivers. Otherwise the edge is left to
    // chance. Squared lengths are enough for comparing.
    if (lrand48() % 100 < 75) {
        const float e01 = squaredLength(p.pt1 - p.pt2);
        const float e12 = squaredLength(p.pt2 - p.pt3);
        const float e20 = squaredLength(p.pt3 - p.pt1);
        if (e01 > e12 && e01 > e20) {
            rotateOrder(p, t);
        } else if (e12 > e01 && e12 > e20) {
            rotateOrder(p, t);
            rotateOrder(p, t);
        }
    } else {
        while (lrand48() % 3 == 0) rotateOrder(p, t);
    }

    const Vec2 m = midpoint(p.pt1, p.pt3);
    // Halved at the same place as the vertices, so the picture runs on unbroken across the new
    // cut.
    const Vec2 tm = midpoint(t.pt1, t.pt3);
    // A copy, because velocity[i] is overwritten by the first half before the second half needs
    // the parent's velocity.
    const Vec2 u = velocity[i];
    auto splitVelocity = [&]() {
        if (radial) {
            // Radial halves stay near the parent's course: with u.x = 2 and speedVar = 4 the
            // spread is 1, giving about 1 to 1.5 or 2.5 to 3. Other halves forget the parent's
            // velocity.
            const float vx = randf(u.x, speedVar / 4.f);
            const float vy = randf(u.y, speedVar / 4.f);
            return Vec2(vx, vy);
        }
        const float vx = randf(0.f, speedVar);
        const float vy = randf(0.f, speedVar);
        return Vec2(vx, vy);
    };

    vertices[i] = {m, p.pt2, p.pt3};
    texCoords[i] = {tm, t.pt2, t.pt3};
    centerPt[i] = centroid(vertices[i]);
    velocity[i] = splitVelocity();
    rotationDelta[i] = randf(0.f, rotVar);

    // Opens slot i + 1 for the second half, working down from the end so that nothing is
    // overwritten before it is copied. With 5 pieces and i = 2, piece 4 goes to 5 and 3 to 4. A
    // new per-piece array must be shifted here too.
    for (int j = numPieces; j > i + 1; --j) {
        vertices[j] = vertices[j - 1];
        texCoords[j] = texCoords[j - 1];
        colorArray[j] = colorArray[j - 1];
        rotationDelta[j] = rotationDelta[j - 1];
        velocity[j] = velocity[j - 1];
        centerPt[j] = centerPt[j - 1];
    }
    ++numPieces;

    const int n = i + 1;
    vertices[n] = {p.pt1, p.pt2, m};
    texCoords[n] = {t.pt1, t.pt2, tm};
    centerPt[n] = centroid(vertices[n]);
    velocity[n] = splitVelocity();
    rotationDelta[n] = randf(0.f, rotVar);
    colorArray[n] = colorArray[i];
    // The shift changed the index of the later pieces, and shadows are matched to pieces by index.
    if (shadowed) refreshShadows();
}

void ShatteredSprite::draw(engine::DrawRecorder& recorder) {
    engine::TrianglesCommand command;
    command.texture = getTexture();
    command.blendFunc = getBlendFunc();
    // The arrays are passed as flat runs of numbers, three vertices to a piece, so the vertex and
    // colour types must hold nothing but their coordinates and channels.
    command.positions = &vertices[0].pt1.x;
    command.texCoords = &texCoords[0].pt1.x;
    command.colors = &colorArray[0][0].r;
    command.vertexCount = 3 * numPieces;
    recorder.addCommand(command);
}

void ShatteredSprite::updateColor() {
    const engine::Color4B colour(getColor().r, getColor().g, getColor().b, getOpacity());
    // Pieces are drawn with their own vertex colours, so a new sprite colour or opacity shows only
    // once it is copied here.
    for (int i = 0; i < numPieces; ++i) colorArray[i] = {colour, colour, colour};
}

void ShatteredSprite::setColor(const engine::Color3B& color) {
    // The base call comes first, as updateColor reads the colour back from the sprite.
    Sprite::setColor(color);
    updateColor();
}

void ShatteredSprite::setOpacity(uint8_t opacity) {
    Sprite::setOpacity(opacity);
    updateColor();
}

void ShatteredSprite::shadowedPieces() {
    engine::RenderTexture* target = engine::RenderTexture::create(64, 64);
    if (!target) return;
    // Set only once the texture exists, so a failed creation leaves shadows off.
    shadowed = true;
    // The clear alone fills the texture with black at quarter opacity; nothing is drawn between
    // begin and end.
    target->beginWithClear(0.f, 0.f, 0.f, 0.25f);
    target->end();
    shadowTexture = target->getTexture();
}
