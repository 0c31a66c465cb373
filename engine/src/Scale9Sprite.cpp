#include "engine/Scale9Sprite.h"

#include <algorithm>

#include "engine/Ref.h"

namespace engine {
namespace {

// One axis: the three spans drawn and the three spans of the picture they show (fractions).
struct Spans {
    float drawn[4];
    float source[4];
};

// `low` and `high` are the picture's fixed ends along the axis; `length` the picture's, `size` the drawn.
Spans spans(float low, float high, float length, float size) {
    const float ends = low + high;
    // Too small for both ends: they share what there is, in proportion, and the middle goes.
    const float shrink = ends > size && ends > 0.f ? size / ends : 1.f;
    Spans s{};
    s.drawn[0] = 0.f;
    s.drawn[1] = low * shrink;
    s.drawn[2] = size - high * shrink;
    s.drawn[3] = size;
    s.source[0] = 0.f;
    s.source[1] = low / length;
    s.source[2] = 1.f - high / length;
    s.source[3] = 1.f;
    return s;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createObject<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return createObjectWith<Scale9Sprite>([&](Scale9Sprite* sprite) {
        if (!sprite->initWithFile(file)) return false;
        sprite->setCapInsets(capInsets);
        return true;
    });
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    _preferredSize = size;
    setContentSize(size.width > 0.f && size.height > 0.f ? size : getTextureRect().size);
}

void Scale9Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    Sprite::setTextureRect(rect, rotated, untrimmedSize);
    if (_preferredSize.width > 0.f && _preferredSize.height > 0.f) setContentSize(_preferredSize);
}

std::vector<Scale9Sprite::Slice> Scale9Sprite::getSlices() const {
    return slices(getTextureRect().size, _capInsets, getContentSize());
}

std::vector<Scale9Sprite::Slice> Scale9Sprite::slices(const Size& picture, const Rect& capInsets, const Size& drawn) {
    std::vector<Slice> out;
    if (picture.width <= 0.f || picture.height <= 0.f || drawn.width <= 0.f || drawn.height <= 0.f) return out;
    Rect middle = capInsets;
    if (middle.size.width <= 0.f || middle.size.height <= 0.f) {
        middle = Rect(picture.width / 3.f, picture.height / 3.f, picture.width / 3.f, picture.height / 3.f);
    }
    const float left = std::clamp(middle.getMinX(), 0.f, picture.width);
    const float right = picture.width - std::clamp(middle.getMaxX(), left, picture.width);
    // The insets count rows from the top; slices count up from the bottom.
    const float top = std::clamp(middle.getMinY(), 0.f, picture.height);
    const float bottom = picture.height - std::clamp(middle.getMaxY(), top, picture.height);
    const Spans x = spans(left, right, picture.width, drawn.width);
    const Spans y = spans(bottom, top, picture.height, drawn.height);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float w = x.drawn[column + 1] - x.drawn[column];
            const float h = y.drawn[row + 1] - y.drawn[row];
            const float sw = x.source[column + 1] - x.source[column];
            const float sh = y.source[row + 1] - y.source[row];
            if (w <= 0.f || h <= 0.f || sw <= 0.f || sh <= 0.f) continue;
            out.push_back({Rect(x.drawn[column], y.drawn[row], w, h), Rect(x.source[column], y.source[row], sw, sh)});
        }
    }
    return out;
}

}  // namespace engine
