/*
 * Runs the playing scene of a level: it owns the physics world, the bubbles and the board's nodes,
 * and passes touches to a rules engine that calls back here to move the board, play effects and
 * end the game. `init` makes just the world and its timer; `setScene` builds the rest, and
 * entering the scene scrolls the board into view. Bubbles are owned by `m_madeBalls`, while the
 * board index, the falling pool and the cannon's slots hold plain pointers to them. Teardown
 * therefore has a fixed order: callbacks stop first, then the rules engine goes, then the
 * managers, the bubbles and at last the world.
 */
#include "scenes/level/LevelLayer.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/IPositioner.h"
#include "app/SharedFiles.h"
#include "app/SharedMembers.h"
#include "board/Ball.h"
#include "board/BallRopeManager.h"
#include "board/BaseBubblesMode.h"
#include "board/BoardGeometry.h"
#include "board/BubbleWorld.h"
#include "board/BubblesNode.h"
#include "board/DollsBubbleManager.h"
#include "board/TurnBubbleManager.h"
#include "codes/GridMeasures.h"
#include "effects/burn_anim.h"
#include "effects/cannon_change.h"
#include "effects/circ_stars.h"
#include "effects/magictime2_ExportJson.h"
#include "effects/moving_magic.h"
#include "effects/galaxy.h"
#include "effects/new_star_spark.h"
#include "effects/reg_cannon.h"
#include "effects/water_splash.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ParticleSystem.h"
#include "engine/ArmatureDataManager.h"
#include "engine/AudioEngine.h"
#include "engine/CallFunc.h"
#include "engine/DelayTime.h"
#include "engine/Director.h"
#include "engine/Hide.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/MoveTo.h"
#include "engine/ParticleSystemQuad.h"
#include "engine/RepeatForever.h"
#include "engine/ScaleTo.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Show.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "services/AdmobHelper.h"
#include "services/InAppPurchases.h"
#include "ui/BasePopUp.h"
#include "board/TrackableSprite.h"

namespace {

// Read afresh at each call, because `setScene` computes the diameter only after loading the
// cannon; what depends on it must be built after that.
double diameter() { return SharedMembers::getInstance()->m_ballDiameter; }

// This is a global default for textures loaded from then on, so it is set just before the pictures
// it is meant for. A texture already loaded keeps its format.
void setTextureFormat(engine::PixelFormat format) { engine::Texture2D::setDefaultAlphaPixelFormat(format); }

// Every node of the bubble that may run an action.
std::vector<engine::Node*> ballNodes(Ball* ball) {
    // Entries can be null, as not every bubble has all of these pictures, so callers test each
    // one.
    return {ball->GetSprite(),       ball->GetHalfSprite(),      ball->GetSlimeSprite(), ball->GetIceSprite(),
            ball->GetIce2Sprite(),   ball->GetSpreadingSprite(), ball->GetSnowSprite(),  ball->GetUnderlaySprite(),
            ball->GetAuraSprite()};
}

}  // namespace

LevelLayer::LevelLayer() = default;

float LevelLayer::scaleToWidth(engine::Node* node, double width) {
    // Uses the unscaled content size, so the result does not depend on the node's present scale. A
    // picture 32 wide meant to be 16 wide gives 0.5, and one without a size gives 1.
    const float w = node->getContentSize().width;
    return w > 0.f ? static_cast<float>(width / w) : 1.f;
}

float LevelLayer::scaleToHeight(engine::Node* node, double height) {
    const float h = node->getContentSize().height;
    return h > 0.f ? static_cast<float>(height / h) : 1.f;
}

LevelLayer* LevelLayer::create() { return engine::createObject<LevelLayer>(); }

engine::Scene* LevelLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(LevelLayer::create());
    return scene;
}

bool LevelLayer::init() {
    if (!engine::Layer::init()) return false;
    m_winArmatureFinished = false;
    m_superAimOn = false;
    m_superSwapOn = false;
    m_magicTimeBaseScale = 0.f;
    m_world = std::make_unique<BubbleWorld>(b2Vec2(0.f, -10.f));
    // With sleeping off, Box2D does not stop simulating a body that has come to rest; `update`
    // saves the idle steps itself by asking whether anything moves.
    m_world->SetAllowSleeping(false);
    m_world->SetContinuousPhysics(true);
    schedule(&LevelLayer::update, kPhysicsInterval);
    return true;
}

LevelLayer::~LevelLayer() {
    engine::log(engine::LogLevel::Info, "LevelLayer", "destructing LevelLayer");
    // Purchases hold a pointer to this layer from `setScene` on, so it must be withdrawn before
    // the object is gone.
    InAppPurchases::getInstance()->RemoveObserver(this);
    StopPendingCallbacks(true);
    // The bubbles and ropes have bodies in the world, so they must let go of them while it still
    // exists.
    DropBoard(true);
    // Every body is gone by now, whoever still holds a bubble.
    m_world.reset();
}

void LevelLayer::ReleaseRulesEngine() {
    m_rulesEngine.reset();
    // The rope manager holds a plain pointer to the rules engine, which would dangle once the
    // engine is released.
    if (m_ropeManager) m_ropeManager->m_mode = nullptr;
}

// With false, the bubbles in the cannon survive for the next play. Afterwards there is no rules
// engine and no manager, so the touch handlers and `MoveBoard`, which use the engine untested,
// need a new one first.
void LevelLayer::DropBoard(bool withCannonBalls) {
    // The rules engine goes before the bubbles it points at; ropes hold bodies of the world.
    ReleaseRulesEngine();
    m_ropeManager.reset();
    m_countdownManager.reset();
    m_dollsManager.reset();
    ReleaseBoardBalls(withCannonBalls);
}

void LevelLayer::RemakeBoard() {
    // Expects `DropBoard` to have run, because the old managers work on the nodes removed here. It
    // makes no rules engine either: the caller must create one and hand it to the new rope
    // manager, as `setScene` does.
    for (engine::Node* node : {static_cast<engine::Node*>(m_bubblesNode), static_cast<engine::Node*>(m_fallBubblesNode),
                               m_dollsManagerNode, m_dollsNode, static_cast<engine::Node*>(m_tieBatch),
                               static_cast<engine::Node*>(m_ropeBatch), static_cast<engine::Node*>(m_explosionsNode),
                               m_countdownNode}) {
        node->removeFromParentAndCleanup(true);
    }
    makeBoardNodes();
    attachBoardNodes();
    // The trail and the upper beam are children of the bubbles' node and went with it, so they are
    // made again for the new one.
    addTrailAndBeam();
    setTextureFormat(engine::PixelFormat::RGBA4444);
    makeFallPool();
    // `setScene` put the cannon at 2; at 0 it lies below the aim dots, the side bands and the
    // target, which stay at 2.
    m_cannon->setLocalZOrder(0);
}

void LevelLayer::cleanup() {
    // The layer is leaving for good, so the physics timer is stopped as well and not started
    // again.
    StopPendingCallbacks(true);
    engine::Layer::cleanup();
}

// With `everything` the scene is going away and all clocks stop. Without it a new play follows in
// the same scene: popups keep running, unfinished effects are removed and the physics step is
// scheduled again.
void LevelLayer::StopPendingCallbacks(bool everything) {
    // The scene's popups are not the play's: one that closes as the next play starts finishes its
    // motion (and its dimming) and detaches as usual.
    std::set<engine::Node*> kept;
    if (!everything) {
        for (engine::Node* child : getChildren()) {
            if (auto* popup = dynamic_cast<BasePopUp*>(child)) {
                kept.insert(popup);
                // The dimming is a node apart from its popup, so it has to be spared by itself.
                kept.insert(popup->getDimLayer());
            }
        }
    }
    // An effect that was to go when played out never will with its clock stopped: its glows
    // would stay where they are for the rest of the next play. It goes now.
    std::vector<engine::RefPtr<engine::Node>> spent;
    // Calls itself for the children, which is why the function captures its own variable by
    // reference. Finished-with effects are only collected here and detached after the walk, so the
    // tree does not lose nodes while it is being walked.
    std::function<void(engine::Node*)> stop = [&stop, &spent](engine::Node* node) {
        node->stopAllActions();
        node->unscheduleAllSelectors();
        auto* effect = dynamic_cast<engine::ParticleSystem*>(node);
        if (effect && effect->isAutoRemoveOnFinish()) spent.emplace_back(node);
        // Walks a copy of the children, so a change to the node's own list cannot invalidate the
        // loop.
        for (engine::Node* child : std::vector<engine::Node*>(node->getChildren())) stop(child);
    };
    for (engine::Node* child : std::vector<engine::Node*>(getChildren())) {
        if (!kept.count(child)) stop(child);
    }
    if (!everything) {
        for (const engine::RefPtr<engine::Node>& effect : spent) effect->removeFromParentAndCleanup(true);
    }
    // The walk above reaches only nodes in the tree. A bubble's picture that has no parent at the
    // moment can still have an action, so the owned bubbles are gone through as well.
    for (const engine::RefPtr<Ball>& ball : m_madeBalls) {
        for (engine::Node* node : ballNodes(ball.get())) {
            if (node) node->stopAllActions();
        }
    }
    // The magic-time banner lost its clock with the rest: caught half-way it would stay over the
    // next play, and the next play's banner would never move.
    if (m_magicTimeArmature) {
        m_magicTimeArmature->getAnimation()->stop();
        m_magicTimeArmature->setVisible(false);
        if (!everything) m_magicTimeArmature->scheduleUpdate();
    }
    stopAllActions();
    if (everything) {
        unscheduleAllSelectors();
    } else {
        // Timers of the layer may reach the rules engine too; only the physics step stays.
        unscheduleAllSelectors();
        schedule(&LevelLayer::update, kPhysicsInterval);
    }
}

Ball* LevelLayer::makeBall(float x, float y, float size, int color) {
    // `adopt` takes over the reference that `new` created instead of adding one, which would keep
    // the bubble alive for good. The pointer returned is borrowed and lasts while `m_madeBalls`
    // holds the bubble.
    m_madeBalls.push_back(engine::RefPtr<Ball>::adopt(new Ball(m_world.get(), x, y, size, size, color)));
    return m_madeBalls.back().get();
}

void LevelLayer::ReleaseBoardBalls(bool withCannonBalls) {
    // Some of these may be null; that is harmless, because the list they are compared with holds
    // real bubbles.
    const std::vector<Ball*> cannon = {m_myBall, m_nextBall, m_boostBall, m_afterNextBall};
    std::vector<engine::RefPtr<Ball>> kept;
    for (engine::RefPtr<Ball>& ball : m_madeBalls) {
        if (!withCannonBalls && std::find(cannon.begin(), cannon.end(), ball.get()) != cannon.end()) {
            kept.push_back(std::move(ball));
            continue;
        }
        if (ball->GetBoard()) ball->SetBoard(nullptr);
        for (engine::Node* node : ballNodes(ball.get())) {
            if (node && node->getParent()) node->removeFromParentAndCleanup(true);
        }
        // The body is released explicitly, since someone else may still hold a reference and
        // dropping ours would then not destroy the bubble.
        ball->ReleaseBody();
        ball.reset();
    }
    m_madeBalls = std::move(kept);
    // The index and the pool hold plain pointers to the bubbles just released, so both must be
    // emptied here.
    EmptyStore(m_boardIndex);
    m_fallBallPool.clear();
    // When the cannon's bubbles are released too, their four slots are cleared so that nothing
    // reads a freed bubble through them.
    if (withCannonBalls) {
        for (Ball** cannonBall : {&m_myBall, &m_nextBall, &m_boostBall, &m_afterNextBall}) *cannonBall = nullptr;
    }
}

// --- build -----------------------------------------------------------------------------------------

void LevelLayer::buildParticleRegistry() {
    // Each effect name is mapped to a factory and to one batch node. The systems of one effect
    // share a texture, so they can be drawn together in that batch; `RunParticles` makes a new
    // system for each call.
    const SharedFiles* files = SharedFiles::getInstance();
    const std::vector<std::pair<std::string, ParticleFactory>> pairs = {
        {files->GetBombShootParticle(), [] { return static_cast<engine::ParticleSystem*>(burn_anim::createGenerated()); }},
        {files->GetBurningParticle(), [] { return static_cast<engine::ParticleSystem*>(burn_anim::createGenerated()); }},
        {files->GetCannonChangeParticle(),
         [] { return static_cast<engine::ParticleSystem*>(cannon_change::createGenerated()); }},
        {files->GetCircStarParticle(), [] { return static_cast<engine::ParticleSystem*>(circ_stars::createGenerated()); }},
        {files->GetRegCannonParticle(), [] { return static_cast<engine::ParticleSystem*>(reg_cannon::createGenerated()); }},
        {files->GetStarsMovingParticle(),
         [] { return static_cast<engine::ParticleSystem*>(moving_magic::createGenerated()); }},
        {files->GetStarsMagicParticle(),
         [] { return static_cast<engine::ParticleSystem*>(new_star_spark::createGenerated()); }},
        {files->GetWaterSplashParticle(),
         [] { return static_cast<engine::ParticleSystem*>(water_splash::createGenerated()); }},
        // The rules engine's bomb swirl asks for "galaxy": without an entry the swirl would be lost.
        {files->GetGalaxyParticle(), [] { return static_cast<engine::ParticleSystem*>(galaxy::createGenerated()); }},
        {"blue_particle.plist",
         [] { return static_cast<engine::ParticleSystem*>(engine::ParticleSystemQuad::create("blue_particle.plist")); }},
    };
    for (const auto& [name, factory] : pairs) {
        // Made just to learn which texture the batch needs, since a batch must have the texture of
        // the systems added to it.
        engine::ParticleSystem* sample = factory();
        engine::Texture2D* texture = sample ? sample->getTexture() : nullptr;
        // An effect whose picture is missing still draws (as the cache's stand-in) in its own batch.
        if (!texture) texture = engine::TextureCache::getInstance()->addImage(name);
        m_particleRegistry[name] = SParticleEntry{engine::ParticleBatchNode::createWithTexture(texture, 500), factory};
        // The sample never joins the tree: its update would keep it alive, and running, for good.
        if (sample) sample->cleanup();
    }
    // Particle displays of armatures come from the same factories; they outlive no scene's batches.
    std::map<std::string, ParticleFactory> factories;
    // The callback below gets its own copy of the factories and not a pointer to this layer, so it
    // stays usable after the layer has gone.
    for (const auto& [name, entry] : m_particleRegistry) factories[name] = entry.factory;
    engine::ArmatureDataManager::getInstance()->setParticleDisplayFactory(
        [factories](const std::string& file) -> engine::Node* {
            auto it = factories.find(file);
            // An unknown file gives null, so such a display has no particles.
            return it == factories.end() ? nullptr : it->second();
        });
}

// The new nodes have no parent until `attachBoardNodes` adds them, so the two calls belong
// together. The managers draw into these nodes, and the rope manager also needs the world, which
// `init` made.
void LevelLayer::makeBoardNodes() {
    m_bubblesNode = BubblesNode::create();
    m_fallBubblesNode = BubblesNode::create();
    m_explosionsNode = engine::SpriteBatchNode::create("bubble_blast_particle.png", 29);
    m_dollsManagerNode = engine::Node::create();
    m_dollsNode = engine::Node::create();
    m_dollsManager = std::make_unique<DollsBubbleManager>(m_dollsManagerNode, this);
    m_ropeBatch = engine::SpriteBatchNode::create("rope_texture.png", 29);
    m_tieBatch = engine::SpriteBatchNode::create("tie_texture.png", 29);
    m_ropeManager = std::make_unique<BallRopeManager>(m_world.get(), m_ropeBatch, m_tieBatch);
    m_countdownNode = engine::Node::create();
    m_countdownManager = std::make_unique<TurnBubbleManager>(m_countdownNode, this);
    // These nodes must always stand at the height of the bubbles' node; `placeBoard` and
    // `MoveBoard` move them with it. The bubbles' node is not listed because both move it
    // directly, and `m_dollsNode` does not scroll.
    m_followerNodes = {m_dollsManagerNode, m_tieBatch, m_ropeBatch, m_fallBubblesNode, m_countdownNode, m_explosionsNode};
}

void LevelLayer::attachBoardNodes() {
    // All are added at 0, so this order is the drawing order: falling bubbles at the bottom, then
    // the dolls, explosions and board, with the ropes on top.
    for (engine::Node* node : {static_cast<engine::Node*>(m_fallBubblesNode), m_dollsNode,
                               static_cast<engine::Node*>(m_explosionsNode), static_cast<engine::Node*>(m_bubblesNode),
                               m_countdownNode, m_dollsManagerNode, static_cast<engine::Node*>(m_tieBatch),
                               static_cast<engine::Node*>(m_ropeBatch)}) {
        addChild(node, 0);
    }
}

// Makes spare bubbles in advance, so that a large drop need not create bodies and sprites in the
// middle of play. In the pool false means free and true means in use.
void LevelLayer::makeFallPool() {
    const float d = static_cast<float>(diameter());
    for (int i = 0; i < kFallPoolSize; ++i) {
        Ball* ball = makeBall(0.f, 0.f, d, 0);
        m_fallBallPool[ball] = false;
        addBallChild(ball, true);
    }
}

void LevelLayer::makeAimDots() {
    const double d = diameter();
    m_aimDotsNode = engine::Node::create();
    m_aimDots.clear();
    for (int i = 0; i < kAimDots; ++i) {
        engine::Sprite* dot = engine::Sprite::create("laser_dot.png");
        dot->setScale(scaleToWidth(dot, 0.2 * d));
        // Shown once the aim places it: until then it would sit in the screen's corner.
        dot->setVisible(false);
        // Each dot starts 0.1 s after the one before, so dot 5 begins at 0.5 s and the pulse runs
        // along the line. The delays run on the layer, so stopping the layer's actions drops the
        // ones still waiting.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(i * 0.1f), engine::CallFunc::create([this, dot] { PulseAimDot(dot); })}));
        m_aimDotsNode->addChild(dot);
        m_aimDots.push_back(dot);
    }
}

void LevelLayer::PulseAimDot(engine::Sprite* dot) {
    // The scale is read once and both targets are fixed from it, so the size does not drift over
    // the 0.6 s cycles. A call while the dot is pulsing would take the size of that moment as the
    // new middle.
    const float s = dot->getScale();
    dot->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.2f * s), engine::ScaleTo::create(0.3f, 0.8f * s)})));
}

// Builds the whole scene once, and its order matters: the cannon gives the diameter, the diameter
// gives the board's place and all sizes, and the rules engine must exist before the bubbles are
// loaded.
void LevelLayer::setScene() {
    SharedMembers* shared = SharedMembers::getInstance();
    m_touchDownY = 0.f;
    m_touchDownX = 0.f;
    Append_magictime2_ExportJson();
    setTextureFormat(engine::PixelFormat::RGBA4444);
    InAppPurchases::getInstance()->AddObserver(this);
    setTouchEnabled(true);
    m_touchMoved = false;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float W = window.width;
    const float H = window.height;

    shared->m_columns = kBoardColumns;
    shared->m_screenRows = 17;
    buildParticleRegistry();
    makeBoardNodes();

    // Cannon and board geometry.
    m_cannon = engine::Sprite::create(SharedFiles::getInstance()->GetCannonsImage());
    // The cannon stands above the advertising banner: with a height of 1000 and a banner of 50 its
    // centre is at 195.
    const double cannonY = 0.145 * H + AdmobHelper::getInstance()->getBannerHeight();
    m_cannon->setPosition(engine::Vec2(static_cast<float>(W * 0.5), static_cast<float>(cannonY)));
    m_cannon->setVisible(false);
    // The cannon is measured here before it gets its own scale further down, which in turn is
    // computed from this diameter.
    const double D = IPositioner::getInstance()->GetBallWidth(m_cannon);
    shared->m_ballDiameter = D;
    // Must come before the side bands and the upper beam, which are placed by the board's edges in
    // the shared members.
    BoardGeometry::PlaceBoard(W, H);

    setTextureFormat(engine::PixelFormat::RGBA8888);
    m_background = engine::Sprite::create(SharedFiles::getInstance()->GetLevelsTopImage());
    const engine::Size bg = m_background->getContentSize();
    // The larger ratio makes the picture cover the window without gaps. For a window of 750 by
    // 1334 and a picture of 1000 by 1500 the ratios are 0.75 and 0.889; 0.889 is taken and the
    // sides run over.
    if (bg.width > 0.f && bg.height > 0.f) m_background->setScale(std::max(W / bg.width, H / bg.height));
    m_background->setPosition(engine::Vec2(W / 2, H / 2));
    addChild(m_background, 0);

    setTextureFormat(engine::PixelFormat::RGBA8888);
    m_cannonBaseScale = D / 86;
    m_cannonBase = engine::Sprite::create(SharedFiles::getInstance()->GetLevelsWoodenPartImage());
    m_cannonBase->setAnchorPoint(engine::Vec2(0.f, 0.f));
    m_cannonBase->setScale(static_cast<float>(m_cannonBaseScale));
    const engine::Vec2 cannonAt = m_cannon->getPosition();
    // The offsets are pixels of the unscaled base picture, counted from its lower left corner. Its
    // point (142, 210) thus lies on the cannon's position at any diameter, and the next bubble is
    // placed on the base in the same way.
    m_cannonBase->setPosition(engine::Vec2(static_cast<float>(cannonAt.x - 142 * m_cannonBaseScale),
                                           static_cast<float>(cannonAt.y - 210 * m_cannonBaseScale)));
    m_cannonBase->setVisible(false);
    m_cannon->setScale(scaleToHeight(m_cannon, 3 * D));
    m_cannonImage = kRegularCannonImage;
    addChild(m_cannon, 2);

    setTextureFormat(engine::PixelFormat::RGBA4444);

    for (auto& [name, entry] : m_particleRegistry) {
        if (entry.batch) addChild(entry.batch.get(), 0);
    }

    makeAimDots();
    // After the background and the particle batches (all at z 0), so that the board is drawn over them.
    attachBoardNodes();
    addChild(m_aimDotsNode, 2);

    setTextureFormat(engine::PixelFormat::RGBA4444);
    auto* magicHolder = engine::Node::create();
    auto* comboHolder = engine::Node::create();
    m_magicTimeArmature = engine::Armature::create("magictime2");
    float bannerScale = 1.f;
    if (m_magicTimeArmature) {
        m_magicTimeArmature->setVisible(false);
        bannerScale = scaleToWidth(m_magicTimeArmature, 10 * D);
        m_magicTimeArmature->setScale(bannerScale);
        m_magicTimeArmature->setPosition(engine::Vec2(W / 1.75f, H * 0.5f));
        // Hides the banner when its animation has played to the end; nothing else hides it during
        // normal play.
        m_magicTimeArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* armature, engine::MovementEventType type, const std::string& name) {
                hideArmatureCallbackListener(armature, static_cast<int>(type), name);
            });
        magicHolder->addChild(m_magicTimeArmature);
    }
    m_comboBanner = engine::Sprite::create("bubble_drop.png");
    m_comboBanner->setVisible(false);
    m_comboBanner->setScale(bannerScale);
    m_comboBanner->setPosition(engine::Vec2(W / 2, H / 2));
    comboHolder->addChild(m_comboBanner);

    // Bands left and right of the board darken the screen beside it.
    auto* left = engine::LayerColor::create(engine::Color4B(0, 0, 0, 40),
                                            static_cast<float>(shared->m_boardLeftX - D / 2), H);
    left->setAnchorPoint(engine::Vec2(0.f, 0.f));
    left->setPosition(engine::Vec2(0.f, 0.f));
    addChild(left, 2);
    // The band begins half a diameter beyond the board's right x, so bubbles centred there are not
    // darkened. With a right x of 690, a diameter of 80 and a window 750 wide it covers the last
    // 20.
    const float rightX = static_cast<float>(shared->m_boardRightX + D / 2);
    auto* right = engine::LayerColor::create(engine::Color4B(0, 0, 0, 40), W - rightX, H);
    right->setAnchorPoint(engine::Vec2(0.f, 0.f));
    right->setPosition(engine::Vec2(rightX, 0.f));
    addChild(right, 2);

    addTrailAndBeam();
    addChild(m_cannonBase, 3);

    // `GetMode` returns a new object with one reference, which is taken over here without adding
    // another.
    m_rulesEngine = engine::RefPtr<BaseBubblesMode>::adopt(GetMode());
    // Touches stay locked while the level is built and scrolled in; the callback in
    // `onEnterTransitionDidFinish` lifts the lock.
    m_rulesEngine->SetIfTouched(true);
    m_ropeManager->m_mode = m_rulesEngine.get();

    const float d = static_cast<float>(D);
    const engine::Vec2 cannon = m_cannon->getPosition();
    m_myBall = makeBall(cannon.x, cannon.y, d, 0);
    const engine::Vec2 base = m_cannonBase->getPosition();
    // Stands on a point of the base picture, at seven tenths of the full size.
    m_nextBall = makeBall(static_cast<float>(base.x + 234 * m_cannonBaseScale),
                          static_cast<float>(base.y + 88 * m_cannonBaseScale), 0.7f * d, 0);
    m_boostBall = makeBall(cannon.x, cannon.y, d, -1);

    // Runs once the world, the board's nodes and the rules engine are ready.
    LoadBalls();

    engine::Sprite* shadow = engine::Sprite::create("shadow.png");
    shadow->setScale(scaleToWidth(shadow, 1.8 * D));
    const engine::Vec2 mine = m_myBall->GetSprite()->getPosition();
    shadow->setPosition(engine::Vec2(mine.x, static_cast<float>(mine.y - D / 2)));
    addChild(shadow, 0);
    engine::Sprite* nextShadow = engine::Sprite::create("shadow.png");
    nextShadow->setScale(scaleToWidth(nextShadow, 1.3 * D));
    const engine::Vec2 next = m_nextBall->GetSprite()->getPosition();
    nextShadow->setPosition(engine::Vec2(next.x, static_cast<float>(next.y - 0.35 * D)));
    addChild(nextShadow, 0);
    m_nextBallShadow = nextShadow;
    // The shadow's size at rest, from which `update` derives the present size; it must not be read
    // again while the shadow is shrunk.
    m_nextShadowScale = nextShadow->getScale();
    BoardProtocol* board = this;
    // The cannon's bubbles were made with a placeholder colour of 0. Their real colours are drawn
    // only now, with the board loaded, and `updateSprite` must follow to show them.
    m_myBall->SetColor(board->GetNewColor());
    m_myBall->updateSprite();
    m_nextBall->SetColor(board->GetNewColor());
    m_nextBall->updateSprite();
    m_rulesEngine->AfterBubblesLoaded();

    makeFallPool();

    // The cannon's bubbles have a node of their own, because the bubbles' node scrolls and they
    // must stay where they are. At 4 it lies above the cannon at 2 and its base at 3.
    m_cannonBallsNode = BubblesNode::create();
    m_cannonBallsNode->addBubble(m_nextBall);
    m_cannonBallsNode->addBubble(m_myBall);
    m_cannonBallsNode->addBubble(m_boostBall);
    addChild(m_cannonBallsNode, 4);
    m_scoreLabel = engine::LabelAtlas::create("0", "bar_font.png", 32, 50, '0');
    m_scoreLabel->setScale(scaleToHeight(m_scoreLabel, 0.75 * D));
    // Anchored at its right edge, so the score grows to the left as digits are added and does not
    // leave the window.
    m_scoreLabel->setAnchorPoint(engine::Vec2(1.f, 0.f));
    m_scoreLabel->setPosition(engine::Vec2(static_cast<float>(W - D / 2), static_cast<float>(0.75 * D)));
    addChild(m_scoreLabel, 2);
    m_target = engine::Sprite::create(SharedFiles::getInstance()->GetTargetImage());
    m_target->setScale(scaleToWidth(m_target, 2.3 * D));
    m_target->setVisible(false);
    addChild(m_target, 2);
    addChild(magicHolder, 2);
    addChild(comboHolder, 2);

    setTextureFormat(engine::PixelFormat::RGBA4444);
    // The positions at rest are stored after everything has been placed, before a shot or a swap
    // can move anything.
    m_cannonPosition = m_cannon->getPosition();
    m_myBallHome = m_myBall->GetSprite()->getPosition();
    m_nextBallHome = m_nextBall->GetSprite()->getPosition();
    m_cannonInitialScale = m_cannon->getScale();

    // Read after the cannon's bubble has its real colour, so the aim line matches the first shot.
    const engine::Color3B aim = Ball::GetColor(m_myBall);
    for (engine::Sprite* dot : m_aimDots) dot->setColor(aim);

    // The board starts one screen height down, and `onEnterTransitionDidFinish` scrolls it from
    // there to the level's first view.
    placeBoard(-engine::Director::getInstance()->getVisibleSize().height);
    setDistanceBetweenMyBallAndBoardStart();
    // Set last, so that entering the scene does not scroll a board that has not been built.
    m_built = true;
}

void LevelLayer::placeBoard(float y) {
    m_bubblesNode->setPositionY(y);
    for (engine::Node* follower : m_followerNodes) follower->setPositionY(y);
}

void LevelLayer::setDistanceBetweenMyBallAndBoardStart() { SharedMembers::getInstance()->m_ballToBoardRows = 8; }

// The caller owns the object returned and must adopt it.
BaseBubblesMode* LevelLayer::GetMode() { return new BaseBubblesMode(this, nullptr); }

// The two nodes share the same height, so a position on the board means the same place in either
// of them.
void LevelLayer::addBallChild(Ball* ball, bool falling) { (falling ? m_fallBubblesNode : m_bubblesNode)->addBubble(ball); }

void LevelLayer::PreloadCaching() {
    const SharedFiles* files = SharedFiles::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* image : {files->GetBubbleAuraImage(), files->GetBubblesHintImage(), "tie_texture.png",
                              "rope_texture.png"}) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(image);
        if (!texture) continue;
        const engine::Size size = texture->getContentSize();
        // Registers the whole image as a frame under its own file name, so that it can be found by
        // name like the frames of a sheet. An image that cannot be loaded is skipped.
        frames->addSpriteFrame(engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height)),
                               image);
    }
    frames->addSpriteFramesWithFile(files->GetBubblesPlist());
    frames->addSpriteFramesWithFile(files->GeSnowBubblesPlist());
    frames->addSpriteFramesWithFile(kMagicTimeSheet);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const char* sound : {files->GetComboSound(), files->GetShootingSound(), files->GetBallApearSound(),
                              files->GetMagicExplodeSound(), files->GetCottonExplodeSound(),
                              files->GetPowerupBombSound(), files->GetPowerupFireBallSound(),
                              files->GetMineApearSound(), files->GetStarSound(0), files->GetPaperSound()}) {
        audio->preloadEffect(sound);
    }
    // Seven sounds, numbered 0 to 6.
    for (int i = 0; i <= 6; ++i) audio->preloadEffect(files->GetExplodeSound(i));
}

// --- board callbacks -------------------------------------------------------------------------------

Ball* LevelLayer::createBallAt(int row, int col) {
    // A board bubble is entered in three places: the owning list keeps it alive, the node draws it
    // and the index finds it by cell. `ReleaseBoardBalls` undoes all three.
    m_madeBalls.push_back(MakeCellBall(m_world.get(), row, col));
    Ball* ball = m_madeBalls.back().get();
    addBallChild(ball, false);
    FileBall(m_boardIndex, row, col, ball);
    return ball;
}

// `count` is the size `out` should reach, not the number to add: if it already holds 2 and `count`
// is 5, three are appended. Free spares are used first.
void LevelLayer::AllocBallsToFall(int count, std::vector<Ball*>& out) {
    for (auto& [ball, inUse] : m_fallBallPool) {
        if (static_cast<int>(out.size()) >= count) break;
        if (inUse) continue;
        ball->GetSprite()->setVisible(true);
        out.push_back(ball);
        inUse = true;
    }
    const float d = static_cast<float>(diameter());
    // When the spares run out the pool grows. The new bubbles enter it as in use and stay in it
    // after their release, so a later drop of the same size creates none.
    while (static_cast<int>(out.size()) < count) {
        Ball* ball = makeBall(0.f, 0.f, d, 0);
        m_fallBallPool[ball] = true;
        addBallChild(ball, true);
        out.push_back(ball);
    }
}

void LevelLayer::ReleaseBallToFall(Ball* spare) {
    // Parked before it is marked free, so a spare that can be handed out again has already been
    // put away. Just pass bubbles from `AllocBallsToFall`: any other would be entered in the pool
    // by the assignment.
    ParkSpareBall(spare);
    m_fallBallPool[spare] = false;
}

engine::Node* LevelLayer::RunParticles(const std::string& name, const engine::Vec2& at, bool inBubblesNode, int z) {
    auto it = m_particleRegistry.find(name);
    if (it == m_particleRegistry.end() || !it->second.batch) {
        engine::log(engine::LogLevel::Warning, "LevelLayer", "RunParticles: no effect named '%s'", name.c_str());
        return nullptr;
    }
    engine::ParticleSystem* effect = it->second.factory();
    if (!effect) return nullptr;
    effect->setAutoRemoveOnFinish(true);
    // The batches hang on the layer and not on the board, so a place on the board is converted
    // first. An effect already running therefore does not move along when the board scrolls.
    effect->setPosition(inBubblesNode ? GetBubblesNode()->convertToWorldSpace(at) : at);
    engine::ParticleBatchNode* batch = it->second.batch.get();
    // The z order belongs to the whole batch, so effects of the same name that are still playing
    // move to the new level as well.
    if (batch->getParent()) batch->getParent()->reorderChild(batch, z);
    batch->addChild(effect);
    return effect;
}

engine::Node* LevelLayer::RunExplosionParticles(const std::string& file, const engine::Vec2& at, int,
                                                const engine::Color3B& tint) {
    auto it = m_particleRegistry.find(file);
    // The registry supplies only the batch here. The system itself is read from the file, because
    // its radius, sizes and colour are set for each explosion.
    if (it == m_particleRegistry.end() || !it->second.batch) return nullptr;
    engine::ParticleSystemQuad* effect = engine::ParticleSystemQuad::create(file);
    if (!effect) return nullptr;
    const float D = static_cast<float>(diameter());
    effect->setAutoRemoveOnFinish(true);
    effect->setPosition(GetBubblesNode()->convertToWorldSpace(at));
    effect->setEmitterMode(engine::ParticleSystem::Mode::Radius);
    // The sizes follow the bubble: with a diameter of 80 the particles end on a radius of 72 and
    // are 24 large there, after starting from almost nothing.
    effect->setEndRadius(0.9f * D);
    effect->setLife(effect->getLife() / 2);
    effect->setStartSize(0.f);
    effect->setStartSizeVar(0.01f * D);
    effect->setEndSize(0.3f * D);
    // Turns colour channels of 0 to 255 into 0 to 1, so 255 becomes 1. Start and end are equal, so
    // the tint holds for the particle's whole life.
    const engine::Color4F color(tint.r / 255.f, tint.g / 255.f, tint.b / 255.f, 1.f);
    effect->setStartColor(color);
    effect->setEndColor(color);
    it->second.batch->addChild(effect);
    return effect;
}

// Scrolls the board until `row` is in place, with touches locked on the way. `then` may be empty.
// After a real scroll the lock is lifted here, but without one that is left to `then`.
void LevelLayer::MoveBoard(int row, const std::function<void()>& then) {
    const float y = BoardGeometry::ScrollFor(row);
    const engine::Vec2 target(0.f, y);
    m_rulesEngine->SetIfTouched(true);
    // Compares squared distances: 2 to the power -46 stands for a distance of 2 to the power -23,
    // so only rounding differences count as being there already.
    if (m_bubblesNode->getPosition().distanceSquared(target) < std::ldexp(1.f, -46)) {
        // No scroll: `then` decides the lock (a new turn lifts it once its ball is in the cannon).
        if (then) then();
        return;
    }
    const float time = BoardGeometry::ScrollTime(m_bubblesNode->getPositionY(), target.y);
    const std::function<void()> done = then;
    // `then` runs before `OnBoardMoveDone`, so the touches come back last, whatever state `then`
    // leaves the lock in.
    m_bubblesNode->runAction(engine::Sequence::create({engine::MoveTo::create(time, target), engine::CallFunc::create([done] {
                                                           if (done) done();
                                                       }),
                                                       engine::CallFunc::create([this] { OnBoardMoveDone(); })}));
    // The followers get the same time and height as the bubbles' node, so ropes, countdowns and
    // explosions stay on their bubbles during the scroll.
    for (engine::Node* follower : m_followerNodes) {
        follower->runAction(engine::MoveTo::create(time, engine::Vec2(follower->getPositionX(), y)));
    }
}

void LevelLayer::OnBoardMoveDone() {
    m_rulesEngine->SetIfTouched(false);
    m_boardMoving = false;
}

void LevelLayer::DrawCombo(int count) {
    // A drop of fewer than 10 gets no banner. One that is still visible blocks the next, so two
    // sequences never scale the same sprite at once.
    if (count < 10 || !m_comboBanner || m_comboBanner->isVisible()) return;
    m_comboBanner->setScale(0.1f);
    const float w = m_comboBanner->getContentSize().width;
    // The banner fills 70 percent of the visible width: for 750 and a picture 1050 wide the scale
    // is 0.5.
    const float s = w > 0.f ? engine::Director::getInstance()->getVisibleSize().width * 0.7f / w : 1.f;
    // Swells to full size with a small overshoot, holds for 1.2 s and shrinks away, 1.77 s in all.
    // The closing `Hide` is what allows the next banner.
    m_comboBanner->runAction(engine::Sequence::create(
        {engine::Show::create(), engine::DelayTime::create(0.15f), engine::ScaleTo::create(0.09f, 0.9f * s),
         engine::ScaleTo::create(0.06f, 1.1f * s), engine::ScaleTo::create(0.06f, s), engine::DelayTime::create(1.2f),
         engine::ScaleTo::create(0.06f, 1.1f * s), engine::ScaleTo::create(0.15f, 0.f), engine::Hide::create()}));
    if (SharedMembers::getInstance()->GetIfSound()) {
        engine::AudioEngine::getInstance()->playEffect(SharedFiles::getInstance()->GetAnnounceBubbleDropSound(), false,
                                                       1.f, 0.f, 1.f);
    }
}

void LevelLayer::DrawMagicTime() {
    if (!m_magicTimeArmature) return;
    m_magicTimeArmature->setVisible(true);
    engine::ArmatureAnimation* animation = m_magicTimeArmature->getAnimation();
    // The original speed is remembered at the first play. Multiplying the present speed instead
    // would slow the banner further each time.
    if (m_magicTimeBaseScale == 0.f) m_magicTimeBaseScale = animation->getSpeedScale();
    // A diameter above 76 plays at about 0.71 of the original speed, a smaller one at 0.625.
    animation->setSpeedScale(m_magicTimeBaseScale * 1.3f / (diameter() > 76 ? 1.84f : 2.08f));
    // The last argument turns looping off, so the animation completes and the listener hides the
    // banner.
    animation->play("Animation1", -1, 0);
}

void LevelLayer::hideArmatureCallbackListener(engine::Armature* armature, int eventType, const std::string&) {
    // Other events, such as the start of the movement, must leave the banner visible.
    if (eventType == static_cast<int>(engine::MovementEventType::Complete) && armature) armature->setVisible(false);
}

void LevelLayer::ScoreAdded(int, int total) {
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(total));
}

void LevelLayer::OnGameEnd(bool won, EOnGameEndReason) {
    // A win goes straight to the map; a loss is left to the rules engine.
    if (won) {
        OnGameOverAnimEnd();
    } else {
        m_rulesEngine->GameIsOver();
    }
}

namespace {
LevelLayer::MapSceneFactory& mapSceneFactory() {
    // A static inside a function is created at its first use, so a factory can be registered at
    // any time, even while other globals are still being set up.
    static LevelLayer::MapSceneFactory factory;
    return factory;
}
}  // namespace

void LevelLayer::SetMapSceneFactory(MapSceneFactory factory) { mapSceneFactory() = std::move(factory); }

engine::Scene* LevelLayer::NewMapScene() {
    // Tests both that a factory is registered and that it returned a scene; either failure is
    // logged and gives null.
    engine::Scene* map = mapSceneFactory() ? mapSceneFactory()() : nullptr;
    if (!map) {
        engine::log(engine::LogLevel::Warning, "LevelLayer", "no map is registered to go back to");
        return nullptr;
    }
    map->setScene();
    return map;
}

void LevelLayer::OnGameOverAnimEnd() {
    // Without a map scene the level simply stays on screen.
    if (engine::Scene* map = NewMapScene()) engine::Director::getInstance()->replaceScene(map);
}

// Needs the bubbles' node and the board's top edge, so it runs after `makeBoardNodes` and
// `PlaceBoard`. Both pictures are children of the bubbles' node and scroll with it.
void LevelLayer::addTrailAndBeam() {
    const float W = engine::Director::getInstance()->getWinSize().width;
    const double D = diameter();
    setTextureFormat(engine::PixelFormat::RGBA4444);
    m_motionStreak = engine::MotionStreak::create(0.2f, 3.f, static_cast<float>(D * 0.5), engine::Color3B(255, 255, 255),
                                                  "texture.png");
    m_bubblesNode->addChild(m_motionStreak);
    m_upperBeam = engine::Sprite::create("upper_beam.png");
    m_upperBeam->setScaleX(scaleToWidth(m_upperBeam, W));
    m_upperBeam->setScaleY(scaleToHeight(m_upperBeam, 0.375 * D));
    m_upperBeam->setAnchorPoint(engine::Vec2(0.5f, 0.f));
    // The beam is anchored at its lower edge, 0.53 diameters above the board's top y: for 1000 and
    // a diameter of 80 it begins at 1042.4 and is 30 high.
    m_upperBeam->setPosition(engine::Vec2(W / 2, static_cast<float>(SharedMembers::getInstance()->m_boardTopY + 0.53 * D)));
    m_bubblesNode->addChild(m_upperBeam);
}

void LevelLayer::SetTargetVisibility(const bool& visible) {
    if (m_target) m_target->setVisible(visible);
}

void LevelLayer::SwitchEyesight(const std::string& image) {
    if (m_target) m_target->setTexture(image);
}

// --- engine hooks ----------------------------------------------------------------------------------

void LevelLayer::update(float dt) {
    // The next bubble's shadow shrinks and goes with it (an armed boost takes it away for a shot).
    if (m_nextBallShadow && m_nextBall) {
        const engine::Sprite* next = m_nextBall->GetSprite();
        const double base = m_nextBall->GetBaseScale();
        m_nextBallShadow->setVisible(next->isVisible());
        // The shadow shrinks in proportion: a bubble at 0.35 with a base scale of 0.7 halves it. A
        // base scale of 0 would divide by zero, so the shadow then gets no size.
        m_nextBallShadow->setScale(base > 0 ? static_cast<float>(m_nextShadowScale * next->getScale() / base) : 0.f);
    }
    if (!m_world) return;
    // A step in which nothing moves changes nothing, yet costs Box2D's own timers.
    if (!settleFallenBodies()) return;
    // The world runs six times faster than the clock: a frame of 1/60 s advances it by 0.1. Frames
    // longer than 1/30 s are held at 0.2, the value reached there, so a stall slows the fall
    // instead of making bodies leap.
    const float step = dt > 1.f / 30.f ? 0.2f : static_cast<float>(6.0 * dt);
    m_world->Step(step, 8, 1);
}

// Parks the falling bubbles that have left the screen and returns whether the world still needs a
// step.
bool LevelLayer::settleFallenBodies() {
    if (!m_world->AnyBodyMoves()) return false;
    // Bubbles touch nothing (their fixtures collide with no category) and gravity pulls down, so a
    // free one that is a screen height below the screen and not rising never comes back into view;
    // it is parked in place until its fall's time is up, instead of falling on through the world.
    const float below = -engine::Director::getInstance()->getVisibleSize().height;
    const engine::Node* lastParent = nullptr;
    engine::AffineTransform toWorld;
    bool parked = false;
    for (const auto& [ball, inUse] : m_fallBallPool) {
        if (!inUse) continue;
        b2Body* body = ball->GetBody();
        // Passed over are bubbles already at rest, those held by a joint, which can still be
        // pulled back, and those rising, which may come into view again.
        if (!body || body->GetType() != b2_dynamicBody || body->GetJointList() || body->GetLinearVelocity().y > 0.f) continue;
        // Only a sprite that follows its body is where the body is.
        const TrackableSprite* sprite = ball->GetSprite();
        if (!sprite->GetUsePhysics()) continue;
        const engine::Node* parent = sprite->getParent();
        if (parent != lastParent) {
            // The spares share one parent: its transform is taken once.
            toWorld = parent ? parent->getNodeToWorldTransform() : engine::AffineTransform::identity();
            lastParent = parent;
        }
        if (toWorld.apply(sprite->getPosition()).y < below) {
            // The bubble merely stops moving; its pool entry stays in use until
            // `ReleaseBallToFall`, so it cannot be handed out twice.
            ball->SetBodyDynamic(false);
            parked = true;
        }
    }
    // Asks the world again only if something was parked, since otherwise the answer from the top
    // still holds.
    return !parked || m_world->AnyBodyMoves();
}

void LevelLayer::onEnterTransitionDidFinish() {
    engine::Layer::onEnterTransitionDidFinish();
    AdmobHelper::getInstance()->showAds();
    if (!m_built) return;
    // If the board is already in place, `MoveBoard` does not lift the lock itself, so the callback
    // does it; without that the level would take no touches.
    MoveBoard(SharedMembers::getInstance()->m_levelRows, [this] {
        const bool unlocked = false;
        m_rulesEngine->SetIfTouched(unlocked);
    });
}

void LevelLayer::onExitTransitionDidStart() {
    engine::Layer::onExitTransitionDidStart();
    AdmobHelper::getInstance()->removeAds();
}

void LevelLayer::storeTouch(const std::vector<engine::Touch*>& touches) {
    // Only the first touch counts. With an empty list the last point is kept.
    if (!touches.empty()) SharedMembers::getInstance()->m_touchPoint = touches.front()->getLocation();
}

void LevelLayer::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    // The point is stored first, because the rules engine is told just that a finger went down and
    // is given no position. The moved and ended handlers keep the same order.
    storeTouch(touches);
    m_rulesEngine->OnFingerDown();
}

void LevelLayer::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    storeTouch(touches);
    m_rulesEngine->OnFingerMove();
}

void LevelLayer::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    m_touchMoved = false;
    storeTouch(touches);
    // The engine gets the cannon's present bubble, the one that this release may fire.
    m_rulesEngine->OnFingerUp(GetMyBall());
    m_touchDownY = 0.f;
    m_touchDownX = 0.f;
}
