// The level map's scrolling: which bands are in view, and the menus hidden while it scrolls.
#include "scenes/frontend/LevelsMapLayer.h"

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
        for (int i = k - kNeighbourPieces; i <= k + kNeighbourPieces; ++i) {
            if (i != k && i >= 0 && i < pieces) m_mapPieces[i]->asyncLoad();
        }
    }
}

void LevelsMapLayer::onTouchesBegan(const std::vector<engine::Touch*>&, engine::Event*) {
    // No animated decoration takes touches on this map.
}

void LevelsMapLayer::updateActiveNodes(float) {
    const int pieces = static_cast<int>(m_mapPieces.size());
    for (int k = 0; k < static_cast<int>(m_bands.size()); ++k) {
        if (isBandVisible(k)) continue;
        if (m_bands[k]->getParent()) m_bands[k]->removeFromParentAndCleanup(false);
        if (k < pieces) m_mapPieces[k]->releaseViewLoad();
    }
}

void LevelsMapLayer::update(float dt) {
    WelcomeScreen::update(dt);
    const long now = engine::Clock::now().seconds;
    if (static_cast<float>(now - m_lastScrollTime) >= 1.f && m_menuHiddenByScroll && !m_popupOpen) {
        ShowMenu();
        m_menuHiddenByScroll = false;
    }
}

void LevelsMapLayer::HideMenu() { m_topMenu.Slide(true); }

void LevelsMapLayer::ShowMenu() { m_topMenu.Slide(false); }
