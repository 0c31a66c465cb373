// Property lists: any text gives a value tree or nothing; every value of a tree can be read.
#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/PropertyList.h"

namespace {

void readAll(const engine::PlistValue& value) {
    value.asString();
    value.asReal();
    for (const engine::PlistValue& item : value.asArray()) readAll(item);
    for (const auto& [key, entry] : value.asDictionary()) {
        if (value.find(key) == nullptr) std::abort();
        readAll(entry);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    if (const auto root = engine::PropertyList::parse(fuzz::text(data, size))) readAll(*root);
    fuzz::endInput();
    return 0;
}
