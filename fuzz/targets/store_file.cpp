// The store file: a store opened from any bytes reads, takes a write, flushes and opens again
// without a memory fault.
#include <cstdio>
#include <fstream>

#include "FuzzSupport.h"
#include "engine/UserDefault.h"

// Puts the input in place of the store's database file, then drives the store over it through two
// openings, with the instance reset around each so that no state is carried over.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    engine::UserDefault::resetInstance();
    const std::string file = fuzz::writableFolder() + "/UserDefault.sqlite";
    // SQLite would take side files left by an earlier input as part of the new database.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) std::remove((file + suffix).c_str());
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (const char* key : {"coins", "level", "sound", "token", ""}) {
        store->hasKey(key);
        store->getBoolForKey(key);
        store->getIntegerForKey(key);
        store->getFloatForKey(key);
        store->getDoubleForKey(key);
        store->getStringForKey(key);
    }
    store->setIntegerForKey("coins", 42);
    store->deleteValueForKey("level");
    store->flush();
    engine::UserDefault::resetInstance();
    // The value is not compared with 42, so a store that could not keep the write still passes.
    engine::UserDefault::getInstance()->getIntegerForKey("coins");
    engine::UserDefault::resetInstance();
    fuzz::endInput();
    return 0;
}
