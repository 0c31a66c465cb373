/*
 * Compresses bytes with zlib in a single deflate call, and writes bytes as Base64 text. The gzip
 * and zlib forms share one routine and differ only in the window bits they pass.
 */
#include "TestEncoding.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace engine::testing {
namespace {

std::vector<unsigned char> deflateWith(const std::vector<unsigned char>& bytes, int windowBits) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // Large enough for the worst case, so one Z_FINISH call can finish the stream. The vector is
    // then cut to the bytes written.
    std::vector<unsigned char> out(deflateBound(&stream, bytes.size()) + 32);
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int status = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    // Comes before the status check, so that the throw does not leak the stream's memory.
    deflateEnd(&stream);
    if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
    return out;
}

}  // namespace

std::vector<unsigned char> TestEncoding::gzip(const std::vector<unsigned char>& bytes) {
    // 15 stands for a 32 KB window, and adding 16 asks zlib for a gzip wrapper.
    return deflateWith(bytes, 15 + 16);
}

std::vector<unsigned char> TestEncoding::zlib(const std::vector<unsigned char>& bytes) {
    return deflateWith(bytes, 15);
}

std::string TestEncoding::base64(const std::vector<unsigned char>& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // Three bytes fill 24 bits, read off as four 6-bit indices. The single byte 65 gives the
        // indices 16 and 16, so the output is "QQ==".
        unsigned int group = static_cast<unsigned int>(bytes[i]) << 16;
        if (n > 1) group |= static_cast<unsigned int>(bytes[i + 1]) << 8;
        if (n > 2) group |= bytes[i + 2];
        out.push_back(kAlphabet[(group >> 18) & 63]);
        out.push_back(kAlphabet[(group >> 12) & 63]);
        out.push_back(n > 1 ? kAlphabet[(group >> 6) & 63] : '=');
        out.push_back(n > 2 ? kAlphabet[group & 63] : '=');
    }
    return out;
}

}  // namespace engine::testing
