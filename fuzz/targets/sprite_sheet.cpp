// Sprite sheets of every format: any file adds the frames it can read and skips the others.
#include "FuzzSupport.h"
#include "engine/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeAsset("sheet.plist", fuzz::text(data, size));
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    fuzz::endInput();
    return 0;
}
