#include "scenes/level/StarBar.h"

#include <algorithm>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/LevelInitializer.h"
#include "engine/Director.h"
#include "engine/ProgressTo.h"
#include "scenes/level/LevelLayer.h"

namespace {

// At most a third of the window wide and this many ball diameters high, its centre a third of its
// width right of the middle and this far below the top.
constexpr double kHeight = 0.8;
constexpr double kBelowTop = 0.4;
// The markers sit on the bar at their thresholds' share of the third's, the third at this share.
constexpr double kThirdStarAt = 0.8;
// Seconds per percent the fill has to go.
constexpr float kFillTimePerPercent = 0.03f;

}  // namespace

void StarBar::Create(engine::Node* parent, int z, const int (&overlayTags)[3]) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const double D = SharedMembers::getInstance()->m_ballDiameter;
    const SharedFiles* files = SharedFiles::getInstance();
    // A measuring sprite fixes the bar's geometry.
    engine::RefPtr<engine::Sprite> measure = engine::Sprite::create(files->GetFullBarImage());
    const float byWidth = LevelLayer::scaleToWidth(measure.get(), win.width / 3.0);
    const float byHeight = LevelLayer::scaleToHeight(measure.get(), kHeight * D);
    m_barScale = byHeight > byWidth ? byWidth : byHeight;
    measure->setScale(m_barScale);
    m_barWidth = measure->getContentSize().width * m_barScale;
    m_barPosition = engine::Vec2(win.width / 2 + m_barWidth / 3, static_cast<float>(win.height - kBelowTop * D));
    measure->setPosition(m_barPosition);
    m_pictureRight = measure->getBoundingBox().getMaxX();
    m_starBar = engine::ProgressTimer::create(engine::Sprite::create(files->GetFullBarImage()));
    m_starBar->setType(engine::ProgressTimer::Type::Bar);
    m_starBar->setBarChangeRate(engine::Vec2(1.f, 0.f));
    m_starBar->setMidpoint(engine::Vec2(0.f, 0.f));
    m_starBar->setPercentage(0.f);
    m_starBar->setPosition(m_barPosition);
    m_starBar->setScale(m_barScale);
    m_empty = engine::Sprite::create(files->GetEmptyBarImage());
    m_empty->setPosition(m_barPosition);
    m_empty->setScale(m_barScale);
    parent->addChild(m_empty.get(), z);
    parent->addChild(m_starBar.get(), z);
    m_star3Marker = engine::Sprite::create(files->GetStar3BarImage());
    m_star2Marker = engine::Sprite::create(files->GetStar2BarImage());
    m_star1Marker = engine::Sprite::create(files->GetStar1BarImage());
    // From the third star down, each marker with its overlay.
    for (int star = 3; star >= 1; --star) {
        engine::Sprite* marker = GetMarker(star);
        marker->setScale(m_barScale);
        parent->addChild(marker, z);
        engine::RefPtr<engine::Sprite>& full = m_overlays[star - 1];
        full = engine::Sprite::create("star_bar_full.png");
        full->setScale(m_barScale);
        full->setVisible(false);
        parent->addChild(full.get(), z, overlayTags[star - 1]);
    }
}

void StarBar::PlaceMarkers(const LevelInitializer* level) {
    if (!m_starBar) return;
    const float A = m_barPosition.x - m_barWidth / 2;
    const float B = m_barPosition.x + m_barWidth / 2;
    const double star1 = level ? level->GetStar1Score() : 0;
    const double star2 = level ? level->GetStar2Score() : 0;
    const double star3 = level ? level->GetStar3Score() : 0;
    // Without a third threshold the lower markers sit with the third.
    // A marker beyond the third (thresholds out of order) sits with it, on the bar.
    const double f1 = star3 > 0 ? std::clamp(kThirdStarAt * star1 / star3, 0.0, kThirdStarAt) : kThirdStarAt;
    const double f2 = star3 > 0 ? std::clamp(kThirdStarAt * star2 / star3, 0.0, kThirdStarAt) : kThirdStarAt;
    const double fractions[] = {f1, f2, kThirdStarAt};
    for (int star = 1; star <= 3; ++star) {
        const engine::Vec2 at(static_cast<float>(A + (B - A) * fractions[star - 1]), m_barPosition.y);
        GetMarker(star)->setPosition(at);
        m_overlays[star - 1]->setPosition(at);
    }
}

void StarBar::Fill(int total, int star3) {
    float p = star3 > 0 ? static_cast<float>(total * kThirdStarAt / star3 * 100) : 100.f;
    if (p > 100.f) p = 100.f;
    const float q = m_starBar->getPercentage();
    if (p != q) {
        m_starBar->stopAllActions();
        m_starBar->runAction(engine::ProgressTo::create((p - q) * kFillTimePerPercent, p));
    }
}

void StarBar::ShowEarned(int stars) {
    for (int star = 1; star <= std::min(stars, 3); ++star) m_overlays[star - 1]->setVisible(true);
}

void StarBar::Reset() {
    m_starBar->stopAllActions();
    m_starBar->setPercentage(0.f);
    for (const auto& full : m_overlays) full->setVisible(false);
}

engine::Sprite* StarBar::GetMarker(int star) const {
    return (star == 1 ? m_star1Marker : star == 2 ? m_star2Marker : m_star3Marker).get();
}
