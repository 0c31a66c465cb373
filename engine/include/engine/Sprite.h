#pragma once
// A node that shows a rectangle of a texture. Its content size is the rectangle's (a frame's
// untrimmed size); its anchor is its centre. A missing image file gives the texture cache's stub
// (logged), so the file factories never give null for a non-empty name.
#include <string>

#include "engine/BlendFunc.h"
#include "engine/FrameDisplay.h"
#include "engine/Geometry.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

class Sprite : public Node, public FrameDisplay {
public:
    // No texture and no size.
    static Sprite* create();
    // The whole image; an empty name gives an empty sprite (logged).
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // Null (logged) for a null texture.
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    // Null for a null frame.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (a failed check "Invalid spriteFrameName: <name>") when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // Keeps the rectangle.
    virtual void setTexture(Texture2D* texture);
    // The whole image of the file, rectangle included.
    virtual void setTexture(const std::string& file);
    virtual Texture2D* getTexture() const { return _texture.get(); }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }

    // Texture, rectangle and content size of the frame. A null frame is refused (logged).
    virtual void setSpriteFrame(SpriteFrame* frame);
    // Logged and ignored when the sprite-frame cache has no such frame.
    void setSpriteFrame(const std::string& name);
    // The frame shown: the one set, or one describing the current texture and rectangle; null
    // without a texture.
    virtual SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Frame animations: the frame must be a SpriteFrame.
    void setDisplayFrame(Ref* frame) override;
    Ref* getDisplayFrame() const override { return getSpriteFrame(); }

    virtual void setFlippedX(bool flipped) { _flippedX = flipped; }
    virtual bool isFlippedX() const { return _flippedX; }
    virtual void setFlippedY(bool flipped) { _flippedY = flipped; }
    virtual bool isFlippedY() const { return _flippedY; }

    virtual void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const { return _blendFunc; }

private:
    RefPtr<Texture2D> _texture;
    Rect _rect;
    bool _rectRotated = false;
    // The frame last set, or the one made on request; dropped when texture or rectangle change.
    mutable RefPtr<SpriteFrame> _spriteFrame;
    bool _flippedX = false;
    bool _flippedY = false;
    BlendFunc _blendFunc;
};

}  // namespace engine
