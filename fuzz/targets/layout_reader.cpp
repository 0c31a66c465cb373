// Layout files: any text gives a widget tree or null with a log line, and a tree can be copied.
#include "FuzzSupport.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    if (engine::ui::Widget* root = engine::ui::LayoutReader::widgetFromJsonString(fuzz::text(data, size), "fuzz.json")) {
        root->clone();
    }
    fuzz::endInput();
    return 0;
}
