/*
 * Declares a menu item that can be built from ready nodes, sprite frames, an image file or text,
 * with an icon or number labels on some forms. Static creators hand out a button, and the public
 * init methods do the set-up on an existing one. The change methods take no callback and rely on
 * the stored one, so a live button can get new pictures without its click being wired again. The
 * base scale is the reference for both pulse and pop, so resize a button through setBaseScale and
 * not through the node's own scale.
 */
#pragma once
// The game's image button. A touch that begins on it makes it pop (a quick grow to 1.1 times its
// rest size and a slow settle back); activation plays the click sound before the click callback;
// while its idle pulse is on it grows to 1.07 (or 1.2) times its rest size and back, one second each
// way, with action tag 1000. It never shows a separate pressed picture.
#include <string>

#include "engine/Action.h"
#include "engine/Color.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"

class ZerarozIvivirOdevIvod : public engine::MenuItemSprite {
public:
    // Tells the idle pulse apart from other actions on the button. A creator that runs its own
    // action here should give it a different tag.
    static constexpr int kPulseTag = 1000;
    static constexpr int kFirstNumberTag = 90100;
    static constexpr int kSecondNumberTag = 90101;

    // The one creator that takes finished nodes; the others take frame or file names. Use it for a
    // picture composed by the caller.
    static ZerarozIvivirOdevIvod* menuWithSprites(engine::Node* normal, engine::Node* selected, float scaleX,
                                                  float scaleY, const engine::MenuCallback& callback, bool animate);
    static ZerarozIvivirOdevIvod* menuWithFileImageFrames(const std::string& normalFrame,
                                                          const std::string& selectedFrame, float scaleX, float scaleY,
                                                          const engine::MenuCallback& callback, bool animate);
    static ZerarozIvivirOdevIvod* menuWithFileImageFramesWithText(
        const std::string& normalFrame, const std::string& selectedFrame, float scaleX, float scaleY,
        const engine::MenuCallback& callback, const std::string& charMap1, const std::string& charMap2,
        const std::string& text, int glyphWidth, int glyphHeight, bool animate);
    // Differs from the overload above only by the colour, placed between the text and the glyph
    // sizes. The argument count, twelve against eleven, picks the overload.
    static ZerarozIvivirOdevIvod* menuWithFileImageFramesWithText(
        const std::string& normalFrame, const std::string& selectedFrame, float scaleX, float scaleY,
        const engine::MenuCallback& callback, const std::string& charMap1, const std::string& charMap2,
        const std::string& text, const engine::Color3B& colour, int glyphWidth, int glyphHeight, bool animate);
    // The fourth frame is not used.
    static ZerarozIvivirOdevIvod* menuWithFileDoubleImageFrames(const std::string& normalBackground,
                                                                const std::string& icon,
                                                                const std::string& selectedBackground,
                                                                const std::string& unusedFrame, float scaleX,
                                                                float scaleY, const engine::MenuCallback& callback,
                                                                bool animate);
    static ZerarozIvivirOdevIvod* menuWithFileImageNames(const std::string& file,
                                                         const engine::MenuCallback& callback, bool animate);
    // Takes the icon as a file name and no scales, while initWithText wants a sprite and both
    // scales, so these have to be settled between the two.
    static ZerarozIvivirOdevIvod* menuWithText(const std::string& text, const std::string& iconFile, float iconWidth,
                                               float iconHeight, const engine::MenuCallback& callback);

    // An init can run more than once on the same button, because the change methods re-initialise
    // it. Code added to one must cope with the icon, label and actions of an earlier run.
    bool initWithSprites(engine::Node* normal, engine::Node* selected, float scaleX, float scaleY,
                         const engine::MenuCallback& callback, bool animate);
    bool initWithFileImageFrames(const std::string& normalFrame, const std::string& selectedFrame, float scaleX,
                                 float scaleY, const engine::MenuCallback& callback, bool animate);
    // Has no colour parameter, so a colour given to the creator or to changeImageFramesAndText has
    // to be applied outside this method.
    bool initWithFileImageFramesWithText(const std::string& normalFrame, const std::string& selectedFrame,
                                         float scaleX, float scaleY, const engine::MenuCallback& callback,
                                         const std::string& charMap1, const std::string& charMap2,
                                         const std::string& text, int glyphWidth, int glyphHeight, bool animate);
    bool initWithFileDoubleImageFrames(const std::string& normalBackground, const std::string& icon,
                                       const std::string& selectedBackground, float scaleX, float scaleY,
                                       const engine::MenuCallback& callback, bool animate);
    bool initWithText(const std::string& text, float scaleX, float scaleY, engine::Sprite* icon, float iconWidth,
                      float iconHeight, const engine::MenuCallback& callback);

    // Re-initialisations that keep the click callback given at creation.
    void changeImageFrames(const std::string& normalFrame, const std::string& selectedFrame, float scaleX,
                           float scaleY, bool animate);
    void changeFileDoubleImageFrames(const std::string& normalBackground, const std::string& icon,
                                     const std::string& selectedBackground, const std::string& unusedFrame,
                                     float scaleX, float scaleY, bool animate);
    void changeImageFramesAndText(const std::string& normalFrame, const std::string& selectedFrame, float scaleX,
                                  float scaleY, const std::string& charMap1, const std::string& charMap2,
                                  const std::string& text, const engine::Color3B& colour, int glyphWidth,
                                  int glyphHeight, bool animate);

    void setAnimationEnabled(bool on);
    void ResetAnimation();
    // Stops the pulse for good.
    void StopAnimation();
    void setEnabled(bool enabled) override;
    // Whether an action other than the idle pulse runs on the button (its press pop, or a creator's).
    bool IsRunningExtraAction() const;

    void activate() override;
    // Start of a press. With a rest scale of 0.8 the pop peaks at 0.88 and settles back to 0.8.
    void selected() override;
    void unselected() override;

    // Only stores the choice and does not touch a pulse already running. For a rest scale of 0.5
    // the peak is 0.535 normally and 0.6 when big.
    void setBigPulse(bool big) { m_bigPulse = big; }
    // The rest size its pulse and press pop start from; the button takes it at once.
    void setBaseScale(float scaleX, float scaleY);
    // The rest size, not the node's momentary scale, which differs from it during a pulse or a
    // pop.
    float getBaseScaleX() const { return m_baseScaleX; }
    float getBaseScaleY() const { return m_baseScaleY; }
    // Null until a label has been set, so callers must check; the same holds for getIcon.
    engine::Label* getLabel() const { return m_label; }
    engine::Sprite* getIcon() const { return m_icon; }

private:
    // Takes any callable by forwarding reference, so a creator can pass a lambda that captures its
    // own arguments.
    template <typename Init>
    static ZerarozIvivirOdevIvod* make(Init&& init);
    void addNumberLabels(const std::string& charMap1, const std::string& charMap2, const std::string& text,
                         int glyphWidth, int glyphHeight);
    // Static, so it cannot set m_icon itself; it can only return a sprite to its caller.
    static engine::Sprite* withIcon(const std::string& background, const std::string& icon);

    float m_baseScaleX = 1.f;
    float m_baseScaleY = 1.f;
    // Plain pointers: they start null and do not by themselves keep the icon, label or action
    // alive.
    engine::Sprite* m_icon = nullptr;
    engine::Label* m_label = nullptr;
    engine::Action* m_pressAction = nullptr;
    engine::MenuCallback m_callback;
    bool m_animate = false;
    bool m_bigPulse = false;
    // Separate from m_animate, so that a final stop can be told from a pulse that is merely
    // switched off.
    bool m_animationStopped = false;
    bool m_enabled = true;
};
