/*
 * Puts a spare bubble back to rest; one without a body is still hidden and cleared, and the
 * damping is copied only when a cannon bubble with a body exists.
 */
#include "board/BaseBubblesModeProtocol.h"

#include <box2d/box2d.h>

#include "board/Ball.h"

// The registries start empty.
BaseBubblesModeProtocol::BaseBubblesModeProtocol() = default;

void BaseBubblesModeProtocol::ParkSpareBall(Ball* spare) {
    if (b2Body* body = spare->GetBody()) {
        spare->SetBodyDynamic(false);
        Ball* cannon = GetMyBall();
        if (cannon && cannon->GetBody()) body->SetLinearDamping(cannon->GetBody()->GetLinearDamping());
    }
    spare->GetSprite()->SetUsePhysics(false);
    spare->GetSprite()->setVisible(false);
    spare->GetUnderlaySprite()->setVisible(false);
    spare->setNone(true, true);
}
