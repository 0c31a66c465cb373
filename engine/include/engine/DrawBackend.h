#pragma once
// Where the node walk's drawing goes besides the recorder: a renderer that turns the visited nodes
// into pixels. Headless runs set none; a window or a screenshot writer installs one with
// DrawRecorder::setBackend. Every pass of a recorder (the director's frame, a render target's
// visitInto) is handed over node by node in draw order.
#include "engine/Color.h"
#include "engine/TrianglesCommand.h"

namespace engine {

class Node;
class RenderTexture;

class DrawBackend {
public:
    virtual ~DrawBackend() = default;
    // One walk from `root`; inside a render target's begin/end it draws into that target.
    virtual void beginPass(Node* root) = 0;
    virtual void drawNode(Node* node) = 0;
    // The triangles a self-drawing node handed to the recorder, in its place in the order.
    virtual void drawTriangles(Node* node, const TrianglesCommand& command) = 0;
    virtual void endPass(Node* root) = 0;
    // A render target's begin (clear: the colour it is cleared to, or null to keep its pixels) and end.
    virtual void beginTarget(RenderTexture* target, const Color4F* clear) = 0;
    virtual void endTarget(RenderTexture* target) = 0;
};

}  // namespace engine
