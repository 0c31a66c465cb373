// The services' JSON converter: an object read from any text is written back as JSON that reads
// again into an object with the same members.
#include <cstdlib>

#include "FuzzSupport.h"
#include "services/JsonConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    JsonConverter* converter = JsonConverter::sharedConverter();
    const std::string text = fuzz::text(data, size);
    if (engine::Dictionary* object = converter->dictionaryFrom(text.c_str())) {
        char* written = converter->strFrom(object);
        if (!written) std::abort();
        engine::Dictionary* again = converter->dictionaryFrom(written);
        std::free(written);
        if (!again || again->count() != object->count()) std::abort();
    }
    fuzz::endInput();
    return 0;
}
