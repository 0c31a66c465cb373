/*
 * Makes the sprite of a map piece either from a background texture or at once from the file,
 * whichever comes first, and attaches it as a child. releaseViewLoad only detaches the sprite, so
 * the next forceLoad can attach it again without loading; releaseLoad drops it as well, and the
 * next load starts anew.
 */
#include "scenes/frontend/LazyNodeMap.h"

#include "engine/Log.h"
#include "engine/TextureCache.h"

namespace {
constexpr const char* kTag = "map";
// Map pieces are opaque: 24-bit RGB without alpha.
constexpr engine::PixelFormat kPieceFormat = engine::PixelFormat::RGB888;
}  // namespace

LazyNodeMap* LazyNodeMap::create(const char* fileName) {
    auto* node = new LazyNodeMap();
    if (!node->initLazy(fileName)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool LazyNodeMap::initLazy(const char* fileName) {
    // A null name is refused before the assignment, since a std::string cannot be made from a null
    // pointer.
    if (!Node::init() || !fileName) return false;
    m_fileName = fileName;
    m_isCaching = false;
    m_sprite.reset();
    return true;
}

void LazyNodeMap::asyncLoad() {
    if (isCaching() || m_sprite) return;
    // Set first: a cached image completes inside the request.
    m_isCaching = true;
    engine::log(engine::LogLevel::Debug, kTag, "[%s] Image async req", m_fileName.c_str());
    // The callback's reference keeps the piece alive until the request completes.
    engine::RefPtr<LazyNodeMap> self(this);
    engine::TextureCache::getInstance()->addImageAsync(
        m_fileName, [self](engine::Texture2D* texture) { self->ImageLoaded(texture); }, kPieceFormat);
}

void LazyNodeMap::ImageLoaded(engine::Texture2D* texture) {
    // Cleared even when no texture came, so a later asyncLoad may ask again.
    m_isCaching = false;
    // A forced load made the sprite meanwhile; the lent texture is the cache's, nothing to give back.
    if (m_sprite || !texture) return;
    engine::log(engine::LogLevel::Debug, kTag, "[%s] Image loaded", m_fileName.c_str());
    m_sprite = engine::Sprite::createWithTexture(texture);
    forceLoad();
}

// Without a sprite it loads the file right away; with a detached one it only attaches it; with one
// in view it does nothing. ImageLoaded relies on the second case to show its new sprite.
void LazyNodeMap::forceLoad() {
    if (!m_sprite) {
        // The piece's own format only for its texture: the default is given back afterwards.
        const engine::PixelFormat previous = engine::Texture2D::getDefaultAlphaPixelFormat();
        engine::Texture2D::setDefaultAlphaPixelFormat(kPieceFormat);
        m_sprite = engine::Sprite::create(m_fileName);
        // Restored before the null check, so a failed load does not leave other textures with this
        // format.
        engine::Texture2D::setDefaultAlphaPixelFormat(previous);
        if (!m_sprite) return;
    } else if (m_sprite->getParent()) {
        return;
    }
    attachSprite();
}

void LazyNodeMap::attachSprite() {
    engine::log(engine::LogLevel::Debug, kTag, "[%s] Image force load", m_fileName.c_str());
    // With the anchor at the lower left corner, the node's own position is that corner of the
    // picture.
    m_sprite->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_sprite->setPosition(engine::Vec2(0.f, 0.f));
    addChild(m_sprite.get());
}

void LazyNodeMap::releaseViewLoad() {
    if (!isLoaded()) return;
    engine::log(engine::LogLevel::Debug, kTag, "[%s] Image releaseViewLoad", m_fileName.c_str());
    // m_sprite still holds a reference, so the sprite survives the removal.
    m_sprite->removeFromParentAndCleanup(true);
}

void LazyNodeMap::releaseLoad() {
    if (!m_sprite) return;
    engine::log(engine::LogLevel::Debug, kTag, "[%s] Image release", m_fileName.c_str());
    // Detached before the reset, because afterwards the pointer to remove it by is gone and the
    // node would go on showing it.
    m_sprite->removeFromParentAndCleanup(true);
    m_sprite.reset();
}
