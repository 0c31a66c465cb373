/*
 * Builds a menu item from image files by making a sprite for each state and passing them to
 * initWithNormalSprite, which takes them over as children. The selected and disabled images may be
 * left out.
 */
#include "engine/MenuItemImage.h"

#include "engine/Sprite.h"

namespace engine {
namespace {
// Null stands for a state without an image, and no load is attempted for it.
Node* spriteOrNone(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const MenuCallback& callback) {
    return create(normalFile, selectedFile, "", callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, const MenuCallback& callback) {
    auto* item = new MenuItemImage();
    if (item->initWithNormalImage(normalFile, selectedFile, disabledFile, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemImage::initWithNormalImage(const std::string& normalFile, const std::string& selectedFile,
                                        const std::string& disabledFile, const MenuCallback& callback) {
    // The normal file skips spriteOrNone because that image is required: a null normal sprite
    // makes the init fail.
    return initWithNormalSprite(Sprite::create(normalFile), spriteOrNone(selectedFile), spriteOrNone(disabledFile),
                                callback);
}

}  // namespace engine
