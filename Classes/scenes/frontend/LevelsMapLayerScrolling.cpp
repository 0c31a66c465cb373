// The level map's scrolling: which bands are in view, and the menus hidden while it scrolls.
#include "scenes/frontend/LevelsMapLayer.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Touch.h"
#include "scenes/frontend/ILazyNode.h"
#include "scenes/frontend/MapScreen.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using map_screen::visibleSize;
using map_screen::setFormat;

namespace {

// The pieces on either side of one in view that start loading.
constexpr int kNeighbourPieces = 5;
// A resting map moves at most this part of the screen's height to free the buttons under the top
// bar, in steps of this many points, and keeps this gap to the bar's buttons (the starter pack pulses).
constexpr float kRestReachShare = 0.25f;
constexpr float kRestStep = 4.f;
constexpr float kBarClearance = 4.f;

}  // namespace

float LevelsMapLayer::bandHeight() const { return m_mapContainer->getBoundingBox().size.height / m_bandCount; }

Rect LevelsMapLayer::viewRect() const {
    const Rect box = m_scrollView->getContainer()->getBoundingBox();
    const float offset = static_cast<float>(static_cast<int>(-box.origin.y));
    const Size visible = visibleSize();
    return Rect(0.f, offset, visible.width, visible.height);
}

bool LevelsMapLayer::isBandVisible(int band) const {
    const Rect view = viewRect();
    const float h = bandHeight();
    const Rect rect(0.f, band * h, view.size.width, m_bands[band]->getContentSize().height);
    // Rectangles that only touch count as overlapping.
    return rect.origin.x <= view.origin.x + view.size.width && view.origin.x <= rect.origin.x + rect.size.width &&
           rect.origin.y <= view.origin.y + view.size.height && view.origin.y <= rect.origin.y + rect.size.height;
}

void LevelsMapLayer::scrollViewDidScroll(engine::ui::ScrollView* view) {
    if (m_bands.empty()) return;
    m_lastScrollTime = engine::Clock::now().seconds;
    if (view) {
        if (!m_popupOpen) m_menuHiddenByScroll = true;
        HideMenu();
    }
    setFormat(engine::PixelFormat::RGBA8888);
    const int pieces = static_cast<int>(m_mapPieces.size());
    for (int k = 0; k < static_cast<int>(m_bands.size()); ++k) {
        if (!isBandVisible(k)) continue;
        if (m_friends.HasAny()) placeFriendAvatars(k);
        if (!m_bands[k]->getParent()) m_mapContainer->addChild(m_bands[k].get(), m_bands[k]->getLocalZOrder());
        if (k < pieces && !m_mapPieces[k]->isLoaded()) m_mapPieces[k]->forceLoad();
        // Only the opened worlds' bands show their decorations. Also when the piece came in the
        // background before its band was seen: else its decorations would wait for the piece to
        // leave its place again.
        if (k <= m_lastOpenMap) loadLazyNodes(k);
        for (int i = k - kNeighbourPieces; i <= k + kNeighbourPieces; ++i) {
            if (i != k && i >= 0 && i < pieces) m_mapPieces[i]->asyncLoad();
        }
    }
}

bool LevelsMapLayer::clearOfTopBar(float offset, const std::vector<Rect>& bar, float clearance) const {
    const Rect window(Vec2(0, 0), visibleSize());
    for (const engine::Node* button : m_levelButtons) {
        if (!button) continue;
        // The buttons stand in the map's own space, which the offset moves up and down the window.
        Rect box = button->getBoundingBox();
        box.origin.y += offset;
        if (!box.intersectsRect(window)) continue;
        const Rect spaced(box.origin.x - clearance, box.origin.y - clearance, box.size.width + 2.f * clearance,
                          box.size.height + 2.f * clearance);
        for (const Rect& piece : bar) {
            if (spaced.intersectsRect(piece)) return false;
        }
    }
    return true;
}

bool LevelsMapLayer::restClearOfTopBar(bool animated) {
    if (!m_scrollView || !m_mapContainer) return false;
    // After a drag the starter pack may be in the middle of its pulse: only a button under it at its
    // resting size moves the map.
    const std::vector<Rect> bar = m_topMenu.ShownBoxes(animated);
    if (bar.empty()) return false;
    const float vh = visibleSize().height;
    const float lowest = std::min(vh - m_mapContainer->getBoundingBox().size.height, 0.f);
    const float resting = m_scrollView->getContentOffset().y;
    // Where a finger left the map, only a button under the bar moves it; a rest keeps a small gap.
    if (clearOfTopBar(resting, bar, animated ? 0.f : kBarClearance)) return false;
    for (float d = kRestStep; d <= kRestReachShare * vh; d += kRestStep) {
        for (const float candidate : {resting - d, resting + d}) {
            if (candidate < lowest || candidate > 0.f || !clearOfTopBar(candidate, bar, kBarClearance)) continue;
            m_scrollView->setContentOffset(Vec2(0, candidate), animated);
            return true;
        }
    }
    return false;
}

void LevelsMapLayer::loadLazyNodes(int band) {
    const auto found = m_lazyNodesByBand.find(band);
    if (found == m_lazyNodesByBand.end()) return;
    // A copy: a load that completes at once runs code that may change the lists.
    const std::vector<ILazyNode*> nodes = found->second;
    for (ILazyNode* node : nodes) {
        if (node->isLoaded()) {
            node->forceLoad();
        } else {
            node->asyncLoad();
        }
    }
}

void LevelsMapLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (touches.empty() || !touches.front() || m_bands.empty() || m_lazyNodesByBand.empty()) return;
    Vec2 point = touches.front()->getLocation();
    point.y += viewRect().origin.y;
    for (int k = 0; k < static_cast<int>(m_bands.size()); ++k) {
        if (!isBandVisible(k)) continue;
        const auto found = m_lazyNodesByBand.find(k);
        if (found == m_lazyNodesByBand.end()) continue;
        const std::vector<ILazyNode*> nodes = found->second;
        for (ILazyNode* node : nodes) node->TouchedEvent(point);
    }
}

void LevelsMapLayer::updateActiveNodes(float) {
    const int pieces = static_cast<int>(m_mapPieces.size());
    std::map<int, bool> outOfView;
    for (int k = 0; k < static_cast<int>(m_bands.size()); ++k) {
        outOfView[k] = false;
        if (isBandVisible(k)) continue;
        if (m_bands[k]->getParent()) m_bands[k]->removeFromParentAndCleanup(false);
        if (k < pieces) m_mapPieces[k]->releaseViewLoad();
        outOfView[k] = true;
    }
    // A decoration goes out of view only when every band it lies on has.
    for (const SLazyLoadAnimation& animation : m_lazyAnimations) {
        const auto node = m_lazyNodesById.find(animation.animationId);
        if (node == m_lazyNodesById.end()) continue;
        bool hidden = true;
        for (int band = animation.firstBand; band <= animation.lastBand && hidden; ++band) {
            const auto flag = outOfView.find(band);
            hidden = flag != outOfView.end() && flag->second;
        }
        if (hidden) node->second->releaseViewLoad();
    }
}

void LevelsMapLayer::update(float dt) {
    WelcomeScreen::update(dt);
    const long now = engine::Clock::now().seconds;
    if (static_cast<float>(now - m_lastScrollTime) >= 1.f && m_menuHiddenByScroll && !m_popupOpen) {
        // A drag may leave a level button where the menus come back: the map glides it clear
        // first, and the menus follow a second after that move.
        if (restClearOfTopBar(true)) return;
        ShowMenu();
        m_menuHiddenByScroll = false;
    }
}

void LevelsMapLayer::HideMenu() { m_topMenu.Slide(true); }

void LevelsMapLayer::ShowMenu() { m_topMenu.Slide(false); }
