#pragma once
// The level scene's star bar at the top of the screen: the fill, which follows the score towards
// the third star's threshold, the three star markers at the level record's thresholds, and the
// full-star overlays over the markers of the stars reached. The scene owns one and builds it once;
// a new play empties it. The nodes are the scene's children (the overlays under the tags the scene
// gives) and are also held here.
#include "engine/ProgressTimer.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

class LevelInitializer;

class StarBar {
public:
    // Adds the empty bar, the fill, the markers and the hidden overlays to `parent` at `z`, with the
    // bar's size and place fixed by the window and the ball diameter. The markers are not placed yet.
    void Create(engine::Node* parent, int z, const int (&overlayTags)[3]);
    // The markers (and their overlays) at the record's thresholds; without a record or a third
    // threshold they sit where the third's goes.
    void PlaceMarkers(const LevelInitializer* level);
    // The fill runs towards `total` as a share of 0.8 x `star3` (full at any score without a third
    // threshold), faster the less it has to go.
    void Fill(int total, int star3);
    // The overlays of stars 1 to `stars` show.
    void ShowEarned(int stars);
    // Empty and without overlays, at once (a new play).
    void Reset();

    engine::ProgressTimer* GetFill() const { return m_starBar.get(); }
    // Star 1, 2 or 3 (any other: 3).
    engine::Sprite* GetMarker(int star) const;
    engine::Vec2 GetPosition() const { return m_barPosition; }
    // The right end of the bar, where a new star flies, and of its picture, beside which the score goes.
    engine::Vec2 GetEnd() const { return engine::Vec2(m_barPosition.x + m_barWidth / 2, m_barPosition.y); }
    float GetPictureRight() const { return m_pictureRight; }
    float GetScale() const { return m_barScale; }

private:
    engine::RefPtr<engine::Sprite> m_empty;
    engine::RefPtr<engine::ProgressTimer> m_starBar;
    engine::RefPtr<engine::Sprite> m_star1Marker;
    engine::RefPtr<engine::Sprite> m_star2Marker;
    engine::RefPtr<engine::Sprite> m_star3Marker;
    // The full-star overlays of stars 1, 2 and 3.
    engine::RefPtr<engine::Sprite> m_overlays[3];
    engine::Vec2 m_barPosition;
    float m_barScale = 1.f;
    float m_barWidth = 0.f;
    float m_pictureRight = 0.f;
};
