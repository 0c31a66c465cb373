/*
 * Plays an animated comic once and then moves to another scene. createScene only puts the layer in
 * a scene and remembers what follows; setScene builds the picture, the progress bar and the skip
 * button and starts the animation. The end can come from the skip button, a double tap or the last
 * movement, and all three meet in comicsEnded, which acts only once. From there a fade to black
 * leads to the scene change.
 */
#include "scenes/frontend/ComicsLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "effects/comics2015_ExportJson.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/MoveBy.h"
#include "engine/MoveTo.h"
#include "engine/ScaleBy.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TransitionFade.h"
#include "scenes/frontend/LevelsMapLayer.h"

using engine::Vec2;

namespace {

constexpr const char* kTag = "comics";
constexpr const char* kArmature = "comics2015";
// Must match the number of sheet files, which are numbered from 0.
constexpr int kSheets = 5;
// The bar runs on this fixed time and is not tied to the animation, so a change to the comic's
// length has to be made here too.
constexpr float kBarSeconds = 31.f;

}  // namespace

ComicsLayer* ComicsLayer::create() { return engine::createObject<ComicsLayer>(); }

// A null `next` is allowed; the choice of a scene is then left to the moment the comic ends.
engine::Scene* ComicsLayer::createScene(engine::Scene* next) {
    engine::Scene* scene = engine::Scene::create();
    if (ComicsLayer* layer = create()) {
        layer->setNextScene(next);
        scene->addChild(layer);
    }
    return scene;
}

// Loads comics20150.plist to comics20154.plist, then adds the armature data. The pixel format goes
// first because it applies to textures loaded after it.
void ComicsLayer::PreloadCache() {
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int i = 0; i < kSheets; ++i) {
        char sheet[32];
        std::snprintf(sheet, sizeof sheet, "comics2015%d.plist", i);
        frames->addSpriteFramesWithFile(sheet);
    }
    Append_comics2015_ExportJson();
}

// The order is the playing order. The last name also triggers the closing zoom, so a movement
// added after it moves that trigger along.
bool ComicsLayer::init() {
    m_movementNames = {"Comics_Man",       "Girl",    "Girl__Throwing_Ball", "Girl_Frame",           "Girl_Giraffe_Doll",
                       "Good_Boy_Bunny_Doll", "Bad_Boy", "Bad_Boy_Frame",       "Bad_Boy_Throwing_Ball", "Bad_Boy_Teddy_Running"};
    return initWithColor(engine::Color4B(0, 0, 17, 0));
}

ComicsLayer::~ComicsLayer() { engine::log(engine::LogLevel::Info, kTag, "destructing ComicsLayer"); }

// Holds a reference, since the next scene has to outlive the whole comic before anything shows it.
void ComicsLayer::setNextScene(engine::Scene* next) { m_nextScene = engine::RefPtr<engine::Scene>(next); }

// Relies on init having filled the movement names. If the armature cannot be created the bar and
// the skip button still work, but the comic no longer ends by itself.
void ComicsLayer::setScene() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float vw = visible.width;
    const float vh = visible.height;
    // Zero stands for no tap yet, which onTouchesEnded tests for.
    m_lastTapTime = engine::TimeOfDay{};
    setOpacity(255);

    // Starts fully transparent and above all else at order 10; comicsEnded fades it in to hide the
    // picture.
    m_fadeLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), vw, vh);
    addChild(m_fadeLayer, 10);

    // A comic opened without its data preloaded still plays.
    if (!engine::ArmatureDataManager::getInstance()->getArmatureData(kArmature)) PreloadCache();
    engine::Node* batch = engine::Node::create();
    m_armature = engine::Armature::create(kArmature);
    if (m_armature) {
        m_armature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType type, const std::string& movement) {
                comicsCallbackHandler(armature, type, movement);
            });
        // The panels are laid out round the armature's origin in a 614 x 970 box: the origin sits at the
        // screen's centre and the box covers the screen, so a narrow screen crops both sides alike.
        m_armature->setScale(std::max(vw / 614.f, vh / 970.f));
        m_armature->setPosition(Vec2(vw / 2.f, vh / 2.f));
        batch->addChild(m_armature, 1);
    }
    addChild(batch, 1);

    const float barHeight = vw >= 800.f ? 12.f : 6.f;
    engine::LayerColor* track = engine::LayerColor::create(engine::Color4B(128, 128, 128, 255), vw, barHeight);
    track->setAnchorPoint(Vec2(0, 0));
    track->setPosition(Vec2(0, 0));
    addChild(track, 3);
    m_progressBar = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), vw, barHeight);
    // Starts one screen width to the left and slides to 0, so the white bar fills the grey track
    // from left to right.
    m_progressBar->setPosition(Vec2(-vw, track->getPositionY()));
    addChild(m_progressBar, 3);
    m_progressBar->runAction(engine::MoveTo::create(kBarSeconds, Vec2(0.f, track->getPositionY())));

    engine::Label* skip = engine::Label::createWithTTF("Skip", SharedFiles::getInstance()->GetHowToPlayFont(), vh / 12.f);
    auto* item = engine::MenuItemSprite::create(skip, skip, [this](engine::Ref*) { comicsEnded(); });
    item->setAnchorPoint(Vec2(0.5f, 0.f));
    item->setPosition(Vec2(0.f, 20.f - vh / 2.f));
    m_skipItem = item;
    engine::Menu* menu = engine::Menu::create(item);
    menu->setAnchorPoint(Vec2(0.5f, 0.f));
    addChild(menu, 4);

    // Cleared before playback starts, as a movement event leads to comicsEnded, which does nothing
    // while this is set.
    m_ended = false;
    if (m_armature) m_armature->getAnimation()->playWithNames(m_movementNames, -1, false);
    setTouchEnabled(true);
}

void ComicsLayer::comicsCallbackHandler(engine::Armature* armature, engine::MovementEventType type,
                                        const std::string& movement) {
    // Only the start of the last movement matters; every other event is ignored.
    if (type != engine::MovementEventType::Start || movement != m_movementNames.back() || !armature) return;
    const float vw = engine::Director::getInstance()->getVisibleSize().width;
    const engine::Size box = armature->getBoundingBox().size;
    const float bw = box.width;
    const float bh = box.height;
    // On a screen 614 wide with a box of 614 x 970 this is (307 - 251.74) * 0.1 - 2, about 3.5.
    // That is under the limit of 61.4, and 25.4 is under 97, so both values are used unchanged.
    float c = (vw / 2.f - 0.41f * bw) * 0.1f - 2.f;
    float d = 25.4f;
    if (c > 0.1f * bw) {
        d = c * 25.4f / bw * 0.1f;
        c = 0.1f * bw;
    }
    if (d > 0.1f * bh) {
        c = c * d / bh * 0.1f;
        d = 0.1f * bh;
    }
    // Holds for 2.1 seconds, then zooms and drifts for 4, so the comic ends 6.1 seconds after the
    // last movement starts.
    armature->runAction(engine::Sequence::create({
        engine::DelayTime::create(2.1f),
        engine::Spawn::create({engine::ScaleBy::create(4.f, 1.1f), engine::MoveBy::create(4.f, Vec2(c, d))}),
        engine::CallFunc::create([this] { comicsEnded(); }),
    }));
}

// The guard is needed because the closing zoom may still be running after a skip and would call
// this a second time, starting a second scene change.
void ComicsLayer::comicsEnded() {
    if (m_ended) return;
    m_ended = true;
    // Lasts as long as the delay below, so the scene changes just when the screen is black.
    if (m_fadeLayer) m_fadeLayer->runAction(engine::FadeIn::create(0.8f));
    // Never a change to no scene: without a next scene the comic leads to the map.
    engine::Node* runner = m_armature ? static_cast<engine::Node*>(m_armature) : this;
    runner->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.8f),
        engine::CallFunc::create([this] {
            // The local reference keeps the scene alive once the member is released, until the
            // transition has taken it. The map is built only here, when it is really needed.
            engine::RefPtr<engine::Scene> next = m_nextScene ? m_nextScene : engine::RefPtr<engine::Scene>(LevelsMapLayer::createBuiltScene());
            m_nextScene.reset();
            engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.3f, next.get()));
        }),
    }));
    if (SharedMembers::getInstance()->GetIfMusic()) engine::AudioEngine::getInstance()->stopBackgroundMusic();
    if (m_armature) m_armature->getAnimation()->pause();
}

// Two taps close enough together end the comic. Each tap becomes the reference for the next, so
// slow taps never add up.
void ComicsLayer::onTouchesEnded(const std::vector<engine::Touch*>&, engine::Event*) {
    const engine::TimeOfDay now = engine::Clock::now();
    // No earlier tap yet: the first one only starts the count.
    const bool earlier = m_lastTapTime.seconds != 0 || m_lastTapTime.microseconds != 0;
    // Seconds and microseconds are joined before comparing: from 10 s 900000 to 11 s 100000 gives
    // 1000000 - 800000 = 200000.
    const long long since = (static_cast<long long>(now.seconds) - m_lastTapTime.seconds) * 1000000LL +
                            (now.microseconds - m_lastTapTime.microseconds);
    // A negative gap means the clock was set back, and does not count as a double tap.
    if (earlier && since >= 0 && since <= kDoubleTapMicroseconds) comicsEnded();
    m_lastTapTime = now;
}

void ComicsLayer::onExit() {
    // The armature leaves with the layer's other children.
    engine::LayerColor::onExit();
    unscheduleUpdate();
}
