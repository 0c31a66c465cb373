/*
 * Builds a node that shows a rectangle of a texture, and swaps that picture later by texture,
 * rectangle or frame. Most create functions pass an init call to one helper, and the inits for
 * files, textures and frames meet in initWithTexture, which sets the texture and then the
 * rectangle. Texture, rectangle and rotation are the lasting state; the sprite frame is a cached
 * description of them, dropped when they change and rebuilt on request.
 */
#include "engine/Sprite.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "Sprite";

template <typename Init>
Sprite* make(Init init) {
    // Autoreleased only once init succeeds; a failed sprite has no other owner yet and is deleted
    // here.
    auto* sprite = new Sprite();
    if (init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

Rect wholeTexture(const Texture2D* texture) { return {Vec2(), texture->getContentSize()}; }

}  // namespace

Sprite* Sprite::create() { return createObject<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    return make([&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(file, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    if (file.empty()) {
        log(LogLevel::Error, kTag, "sprite of an empty file name");
        // An empty name still gives a sprite, just without a texture, rather than a failed create.
        return Sprite::init();
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
    if (file.empty()) {
        log(LogLevel::Error, kTag, "sprite of an empty file name");
        return Sprite::init();
    }
    return initWithTexture(TextureCache::getInstance()->addImage(file), rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    ENGINE_CHECK(texture, "sprite of a null texture");
    if (!texture) return false;
    return initWithTexture(texture, wholeTexture(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    ENGINE_CHECK(texture, "sprite of a null texture");
    if (!texture || !Sprite::init()) return false;
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    ENGINE_CHECK(frame, "sprite of a null frame");
    // This first pass sizes the sprite by the frame's rectangle; setSpriteFrame then puts the
    // untrimmed size in its place.
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // Asked first so that an unknown name fails the check here instead of drawing the cache's own
    // warning.
    if (!frames->hasSpriteFrame(name)) {
        const std::string message = "Invalid spriteFrameName: " + name;
        ENGINE_CHECK(false, message.c_str());
        return false;
    }
    return initWithSpriteFrame(frames->getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture) {
    // The same texture again keeps the current frame; another one makes it stale. The rectangle is
    // left as it was, so a caller changing the picture sets it as well.
    if (_texture == texture) return;
    _texture = texture;
    _spriteFrame.reset();
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    setTexture(texture);
    setTextureRect(texture ? wholeTexture(texture) : Rect());
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    // A cached frame would describe the old rectangle. setSpriteFrame therefore stores its frame
    // after this call, not before.
    _spriteFrame.reset();
    // The node takes the untrimmed size: a 40 by 30 cut from a 64 by 64 image measures 64 by 64.
    setContentSize(untrimmedSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    ENGINE_CHECK(frame, "setSpriteFrame of null");
    if (!frame) return;
    // The caller's frame may be the very one held in _spriteFrame, which the two setters below
    // release; this reference keeps it alive until it is stored again.
    RefPtr<SpriteFrame> keep(frame);
    setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    _spriteFrame = frame;
}

void Sprite::setSpriteFrame(const std::string& name) {
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_spriteFrame && _texture) {
        // Made on demand for a sprite set up by texture and rectangle, then kept, so repeated
        // calls return the same object until the picture changes.
        _spriteFrame = SpriteFrame::createWithTexture(_texture.get(), _rect, _rectRotated, Vec2(), getContentSize());
    }
    return _spriteFrame.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Texture and rectangle decide, not object identity, so an equal frame made elsewhere counts
    // as displayed.
    return frame && frame->getTexture() == _texture.get() && frame->getRect() == _rect;
}

void Sprite::setDisplayFrame(Ref* frame) {
    auto* spriteFrame = dynamic_cast<SpriteFrame*>(frame);
    ENGINE_CHECK(spriteFrame, "a sprite shows only sprite frames");
    if (spriteFrame) setSpriteFrame(spriteFrame);
}

}  // namespace engine
