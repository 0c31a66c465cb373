#pragma once
// Screen layout: the ball-size rule, placements of menu and level art, and two font sizes.
// The visible area is taken once, when the layout is created. Every screen size uses the same
// layout, ITestResPositioner.
#include <functional>
#include <vector>

#include "engine/Geometry.h"

namespace engine {
class Node;
}

class IPositioner {
public:
    static IPositioner* getInstance();
    static void resetInstance();

    virtual ~IPositioner() = default;

    // The banner's height in points, which the ball-size rule keeps free at the bottom. The ad
    // service knows it; the shell registers the question at launch. Without one it is 0.
    using BannerHeightSource = std::function<int()>;
    static void SetBannerHeightSource(BannerHeightSource source);
    static int BannerHeight();

    virtual void PositionHelloWorldSceneCloseButton(engine::Node* node) const = 0;
    virtual void PositionMenuSky(engine::Node* sprite) const = 0;
    virtual void PositionMenuGrey(engine::Node* sprite) const = 0;
    virtual void PositionMenuSkyClouds(engine::Node* sprite) const = 0;
    virtual void PositionMenuSkyClouds2(engine::Node* sprite) const = 0;
    virtual void PositionMenuButtom(engine::Node* sprite) const = 0;
    virtual void PositionMenuMiddle(engine::Node* sprite) const = 0;
    virtual void PositionMenuBaloon(engine::Node* sprite, float scale) const = 0;
    virtual void PositionMenuSpin1(engine::Node* sprite, engine::Node* ref) const = 0;
    virtual void PositionMenuSpin2(engine::Node* sprite, engine::Node* ref) const = 0;
    // The ball diameter in points. Without a cannon (null) it fits the board into the visible
    // area above the banner. With the level scene's cannon it also settles how many rows the
    // screen holds (SharedMembers::m_screenRows, m_levelRows) and may move the cannon vertically.
    virtual double GetBallWidth(engine::Node* cannon) const = 0;
    virtual void PositionLevelBackground(engine::Node* node) const = 0;
    virtual void PositionLevelsTop(engine::Node* node) const = 0;
    virtual void PositionLevelsBottom(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsInGameBottom(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsCannonBack(engine::Node* node) const = 0;
    virtual void PositionLevelsCannonFront(engine::Node* node) const = 0;
    virtual void PositionLevelsCannonMiddle(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsGameBG(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsTopVilon(engine::Node* node) const = 0;
    virtual void PositionLevelsLeftBeam(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsRightBeam(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsBear(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsGirrafe(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsLifeBaloons(const std::vector<engine::Node*>& sprites, engine::Node* node,
                                           engine::Node* ref) const = 0;
    virtual void PositionLevelsBostsBack(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsRopes1(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsRopes2(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionTopLights(engine::Node* node, engine::Node* ref) const = 0;
    virtual void PositionLevelsBostsDescTextCell(engine::Node* node, engine::Node* ref) const = 0;
    virtual float GetComicsSkipFontSize() const = 0;
    virtual float GetMenuButtonFontSize() const = 0;

protected:
    IPositioner();

    engine::Vec2 m_visibleOrigin;
    engine::Size m_visibleSize;
};
