// A boost count stored as any text: Load takes a count or refuses, and a refused text changes nothing.
#include <cstdlib>

#include "FuzzSupport.h"
#include "board/Boost.h"
#include "engine/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string key = Boost::KeyFor(BoostBomb);
    engine::UserDefault::getInstance()->setStringForKey(key.c_str(), fuzz::text(data, size));
    constexpr int kBefore = 7;
    Boost boost(BoostBomb, nullptr, key);
    boost.SetCount(kBefore);
    if (!boost.Load() && boost.GetCount() != kBefore) std::abort();
    fuzz::endInput();
    return 0;
}
