#pragma once
// What one drawing pass drew: the nodes in draw order, the textures of the sprites among them and
// the triangle commands of nodes that draw themselves. The director keeps one for the frame just
// drawn; a render target keeps one for what was drawn into it.
#include <string>
#include <vector>

#include "engine/DrawBackend.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"
#include "engine/TrianglesCommand.h"

namespace engine {

class DrawRecorder;

// A node that draws its own triangles: called in its place in the draw order.
class CustomDrawable {
public:
    virtual void draw(DrawRecorder& recorder) = 0;

protected:
    ~CustomDrawable() = default;
};

// What a node draws as, for the walk and the back-ends: found once per node with dynamic_cast.
enum class DrawKind : uint8_t {
    Unknown = 0, Plain, Custom, Sprite, Scale9, LayerColor, LabelAtlas, Label, ProgressTimer, Particles
};

class DrawRecorder {
public:
    static DrawKind kindOf(Node* node);

    void clear();
    // Draws a node and its visible descendants, in draw order.
    void drawTree(Node* root);
    void addCommand(const TrianglesCommand& command) { _commands.push_back(command); }

    // The process-wide renderer fed by every pass (null: record only). Not owned.
    static void setBackend(DrawBackend* backend);
    static DrawBackend* getBackend();

    size_t getNodeCount() const { return _nodeCount; }
    // The texture paths of the sprites drawn, in draw order.
    std::vector<std::string> getSpriteTextures() const;
    const std::vector<TrianglesCommand>& getCommands() const { return _commands; }

private:
    size_t _nodeCount = 0;
    // Held rather than copied as paths: the walk runs every frame, the paths are rarely read.
    std::vector<RefPtr<Texture2D>> _spriteTextures;
    std::vector<TrianglesCommand> _commands;
};

}  // namespace engine
