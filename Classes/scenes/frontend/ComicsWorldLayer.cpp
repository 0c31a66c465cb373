/*
 * Plays one armature animation over a transparent layer and then leaves the scene. The init with a
 * world number picks the movement names by world and refuses worlds other than 1 and 2; setScene
 * later loads the matching sprite sheets, adds a black fade layer above the armature and starts
 * the movements. Control then waits for the movement callback: when the last name in the list
 * completes, comicsEnded starts the fade, and 0.8 s later a queued call changes the scene and may
 * unlock the world on the map.
 */
#include "scenes/frontend/ComicsWorldLayer.h"

#include <algorithm>

#include "app/SharedMembers.h"
#include "effects/AirBaloon_ExportJson.h"
#include "effects/ClownValle_ExportJson.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/BlendFunc.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/FadeIn.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "scenes/frontend/LevelsMapLayer.h"

using engine::Vec2;

namespace {
constexpr const char* kTag = "comics";
}  // namespace

ComicsWorldLayer* ComicsWorldLayer::create(int world, LevelsMapLayer* map, bool unlock) {
    return engine::createObject<ComicsWorldLayer>(world, map, unlock);
}

engine::Scene* ComicsWorldLayer::createScene(int world, LevelsMapLayer* map, bool unlock) {
    engine::Scene* scene = engine::Scene::create();
    if (ComicsWorldLayer* layer = create(world, map, unlock)) scene->addChild(layer);
    return scene;
}

bool ComicsWorldLayer::init(int world, LevelsMapLayer* map, bool unlock) {
    m_world = world;
    // A null map is accepted here: comicsEnded tests the reference again and then skips the
    // unlock.
    m_map = engine::RefPtr<LevelsMapLayer>(map);
    m_unlock = unlock;
    if (world == 1) {
        // The order matters, since the last name is the one whose completion ends the comic.
        m_movementNames = {"BearBlink", "BearWalck"};
    } else if (world == 2) {
        m_movementNames = {"AirBaloon"};
    } else {
        return false;
    }
    return initWithColor(engine::Color4B(0, 0, 17, 0));
}

ComicsWorldLayer::~ComicsWorldLayer() { engine::log(engine::LogLevel::Info, kTag, "destructing ComicsWorldLayer"); }

void ComicsWorldLayer::PreloadCache() {
    // Set before the sheets are loaded, because the default applies to textures created after the
    // call.
    engine::Texture2D::setDefaultAlphaPixelFormat(engine::PixelFormat::RGBA8888);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    if (m_world == 1) {
        Append_ClownValle_ExportJson();
        frames->addSpriteFramesWithFile("ClownValle0.plist");
    } else if (m_world == 2) {
        Append_AirBaloon_ExportJson();
        frames->addSpriteFramesWithFile("AirBaloon0.plist");
        frames->addSpriteFramesWithFile("AirBaloon1.plist");
    }
}

void ComicsWorldLayer::setScene() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float vw = visible.width;
    const float vh = visible.height;
    PreloadCache();
    m_fadeLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), vw, vh);
    addChild(m_fadeLayer, 10);
    // A layer set up through the inherited init still has world 0, so it stops here with a fade
    // layer and no armature.
    if (m_world != 1 && m_world != 2) return;
    m_armature = engine::Armature::create(m_world == 1 ? "ClownValle" : "AirBaloon");
    if (!m_armature) return;
    m_armature->setBlendFunc(engine::BlendFunc::alphaNonPremultiplied());
    m_armature->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* armature, engine::MovementEventType type, const std::string& movement) {
            comicsCallbackHandler(armature, type, movement);
        });
    if (m_world == 1) {
        // Taking the larger ratio makes a 595 by 960 area cover the view in both directions. On a
        // 640 by 1136 view the ratios are about 1.08 and 1.18; 1.18 gives the full height and
        // about 704 across, so the sides are cut off instead of leaving a gap.
        m_armature->setScale(std::max(vw / 595.f, vh / 960.f));
        m_armature->setAnchorPoint(Vec2(0.20434228f, 0.086845465f));
        m_armature->setPosition(Vec2(0.f, 0.f));
    } else {
        m_armature->setScale(std::max(vw / 768.f, vh / 1213.f));
        m_armature->setAnchorPoint(Vec2(0.14f, m_armature->getAnchorPoint().y));
        m_armature->setPosition(Vec2(0.f, vh / 2.f));
    }
    addChild(m_armature, 1);
    m_armature->getAnimation()->playWithNames(m_movementNames, -1, false);
}

void ComicsWorldLayer::comicsCallbackHandler(engine::Armature*, engine::MovementEventType type,
                                             const std::string& movement) {
    // In world 1 the completion of "BearBlink" passes without effect; that of "BearWalck" ends the
    // comic.
    if (type == engine::MovementEventType::Complete && movement == m_movementNames.back()) comicsEnded();
}

void ComicsWorldLayer::onExit() { engine::LayerColor::onExit(); }

void ComicsWorldLayer::comicsEnded() {
    // The flag keeps a repeated call from queuing a second scene change, and without an armature
    // there is nothing to run the sequence on.
    if (m_ended || !m_armature) return;
    m_ended = true;
    if (m_fadeLayer) m_fadeLayer->runAction(engine::FadeIn::create(0.8f));
    m_armature->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.8f),
        engine::CallFunc::create([this] {
            engine::Director* director = engine::Director::getInstance();
            // Popping the only scene would end the game: a comic that was not pushed over the map
            // leads to a new one, built after the world has been opened.
            const bool overMap = director->getSceneStackSize() > 1;
            // The stack size was read before this pop on purpose. With two scenes the pop may
            // leave one, and a test made afterwards could also replace the map just returned to.
            if (overMap) director->popScene();
            if (m_unlock && m_map) m_map->WorldUnlocked(m_world);
            if (!overMap) director->replaceScene(LevelsMapLayer::createBuiltScene());
        }),
    }));
    if (SharedMembers::getInstance()->GetIfMusic()) engine::AudioEngine::getInstance()->stopBackgroundMusic();
}
