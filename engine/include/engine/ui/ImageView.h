#pragma once
// A widget showing one picture. Its size follows the picture unless ignoreContentAdaptWithSize(false);
// the picture is then stretched to the size, or nine-sliced to it (a frame whose corners keep their size).
#include <string>

#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::Local);
    bool init() override;
    virtual bool init(const std::string& name, TextureResType type);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::Local);
    // Shows nothing; the size stays.
    void removeTexture();
    const std::string& getTextureName() const { return _textureName; }
    TextureResType getTextureType() const { return _textureType; }
    Node* getVirtualRenderer() override { return _renderer.get(); }
    // Drawn by a Scale9Sprite with these insets (Scale9Sprite::setCapInsets), the picture kept.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return _capInsets; }

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    RefPtr<Sprite> _renderer;
    std::string _textureName;
    TextureResType _textureType = TextureResType::Local;
    bool _scale9 = false;
    Rect _capInsets;
};

}  // namespace engine::ui
