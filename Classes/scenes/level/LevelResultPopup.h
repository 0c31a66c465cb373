#pragma once
// The popup at the end of every play ("win_game.json"): the level, the score counted up after a win
// with the stars appearing one by one (a touch on the friends panel finishes it at once), or the
// final score after a loss; Replay, Next (after a win with a level to follow) and Share. Built once
// per scene and filled anew at each end; it stands off the scene while closed. Replay and Next run
// their continuation once, as the close starts; the close button and Back run the close callback.
#include <functional>
#include <memory>

#include "engine/Geometry.h"
#include "ui/BasePopUp.h"

namespace engine::ui {
class TextAtlas;
}

class FriendsScoresPanel;

class LevelResultPopup : public BasePopUp {
public:
    static constexpr const char* kLayout = "win_game.json";
    static constexpr float kCountInterval = 0.016f;
    static constexpr int kCountStep = 150;
    static constexpr int kCountStepAboveStar3 = 350;

    struct SHandlers {
        Callback replay;
        Callback next;
        Callback share;
        // The close button and Back.
        Callback closed;
        // A popup of the scene's own (the share error) opens over this one, and has closed.
        Callback secondaryOpened;
        Callback secondaryClosed;
    };
    struct SResult {
        int level = 1;
        int score = 0;
        int star1 = 0;
        int star2 = 0;
        int star3 = 0;
        bool won = false;
        // Won: Next is offered. Lost: the replay button sits beside the place of Next, else centred.
        bool nextShown = false;
        // Coins the win paid (0: the coins panel stays hidden).
        int coins = 0;
        // Goal types 3 and 4: the dolls saved; negative for other goals.
        int dollsSaved = -1;
    };

    // Not on the parent until it opens; null when the layout cannot be read.
    static LevelResultPopup* Create(engine::Node* parent, const SHandlers& handlers);

    // Fills the popup and opens it without motion; after a win the count-up starts 0.2 s later.
    void Show(const SResult& result);
    void updateEndLevelScore(float dt);
    // The buttons' and the friends panel's touch handlers; the buttons act on touch end.
    void ReplayLevelClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void NextLevelClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void BragClicked(engine::Ref* sender, engine::ui::TouchEventType type);
    void StopEndLevelScore(engine::Ref*, engine::ui::TouchEventType) { StopEndLevelScore(); }
    // Finishes the count-up at once: the final score and every star it earns.
    void StopEndLevelScore();
    // Steps aside, deaf to touch and keys, for a popup over it (true); back in place and usable (false).
    void StepAsideForSecondary(bool aside);

    bool IsCounting() const { return m_counting; }
    int GetShownScore() const { return m_shownScore; }
    // Full stars visible.
    int GetShownStars() const;
    const SResult& GetResult() const { return m_result; }
    FriendsScoresPanel* GetFriends() const { return m_friends.get(); }

    LevelResultPopup();
    ~LevelResultPopup() override;

private:
    bool setUp(engine::Node* parent, const SHandlers& handlers);
    void onButton(const Callback& continuation, engine::ui::TouchEventType type);
    void startCount();
    void showStar(int star, bool animated);
    void stopSound();
    void setScoreText(int score);
    int starsFor(int score) const;

    SHandlers m_handlers;
    SResult m_result;
    engine::ui::Widget* m_replayButton = nullptr;
    engine::ui::Widget* m_nextButton = nullptr;
    engine::ui::Widget* m_shareButton = nullptr;
    engine::Vec2 m_replayButtonPos;
    engine::Vec2 m_nextButtonPos;
    engine::ui::Widget* m_fullStars[3] = {nullptr, nullptr, nullptr};
    engine::ui::Widget* m_emptyStars[3] = {nullptr, nullptr, nullptr};
    engine::ui::TextAtlas* m_scoreLabel = nullptr;
    int m_shownScore = 0;
    int m_starsShown = 0;
    bool m_counting = false;
    unsigned m_countSoundId = 0;
    bool m_soundPlaying = false;
    std::unique_ptr<FriendsScoresPanel> m_friends;
};
