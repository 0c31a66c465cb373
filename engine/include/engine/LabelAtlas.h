#pragma once
// A label drawn from a character map: an image of equal cells, one a character, in character
// order from `startChar`. Its content size is (characters x itemWidth) by itemHeight.
#include <string>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {

class LabelAtlas : public Node {
public:
    // The map through the texture cache (a stub, logged, for a missing file). Null (logged) for
    // cells that are not positive.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startChar);
    virtual bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                                int startChar);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return _text; }

    Texture2D* getTexture() const { return _texture.get(); }
    int getItemWidth() const { return _itemWidth; }
    int getItemHeight() const { return _itemHeight; }
    int getStartChar() const { return _startChar; }

private:
    std::string _text;
    RefPtr<Texture2D> _texture;
    int _itemWidth = 0;
    int _itemHeight = 0;
    int _startChar = 0;
};

}  // namespace engine
