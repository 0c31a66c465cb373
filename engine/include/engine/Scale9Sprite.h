#pragma once
// A sprite drawn nine-sliced, so that a frame with rounded corners takes any size without stretching
// them: the cap insets cut its picture into four corners, which keep their size, four edges, which
// stretch along their side, and a middle, which stretches both ways. Its content size is the size it
// is drawn at (setPreferredSize), not the picture's; scaling the node still scales the whole. Where
// the size is smaller than two corners, the corners shrink to share it.
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Sprite.h"

namespace engine {

class Scale9Sprite : public Sprite {
public:
    // One of the nine parts: where it is drawn in the node's points, and the part of the picture it
    // shows, in fractions of the picture (u to the right, v up from its bottom edge).
    struct Slice {
        Rect drawn;
        Rect source;
    };

    static Scale9Sprite* create();
    // The whole image; `capInsets` as in setCapInsets.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());

    // The middle part of the picture: x, y, width and height in its pixels, from its top-left corner,
    // as an image editor shows them. Empty: the middle third each way. Clamped to the picture.
    void setCapInsets(const Rect& capInsets) { _capInsets = capInsets; }
    const Rect& getCapInsets() const { return _capInsets; }
    // The size drawn; it stays when the picture changes. Zero: the picture's own size.
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return _preferredSize; }

    using Sprite::setTextureRect;
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) override;

    // The parts drawn now (the texture rectangle's picture at the content size), empty ones left out.
    std::vector<Slice> getSlices() const;
    // The parts of a picture of `picture` pixels with those insets, drawn at `drawn`.
    static std::vector<Slice> slices(const Size& picture, const Rect& capInsets, const Size& drawn);

private:
    Rect _capInsets;
    Size _preferredSize;
};

}  // namespace engine
