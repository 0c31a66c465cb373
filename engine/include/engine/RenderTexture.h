#pragma once
// An off-screen render target. Nodes visited between begin() and end() are drawn into its texture
// (origin bottom-left); headless, what was drawn is recorded. The texture is allocated with the
// pixel size given, which is also its content size.
#include "engine/Color.h"
#include "engine/DrawRecorder.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace engine {

class RenderTexture : public Node {
public:
    // Null (logged) for a size that is not positive.
    static RenderTexture* create(int pixelsWide, int pixelsHigh);
    virtual bool initWithWidthAndHeight(int pixelsWide, int pixelsHigh);
    using Node::init;
    bool init(int pixelsWide, int pixelsHigh) { return initWithWidthAndHeight(pixelsWide, pixelsHigh); }

    void begin();
    // Begins and clears to the colour.
    void beginWithClear(float r, float g, float b, float a);
    // Draws the node and its children into the target; only between begin and end (else logged).
    void visitInto(Node* node);
    void end();

    Texture2D* getTexture() const { return _texture.get(); }
    const DrawRecorder& getRecorder() const { return _recorder; }
    const Color4F& getClearColor() const { return _clearColor; }
    bool isDrawing() const { return _drawing; }

private:
    void beginDrawing(const Color4F* clear);

    RefPtr<Texture2D> _texture;
    DrawRecorder _recorder;
    Color4F _clearColor;
    bool _drawing = false;
};

}  // namespace engine
