/*
 * Loads the textures of a map decoration in the background, counts them as they arrive and, when
 * the count equals the number of files, lets the factory build the armature. asyncLoad starts the
 * requests, ImageLoaded does the counting and finishLoading builds and shows the result through
 * forceLoad. From then on releaseViewLoad and forceLoad only hide and show the same armature.
 * m_isCaching and m_loadFinished together keep the loading from being started twice.
 */
#include "scenes/frontend/LazyNodeArmature.h"

#include <cmath>
#include <utility>

#include "engine/ArmatureAnimation.h"
#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"

namespace {
constexpr const char* kTag = "map";
}  // namespace

LazyNodeArmature* LazyNodeArmature::create(LoadedCallback onLoaded, std::vector<std::string> plistFiles,
                                           std::vector<std::string> textureFiles, const char* mainMovement,
                                           const char* introMovement, const engine::Size& touchSize,
                                           ArmatureFactory armatureFactory, engine::PixelFormat pixelFormat) {
    auto* node = new LazyNodeArmature();
    // On failure the node has not been given to the autorelease pool yet, so it is deleted
    // directly.
    if (!node->initLazy(std::move(onLoaded), std::move(plistFiles), std::move(textureFiles), mainMovement,
                        introMovement, touchSize, std::move(armatureFactory), pixelFormat)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool LazyNodeArmature::initLazy(LoadedCallback onLoaded, std::vector<std::string> plistFiles,
                                std::vector<std::string> textureFiles, const char* mainMovement,
                                const char* introMovement, const engine::Size& touchSize,
                                ArmatureFactory armatureFactory, engine::PixelFormat pixelFormat) {
    if (!Node::init()) return false;
    if (!onLoaded || !armatureFactory) {
        engine::log(engine::LogLevel::Error, kTag, "An animated decoration needs its loaded callback and its factory");
        return false;
    }
    m_isViewReleased = true;
    m_loadedTextureCount = 0;
    m_onLoaded = std::move(onLoaded);
    m_armatureFactory = std::move(armatureFactory);
    m_plistFiles = std::move(plistFiles);
    m_textureFiles = std::move(textureFiles);
    // A null name becomes an empty string, which forceLoad leaves out of the movements to play.
    m_mainMovement = mainMovement ? mainMovement : "";
    m_introMovement = introMovement ? introMovement : "";
    m_touchSize = touchSize;
    m_pixelFormat = pixelFormat;
    m_isCaching = false;
    m_batch = engine::Node::create();
    addChild(m_batch);
    m_armature.reset();
    return true;
}

void LazyNodeArmature::asyncLoad() {
    // Refused while requests are under way, while the armature is attached, and after a finished
    // load, even one whose factory returned null.
    if (isCaching() || isLoaded() || m_loadFinished) return;
    // Set first: textures already cached complete inside their request, the last of them clearing it.
    m_isCaching = true;
    if (m_textureFiles.empty()) {
        // Nothing to wait for: the armature's pictures are in already.
        finishLoading();
        return;
    }
    // Each callback holds a reference, so the node outlives its pending requests even if the map
    // drops it.
    engine::RefPtr<LazyNodeArmature> self(this);
    // A copy: a completion inside the request may run the factory, which could change the list.
    const std::vector<std::string> files = m_textureFiles;
    for (const std::string& file : files) {
        engine::TextureCache::getInstance()->addImageAsync(
            file, [self](engine::Texture2D* texture) { self->ImageLoaded(texture); }, m_pixelFormat);
    }
}

void LazyNodeArmature::ImageLoaded(engine::Texture2D* texture) {
    // Shown already, or nothing arrived: the lent texture is the cache's, nothing to give back.
    if (isLoaded() || !texture || m_loadFinished) return;
    // There may be more textures than sheets: with 2 sheets and 3 textures, the third arrival is
    // counted but adds no frames.
    if (m_loadedTextureCount < static_cast<int>(m_plistFiles.size())) {
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_plistFiles[m_loadedTextureCount], texture);
    }
    ++m_loadedTextureCount;
    if (m_loadedTextureCount == static_cast<int>(m_textureFiles.size())) finishLoading();
}

// The order matters. m_loadFinished is set before the callbacks, so a call of asyncLoad from
// inside them starts nothing; the loaded callback runs before the factory; and m_isCaching is
// cleared last.
void LazyNodeArmature::finishLoading() {
    m_loadFinished = true;
    m_onLoaded();
    if (!m_armature) {
        m_armature = m_armatureFactory(this);
        forceLoad();
    }
    m_isCaching = false;
}

// Shows an armature that is already built; before that it does nothing and loads nothing. One in
// view is left alone, so repeated calls do not restart its animation, while one hidden by
// releaseViewLoad becomes visible and plays its movements from the intro again.
void LazyNodeArmature::forceLoad() {
    if (!m_armature) return;
    if (m_armature->getParent() && !m_isViewReleased) return;
    m_isViewReleased = false;
    m_armature->setVisible(true);
    if (!m_armature->getParent()) m_batch->addChild(m_armature.get());
    std::vector<std::string> movements;
    for (const std::string* name : {&m_introMovement, &m_mainMovement}) {
        if (!name->empty()) movements.push_back(*name);
    }
    m_armature->getAnimation()->playWithNames(movements, -1, false);
}

void LazyNodeArmature::releaseViewLoad() {
    if (!isLoaded()) return;
    // The armature keeps its parent, so isLoaded stays true; this flag is what tells forceLoad to
    // show it again.
    m_isViewReleased = true;
    m_armature->setVisible(false);
}

void LazyNodeArmature::TouchedEvent(const engine::Vec2& point) {
    // A touch during a movement is ignored, so tapping repeatedly does not restart it.
    if (!isLoaded() || m_armature->getAnimation()->isPlaying()) return;
    // A mirrored decoration has a negative x scale: the touch area keeps its size.
    const float scale = std::abs(m_batch->getScaleY());
    const engine::Vec2 centre = m_batch->getPosition();
    const float width = m_touchSize.width * scale;
    const float height = m_touchSize.height * scale;
    // The area is centred on the batch node. A touch size of 200 by 100 at scale 0.5 around (300,
    // 400) gives a 100 by 50 rectangle starting at (250, 375).
    const engine::Rect area(centre.x - width / 2.f, centre.y - height / 2.f, width, height);
    if (area.containsPoint(point)) m_armature->getAnimation()->play(m_mainMovement);
}
