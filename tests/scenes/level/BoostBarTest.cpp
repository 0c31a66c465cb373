// The boost bar, the lanterns and the start power-ups and gifts of the level scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "scenes/level/ArcadeLevelLayerProbe.h"
#include "LevelPlayExtrasTest.h"
#include "board/ArcadeBubblesMode.h"
#include "board/Ball.h"
#include "board/Boost.h"
#include "codes/BoostTable.h"
#include "codes/TestBoostRow.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAtlas.h"
#include "services/Wallet.h"
#include "scenes/level/PurchaseBoostPopup.h"
#include "ui/ZerarozIvivirOdevIvod.h"

namespace {

class BoostBarTest : public LevelPlayExtrasTest {
protected:
    engine::Node* swapButton() const { return scene->GetBoostMenu()->getChildByTag(ArcadeLevelLayer::kSwapButtonTag); }
    bool lit(BoostTypes type) const {
        return type == BoostBomb ? scene->HasBombLantern() : scene->HasFireballLantern();
    }
    void light(BoostTypes type) {
        if (type == BoostBomb) {
            scene->BombLantern();
        } else {
            scene->FireballLantern();
        }
    }
    int bubblesWhere(bool (*test)(Ball*)) const {
        int n = 0;
        for (const auto& [row, cols] : scene->GetBubbles()) {
            for (const auto& [col, ball] : cols) n += ball && test(ball) ? 1 : 0;
        }
        return n;
    }
};

enum class Source { Lantern, Stock3, Stock0 };

const char* nameOf(Source source) {
    return source == Source::Lantern ? "lantern lit" : source == Source::Stock3 ? "stock 3" : "stock 0";
}

// {lantern lit, stock 3, stock 0} x {bomb, fireball}: what a click arms and what it costs, the bar
// after it, and a second click on the other button while the boost waits.
TEST_F(BoostBarTest, AClickArmsFromTheLanternOrTheStockOrOffersOne) {
    for (BoostTypes type : {BoostBomb, BoostFireball}) {
        for (Source source : {Source::Lantern, Source::Stock3, Source::Stock0}) {
            SCOPED_TRACE(std::string(type == BoostBomb ? "bomb, " : "fireball, ") + nameOf(source));
            TearDown();
            SetUp();
            play(1);
            const BoostTypes other = type == BoostBomb ? BoostFireball : BoostBomb;
            const char* key = type == BoostBomb ? "pressed_on_bomb_lantern" : "pressed_on_fireball_lantern";
            stock(type, source == Source::Stock0 ? 0 : 3);
            stock(other, 3);
            if (source == Source::Lantern) {
                light(type);
                runner.advance(0.5f);
                ASSERT_TRUE(scene->GetArrow(type)->isVisible());
            }
            click(type);
            runner.advance(0.2f);
            ZerarozIvivirOdevIvod* button = scene->GetBoostButton(type);
            if (source == Source::Stock0) {
                EXPECT_EQ(mode().GetCurrentBoost(), BoostNone);
                ASSERT_NE(scene->GetBoostPurchasePopup(), nullptr);
                EXPECT_TRUE(scene->GetBoostPurchasePopup()->m_isOpen);
                EXPECT_EQ(scene->GetBoostPurchasePopup()->m_product, type == BoostBomb ? ProductBomb : ProductFireball);
                EXPECT_TRUE(scene->IsPaused());
                EXPECT_FALSE(scene->GetBoostMenu()->isEnabled());
                continue;
            }
            EXPECT_EQ(mode().GetCurrentBoost(), type);
            if (source == Source::Lantern) {
                // Free: the stock stays, the lantern goes out and the bar stays up.
                EXPECT_EQ(stored(type), 3);
                EXPECT_FALSE(lit(type));
                EXPECT_EQ(scene->GetMeter(type)->getPercentage(), 0.f);
                EXPECT_TRUE(swapButton()->isVisible());
                EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(key, false));
                EXPECT_FALSE(scene->GetArrow(type)->isVisible());
            } else {
                EXPECT_EQ(stored(type), 2);
                EXPECT_FALSE(swapButton()->isVisible());
                EXPECT_EQ(button->getOpacity(), 0);
                EXPECT_FALSE(button->isEnabled());
            }
            click(other);
            EXPECT_EQ(mode().GetCurrentBoost(), type);
            EXPECT_EQ(stored(other), 3);
            // The shot's end (or a cancel) brings the bar back in 0.1 s.
            ASSERT_TRUE(mode().cancelActiveBoost());
            runner.advance(0.2f);
            EXPECT_TRUE(swapButton()->isVisible());
            EXPECT_EQ(button->getOpacity(), 255);
            EXPECT_TRUE(button->isEnabled());
            EXPECT_EQ(stored(type), 3);
        }
    }
}

// A boost that is only a new row of the table: the bar makes its lantern in its place with its
// meter, hint arrow and stock; with stock a click arms it and the aim takes its dots' colour, and
// with none a click opens the shop on its product and panel.
TEST_F(BoostBarTest, ABoostAddedAsARowGetsItsLanternAndItsShop) {
    const auto extra = static_cast<BoostTypes>(20);
    BoostRow added = TestLanternRow(extra);
    added.onEveryBar = true;
    added.take = BoostTake::Blast;
    added.dots = BoostDots::Fixed;
    added.dotColour = 0x123456;
    const ExtraBoostRow row(added);
    play(1);
    ZerarozIvivirOdevIvod* button = scene->GetBoostButton(extra);
    ZerarozIvivirOdevIvod* fireball = scene->GetBoostButton(BoostFireball);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(fireball, nullptr);
    EXPECT_FLOAT_EQ(button->getPositionX(), fireball->getPositionX());
    EXPECT_GT(button->getPositionY(), fireball->getPositionY());
    EXPECT_NE(scene->GetMeter(extra), nullptr);
    EXPECT_NE(scene->GetArrow(extra), nullptr);
    ASSERT_NE(scene->GetBoostCounter(extra), nullptr);
    EXPECT_EQ(scene->GetBoostCounter(extra)->GetKey(), "20_boost");
    stock(extra, 1);
    click(extra);
    EXPECT_EQ(mode().GetCurrentBoost(), extra);
    EXPECT_EQ(stored(extra), 0);
    scene->SetCannonRotation(10.f);
    EXPECT_EQ(scene->GetAimDots()[0]->getColor(), engine::Color3B(0x12, 0x34, 0x56));
    ASSERT_TRUE(mode().cancelActiveBoost());
    runner.advance(0.2f);
    stock(extra, 0);
    click(extra);
    runner.advance(1.f);
    PurchaseBoostPopup* popup = scene->GetBoostPurchasePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->m_isOpen);
    EXPECT_EQ(popup->m_product, ProductMoreShots);
    ASSERT_NE(popup->getChildByName("boost4_panel"), nullptr);
    EXPECT_TRUE(popup->getChildByName("boost4_panel")->isVisible());
    EXPECT_FALSE(popup->getChildByName("boost1_panel")->isVisible());
}

// A boost on the bar's list with no lantern pictures and no place gets no button (it used to take
// death row's pictures and place), and the lanterns keep theirs.
TEST_F(BoostBarTest, ABoostWithoutALanternGetsNoButton) {
    const auto extra = static_cast<BoostTypes>(20);
    BoostRow added = TestBoostRow(extra);
    added.onEveryBar = true;
    const ExtraBoostRow row(added);
    play(1);
    EXPECT_EQ(scene->GetBoostButton(extra), nullptr);
    EXPECT_EQ(scene->GetMeter(extra), nullptr);
    ASSERT_NE(scene->GetBoostButton(BoostBomb), nullptr);
    ASSERT_NE(scene->GetBoostButton(BoostFireball), nullptr);
    EXPECT_LT(scene->GetBoostButton(BoostBomb)->getPositionX(), scene->GetBoostButton(BoostFireball)->getPositionX());
}

// A boost with a lantern that this level's bar does not show (as multicolour and death row) keeps
// its stored stock, and the rules can arm it from there.
TEST_F(BoostBarTest, ALanternOffTheBarKeepsItsStockForTheRules) {
    const auto extra = static_cast<BoostTypes>(20);
    BoostRow added = TestLanternRow(extra);
    added.take = BoostTake::Row;
    const ExtraBoostRow row(added);
    {
        Boost bought(extra, nullptr, Boost::KeyFor(extra));
        bought.SetCount(2);
        bought.Save();
    }
    play(1);
    EXPECT_EQ(scene->GetBoostButton(extra), nullptr);
    ASSERT_NE(scene->GetBoostCounter(extra), nullptr);
    EXPECT_EQ(scene->GetBoostCounter(extra)->GetCount(), 2);
    ASSERT_TRUE(mode().ArmBoost(extra, false));
    EXPECT_EQ(mode().GetCurrentBoost(), extra);
    EXPECT_EQ(scene->GetBoostCounter(extra)->GetCount(), 1);
}

// With no stock and no lantern, buying in the popup arms the bought boost as the popup closes;
// closing it without buying arms nothing and lets play go on.
TEST_F(BoostBarTest, ThePurchasePopupBuysAndArmsOrClosesEmptyHanded) {
    for (BoostTypes type : {BoostBomb, BoostFireball}) {
        for (bool buy : {true, false}) {
            SCOPED_TRACE(std::string(type == BoostBomb ? "bomb, " : "fireball, ") + (buy ? "buy" : "close"));
            TearDown();
            SetUp();
            Wallet::getInstance()->SetCoinsCount(30);
            play(1);
            click(type);
            runner.advance(1.f);
            PurchaseBoostPopup* popup = scene->GetBoostPurchasePopup();
            ASSERT_NE(popup, nullptr);
            if (buy) {
                popup->PurchaseButtonClicked(nullptr, engine::ui::TouchEventType::Ended);
            } else {
                runner.keyRelease(engine::KeyCode::Back);
            }
            runner.advance(1.f);
            EXPECT_FALSE(popup->m_isOpen);
            EXPECT_FALSE(scene->IsPaused());
            if (buy) {
                EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 30 - (type == BoostBomb ? 10 : 12));
                EXPECT_EQ(mode().GetCurrentBoost(), type);
                EXPECT_EQ(stored(type), 0);
                EXPECT_FALSE(swapButton()->isVisible());
            } else {
                EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 30);
                EXPECT_EQ(mode().GetCurrentBoost(), BoostNone);
                EXPECT_TRUE(scene->GetBoostMenu()->isEnabled());
                EXPECT_TRUE(scene->GetBoostButton(type)->isEnabled());
            }
        }
    }
}

// Each play starts its counts at 0 without writing that over the stored stocks, and a boost armed
// from the stock and not fired comes back at a restart.
TEST_F(BoostBarTest, ARestartKeepsTheStoredStockAndGivesBackAnUnfiredBoost) {
    {
        Boost bought(BoostBomb, nullptr, Boost::KeyFor(BoostBomb));
        bought.SetCount(3);
        bought.Save();
    }
    play(1);
    EXPECT_EQ(scene->GetBoostItems().at(BoostBomb).counter->GetCount(), 0);
    EXPECT_EQ(stored(BoostBomb), 3);
    stock(BoostBomb, 3);
    click(BoostBomb);
    ASSERT_EQ(mode().GetCurrentBoost(), BoostBomb);
    ASSERT_EQ(stored(BoostBomb), 2);
    scene->newGameButtonClicked(nullptr);
    EXPECT_EQ(stored(BoostBomb), 3);
    EXPECT_EQ(mode().GetCurrentBoost(), BoostNone);
    ASSERT_TRUE(waitForInput());
    EXPECT_EQ(scene->GetBoostItems().at(BoostBomb).counter->GetCount(), 0);
    EXPECT_EQ(stored(BoostBomb), 3);
}

// The fireball meter at 6 and 7 popping shots in a row, the bomb lantern at 9 and 10 falls, as the
// rules engine's turn end lights them.
TEST_F(BoostBarTest, TheLanternsChargeAndLightAtTheirThresholds) {
    play(1);
    const float scale = scene->GetBoostButton(BoostFireball)->getBaseScaleX();
    struct Step {
        int burst;
        int falls;
        float fireballMeter;
        bool lit;
    };
    for (const Step& step : {Step{6, 9, 100.f * 6 / 7, false}, Step{7, 10, 100.f, true}}) {
        SCOPED_TRACE(step.burst);
        scene->DrawBurstSequence(step.burst);
        mode().ChargeLanternsForTest({step.burst, step.falls, 0, 0});
        mode().OnCurrentBallEnds();
        runner.advance(0.3f);
        EXPECT_NEAR(scene->GetMeter(BoostFireball)->getPercentage(), step.fireballMeter, 0.01f);
        EXPECT_EQ(scene->HasFireballLantern(), step.lit);
        EXPECT_EQ(scene->HasBombLantern(), step.lit);
        EXPECT_EQ(scene->GetMeter(BoostBomb)->getPercentage(), step.lit ? 100.f : 0.f);
        for (BoostTypes type : {BoostBomb, BoostFireball}) {
            const auto& item = scene->GetBoostItems().at(type);
            EXPECT_EQ(item.shine->getParent() == scene, step.lit) << type;
            EXPECT_FLOAT_EQ(item.button->getBaseScaleX(), step.lit ? 1.3f * scale : scale) << type;
        }
    }
    // A lit lantern's meter no longer follows the count.
    scene->DrawBurstSequence(2);
    runner.advance(0.3f);
    EXPECT_EQ(scene->GetMeter(BoostFireball)->getPercentage(), 100.f);
    // After the first use of a lantern its arrow never shows again.
    click(BoostFireball);
    ASSERT_TRUE(mode().cancelActiveBoost());
    scene->FireballLantern();
    EXPECT_FALSE(scene->GetArrow(BoostFireball)->isVisible());
}

// The playing scene with an empty board: no bubble can take a power-up.
class EmptyBoardScene : public LionTutorialLevelLayer {
public:
    void LoadBalls() override {}
};

// Start power-ups {2, 1, 0} fly onto the board with the touches off until they land; {0, 0, 0} leave
// the touches alone; and flights that find no bubble do not leave the touches off.
TEST_F(BoostBarTest, StartPowerupsFlyOntoTheBoard) {
    struct Case {
        const char* name;
        SExtraArcadePowerups powerups;
        bool emptyBoard;
        bool touchesOff;
    };
    for (const Case& c : {Case{"2 bombs, 1 multicolour", {2, 1, 0}, false, true}, Case{"none", {0, 0, 0}, false, false},
                          Case{"no bubble to take them", {2, 1, 0}, true, false}}) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        srand48(7);
        auto* layer = c.emptyBoard ? static_cast<LionTutorialLevelLayer*>(engine::createObject<EmptyBoardScene>(c.powerups, 1))
                                   : LionTutorialLevelLayer::create(c.powerups, 1);
        ASSERT_NE(layer, nullptr);
        engine::Scene* shown = engine::Scene::create();
        shown->addChild(layer);
        scene = layer;
        shown->setScene();
        EXPECT_EQ(layer->isTouchEnabled(), !c.touchesOff);
        engine::Director::getInstance()->runWithScene(shown);
        runner.advance(1.f);
        if (c.emptyBoard) continue;
        EXPECT_EQ(bubblesWhere([](Ball* b) { return b->GetIsBomb(); }), c.powerups.bombs);
        EXPECT_EQ(bubblesWhere([](Ball* b) { return b->GetColor() == ColorMulti; }), c.powerups.multiColors);
    }
}

// The gift table's chances, and what a drawn points gift and bomb gift give (draws forced by
// choosing the generator's seed).
TEST_F(BoostBarTest, GiftsAddPointsOrStock) {
    play(1);
    std::map<std::string, int> drawn;
    srand48(1);
    constexpr int kDraws = 49000;
    for (int i = 0; i < kDraws; ++i) ++drawn[ArcadeLevelLayerProbe(*scene).GetGifts().GetRandomGift()];
    const std::map<std::string, int> chances = {
        {"Boost 2 1", 2}, {"Boost 1 1", 2}, {"Points 3000", 31}, {"Points 5000", 10}, {"Points 20000", 4}};
    EXPECT_EQ(drawn.size(), chances.size());
    for (const auto& [gift, in49] : chances) {
        EXPECT_NEAR(drawn[gift], kDraws / 49 * in49, kDraws / 49 * in49 / 8) << gift;
    }
    auto force = [this](const std::string& gift) {
        for (long seed = 0;; ++seed) {
            srand48(seed);
            if (ArcadeLevelLayerProbe(*scene).GetGifts().GetRandomGift() == gift) {
                srand48(seed);
                return;
            }
        }
    };
    force("Points 20000");
    scene->FoundGift();
    EXPECT_EQ(mode().GetScore(), 20000);
    EXPECT_TRUE(scene->IsPaused());
    runner.advance(0.1f);
    EXPECT_GT(ArcadeLevelLayerProbe(*scene).GetStarBar()->getPercentage(), 0.f);
    force("Boost 1 1");
    scene->FoundGift();
    EXPECT_EQ(stored(BoostBomb), 1);
    // The popups show 2.4 s and then leave; play goes on.
    runner.advance(4.f);
    EXPECT_FALSE(scene->IsPaused());
}

// The picture of a boost gift: a button's picture, the rainbow's smaller one over the backdrop, and
// for magic bubbles, which have no button picture, a red bubble in an aura that spins and pulses,
// stars circling it without end.
TEST_F(BoostBarTest, GiftPictures) {
    play(1);
    constexpr float kHeight = 200.f;
    engine::RefPtr<engine::ui::Layout> place = engine::ui::Layout::create();
    place->setContentSize(engine::Size(kHeight, kHeight));
    scene->addChild(place.get());
    auto texture = [](engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string("-");
    };
    auto height = [](engine::Node* node) { return node->getBoundingBox().size.height; };
    struct Case {
        BoostTypes type;
        std::vector<std::string> pictures;  // in z order, the particles as "-"
    };
    const Case cases[] = {
        {BoostFireball, {"fireball_empty.png"}},
        {BoostRainbow, {"boost_bg.png", "rainbow_empty.png"}},
        {BoostMagicBubbles, {"boost_bg.png", "bubble_animations_l320_480.png", "aura.png", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A picture drawn before goes.
        ArcadeLevelLayer::DrawGiftPicture(place.get(), BoostBomb);
        ArcadeLevelLayer::DrawGiftPicture(place.get(), c.type);
        std::vector<engine::Node*> children(place->getChildren().begin(), place->getChildren().end());
        std::stable_sort(children.begin(), children.end(),
                         [](engine::Node* a, engine::Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
        std::vector<std::string> pictures;
        for (engine::Node* child : children) pictures.push_back(texture(child));
        ASSERT_EQ(pictures, c.pictures);
        EXPECT_NEAR(height(children.front()), kHeight, 0.5f);
        if (c.type == BoostRainbow) {
            EXPECT_NEAR(height(children[1]), 0.7f * kHeight, 0.5f);
        }
        if (c.type != BoostMagicBubbles) continue;
        engine::Node* red = children[1];
        engine::Node* aura = children[2];
        auto* stars = dynamic_cast<engine::ParticleSystem*>(children[3]);
        ASSERT_NE(stars, nullptr);
        EXPECT_NEAR(height(red), 0.6f * kHeight, 0.5f);
        EXPECT_FLOAT_EQ(aura->getScaleX(), 0.9f * red->getScaleX());
        EXPECT_EQ(aura->getOpacity(), 180);
        EXPECT_EQ(stars->getDuration(), engine::ParticleSystem::kDurationInfinity);
        EXPECT_NEAR(stars->getPosVar().x, red->getBoundingBox().size.width / 5.f, 0.01f);
        EXPECT_NEAR(stars->getStartRadius(), 0.3f * height(red), 0.01f);
        const float scale = aura->getScaleX();
        const float turned = aura->getRotation();
        runner.advance(1.f);
        EXPECT_NEAR(aura->getScaleX(), 1.1f * scale, 0.01f * scale);
        EXPECT_NE(aura->getRotation(), turned);
        runner.advance(1.f);
        EXPECT_NEAR(aura->getScaleX(), scale, 0.01f * scale);
    }
}

}  // namespace
