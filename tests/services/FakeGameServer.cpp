/*
 * Decodes and records incoming requests, then chooses the reply. The handler tries the queue for
 * the request's operation first, then the general script, then a default. Tests fill the queues
 * and read the record while the handler may be at work, so all of them share one mutex. A body
 * that cannot be decoded does not stop the exchange: it is recorded with empty fields and still
 * gets its reply.
 */
#include "FakeGameServer.h"

#include <cjson/cJSON.h>
#include <zlib.h>

#include <cstdint>
#include <optional>

#include "engine/Base64.h"

namespace {

using engine::testing::TestHttpServer;

std::optional<std::string> inflateZlib(const std::vector<unsigned char>& packed) {
    // Bodies may unpack to 64 KiB at most; a larger one makes uncompress() fail and counts as
    // undecodable.
    std::vector<unsigned char> out(64 * 1024);
    // Goes in as the room available and comes out as the number of bytes written.
    uLongf size = out.size();
    if (uncompress(out.data(), &size, packed.data(), packed.size()) != Z_OK) return std::nullopt;
    return std::string(out.begin(), out.begin() + static_cast<long>(size));
}

// The server's own XXTEA decryption, written apart from the client's.
std::optional<std::string> decryptToken(const std::vector<unsigned char>& bytes, const std::string& key) {
    const size_t n = bytes.size() / 4;
    // The cipher works on whole 32-bit words and needs at least two of them.
    if (n < 2 || bytes.size() % 4 != 0) return std::nullopt;
    std::vector<uint32_t> v(n);
    // Bytes are packed with the lowest first: 01 02 03 04 becomes 0x04030201. The key is packed
    // the same way, cut at 16 bytes or filled up with zeros.
    for (size_t i = 0; i < bytes.size(); ++i) v[i / 4] |= uint32_t(bytes[i]) << (8 * (i % 4));
    uint32_t k[4] = {};
    for (size_t i = 0; i < 16 && i < key.size(); ++i) k[i / 4] |= uint32_t(uint8_t(key[i])) << (8 * (i % 4));
    const uint32_t delta = 0x9e3779b9;
    // Short texts get more rounds: 2 words give 32, 14 words give 9. The sum starts at its final
    // encryption value and falls by delta to zero, wrapping at 32 bits.
    uint32_t rounds = 6 + 52 / n, sum = rounds * delta, y = v[0], z;
    while (rounds--) {
        const uint32_t e = (sum >> 2) & 3;
        size_t p;
        // Words are undone from last to first, the reverse of encryption, since each step needs
        // its neighbours as they were at that point. The first word follows after the loop, with p
        // at 0 and the last word as its neighbour.
        for (p = n - 1; p > 0; --p) {
            z = v[p - 1];
            y = v[p] -= (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)));
        }
        z = v[n - 1];
        y = v[0] -= (((z >> 5 ^ y << 2) + (y >> 3 ^ z << 4)) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z)));
        sum -= delta;
    }
    // The last word holds the text's length, which removes the padding: 3 words carry up to 8
    // characters. A greater length means a wrong key or damaged data.
    const uint32_t length = v[n - 1];
    if (length > (n - 1) * 4) return std::nullopt;
    std::string text;
    for (uint32_t i = 0; i < length; ++i) text += char(v[i / 4] >> (8 * (i % 4)));
    return text;
}

FakeGameServer::Received decode(const TestHttpServer::Request& request) {
    FakeGameServer::Received received;
    received.method = request.method;
    received.path = request.target;
    auto encoding = request.headers.find("content-encoding");
    if (encoding != request.headers.end()) received.contentEncoding = encoding->second;
    const auto packed = engine::Base64::decode(request.body);
    // Method, path and encoding are already filled in, so such a request still shows up in the
    // record.
    if (request.body.empty() || !packed) return received;
    received.json = inflateZlib(*packed).value_or("");
    if (cJSON* root = cJSON_Parse(received.json.c_str())) {
        const cJSON* token = cJSON_GetObjectItemCaseSensitive(root, "token");
        if (cJSON_IsString(token)) {
            if (const auto sealed = engine::Base64::decode(token->valuestring)) {
                // A token that is not Base64 leaves the field empty, while one that fails to
                // decrypt gets this marker, so a test can tell them apart.
                received.token = decryptToken(*sealed, FakeGameServer::kTestKey).value_or("<undecryptable>");
            }
        }
        cJSON_Delete(root);
    }
    return received;
}

}  // namespace

FakeGameServer::FakeGameServer() {
    server.setHandler([this](const TestHttpServer::Request& request) {
        std::lock_guard<std::mutex> lock(_mutex);
        _received.push_back(decode(request));
        const std::string& target = request.target;
        // For "/api/save" this looks up "save". Without a slash, rfind() gives npos, adding 1
        // wraps to 0, and the whole target is used.
        auto mine = _byOperation.find(target.substr(target.rfind('/') + 1));
        if (mine != _byOperation.end() && !mine->second.empty()) {
            TestHttpServer::Reply next = mine->second.front();
            mine->second.pop_front();
            return next;
        }
        if (_script.empty()) return TestHttpServer::Reply(200, "{}");
        TestHttpServer::Reply next = _script.front();
        _script.pop_front();
        return next;
    });
}

void FakeGameServer::reply(TestHttpServer::Reply reply) {
    std::lock_guard<std::mutex> lock(_mutex);
    _script.push_back(std::move(reply));
}

void FakeGameServer::replyTo(const std::string& operation, const std::string& json) {
    std::lock_guard<std::mutex> lock(_mutex);
    _byOperation[operation].push_back(TestHttpServer::Reply(200, json));
}

std::vector<FakeGameServer::Received> FakeGameServer::received() const {
    // The record is copied under the lock, so the caller's list does not change when more requests
    // arrive.
    std::lock_guard<std::mutex> lock(_mutex);
    return _received;
}
