/*
 * Groups particle systems under one parent so that they share a texture and blend function. A
 * child passes accepts, is linked by Node and is then adopted, which sets its back pointer and
 * raises the capacity if the systems together need more quads. That pointer is not a child
 * reference, so it has to be cleared whenever a system leaves or the batch is destroyed.
 */
#include "engine/ParticleBatchNode.h"

#include "engine/Log.h"
#include "engine/ParticleSystem.h"

namespace engine {
namespace {
constexpr const char* kTag = "ParticleBatchNode";
}  // namespace

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    auto* batch = new ParticleBatchNode();
    if (batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    ENGINE_CHECK(texture, "particle batch of a null texture");
    if (!texture || !Node::init()) return false;
    _texture = texture;
    _capacity = capacity;
    return true;
}

ParticleBatchNode::~ParticleBatchNode() {
    // Runs before the base destructor releases the children, while the list is still whole; a
    // system that lives on must not point to a destroyed batch.
    for (Node* child : getChildren()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setBatchNode(nullptr);
    }
}

// Returns the child as a particle system if this batch can take it, otherwise null. A null child
// gives null without a log line.
ParticleSystem* ParticleBatchNode::accepts(Node* child) const {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (child && !system) log(LogLevel::Error, kTag, "a particle batch takes only particle systems");
    if (system && system->getBatchNode() && system->getBatchNode() != this) {
        log(LogLevel::Error, kTag, "the particle system already belongs to another batch");
        return nullptr;
    }
    return system;
}

void ParticleBatchNode::adopt(ParticleSystem* system) {
    system->setBatchNode(this);
    system->setTexture(_texture.get());
    system->setBlendFunc(_blendFunc);
    // Counts the new system too, as it is already in the child list. With capacity 100, systems of
    // 80 and 50 need 130, so the capacity becomes 130; it does not shrink when a system leaves.
    const size_t needed = getReservedQuads();
    if (needed > _capacity) {
        log(LogLevel::Debug, kTag, "capacity grows from %zu to %zu quads", _capacity, needed);
        _capacity = needed;
    }
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, int tag) {
    ParticleSystem* system = accepts(child);
    if (!system) return;
    // Must come before adopt, which sums up the children to find the needed capacity.
    Node::addChild(child, localZOrder, tag);
    adopt(system);
}

void ParticleBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    ParticleSystem* system = accepts(child);
    if (!system) return;
    Node::addChild(child, localZOrder, name);
    adopt(system);
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    if (auto* system = dynamic_cast<ParticleSystem*>(child); system && system->getParent() == this) {
        // Cleared before the removal, because that may drop the last reference to the system. The
        // parent test leaves systems of other batches alone.
        system->setBatchNode(nullptr);
    }
    Node::removeChild(child, cleanup);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* child : getChildren()) {
        // Done up front for the same reason: after the base call the list no longer holds these
        // systems.
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setBatchNode(nullptr);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void ParticleBatchNode::setTexture(Texture2D* texture) {
    ENGINE_CHECK(texture, "particle batch given a null texture");
    if (!texture) return;
    _texture = texture;
    // Systems already in the batch are switched over as well, so they keep sharing its texture.
    for (Node* child : getChildren()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) system->setTexture(texture);
    }
}

size_t ParticleBatchNode::getReservedQuads() const {
    size_t total = 0;
    for (Node* child : getChildren()) {
        if (auto* system = dynamic_cast<ParticleSystem*>(child)) total += system->getTotalParticles();
    }
    return total;
}

}  // namespace engine
