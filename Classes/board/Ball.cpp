/*
 * Builds a bubble's sprites and optional physics body, then turns its state into pictures and
 * board registrations. Init runs once from either constructor and leaves the bubble blank, so a
 * caller has to run updateSprite before the colour shows. After that the setters change one
 * property at a time, telling the attached board and toggling the layer concerned, while
 * updateSprite and updateIceSwampPlanetSprite choose frames for the state as a whole. Frames come
 * from a table shared by all bubbles, refilled when the sprite frame cache reports a new
 * generation. Aura, underlay and snow are not children of the main sprite and follow it through
 * its position and scale hooks.
 */
#include "board/Ball.h"

#include <box2d/box2d.h>

#include "app/SharedConstants.h"
#include "app/SharedFiles.h"
#include "board/BoardProtocol.h"
#include "board/BubbleWorld.h"
#include "engine/Log.h"
#include "engine/MoveBy.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/ScaleBy.h"
#include "engine/ScaleTo.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TintTo.h"

namespace {

struct ColorEntry {
    const char* plain;
    const char* half;
    const char* candy;
    engine::Color3B display;
};

// Stands first in the file because kColors copies it, and it also serves as the answer for codes
// outside the table.
const ColorEntry kNoneEntry{"none.png", "none.png", "none.png", engine::Color3B(220, 220, 220)};

// The position in this array is the colour code, so the order has to match the colour enum and the
// array has to reach ColorAbsorber: entryFor and frames() index it up to and including that code.
// Entries without a half or candy picture repeat their plain name.
const ColorEntry kColors[] = {
    kNoneEntry,
    {"darkblue.png", "darkblue_half.png", "darkblue_candy.png", engine::Color3B(0, 113, 215)},
    {"pink.png", "pink_half.png", "pink_candy.png", engine::Color3B(193, 0, 212)},
    {"lightblue.png", "lightblue_half.png", "lightblue_candy.png", engine::Color3B(0, 175, 224)},
    {"yellow.png", "yellow_half.png", "yellow_candy.png", engine::Color3B(226, 210, 1)},
    {"green.png", "green_half.png", "green_candy.png", engine::Color3B(0, 211, 52)},
    {"red.png", "red_half.png", "red_candy.png", engine::Color3B(220, 0, 5)},
    {"dark.png", "dark.png", "dark.png", engine::Color3B(170, 168, 138)},
    {"multicolor.png", "multicolor.png", "multicolor.png", engine::Color3B(198, 198, 198)},
    {"diamond.png", "diamond.png", "diamond.png", engine::Color3B(198, 198, 198)},
    {"transparent.png", "transparent.png", "transparent.png", engine::Color3B(198, 198, 198)},
    {"transparent.png", "transparent.png", "transparent.png", engine::Color3B(198, 198, 198)},
    kNoneEntry,
};

// A code outside the table, such as -1, gets the blank entry instead of reading past the array.
const ColorEntry& entryFor(int color) {
    if (color < 0 || color > ColorAbsorber) return kNoneEntry;
    return kColors[color];
}

// A range test, so it relies on the codes from ColorDarkBlue to ColorRed being consecutive. These
// are the colours that have half and candy pictures of their own.
bool isPlain(int color) { return color >= ColorDarkBlue && color <= ColorRed; }

engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
}

// The frames a bubble shows, found by name once for each state of the frame cache: a bubble
// changes its pictures often, and a look-up by name is the dearest part of it.
struct FrameTable {
    // The cache generation the pointers below were looked up in. They are plain pointers that hold
    // no reference, so they are to be used for that generation and fetched again through frames()
    // later.
    unsigned long generation = 0;
    engine::SpriteFrame* plain[ColorAbsorber + 1] = {};
    engine::SpriteFrame* half[ColorAbsorber + 1] = {};
    engine::SpriteFrame* candy[ColorAbsorber + 1] = {};
    engine::SpriteFrame* none = nullptr;
    engine::SpriteFrame* none2 = nullptr;
    engine::SpriteFrame* warp = nullptr;
    engine::SpriteFrame* iceSpread = nullptr;
    engine::SpriteFrame* blackHole = nullptr;
    engine::SpriteFrame* water = nullptr;
    engine::SpriteFrame* slime = nullptr;
    engine::SpriteFrame* ribbon = nullptr;
    engine::SpriteFrame* aura = nullptr;
};

const FrameTable& frames() {
    static FrameTable table;
    engine::SpriteFrameCache::getInstance();
    // While the cache has not changed, a call costs one comparison. After a change every pointer
    // is looked up again, since the old ones may belong to frames that are gone.
    if (table.generation == engine::SpriteFrameCache::getGeneration()) return table;
    table.generation = engine::SpriteFrameCache::getGeneration();
    for (int code = 0; code <= ColorAbsorber; ++code) {
        table.plain[code] = frameNamed(kColors[code].plain);
        table.half[code] = frameNamed(kColors[code].half);
        table.candy[code] = frameNamed(kColors[code].candy);
    }
    table.none = frameNamed("none.png");
    table.none2 = frameNamed("none2.png");
    table.warp = frameNamed("warp.png");
    table.iceSpread = frameNamed("ice_spread.png");
    table.blackHole = frameNamed("black_hole.png");
    table.water = frameNamed("water.png");
    table.slime = frameNamed("slime.png");
    table.ribbon = frameNamed("ribbon.png");
    table.aura = frameNamed(SharedFiles::getInstance()->GetBubbleAuraImage());
    return table;
}

// Keeps reads of the FrameTable arrays in bounds: a code below 0 or above ColorAbsorber is drawn
// as ColorEmpty.
int tableIndex(int color) { return color < 0 || color > ColorAbsorber ? ColorEmpty : color; }

// A sprite of the frame, or an empty sprite (logged) when the sheets are not loaded, so that a
// bubble always has all its pictures.
engine::Sprite* spriteOf(engine::SpriteFrame* frame, const char* name) {
    if (frame) return engine::Sprite::createWithSpriteFrame(frame);
    engine::log(engine::LogLevel::Warning, "Ball", "missing sprite frame %s", name);
    return engine::Sprite::create();
}

// A null frame leaves the present picture in place, and a frame already shown is not set again, so
// callers can redraw freely without checking first.
void showFrame(engine::Sprite* sprite, engine::SpriteFrame* frame) {
    if (frame && sprite->getSpriteFrame() != frame) sprite->setSpriteFrame(frame);
}

// Used as a divisor when scaling to a wanted size, so a sprite with no content counts as 1 wide
// rather than causing a division by zero. With w = 64, a 128 wide picture gives a scale of 0.5.
float widthOf(const engine::Node* node) {
    const float w = node->getContentSize().width;
    return w > 0.f ? w : 1.f;
}

float heightOf(const engine::Node* node) {
    const float h = node->getContentSize().height;
    return h > 0.f ? h : 1.f;
}

}  // namespace

// One counter for all bubbles, advanced by takeUid. Ids are distinct as handed out, but SetUID can
// give two bubbles the same one, as copyVisualFrom does.
int Ball::m_gnCounter = 0;

int Ball::takeUid() { return m_gnCounter++; }

Ball::Ball(BubbleWorld* world, float x, float y, float w, float h, int color) { Init(world, x, y, w, h, color); }

// The cell is fixed here for the bubble's life. The other constructor leaves both values at
// kNoCell.
Ball::Ball(BubbleWorld* world, float x, float y, float w, float h, int color, int column, int row)
    : m_column(column), m_row(row) {
    Init(world, x, y, w, h, color);
}

Ball::~Ball() {
    // The aura turns for ever and the bomb pulse too: running actions would keep the pictures alive.
    for (engine::Node* node : {static_cast<engine::Node*>(m_sprite.get()), static_cast<engine::Node*>(m_auraSprite.get()),
                               static_cast<engine::Node*>(m_underlaySprite.get())}) {
        node->stopAllActions();
    }
    ReleaseBody();
}

void Ball::ReleaseBody() {
    if (!m_body) return;
    // The sprite may outlive the bubble in the node tree; it must not read a destroyed body.
    m_sprite->SetUsePhysics(false);
    m_sprite->setB2Body(nullptr);
    // Both hooks capture this bubble, so a sprite that lives on in a node would otherwise call
    // into a freed object. From here on aura, underlay and snow no longer follow the sprite.
    m_sprite->SetPositionHook(nullptr);
    m_sprite->SetScaleHook(nullptr);
    m_world->DestroyBody(m_body);
    // Makes a second call do nothing, which matters because the destructor calls this again after
    // an owner has already released the body.
    m_body = nullptr;
}

void Ball::SetBodyDynamic(bool dynamic) {
    if (m_body) m_world->SetBodyType(m_body, dynamic ? b2_dynamicBody : b2_staticBody);
}

// A null world is allowed and gives a bubble with sprites but no body; x, y, w and h are in the
// sprite's units, not in physics units.
void Ball::Init(BubbleWorld* world, float x, float y, float w, float h, int color) {
    m_uid = takeUid();
    m_board = nullptr;
    m_world = world;

    const FrameTable& table = frames();
    engine::SpriteFrame* none = table.none;
    m_sprite = none ? TrackableSprite::createWithSpriteFrame(none) : TrackableSprite::create();

    if (world) {
        const float r = SharedConstants::getInstance()->GetPTRatio();
        b2BodyDef def;
        def.type = b2_staticBody;
        // Box2D works in metres, so lengths are divided by the points-to-metres ratio. With a
        // ratio of 32, x = 320 becomes 10, and a bubble 64 wide gets a radius of 1 below.
        def.position.Set(x / r, y / r);
        def.angle = 0.f;
        def.linearDamping = 0.1f;
        def.angularDamping = 0.f;
        def.allowSleep = true;
        def.awake = true;
        def.fixedRotation = false;
        def.bullet = false;
        def.enabled = true;
        // Gravity scale and damping have no effect on a static body; they come into play once
        // SetBodyDynamic(true) lets the bubble move.
        def.gravityScale = 0.12f;
        m_body = world->CreateBody(&def);

        b2CircleShape circle;
        circle.m_radius = (w * 0.5f) / r;
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.friction = 0.5f;
        // Above 1, so a bounce returns more speed than went in. Box2D by default uses the larger
        // restitution of the two fixtures in a contact.
        fixture.restitution = 2.0f;
        fixture.density = 0.1f;
        fixture.isSensor = false;
        // Box2D lets two fixtures touch when each one's mask contains the other's category. Two
        // bubbles do not collide, because 0x0010 & 0x0001 is 0; a partner needs category bit
        // 0x0010 and a mask with bit 0x0001. Group 0 leaves this rule in force.
        fixture.filter.categoryBits = 0x0001;
        fixture.filter.maskBits = 0x0010;
        fixture.filter.groupIndex = 0;
        m_body->CreateFixture(&fixture);

        m_sprite->setB2Body(m_body);
        m_sprite->setPTMRatio(r);
    }

    m_halfSprite = spriteOf(none, "none.png");
    // The common position of the five sprites nested in the main one. It is taken from the red
    // frame because the main sprite still shows the blank one; a red frame of 128 by 128 gives
    // (64, 64).
    engine::Vec2 centre;
    if (engine::SpriteFrame* red = table.plain[ColorRed]) {
        centre = engine::Vec2(red->getOriginalSize().width * 0.5f, red->getOriginalSize().height * 0.5f);
    }
    m_halfSprite->setPosition(centre);

    m_slimeSprite = spriteOf(table.slime, "slime.png");
    m_spreadingSprite = spriteOf(none, "none.png");
    m_iceSprite = spriteOf(none, "none.png");
    for (engine::Sprite* s : {m_slimeSprite.get(), m_spreadingSprite.get(), m_iceSprite.get()}) {
        s->setVisible(false);
        s->setPosition(centre);
    }
    m_ice2Sprite = spriteOf(table.ribbon, "ribbon.png");
    m_ice2Sprite->setPosition(centre);
    // Nested in the ice sprite, which starts hidden, so the ribbon needs no hiding of its own
    // here. SetIceLevel decides on it from then on.
    m_iceSprite->addChild(m_ice2Sprite.get());

    m_sprite->addChild(m_halfSprite.get());
    m_sprite->addChild(m_iceSprite.get());
    m_sprite->addChild(m_slimeSprite.get());
    m_sprite->addChild(m_spreadingSprite.get());

    // Has to come before the underlay is scaled and m_baseScale is stored, as both are read back
    // from the sprite's scale.
    m_sprite->setScaleX(w / widthOf(m_sprite.get()));
    m_sprite->setScaleY(h / heightOf(m_sprite.get()));
    m_sprite->setPosition(engine::Vec2(x, y));

    // The aura turns and pulses from the moment the bubble is first a bomb (SetIsBomb): until then
    // nobody sees it, and a board's few hundred hidden auras would cost most of a frame's actions.
    m_auraSprite = spriteOf(table.aura, SharedFiles::getInstance()->GetBubbleAuraImage());
    m_auraSprite->setVisible(false);
    m_auraSprite->setScale((w / widthOf(m_auraSprite.get())) * 1.37f);
    m_auraSprite->setOpacity(180);
    // On the bubble from the start: a board cell's bubble never moves, so no move would place it.
    m_auraSprite->setPosition(m_sprite->getPosition());

    engine::SpriteFrame* none2 = table.none2;
    m_underlaySprite = spriteOf(none2, "none2.png");
    // Slightly wider than the bubble as drawn: for a bubble 64 wide the underlay becomes 68.48
    // wide.
    m_underlaySprite->setScale(m_sprite->getBoundingBox().size.width * 1.07f / widthOf(m_underlaySprite.get()));
    m_underlaySprite->setVisible(false);
    m_underlaySprite->setPosition(m_sprite->getPosition());

    m_snowSprite = spriteOf(none2, "none2.png");
    m_snowSprite->setScale(m_underlaySprite->getScaleX());
    m_snowSprite->setVisible(false);
    m_snowSprite->setPosition(m_sprite->getPosition());

    // Installed last, because the hooks use the aura, underlay and snow sprites, which do not
    // exist when the main sprite is first scaled and placed above.
    m_sprite->SetPositionHook([this](const engine::Vec2& p) { OnSpriteMoved(p); });
    m_sprite->SetScaleHook([this](const float& s) { OnSpriteScaled(s); });

    // Written directly rather than through the setters: no board is attached yet, and SetBoard
    // registers whatever state it finds.
    m_color = color;
    m_secondaryColor = 0;
    m_iceLevel = 0;
    m_shield = 0;
    m_isBomb = m_isSlime = m_isSnow = m_isCandy = m_isHint = false;
    m_spreadingType = 0;
    m_baseScale = m_sprite->getScaleX();
}

void Ball::OnSpriteMoved(const engine::Vec2& position) {
    m_auraSprite->setPosition(position);
    m_underlaySprite->setPosition(position);
    m_snowSprite->setPosition(position);
}

// The width is read from the bounding box, so the argument is not needed. The aura is left out
// because its own pulse action is changing its scale.
void Ball::OnSpriteScaled(const float&) {
    m_underlaySprite->setScale(m_sprite->getBoundingBox().size.width * 1.07f / widthOf(m_underlaySprite.get()));
    m_snowSprite->setScale(m_underlaySprite->getScaleX());
}

const int& Ball::GetUID() const { return m_uid; }

// The board is called after the change and receives just the bubble, so it is not told the
// previous id.
void Ball::SetUID(const int& uid) {
    m_uid = uid;
    if (m_board) m_board->updateUIDForBall(this);
}

const int& Ball::GetColor() const { return m_color; }

// The old code is still in m_color when the board drops it, so the new one must be stored last.
// Setting the same code again drops and adds it once, which balances out. The picture stays as it
// is until updateSprite.
void Ball::SetColor(const int& code) {
    if (m_board) {
        m_board->DeleteColor(m_color);
        m_board->AddColor(code);
    }
    m_color = code;
}

const int& Ball::GetSecondaryColor() const { return m_secondaryColor; }

void Ball::SetSecondaryColor(const int& code) {
    // Code 0 is passed on like any other, here and in SetBoard, so that each code added is matched
    // by one dropped.
    if (m_board) {
        m_board->DeleteColor(m_secondaryColor);
        m_board->AddColor(code);
    }
    m_secondaryColor = code;
}

const int& Ball::GetIceLevel() const { return m_iceLevel; }

void Ball::SetIceLevel(const int& level) {
    if (level == m_iceLevel) return;
    m_iceLevel = level;
    // One level shows the ice, two or more add the ribbon. The ice picture itself is put on by
    // updateSprite.
    m_iceSprite->setVisible(level > 0);
    m_ice2Sprite->setVisible(level > 1);
    if (m_board) {
        // AddIce is called on each change to a level of 1 or more, not just on the first: going
        // from 3 to 2 to 1 reports the same bubble twice more, and reaching 0 calls DeleteIce.
        if (level >= 1) {
            m_board->AddIce(this);
        } else {
            m_board->DeleteIce(this);
        }
    }
}

const int& Ball::GetShield() const { return m_shield; }

// An unchanged count returns early even when redraw is asked for. With redraw off the snow sprite
// stays as it was, and the caller has to refresh it.
void Ball::SetShield(const int& count, const bool& redraw) {
    if (count == m_shield) return;
    m_shield = count;
    if (redraw) {
        // Snow and shield share this sprite, so it may be hidden only when neither is present.
        m_snowSprite->setVisible(m_isSnow || m_shield > 0);
        updateIceSwampPlanetSprite();
    }
}

const bool& Ball::GetIsBomb() const { return m_isBomb; }

void Ball::SetIsBomb(const bool& bomb) {
    if (bomb == m_isBomb) return;
    m_isBomb = bomb;
    m_auraSprite->setVisible(bomb);
    // The turning and pulsing go on while the aura is hidden. Without this check, a bubble made a
    // bomb for the second time would run both actions twice over.
    if (bomb && m_auraSprite->getNumberOfRunningActions() == 0) {
        m_auraSprite->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.000005f, 1.f)));
        engine::ScaleBy* pulse = engine::ScaleBy::create(1.f, 1.1f);
        m_auraSprite->runAction(engine::RepeatForever::create(engine::Sequence::create({pulse, pulse->reverse()})));
    }
    if (bomb) {
        // A candy shows its picture on the underlay while the main sprite carries the blank frame,
        // so the grey pulse has to run there to be seen.
        engine::Sprite* pulsing = m_isCandy ? m_underlaySprite.get() : m_sprite.get();
        auto* grey = engine::RepeatForever::create(engine::Sequence::create(
            {engine::TintTo::create(1.f, 190, 190, 190), engine::TintTo::create(1.f, 255, 255, 255)}));
        grey->setTag(kBombActionTag);
        pulsing->runAction(grey);
        if (m_board) m_board->AddBomb(this);
    } else {
        // The candy flag may have changed since the pulse began, so both possible carriers are
        // stopped. The tint can halt anywhere between 190 and 255, hence the return to full white.
        for (engine::Sprite* s : {static_cast<engine::Sprite*>(m_sprite.get()), m_underlaySprite.get()}) {
            s->stopActionByTag(kBombActionTag);
            s->setColor(engine::Color3B(255, 255, 255));
        }
        if (m_board) m_board->DeleteBomb(this);
    }
}

const bool& Ball::GetIsSlime() const { return m_isSlime; }

void Ball::SetIsSlime(const bool& slime, const bool& redraw) {
    if (slime == m_isSlime) return;
    m_isSlime = slime;
    if (redraw) m_slimeSprite->setVisible(slime);
}

const int& Ball::GetSpreadingType() const { return m_spreadingType; }

void Ball::SetSpreadingType(const int& type) {
    if (type == m_spreadingType) return;
    // The board is asked to drop the bubble while the old type is still stored, and to add it once
    // the new one is. A change from 1 to 2 therefore makes both calls.
    if (m_board && m_spreadingType != 0) m_board->DeleteSpreading(this);
    m_spreadingType = type;
    if (m_board && type != 0) m_board->AddSpreading(this);
    m_spreadingSprite->setVisible(type != 0);
    if (type == 1) showFrame(m_spreadingSprite.get(), frames().water);
}

const bool& Ball::GetIsSnow() const { return m_isSnow; }

void Ball::SetIsSnow(const bool& snow, const bool& redraw) {
    if (snow == m_isSnow) return;
    m_isSnow = snow;
    // Snow displaces spreading type 1. It goes through the setter so that the board's list and the
    // sprite follow.
    if (snow && m_spreadingType == 1) SetSpreadingType(0);
    if (redraw) {
        m_snowSprite->setVisible(m_isSnow || m_shield > 0);
        updateIceSwampPlanetSprite();
    }
}

const bool& Ball::GetIsCandy() const { return m_isCandy; }

void Ball::SetIsCandy(const bool& candy, const bool& redraw) {
    if (candy == m_isCandy) return;
    m_isCandy = candy;
    if (redraw) updateIceSwampPlanetSprite();
}

const bool& Ball::GetIsHint() const { return m_isHint; }

void Ball::SetIsHint(const bool& hint) { m_isHint = hint; }

const std::string& Ball::GetAvatarFrameName() const { return m_avatarFrameName; }

void Ball::SetAvatarFrameName(const std::string& name) { m_avatarFrameName = name; }

// Passing a board registers the present state there; leaving one takes a call with null. m_board
// changes last, so during the calls below GetBoard still returns the previous value.
void Ball::SetBoard(BoardProtocol* board) {
    if (board == m_board) return;
    if (board) {
        board->AddColor(m_color);
        board->AddColor(m_secondaryColor);
        board->updateUIDForBall(this);
        if (m_isBomb) board->AddBomb(this);
        if (m_iceLevel > 0) board->AddIce(this);
        if (m_spreadingType != 0) board->AddSpreading(this);
    } else {
        // m_board cannot be null here: a null argument equal to it has already returned above.
        m_board->DeleteColor(m_color);
        m_board->DeleteColor(m_secondaryColor);
        if (m_isBomb) m_board->DeleteBomb(this);
        if (m_iceLevel > 0) m_board->DeleteIce(this);
        if (m_spreadingType != 0) m_board->DeleteSpreading(this);
    }
    m_board = board;
}

void Ball::updateSprite() {
    const FrameTable& table = frames();
    m_slimeSprite->setVisible(m_isSlime);
    m_snowSprite->setVisible(m_isSnow || m_shield > 0);
    // Must come before the last call, which replaces this frame with the blank one for a candy.
    showFrame(m_sprite.get(), table.plain[tableIndex(m_color)]);
    showFrame(m_halfSprite.get(), table.half[tableIndex(m_secondaryColor)]);
    showFrame(m_iceSprite.get(), table.warp);
    updateIceSwampPlanetSprite();
}

// Settles which sprite carries the main picture. The absorber wins over everything, then candy,
// then the plain view. For a snowy candy the snow branch first hides the underlay and the candy
// branch shows it again, so the order of the blocks matters.
void Ball::updateIceSwampPlanetSprite() {
    const FrameTable& table = frames();
    m_snowSprite->setVisible(m_isSnow || m_shield > 0);
    if (m_isSnow) {
        m_sprite->setVisible(true);
        m_underlaySprite->setVisible(false);
        showFrame(m_underlaySprite.get(), table.none2);
        showFrame(m_snowSprite.get(), table.iceSpread);
    } else {
        showFrame(m_snowSprite.get(), table.none2);
    }
    if (m_color == ColorAbsorber) {
        m_sprite->setVisible(false);
        m_underlaySprite->setVisible(true);
        showFrame(m_underlaySprite.get(), table.blackHole);
        return;
    }
    if (m_isCandy && isPlain(m_color)) {
        // The sprite stays visible with a blank frame, because hiding it would also hide the half,
        // ice, slime and spreading sprites nested in it.
        m_sprite->setVisible(true);
        showFrame(m_sprite.get(), table.none);
        m_underlaySprite->setVisible(true);
        showFrame(m_underlaySprite.get(), table.candy[tableIndex(m_color)]);
        return;
    }
    // For a snowy bubble the first block has already done this. The colour frame is not restored
    // here; after a candy ends, updateSprite does that.
    if (!m_isSnow) {
        m_sprite->setVisible(true);
        m_underlaySprite->setVisible(false);
        showFrame(m_underlaySprite.get(), table.none2);
    }
}

void Ball::setNone(const bool&, const bool& newUid) {
    const FrameTable& table = frames();
    // Taken before the properties are cleared, so the board hears of the new id first. Without
    // newUid the emptied bubble keeps its old id.
    if (newUid) SetUID(takeUid());
    showFrame(m_sprite.get(), table.none);
    showFrame(m_halfSprite.get(), table.none);
    showFrame(m_iceSprite.get(), table.none);
    // Every registered property goes through its setter: an iced or watered bubble that is cleared
    // must leave the board's lists.
    SetColor(0);
    SetSecondaryColor(0);
    SetIceLevel(0);
    SetIsBomb(false);
    SetIsSlime(false);
    SetIsHint(false);
    SetSpreadingType(0);
    SetIsSnow(false, false);
    SetIsCandy(false, false);
    SetShield(0, false);
    // One redraw for the three setters above that were told not to redraw.
    updateIceSwampPlanetSprite();
}

// Copies the id too, so both bubbles share it afterwards. The values pass through this bubble's
// own setters and thus reach its board; the source is left unchanged. Even with redraw off, the
// setters still update their own layers, while the colour frames wait.
void Ball::copyVisualFrom(Ball* other, const bool& redraw) {
    SetUID(other->GetUID());
    SetColor(other->GetColor());
    SetSecondaryColor(other->GetSecondaryColor());
    SetIsBomb(other->GetIsBomb());
    SetIceLevel(other->GetIceLevel());
    SetIsSlime(other->GetIsSlime());
    SetSpreadingType(other->GetSpreadingType());
    SetIsSnow(other->GetIsSnow());
    SetIsCandy(other->GetIsCandy());
    SetIsHint(other->GetIsHint());
    SetShield(other->GetShield());
    if (!redraw) return;
    if (other->GetColor() > ColorEmpty) {
        updateSprite();
        return;
    }
    // For a source with no colour above ColorEmpty, the frames it shows at the moment are taken
    // over as they are instead of being derived from its codes.
    const std::pair<engine::Sprite*, engine::Sprite*> pairs[] = {
        {m_sprite.get(), other->m_sprite.get()},
        {m_halfSprite.get(), other->m_halfSprite.get()},
        {m_iceSprite.get(), other->m_iceSprite.get()},
        {m_underlaySprite.get(), other->m_underlaySprite.get()},
    };
    for (const auto& [mine, theirs] : pairs) {
        if (engine::SpriteFrame* frame = theirs->getSpriteFrame()) mine->setSpriteFrame(frame);
    }
}

void Ball::runScaleAnimation(float scale, float duration) {
    m_sprite->setScale(static_cast<float>(scale * m_baseScale));
    m_sprite->runAction(engine::ScaleTo::create(duration, static_cast<float>(m_baseScale)));
}

void Ball::runRecoilAnimation(const engine::Vec2& from) {
    engine::Vec2 direction = m_sprite->getPosition() - from;
    const float length = direction.length();
    // When both points coincide there is no direction to normalise, so the push goes to the right
    // instead of dividing by zero.
    direction = length > 0.f ? direction / length : engine::Vec2(1.f, 0.f);
    // A ninth of the drawn width, away from the given point, then back the same way: a bubble 90
    // wide moves 10 in 0.2 seconds and returns in another 0.2.
    engine::MoveBy* move = engine::MoveBy::create(0.2f, direction * (m_sprite->getBoundingBox().size.width / 9.f));
    m_sprite->runAction(engine::Sequence::create({move, move->reverse()}));
}

void Ball::runScoreAnimation(int) {}

void Ball::runScoreAnimation(int, int) {}

// Form 1 selects the half picture and form 4 the candy one; any other form gives the plain name.
// Outside the plain colours the form is ignored. The result points to a string literal, so callers
// need not copy or free it.
const char* Ball::GetFrameName(int color, int form) {
    const ColorEntry& entry = entryFor(color);
    if (!isPlain(color)) return entry.plain;
    if (form == 1) return entry.half;
    if (form == 4) return entry.candy;
    return entry.plain;
}

// Looks the frame up by name on each call instead of using the shared table.
engine::SpriteFrame* Ball::GetAnimationAtlas(int color, int form) { return frameNamed(GetFrameName(color, form)); }

// A code outside the table yields the blank entry's light grey (220, 220, 220).
engine::Color3B Ball::GetColor(int color) { return entryFor(color).display; }

// The ball must not be null, as it is read without a check.
engine::Color3B Ball::GetColor(const Ball* ball) { return entryFor(ball->GetColor()).display; }
