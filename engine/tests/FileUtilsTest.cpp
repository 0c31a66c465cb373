/*
 * Checks how file names are turned into paths, how files are read, and which defaults apply when
 * nothing is set. The first group works on two temporary root folders with two resolution folders.
 * The second builds the singleton anew under chosen environment variables and looks at the search
 * path and the writable path. Settings live in that singleton, so tests reset it before use and
 * again at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

using engine::FileUtils;
using engine::testing::ScopedEnv;
using engine::testing::TempDir;

// Makes the parent folders first, since opening a stream does not create them. The stream is a
// temporary and closes at the end of its statement, so the file is complete on return.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::resetInstance();
        // This pointer holds until the next reset, after which the instance has to be fetched
        // again.
        files = FileUtils::getInstance();
        files->setSearchPaths({first.path(), second.path()});
        files->setSearchResolutionsOrder({"resources-high", "resources-low"});
    }
    void TearDown() override { FileUtils::resetInstance(); }

    TempDir first;
    TempDir second;
    FileUtils* files = nullptr;
};

// Within a root the lookup tries resources-high, then resources-low, then the root itself, and
// only then moves to the next root. The first hit wins: root-and-low.png exists in the root too,
// yet the copy in resources-low is returned. A missing name and an empty one both give an empty
// string.
TEST_F(FileUtilsTest, SearchOrderResolutionFoldersBeforeRootAndRootsInTurn) {
    writeFile(first.file("only-root.png"), "a");
    writeFile(first.file("resources-low/both.png"), "low");
    writeFile(first.file("resources-high/both.png"), "high");
    writeFile(first.file("root-and-low.png"), "root");
    writeFile(first.file("resources-low/root-and-low.png"), "low");
    writeFile(first.file("shadowed.png"), "first");
    writeFile(second.file("resources-high/shadowed.png"), "second");
    writeFile(second.file("second-only.png"), "b");

    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"only-root.png", first.file("only-root.png")},
        {"both.png", first.file("resources-high/both.png")},
        {"root-and-low.png", first.file("resources-low/root-and-low.png")},
        {"shadowed.png", first.file("shadowed.png")},  // an earlier root wins over a later root's resolution folder
        {"second-only.png", second.file("second-only.png")},
        {"missing.png", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;
}

TEST_F(FileUtilsTest, FoldersAreNotFiles) {
    // A folder with the wanted name sits in the place searched first. The lookup has to pass over
    // it and go on to the real file in the root.
    std::filesystem::create_directories(first.file("resources-high/sheet.png"));
    writeFile(first.file("sheet.png"), "x");
    EXPECT_EQ(files->fullPathForFilename("sheet.png"), first.file("sheet.png"));
    EXPECT_FALSE(files->isFileExist("resources-high"));
}

TEST_F(FileUtilsTest, AbsoluteNamesBypassTheSearch) {
    writeFile(second.file("elsewhere.txt"), "x");
    EXPECT_EQ(files->fullPathForFilename(second.file("elsewhere.txt")), second.file("elsewhere.txt"));
    // A missing absolute path gives an empty string, not the name back.
    EXPECT_EQ(files->fullPathForFilename(second.file("nothing.txt")), "");
}

TEST_F(FileUtilsTest, RelativeRootsGiveAbsolutePaths) {
    writeFile(first.file("sub/file.txt"), "x");
    const auto previous = std::filesystem::current_path();
    // The working folder belongs to the whole process, so it is changed just for the lookup and
    // put back before the check. The result must be absolute to stay right after the change back.
    std::filesystem::current_path(first.path());
    files->setSearchPaths({"sub"});
    const std::string found = files->fullPathForFilename("file.txt");
    std::filesystem::current_path(previous);
    EXPECT_EQ(found, first.file("sub/file.txt"));
}

TEST_F(FileUtilsTest, MissingNameIsLoggedOnceAtDebugLevel) {
    std::vector<engine::LogLine> lines;
    auto previous = engine::setLogSink([&](const engine::LogLine& l) { lines.push_back(l); });
    // With the read below, this makes four misses of one name and a single log line.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(files->isFileExist("ghost.png"));
    EXPECT_TRUE(files->getDataFromFile("ghost.png").empty());
    // The sink writes to a local vector, so the old one goes back before the ASSERT, which can
    // leave the test early.
    engine::setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, engine::LogLevel::Debug);
}

TEST_F(FileUtilsTest, ReadsBytesAndText) {
    // The length is given because the second byte is zero, and without it the string would end
    // after one character. The 0xff and the newline show that bytes are neither checked as text
    // nor translated.
    const std::string binary("a\0b\xff\n", 5);
    writeFile(second.file("resources-high/blob.bin"), binary);
    const std::vector<unsigned char> data = files->getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), binary);
    EXPECT_EQ(files->getStringFromFile("blob.bin"), binary);
    writeFile(first.file("empty.txt"), "");
    // An empty file still counts as existing; its text is an empty string.
    EXPECT_TRUE(files->isFileExist("empty.txt"));
    EXPECT_EQ(files->getStringFromFile("empty.txt"), "");
}

TEST_F(FileUtilsTest, AddSearchPathAppends) {
    TempDir third;
    writeFile(third.file("late.txt"), "x");
    // Looks the name up before its folder is known, so the later success shows that a miss is not
    // remembered once the search paths change.
    EXPECT_EQ(files->fullPathForFilename("late.txt"), "");
    files->addSearchPath(third.path());
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{first.path(), second.path(), third.path()}));
    EXPECT_EQ(files->fullPathForFilename("late.txt"), third.file("late.txt"));
}

TEST(FileUtilsDefaults, SearchPathComesFromEnvironmentOrCurrentFolder) {
    TempDir dir;
    {
        // The variable is set before the reset, so the new instance is built with it in place.
        ScopedEnv assets("BUBBLES_ASSETS", dir.path().c_str());
        FileUtils::resetInstance();
        EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{dir.path()});
    }
    {
        ScopedEnv assets("BUBBLES_ASSETS", nullptr);
        FileUtils::resetInstance();
        const std::string expected = (std::filesystem::current_path() / "assets").string();
        EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), std::vector<std::string>{expected});
        EXPECT_TRUE(FileUtils::getInstance()->getSearchResolutionsOrder().empty());
    }
    // The environment is restored by now, so later code does not get an instance built from this
    // test's values.
    FileUtils::resetInstance();
}

TEST(FileUtilsDefaults, WritablePathPrecedence) {
    TempDir dir;
    const std::string data = dir.file("data/");
    const std::string xdg = dir.file("xdg");
    const std::string home = dir.file("home");
    // BUBBLES_DATA_DIR is used as it is, minus the trailing slash, while the XDG folder gets a
    // bubbles subfolder. In the third row the empty data folder counts as not set and the relative
    // XDG path is ignored, so the result comes from HOME.
    const struct {
        const char* dataDir;
        const char* xdgHome;
        std::string expected;
    } cases[] = {
        {data.c_str(), xdg.c_str(), dir.file("data")},
        {nullptr, xdg.c_str(), dir.file("xdg/bubbles")},
        {"", "relative/xdg", dir.file("home/.local/share/bubbles")},
        {nullptr, nullptr, dir.file("home/.local/share/bubbles")},
    };
    for (const auto& c : cases) {
        ScopedEnv e1("BUBBLES_DATA_DIR", c.dataDir);
        ScopedEnv e2("XDG_DATA_HOME", c.xdgHome);
        ScopedEnv e3("HOME", home.c_str());
        FileUtils::resetInstance();
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), c.expected);
    }
    FileUtils::resetInstance();
}

TEST(FileUtilsDefaults, WritablePathIsCreatedPrivateAndCanBeOverridden) {
    TempDir dir;
    FileUtils::resetInstance();
    FileUtils* files = FileUtils::getInstance();
    // Neither a nor b exists yet. Both have to be created, and the trailing slashes dropped.
    files->setWritablePath(dir.file("a/b///"));
    EXPECT_EQ(files->getWritablePath(), dir.file("a/b"));
    struct stat info {};
    ASSERT_EQ(stat(dir.file("a/b").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask leaves out the file type bits. 0700 gives access to the owner alone, and the parent
    // folder checked next must have it too.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(dir.file("a").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ScopedEnv dataDir("BUBBLES_DATA_DIR", dir.file("default").c_str());
    FileUtils::resetInstance();
    files = FileUtils::getInstance();
    files->setWritablePath(dir.file("custom"));
    // An empty path takes the override away, and the folder from the environment applies again.
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath(), dir.file("default"));
    FileUtils::resetInstance();
}

}  // namespace
