#pragma once
// XXTEA (Corrected Block TEA) over a byte buffer whose length travels in an extra last word, as the
// game server reads its tokens. Keys shorter than 16 bytes are padded with zeros; of longer keys
// only the first 16 bytes count.
#include <cstddef>
#include <optional>
#include <vector>

std::vector<unsigned char> xxtea_encrypt(const unsigned char* data, size_t length, const unsigned char* key,
                                         size_t keyLength);
// Nothing when the data is not a whole number of words or its stored length does not fit.
std::optional<std::vector<unsigned char>> xxtea_decrypt(const unsigned char* data, size_t length,
                                                        const unsigned char* key, size_t keyLength);
