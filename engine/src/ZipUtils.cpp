#include "engine/ZipUtils.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kTag = "ZipUtils";
constexpr size_t kChunk = 64u * 1024u;

// Deflate's working memory (about 260 KiB at the default settings), kept per thread: fresh blocks
// of that size come from the system as new pages on every call, which costs more than compressing
// a small text. Requests beyond the arena go to malloc.
class DeflateArena {
public:
    static voidpf allocate(voidpf opaque, uInt items, uInt size) {
        auto* arena = static_cast<DeflateArena*>(opaque);
        const size_t bytes = (static_cast<size_t>(items) * size + 15u) & ~size_t{15};
        if (arena->_used + bytes <= sizeof(arena->_memory)) {
            voidpf block = arena->_memory + arena->_used;
            arena->_used += bytes;
            return block;
        }
        return std::malloc(bytes);
    }
    static void release(voidpf opaque, voidpf block) {
        auto* arena = static_cast<DeflateArena*>(opaque);
        auto* bytes = static_cast<unsigned char*>(block);
        if (bytes < arena->_memory || bytes >= arena->_memory + sizeof(arena->_memory)) std::free(block);
    }
    void reset() { _used = 0; }

private:
    alignas(16) unsigned char _memory[320u * 1024u];
    size_t _used = 0;
};

}  // namespace

std::vector<unsigned char> ZipUtils::compress(std::string_view text) {
    thread_local std::unique_ptr<DeflateArena> arena = std::make_unique<DeflateArena>();
    arena->reset();
    // The same stream as zlib's compress(): default level, 32 KiB window, default memory level.
    z_stream stream{};
    stream.zalloc = &DeflateArena::allocate;
    stream.zfree = &DeflateArena::release;
    stream.opaque = arena.get();
    if (deflateInit(&stream, Z_DEFAULT_COMPRESSION) != Z_OK) {
        log(LogLevel::Error, kTag, "compression failed");
        return {};
    }
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        log(LogLevel::Error, kTag, "compression failed");
        return {};
    }
    return out;
}

bool ZipUtils::isGzip(const unsigned char* data, size_t length) {
    return data && length >= 2 && data[0] == 0x1f && data[1] == 0x8b;
}

bool ZipUtils::isZlib(const unsigned char* data, size_t length) {
    // Deflate method, a window of at most 32 KiB, and the header check bits.
    return data && length >= 2 && (data[0] & 0x0f) == 8 && (data[0] >> 4) <= 7 &&
           ((static_cast<unsigned>(data[0]) << 8) | data[1]) % 31 == 0;
}

std::optional<std::vector<unsigned char>> ZipUtils::inflate(const unsigned char* data, size_t length,
                                                            size_t maxSize) {
    int windowBits = 0;
    if (isGzip(data, length)) {
        windowBits = 15 + 16;
    } else if (isZlib(data, length)) {
        windowBits = 15;
    } else {
        log(LogLevel::Error, kTag, "data is neither gzip nor zlib");
        return std::nullopt;
    }
    if (length > UINT_MAX) {
        log(LogLevel::Error, kTag, "compressed data too large");
        return std::nullopt;
    }

    z_stream stream{};
    if (inflateInit2(&stream, windowBits) != Z_OK) {
        log(LogLevel::Error, kTag, "cannot start inflation");
        return std::nullopt;
    }
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(length);

    std::vector<unsigned char> out;
    int status = Z_OK;
    while (status == Z_OK) {
        if (out.size() >= maxSize) {
            // Room is full: one more byte of output means the cap is passed.
            unsigned char probe = 0;
            stream.next_out = &probe;
            stream.avail_out = 1;
            status = ::inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0) {
                inflateEnd(&stream);
                log(LogLevel::Error, kTag, "inflated data exceeds %zu bytes", maxSize);
                return std::nullopt;
            }
            break;
        }
        const size_t grow = std::min(kChunk, maxSize - out.size());
        const size_t offset = out.size();
        out.resize(offset + grow);
        stream.next_out = out.data() + offset;
        stream.avail_out = static_cast<uInt>(grow);
        status = ::inflate(&stream, Z_NO_FLUSH);
        out.resize(offset + (grow - stream.avail_out));
        // Z_BUF_ERROR: no progress is possible, the input ended before the stream did.
    }
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete) {
        log(LogLevel::Error, kTag, "damaged or truncated compressed data");
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
