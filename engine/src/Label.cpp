/*
 * Keeps a label's text, font and box, and breaks the text into lines to find the content size.
 * Both init paths store their settings and then call `layout`, as do the setters that can change
 * the size. Widths come from one measurer shared by all labels or, when none is set, from an
 * estimate by character count. Setting a new measurer does not lay out existing labels again.
 */
#include "engine/Label.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Label";

// Deletes the label and returns null when the init step fails. On success the label is
// autoreleased, so a caller that wants to keep it must retain it.
template <typename Init>
Label* make(Init init) {
    auto* label = new Label();
    if (init(label)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

// Counts the bytes that do not continue a UTF-8 character, that is, those not of the form
// 10xxxxxx. "é" is C3 A9: C3 counts and A9 does not, giving 1.
size_t codePoints(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    }));
}

// The "size" of the "info" line of a text-format bitmap font; empty when there is none.
float bmFontSize(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 5, "info ") != 0) continue;
        const size_t at = line.find(" size=");
        if (at == std::string::npos) return 0.f;
        // The 6 skips " size=" itself. The format allows a negative size, so "size=-32" gives 32;
        // text that is not a number gives 0, which the caller treats as no size.
        return std::abs(std::strtof(line.c_str() + at + 6, nullptr));
    }
    return 0.f;
}

// Built on first use, so a measurer can be set before this file's own statics would be ready.
// Access to the slot is not locked.
Label::LineMeasurer& measurerSlot() {
    static Label::LineMeasurer measurer;
    return measurer;
}

}  // namespace

void Label::setLineMeasurer(LineMeasurer measurer) { measurerSlot() = std::move(measurer); }

bool Label::hasLineMeasurer() { return static_cast<bool>(measurerSlot()); }

float Label::measureLine(const std::string& fontFile, float fontSize, const std::string& line) {
    // An empty line has no width, and the measurer is not asked.
    if (line.empty()) return 0.f;
    const LineMeasurer& measurer = measurerSlot();
    return measurer ? measurer(fontFile, fontSize, line) : estimateLine(fontSize, line);
}

float Label::estimateLine(float fontSize, const std::string& line) {
    return static_cast<float>(codePoints(line)) * kCharacterWidth * fontSize;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Capturing by reference works because `make` runs the lambda before it returns.
    return make([&](Label* l) { return l->initWithTTF(text, fontFile, fontSize, dimensions, hAlignment, vAlignment); });
}

Label* Label::createWithBMFont(const std::string& bmfontFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth) {
    return make([&](Label* l) { return l->initWithBMFont(bmfontFile, text, hAlignment, maxLineWidth); });
}

bool Label::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Label::init()) return false;
    // No name is the default face, not a missing file.
    if (!fontFile.empty() && FileUtils::getInstance()->fullPathForFilename(fontFile).empty()) {
        // Only a warning: the label is still made and keeps the name it was given.
        log(LogLevel::Warning, kTag, "font '%s' not found", fontFile.c_str());
    }
    _fontFile = fontFile;
    _fontSize = std::max(fontSize, 0.f);
    _bmFont = false;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _dimensions = dimensions;
    _text = text;
    layout();
    return true;
}

bool Label::initWithBMFont(const std::string& bmfontFile, const std::string& text, TextHAlignment hAlignment,
                           float maxLineWidth) {
    if (!Label::init()) return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(bmfontFile);
    float size = path.empty() ? 0.f : bmFontSize(files->getStringFromFile(path));
    // A size of 0 stands for a missing file, a missing info line or an unusable number, and all of
    // these fall back to the default.
    if (size <= 0.f) {
        log(LogLevel::Warning, kTag, "bitmap font '%s' %s: size %g assumed", bmfontFile.c_str(),
            path.empty() ? "not found" : "names no size", static_cast<double>(kDefaultBMFontSize));
        size = kDefaultBMFontSize;
    }
    _fontFile = bmfontFile;
    _fontSize = size;
    _bmFont = true;
    _hAlignment = hAlignment;
    _maxLineWidth = std::max(maxLineWidth, 0.f);
    _text = text;
    layout();
    return true;
}

void Label::setString(const std::string& text) {
    // The same text would give the same lines, so the layout is skipped.
    if (text == _text) return;
    _text = text;
    layout();
}

// Alignment affects neither line breaks nor content size, so no layout follows.
void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(std::max(width, 0.f), std::max(height, 0.f));
    layout();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = std::max(width, 0.f);
    layout();
}

void Label::enableOutline(const Color4B& color, int size) {
    _outline = true;
    _outlineColor = color;
    // A negative size keeps the earlier outline width; 0 is taken as given.
    if (size >= 0) _outlineSize = size;
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    _shadow = true;
    _shadowColor = color;
    _shadowOffset = offset;
    _shadowBlur = blur;
}

void Label::disableEffect() {
    // Only the flags are cleared; colours, sizes and offset stay stored.
    _outline = false;
    _shadow = false;
}

float Label::lineWidth(const std::string& line) const { return measureLine(_fontFile, _fontSize, line); }

float Label::measureTextWidth() const {
    float widest = 0.f;
    for (const std::string& line : _lines) widest = std::max(widest, lineWidth(line));
    return widest;
}

void Label::layout() {
    // A fixed box width wins over the maximum line width. With neither above 0, lines break only
    // at newlines.
    const float wrapWidth = _dimensions.width > 0.f ? _dimensions.width : _maxLineWidth;
    _lines.clear();
    if (!_text.empty()) {
        std::istringstream paragraphs(_text);
        std::string paragraph;
        // getline drops a final empty paragraph: "a\n" is one line, as it shows.
        while (std::getline(paragraphs, paragraph)) {
            if (wrapWidth <= 0.f) {
                _lines.push_back(paragraph);
                continue;
            }
            std::string line;
            bool lineStarted = false;
            size_t start = 0;
            // The test is <= so that an empty paragraph still runs once and yields one empty line.
            // After the last word, start becomes size + 1 and the loop ends.
            while (start <= paragraph.size()) {
                size_t end = paragraph.find(' ', start);
                if (end == std::string::npos) end = paragraph.size();
                const std::string word = paragraph.substr(start, end - start);
                const std::string candidate = lineStarted ? line + " " + word : word;
                // The first word is taken even when it is too wide, as words are not split. With
                // room for five equal characters, "aa bb cc" grows to "aa bb", then "cc" does not
                // fit, so "aa bb" is stored and "cc" begins the next line.
                if (!lineStarted || lineWidth(candidate) <= wrapWidth) {
                    line = candidate;
                } else if (!word.empty()) {  // spaces where a line breaks are not shown
                    _lines.push_back(line);
                    line = word;
                }
                lineStarted = true;
                start = end + 1;
            }
            // The line being built has not been stored yet, so each wrapped paragraph adds at
            // least one.
            _lines.push_back(line);
        }
    }
    const float widest = measureTextWidth();
    const float height = static_cast<float>(_lines.size()) * kLineHeight * _fontSize;
    // Each side is chosen on its own: a box of 200 by 0 gives width 200 and a height that follows
    // the number of lines.
    setContentSize(Size(_dimensions.width > 0.f ? _dimensions.width : widest,
                        _dimensions.height > 0.f ? _dimensions.height : height));
}

}  // namespace engine
