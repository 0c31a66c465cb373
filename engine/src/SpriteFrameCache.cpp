/*
 * Keeps a table of sprite frames by name, filled from property list sheets or one frame at a time.
 * The file overloads parse the sheet before any image is loaded, then pass sheet and texture to
 * addFrames, which reads the format number, turns each entry into a FrameGeometry and stores the
 * resulting frame under its name and aliases. Entries without a readable geometry are skipped, so
 * one bad frame does not lose the sheet. A static generation counter rises as frames are stored.
 */
#include "engine/SpriteFrameCache.h"

#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/Log.h"
#include "engine/PropertyList.h"
#include "engine/Singleton.h"
#include "engine/TextureCache.h"

namespace engine {
namespace {

constexpr const char* kTag = "SpriteFrameCache";

// The numbers of a "{{x,y},{w,h}}", "{x,y}" or "{w,h}" string; empty unless there are exactly `count`.
std::optional<std::vector<float>> numbers(const PlistValue* value, size_t count) {
    if (!value || value->getType() != PlistValue::Type::String) return std::nullopt;
    const std::string text = value->asString();
    std::vector<float> result;
    const char* p = text.c_str();
    while (*p) {
        // Braces, commas and blanks are all mere separators, so nesting is not checked:
        // "{{1,2},{30,40}}" yields 1, 2, 30 and 40.
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        char* end = nullptr;
        const float number = std::strtof(p, &end);
        // strtof consumed nothing, so this is not a number; leaving here also keeps the loop from
        // standing still.
        if (end == p) return std::nullopt;
        result.push_back(number);
        p = end;
    }
    if (result.size() != count) return std::nullopt;
    return result;
}

std::optional<Rect> rectFrom(const PlistValue* value) {
    auto n = numbers(value, 4);
    if (!n) return std::nullopt;
    return Rect((*n)[0], (*n)[1], (*n)[2], (*n)[3]);
}

std::optional<Vec2> pointFrom(const PlistValue* value) {
    auto n = numbers(value, 2);
    if (!n) return std::nullopt;
    return Vec2((*n)[0], (*n)[1]);
}

std::optional<Size> sizeFrom(const PlistValue* value) {
    auto n = numbers(value, 2);
    if (!n) return std::nullopt;
    return Size((*n)[0], (*n)[1]);
}

float number(const PlistValue& frame, const char* key) { return static_cast<float>(frame[key].asReal()); }

// One frame's layout in a shape common to all the formats, so that addFrames need not know which
// one it came from.
struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

std::optional<FrameGeometry> geometryOf(const PlistValue& frame, long long format) {
    FrameGeometry g;
    if (format == 0) {
        g.rect = Rect(number(frame, "x"), number(frame, "y"), number(frame, "width"), number(frame, "height"));
        g.offset = Vec2(number(frame, "offsetX"), number(frame, "offsetY"));
        // A negative size counts by its magnitude.
        g.originalSize = Size(std::abs(number(frame, "originalWidth")), std::abs(number(frame, "originalHeight")));
    } else if (format == 1 || format == 2) {
        const std::optional<Rect> rect = rectFrom(frame.find("frame"));
        if (!rect) return std::nullopt;
        g.rect = *rect;
        // Format 1 shares this branch but ignores any "rotated" entry.
        g.rotated = format == 2 && frame["rotated"].asBool();
        // Only the rectangle is required: a missing or malformed offset becomes zero, and a
        // missing source size becomes the rectangle's own.
        g.offset = pointFrom(frame.find("offset")).value_or(Vec2());
        g.originalSize = sizeFrom(frame.find("sourceSize")).value_or(rect->size);
    } else {
        const std::optional<Rect> rect = rectFrom(frame.find("textureRect"));
        if (!rect) return std::nullopt;
        // The origin comes from textureRect, the size from spriteSize if that can be read:
        // "{{10,20},{40,30}}" with "{38,30}" gives 38 by 30 at 10, 20.
        g.rect = Rect(rect->origin, sizeFrom(frame.find("spriteSize")).value_or(rect->size));
        g.rotated = frame["textureRotated"].asBool();
        g.offset = pointFrom(frame.find("spriteOffset")).value_or(Vec2());
        g.originalSize = sizeFrom(frame.find("spriteSourceSize")).value_or(g.rect.size);
    }
    // A rectangle with no area has nothing to show, so the frame is refused whatever the format.
    if (g.rect.size.width <= 0.f || g.rect.size.height <= 0.f) return std::nullopt;
    // An original size with a side of zero or less is replaced whole, not side by side.
    if (g.originalSize.width <= 0.f || g.originalSize.height <= 0.f) g.originalSize = g.rect.size;
    return g;
}

std::string directoryOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash is kept so that a file name can be appended directly: "ui/menu.plist" gives "ui/",
    // and a bare name gives an empty string.
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    // A dot counts only after the last slash: "v1.2/menu" becomes "v1.2/menu.png", while
    // "ui/menu.plist" becomes "ui/menu.png".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? path.substr(0, dot) : path) + ".png";
}

}  // namespace

unsigned long SpriteFrameCache::s_generation = 0;

SpriteFrameCache* SpriteFrameCache::getInstance() {
    return Singleton<SpriteFrameCache>::get([] { return new SpriteFrameCache(); });
}

void SpriteFrameCache::resetInstance() { Singleton<SpriteFrameCache>::reset(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    const std::optional<PlistValue> sheet = PropertyList::parseFile(plist);
    if (!sheet) return false;
    const std::string textureName = (*sheet)["metadata"]["textureFileName"].asString();
    // Named beside the sheet, so that the texture cache resolves it along the same search paths.
    const std::string textureFile = textureName.empty() ? withPngExtension(plist) : directoryOf(plist) + textureName;
    addFrames(*sheet, TextureCache::getInstance()->addImage(textureFile), plist);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    const std::optional<PlistValue> sheet = PropertyList::parseFile(plist);
    if (!sheet) return false;
    addFrames(*sheet, TextureCache::getInstance()->addImage(textureFile), plist);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
    ENGINE_CHECK(texture, "sprite sheet with a null texture");
    if (!texture) return false;
    const std::optional<PlistValue> sheet = PropertyList::parseFile(plist);
    if (!sheet) return false;
    addFrames(*sheet, texture, plist);
    return true;
}

void SpriteFrameCache::addFrames(const PlistValue& sheet, Texture2D* texture, const std::string& plist) {
    if (!texture) return;
    const PlistValue* meta = sheet.find("metadata");
    const PlistValue* formatValue = meta ? meta->find("format") : nullptr;
    // A sheet that names no format is read as format 0. A value that does not pass as 0 to 3
    // refuses the whole sheet, since its entries could not be interpreted.
    const std::optional<long long> checked = formatValue ? formatValue->asIntegerIn(0, 3) : 0;
    if (!checked) {
        log(LogLevel::Error, kTag, "sheet '%s': \"format\" %s not supported", plist.c_str(),
            formatValue->asString().c_str());
        return;
    }
    const long long format = *checked;
    for (const auto& [name, frame] : sheet["frames"].asDictionary()) {
        const std::optional<FrameGeometry> g = geometryOf(frame, format);
        if (!g) {
            log(LogLevel::Warning, kTag, "sheet '%s': frame '%s' skipped", plist.c_str(), name.c_str());
            continue;
        }
        RefPtr<SpriteFrame> sprite =
            SpriteFrame::createWithTexture(texture, g->rect, g->rotated, g->offset, g->originalSize);
        // A name already present is replaced; a sprite still holding the old frame keeps it alive
        // through its own reference.
        _frames[name] = sprite;
        ++s_generation;
        for (const PlistValue& alias : frame["aliases"].asArray()) {
            // Aliases share the one frame object, so a lookup by either name returns the same
            // pointer.
            if (!alias.asString().empty()) _frames[alias.asString()] = sprite;
        }
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    ENGINE_CHECK(frame, "addSpriteFrame of null");
    if (!frame) return;
    _frames[name] = frame;
    ++s_generation;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = _frames.find(name);
    if (it == _frames.end()) {
        log(LogLevel::Warning, kTag, "no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    // The cache keeps its ownership; a caller that needs the frame after its entry is replaced
    // must hold a reference of its own.
    return it->second.get();
}

}  // namespace engine
