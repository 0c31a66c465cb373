#pragma once
// The client of the social network and the game server. Picture downloads go nowhere until the
// network services arrive: their callbacks are not called.
#include <functional>
#include <string>

#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "services/fbEProfileImageType.h"

class RazuzezEvuder : public engine::Ref {
public:
    using SpriteCallback = std::function<void(engine::Sprite*)>;
    using ImageCallback = std::function<void(engine::Image*)>;
    // Answers picture requests in place of the network (tests): called with the id or URL and the
    // callback, which it may call at once, later, or never.
    using PictureAnswer = std::function<void(const std::string& id, const SpriteCallback& callback)>;
    using ImageAnswer = std::function<void(const std::string& url, const ImageCallback& callback)>;

    static RazuzezEvuder* getInstance();
    static void resetInstance();

    void fbGetFriendProfileImage(const std::string& id, const fbEProfileImageType& type,
                                 const SpriteCallback& callback);
    void buGetImageFromUrl(const std::string& url, const ImageCallback& callback);

    void SetPictureAnswerForTesting(PictureAnswer answer) { m_pictureAnswer = std::move(answer); }
    void SetImageAnswerForTesting(ImageAnswer answer) { m_imageAnswer = std::move(answer); }

private:
    RazuzezEvuder() = default;

    PictureAnswer m_pictureAnswer;
    ImageAnswer m_imageAnswer;
};
