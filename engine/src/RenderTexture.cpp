/*
 * Records node trees to be drawn into a texture instead of the screen. A begin call empties the
 * recorder and opens the target on the backend, visitInto adds trees, and end closes the target.
 * Without a backend the recording still takes place.
 */
#include "engine/RenderTexture.h"

#include <atomic>
#include <string>

#include "engine/Log.h"

namespace engine {

RenderTexture* RenderTexture::create(int pixelsWide, int pixelsHigh) {
    return createObject<RenderTexture>(pixelsWide, pixelsHigh);
}

bool RenderTexture::initWithWidthAndHeight(int pixelsWide, int pixelsHigh) {
    if (!Node::init()) return false;
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        log(LogLevel::Error, "RenderTexture", "render target of %d x %d pixels", pixelsWide, pixelsHigh);
        return false;
    }
    // Gives each target a texture name of its own, such as "render-target-1"; being atomic, it
    // stays unique across threads.
    static std::atomic<unsigned> serial{0};
    _texture = Texture2D::create("render-target-" + std::to_string(++serial), pixelsWide, pixelsHigh);
    if (!_texture) return false;
    setContentSize(_texture->getContentSize());
    return true;
}

void RenderTexture::begin() { beginDrawing(nullptr); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    _clearColor = Color4F(r, g, b, a);
    // Points at the member, not a local, so the colour outlives this call.
    beginDrawing(&_clearColor);
}

void RenderTexture::beginDrawing(const Color4F* clear) {
    _recorder.clear();
    _drawing = true;
    if (DrawBackend* backend = DrawRecorder::getBackend()) backend->beginTarget(this, clear);
}

void RenderTexture::visitInto(Node* node) {
    ENGINE_CHECK(_drawing, "render target drawn into outside begin/end");
    if (_drawing) _recorder.drawTree(node);
}

void RenderTexture::end() {
    // An end without a begin does not reach the backend.
    if (_drawing) {
        if (DrawBackend* backend = DrawRecorder::getBackend()) backend->endTarget(this);
    }
    _drawing = false;
}

}  // namespace engine
