/*
 * Walks a node tree, counts the nodes visited and records their sprite textures and custom draw
 * commands, passing the work on to a process-wide backend when one is set. Each node is sorted
 * into a kind once, and the result is cached on the node itself. With a null backend the recording
 * still happens. Records pile up over successive drawTree calls until clear empties them.
 */
#include "engine/DrawRecorder.h"

#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/LayerColor.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/ProgressTimer.h"
#include "engine/Scale9Sprite.h"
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

// The dynamic_cast chain runs only while the node's cached kind is Unknown. Order matters: a
// Scale9Sprite is also a Sprite, so testing Sprite first would hide it. A node matching no type is
// cached as Plain.
DrawKind DrawRecorder::kindOf(Node* node) {
    const auto known = static_cast<DrawKind>(node->getDrawKind());
    if (known != DrawKind::Unknown) return known;
    DrawKind kind = DrawKind::Plain;
    if (dynamic_cast<CustomDrawable*>(node)) {
        kind = DrawKind::Custom;
    } else if (dynamic_cast<Scale9Sprite*>(node)) {
        kind = DrawKind::Scale9;
    } else if (dynamic_cast<Sprite*>(node)) {
        kind = DrawKind::Sprite;
    } else if (dynamic_cast<LayerColor*>(node)) {
        kind = DrawKind::LayerColor;
    } else if (dynamic_cast<LabelAtlas*>(node)) {
        kind = DrawKind::LabelAtlas;
    } else if (dynamic_cast<Label*>(node)) {
        kind = DrawKind::Label;
    } else if (dynamic_cast<ProgressTimer*>(node)) {
        kind = DrawKind::ProgressTimer;
    } else if (dynamic_cast<ParticleSystemQuad*>(node)) {
        kind = DrawKind::Particles;
    }
    node->setDrawKind(static_cast<uint8_t>(kind));
    return kind;
}

std::vector<std::string> DrawRecorder::getSpriteTextures() const {
    std::vector<std::string> paths;
    paths.reserve(_spriteTextures.size());
    for (const RefPtr<Texture2D>& texture : _spriteTextures) paths.push_back(texture->getPath());
    return paths;
}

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
        const DrawKind kind = kindOf(node);
        if (kind == DrawKind::Custom) {
            // Only commands added by this draw go to the backend. With 3 already held and 2 added,
            // indices 3 and 4 are sent. Indices stay valid if the vector grows.
            const size_t first = _commands.size();
            dynamic_cast<CustomDrawable*>(node)->draw(*this);
            if (backend) {
                for (size_t i = first; i < _commands.size(); ++i) backend->drawTriangles(node, _commands[i]);
            }
            return;
        }
        if (kind == DrawKind::Sprite || kind == DrawKind::Scale9) {
            // Each sprite visit adds an entry, so a shared texture appears repeatedly.
            if (Texture2D* texture = static_cast<Sprite*>(node)->getTexture()) _spriteTextures.emplace_back(texture);
        }
        if (backend) backend->drawNode(node);
    });
    if (backend) backend->endPass(root);
}

}  // namespace engine
