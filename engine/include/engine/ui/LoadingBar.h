/*
 * A progress bar widget built on one sprite. A picture name and source type select what the sprite
 * shows, while a percentage and a side select how much of it. The name, source and full rectangle
 * are kept beside the sprite, and the widget joins in resizing and cloning through hooks inherited
 * from Widget.
 */
#pragma once
// A bar that shows the part `percent` (0 to 100, clamped) of its picture, from the left or the right.
#include <string>

#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { Left, Right };

    static LoadingBar* create();
    // With only a texture given, percent is 0, so none of the picture shows until setPercent
    // raises it.
    static LoadingBar* create(const std::string& texture, float percent = 0.f,
                              TextureResType type = TextureResType::Local);
    bool init() override;
    virtual bool init(const std::string& texture, float percent, TextureResType type);

    void loadTexture(const std::string& texture, TextureResType type = TextureResType::Local);
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return _direction; }
    Node* getVirtualRenderer() override { return _bar.get(); }

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void updateBar();

    RefPtr<Sprite> _bar;
    std::string _textureName;
    TextureResType _textureType = TextureResType::Local;
    Rect _fullRect;
    float _percent = 0.f;
    Direction _direction = Direction::Left;
};

}  // namespace engine::ui
