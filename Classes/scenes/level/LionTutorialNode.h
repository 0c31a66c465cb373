#pragma once
// The tutorial's speaker: the lion at the bottom left of the window with a speech bubble above it
// that holds lines of text, each in a colour of its own. It stays hidden until Show; lines can be
// set at once or after a delay, which a later change of the text drops.
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

// The colours a line of the lion's speech takes.
enum class LionTutorialColor { White, Yellow, Orange, Green, Red };

class LionTutorialNode : public engine::Node {
public:
    static constexpr const char* kLionImage = "tutorial_lion.png";
    static constexpr const char* kBubbleImage = "speech_bubble.png";
    // The lion's and the bubble's widths, as parts of the window's width.
    static constexpr float kLionWidth = 0.32f;
    static constexpr float kBubbleWidth = 0.62f;
    // Where the lion stands, as parts of the window: a little in from the left edge, and high enough
    // to leave the boost bar under the cannon free to tap.
    static constexpr float kLionLeft = 0.02f;
    static constexpr float kLionFloor = 0.15f;
    // How long the lion takes to come in or go, and the bubble to open or close.
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kBubbleSeconds = 0.2f;
    // The tags of the motions that a new call stops.
    static constexpr int kMotionTag = 7311;
    static constexpr int kTextDelayTag = 7312;

    static engine::Color3B ColorOf(LionTutorialColor color);

    // Null when a picture is missing.
    static LionTutorialNode* create();
    bool init() override;

    // Puts the node on `parent` at z order `z` (moving it there from another parent).
    void AddTo(engine::Node* parent, int z);
    // One more line under the bubble's last one, wrapped to the bubble's width; the lines stay
    // centred in the bubble together.
    void AddText(const std::string& text, LionTutorialColor color);
    // Empties the bubble and drops a text still waiting for its delay.
    void ClearText();
    // The lion rises into place from below the window, then the bubble opens.
    void Show();
    // The bubble closes and the lion sinks below the window; the node is hidden at the end.
    void Hide();
    // The bubble holds `text` alone, in the first colour.
    void SetText(const std::string& text);
    // SetText after `delay` seconds, unless the text changes first.
    void SetTextDelay(const std::string& text, float delay);

    bool IsShown() const { return m_shown; }
    engine::Sprite* GetLion() const { return m_lion.get(); }
    engine::Sprite* GetBubble() const { return m_bubble.get(); }
    // The bubble's lines, top first.
    std::vector<engine::Label*> GetLines() const;
    // The lion's place when shown.
    const engine::Vec2& GetLionHome() const { return m_lionHome; }

private:
    void placeLines();
    void clearLines();

    engine::RefPtr<engine::Sprite> m_lion;
    engine::RefPtr<engine::Sprite> m_bubble;
    std::vector<engine::RefPtr<engine::Label>> m_lines;
    engine::Vec2 m_lionHome;
    engine::Vec2 m_lionAway;
    float m_bubbleScale = 1.f;
    bool m_shown = false;
};
