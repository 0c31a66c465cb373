/*
 * Groups sprites that share one texture and turns away children that do not fit. Both addChild
 * overloads ask accepts first and hand the child to Node only when it agrees; a refused child is
 * logged and not attached.
 */
#include "engine/SpriteBatchNode.h"

#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, size_t capacity) {
    return createWithTexture(TextureCache::getInstance()->addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, size_t capacity) {
    auto* batch = new SpriteBatchNode();
    if (batch->initWithTexture(texture, capacity)) {
        batch->autorelease();
        return batch;
    }
    delete batch;
    return nullptr;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, size_t capacity) {
    ENGINE_CHECK(texture, "sprite batch of a null texture");
    if (!texture || !Node::init()) return false;
    _texture = texture;
    _capacity = capacity;
    // The capacity only reserves room; no limit on the number of children is enforced here.
    reserveChildren(capacity);
    return true;
}

bool SpriteBatchNode::accepts(Node* child) const {
    if (!child) return true;  // Node reports it
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        log(LogLevel::Error, "SpriteBatchNode", "a sprite batch takes only sprites");
        return false;
    }
    // Textures are compared by object, so two separate ones with the same path do not match. A
    // sprite without a texture is refused too, as initWithTexture made sure that the batch has
    // one.
    if (sprite->getTexture() != _texture.get()) {
        log(LogLevel::Error, "SpriteBatchNode", "sprite of texture '%s' refused by the batch of '%s'",
            sprite->getTexture() ? sprite->getTexture()->getPath().c_str() : "(none)", _texture->getPath().c_str());
        return false;
    }
    return true;
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    if (!accepts(child)) return;
    Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!accepts(child)) return;
    Node::addChild(child, localZOrder, name);
}

}  // namespace engine
