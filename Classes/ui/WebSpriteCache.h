#pragma once
// Pictures loaded from the web, by friend id or URL: at most 10, the smallest key in byte order
// going first when an eleventh arrives.
#include <map>
#include <string>

#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

class WebSpriteCache {
public:
    static constexpr size_t kCapacity = 10;

    static WebSpriteCache* getInstance();
    static void resetInstance();

    engine::Texture2D* get(const std::string& key) const;
    // Replaces the texture of a key already present.
    void put(const std::string& key, engine::Texture2D* texture);
    size_t size() const { return m_textures.size(); }

private:
    WebSpriteCache() = default;

    std::map<std::string, engine::RefPtr<engine::Texture2D>> m_textures;
};
