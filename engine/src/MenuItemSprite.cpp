/*
 * Shows a menu item through up to three child nodes, one each for the normal, selected and
 * disabled state. The setters go through replaceImage, which swaps a slot and keeps the child list
 * in step. Every change of image or state then ends in updateImagesVisibility, which leaves one
 * image visible.
 */
#include "engine/MenuItemSprite.h"

#include "engine/Log.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const MenuCallback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    auto* item = new MenuItemSprite();
    if (item->initWithNormalSprite(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback) {
    ENGINE_CHECK(normal, "menu item without a normal image");
    if (!normal || !MenuItem::initWithCallback(callback)) return false;
    // Kept while the slots change, as the new nodes may be the old ones.
    RefPtr<Node> keepNormal(normal), keepSelected(selected), keepDisabled(disabled);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image) {
    RefPtr<Node> old = slot;
    slot = image;
    // The same node may fill several slots, and it must not be added as a child twice.
    if (image && image->getParent() != this) {
        image->setAnchorPoint(Vec2());
        addChild(image);
    }
    // The old node leaves the tree once no slot uses it. If A is both normal and selected,
    // replacing the normal image with B keeps A as a child for the selected slot.
    if (old && old != image && old != _normal.get() && old != _selected.get() && old != _disabled.get()) {
        removeChild(old.get(), true);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // The touch area follows the normal image, whichever image is showing.
    setContentSize(image ? image->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(_selected, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(_disabled, image); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal image is the fallback: a disabled item without a disabled image shows it, and so
    // does a selected one without a selected image.
    Node* shown = _normal.get();
    if (!isEnabled()) {
        if (_disabled) shown = _disabled.get();
    } else if (isSelected() && _selected) {
        shown = _selected.get();
    }
    for (Node* image : {_normal.get(), _selected.get(), _disabled.get()}) {
        if (image) image->setVisible(image == shown);
    }
}

}  // namespace engine
