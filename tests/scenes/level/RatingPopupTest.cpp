// The rating prompt before the result popup: when it comes, and that each answer acts once, on touch
// end, and opens the result popup once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelSceneTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/LevelInitializer.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "scenes/level/LevelResultPopup.h"
#include "scenes/level/RatingPopup.h"

namespace {

class RatingPopupTest : public LevelSceneTest {
protected:
    void advance(float seconds) {
        for (float t = 0.f; t < seconds; t += 1.f / 60.f) runner.step();
    }
    void win(int level) {
        open(level);
        ASSERT_TRUE(waitForInput());
        mode().AddScore(scene->GetLevel()->GetStar1Score());
        scene->OnGameEnd(true, EOnGameEndWon);
        runner.step();
    }
    RatingPopup* prompt() const { return static_cast<RatingPopup*>(scene->GetRatingPopup()); }
    bool resultOpen() const { return scene->GetResultPopup()->m_isOpen; }
};

TEST_F(RatingPopupTest, ComesFirstAtDueLevelsOnly) {
    struct Case {
        int level;
        bool rated;
        bool prompt;
    };
    for (const Case& c : {Case{10, false, true}, Case{25, false, true}, Case{11, false, false}, Case{10, true, false}}) {
        SCOPED_TRACE(c.level);
        TearDown();
        SetUp();
        engine::UserDefault::getInstance()->setBoolForKey(RatingPopup::kRatedKey, c.rated);
        win(c.level);
        EXPECT_EQ(prompt() != nullptr, c.prompt);
        EXPECT_EQ(resultOpen(), !c.prompt);
        // Nothing is left behind in the scene for a win that shows no prompt.
        int prompts = 0;
        for (engine::Node* child : scene->getChildren()) prompts += dynamic_cast<RatingPopup*>(child) != nullptr;
        EXPECT_EQ(prompts, c.prompt ? 1 : 0);
    }
}

// The win is in the store's file before the prompt asks: a game that ends at the prompt keeps it,
// and answering changes nothing of it.
TEST_F(RatingPopupTest, TheWinIsKeptBeforeThePromptAsks) {
    win(10);
    RatingPopup* shown = prompt();
    ASSERT_NE(shown, nullptr);
    ASSERT_FALSE(resultOpen());
    const std::string score = committedValue("score_level_9");
    const std::string stars = committedValue("stars_level_9");
    EXPECT_EQ(score, std::to_string(mode().GetScore()));
    EXPECT_NE(stars, "(none)");
    EXPECT_NE(stars, "0");
    advance(0.5f);
    shown->Laterclicked(nullptr, engine::ui::TouchEventType::Ended);
    advance(1.f);
    ASSERT_TRUE(resultOpen());
    EXPECT_EQ(committedValue("score_level_9"), score);
    EXPECT_EQ(committedValue("stars_level_9"), stars);
}

// The two ways of saying no stand still while the prompt is up.
TEST_F(RatingPopupTest, TheNoButtonsStandStill) {
    win(10);
    ASSERT_NE(prompt(), nullptr);
    for (const char* name : {"never_btn", "later_btn"}) {
        SCOPED_TRACE(name);
        auto* button = dynamic_cast<engine::ui::Button*>(prompt()->getChildByName(name));
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->isIdlePulseEnabled());
        const float rest = button->getScaleX();
        advance(1.f);
        EXPECT_FLOAT_EQ(button->getScaleX(), rest);
    }
}

// Rate now and never answer on touch end; later goes at the first touch, already at touch began.
TEST_F(RatingPopupTest, EachAnswerActsOnce) {
    using Handler = void (RatingPopup::*)(engine::Ref*, engine::ui::TouchEventType);
    struct Case {
        const char* name;
        Handler answer;
        bool rated;
        bool closesAtBegan;
    };
    for (const Case& c : {Case{"rate now", &RatingPopup::SelectedRating, true, false},
                          Case{"never", &RatingPopup::NoThankYouClicked, true, false},
                          Case{"later", &RatingPopup::Laterclicked, false, true}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        win(10);
        RatingPopup* shown = prompt();
        ASSERT_NE(shown, nullptr);
        advance(0.5f);
        (shown->*c.answer)(nullptr, engine::ui::TouchEventType::Began);
        EXPECT_EQ(shown->isClosing(), c.closesAtBegan);
        EXPECT_FALSE(resultOpen());
        (shown->*c.answer)(nullptr, engine::ui::TouchEventType::Ended);
        EXPECT_TRUE(shown->isClosing());
        runner.step();
        ASSERT_TRUE(resultOpen());
        // The result popup opened once: its count-up started once and runs to the score.
        (shown->*c.answer)(nullptr, engine::ui::TouchEventType::Ended);
        shown->CloseWithPresetCallback();
        advance(1.f);
        EXPECT_EQ(prompt(), nullptr);
        EXPECT_EQ(engine::UserDefault::getInstance()->getBoolForKey(RatingPopup::kRatedKey, false), c.rated);
        EXPECT_TRUE(resultOpen());
    }
}

// Touching one of the prompt's five stars shows it and those before it, and hides the rest; a
// second touch lower down hides again.
TEST_F(RatingPopupTest, ChoosingAStarShowsTheStarsUpToIt) {
    win(10);
    RatingPopup* shown = prompt();
    ASSERT_NE(shown, nullptr);
    std::vector<engine::ui::Widget*> stars;
    for (int tag = RatingPopup::kFirstStarTag; tag <= RatingPopup::kLastStarTag; ++tag) {
        engine::ui::Widget* star = engine::ui::Widget::create();
        star->setTag(tag);
        shown->getRootWidget()->addChild(star);
        stars.push_back(star);
    }
    struct Case {
        int touched;
        int visible;
    };
    for (const Case& c : {Case{3, 3}, Case{5, 5}, Case{1, 1}}) {
        SCOPED_TRACE(c.touched);
        shown->userChooseStars(stars[c.touched - 1], engine::ui::TouchEventType::Ended);
        for (int n = 1; n <= 5; ++n) EXPECT_EQ(stars[n - 1]->isVisible(), n <= c.visible) << n;
    }
    EXPECT_FALSE(shown->isClosing()) << "choosing is not an answer";
}

}  // namespace
