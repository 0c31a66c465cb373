#pragma once
// The layout for every screen size. W and H below are the visible width and height taken when
// the layout was created; "scaled to W" is a uniform scale of W over the node's content width, and a
// box is a node's bounding box in its parent's space.
#include "app/IPositioner.h"

class ITestResPositioner : public IPositioner {
public:
    ITestResPositioner() = default;

    // Bottom right corner of the visible area.
    void PositionHelloWorldSceneCloseButton(engine::Node* node) const override;
    void PositionMenuSky(engine::Node* sprite) const override;
    void PositionMenuGrey(engine::Node* sprite) const override;
    void PositionMenuSkyClouds(engine::Node* sprite) const override;
    // A second cloud layer, one screen to the right of the first.
    void PositionMenuSkyClouds2(engine::Node* sprite) const override;
    void PositionMenuButtom(engine::Node* sprite) const override;
    void PositionMenuMiddle(engine::Node* sprite) const override;
    void PositionMenuBaloon(engine::Node* sprite, float scale) const override;
    // At fixed fractions of the reference's content size (the spinners sit on it).
    void PositionMenuSpin1(engine::Node* sprite, engine::Node* ref) const override;
    void PositionMenuSpin2(engine::Node* sprite, engine::Node* ref) const override;
    double GetBallWidth(engine::Node* cannon) const override;
    void PositionLevelBackground(engine::Node* node) const override;
    void PositionLevelsTop(engine::Node* node) const override;
    void PositionLevelsBottom(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsInGameBottom(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsCannonBack(engine::Node* node) const override;
    void PositionLevelsCannonFront(engine::Node* node) const override;
    void PositionLevelsCannonMiddle(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsGameBG(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsTopVilon(engine::Node* node) const override;
    void PositionLevelsLeftBeam(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsRightBeam(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsBear(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsGirrafe(engine::Node* node, engine::Node* ref) const override;
    // Up to three balloons, alike in size, in a row centred on `node`, standing on top of `ref`.
    void PositionLevelsLifeBaloons(const std::vector<engine::Node*>& sprites, engine::Node* node,
                                   engine::Node* ref) const override;
    void PositionLevelsBostsBack(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsRopes1(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsRopes2(engine::Node* node, engine::Node* ref) const override;
    void PositionTopLights(engine::Node* node, engine::Node* ref) const override;
    void PositionLevelsBostsDescTextCell(engine::Node* node, engine::Node* ref) const override;
    // Visible width x 15 / 320.
    float GetComicsSkipFontSize() const override;
    // Visible width x 23 / 320.
    float GetMenuButtonFontSize() const override;

private:
    void scaleToWidth(engine::Node* node) const;
    void placeBeam(engine::Node* node, engine::Node* ref, bool rightSide) const;
    void placeRopes(engine::Node* node, engine::Node* ref, float x) const;
    void placeCannonPart(engine::Node* node) const;
};
