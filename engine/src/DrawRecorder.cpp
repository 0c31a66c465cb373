#include "engine/DrawRecorder.h"

#include "engine/Sprite.h"

namespace engine {
namespace {

DrawBackend*& backendSlot() {
    static DrawBackend* backend = nullptr;
    return backend;
}

}  // namespace

void DrawRecorder::setBackend(DrawBackend* backend) { backendSlot() = backend; }

DrawBackend* DrawRecorder::getBackend() { return backendSlot(); }

void DrawRecorder::clear() {
    _nodeCount = 0;
    _spriteTextures.clear();
    _commands.clear();
}

void DrawRecorder::drawTree(Node* root) {
    if (!root) return;
    DrawBackend* backend = getBackend();
    if (backend) backend->beginPass(root);
    root->visit([this, backend](Node* node) {
        ++_nodeCount;
        if (auto* custom = dynamic_cast<CustomDrawable*>(node)) {
            const size_t first = _commands.size();
            custom->draw(*this);
            if (backend) {
                for (size_t i = first; i < _commands.size(); ++i) backend->drawTriangles(node, _commands[i]);
            }
            return;
        }
        if (auto* sprite = dynamic_cast<Sprite*>(node)) {
            if (sprite->getTexture()) _spriteTextures.push_back(sprite->getTexture()->getPath());
        }
        if (backend) backend->drawNode(node);
    });
    if (backend) backend->endPass(root);
}

}  // namespace engine
