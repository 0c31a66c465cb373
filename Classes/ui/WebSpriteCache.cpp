/*
 * Keeps web pictures in a sorted map behind a shared instance, holding a reference to each
 * texture.
 */
#include "ui/WebSpriteCache.h"

#include "app/Singleton.h"

WebSpriteCache* WebSpriteCache::getInstance() {
    return Singleton<WebSpriteCache>::get([] { return new WebSpriteCache(); });
}

void WebSpriteCache::resetInstance() { Singleton<WebSpriteCache>::reset(); }

engine::Texture2D* WebSpriteCache::get(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void WebSpriteCache::put(const std::string& key, engine::Texture2D* texture) {
    if (!texture) return;
    // Replacing a present key evicts nothing, even when full. begin() is the smallest key, not the
    // oldest entry.
    if (m_textures.find(key) == m_textures.end() && m_textures.size() >= kCapacity) {
        m_textures.erase(m_textures.begin());
    }
    m_textures[key] = texture;
}
