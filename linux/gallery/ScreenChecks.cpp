/*
 * Walks a scene's node tree and collects one line of text for each thing drawn wrongly.
 * screenFaults makes a Walk, whose visit goes down the tree carrying two pieces of context: the
 * clip box of the nearest clipping ancestors and the dialog the node belongs to. Nodes with some
 * opacity go through check, which adds faults and also gathers the touchable boxes. The overlap
 * pass compares those boxes pairwise, so it has to follow the complete walk. Boxes are compared in
 * world coordinates with the same small slack. The log check at the end is separate and works on
 * message text alone.
 */
#include "ScreenChecks.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "board/BubblesNode.h"
#include "ui/BasePopUp.h"

namespace gallery {
namespace {

// Rounding of transforms and the pack's pixel edges: less than this is not a fault a player sees.
constexpr float kSlack = 2.f;

std::string typeName(const engine::Node* node) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence the std::free deleter. Dereferencing the
    // node inside typeid gives its dynamic class, not engine::Node.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status),
                                                    std::free);
    // If demangling fails, the raw type name still identifies the class, so a fault never lacks a
    // name.
    return status == 0 && readable ? readable.get() : typeid(*node).name();
}

// An unnamed node is known by its picture: the file, and the place of a sheet's frame in it.
std::string pictureOf(const engine::Node* node) {
    // A menu item has no texture of its own here, so its normal image stands for it. A null image
    // fails the next cast and gives an empty string.
    if (const auto* item = dynamic_cast<const engine::MenuItemSprite*>(node)) node = item->getNormalImage();
    const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
    if (!sprite || !sprite->getTexture()) return "";
    const std::string& file = sprite->getTexture()->getPath();
    const engine::Rect& r = sprite->getTextureRect();
    char place[64];
    std::snprintf(place, sizeof place, " [%.0f,%.0f %.0fx%.0f]", static_cast<double>(r.origin.x),
                  static_cast<double>(r.origin.y), static_cast<double>(r.size.width), static_cast<double>(r.size.height));
    // With no slash in the path, npos + 1 wraps to 0 and the whole path is kept. "ui/star.png"
    // with a 32 by 32 frame at (0,64) gives " star.png [0,64 32x32]".
    return " " + file.substr(file.find_last_of('/') + 1) + place;
}

// The widget's names from the scene down, "/" between them; an unnamed node shows its class.
std::string pathOf(const engine::Node* node) {
    std::vector<std::string> names;
    // Climbs from the node up to the scene, which is left out. Unnamed ancestors are skipped, and
    // only the node itself falls back to its class. A node "ok" in an unnamed layer under "shop"
    // therefore reads "shop/ok".
    for (const engine::Node* at = node; at && !dynamic_cast<const engine::Scene*>(at); at = at->getParent()) {
        if (!at->getName().empty()) {
            names.push_back(at->getName());
        } else if (at == node) {
            names.push_back(typeName(at));
        }
    }
    std::string path;
    // The names were gathered from the leaf upwards, so they are joined in reverse.
    for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
    if (node->getName().empty()) path += pictureOf(node);
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) path += " '" + label->getString() + "'";
    if (const auto* atlas = dynamic_cast<const engine::LabelAtlas*>(node)) path += " '" + atlas->getString() + "'";
    return path;
}

std::string describe(const engine::Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f)-(%.0f,%.0f)", static_cast<double>(r.getMinX()),
                  static_cast<double>(r.getMinY()), static_cast<double>(r.getMaxX()), static_cast<double>(r.getMaxY()));
    return text;
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

// Boxes that merely touch have no intersection: spans 0 to 10 and 10 to 20 give x1 == x0, hence
// the empty rectangle. Callers tell "no overlap" by a zero width or height.
engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return x1 > x0 && y1 > y0 ? engine::Rect(x0, y0, x1 - x0, y1 - y0) : engine::Rect();
}

engine::Rect worldBox(const engine::Node* node, const engine::Rect& local) {
    return node->getNodeToWorldTransform().apply(local);
}

// The node's own area runs from (0,0) to its content size in its local space; the transform then
// brings in position and scale, its own and its ancestors'.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return worldBox(node, engine::Rect(0.f, 0.f, size.width, size.height));
}

// A widget or menu item that takes a touch, kept for the overlap pass. The popup is null for nodes
// outside a dialog, and only entries with the same popup are compared.
struct Touchable {
    const engine::Node* node;
    engine::Rect box;
    const BasePopUp* popup;
};

class Walk {
public:
    // Both arguments are held by reference, so they must outlive the Walk. Faults are appended
    // straight to the caller's list.
    Walk(const PackStandIns& standIns, std::vector<std::string>& faults) : _standIns(standIns), _faults(faults) {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        _screen = engine::Rect(0.f, 0.f, win.width, win.height);
    }

    // Handles a node before its children. Returning early drops the whole subtree, which suits a
    // hidden node or a closed dialog, as nothing beneath it is to be judged.
    void visit(const engine::Node* node, const engine::Rect* clip, const BasePopUp* popup) {
        if (!node->isVisible()) return;
        if (const auto* dialog = dynamic_cast<const BasePopUp*>(node)) {
            // A closed dialog waits off the screen for its next opening.
            if (!dialog->m_isOpen) return;
            popup = dialog;
        }
        // Zero opacity skips only this node's own check; its children are still visited and judged
        // by their own displayed opacity.
        const bool seen = node->getDisplayedOpacity() > 0;
        const engine::Rect box = worldBox(node);
        // Scrolled wholly out of the clip box, so the subtree is skipped. A node of zero width can
        // never intersect anything, yet may be a plain group with visible children, so it is let
        // through.
        if (clip && !intersection(box, *clip).size.width && node->getContentSize().width > 0.f) return;
        if (seen) check(node, box, clip, popup);
        // Declared outside the branch because clip may point at it while the children are visited.
        // Nested clips narrow: a child list shows only where it meets its parent's clip box.
        engine::Rect inner;
        const auto* layout = dynamic_cast<const engine::ui::Layout*>(node);
        if (dynamic_cast<const engine::ui::ScrollView*>(node) || (layout && layout->isClippingEnabled())) {
            inner = clip ? intersection(box, *clip) : box;
            clip = &inner;
        }
        for (const engine::Node* child : node->getChildren()) visit(child, clip, popup);
    }

    void overlaps() {
        // Starting j after i tests each pair once and never a node against itself.
        for (size_t i = 0; i < _touchables.size(); ++i) {
            for (size_t j = i + 1; j < _touchables.size(); ++j) {
                const Touchable& a = _touchables[i];
                const Touchable& b = _touchables[j];
                // A dialog lies over the screen behind it, so overlaps between different popups
                // are expected. A node and its own ancestor also share area by nature.
                if (a.popup != b.popup || related(a.node, b.node)) continue;
                const engine::Rect both = intersection(a.box, b.box);
                // Both sides of the shared area must exceed the slack: neighbours sharing a strip
                // 1 wide and 100 high are not reported.
                if (both.size.width > kSlack && both.size.height > kSlack) {
                    fault(pathOf(a.node) + " and " + pathOf(b.node) + " overlap where both take a touch, at " +
                          describe(both));
                }
            }
        }
    }

private:
    static bool related(const engine::Node* a, const engine::Node* b) {
        for (const engine::Node* at = a; at; at = at->getParent()) {
            if (at == b) return true;
        }
        for (const engine::Node* at = b; at; at = at->getParent()) {
            if (at == a) return true;
        }
        return false;
    }

    void fault(const std::string& text) { _faults.push_back(text); }

    // The popup's frame: the picture under its root's widgets, else the root's box.
    static engine::Rect frameOf(const BasePopUp* popup) {
        const engine::ui::Widget* root = popup->getRootWidget();
        for (const engine::Node* child : root->getChildren()) {
            // Only a visible image drawn behind the root's other content, by its negative z-order,
            // counts as the frame; the first such child is taken.
            if (dynamic_cast<const engine::ui::ImageView*>(child) && child->getLocalZOrder() < 0 && child->isVisible()) {
                return worldBox(child);
            }
        }
        return worldBox(root);
    }

    void check(const engine::Node* node, const engine::Rect& box, const engine::Rect* clip, const BasePopUp* popup) {
        if (const auto* sprite = dynamic_cast<const engine::Sprite*>(node)) standIn(*sprite);
        const auto* widget = dynamic_cast<const engine::ui::Widget*>(node);
        const auto* label = dynamic_cast<const engine::Label*>(node);
        const auto* atlas = dynamic_cast<const engine::LabelAtlas*>(node);
        const auto* item = dynamic_cast<const engine::MenuItem*>(node);
        // Panels and scrolling surfaces hold widgets: what they hold is what a finger aims at.
        const bool container = dynamic_cast<const engine::ui::Layout*>(node) || dynamic_cast<const engine::ui::ScrollView*>(node);
        engine::Rect drawn = box;
        // A label is judged by where its text falls, not by its content box. This call may also
        // add faults of its own about text that does not fit.
        if (label) drawn = labelBox(*label);
        // Empty text, or text of spaces alone, draws nothing that could be misplaced.
        if (label && label->getString().find_first_not_of(" ") == std::string::npos) return;
        if (atlas && atlas->getString().empty()) return;
        // A small picture of its own (a badge, an indicator), not a widget's: cut by the screen's
        // edge it is cut off. Big ones (backgrounds, bars) run past the edges by design, and the
        // board's rows above the screen are out of reach until it moves down.
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        // "Small" means under a quarter of the screen in both directions: on a 720 by 1280 screen,
        // less than 180 by 320.
        if (sprite && !clip && !insideWidget(node) && !onTheBoard(node) && box.size.width < _screen.size.width / 4.f &&
            box.size.height < _screen.size.height / 4.f) {
            const engine::Rect seen = intersection(box, _screen);
            if (seen.size.width > 0.f && seen.size.height > 0.f && !inside(box, _screen)) {
                fault(pathOf(node) + " is cut off by the edge of the screen: " + describe(box));
            }
        }
        const bool placed = (widget && !container) || label || atlas || item;
        if (!placed || drawn.size.width <= 0.f || drawn.size.height <= 0.f) return;
        // The dialog's root and its direct children make up the dialog itself, so they are not
        // measured against its frame.
        if (popup && (node == popup->getRootWidget() || node->getParent() == popup)) return;
        // Wholly off the screen: slid away by design (a hidden menu), not cut off.
        const engine::Rect seen = intersection(drawn, _screen);
        if (seen.size.width <= 0.f || seen.size.height <= 0.f) return;
        // Lists scroll up and down, so their rows come and go at the top and bottom: a text cut at
        // either side is cut for good.
        if (clip && (label || atlas) &&
            (drawn.getMinX() < clip->getMinX() - kSlack || drawn.getMaxX() > clip->getMaxX() + kSlack)) {
            fault(pathOf(node) + " is clipped at the side of the list it is in: " + describe(drawn) + " in " +
                  describe(*clip));
        }
        // At most one of these two faults is given per node, the screen taking precedence over the
        // popup's frame. Inside a clip neither applies, since the clip decides what shows.
        if (!clip && !inside(drawn, _screen)) {
            fault(pathOf(node) + " lies outside the screen: " + describe(drawn));
        } else if (popup && !clip && !inside(drawn, frameOf(popup)) && !closeButtonOnTheEdge(node, popup, drawn)) {
            fault(pathOf(node) + " lies outside its popup's frame " + describe(frameOf(popup)) + ": " + describe(drawn));
        }
        const bool takesTouch = (widget && !container && widget->isTouchEnabled() && widget->isEnabled()) ||
                                (item && item->isEnabled() && menuTakesTouch(item));
        // Clipped widgets are left out of both the overlap and the tap size checks. The box used
        // here is the node's full box, not the drawn text.
        if (takesTouch && !clip) {
            _touchables.push_back({node, box, popup});
            // The shorter side decides: 100 by 40 is too small although it is wide enough.
            if (std::min(box.size.width, box.size.height) < kMinTapSide) {
                fault(pathOf(node) + " is too small to tap: " + describe(box));
            }
        }
    }

    // The pictures of widgets are checked as the widgets.
    static bool insideWidget(const engine::Node* node) {
        for (const engine::Node* at = node->getParent(); at; at = at->getParent()) {
            if (dynamic_cast<const engine::ui::Widget*>(at) || dynamic_cast<const engine::MenuItem*>(at)) return true;
        }
        return false;
    }

    // The board's rows, and an animation's pieces, which come in from beyond the edges.
    static bool onTheBoard(const engine::Node* node) {
        for (const engine::Node* at = node->getParent(); at; at = at->getParent()) {
            if (dynamic_cast<const BubblesNode*>(at) || dynamic_cast<const engine::Armature*>(at)) return true;
        }
        return false;
    }

    // An item whose parent is not a Menu counts as taking touches; otherwise a disabled menu
    // silences its items.
    static bool menuTakesTouch(const engine::MenuItem* item) {
        const auto* menu = dynamic_cast<const engine::Menu*>(item->getParent());
        return !menu || menu->isEnabled();
    }

    // A close button may sit across its frame's corner, its middle on the frame.
    static bool closeButtonOnTheEdge(const engine::Node* node, const BasePopUp* popup, const engine::Rect& box) {
        if (node != popup->getCloseButton()) return false;
        const engine::Vec2 middle(box.getMidX(), box.getMidY());
        engine::Rect frame = frameOf(popup);
        // Grows the frame by the slack on each side: the origin moves back once, so the size must
        // grow twice.
        frame.origin.x -= kSlack;
        frame.origin.y -= kSlack;
        frame.size.width += 2 * kSlack;
        frame.size.height += 2 * kSlack;
        return frame.containsPoint(middle);
    }

    // The box the label's text covers as drawn, and a fault when the text is wider or taller than
    // the box it is given (its dimensions, its Text widget's size, or its button): what runs past
    // a box of dimensions is drawn over its neighbours, a button's title past its button.
    engine::Rect labelBox(const engine::Label& label) {
        const float text = label.measureTextWidth();
        const float lines = static_cast<float>(label.getStringNumLines()) * engine::Label::kLineHeight * label.getFontSize();
        const engine::Size& own = label.getContentSize();
        // A zero width or height means no limit in that direction, which is why both comparisons
        // below first ask for a positive value.
        engine::Size given = label.getDimensions();
        const engine::Node* parent = label.getParent();
        if (const auto* widget = dynamic_cast<const engine::ui::Text*>(parent); widget && !widget->isIgnoreContentAdaptWithSize()) {
            given = widget->getContentSize();
        } else if (const auto* button = dynamic_cast<const engine::ui::Button*>(parent)) {
            const engine::Size& size = button->getContentSize();
            // The button's size is turned into the label's own units: a title scaled by 0.5 in a
            // button 200 wide may measure 400. The lower bound keeps a zero scale from dividing by
            // zero.
            given = engine::Size(size.width / std::max(1e-3f, std::abs(label.getScaleX())),
                                 size.height / std::max(1e-3f, std::abs(label.getScaleY())));
        }
        char measure[64];
        if (given.width > 0.f && text > given.width + kSlack) {
            std::snprintf(measure, sizeof measure, " is %.0f wide in a box of %.0f", static_cast<double>(text),
                          static_cast<double>(given.width));
            fault(pathOf(&label) + measure);
        }
        if (given.height > 0.f && lines > given.height + kSlack) {
            std::snprintf(measure, sizeof measure, " is %.0f high in a box of %.0f", static_cast<double>(lines),
                          static_cast<double>(given.height));
            fault(pathOf(&label) + measure);
        }
        // Places the text block in the label's content box, left and top aligned by default. With
        // y pointing up, top means own.height - lines: 60 and 40 give 20. Centred text wider than
        // its box gets a negative x, so it sticks out equally on both sides, as 140 in 100 gives
        // -20.
        float x = 0.f;
        if (label.getHorizontalAlignment() == engine::TextHAlignment::Center) x = (own.width - text) * 0.5f;
        if (label.getHorizontalAlignment() == engine::TextHAlignment::Right) x = own.width - text;
        float y = own.height - lines;
        if (label.getVerticalAlignment() == engine::TextVAlignment::Center) y = (own.height - lines) * 0.5f;
        if (label.getVerticalAlignment() == engine::TextVAlignment::Bottom) y = 0.f;
        return worldBox(&label, engine::Rect(x, y, text, lines));
    }

    void standIn(const engine::Sprite& sprite) {
        const engine::Texture2D* texture = sprite.getTexture();
        if (!texture || sprite.getDisplayedOpacity() == 0) return;
        const std::string& path = texture->getPath();
        for (const std::string& entry : _standIns.labelled) {
            // "name" for a file; "name sheet x y w h" for a sheet frame.
            std::istringstream fields(entry);
            std::string name, sheet;
            float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
            fields >> name;
            // The extraction succeeds only if all five further fields are there; otherwise the
            // first word is taken as the file. In "star sheet.png 0 64 32 32" the file to match is
            // "sheet.png" and "star" serves for the message.
            const bool frame = static_cast<bool>(fields >> sheet >> x >> y >> w >> h);
            const std::string& file = frame ? sheet : name;
            // The entry must match the whole path or its end from a slash on. "star.png" matches
            // "ui/star.png", where the character at 11 - 8 - 1 = 2 is the slash, but not
            // "ui/bigstar.png".
            const bool sameFile = path == file || (path.size() > file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0 &&
                                                   path[path.size() - file.size() - 1] == '/');
            if (!sameFile) continue;
            const engine::Rect& rect = sprite.getTextureRect();
            // A sheet is shared by many frames, so the rectangle must agree too, within half a
            // unit since both sides are floats.
            if (frame && (std::abs(rect.origin.x - x) > 0.5f || std::abs(rect.origin.y - y) > 0.5f ||
                          std::abs(rect.size.width - w) > 0.5f || std::abs(rect.size.height - h) > 0.5f)) {
                continue;
            }
            fault(pathOf(&sprite) + " shows the labelled stand-in box of '" + name + "'");
            return;
        }
    }

    const PackStandIns& _standIns;
    std::vector<std::string>& _faults;
    engine::Rect _screen;
    std::vector<Touchable> _touchables;
};

}  // namespace

PackStandIns PackStandIns::read(const std::string& packFolder) {
    PackStandIns standIns;
    std::ifstream file(packFolder + "/labelled.txt");
    for (std::string line; std::getline(file, line);) {
        if (!line.empty()) standIns.labelled.insert(line);
    }
    return standIns;
}

std::vector<std::string> screenFaults(engine::Scene* scene, const PackStandIns& standIns) {
    std::vector<std::string> faults;
    // A missing scene is itself a fault, so an empty result always means that a scene was walked.
    if (!scene) return {"no scene is running"};
    Walk walk(standIns, faults);
    walk.visit(scene, nullptr, nullptr);
    walk.overlaps();
    return faults;
}

std::string describeNode(const engine::Node* node) { return pathOf(node); }

std::vector<std::string> standInLogFaults(const std::vector<engine::LogLine>& lines) {
    std::vector<std::string> faults;
    for (const engine::LogLine& line : lines) {
        for (const char* missing : {"no image for", "no pixels for", "no sprite frame", "no button frame",
                                    "not found", "no font for"}) {
            if (line.message.find(missing) != std::string::npos) {
                faults.push_back(line.tag + ": " + line.message);
                // One phrase is enough; without the break a message holding two of them would be
                // listed twice.
                break;
            }
        }
    }
    // std::unique removes only neighbouring equals, so the sort must come first. The result is in
    // alphabetical order, not the order of the log.
    std::sort(faults.begin(), faults.end());
    faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
    return faults;
}

}  // namespace gallery
