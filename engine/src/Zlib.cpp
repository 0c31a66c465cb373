/*
 * Compresses text to zlib format and unpacks it again under a caller's size limit, reporting
 * failure only through the return value, without logging. Unpacking goes through a fixed stack
 * buffer, and a chunk is added to the result only once it is known to fit.
 */
#include "engine/Zlib.h"

#include <zlib.h>

#include <algorithm>

namespace engine {

std::vector<unsigned char> Zlib::compress(std::string_view text) {
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::vector<unsigned char> out(size);
    if (::compress(out.data(), &size, reinterpret_cast<const Bytef*>(text.data()), static_cast<uLong>(text.size())) !=
        Z_OK)
        return {};
    out.resize(size);
    return out;
}

std::optional<std::vector<unsigned char>> Zlib::uncompress(const void* data, size_t length, size_t maxLength) {
    z_stream stream{};
    // Plain inflateInit expects a zlib header, so gzip data ends in nullopt.
    if (inflateInit(&stream) != Z_OK) return std::nullopt;
    stream.next_in = const_cast<Bytef*>(static_cast<const Bytef*>(data));
    stream.avail_in = static_cast<uInt>(length);
    std::vector<unsigned char> out;
    unsigned char chunk[16384];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        const size_t produced = sizeof chunk - stream.avail_out;
        // Tested before the insert, so out never grows past maxLength; a result of exactly
        // maxLength bytes still passes.
        if (out.size() + produced > maxLength) {
            status = Z_BUF_ERROR;
            break;
        }
        out.insert(out.end(), chunk, chunk + produced);
        if (status == Z_OK && produced == 0 && stream.avail_in == 0) status = Z_BUF_ERROR;  // truncated
    }
    // Z_BUF_ERROR set in the loop fails this test as well, so overrun, truncation and trailing
    // bytes share one exit that still frees the stream.
    const bool complete = status == Z_STREAM_END && stream.avail_in == 0;
    inflateEnd(&stream);
    if (!complete) return std::nullopt;
    return out;
}

}  // namespace engine
