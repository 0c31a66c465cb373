// The arcade scene's aim guide and cannon: the limited angle, the colour of the aim dots and their
// places along the traced shot.
#include "scenes/level/ArcadeLevelLayer.h"

#include <algorithm>
#include <cstdlib>

#include "app/SharedMembers.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/BubblesAlgorithm.h"
#include "board/BubblesNode.h"
#include "codes/BoostTable.h"

float ArcadeLevelLayer::GetCannonRotation() const {
    // Under the sniper the cannon's own angle is still what callers expect.
    return LevelLayer::GetCannonRotation();
}

// Falls back to the cannon's position as long as there is no moves label, so callers get a usable
// point either way.
engine::Vec2 ArcadeLevelLayer::GetMovesPosition() const {
    return m_movesLabel ? m_movesLabel->getPosition() : m_cannonPosition;
}

engine::Vec2 ArcadeLevelLayer::GetBubbleSoapSniperPosition() const {
    // The sniper figure's hand; without the figure the soap starts at the cannon.
    if (!m_sniperNode) return m_cannonPosition;
    return m_sniperNode->convertToWorldSpace(engine::Vec2(55.f, m_sniperNode->getContentSize().height - 48.f));
}

void ArcadeLevelLayer::SetTargetVisibility(const bool& visible) {
    if (m_mode && BoostRowOrPlain(m_mode->GetCurrentBoost()).shot == BoostShot::Sniper) {
        if (m_target) m_target->setVisible(visible);
        return;
    }
    if (m_aimDotsNode && m_aimDotsNode->isVisible() != visible) m_aimDotsNode->setVisible(visible);
}

void ArcadeLevelLayer::SwitchCannon(const std::string& image, const std::function<void()>& then) {
    if (getChildByTag(kSwitchMarkerTag)) removeChildByTag(kSwitchMarkerTag);
    LevelLayer::SwitchCannon(image, then);
}

void ArcadeLevelLayer::SetCannonRotation(const float& degrees) {
    // The rules engine hands an angle within reach; one from anywhere else is drawn at the limit.
    const float angle = BoardGeometry::ClampAim(degrees);
    if (angle != degrees) SetTargetVisibility(false);
    m_aimRotation = angle;
    m_aimTrace.known = false;
    if (m_mode && !m_mode->GetIfTouched()) {
        const BoostRow& boost = BoostRowOrPlain(m_mode->GetCurrentBoost());
        engine::Color3B color;
        switch (boost.dots) {
            case BoostDots::Fixed:
                color = engine::Color3B(static_cast<uint8_t>(boost.dotColour >> 16),
                                        static_cast<uint8_t>(boost.dotColour >> 8), static_cast<uint8_t>(boost.dotColour));
                break;
            case BoostDots::Rainbow: color = Ball::GetColor(ColorMulti); break;
            case BoostDots::ShotColour:
                color = Ball::GetColor(m_myBall->GetSprite()->isVisible() ? m_myBall : m_nextBall);
                break;
        }
        if (!(color == m_aimColor)) {
            for (engine::Sprite* dot : m_aimDots) {
                dot->setColor(boost.dots == BoostDots::Rainbow ? Ball::GetColor(static_cast<int>(lrand48() % 6 + 1))
                                                               : color);
            }
            m_aimColor = color;
        }
        if (boost.shot != BoostShot::Sniper) {
            const SharedMembers* shared = SharedMembers::getInstance();
            // A shot that passes through bubbles shows only its first straight run.
            const bool passThrough = boost.shot == BoostShot::PassThrough;
            const engine::Vec2 p0 = GetCannonPosition();
            const engine::Vec2 start = m_bubblesNode->convertToNodeSpace(p0);
            const BubblesAlgorithm::Path trace = BubblesAlgorithm().TraceShot(this, angle, start);
            m_aimTrace = {angle, start, trace.row, trace.col, true};
            std::vector<engine::Vec2> points{p0};
            for (const engine::Vec2& p : trace.points) {
                points.push_back(m_bubblesNode->convertToWorldSpace(p));
                if (passThrough) break;
            }
            const double D = shared->m_ballDiameter;
            const float s = static_cast<float>(0.6 * D);
            // Super aim shows the whole bent path; the plain guide only its first run and the start
            // of the second.
            const bool superAim = m_superAimOn;
            const size_t used = superAim ? points.size() : std::min<size_t>(points.size(), 3);
            const bool shown = !m_mode->GetIfTouched() && !m_mode->IsGameOver();
            engine::Vec2 a = p0;
            float h = s;
            size_t next = 0;
            for (size_t i = 1; i < used && next < m_aimDots.size(); ++i) {
                engine::Vec2 d = points[i] - points[i - 1];
                const float length = d.length();
                d = length > 0.f ? d * (1.f / length) : engine::Vec2(1.f, 0.f);
                // The run's end moves on by the step so that the last dot reaches the landing point;
                // the moved point is where the next run starts from.
                if (superAim || points.size() == 2) points[i] = points[i] + d * h;
                const engine::Vec2 end = points[i];
                int onSecondRun = 0;
                while (next < m_aimDots.size()) {
                    engine::Sprite* dot = m_aimDots[next];
                    const engine::Vec2 at = a + d * h;
                    dot->setPosition(at);
                    dot->setVisible(shown);
                    bool passed;
                    if (passThrough) {
                        passed = d.x < 0 ? at.x < shared->m_boardLeftX : at.x > shared->m_boardRightX;
                    } else {
                        passed = d.x < 0 ? at.x < end.x : at.x > end.x;
                    }
                    if (passed) {
                        a = end;
                        h = at.distance(end);
                        break;
                    }
                    if ((d.y > 0 && at.y > end.y) || (passThrough && at.y > shared->m_boardTopY + D)) break;
                    a = at;
                    h = s;
                    ++next;
                    if (!superAim && i == 2 && ++onSecondRun == 2) break;
                }
            }
            for (size_t j = next; j < m_aimDots.size(); ++j) m_aimDots[j]->setVisible(false);
        }
    }
    LevelLayer::SetCannonRotation(angle);
}

bool ArcadeLevelLayer::AimLanding(float degrees, const engine::Vec2& start, int& row, int& col) const {
    if (!m_aimTrace.known || m_aimTrace.degrees != degrees || !(m_aimTrace.start == start)) return false;
    row = m_aimTrace.row;
    col = m_aimTrace.col;
    return true;
}
