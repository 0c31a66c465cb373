/*
 * Maps a key to a shared texture, so that repeated requests for one image get the same object. A
 * miss takes the size from the image header, else from the manifest, else from a stub, and stores
 * the new texture. Asynchronous requests are gathered by key in _pending while the loader thread
 * reads, and the result comes back through TaskQueue to finishAsync. The maps have no lock, so the
 * cache must be used on the thread that runs that queue. Entries leave by explicit removal or by
 * the sweep for textures that nobody else holds.
 */
#include "engine/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Singleton.h"
#include "engine/TaskQueue.h"
#include "engine/TextureLoader.h"

namespace engine {
namespace {

constexpr const char* kTag = "TextureCache";
constexpr const char* kScheduleKey = "TextureCache.scheduledRelease";

// Unique across instances, so a completion posted for a cache since reset finds nothing to finish.
uint64_t g_nextLoadId = 0;

int pixels(float points) { return std::max(1, static_cast<int>(std::lround(points))); }

}  // namespace

TextureCache* TextureCache::getInstance() {
    return Singleton<TextureCache>::get([] {
        Singleton<TextureCache>::resetAtExit(&TextureCache::resetInstance);  // joins the loader thread
        return new TextureCache();
    });
}

void TextureCache::resetInstance() {
    // Joined first, even while a caller still holds the cache: nothing it loads lands after the reset.
    if (TextureCache* cache = Singleton<TextureCache>::current()) cache->_loader.reset();
    Singleton<TextureCache>::reset();
}

TextureCache::TextureCache() = default;

// Defined here, where TextureLoader is a complete type, as deleting it through its unique_ptr
// requires.
TextureCache::~TextureCache() = default;

// The key is the resolved path, so two names that lead to one file share an entry. When nothing is
// found, *fullPath is left empty, which tells the caller there is no file to read, and the name
// itself becomes the key.
std::string TextureCache::keyFor(const std::string& path, std::string* fullPath) const {
    *fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    return fullPath->empty() ? path : *fullPath;
}

// Reads on the calling thread. A name without a readable header still gets a texture, of manifest
// or stub size; addImageIfAvailable is the one that tells a missing image apart.
Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) {
        log(LogLevel::Error, kTag, "addImage of an empty name");
        return nullptr;
    }
    std::string fullPath;
    const std::string key = keyFor(path, &fullPath);
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
    std::optional<Image::Header> header;
    if (!fullPath.empty()) {
        const std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(fullPath);
        header = Image::readHeader(data.data(), data.size());
    }
    return createTexture(path, key, header, std::nullopt);
}

// Gives null where addImage would make a stub. Nothing is cached in that case, so a later call
// looks again.
Texture2D* TextureCache::addImageIfAvailable(const std::string& path) {
    if (path.empty()) return nullptr;
    std::string fullPath;
    const std::string key = keyFor(path, &fullPath);
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
    std::optional<Image::Header> header;
    if (!fullPath.empty()) {
        const std::vector<unsigned char> data = FileUtils::getInstance()->getDataFromFile(fullPath);
        // Data of an unknown format counts as no header, which leaves the decision to the
        // manifest.
        if (Image::detectFormat(data.data(), data.size()) != ImageFormat::Unknown) {
            header = Image::readHeader(data.data(), data.size());
        }
    }
    // The manifest is searched by the name as given, not by the resolved key, just as
    // createTexture does.
    if (!header && !manifest().find(path)) return nullptr;
    return createTexture(path, key, header, std::nullopt);
}

// The key is used as given, without resolving it to a path. If it is already taken, the cached
// texture is returned and the image is ignored.
Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    ENGINE_CHECK(image, "addImage of a null image");
    if (!image) return nullptr;
    if (key.empty()) {
        log(LogLevel::Error, kTag, "addImage of an image under an empty key");
        return nullptr;
    }
    if (auto it = _textures.find(key); it != _textures.end()) return it->second.get();
    Texture2D* texture = Texture2D::createWithImage(image, key);
    if (texture) _textures[key] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback) {
    requestAsync(path, std::move(callback), std::nullopt);
}

void TextureCache::addImageAsync(const std::string& path, AsyncCallback callback, PixelFormat format) {
    requestAsync(path, std::move(callback), format);
}

// A cached texture calls back before this returns, a load under way gains one more callback, and
// otherwise a new load is recorded and started. Callers must therefore cope with a callback inside
// their own call as well as one at a later frame.
void TextureCache::requestAsync(const std::string& path, AsyncCallback callback, std::optional<PixelFormat> format) {
    if (path.empty()) {
        log(LogLevel::Error, kTag, "addImageAsync of an empty name");
        if (callback) callback(nullptr);
        return;
    }
    std::string fullPath;
    const std::string key = keyFor(path, &fullPath);
    if (auto it = _textures.find(key); it != _textures.end()) {
        // Holds a reference while the callback runs, as the callback may remove the texture from
        // the cache.
        RefPtr<Texture2D> texture = it->second;
        if (callback) callback(texture.get());
        return;
    }
    // The file is read once however many requests wait for it, and the format of the first request
    // applies to them all.
    if (auto it = _pending.find(key); it != _pending.end()) {
        it->second.callbacks.push_back(std::move(callback));
        return;
    }
    const uint64_t id = ++g_nextLoadId;
    PendingLoad& load = _pending[key];
    load.id = id;
    load.name = path;
    load.format = format;
    load.callbacks.push_back(std::move(callback));

    // Captures the key and id rather than the cache, which may be reset before the completion
    // runs; the current cache, if there is one, is looked up at that time.
    auto complete = [key, id](const std::optional<Image::Header>& header) {
        if (TextureCache* cache = Singleton<TextureCache>::current()) cache->finishAsync(key, id, header);
    };
    if (fullPath.empty()) {
        // Nothing to read: the manifest or a stub gives the size, still at a later frame.
        TaskQueue::getInstance().post([complete] { complete(std::nullopt); });
        return;
    }
    // Made on first need, so a cache that is used synchronously starts no thread.
    if (!_loader) _loader = std::make_unique<TextureLoader>();
    _loader->load(fullPath, complete);
}

// Waits for the reads alone. Their completions are in TaskQueue by then, and the textures and
// callbacks follow when that queue is run.
void TextureCache::waitForAsyncReads() {
    if (_loader) _loader->waitUntilIdle();
}

void TextureCache::finishAsync(const std::string& key, uint64_t id, const std::optional<Image::Header>& header) {
    auto it = _pending.find(key);
    // A different id means the entry belongs to another load of the same key, which must be left
    // for its own completion.
    if (it == _pending.end() || it->second.id != id) return;
    // Taken out of _pending before the callbacks run: a callback may request the same key again,
    // and that must start a fresh entry instead of growing the list being walked.
    PendingLoad load = std::move(it->second);
    _pending.erase(it);

    // One reference held across all the callbacks, so that the texture outlives a callback that
    // empties the cache.
    RefPtr<Texture2D> texture;
    // A synchronous addImage may have cached the key during the read; its texture is shared, not
    // replaced, and keeps its own format.
    if (auto cached = _textures.find(key); cached != _textures.end()) {
        texture = cached->second;
    } else {
        texture = createTexture(load.name, key, header, load.format);
    }
    for (const AsyncCallback& callback : load.callbacks) {
        if (callback) callback(texture.get());
    }
}

// `name` is what the manifest and the log use, while `key` is what the texture is stored under and
// carries as its path. A texture that Texture2D refuses is not cached, and null is returned.
Texture2D* TextureCache::createTexture(const std::string& name, const std::string& key,
                                       const std::optional<Image::Header>& header, std::optional<PixelFormat> format) {
    int width = kStubSize;
    int height = kStubSize;
    if (header) {
        width = header->width;
        height = header->height;
    } else if (std::optional<Size> size = manifest().find(name)) {
        width = pixels(size->width);
        height = pixels(size->height);
    } else {
        log(LogLevel::Warning, kTag, "no image for '%s': using a %dx%d stub", name.c_str(), kStubSize, kStubSize);
    }
    Texture2D* texture = Texture2D::create(key, width, height, format.value_or(Texture2D::getDefaultAlphaPixelFormat()));
    if (texture) _textures[key] = texture;
    return texture;
}

// The resolved path comes first, as it is the key of textures read from files. The key as given
// then finds images added under a key of their own and names that had no file.
Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(key);
    if (!fullPath.empty()) {
        if (auto it = _textures.find(fullPath); it != _textures.end()) return it->second.get();
    }
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Compares objects, not keys, so a texture stored under several keys loses them all. erase
        // gives the next iterator, which keeps the walk valid.
        it = it->second == texture ? _textures.erase(it) : std::next(it);
    }
}

// An unknown key gives null, which matches no entry because null textures are not stored.
void TextureCache::removeTextureForKey(const std::string& key) { removeTexture(getTextureForKey(key)); }

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        // A count of 1 means the cache holds the last reference; a texture also used by a sprite
        // counts at least 2 and stays.
        it = it->second->getReferenceCount() == 1 ? _textures.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() { _textures.clear(); }

void TextureCache::setScheduledReleaseEnabled(bool enabled) {
    _scheduledRelease = enabled;
    if (enabled) {
        Scheduler::getInstance().schedule(
            this, kScheduleKey, [this](float) { removeUnusedTextures(); }, kScheduledReleaseInterval,
            Scheduler::kRepeatForever, 0.f, false);
    } else {
        // Must name the same target and key as the schedule call, or the sweep would go on.
        Scheduler::getInstance().unschedule(this, kScheduleKey);
    }
}

void TextureCache::registerManifestEntry(const std::string& name, const Size& size) { manifest().add(name, size); }

AssetManifest& TextureCache::manifest() {
    if (!_manifestLoaded) {
        // Set before the lookup, so a missing manifest file is searched for once and not again on
        // each miss. registerManifestEntry comes through here too, so the file is parsed before
        // entries are added by hand.
        _manifestLoaded = true;
        FileUtils* files = FileUtils::getInstance();
        const std::string path = files->fullPathForFilename(AssetManifest::kFileName);
        if (!path.empty()) _manifest.parse(files->getStringFromFile(path));
    }
    return _manifest;
}

}  // namespace engine
