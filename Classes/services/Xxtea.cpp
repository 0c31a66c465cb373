/*
 * Encrypts and decrypts byte buffers by packing them into little-endian 32-bit words, mixing those
 * in place and unpacking them again. Both directions share keyWords, mx and the round formula, and
 * decryption runs the same steps in reverse. Byte order, round count and the place of the length
 * word must therefore stay alike on both sides.
 */
#include "services/Xxtea.h"

#include <array>
#include <cstdint>

namespace {

constexpr uint32_t kDelta = 0x9e3779b9;

std::array<uint32_t, 4> keyWords(const unsigned char* key, size_t keyLength) {
    // A zero-filled copy, so short keys read as padded and the caller's buffer is never overread.
    std::array<unsigned char, 16> padded{};
    for (size_t i = 0; i < padded.size() && i < keyLength; ++i) padded[i] = key[i];
    std::array<uint32_t, 4> words{};
    // The first byte lands in the lowest bits: key bytes 1, 2, 3, 4 become 0x04030201.
    for (size_t i = 0; i < padded.size(); ++i) words[i / 4] |= static_cast<uint32_t>(padded[i]) << (8 * (i % 4));
    padded.fill(0);
    return words;
}

uint32_t mx(uint32_t sum, uint32_t y, uint32_t z, size_t p, uint32_t e, const std::array<uint32_t, 4>& k) {
    // Both p & 3 and e lie between 0 and 3, so their XOR is a valid index into the four key words.
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

void encryptWords(std::vector<uint32_t>& v, const std::array<uint32_t, 4>& k) {
    const size_t n = v.size();
    // A single word has no neighbour to mix with and stays as it is.
    if (n < 2) return;
    // Short inputs get more rounds: 2 words give 32, 4 words give 19, and from 53 words on it is
    // 6.
    uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    uint32_t sum = 0;
    uint32_t z = v[n - 1];
    while (rounds-- > 0) {
        sum += kDelta;
        const uint32_t e = (sum >> 2) & 3;
        for (size_t p = 0; p < n; ++p) {
            // The index wraps, so the last word mixes with v[0] as already changed in this round.
            const uint32_t y = v[(p + 1) % n];
            z = v[p] += mx(sum, y, z, p, e, k);
        }
    }
}

void decryptWords(std::vector<uint32_t>& v, const std::array<uint32_t, 4>& k) {
    const size_t n = v.size();
    if (n < 2) return;
    const uint32_t rounds = static_cast<uint32_t>(6 + 52 / n);
    // Starts at the sum encryption ended with, modulo 2^32, and falls to 0 after the same number
    // of rounds.
    uint32_t sum = rounds * kDelta;
    uint32_t y = v[0];
    while (sum != 0) {
        const uint32_t e = (sum >> 2) & 3;
        // Going backwards undoes the latest change first, so each word sees the neighbours it had
        // during encryption. The test before the decrement stops the unsigned index at 0.
        for (size_t p = n; p-- > 0;) {
            const uint32_t z = v[(p + n - 1) % n];
            y = v[p] -= mx(sum, y, z, p, e, k);
        }
        sum -= kDelta;
    }
}

std::vector<unsigned char> toBytes(const std::vector<uint32_t>& words) {
    std::vector<unsigned char> bytes(words.size() * 4);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(words[i / 4] >> (8 * (i % 4)));
    return bytes;
}

}  // namespace

std::vector<unsigned char> xxtea_encrypt(const unsigned char* data, size_t length, const unsigned char* key,
                                         size_t keyLength) {
    // Rounds up to whole words and adds one for the length: 5 bytes take 2 + 1 words, giving 12
    // bytes of output.
    std::vector<uint32_t> words((length + 3) / 4 + 1, 0);
    for (size_t i = 0; i < length; ++i) words[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
    words.back() = static_cast<uint32_t>(length);
    encryptWords(words, keyWords(key, keyLength));
    return toBytes(words);
}

std::optional<std::vector<unsigned char>> xxtea_decrypt(const unsigned char* data, size_t length,
                                                        const unsigned char* key, size_t keyLength) {
    if (length == 0 || length % 4 != 0) return std::nullopt;
    std::vector<uint32_t> words(length / 4, 0);
    for (size_t i = 0; i < length; ++i) words[i / 4] |= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
    decryptWords(words, keyWords(key, keyLength));
    const size_t stored = words.back();
    // Padding is 0 to 3 bytes, so a 12-byte input can only hold 5 to 8 bytes of data.
    if (stored + 7 < length || stored + 4 > length) return std::nullopt;
    std::vector<unsigned char> bytes = toBytes(words);
    // Cuts off the padding and the length word.
    bytes.resize(stored);
    return bytes;
}
