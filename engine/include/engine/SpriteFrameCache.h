#pragma once
// Sprite frames by name, filled from texture-packer sheets (XML property lists of format 0 to 3)
// or one by one. A frame added under a taken name replaces the old one. Main thread only.
#include <string>
#include <unordered_map>

#include "engine/PlistValue.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void resetInstance();

    // The texture is the sheet's metadata "textureFileName", taken beside the sheet, or else the
    // sheet's name with ".png"; it comes through the texture cache. False (logged) when the sheet
    // cannot be read; frames that cannot be read are logged and skipped.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    // Null (logged) when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    // Null, without a log line, when there is no such frame.
    SpriteFrame* findSpriteFrame(const std::string& name) const {
        auto it = _frames.find(name);
        return it == _frames.end() ? nullptr : it->second.get();
    }
    bool hasSpriteFrame(const std::string& name) const { return _frames.count(name) != 0; }
    size_t getSpriteFrameCount() const { return _frames.size(); }
    void removeSpriteFrameByName(const std::string& name) {
        _frames.erase(name);
        ++s_generation;
    }
    void removeSpriteFrames() {
        _frames.clear();
        ++s_generation;
    }
    // Changes with every frame added or removed, and with every new cache: callers that keep frames
    // found by name know when to look them up again.
    static unsigned long getGeneration() { return s_generation; }

private:
    SpriteFrameCache() { ++s_generation; }
    void addFrames(const PlistValue& sheet, Texture2D* texture, const std::string& plist);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> _frames;
    static unsigned long s_generation;
};

}  // namespace engine
