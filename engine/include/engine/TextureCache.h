#pragma once
// Textures by key. A file's key is its full path through FileUtils (so two names of one file share
// a texture); a missing file's key is the name as given. A texture's size comes from the file's
// header, else from the asset manifest ("assets.manifest", found through FileUtils and read on
// first use), else it is a 64x64 stub (logged): every non-empty name gives a texture.
// Main thread only, except that file reading for asynchronous loads runs on a loader thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/AssetManifest.h"
#include "engine/Geometry.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {

class TextureLoader;

class TextureCache : public Ref {
public:
    static constexpr int kStubSize = 64;
    static constexpr float kScheduledReleaseInterval = 1.f;
    using AsyncCallback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();
    // Joins the loader thread and drops every texture, pending load and manifest entry.
    static void resetInstance();

    // Null (logged) only for an empty name.
    Texture2D* addImage(const std::string& path);
    // As addImage(path), but null instead of a stub: when there is neither a readable image file nor
    // a manifest entry for the name, nothing is cached and nothing is logged by the cache.
    Texture2D* addImageIfAvailable(const std::string& path);
    // Under `key` as given; the texture already under `key` when there is one. Null for a null image.
    Texture2D* addImage(Image* image, const std::string& key);
    // Completes inside the call when the texture is cached; otherwise the file is read on the loader
    // thread and `callback` runs on the main thread at the start of a later frame. Requests for one
    // key made before it completes share one read and one texture, created in the format of the
    // first request (the current default format when it gives none).
    void addImageAsync(const std::string& path, AsyncCallback callback);
    void addImageAsync(const std::string& path, AsyncCallback callback, PixelFormat format);
    // Blocks until the loader thread has handed every read requested so far to the main-thread queue.
    void waitForAsyncReads();

    // By full path first, then by the key as given.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Drops the textures that only the cache holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    // While on, removeUnusedTextures runs once a second on the engine scheduler.
    void setScheduledReleaseEnabled(bool enabled);
    bool isScheduledReleaseEnabled() const { return _scheduledRelease; }

    // Adds a size that wins over the manifest file's entry of that name.
    void registerManifestEntry(const std::string& name, const Size& size);

    ~TextureCache() override;

private:
    struct PendingLoad {
        uint64_t id = 0;
        std::string name;
        std::optional<PixelFormat> format;
        std::vector<AsyncCallback> callbacks;
    };

    TextureCache();
    void requestAsync(const std::string& path, AsyncCallback callback, std::optional<PixelFormat> format);
    std::string keyFor(const std::string& path, std::string* fullPath) const;
    Texture2D* createTexture(const std::string& name, const std::string& key, const std::optional<Image::Header>& header,
                             std::optional<PixelFormat> format);
    void finishAsync(const std::string& key, uint64_t id, const std::optional<Image::Header>& header);
    AssetManifest& manifest();

    std::unordered_map<std::string, RefPtr<Texture2D>> _textures;
    std::unordered_map<std::string, PendingLoad> _pending;
    std::unique_ptr<TextureLoader> _loader;
    AssetManifest _manifest;
    bool _manifestLoaded = false;
    bool _scheduledRelease = false;
};

}  // namespace engine
