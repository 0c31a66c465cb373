/*
 * Turns the visible size taken at construction, and in places the ball diameter or another node's
 * box, into scale, anchor and position for menu and level art. Order matters: a reference node has
 * to be scaled and placed before the nodes that lean on it, and SharedMembers::m_ballDiameter has
 * to be set before the cannon parts, the game background and PositionLevelsBostsBack. Where a
 * method sets a scale and also reads the node's own box, the scale comes first. GetBallWidth
 * stands apart: with a cannon it also writes the shared row counts and may move that cannon.
 */
#include "app/ITestResPositioner.h"

#include <algorithm>
#include <cstddef>

#include "app/SharedMembers.h"
#include "codes/GridMeasures.h"
#include "engine/Director.h"
#include "engine/Node.h"

namespace {
// Anchors are fractions of the node's size counted from its bottom left corner; the anchor is the
// point that setPosition places.
const engine::Vec2 kCentre(0.5f, 0.5f);
const engine::Vec2 kMidTop(0.5f, 1.f);
const engine::Vec2 kMidBottom(0.5f, 0.f);

// The board keeps these gaps, in diameters, below its rows.
constexpr float kCannonGap = 0.5f;
constexpr float kBottomGap = 0.8f;
// Lower bound for m_levelRows, applied only when GetBallWidth finds room for an extra row.
constexpr int kMinLevelRows = 8;

// The box reflects the node's current position and scale, so the node must have both before its
// top is used.
float boxTop(const engine::Node* node) { return node->getBoundingBox().getMaxY(); }
}  // namespace

// Divides by the content width, which must not be zero. With a visible width of 320, art 640 wide
// gets scale 0.5, and its height is halved with it.
void ITestResPositioner::scaleToWidth(engine::Node* node) const {
    node->setScale(m_visibleSize.width / node->getContentSize().width);
}

// The anchor is left alone: the half-size offsets put a node with a centre anchor flush in the
// corner, provided it is unscaled, as the content size ignores scale.
void ITestResPositioner::PositionHelloWorldSceneCloseButton(engine::Node* node) const {
    const engine::Size& size = node->getContentSize();
    node->setPosition(m_visibleOrigin.x + m_visibleSize.width - size.width / 2,
                      m_visibleOrigin.y + size.height / 2);
}

void ITestResPositioner::PositionMenuSky(engine::Node* sprite) const {
    scaleToWidth(sprite);
    sprite->setAnchorPoint(kMidTop);
    sprite->setPosition(m_visibleSize.width / 2, m_visibleSize.height);
}

// Fitted by height, not width: at a visible height of 480, art 600 high gets scale 0.4 and fills
// the lower 240 points.
void ITestResPositioner::PositionMenuGrey(engine::Node* sprite) const {
    sprite->setScale(m_visibleSize.height / 2 / sprite->getContentSize().height);
    sprite->setAnchorPoint(kMidBottom);
    sprite->setPosition(m_visibleSize.width / 2, 0.f);
}

void ITestResPositioner::PositionMenuSkyClouds(engine::Node* sprite) const { PositionMenuSky(sprite); }

void ITestResPositioner::PositionMenuSkyClouds2(engine::Node* sprite) const {
    scaleToWidth(sprite);
    sprite->setAnchorPoint(kMidTop);
    // With the anchor in the middle, a centre at 1.5 widths puts the left edge exactly where the
    // first layer ends: for a width of 320 this layer spans 320 to 640.
    sprite->setPosition(1.5f * m_visibleSize.width, m_visibleSize.height);
}

void ITestResPositioner::PositionMenuButtom(engine::Node* sprite) const {
    scaleToWidth(sprite);
    sprite->setAnchorPoint(kMidBottom);
    sprite->setPosition(m_visibleSize.width / 2, 0.f);
}

void ITestResPositioner::PositionMenuMiddle(engine::Node* sprite) const {
    scaleToWidth(sprite);
    sprite->setAnchorPoint(kCentre);
    sprite->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2 + m_visibleSize.height / 18);
}

void ITestResPositioner::PositionMenuBaloon(engine::Node* sprite, float scale) const {
    sprite->setScale(scale);
    sprite->setAnchorPoint(kCentre);
    sprite->setPosition(0.45f * m_visibleSize.width, 0.85f * m_visibleSize.height);
}

// The fractions apply to the unscaled content size, so the point suits a child of `ref` whatever
// the scale of `ref`: 1024 wide gives x = 818.
void ITestResPositioner::PositionMenuSpin1(engine::Node* sprite, engine::Node* ref) const {
    const engine::Size& size = ref->getContentSize();
    sprite->setAnchorPoint(kCentre);
    sprite->setPosition(0.798828f * size.width, 0.805379f * size.height);
}

void ITestResPositioner::PositionMenuSpin2(engine::Node* sprite, engine::Node* ref) const {
    const engine::Size& size = ref->getContentSize();
    sprite->setAnchorPoint(kCentre);
    sprite->setPosition(0.90625f * size.width, 0.837934f * size.height);
}

// The row count in SharedMembers is an input on both paths, so the result depends on earlier calls
// that changed it.
double ITestResPositioner::GetBallWidth(engine::Node* cannon) const {
    SharedMembers* shared = SharedMembers::getInstance();
    const int columns = shared->m_columns;
    const float visibleHeight = m_visibleSize.height;

    if (!cannon) {
        // Half a diameter of width is left over beyond the columns: 10 columns on a width of 320
        // give 320 / 10.5 = 30.48.
        const double byWidth = engine::Director::getInstance()->getVisibleSize().width / (columns + 0.5);
        // Rows, two diameters for the cannon and the bottom gap, above the banner.
        const double byHeight = (visibleHeight - BannerHeight()) /
                                (shared->m_screenRows * static_cast<double>(kGridRowPitch) + 2.0 + 0.8);
        // The smaller diameter satisfies both limits.
        return std::min(byWidth, byHeight);
    }

    // The board is as wide as the window; its rows must fit between the cannon and the top.
    const float width =
        static_cast<float>(engine::Director::getInstance()->getWinSize().width / (columns + 0.5));
    const float cannonY = cannon->getPositionY();
    // The diameter at which `rows` rows plus 1.3 diameters of gaps exactly fill the height from
    // the cannon to the top. It shrinks as rows are added.
    const auto fit = [&](int rows) {
        return static_cast<float>((static_cast<double>(visibleHeight) - cannonY) /
                                  (rows * static_cast<double>(kGridRowPitch) + kCannonGap + kBottomGap));
    };

    // A reference, so the steps below change the shared count itself.
    int& rows = shared->m_screenRows;
    if (width > fit(rows)) {
        // Too tall at this width: one row fewer, at the diameter that fits them, if that is enough.
        --rows;
        const float fitted = fit(rows);
        // Leaves with the lowered row count stored and the cannon where it was. With a width of
        // 30, a fit of 27 that rises to 29.1 with one row fewer returns 29.1.
        if (fitted <= width) return fitted;
        // One row fewer would leave height unused even at full width, so the row comes back. The
        // fit is then still below the width, the loop below is skipped, and moving the cannon
        // settles the difference.
        ++rows;
    }
    // Adds rows while the height would allow balls more than half a point wider than the window
    // does. Each added row lowers the fit, so the loop ends.
    while (fit(rows) - width > 0.5f) {
        shared->m_levelRows = std::max(shared->m_levelRows, kMinLevelRows);
        ++rows;
    }
    // Hangs the rows from the top at the chosen width and puts the cannon beneath them, the gaps
    // counted here in row steps: 12 rows with a step of 26 at height 480 give 480 - 13.3 * 26 =
    // 134.2.
    cannon->setPositionY(static_cast<float>(
        visibleHeight - (rows + static_cast<double>(kCannonGap) + kBottomGap) * width * kGridRowPitch));
    return width;
}

void ITestResPositioner::PositionLevelBackground(engine::Node* node) const {
    node->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2);
}

void ITestResPositioner::PositionLevelsTop(engine::Node* node) const {
    const engine::Size& size = node->getContentSize();
    // The larger ratio makes the art cover the whole visible area. For 320 x 480 and art of 640 x
    // 800 the ratios are 0.5 and 0.6; 0.6 wins and 32 points overhang on each side.
    node->setScale(std::max(m_visibleSize.width / size.width, m_visibleSize.height / size.height));
    node->setAnchorPoint(kMidTop);
    node->setPosition(m_visibleSize.width / 2, m_visibleSize.height);
}

// Only the height of `ref` counts, not its position, so the node rests on top of a `ref` whose box
// starts at y = 0.
void ITestResPositioner::PositionLevelsBottom(engine::Node* node, engine::Node* ref) const {
    scaleToWidth(node);
    node->setAnchorPoint(kMidBottom);
    node->setPosition(m_visibleSize.width / 2, ref->getBoundingBox().size.height);
}

void ITestResPositioner::PositionLevelsInGameBottom(engine::Node* node, engine::Node* ref) const {
    scaleToWidth(node);
    node->setAnchorPoint(kMidTop);
    node->setPosition(m_visibleSize.width / 2,
                      ref->getPositionY() + 0.055f * ref->getBoundingBox().size.height);
}

// Back and front share this placement so that they line up. The part is 1.7 diameters high and its
// centre sits at 0.39 of that height, which hides the lowest 11% below y = 0: a diameter of 30
// gives height 51 and centre 19.89.
void ITestResPositioner::placeCannonPart(engine::Node* node) const {
    node->setScale(static_cast<float>(1.7 * SharedMembers::getInstance()->m_ballDiameter /
                                      node->getContentSize().height));
    node->setAnchorPoint(kCentre);
    node->setPosition(m_visibleSize.width / 2, 0.39f * node->getBoundingBox().size.height);
}

void ITestResPositioner::PositionLevelsCannonBack(engine::Node* node) const { placeCannonPart(node); }

void ITestResPositioner::PositionLevelsCannonFront(engine::Node* node) const { placeCannonPart(node); }

// Three diameters high. At a diameter of 30 it is 90 high with its centre at 62.25, so its lower
// edge is at 17.25.
void ITestResPositioner::PositionLevelsCannonMiddle(engine::Node* node, engine::Node*) const {
    const double diameter = SharedMembers::getInstance()->m_ballDiameter;
    node->setScale(static_cast<float>(3 * diameter / node->getContentSize().height));
    node->setAnchorPoint(kCentre);
    node->setPosition(m_visibleSize.width / 2, static_cast<float>(2.075 * diameter));
}

void ITestResPositioner::PositionLevelsGameBG(engine::Node* node, engine::Node* ref) const {
    const double diameter = SharedMembers::getInstance()->m_ballDiameter;
    const engine::Size& size = node->getContentSize();
    // Width and height scale separately, so the art always measures 12 by 9 diameters and does not
    // keep its own proportions.
    node->setScale(static_cast<float>(12 * diameter / size.width), static_cast<float>(9 * diameter / size.height));
    node->setAnchorPoint(kMidBottom);
    node->setPosition(m_visibleSize.width / 2, ref->getPositionY());
}

void ITestResPositioner::PositionLevelsTopVilon(engine::Node* node) const {
    scaleToWidth(node);
    // The view may have narrowed since the layout was created.
    const float currentWidth = engine::Director::getInstance()->getVisibleSize().width;
    if (node->getBoundingBox().size.width > currentWidth) {
        node->setScale(currentWidth / node->getContentSize().width);
    }
    node->setAnchorPoint(kMidTop);
    node->setPosition(m_visibleSize.width / 2, m_visibleSize.height);
}

// Makes the beam as tall as the box of `ref`, centres it on one side edge and lifts it by 1.4% of
// the height, 7 points for a box of 500. The right beam is the same art turned half round.
void ITestResPositioner::placeBeam(engine::Node* node, engine::Node* ref, bool rightSide) const {
    const engine::Rect box = ref->getBoundingBox();
    node->setScale(box.size.height / node->getContentSize().height);
    node->setAnchorPoint(kCentre);
    node->setPosition(rightSide ? box.getMaxX() : box.getMinX(), box.getMidY() + 0.014f * box.size.height);
    if (rightSide) node->setRotation(180.f);
}

void ITestResPositioner::PositionLevelsLeftBeam(engine::Node* node, engine::Node* ref) const {
    placeBeam(node, ref, false);
}

void ITestResPositioner::PositionLevelsRightBeam(engine::Node* node, engine::Node* ref) const {
    placeBeam(node, ref, true);
}

// The node's scale is not set here, so it must be final beforehand: half its box height is what
// makes it stand on y = 0.
void ITestResPositioner::PositionLevelsBear(engine::Node* node, engine::Node* ref) const {
    node->setAnchorPoint(kCentre);
    node->setPosition(m_visibleSize.width / 2 - ref->getBoundingBox().size.width / 4,
                      node->getBoundingBox().size.height / 2);
}

void ITestResPositioner::PositionLevelsGirrafe(engine::Node* node, engine::Node*) const {
    node->setAnchorPoint(kCentre);
    const engine::Size own = node->getBoundingBox().size;
    // One own width right of the middle, which leaves half a width free between the screen's
    // centre line and the node's left edge.
    node->setPosition(m_visibleSize.width / 2 + own.width, own.height / 2);
}

void ITestResPositioner::PositionLevelsLifeBaloons(const std::vector<engine::Node*>& sprites, engine::Node* node,
                                                   engine::Node* ref) const {
    const std::size_t count = std::min<std::size_t>(sprites.size(), 3);
    // The scale below reads sprites[0], so an empty list has to leave here.
    if (count == 0) return;
    const engine::Rect row = node->getBoundingBox();
    const float scale = 0.8f * row.size.height / sprites[0]->getContentSize().height;
    const float top = boxTop(ref);
    for (std::size_t i = 0; i < count; ++i) {
        engine::Node* balloon = sprites[i];
        balloon->setScale(scale);
        balloon->setAnchorPoint(kCentre);
        const engine::Size size = balloon->getBoundingBox().size;
        // Spreads the row evenly round its middle: three balloons get offsets of -1, 0 and 1
        // widths, two get -0.5 and 0.5.
        const float offset = (static_cast<float>(i) - (count - 1) / 2.f) * size.width;
        balloon->setPosition(row.getMidX() + offset, top + size.height / 2);
    }
}

// The lower edge ends up one ball diameter beneath the top of `ref`. With that top at 200, an own
// height of 100 and a diameter of 30, the centre is 220 and the edge 170.
void ITestResPositioner::PositionLevelsBostsBack(engine::Node* node, engine::Node* ref) const {
    const engine::Rect box = ref->getBoundingBox();
    node->setScale(1.1f * box.size.width / node->getContentSize().width);
    node->setAnchorPoint(kCentre);
    node->setPosition(m_visibleSize.width / 2,
                      static_cast<float>(box.getMaxY() + node->getBoundingBox().size.height / 2 -
                                         SharedMembers::getInstance()->m_ballDiameter));
}

void ITestResPositioner::placeRopes(engine::Node* node, engine::Node* ref, float x) const {
    const engine::Size& size = node->getContentSize();
    const float top = boxTop(ref);
    // A thirteenth of the screen wide, unless that makes the rope longer than four times the gap
    // above `ref`. At 390 x 480 with the top at 400, art of 60 x 1000 allows 0.5 by width and 0.32
    // by height, so 0.32 is used.
    node->setScale(std::min(m_visibleSize.width / 13 / size.width, 4 * (m_visibleSize.height - top) / size.height));
    node->setAnchorPoint(kMidBottom);
    node->setPosition(x, top);
}

void ITestResPositioner::PositionLevelsRopes1(engine::Node* node, engine::Node* ref) const {
    placeRopes(node, ref, m_visibleSize.width / 4);
}

void ITestResPositioner::PositionLevelsRopes2(engine::Node* node, engine::Node* ref) const {
    placeRopes(node, ref, 3 * m_visibleSize.width / 4);
}

// Centred on the top edge of `ref`, half above it and half below.
void ITestResPositioner::PositionTopLights(engine::Node* node, engine::Node* ref) const {
    scaleToWidth(node);
    node->setAnchorPoint(kCentre);
    node->setPosition(m_visibleSize.width / 2, boxTop(ref));
}

void ITestResPositioner::PositionLevelsBostsDescTextCell(engine::Node* node, engine::Node* ref) const {
    node->setScale(ref->getScale());
    node->setAnchorPoint(kCentre);
    node->setPosition(200.f, 400.f);
}

// Grows linearly with the width, from 15 at 320 to 30 at 640.
float ITestResPositioner::GetComicsSkipFontSize() const { return m_visibleSize.width * 15 / 320; }

float ITestResPositioner::GetMenuButtonFontSize() const { return m_visibleSize.width * 23 / 320; }
