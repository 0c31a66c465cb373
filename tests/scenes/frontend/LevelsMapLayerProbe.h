/*
 * Gives tests read access to a level map's internal state by forwarding each getter to a field of
 * the layer or of its top menu. It holds nothing but a reference, so values are read at the moment
 * of the call.
 */
#pragma once
// What the tests read of the level map that it never needs to tell anyone: a view over
// one scene, made where a test asks (`LevelsMapLayerProbe(*map).getX()`).
#include "scenes/frontend/LevelsMapLayer.h"

class LevelsMapLayerProbe {
public:
    // Explicit, so a map never turns into a probe unasked.
    explicit LevelsMapLayerProbe(const LevelsMapLayer& scene) : m(scene) {}

    ZerarozIvivirOdevIvod* getStarterPackButton() const { return m.m_topMenu.GetStarterPackButton(); }
    int getPendingRequests() const { return m.m_pendingRequests; }
    bool areFriendsLoaded() const { return m.m_friends.IsLoaded(); }
    engine::Node* getUpperAnimLayer() const { return m.m_upperAnimLayer; }
    engine::Node* getLowerAnimLayer() const { return m.m_lowerAnimLayer; }
    // The raw pointer leaves ownership with the layer and may be null.
    FriendsScoresPanel* getFriendsPanel() const { return m.m_friendsPanel.get(); }
    int getWorldStartLevel() const { return m.m_worldStartLevel; }
    int getBandCount() const { return m.m_bandCount; }
    float getPieceHeight() const { return m.m_pieceHeight; }
    // This and the other container getters return references, not copies, so they follow later
    // changes in the map and end with it.
    const std::vector<engine::RefPtr<engine::Node>>& getBands() const { return m.m_bands; }
    const std::vector<engine::Rect>& getBandRects() const { return m.m_bandRects; }
    const std::vector<ILazyNode*>& getMapPieces() const { return m.m_mapPieces; }
    engine::SpriteBatchNode* getStarBatch() const { return m.m_starBatch; }
    engine::Sprite* getHat() const { return m.m_hat; }
    engine::Sprite* getAura() const { return m.m_aura.get(); }
    int getLastOpenMap() const { return m.m_lastOpenMap; }
    engine::Sprite* getOfflineIndicator() const { return m.m_topMenu.GetOfflineIndicator(); }
    ZerarozIvivirOdevIvod* getSocialButton() const { return m.m_topMenu.GetSocialButton(); }
    ZerarozIvivirOdevIvod* getRateButton() const { return m.m_topMenu.GetRateButton(); }

private:
    // The map must outlive the probe, which is why a temporary suits it best.
    const LevelsMapLayer& m;
};
