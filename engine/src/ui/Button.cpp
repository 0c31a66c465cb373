/*
 * Draws a button as one sprite whose picture follows the enabled, bright, highlighted and focused
 * state, with an optional centred title, press zoom, idle pulse and release sound. State changes
 * pass through onPressStateChanged(), which picks the picture first and then settles the scale.
 * Press zoom and idle pulse both animate the button's own scale, so they share the stored rest
 * scale and the _scaledAway flag. The sound settings are shared by all buttons.
 */
#include "engine/ui/Button.h"

#include "engine/AudioEngine.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"

namespace engine::ui {

namespace {
constexpr int kPressZoomTag = 1001;
constexpr float kPressZoomDuration = 0.05f;
const char* const kDefaultClickSound = "sounds_ogg/button.ogg";
const char* const kDefaultCloseSound = "sounds_ogg/button_x.ogg";

struct SoundSettings {
    std::function<bool()> soundOn;
    std::string click = kDefaultClickSound;
    std::string close = kDefaultCloseSound;
};

// Built on first use and then shared, so a change here reaches buttons that already exist.
SoundSettings& soundSettings() {
    static SoundSettings settings;
    return settings;
}
}  // namespace

void Button::setSoundSwitch(std::function<bool()> soundOn) { soundSettings().soundOn = std::move(soundOn); }

void Button::setClickSounds(const std::string& click, const std::string& close) {
    soundSettings().click = click;
    soundSettings().close = close;
}

// Also drops the sound switch, so buttons stay silent until setSoundSwitch() is called again.
void Button::resetSoundSettings() { soundSettings() = SoundSettings(); }

Button* Button::create() { return createObject<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    return createObject<Button>(normal, pressed, disabled, type);
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    _renderer = Sprite::create();
    // The picture lies at -2 and the title at -1, so the title is drawn over the picture whichever
    // is added first.
    addChild(_renderer.get(), -2);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                  TextureResType type) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled, type);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    _normalName = normal;
    _pressedName = pressed;
    _disabledName = disabled;
    _textureType = type;
    showPicture();
    // The size comes from the normal picture even if the button is now pressed or disabled. The
    // sprite therefore loads that picture briefly to be measured, and the second showPicture()
    // puts the right one back.
    if (isIgnoreContentAdaptWithSize() && !normal.empty()) {
        loadPicture(_renderer.get(), normal, type);
        setContentSize(_renderer->getContentSize());
        showPicture();
    }
}

void Button::showPicture() {
    const std::string* name = &_normalName;
    // Disabled wins over pressed, and an empty name passes the choice on: a disabled, highlighted
    // button without a disabled picture shows the pressed one, or the normal one if that is
    // missing too.
    if ((!isEnabled() || !isBright()) && !_disabledName.empty()) {
        name = &_disabledName;
    } else if ((isHighlighted() || isFocused()) && !_pressedName.empty()) {
        name = &_pressedName;
    }
    loadPicture(_renderer.get(), *name, _textureType);
    fitRenderer(_renderer.get());
}

void Button::setTitleText(const std::string& text) {
    if (!_title) {
        _title = Label::createWithTTF(text, _titleFont, _titleFontSize);
        addChild(_title.get(), -1);
        // Called for its centring of the new label; later text changes keep the label and its
        // position.
        onSizeChanged();
        return;
    }
    _title->setString(text);
}

std::string Button::getTitleText() const { return _title ? _title->getString() : std::string(); }

void Button::setTitleFontName(const std::string& fontName) {
    _titleFont = fontName;
    if (!_title) return;
    // The text is copied before the label goes, because setTitleText() makes a label with the new
    // font only when _title is null.
    const std::string text = _title->getString();
    removeChild(_title.get());
    _title.reset();
    setTitleText(text);
}

void Button::setTitleFontSize(float size) {
    _titleFontSize = size;
    setTitleFontName(_titleFont);
}

void Button::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    onPressStateChanged();
}

void Button::setIdlePulseEnabled(bool enabled) {
    _idlePulse = enabled;
    updatePulse();
}

// Focus is not asked here, so a focused button can still pulse.
bool Button::restsInNormalState() const { return !isHighlighted() && isEnabled() && isBright(); }

void Button::updatePulse() {
    const bool pulse = _idlePulse && restsInNormalState();
    if (!pulse) {
        if (getActionByTag(kIdlePulseTag)) {
            stopActionByTag(kIdlePulseTag);
            // While the button is held, the scale belongs to the press handling and must not be
            // reset here.
            if (!isHighlighted() && _scaledAway) {
                setScaleX(_restScaleX);
                setScaleY(_restScaleY);
                _scaledAway = false;
            }
        }
        return;
    }
    if (getActionByTag(kIdlePulseTag)) return;
    // _scaledAway means that the rest scale is stored and the current scale may differ from it.
    // Reading the scale again in that state would take an animated value as the new rest size, and
    // the button would drift with each press.
    if (!_scaledAway) {
        _restScaleX = getScaleX();
        _restScaleY = getScaleY();
        _scaledAway = true;
    }
    auto* grow = ScaleTo::create(kIdlePulseHalfPeriod, _restScaleX * kIdlePulseScale, _restScaleY * kIdlePulseScale);
    auto* back = ScaleTo::create(kIdlePulseHalfPeriod, _restScaleX, _restScaleY);
    auto* forever = RepeatForever::create(Sequence::create({grow, back}));
    forever->setTag(kIdlePulseTag);
    runAction(forever);
}

void Button::onPressStateChanged() {
    if (!_renderer) return;
    showPicture();
    stopActionByTag(kPressZoomTag);
    if (isHighlighted()) {
        // The pulse has to stop before the zoom starts, as both would set the scale. If the rest
        // scale is 2 and the pulse has reached 2.1, the stored 2 is kept and the zoom aims at 2 *
        // kPressedZoom.
        stopActionByTag(kIdlePulseTag);
        if (!_scaledAway) {
            _restScaleX = getScaleX();
            _restScaleY = getScaleY();
        }
        if (_pressedActionEnabled) {
            auto* zoom = ScaleTo::create(kPressZoomDuration, _restScaleX * kPressedZoom, _restScaleY * kPressedZoom);
            zoom->setTag(kPressZoomTag);
            runAction(zoom);
            _scaledAway = true;
        } else if (_scaledAway) {
            setScaleX(_restScaleX);
            setScaleY(_restScaleY);
            _scaledAway = false;
        }
        return;
    }
    // After a press the scale jumps back without an animation. A pulse still running is left to
    // updatePulse(), which either lets it go on or stops it and restores the scale.
    if (_scaledAway && !getActionByTag(kIdlePulseTag)) {
        setScaleX(_restScaleX);
        setScaleY(_restScaleY);
        _scaledAway = false;
    }
    updatePulse();
}

// Screens mark a switch's off state or a chosen item by focus: the picture must follow at once, not
// at the next press.
void Button::onFocusChanged() {
    if (_renderer) showPicture();
}

void Button::onSizeChanged() {
    if (!_renderer) return;
    fitRenderer(_renderer.get());
    if (_title) _title->setPosition(Vec2(getContentSize().width / 2.f, getContentSize().height / 2.f));
}

void Button::onEnter() {
    // A pulse already running is kept, since updatePulse() returns when it finds the tag.
    Widget::onEnter();
    updatePulse();
}

void Button::releaseUpEvent() {
    const SoundSettings& settings = soundSettings();
    // The switch is asked at every release, so a changed setting works at once; with no switch
    // set, nothing plays.
    if (!settings.soundOn || !settings.soundOn()) return;
    const std::string& file = _closeButton ? settings.close : settings.click;
    AudioEngine::getInstance()->playEffect(file.c_str(), false, 1.f, 0.f, 1.f);
}

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget* source) {
    // The cast is unchecked: the source must be a Button.
    const auto* button = static_cast<const Button*>(source);
    _titleFont = button->_titleFont;
    _titleFontSize = button->_titleFontSize;
    if (button->_title) setTitleText(button->_title->getString());
    _pressedActionEnabled = button->_pressedActionEnabled;
    _closeButton = button->_closeButton;
    // loadTextures() may resize the button to its normal picture, so the size held before is saved
    // and put back. The font is copied before the title so that the label is created with it.
    const Size size = getContentSize();
    loadTextures(button->_normalName, button->_pressedName, button->_disabledName, button->_textureType);
    setContentSize(size);
    setIdlePulseEnabled(button->_idlePulse);
}

}  // namespace engine::ui
