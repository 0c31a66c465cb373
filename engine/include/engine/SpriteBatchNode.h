#pragma once
// Draws many sprites of one texture at once. Its children must be sprites of its texture: any
// other child is refused (logged).
#include <string>

#include "engine/BlendFunc.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {

class SpriteBatchNode : public Node {
public:
    static constexpr size_t kDefaultCapacity = 29;

    // The texture through the texture cache (a stub, logged, for a missing file).
    static SpriteBatchNode* create(const std::string& file, size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = kDefaultCapacity);

    // Fails (logged) for a null texture.
    virtual bool initWithTexture(Texture2D* texture, size_t capacity);

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;

    Texture2D* getTexture() const { return _texture.get(); }
    // The number of sprites expected (room is made for them; more are taken).
    size_t getCapacity() const { return _capacity; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

private:
    bool accepts(Node* child) const;

    RefPtr<Texture2D> _texture;
    size_t _capacity = kDefaultCapacity;
    BlendFunc _blendFunc;
};

}  // namespace engine
