#pragma once
// A menu item showing one of three nodes: the normal one, the selected one while selected, the
// disabled one while disabled (the normal one stands in for a missing one). One node may be given
// for several states: it is added once and shown in each of them. The item's content size is the
// normal node's.
#include "engine/MenuItem.h"
#include "engine/RefPtr.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    // Null (logged) without a normal node.
    static MenuItemSprite* create(Node* normal, Node* selected, const MenuCallback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback = nullptr);

    // May be called again on a live item: the old nodes are removed.
    virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const MenuCallback& callback);

    void setNormalImage(Node* image);
    Node* getNormalImage() const { return _normal.get(); }
    void setSelectedImage(Node* image);
    Node* getSelectedImage() const { return _selected.get(); }
    void setDisabledImage(Node* image);
    Node* getDisabledImage() const { return _disabled.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(RefPtr<Node>& slot, Node* image);
    void updateImagesVisibility();

    RefPtr<Node> _normal;
    RefPtr<Node> _selected;
    RefPtr<Node> _disabled;
};

}  // namespace engine
