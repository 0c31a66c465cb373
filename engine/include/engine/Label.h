#pragma once
// A text label, TrueType or bitmap font. A line is 1.2 x the font size high; its width comes from
// the line measurer, which the drawing back-end installs to measure the faces it draws with.
// Without one (headless) widths are fixed and deterministic: each character (UTF-8 code point) is
// 0.6 x the font size wide. Lines break at '\n' and, when a width is set, at spaces before a word
// that would pass it (a word longer than the width stays whole on its own line). The content size
// is the dimensions where they are set, else the widest line by the lines' height.
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Node.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    static constexpr float kCharacterWidth = 0.6f;
    static constexpr float kLineHeight = 1.2f;
    // For a bitmap font whose file names no size.
    static constexpr float kDefaultBMFontSize = 24.f;

    // The width in points of one line of text drawn in a font file at a size.
    using LineMeasurer = std::function<float(const std::string& fontFile, float fontSize, const std::string& line)>;
    // An empty measurer puts the fixed estimate back. Labels laid out already keep their lines
    // until their text or box changes.
    static void setLineMeasurer(LineMeasurer measurer);
    static bool hasLineMeasurer();
    // The installed measurer's width, else the estimate.
    static float measureLine(const std::string& fontFile, float fontSize, const std::string& line);
    static float estimateLine(float fontSize, const std::string& line);

    // A missing font file is logged; the label is made all the same.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                                TextVAlignment vAlignment = TextVAlignment::Top);
    // The font size is the "size" of the file's "info" line.
    static Label* createWithBMFont(const std::string& bmfontFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::Left, float maxLineWidth = 0.f);

    bool init() override;
    virtual bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                             const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);
    virtual bool initWithBMFont(const std::string& bmfontFile, const std::string& text, TextHAlignment hAlignment,
                                float maxLineWidth);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _text; }
    const std::vector<std::string>& getLines() const { return _lines; }
    // The widest line as measured now, which is what is drawn.
    float measureTextWidth() const;
    int getStringNumLines() const { return static_cast<int>(_lines.size()); }
    const std::string& getFontFile() const { return _fontFile; }
    float getFontSize() const { return _fontSize; }
    bool isBMFont() const { return _bmFont; }

    void setAlignment(TextHAlignment hAlignment) { _hAlignment = hAlignment; }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    // A zero width does not wrap; a zero height fits the lines.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    // Wraps where no dimensions width is set; zero does not wrap.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    // A negative size keeps the current one.
    void enableOutline(const Color4B& color, int size = -1);
    bool isOutlineEnabled() const { return _outline; }
    const Color4B& getOutlineColor() const { return _outlineColor; }
    int getOutlineSize() const { return _outlineSize; }
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2.f, -2.f), int blur = 0);
    bool isShadowEnabled() const { return _shadow; }
    const Color4B& getShadowColor() const { return _shadowColor; }
    const Size& getShadowOffset() const { return _shadowOffset; }
    int getShadowBlurRadius() const { return _shadowBlur; }
    // Turns outline and shadow off.
    void disableEffect();

private:
    void layout();
    float lineWidth(const std::string& line) const;

    std::string _text;
    std::vector<std::string> _lines;
    std::string _fontFile;
    float _fontSize = 0.f;
    bool _bmFont = false;
    TextHAlignment _hAlignment = TextHAlignment::Left;
    TextVAlignment _vAlignment = TextVAlignment::Top;
    Size _dimensions;
    float _maxLineWidth = 0.f;
    Color4B _textColor;
    bool _outline = false;
    Color4B _outlineColor;
    int _outlineSize = 0;
    bool _shadow = false;
    Color4B _shadowColor;
    Size _shadowOffset;
    int _shadowBlur = 0;
};

}  // namespace engine
