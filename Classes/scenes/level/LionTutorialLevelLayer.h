#pragma once
// The level scene in which every level is played: the arcade scene, with the first two bubbles of
// levels 3, 13 and 44 in the colour of the level's featured bubbles, and level 44's bottom bubble
// slimed once the board is filled. It also holds a guided tutorial, keyed by level number, that no
// level starts: hinted cells, a popup per step, a dimming spotlight with a line of text, and a
// bobbing arrow at the boost shop's buy button.
#include <deque>
#include <string>

#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"
#include "scenes/level/ArcadeLevelLayer.h"
#include "scenes/level/HighlightLayer.h"

class LionTutorialLevelLayer : public ArcadeLevelLayer {
public:
    // A queued draw without a script.
    static constexpr int kNoScript = -10;

    // A scene that plays level `level` once set up (setScene).
    static LionTutorialLevelLayer* create(const SExtraArcadePowerups& powerups, int level);
    static engine::Scene* createScene(const SExtraArcadePowerups& powerups, int level);
    static void PreloadCaching() {}

    // The scripted layout colour of the next draw, as this play's level shuffled it; else a colour
    // still on the board.
    int GetNewColor() override;
    bool IsRandomGift(int) override { return false; }
    void Wakeup() override {}
    void setScene() override;
    // A new play with the tutorial's overlays gone and the first draws scripted for `level`.
    void StartPlay(int level) override;

    const std::deque<int>& GetScriptedColors() const { return m_scriptedColors; }

    // --- the tutorial mode (LionTutorialLevelLayerTutorial.cpp) ---
    // A tutorial step is a level number; this one is none.
    static constexpr int kNoTutorial = 49;
    static constexpr const char* kTutorialLayout = "popup_tutorial.json";
    // Where the tutorial's dim, its text and its popup lie.
    static constexpr int kHighlightZOrder = BasePopUp::kPopupZOrder - 2;
    static constexpr int kHighlightTextZOrder = BasePopUp::kPopupZOrder - 1;
    // The highlight text: how long it fades in or out, and its pulse between half and full opacity.
    static constexpr float kTextFadeSeconds = 0.4f;
    static constexpr float kTextPulseSeconds = 0.6f;
    static constexpr uint8_t kTextPulseLow = 128;
    // The purchase arrow bobs by this part of its height, each way in kArrowBobSeconds.
    static constexpr float kArrowBob = 0.25f;
    static constexpr float kArrowBobSeconds = 0.4f;

    // Enters a step: marks its hint cells or slimes its bubbles, opens its popup, or finishes.
    void SetTutorialState(int state);
    int GetTutorialState() const { return m_tutorialState; }
    bool IsTutorialFinished() const { return m_tutorialFinished; }
    // The centred popup of a step that has one (6 and 23); other kinds make none.
    void CreateTutorialPopup(int kind);
    // Opens the popup made last, the boost bar and the board's touches off until its Play.
    void OpenTutorialPopup();
    void OnTutorialPopupPlay(engine::Ref* sender, engine::ui::TouchEventType event);
    // The popup's Play: the button stops taking touches, the board and the boost bar take them again.
    void TutorialPlayButtonClicked();
    BasePopUp* GetTutorialPopup() const { return m_tutorialPopup.get(); }
    int GetTutorialPopupKind() const { return m_tutorialPopupKind; }
    // The boost shop for `type`, with an arrow bobbing over its buy button; pressing it closes the shop.
    void OpenTutorialPurchasePopup(BoostTypes type);
    void PurchaseButtonClicked(engine::Ref* sender, engine::ui::TouchEventType event);
    void BobPurchaseArrow();
    engine::Sprite* GetPurchaseArrow() const { return m_purchaseArrow.get(); }
    // The game's features back, the level music back if the tutorial paused it, the step stored as done.
    void SetTutorialDone();
    bool IsDoneTutorial() const { return false; }
    void ClearAllHints();
    // Pauses the level music for the tutorial, or resumes what it paused.
    void ToggleTutorialBackgroundMusic();
    bool IsTutorialMusicPaused() const { return m_tutorialMusicPaused; }
    // Touches off; after `delay` the dim comes in with its spotlight on the step's hinted cells (the
    // cannon without any), then the step's text under it (touches come back with it).
    void ShowTutorialDelay(float delay);
    // Fades `text` in over the dim, touches off until it is in; it then pulses.
    void ShowHLText(const std::string& text);
    // Fades the text and the dim out.
    void HideHLText();
    HighlightLayer* GetHighlightLayer() const { return m_highlightLayer.get(); }
    engine::Label* GetHighlightText() const { return m_highlightText.get(); }
    // The step's line of text over the dim; empty for a step without one.
    static std::string TutorialText(int state);
    // A boost button's click: its type is kept, then the arcade scene handles it.
    using ArcadeLevelLayer::OnBoostClicked;
    virtual void OnBoostClicked(engine::Ref* sender);
    BoostTypes GetTutorialBoost() const { return m_tutorialBoost; }

    LionTutorialLevelLayer() = default;
    ~LionTutorialLevelLayer() override;

private:
    // Queues the scripted first draws of `level`, if it has any.
    void initRandomColors(int level);
    void furtherBubblesChanges();

    // A restart leaves no popup, dim, text or arrow of the tutorial over the new play.
    void clearTutorialOverlays();
    // The world point and size of the step's spotlight.
    void tutorialFocus(engine::Vec2& at, engine::Size& size);

    std::deque<int> m_scriptedColors;
    int m_tutorialState = kNoTutorial;
    bool m_tutorialFinished = false;
    engine::RefPtr<BasePopUp> m_tutorialPopup;
    int m_tutorialPopupKind = 0;
    engine::RefPtr<engine::Sprite> m_purchaseArrow;
    bool m_tutorialMusicPaused = false;
    engine::RefPtr<HighlightLayer> m_highlightLayer;
    engine::RefPtr<engine::Label> m_highlightText;
    BoostTypes m_tutorialBoost = BoostNone;
};
