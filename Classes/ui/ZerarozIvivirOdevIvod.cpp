/*
 * Builds menu buttons from sprites, sprite frames, image files or text, and animates them by
 * scaling. The static factories wrap an init method in make; the image variants all come down to
 * initWithSprites, while initWithText sets up its own label and icon. The change methods run the
 * same init methods again on a live button, keeping its callback. m_baseScaleX and m_baseScaleY
 * are the resting size that the pulse and the press animation return to, so they must be set
 * before either starts. StopAnimation blocks the pulse until one of the init methods runs again.
 */
#include "ui/ZerarozIvivirOdevIvod.h"

#include <utility>

#include "app/IPositioner.h"
#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EaseOut.h"
#include "engine/LabelAtlas.h"
#include "engine/Ref.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/TextureCache.h"

namespace {
// The animation factors multiply the button's base scale, so a button at scale 2 pulses up to
// 2.14.
constexpr float kPulse = 1.07f;
constexpr float kBigPulse = 1.2f;
constexpr float kPopScale = 1.1f;
constexpr float kDesignWidth = 320.f;
}  // namespace

template <typename Init>
ZerarozIvivirOdevIvod* ZerarozIvivirOdevIvod::make(Init&& init) {
    return engine::createObjectWith<ZerarozIvivirOdevIvod>(std::forward<Init>(init));
}

ZerarozIvivirOdevIvod* ZerarozIvivirOdevIvod::menuWithSprites(engine::Node* normal, engine::Node* selected,
                                                              float scaleX, float scaleY,
                                                              const engine::MenuCallback& callback, bool animate) {
    return make([&](ZerarozIvivirOdevIvod* b) {
        return b->initWithSprites(normal, selected, scaleX, scaleY, callback, animate);
    });
}

ZerarozIvivirOdevIvod* ZerarozIvivirOdevIvod::menuWithFileImageFrames(const std::string& normalFrame,
                                                                      const std::string& selectedFrame, float scaleX,
                                                                      float scaleY,
                                                                      const engine::MenuCallback& callback,
                                                                      bool animate) {
    return make([&](ZerarozIvivirOdevIvod* b) {
        return b->initWithFileImageFrames(normalFrame, selectedFrame, scaleX, scaleY, callback, animate);
    });
}

ZerarozIvivirOdevIvod* ZerarozIvivirOdevIvod::menuWithFileImageFramesWithText(
    const std::string& normalFrame, const std::string& selectedFrame, float scaleX, float scaleY,
    const engine::MenuCallback& callback, const std::string& charMap1, const std::string& charMap2,
    const std::string& text, int glyphWidth, int glyphHeight, bool animate) {
    return make([&](ZerarozIvivirOdevIvod* b) {
        return b->initWithFileImageFramesWithText(normalFrame, selectedFrame, scaleX, scaleY, callback, charMap1,
                                                  charMap2, text, glyphWidth, glyphHeight, animate);
    });
}

ZerarozIvivirOdevIvod* ZerarozIvivirOdevIvod::menuWithFileImageFramesWithText(
    const std::string& normalFrame, const std::string& selectedFrame, float scaleX, float scaleY,
    const engine::MenuCallback& callback, const std::string& charMap1, const std::string& charMap2,
    const std::string& text, const engine::Color3B& colour, int glyphWidth, int glyphHeight, bool animate) {
    return make([&](ZerarozIvivirOdevIvod* b) {
        if (!b->initWithFileImageFramesWithText(normalFrame, selectedFrame, scaleX, scaleY, callback, charMap1,
                                                charMap2, text, glyphWidth, glyphHeight, animate)) {
            return false;
        }
        // The second label lies over the first and is the only one coloured. It may be absent if
        // its label could not be made.
        if (engine::Node* second = b->getChildByTag(kSecondNumberTag)) second->setColor(colour);
        b->m_bigPulse = false;
        return true;
    });
}

// The unnamed fourth name is not read: the normal and selected pictures both carry the same icon.
ZerarozIvivirOdevIvod* ZerarozIvivirOdevIvod::menuWithFileDoubleImageFrames(
    const std::string& normalBackground, const std::string& icon, const std::string& selectedBackground,
    const std::string&, float scaleX, float scaleY, const engine::MenuCallback& callback, bool animate) {
    return make([&](ZerarozIvivirOdevIvod* b) {
        return b->initWithFileDoubleImageFrames(normalBackground, icon, selectedBackground, scaleX, scaleY, callback,
                                                animate);
    });
}

ZerarozIvivirOdevIvod* ZerarozIvivirOdevIvod::menuWithFileImageNames(const std::string& file,
                                                                     const engine::MenuCallback& callback,
                                                                     bool animate) {
    return make([&](ZerarozIvivirOdevIvod* b) {
        engine::Sprite* picture = engine::Sprite::create(file);
        const float width = picture->getContentSize().width;
        // Makes the picture a third of the visible width: with 960 visible and a 160-wide picture,
        // 960 / 160 / 3 = 2, so it shows 320 wide. One factor on both axes keeps its proportions,
        // and a picture without width stays at scale 1.
        const float scale = width > 0.f ? engine::Director::getInstance()->getVisibleSize().width / width / 3.f : 1.f;
        return b->initWithSprites(picture, nullptr, scale, scale, callback, animate);
    });
}

ZerarozIvivirOdevIvod* ZerarozIvivirOdevIvod::menuWithText(const std::string& text, const std::string& iconFile,
                                                           float iconWidth, float iconHeight,
                                                           const engine::MenuCallback& callback) {
    return make([&](ZerarozIvivirOdevIvod* b) {
        const float width = engine::Director::getInstance()->getVisibleSize().width;
        engine::Sprite* icon = iconFile.empty() ? nullptr : engine::Sprite::create(iconFile);
        // Scales grow with the screen: a visible width of 640 gives 640 * 1.2 / 320 = 2.4 across
        // and 2 upwards. An empty icon file name gives a button without an icon.
        return b->initWithText(text, width * 1.2f / kDesignWidth, width / kDesignWidth, icon, iconWidth, iconHeight,
                               callback);
    });
}

// Runs for new buttons and again for live ones through the change methods, so it resets the state
// that an earlier use may have left.
bool ZerarozIvivirOdevIvod::initWithSprites(engine::Node* normal, engine::Node* selected, float scaleX, float scaleY,
                                            const engine::MenuCallback& callback, bool animate) {
    if (!initWithNormalSprite(normal, selected, nullptr, callback)) return false;
    m_label = nullptr;
    m_pressAction = nullptr;
    engine::MenuItemSprite::setScaleX(scaleX);
    engine::MenuItemSprite::setScaleY(scaleY);
    m_baseScaleX = getScaleX();
    m_baseScaleY = getScaleY();
    m_callback = callback;
    m_bigPulse = false;
    // Must be cleared before setAnimationEnabled below, which returns at once while it is set.
    // This is how a button stopped by StopAnimation can pulse again.
    m_animationStopped = false;
    m_enabled = true;
    m_animate = animate;
    setAnimationEnabled(animate);
    return true;
}

bool ZerarozIvivirOdevIvod::initWithFileImageFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                                    float scaleX, float scaleY, const engine::MenuCallback& callback,
                                                    bool animate) {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName(normalFrame);
    engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName(selectedFrame);
    // Checked before the button is touched, so a missing normal frame leaves a live button as it
    // was. A missing selected frame is passed on as null.
    if (!normal) return false;
    return initWithSprites(normal, selected, scaleX, scaleY, callback, animate);
}

// Puts the same text on the button twice, in two character maps, centred one over the other. It
// measures the button, so the sprites must already be in place.
void ZerarozIvivirOdevIvod::addNumberLabels(const std::string& charMap1, const std::string& charMap2,
                                            const std::string& text, int glyphWidth, int glyphHeight) {
    const engine::Size size = getContentSize();
    const engine::Vec2 centre(size.width / 2.f, size.height / 2.f);
    // The labels follow the button's unscaled width: at 200 wide the scale is 200 * 0.4 / 100 =
    // 0.8.
    const float scale = size.width * 0.4f / 100.f;
    const std::pair<int, const std::string*> labels[] = {{kFirstNumberTag, &charMap1}, {kSecondNumberTag, &charMap2}};
    for (const auto& [tag, charMap] : labels) {
        // Labels from an earlier call are removed first, so changing a live button does not pile
        // them up.
        removeChildByTag(tag);
        // The last argument makes '0' the first character of the map.
        engine::LabelAtlas* label = engine::LabelAtlas::create(text, *charMap, glyphWidth, glyphHeight, '0');
        if (!label) continue;
        label->setScale(scale);
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setPosition(centre);
        addChild(label, 0, tag);
    }
}

bool ZerarozIvivirOdevIvod::initWithFileImageFramesWithText(const std::string& normalFrame,
                                                            const std::string& selectedFrame, float scaleX,
                                                            float scaleY, const engine::MenuCallback& callback,
                                                            const std::string& charMap1, const std::string& charMap2,
                                                            const std::string& text, int glyphWidth, int glyphHeight,
                                                            bool animate) {
    if (!initWithFileImageFrames(normalFrame, selectedFrame, scaleX, scaleY, callback, animate)) return false;
    // Comes after the frames are set, because the labels are sized and centred from the new
    // picture.
    addNumberLabels(charMap1, charMap2, text, glyphWidth, glyphHeight);
    return true;
}

// Returns a background with the icon centred on it as a child, so the two scale and move as one.
// Without the icon's frame the background comes alone; without the background's frame the result
// is null.
engine::Sprite* ZerarozIvivirOdevIvod::withIcon(const std::string& background, const std::string& icon) {
    engine::Sprite* back = engine::Sprite::createWithSpriteFrameName(background);
    if (!back) return nullptr;
    if (engine::Sprite* front = engine::Sprite::createWithSpriteFrameName(icon)) {
        const engine::Rect box = back->getBoundingBox();
        front->setPosition(engine::Vec2(box.size.width / 2.f, box.size.height / 2.f));
        back->addChild(front);
    }
    return back;
}

bool ZerarozIvivirOdevIvod::initWithFileDoubleImageFrames(const std::string& normalBackground,
                                                          const std::string& icon,
                                                          const std::string& selectedBackground, float scaleX,
                                                          float scaleY, const engine::MenuCallback& callback,
                                                          bool animate) {
    engine::Sprite* normal = withIcon(normalBackground, icon);
    // The normal picture is required, while a selected one that could not be made goes on as null.
    if (!normal) return false;
    return initWithSprites(normal, withIcon(selectedBackground, icon), scaleX, scaleY, callback, animate);
}

// Does not go through initWithSprites and starts no pulse. The label and icon are children of the
// button, so their scales have to allow for the button's own.
bool ZerarozIvivirOdevIvod::initWithText(const std::string& text, float scaleX, float scaleY, engine::Sprite* icon,
                                         float iconWidth, float iconHeight, const engine::MenuCallback& callback) {
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrameName("Button.png");
    engine::Sprite* selected = engine::Sprite::createWithSpriteFrameName("ButtonClicked.png");
    if (!normal || !initWithNormalSprite(normal, selected, nullptr, callback)) return false;
    m_callback = callback;
    m_label = engine::Label::createWithTTF(text, SharedFiles::getInstance()->GetMenuButtonFont(),
                                           IPositioner::getInstance()->GetMenuButtonFontSize());
    m_label->setColor(SharedConstants::getInstance()->GetMenuButtonRegColor());
    // Cancels the button's stretch: at scales 2.4 and 2 the label gets 1 / 2.4 and 1 / 2, so its
    // text is shown undistorted at its font size.
    m_label->setScale(1.f / scaleX, 1.f / scaleY);
    const engine::Size size = getContentSize();
    m_label->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    if (icon) {
        m_icon = icon;
        // iconWidth and iconHeight are scale factors, not lengths. An iconWidth of 1.2 on a button
        // scaled by 2.4 gives 0.5, which shows as 1.2 once the button's scale is applied.
        m_icon->setScale(iconWidth / scaleX, iconHeight / scaleY);
        const float scaledWidth = m_icon->getContentSize().width * m_icon->getScaleX();
        m_icon->setPosition(engine::Vec2(0.9f * scaledWidth, m_icon->getContentSize().height / 2.f));
        addChild(m_icon);
        // Moves the text right to make room for the icon. An 80-wide icon at scale 0.5 has a
        // scaledWidth of 40: it sits at x 36 and the label shifts by 10.
        m_label->setPositionX(size.width / 2.f + scaledWidth / 4.f);
    }
    addChild(m_label);
    engine::MenuItemSprite::setScaleX(scaleX);
    engine::MenuItemSprite::setScaleY(scaleY);
    m_baseScaleX = scaleX;
    m_baseScaleY = scaleY;
    m_bigPulse = false;
    m_animationStopped = false;
    m_enabled = true;
    return true;
}

void ZerarozIvivirOdevIvod::changeImageFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                              float scaleX, float scaleY, bool animate) {
    // A copy is passed because the init methods assign to m_callback; otherwise their argument
    // would refer to the very member being written.
    const engine::MenuCallback callback = m_callback;
    initWithFileImageFrames(normalFrame, selectedFrame, scaleX, scaleY, callback, animate);
}

void ZerarozIvivirOdevIvod::changeFileDoubleImageFrames(const std::string& normalBackground, const std::string& icon,
                                                        const std::string& selectedBackground, const std::string&,
                                                        float scaleX, float scaleY, bool animate) {
    const engine::MenuCallback callback = m_callback;
    initWithFileDoubleImageFrames(normalBackground, icon, selectedBackground, scaleX, scaleY, callback, animate);
}

void ZerarozIvivirOdevIvod::changeImageFramesAndText(const std::string& normalFrame,
                                                     const std::string& selectedFrame, float scaleX, float scaleY,
                                                     const std::string& charMap1, const std::string& charMap2,
                                                     const std::string& text, const engine::Color3B& colour,
                                                     int glyphWidth, int glyphHeight, bool animate) {
    const engine::MenuCallback callback = m_callback;
    if (!initWithFileImageFramesWithText(normalFrame, selectedFrame, scaleX, scaleY, callback, charMap1, charMap2,
                                         text, glyphWidth, glyphHeight, animate)) {
        // Without the normal frame the button keeps its old picture, labels and colours.
        return;
    }
    // The labels were just made anew, so the colour has to be set again.
    if (engine::Node* second = getChildByTag(kSecondNumberTag)) second->setColor(colour);
    m_bigPulse = false;
}

// Starts or stops the endless pulse. After StopAnimation it does nothing in either direction.
void ZerarozIvivirOdevIvod::setAnimationEnabled(bool on) {
    if (m_animationStopped) return;
    if (!on) {
        stopActionByTag(kPulseTag);
        return;
    }
    const float k = m_bigPulse ? kBigPulse : kPulse;
    // One pulse lasts two seconds, one growing and one shrinking. The targets are fixed when the
    // actions are made, so a later change of base scale needs a new pulse.
    auto* grow = engine::ScaleTo::create(1.f, k * m_baseScaleX, k * m_baseScaleY);
    auto* back = engine::ScaleTo::create(1.f, m_baseScaleX, m_baseScaleY);
    auto* pulse = engine::RepeatForever::create(engine::Sequence::create({grow, back}));
    // The tag is how the pulse is found again, to stop it, to rebuild it in setBaseScale and to
    // leave it out in IsRunningExtraAction.
    pulse->setTag(kPulseTag);
    runAction(pulse);
}

// Goes back to the choice made when the button was set up: a pulse if m_animate is set, none
// otherwise.
void ZerarozIvivirOdevIvod::ResetAnimation() { setAnimationEnabled(m_animate); }

// Changes the resting size, not just the current scale. A pulse is restarted only if one was
// running.
void ZerarozIvivirOdevIvod::setBaseScale(float scaleX, float scaleY) {
    m_baseScaleX = scaleX;
    m_baseScaleY = scaleY;
    setScaleX(scaleX);
    setScaleY(scaleY);
    // A running pulse was made for the old size: it would grow the button back to it.
    if (getActionByTag(kPulseTag)) {
        stopActionByTag(kPulseTag);
        setAnimationEnabled(true);
    }
}

void ZerarozIvivirOdevIvod::StopAnimation() {
    setAnimationEnabled(false);
    // Set after the call above, which would otherwise return before stopping the pulse.
    m_animationStopped = true;
}

void ZerarozIvivirOdevIvod::setEnabled(bool enabled) {
    m_enabled = enabled;
    engine::MenuItemSprite::setEnabled(enabled);
    // A button that pulses does so only while enabled. One set up without animation does not start
    // pulsing when it is enabled.
    if (m_animate) setAnimationEnabled(enabled);
}

// Tells whether anything besides the pulse is running, such as the press animation. The pulse
// alone gives 1 > 1, which is false; with a press on top it is 2 > 1, which is true.
bool ZerarozIvivirOdevIvod::IsRunningExtraAction() const {
    const size_t pulses = getActionByTag(kPulseTag) ? 1 : 0;
    return getNumberOfRunningActions() > pulses;
}

void ZerarozIvivirOdevIvod::activate() {
    // The sound needs both the player's sound setting and an enabled button; the base class call
    // below is made either way.
    if (SharedMembers::getInstance()->GetIfSound() && m_enabled) {
        engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetMenuButtonSound(), false, 1.f,
                                                       0.f, 1.f);
    }
    engine::MenuItemSprite::activate();
}

// Plays a short pop to 1.1 times the base size and back, without calling the base class's version.
// The action has no tag, so IsRunningExtraAction counts it.
void ZerarozIvivirOdevIvod::selected() {
    const float s = getScaleX();
    // The times depend on the current scale. At rest with base 1, growing takes 0.18 / 1.25 =
    // 0.144 s and settling 1.25 s; caught at 1.07 by the pulse, they are about 0.154 s and 1.17 s.
    // A scale of zero or less gives zero times, which also avoids dividing by zero.
    const float grow = s > 0.f ? 0.18f * s / (1.25f * m_baseScaleX) : 0.f;
    const float settle = s > 0.f ? 1.25f * m_baseScaleX / s : 0.f;
    auto* pop = engine::Sequence::create({
        engine::EaseOut::create(engine::ScaleTo::create(grow, kPopScale * m_baseScaleX, kPopScale * m_baseScaleY),
                                2.7f),
        engine::EaseOut::create(engine::ScaleTo::create(settle, m_baseScaleX, m_baseScaleY), 1.7f),
    });
    m_pressAction = pop;
    runAction(pop);
}

// Left empty because the pop started by selected already returns to the base size by itself, so
// letting go needs no action.
void ZerarozIvivirOdevIvod::unselected() {}
