/*
 * Gives fuzz targets one engine set up per process, on folders of its own. The first setUp makes
 * the folders and points FileUtils at them; writeAsset then puts files where the engine searches.
 * endInput resets the director between inputs but leaves the folders and their files in place.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace fuzz {
namespace {

struct Folders {
    // Must stay the first member: the two paths below are built from it, in declaration order.
    engine::testing::TempDir root;
    std::string assets = root.file("assets");
    std::string writable = root.file("data");
};

Folders& folders() {
    static Folders made;
    return made;
}

}  // namespace

void setUp() {
    static const bool done = [] {
        const char* verbose = std::getenv("FUZZ_LOG");
        if (!verbose || std::string(verbose) != "1") engine::setLogSink([](const engine::LogLine&) {});
        Folders& dirs = folders();
        std::filesystem::create_directories(dirs.assets);
        std::filesystem::create_directories(dirs.writable);
        engine::Director::resetInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setSearchPaths({dirs.assets});
        files->setWritablePath(dirs.writable);
        return true;
    }();
    (void)done;
}

std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

const std::string& assetFolder() { return folders().assets; }
const std::string& writableFolder() { return folders().writable; }

void writeAsset(const std::string& name, const std::string& bytes) {
    std::ofstream out(assetFolder() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void endInput() { engine::Director::resetInstance(); }

// A byte of 7 with a count of 5 picks 2. When the input or the count is empty nothing is consumed,
// which also avoids a modulo by zero.
size_t choose(const uint8_t*& data, size_t& size, size_t count) {
    if (size == 0 || count == 0) return 0;
    const size_t picked = data[0] % count;
    ++data;
    --size;
    return picked;
}

}  // namespace fuzz
