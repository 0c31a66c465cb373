#include "services/RazuzezEvuder.h"

#include "engine/RefPtr.h"

namespace {
engine::RefPtr<RazuzezEvuder>& shared() {
    static engine::RefPtr<RazuzezEvuder> instance;
    return instance;
}
}  // namespace

RazuzezEvuder* RazuzezEvuder::getInstance() {
    if (!shared()) {
        auto* client = new RazuzezEvuder();
        shared() = client;
        client->release();
    }
    return shared().get();
}

void RazuzezEvuder::resetInstance() { shared().reset(); }

void RazuzezEvuder::fbGetFriendProfileImage(const std::string& id, const fbEProfileImageType&,
                                            const SpriteCallback& callback) {
    if (m_pictureAnswer) m_pictureAnswer(id, callback);
}

void RazuzezEvuder::buGetImageFromUrl(const std::string& url, const ImageCallback& callback) {
    if (m_imageAnswer) m_imageAnswer(url, callback);
}
