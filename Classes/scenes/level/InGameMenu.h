#pragma once
// The level scene's in-game menu: the menu button at the top left and, on a panel that slides in
// beside it over a dimming layer, the sound, music, info, quit and replay items. The scene owns one
// and builds it once, with the items' handlers; what they do, and what the menu's opening pauses,
// stays the scene's. The nodes belong to the scene's tree and are also held here: a restart stops
// every action of the tree, and `Settle` then still puts them where their last move was going.
#include <vector>

#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "ui/ZerarozIvivirOdevIvod.h"

class InGameMenu {
public:
    // The items on the panel, from the bottom.
    enum EItem { Sound, Music, Info, Exit, Replay, kItemCount };
    struct SHandlers {
        engine::MenuCallback button;
        engine::MenuCallback items[kItemCount];
    };
    static constexpr int kZOrder = 50;

    // Adds the dim layer, the panel and the menu to `parent`, closed: only the button takes touches.
    // `itemScale` scales the items' pictures.
    void Create(engine::Node* parent, float itemScale, const SHandlers& handlers);
    // Slides the items in, dims the scene and turns the button off. False, doing nothing, while it
    // is open or before it is built.
    bool Open();
    // Slides the items out, clears the dimming and turns the button on. False, doing nothing, while
    // it is closed or before it is built.
    bool Close();
    // The panel and items at once where the last open or close takes them.
    void Settle();
    // A settings item shows the frame of its new state (without its sheet it keeps its picture).
    static void ShowSetting(ZerarozIvivirOdevIvod* item, const char* frame);
    void ShowSound(bool on);
    void ShowMusic(bool on);
    // The menu button's touches (nothing before it is built).
    void SetButtonEnabled(bool enabled);
    // The button shown and taking touches, or neither.
    void ShowButton(bool shown);

    bool IsOpen() const { return m_menuOpen; }
    engine::Menu* GetMenu() const { return m_gameMenu.get(); }
    ZerarozIvivirOdevIvod* GetButton() const { return m_menuButton.get(); }
    // Null for an index out of range or before the menu is built.
    ZerarozIvivirOdevIvod* GetItem(int index) const;

private:
    // Moves every item (and the panel) towards its open or closed place, in 0.1 s.
    void slide(bool open);

    bool m_menuOpen = false;
    engine::RefPtr<ZerarozIvivirOdevIvod> m_menuButton;
    engine::RefPtr<ZerarozIvivirOdevIvod> m_items[kItemCount];
    engine::RefPtr<engine::Menu> m_gameMenu;
    engine::RefPtr<engine::Sprite> m_menuPanel;
    engine::RefPtr<engine::LayerColor> m_menuDim;
    // The items' closed places; open, they keep their height at the button's x.
    std::vector<engine::Vec2> m_menuPoints;
};
