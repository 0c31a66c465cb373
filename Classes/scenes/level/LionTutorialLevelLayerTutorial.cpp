// The playing scene's tutorial mode: steps keyed by level number that mark hint cells, slime
// bubbles, open a popup or finish the tutorial; the dim with its spotlight and text; the arrow at
// the boost shop's buy button. No level enters it yet.
#include "scenes/level/LionTutorialLevelLayer.h"

#include <algorithm>
#include <utility>

#include "app/FBUserDefault.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BubblesNode.h"
#include "codes/GridMeasures.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/Director.h"
#include "engine/FadeTo.h"
#include "engine/MoveBy.h"
#include "engine/RemoveSelf.h"
#include "engine/RepeatForever.h"
#include "engine/Sequence.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "levels/LevelsFactory.h"
#include "scenes/level/PurchaseBoostPopup.h"
#include "ui/BasePopUp.h"

namespace {

// What a step's popup shows: its two lines, its image and the circle behind it.
struct TutorialPopupContent {
    int kind;
    const char* line1;
    const char* line2;
    const char* image;
    const char* circle;
};

// Each row feeds two displays: CreateTutorialPopup puts the two lines and pictures into the
// layout, and TutorialText joins the same two lines for the text over the dim. A step with a row
// here therefore gets both.
constexpr TutorialPopupContent kPopups[] = {
    {6, "Drop at least 10 bubbles", "at once for a cotton candy!", "tutorial_cotton_candy.png",
     "tutorial_circle_candy.png"},
    {23, "Make a 7 hits combo", "to get a fireball", "tutorial_fireball.png", "tutorial_circle_fireball.png"},
};

// A linear search by step number. The pointer leads into the constant table, so it stays valid and
// needs no release; null means that the step has neither a popup nor a text.
const TutorialPopupContent* popupOf(int kind) {
    for (const TutorialPopupContent& content : kPopups) {
        if (content.kind == kind) return &content;
    }
    return nullptr;
}

// The cells a step marks as hints, as (row, column): step 6 the row under the board's last full
// one, right to left; step 9 a block of nine in the middle of rows 5 to 7.
std::vector<std::pair<int, int>> hintCellsOf(int state) {
    // Other steps get an empty list, so a caller's loop over it does nothing.
    std::vector<std::pair<int, int>> cells;
    if (state == 6) {
        for (int col = kBoardColumns - 1; col >= 0; --col) cells.emplace_back(13, col);
    } else if (state == 9) {
        for (int row = 5; row <= 7; ++row) {
            for (int col = 4; col <= 6; ++col) cells.emplace_back(row, col);
        }
    }
    return cells;
}

// Step 38 slimes five bubbles in the middle of row 4.
constexpr int kSlimeRow = 4;
// Columns 3 to 7: the loop in SetTutorialState stops before 3 + 5 = 8.
constexpr int kSlimeFirstColumn = 3;
constexpr int kSlimeCount = 5;

}  // namespace

// The step number is stored before anything else, because ShowTutorialDelay looks its text up from
// it later. Hints marked by one step are not cleared on entering the next; within this switch only
// step 22 clears them.
void LionTutorialLevelLayer::SetTutorialState(int state) {
    m_tutorialState = state;
    switch (state) {
        case 6:
        case 9:
            for (const auto& [row, col] : hintCellsOf(state)) {
                Ball* ball = GetBubbleAtIndex(row, col, false);
                // A cell without a ball, or with a ball whose colour is zero or less, is passed
                // over, so a step can be entered on a board that is partly shot away.
                if (ball && ball->GetColor() > 0) ball->SetIsHint(true);
            }
            CreateTutorialPopup(state);
            OpenTutorialPopup();
            break;
        case 38:
            for (int col = kSlimeFirstColumn; col < kSlimeFirstColumn + kSlimeCount; ++col) {
                Ball* ball = GetBubbleAtIndex(kSlimeRow, col, false);
                if (ball && ball->GetColor() > 0) ball->SetIsSlime(true);
            }
            break;
        case 11:
        case 13:
        case 36:
        case 40:
        case 42:
        case 44:
            // For a step without a row in kPopups nothing new is made. If no popup was made
            // earlier either, OpenTutorialPopup returns before it locks the touches.
            CreateTutorialPopup(state);
            OpenTutorialPopup();
            break;
        case 22:
            ClearAllHints();
            SetTutorialDone();
            break;
        case 24:
            // Step 24 is the one that ends the whole tutorial. It falls through on purpose, since
            // it must also be stored as done like the steps below it.
            m_tutorialFinished = true;
            [[fallthrough]];
        case 8:
        case 10:
        case 12:
        case 25:
        case 37:
        case 41:
        case 43:
        case 45:
            SetTutorialDone();
            break;
        // Any other number, kNoTutorial included, only changes the stored step.
        default:
            break;
    }
}

// Builds the popup and fills it from the table but does not open it; OpenTutorialPopup does that
// and takes the touches away. An unknown kind returns before the old popup is touched.
void LionTutorialLevelLayer::CreateTutorialPopup(int kind) {
    const TutorialPopupContent* content = popupOf(kind);
    if (!content) return;
    if (m_tutorialPopup) {
        // The previous popup is discarded before its reference is dropped, so that two tutorial
        // popups never hang on the layer through this method.
        m_tutorialPopup->Discard();
        m_tutorialPopup = nullptr;
    }
    BasePopUp* popup = BasePopUp::CreateCentral(
        this, kTutorialLayout, "",
        [this] {
            // Back closes it as Play does: play must not stay locked.
            setTouchEnabled(true);
            if (m_boostMenu) m_boostMenu->setEnabled(true);
        },
        nullptr, false, false, false);
    // The member is already null at this point if there was an old popup, so a failed creation
    // leaves OpenTutorialPopup with nothing to open and the board stays playable.
    if (!popup) return;
    m_tutorialPopup = popup;
    m_tutorialPopupKind = kind;
    const engine::Vec2 margins = SharedMembers::getInstance()->m_popupMargins;
    popup->ResizeThePopupDueToLackOfSpace(margins.x, margins.y);
    // Each child is looked up by name and checked for its type. A layout that lacks one, or has
    // another kind of widget under that name, keeps its own content there instead of crashing.
    if (auto* line = dynamic_cast<engine::ui::Text*>(popup->getChildByName("tutorial_line1"))) {
        line->setString(content->line1);
    }
    if (auto* line = dynamic_cast<engine::ui::Text*>(popup->getChildByName("tutorial_line2"))) {
        line->setString(content->line2);
    }
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(popup->getChildByName("tutorial_img"))) {
        image->loadTexture(content->image);
    }
    if (auto* circle = dynamic_cast<engine::ui::ImageView*>(popup->getChildByName("tutorial_circle"))) {
        circle->loadTexture(content->circle);
    }
    if (engine::ui::Widget* play = popup->getChildByName("play_btn")) {
        play->addTouchEventListener([this](engine::Ref* sender, engine::ui::TouchEventType event) {
            OnTutorialPopupPlay(sender, event);
        });
        play->setTouchEnabled(true);
    }
    addChild(popup, BasePopUp::kPopupZOrder);
}

void LionTutorialLevelLayer::OpenTutorialPopup() {
    // Without a popup nothing would give the touches back.
    if (!m_tutorialPopup || m_tutorialPopup->m_isOpen) return;
    // Both locks are set before the popup opens. They are undone in TutorialPlayButtonClicked, or
    // in the callback given to CreateCentral when the popup is closed by Back.
    if (m_boostMenu) m_boostMenu->setEnabled(false);
    setTouchEnabled(false);
    m_tutorialPopup->Open();
}

void LionTutorialLevelLayer::OnTutorialPopupPlay(engine::Ref*, engine::ui::TouchEventType event) {
    if (event == engine::ui::TouchEventType::Ended) TutorialPlayButtonClicked();
}

// Play acts only while the popup is showing. The button is switched off first, so a second tap
// during the closing motion cannot run this again, and the board and boost bar are released here
// directly rather than left to the callback set at creation.
void LionTutorialLevelLayer::TutorialPlayButtonClicked() {
    if (!BasePopUp::IsShowing(m_tutorialPopup.get())) return;
    if (engine::ui::Widget* play = m_tutorialPopup->getChildByName("play_btn")) play->setTouchEnabled(false);
    setTouchEnabled(true);
    if (m_boostMenu) m_boostMenu->setEnabled(true);
    m_tutorialPopup->Close(nullptr);
}

// The arcade scene opens the shop; this method then adds the arrow and takes over the buy button.
// Without a popup, a button or the arrow picture it stops early, and the button then keeps the
// listener it had.
void LionTutorialLevelLayer::OpenTutorialPurchasePopup(BoostTypes type) {
    OpenBoostPurchase(type);
    if (!m_boostPurchasePopup) return;
    engine::ui::Widget* buy = m_boostPurchasePopup->getChildByName("buy_btn");
    if (!buy) return;
    // Replacing the reference alone would not take the old arrow off the screen, since its parent
    // button holds it too.
    if (m_purchaseArrow) m_purchaseArrow->removeFromParentAndCleanup(true);
    m_purchaseArrow = engine::Sprite::create("tutorial_arrow.png");
    if (!m_purchaseArrow) return;
    // On the button itself, so that it comes and goes with the shop's motion; the picture points up
    // (for the lanterns' turned arrows), so it is flipped to point down at the button.
    m_purchaseArrow->setFlippedY(true);
    const engine::Size size = buy->getContentSize();
    // The anchor is the arrow's bottom centre, placed at the middle of the button's top edge: on a
    // button of 200 by 80 the arrow stands at (100, 80).
    m_purchaseArrow->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    m_purchaseArrow->setPosition(engine::Vec2(size.width / 2, size.height));
    buy->addChild(m_purchaseArrow.get(), 10);
    BobPurchaseArrow();
    // From here a tap leads to this scene's handler, which closes the shop without starting a
    // purchase.
    buy->addTouchEventListener([this](engine::Ref* sender, engine::ui::TouchEventType event) {
        PurchaseButtonClicked(sender, event);
    });
}

// The moves are relative and cancel out, so the arrow returns to its place after each round: one
// 80 high rises 20 in 0.4 seconds and sinks 20 in the next 0.4. Running actions are stopped first,
// otherwise a second call would add two bobs together.
void LionTutorialLevelLayer::BobPurchaseArrow() {
    if (!m_purchaseArrow) return;
    const float rise = kArrowBob * m_purchaseArrow->getContentSize().height;
    m_purchaseArrow->stopAllActions();
    m_purchaseArrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::MoveBy::create(kArrowBobSeconds, engine::Vec2(0.f, rise)),
                                  engine::MoveBy::create(kArrowBobSeconds, engine::Vec2(0.f, -rise))})));
}

void LionTutorialLevelLayer::PurchaseButtonClicked(engine::Ref*, engine::ui::TouchEventType event) {
    if (event != engine::ui::TouchEventType::Ended || !m_boostPurchasePopup) return;
    PurchaseBoostPopup* popup = m_boostPurchasePopup.get();
    // A tap that arrives while the shop is no longer showing is dropped, so the closing below is
    // not started twice.
    if (!popup->IsShowing()) return;
    if (m_purchaseArrow) {
        m_purchaseArrow->removeFromParentAndCleanup(true);
        m_purchaseArrow = nullptr;
    }
    // The button sells again the next time the shop opens.
    if (engine::ui::Widget* buy = popup->getChildByName("buy_btn")) {
        // The lambda holds the popup as a plain pointer; it is stored on that popup's own button,
        // and a counted reference there would make the popup keep itself alive.
        buy->addTouchEventListener([popup](engine::Ref* sender, engine::ui::TouchEventType type) {
            popup->PurchaseButtonClicked(sender, type);
        });
    }
    popup->CloseWithPresetCallback();
}

// The step is stored under the played level less one, not under m_tutorialState: on level 10 the
// index is 9. The music call is guarded because it is a toggle and would pause the music if the
// tutorial had not paused it.
void LionTutorialLevelLayer::SetTutorialDone() {
    EnableAllGameFeatures(true);
    if (m_tutorialMusicPaused) ToggleTutorialBackgroundMusic();
    FBUserDefault::getInstance()->setTutorialDone(PlayedLevel() - 1, 1);
}

void LionTutorialLevelLayer::ClearAllHints() {
    for (auto& [row, cells] : GetBubbles()) {
        for (auto& [col, ball] : cells) {
            if (ball) ball->SetIsHint(false);
        }
    }
}

void LionTutorialLevelLayer::ToggleTutorialBackgroundMusic() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (m_tutorialMusicPaused) {
        m_tutorialMusicPaused = false;
        // The flag is cleared even when music is switched off in the settings, so that the next
        // call pauses again; the music itself resumes only if the player still wants it.
        if (SharedMembers::getInstance()->GetIfMusic()) audio->resumeBackgroundMusic();
        return;
    }
    m_tutorialMusicPaused = true;
    audio->pauseBackgroundMusic();
}

// Step 6 gives "Drop at least 10 bubbles at once for a cotton candy!". An empty result tells
// ShowTutorialDelay to give the touches back without a text.
std::string LionTutorialLevelLayer::TutorialText(int state) {
    const TutorialPopupContent* content = popupOf(state);
    return content ? std::string(content->line1) + " " + content->line2 : std::string();
}

// Takes the box around the centres of all hinted balls and widens it by one diameter on each side.
// With a diameter of 40 and centres from (100, 300) to (180, 360), the spot is centred at (140,
// 330) and measures 160 by 140. Without hints it is a square of 2.5 diameters, here 100, at the
// cannon.
void LionTutorialLevelLayer::tutorialFocus(engine::Vec2& at, engine::Size& size) {
    const float d = static_cast<float>(diameter());
    bool any = false;
    engine::Vec2 low, high;
    for (auto& [row, cells] : GetBubbles()) {
        for (auto& [col, ball] : cells) {
            if (!ball || !ball->GetIsHint() || !ball->GetSprite() || !m_bubblesNode) continue;
            const engine::Vec2 p = m_bubblesNode->convertToWorldSpace(ball->GetSprite()->getPosition());
            // The first ball sets both corners; starting from a zero vector instead would stretch
            // the box to the world's origin.
            low = any ? engine::Vec2(std::min(low.x, p.x), std::min(low.y, p.y)) : p;
            high = any ? engine::Vec2(std::max(high.x, p.x), std::max(high.y, p.y)) : p;
            any = true;
        }
    }
    if (!any) {
        at = GetCannonPosition();
        size = engine::Size(2.5f * d, 2.5f * d);
        return;
    }
    at = (low + high) * 0.5f;
    size = engine::Size(high.x - low.x + 2.f * d, high.y - low.y + 2.f * d);
}

// Touches stay off through the delay, and each way out gives them back: no layer, no text, or the
// end of the text's fade in ShowHLText.
void LionTutorialLevelLayer::ShowTutorialDelay(float delay) {
    setTouchEnabled(false);
    if (!m_highlightLayer) {
        m_highlightLayer = HighlightLayer::create();
        if (!m_highlightLayer) {
            setTouchEnabled(true);
            return;
        }
        addChild(m_highlightLayer.get(), kHighlightZOrder);
    }
    engine::Vec2 at;
    engine::Size size;
    // The spot is measured now, not after the delay, so hints must be marked before this call. The
    // layer is reused between steps, which is why the spot is set anew each time.
    tutorialFocus(at, size);
    m_highlightLayer->SetSpot(m_highlightLayer->convertToNodeSpace(at), size);
    m_highlightLayer->Show(delay, [this] {
        // The text is looked up when the dim is in, so a step entered during the delay shows its
        // own line.
        const std::string text = TutorialText(m_tutorialState);
        if (text.empty()) {
            setTouchEnabled(true);
        } else {
            ShowHLText(text);
        }
    });
}

void LionTutorialLevelLayer::ShowHLText(const std::string& text) {
    setTouchEnabled(false);
    if (m_highlightText) m_highlightText->removeFromParentAndCleanup(true);
    const engine::Size win = window();
    // Font and line width follow the window: at a width of 640 the font is 35.2 and lines wrap at
    // 544.
    m_highlightText = engine::Label::createWithTTF(text, SharedFiles::getInstance()->GetTutorialFont(),
                                                   0.055f * win.width, engine::Size(0.85f * win.width, 0.f),
                                                   engine::TextHAlignment::Center);
    if (!m_highlightText) {
        setTouchEnabled(true);
        return;
    }
    m_highlightText->enableOutline(engine::Color4B(0, 0, 0, 255), 3);
    // Between the board and the cannon, where no bubble is under it.
    m_highlightText->setPosition(engine::Vec2(win.width / 2, 0.42f * win.height));
    m_highlightText->setOpacity(0);
    addChild(m_highlightText.get(), kHighlightTextZOrder);
    // A plain pointer is enough, as the action runs on the label itself; a counted reference
    // inside it would tie the label to its own action.
    engine::Label* label = m_highlightText.get();
    label->runAction(engine::Sequence::create(
        {engine::FadeTo::create(kTextFadeSeconds, 255), engine::CallFunc::create([this, label] {
             setTouchEnabled(true);
             // The pulse starts only after the fade in has ended, since both drive the opacity:
             // 255 to 128 and back takes 1.2 seconds.
             label->runAction(engine::RepeatForever::create(
                 engine::Sequence::create({engine::FadeTo::create(kTextPulseSeconds, kTextPulseLow),
                                           engine::FadeTo::create(kTextPulseSeconds, 255)})));
         })}));
}

void LionTutorialLevelLayer::HideHLText() {
    if (m_highlightText) {
        engine::Label* label = m_highlightText.get();
        // Stops the endless pulse, which would fight the fade out, and also a fade in that is
        // still running, together with its callback.
        label->stopAllActions();
        label->runAction(engine::Sequence::create(
            {engine::FadeTo::create(kTextFadeSeconds, 0), engine::RemoveSelf::create()}));
        // The label stays on the layer until its fade ends and then removes itself. Forgetting it
        // now lets ShowHLText put up a new text meanwhile.
        m_highlightText = nullptr;
    }
    if (m_highlightLayer) m_highlightLayer->Hide();
    // A text hidden before it was in leaves touches on.
    setTouchEnabled(true);
}

// Unlike HideHLText, this takes the text away at once, without a fade. Touches come on last,
// whichever overlay had switched them off; the stored step and the music flag are left alone.
void LionTutorialLevelLayer::clearTutorialOverlays() {
    if (BasePopUp::IsShowing(m_tutorialPopup.get())) {
        m_tutorialPopup->CloseWithPresetCallback();
    }
    if (m_purchaseArrow) {
        m_purchaseArrow->removeFromParentAndCleanup(true);
        m_purchaseArrow = nullptr;
    }
    if (m_highlightText) {
        m_highlightText->removeFromParentAndCleanup(true);
        m_highlightText = nullptr;
    }
    if (m_highlightLayer) m_highlightLayer->Hide(true);
    setTouchEnabled(true);
}

void LionTutorialLevelLayer::OnBoostClicked(engine::Ref* sender) {
    // The menu item's tag carries the boost type. A sender of another kind leaves the type of the
    // last click in place, and the click still goes on to the arcade scene.
    if (auto* item = dynamic_cast<engine::MenuItem*>(sender)) m_tutorialBoost = static_cast<BoostTypes>(item->getTag());
    ArcadeLevelLayer::OnBoostClicked(sender, false);
}
