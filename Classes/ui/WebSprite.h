#pragma once
// A picture fetched from the network: a friend's profile picture by id, or any picture by URL. Until
// it arrives the sprite shows a placeholder portrait with a spinner (tag 10001). Pictures that arrive
// go into the WebSpriteCache. The sprite may be pointed at another key at any time: only the answer to
// its latest request is shown, and a request unanswered after 30 s is given up (the placeholder stays).
// A pending request keeps the sprite alive only until its timeout; an answer for a sprite that is gone,
// or no longer on a parent, is dropped.
#include <functional>
#include <memory>
#include <string>

#include "engine/Image.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"

class WebSprite : public engine::Sprite {
public:
    using LoadedCallback = std::function<void(const std::string&)>;
    // Where pictures come from (the social client's two picture calls): the shell registers them at
    // launch. Without them a request stays unanswered and is given up at its timeout.
    struct PictureSource {
        std::function<void(const std::string& friendId, const std::function<void(engine::Sprite*)>& done)> friendPicture;
        std::function<void(const std::string& url, const std::function<void(engine::Image*)>& done)> urlPicture;
    };
    static void SetPictureSource(PictureSource source);

    static constexpr int kSpinnerTag = 10001;
    static constexpr float kRequestTimeout = 30.f;

    static WebSprite* createWithFriendId(const std::string& friendId, float scaleX, float scaleY,
                                         const LoadedCallback& onLoaded);
    static WebSprite* createWithUrl(const std::string& url, float scaleX, float scaleY,
                                    const LoadedCallback& onLoaded);
    // The placeholder portrait's size, so that a caller can scale the sprite to fill its frame.
    static engine::Size placeholderSize();
    bool init() override;
    using Sprite::init;

    void replaceResourceWithFriendId(const std::string& friendId);
    void replaceResourceWithUrl(const std::string& url);
    const std::string& getLoadedResource() const { return m_key; }
    void showLoading();
    void showTexture(engine::Texture2D* texture);
    bool isLoading() const;

private:
    void facebookCallback(engine::Sprite* sprite, const std::string& key, unsigned request);
    void urlCallback(engine::Image* image, const std::string& key, unsigned request);
    void finish(engine::Texture2D* texture, const std::string& key);
    bool isCurrent(const std::string& key, unsigned request) const;
    unsigned startRequest();
    void giveUp(unsigned request);

    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    std::string m_key;
    LoadedCallback m_onLoaded;
    // The request whose answer is awaited; 0 when none is.
    unsigned m_request = 0;
    unsigned m_lastRequest = 0;
    // Pending answers hold it weakly: once the sprite is gone they do nothing.
    std::shared_ptr<WebSprite*> m_self = std::make_shared<WebSprite*>(this);
};
