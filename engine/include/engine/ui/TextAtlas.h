/*
 * A widget that draws its string through one LabelAtlas, which it holds by reference count. The
 * map file, start string and cell size are kept beside the atlas and can be given at creation or
 * later through setProperty. Cloning uses two hooks inherited from Widget: one supplies the new
 * object, the other receives the source to copy from.
 */
#pragma once
// A widget showing digits (or any characters) from a character map of equal cells.
#include <string>

#include "engine/LabelAtlas.h"
#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    // Null (logged) for cells that are not positive.
    static TextAtlas* create(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap);
    bool init() override;
    virtual bool init(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                      const std::string& startCharMap);
    bool setProperty(const std::string& value, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);

    void setStringValue(const std::string& value);
    const std::string& getStringValue() const;
    LabelAtlas* getAtlas() const { return _atlas.get(); }
    Node* getVirtualRenderer() override { return _atlas.get(); }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    void placeAtlas();

    RefPtr<LabelAtlas> _atlas;
    std::string _charMapFile;
    std::string _startCharMap;
    // Zero marks a cell size not yet set: the five-argument create returns null for 0 just as for
    // -1.
    int _itemWidth = 0;
    int _itemHeight = 0;
};

}  // namespace engine::ui
