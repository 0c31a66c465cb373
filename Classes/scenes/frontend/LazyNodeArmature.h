#pragma once
// One animated decoration of the map, made on demand: its sprite sheets' textures load in the
// background, and the last to arrive builds the armature (through the factory it was given) and
// shows it, intro movement then main movement. Out of view it is only hidden; once built, the
// armature stays for the node's life. A touch on it replays the main movement.
#include <functional>
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/Geometry.h"
#include "engine/Texture2D.h"
#include "scenes/frontend/ILazyNode.h"

class LazyNodeArmature : public ILazyNode {
public:
    using LoadedCallback = std::function<void()>;
    using ArmatureFactory = std::function<engine::Armature*(LazyNodeArmature*)>;

    // Null when either callable is empty: a decoration cannot show without both.
    static LazyNodeArmature* create(LoadedCallback onLoaded, std::vector<std::string> plistFiles,
                                    std::vector<std::string> textureFiles, const char* mainMovement,
                                    const char* introMovement, const engine::Size& touchSize,
                                    ArmatureFactory armatureFactory, engine::PixelFormat pixelFormat);
    bool initLazy(LoadedCallback onLoaded, std::vector<std::string> plistFiles, std::vector<std::string> textureFiles,
                  const char* mainMovement, const char* introMovement, const engine::Size& touchSize,
                  ArmatureFactory armatureFactory, engine::PixelFormat pixelFormat);

    void asyncLoad() override;
    void forceLoad() override;
    // The armature is kept once built.
    void releaseLoad() override {}
    void TouchedEvent(const engine::Vec2& point) override;
    void releaseViewLoad() override;
    bool isCaching() const override { return m_isCaching; }
    bool isLoaded() const override { return m_armature && m_armature->getParent(); }

    // Completion of one texture request; the n-th texture to arrive carries the n-th sheet's frames.
    // The texture is lent by the cache, never handed over.
    void ImageLoaded(engine::Texture2D* texture);

    // The node the armature is shown in; the factory places and scales it.
    engine::Node* GetBatch() const { return m_batch; }
    engine::Armature* GetArmature() const { return m_armature.get(); }
    int getLoadedTextureCount() const { return m_loadedTextureCount; }

private:
    // Builds the armature once every texture is in, and shows it.
    void finishLoading();

    bool m_isCaching = false;
    bool m_isViewReleased = true;
    // Every texture came and the factory ran: a factory that made nothing is not asked again.
    bool m_loadFinished = false;
    std::string m_mainMovement;
    std::string m_introMovement;
    std::vector<std::string> m_plistFiles;
    std::vector<std::string> m_textureFiles;
    LoadedCallback m_onLoaded;
    engine::Size m_touchSize;
    engine::PixelFormat m_pixelFormat = engine::PixelFormat::RGBA4444;
    ArmatureFactory m_armatureFactory;
    int m_loadedTextureCount = 0;
    // Armatures draw one by one in this engine: a plain node groups them.
    engine::Node* m_batch = nullptr;
    engine::RefPtr<engine::Armature> m_armature;
};
