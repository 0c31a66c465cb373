#include "board/BubbleWorld.h"

#include <algorithm>
#include <cassert>

namespace {
bool moves(const b2Body* body) { return body->GetType() != b2_staticBody && body->IsAwake() && body->IsEnabled(); }
}  // namespace

b2Body* BubbleWorld::CreateBody(const b2BodyDef* def) {
    b2Body* body = b2World::CreateBody(def);
    if (body && body->GetType() != b2_staticBody) m_unfixed.push_back(body);
    return body;
}

void BubbleWorld::DestroyBody(b2Body* body) {
    if (body->GetType() != b2_staticBody) unlist(body);
    b2World::DestroyBody(body);
}

void BubbleWorld::SetBodyType(b2Body* body, b2BodyType type) {
    const bool wasStatic = body->GetType() == b2_staticBody;
    body->SetType(type);
    const bool isStatic = type == b2_staticBody;
    if (wasStatic && !isStatic) {
        m_unfixed.push_back(body);
    } else if (!wasStatic && isStatic) {
        unlist(body);
    }
}

bool BubbleWorld::AnyBodyMoves() const {
    const bool any = std::any_of(m_unfixed.begin(), m_unfixed.end(), moves);
#ifndef NDEBUG
    // The list is exactly the world's bodies that are not static: one retyped or destroyed behind
    // its back would be missed here, or read after it is gone.
    std::vector<const b2Body*> listed(m_unfixed.begin(), m_unfixed.end());
    std::sort(listed.begin(), listed.end());
    size_t unfixed = 0;
    for (const b2Body* body = GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() == b2_staticBody) continue;
        ++unfixed;
        assert(std::binary_search(listed.begin(), listed.end(), body));
    }
    assert(unfixed == listed.size());
#endif
    return any;
}

void BubbleWorld::unlist(b2Body* body) {
    // Order does not matter: only whether any listed body moves.
    const auto at = std::find(m_unfixed.begin(), m_unfixed.end(), body);
    if (at == m_unfixed.end()) return;
    *at = m_unfixed.back();
    m_unfixed.pop_back();
}
