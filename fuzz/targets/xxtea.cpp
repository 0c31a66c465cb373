// XXTEA: the first byte is the key length (0 to 31), then the key, then the data. Decrypting any
// data gives bytes or nothing, and encrypted data decrypts back.
#include <algorithm>
#include <cstdlib>

#include "FuzzSupport.h"
#include "services/Xxtea.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const size_t keyLength = std::min(fuzz::choose(data, size, 32), size);
    const unsigned char* key = data;
    data += keyLength;
    size -= keyLength;
    xxtea_decrypt(data, size, key, keyLength);
    const std::vector<unsigned char> sealed = xxtea_encrypt(data, size, key, keyLength);
    const auto back = xxtea_decrypt(sealed.data(), sealed.size(), key, keyLength);
    if (!back || back->size() != size || !std::equal(back->begin(), back->end(), data)) std::abort();
    return 0;
}
