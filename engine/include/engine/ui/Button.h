#pragma once
// A push button with normal, pressed and disabled pictures and an optional title. While pressed or
// focused it shows the pressed picture (a change of focus redraws it at once) and, while pressed with
// the pressed action on, zooms to 1.1 times its size. A release
// on the button plays the click sound while the sound switch answers true: the close sound for a
// button flagged as a close button, the click sound otherwise. The idle pulse, while on and while
// the button rests in its normal state, grows it to 1.07 times its size and back, 1 s each way.
#include <functional>
#include <string>

#include "engine/Label.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    static constexpr int kIdlePulseTag = 1000;
    static constexpr float kIdlePulseScale = 1.07f;
    static constexpr float kIdlePulseHalfPeriod = 1.f;
    static constexpr float kPressedZoom = 1.1f;

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::Local);
    bool init() override;
    virtual bool init(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type);

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    const std::string& getNormalTextureName() const { return _normalName; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontName);
    void setTitleFontSize(float size);
    Label* getTitleRenderer() const { return _title.get(); }

    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setIdlePulseEnabled(bool enabled);
    bool isIdlePulseEnabled() const { return _idlePulse; }
    void setCloseButton(bool closeButton) { _closeButton = closeButton; }
    bool isCloseButton() const { return _closeButton; }

    void setEnabled(bool enabled) override;
    Node* getVirtualRenderer() override { return _renderer.get(); }

    // Process-wide: whether clicks are heard (the game's sound setting), and the two sounds.
    static void setSoundSwitch(std::function<bool()> soundOn);
    static void setClickSounds(const std::string& click, const std::string& close);
    // Restores no switch (silent) and the default sounds.
    static void resetSoundSettings();

protected:
    void releaseUpEvent() override;
    void onPressStateChanged() override;
    void onFocusChanged() override;
    void onSizeChanged() override;
    void onEnter() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* source) override;

private:
    bool restsInNormalState() const;
    void updatePulse();
    void showPicture();

    RefPtr<Sprite> _renderer;
    RefPtr<Label> _title;
    std::string _normalName, _pressedName, _disabledName;
    TextureResType _textureType = TextureResType::Local;
    std::string _titleFont;
    float _titleFontSize = 14.f;
    bool _pressedActionEnabled = true;
    bool _idlePulse = false;
    bool _closeButton = false;
    // The scale the button rests at, taken when a pulse or zoom starts from rest.
    float _restScaleX = 1.f, _restScaleY = 1.f;
    bool _scaledAway = false;
};

}  // namespace engine::ui
