// Base64: decoding is strict, so text it accepts is the encoding of its bytes (blanks and line
// breaks aside), and any bytes survive an encoding and decoding.
#include <algorithm>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/Base64.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string text = fuzz::text(data, size);
    if (const auto decoded = engine::Base64::decode(text)) {
        std::string bare;
        for (char c : text) {
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') bare += c;
        }
        if (engine::Base64::encode(decoded->data(), decoded->size()) != bare) std::abort();
    }
    const auto back = engine::Base64::decode(engine::Base64::encode(data, size));
    if (!back || back->size() != size || !std::equal(back->begin(), back->end(), data)) std::abort();
    return 0;
}
