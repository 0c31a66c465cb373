#include "engine/DrawRecorder.h"

#include "engine/Sprite.h"

namespace engine {

void DrawRecorder::clear() {
    _nodeCount = 0;
    _spriteTextures.clear();
    _commands.clear();
}

void DrawRecorder::drawTree(Node* root) {
    if (!root) return;
    root->visit([this](Node* node) {
        ++_nodeCount;
        if (auto* custom = dynamic_cast<CustomDrawable*>(node)) {
            custom->draw(*this);
        } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            if (sprite->getTexture()) _spriteTextures.push_back(sprite->getTexture()->getPath());
        }
    });
}

}  // namespace engine
