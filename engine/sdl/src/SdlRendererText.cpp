// The renderer's text: TrueType faces by file and size, and rendered lines kept between frames.
#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"

namespace engine {
namespace sdl {
namespace {

constexpr const char* kTag = "SdlRenderer";
// Rendered text lines kept before the cache starts over (labels that count change every frame).
constexpr size_t kMaxTextLines = 512;

}  // namespace

// --- text ---

int SdlRenderer::pointSize(float fontSize) { return std::max(1, static_cast<int>(std::lround(fontSize))); }

float SdlRenderer::measureLine(const std::string& fontFile, float fontSize, const std::string& line) {
    if (line.empty()) return 0.f;
    int width = 0;
    TTF_Font* font = fontFor(fontFile, pointSize(fontSize));
    if (!font || TTF_SizeUTF8(font, line.c_str(), &width, nullptr) != 0) return Label::estimateLine(fontSize, line);
    return static_cast<float>(width);
}

TTF_Font* SdlRenderer::fontFor(const std::string& file, int size) {
    const std::string key = file + "#" + std::to_string(size);
    auto found = _fonts.find(key);
    if (found != _fonts.end()) return found->second;
    TTF_Font* font = nullptr;
    if (TTF_WasInit() != 0) {
        const std::string path = file.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(file);
        if (!path.empty()) font = TTF_OpenFont(path.c_str(), size);
        if (!font) font = TTF_OpenFont(fallbackFontPath(), size);
        if (!font) log(LogLevel::Error, kTag, "no font for '%s': %s", file.c_str(), TTF_GetError());
    }
    _fonts[key] = font;
    return font;
}

SdlRenderer::TextLine SdlRenderer::textLine(TTF_Font* font, const std::string& fontKey, const std::string& text) {
    const std::string key = fontKey + "\n" + text;
    auto found = _lines.find(key);
    if (found != _lines.end()) return found->second;
    if (_lines.size() >= kMaxTextLines) {
        // The batch may still point at a line's texture.
        flush();
        dropTextLines();
    }
    TextLine line;
    if (SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255})) {
        line.texture = SDL_CreateTextureFromSurface(_renderer, surface);
        line.width = surface->w;
        line.height = surface->h;
        SDL_FreeSurface(surface);
    }
    _lines[key] = line;
    return line;
}

void SdlRenderer::dropTextLines() {
    // The frame kept so far may draw these lines.
    stopKeeping();
    for (auto& entry : _lines) {
        if (entry.second.texture) {
            SDL_DestroyTexture(entry.second.texture);
            _changedTextures.push_back(entry.second.texture);
        }
    }
    _lines.clear();
    _batchTexture = nullptr;
}

}  // namespace sdl
}  // namespace engine
