#pragma once
// Draws the particle systems under it in one pass with one texture. Its children must be particle
// systems; each takes the batch's texture and blend function when it is added. The capacity is the
// number of particle quads reserved; it grows (logged) when the children together need more.
#include <string>

#include "engine/BlendFunc.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {

class ParticleSystem;

class ParticleBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 500;

    // Null (logged) for a null texture.
    static ParticleBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);

    virtual bool initWithTexture(Texture2D* texture, size_t capacity);

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    Texture2D* getTexture() const { return _texture.get(); }
    // Also gives the texture to every system under the batch.
    void setTexture(Texture2D* texture);
    size_t getCapacity() const { return _capacity; }
    // Quads the children reserve: the sum of their capacities.
    size_t getReservedQuads() const;
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    ~ParticleBatchNode() override;

private:
    ParticleSystem* accepts(Node* child) const;
    void adopt(ParticleSystem* system);

    RefPtr<Texture2D> _texture;
    size_t _capacity = kDefaultCapacity;
    BlendFunc _blendFunc = BlendFunc::alphaPremultiplied();
};

}  // namespace engine
