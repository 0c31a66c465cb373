// A state's claims: what its caption says the picture holds, checked once it is drawn.
#include <utility>

#include "DrawnPicture.h"
#include "Gallery.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace gallery {

// The casts are tried in turn and each gives null for a null node, so null, like a node of some
// other type, ends as an empty string.
std::string shownText(const engine::Node* node) {
    if (const auto* text = dynamic_cast<const engine::ui::Text*>(node)) return text->getString();
    if (const auto* atlas = dynamic_cast<const engine::ui::TextAtlas*>(node)) return atlas->getStringValue();
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) return label->getString();
    if (const auto* atlas = dynamic_cast<const engine::LabelAtlas*>(node)) return atlas->getString();
    return "";
}

bool shownOnScreen(const engine::Node* node) {
    if (!node || node->getDisplayedOpacity() == 0) return false;
    for (const engine::Node* at = node; at; at = at->getParent()) {
        if (!at->isVisible()) return false;
        // The topmost parent has to be the running scene, so a node taken out of the tree, or left
        // in a replaced scene, does not count as shown.
        if (!at->getParent() && at != engine::Director::getInstance()->getRunningScene()) return false;
    }
    const engine::Size& size = node->getContentSize();
    const engine::Rect box = node->getNodeToWorldTransform().apply(engine::Rect(0.f, 0.f, size.width, size.height));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The box has to overlap the window: one that ends at x 0 is off it, while one from -10 to 5
    // is on.
    return box.getMaxX() > 0.f && box.getMinX() < win.width && box.getMaxY() > 0.f && box.getMinY() < win.height;
}

// Stores the check without running it; when called later, `fault` gives an empty string if the
// claim holds, else what is wrong.
void Stage::claim(const std::string& said, std::function<std::string()> fault) {
    _claims.push_back({said, std::move(fault)});
}

void Stage::claimText(const std::string& said, const engine::Node* label, const std::string& text) {
    // The check runs later than this call, so the lambda's own reference keeps the node alive even
    // if the scene has dropped it by then.
    engine::RefPtr<engine::Node> held(const_cast<engine::Node*>(label));
    claim(said, [held, text]() -> std::string {
        if (!held) return "there is no such label";
        if (!shownOnScreen(held.get())) return "its label '" + shownText(held.get()) + "' is not shown";
        const std::string shown = shownText(held.get());
        return shown == text ? "" : "its label reads '" + shown + "', not '" + text + "'";
    });
}

void Stage::claimPicture(const std::string& said, const engine::Node* node, const std::string& picture) {
    engine::RefPtr<engine::Node> held(const_cast<engine::Node*>(node));
    claim(said, [held, picture]() -> std::string {
        if (!held) return "there is no such widget";
        // A hidden widget fails here whatever picture it has, so a match below also means that it
        // can be seen.
        if (!shownOnScreen(held.get())) return "it is not shown";
        if (engine::testing::drawsPicture(held.get(), picture)) return "";
        return "it is drawn with '" + engine::testing::drawnPictureName(held.get()) + "', not '" + picture + "'";
    });
}

void Stage::claimShown(const std::string& said, const engine::Node* node, bool shown) {
    engine::RefPtr<engine::Node> held(const_cast<engine::Node*>(node));
    claim(said, [held, shown]() -> std::string {
        // A null node fails a claim that it is shown and meets one that it is not.
        if (!held) return shown ? "there is no such node" : "";
        if (shownOnScreen(held.get()) == shown) return "";
        return shown ? "it is not shown" : "it is shown";
    });
}

}  // namespace gallery
