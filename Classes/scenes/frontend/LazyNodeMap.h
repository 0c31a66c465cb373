#pragma once
// One map piece: the picture of an image file, made on demand. The piece holds its sprite (and so
// the texture) from its making until releaseLoad or its end; the texture cache keeps the one
// texture that every piece of the same file shares.
#include <string>

#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "scenes/frontend/ILazyNode.h"

class LazyNodeMap : public ILazyNode {
public:
    static LazyNodeMap* create(const char* fileName);
    bool initLazy(const char* fileName);

    void asyncLoad() override;
    void forceLoad() override;
    void releaseLoad() override;
    void TouchedEvent(const engine::Vec2&) override {}
    void releaseViewLoad() override;
    bool isCaching() const override { return m_isCaching || isLoaded(); }
    bool isLoaded() const override { return m_sprite && m_sprite->getParent(); }

    // Completion of the background load. The texture is lent by the cache, never handed over.
    void ImageLoaded(engine::Texture2D* texture);

    engine::Sprite* getSprite() const { return m_sprite.get(); }
    const std::string& getFileName() const { return m_fileName; }

private:
    void attachSprite();

    std::string m_fileName;
    bool m_isCaching = false;
    engine::RefPtr<engine::Sprite> m_sprite;
};
