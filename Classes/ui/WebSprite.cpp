/*
 * Shows a web picture in a sprite, from the cache when it is there and otherwise through the
 * registered picture source. A miss puts up the placeholder and spinner, numbers the request and
 * starts its timeout. The answer or the timeout, whichever comes first, clears the current request
 * number and ends in finish, which caches and shows a texture or just removes the spinner, then
 * runs the loaded callback. The number and the key together decide whether an answer still counts.
 */
#include "ui/WebSprite.h"

#include <string>
#include <utility>

#include "engine/RefPtr.h"
#include "engine/RepeatForever.h"
#include "engine/RotateBy.h"
#include "engine/Scheduler.h"
#include "engine/TextureCache.h"
#include "ui/WebSpriteCache.h"

namespace {
const char* const kPlaceholder = "facebook_profile.png";
const char* const kSpinner = "loading_purchase.png";
constexpr float kSpinSeconds = 0.2f;
const char* const kTimeoutKey = "WebSprite.timeout";

// createObject comes first, then the scale, then `point`, which stores the sprite's settings and
// starts the loading.
template <typename Fn>
WebSprite* make(float scaleX, float scaleY, Fn&& point) {
    WebSprite* sprite = engine::createObject<WebSprite>();
    if (!sprite) return nullptr;
    sprite->setScale(scaleX, scaleY);
    point(sprite);
    return sprite;
}
// A function-local static is built at first use, so a source can be registered however early that
// happens.
WebSprite::PictureSource& pictureSource() {
    static WebSprite::PictureSource source;
    return source;
}
}  // namespace

void WebSprite::SetPictureSource(PictureSource source) { pictureSource() = std::move(source); }

WebSprite* WebSprite::createWithFriendId(const std::string& friendId, float scaleX, float scaleY,
                                         const LoadedCallback& onLoaded) {
    return make(scaleX, scaleY, [&](WebSprite* s) {
        s->m_scaleX = scaleX;
        s->m_scaleY = scaleY;
        // Must be set before the replace call: on a cache hit the callback runs inside it, before
        // the caller has received the sprite.
        s->m_onLoaded = onLoaded;
        s->replaceResourceWithFriendId(friendId);
    });
}

WebSprite* WebSprite::createWithUrl(const std::string& url, float scaleX, float scaleY,
                                    const LoadedCallback& onLoaded) {
    return make(scaleX, scaleY, [&](WebSprite* s) {
        s->m_scaleX = scaleX;
        s->m_scaleY = scaleY;
        s->m_onLoaded = onLoaded;
        s->replaceResourceWithUrl(url);
    });
}

engine::Size WebSprite::placeholderSize() {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(kPlaceholder);
    // A placeholder that fails to load gives a zero size, so check before dividing by it.
    return texture ? texture->getContentSize() : engine::Size();
}

bool WebSprite::init() {
    if (!Sprite::init()) return false;
    showLoading();
    return true;
}

void WebSprite::showLoading() {
    setTexture(kPlaceholder);
    setScaleX(m_scaleX);
    setScaleY(m_scaleY);
    // Drops the spinner of an earlier request, so that repeated calls leave just one and isLoading
    // stays correct.
    removeChildByTag(kSpinnerTag);
    engine::Sprite* spinner = engine::Sprite::create(kSpinner);
    const engine::Size size = getContentSize();
    spinner->setPosition(engine::Vec2(size.width / 2.f, size.height / 2.f));
    spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, 360.f)));
    addChild(spinner, 0, kSpinnerTag);
}

void WebSprite::showTexture(engine::Texture2D* texture) {
    removeChildByTag(kSpinnerTag);
    // Drawn over the placeholder's rectangle, so the picture takes the placeholder's size.
    setTexture(texture);
    setScaleX(m_scaleX);
    setScaleY(m_scaleY);
}

bool WebSprite::isLoading() const { return getChildByTag(kSpinnerTag) != nullptr; }

// Numbers start at 1, as 0 means that nothing is awaited. Starting a new request makes the older
// ones stale.
unsigned WebSprite::startRequest() {
    m_request = ++m_lastRequest;
    const unsigned request = m_request;
    std::weak_ptr<WebSprite*> self = m_self;
    engine::Scheduler::getInstance().schedule(
        this, kTimeoutKey,
        [self, request](float) {
            if (auto alive = self.lock()) (*alive)->giveUp(request);
        },
        0.f, 0, kRequestTimeout, false);
    return request;
}

void WebSprite::giveUp(unsigned request) {
    engine::Scheduler::getInstance().unschedule(this, kTimeoutKey);
    // A timeout left from an earlier request must not end a newer one, nor report again after a
    // cache hit has set the number to 0.
    if (request != m_request) return;
    m_request = 0;
    finish(nullptr, m_key);
}

// The key alone is not enough: if "a" is requested as 1 and again as 2, the late answer to 1 has
// the right key but fails on 1 == 2. An answer delivered before the sprite has a parent, such as
// inside the create call, is dropped too.
bool WebSprite::isCurrent(const std::string& key, unsigned request) const {
    return request != 0 && request == m_request && key == m_key && getParent() != nullptr;
}

void WebSprite::replaceResourceWithFriendId(const std::string& friendId) {
    m_key = friendId;
    if (engine::Texture2D* cached = WebSpriteCache::getInstance()->get(friendId)) {
        // Makes any answer or timeout still pending for the previous key stale.
        m_request = 0;
        showTexture(cached);
        if (m_onLoaded) m_onLoaded(friendId);
        return;
    }
    showLoading();
    const unsigned request = startRequest();
    std::weak_ptr<WebSprite*> self = m_self;
    // The timeout is already running here, so without a source the spinner still ends.
    if (!pictureSource().friendPicture) return;
    pictureSource().friendPicture(friendId, [self, friendId, request](engine::Sprite* picture) {
        if (auto alive = self.lock()) (*alive)->facebookCallback(picture, friendId, request);
    });
}

void WebSprite::replaceResourceWithUrl(const std::string& url) {
    // The key always follows the latest request, so that an older answer can never replace it.
    m_key = url;
    if (engine::Texture2D* cached = WebSpriteCache::getInstance()->get(url)) {
        m_request = 0;
        showTexture(cached);
        if (m_onLoaded) m_onLoaded(url);
        return;
    }
    showLoading();
    const unsigned request = startRequest();
    std::weak_ptr<WebSprite*> self = m_self;
    if (!pictureSource().urlPicture) return;
    pictureSource().urlPicture(url, [self, url, request](engine::Image* image) {
        if (auto alive = self.lock()) (*alive)->urlCallback(image, url, request);
    });
}

void WebSprite::facebookCallback(engine::Sprite* sprite, const std::string& key, unsigned request) {
    if (!isCurrent(key, request)) return;
    // The loaded callback may remove the sprite from its parent; this reference keeps it alive
    // until the method returns.
    engine::RefPtr<WebSprite> keepAlive(this);
    engine::Scheduler::getInstance().unschedule(this, kTimeoutKey);
    // The timeout and number are cleared before finish, because the loaded callback may start a
    // new request, whose own timer and number must survive.
    m_request = 0;
    finish(sprite ? sprite->getTexture() : nullptr, key);
}

void WebSprite::urlCallback(engine::Image* image, const std::string& key, unsigned request) {
    if (!isCurrent(key, request)) return;
    engine::RefPtr<WebSprite> keepAlive(this);
    engine::Scheduler::getInstance().unschedule(this, kTimeoutKey);
    m_request = 0;
    engine::RefPtr<engine::Texture2D> texture;
    // Without an image the texture stays null, which finish treats as a failure.
    if (image) texture = engine::Texture2D::createWithImage(image, key);
    finish(texture.get(), key);
}

void WebSprite::finish(engine::Texture2D* texture, const std::string& key) {
    if (texture) {
        WebSpriteCache::getInstance()->put(key, texture);
        showTexture(texture);
    } else {
        removeChildByTag(kSpinnerTag);
    }
    // Runs after a failure or timeout as well, so being called does not mean that a picture
    // arrived.
    if (m_onLoaded) m_onLoaded(key);
}
