// Inflation: any bytes inflate within the cap or are refused, and compressed text inflates back.
#include <algorithm>
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/ZipUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    constexpr size_t kCap = 1u << 20;
    if (const auto inflated = engine::ZipUtils::inflate(data, size, kCap)) {
        if (inflated->size() > kCap) std::abort();
    }
    const std::vector<unsigned char> packed = engine::ZipUtils::compress(fuzz::text(data, size));
    const auto back = engine::ZipUtils::inflate(packed.data(), packed.size(), size);
    if (!back || back->size() != size || !std::equal(back->begin(), back->end(), data)) std::abort();
    return 0;
}
