/*
 * Tests a store that keeps each named secret in a private file in a folder called protected. The
 * fixture gives each test a fresh storage folder and collects the engine's log lines, and after
 * the test it searches them for the secret. The tests store, read and erase through the shared
 * instance and then look at the disk directly for modes, leftover files and stray copies. Where
 * persistence matters, the instance is reset so that the next read has to come from the file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FreshStore.h"
#include "TempDir.h"
#include "engine/Log.h"
#include "engine/ProtectedStorage.h"
#include "engine/UserDefault.h"

namespace {

using engine::ProtectedStorage;

// A distinctive text that would not turn up by accident, so finding it in a log line or in another
// file means that it leaked.
const std::string kSecret = "EAAB-secret-token-4711";

class ProtectedStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = engine::setLogSink([this](const engine::LogLine& l) { logs.push_back(l); });
    }
    void TearDown() override {
        // The sink captures this fixture, so the previous one must be back in place before the
        // fixture is destroyed.
        engine::setLogSink(previousSink);
        for (const auto& line : logs) EXPECT_EQ(line.message.find(kSecret), std::string::npos) << line.message;
    }
    ProtectedStorage* secrets() { return ProtectedStorage::getInstance(); }
    // lstat looks at a link itself and not at its target. The mask drops the file type and keeps
    // the permission bits together with setuid, setgid and sticky. If the call fails, the zeroed
    // struct gives mode 0.
    mode_t modeOf(const std::string& path) {
        struct stat info {};
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info.st_mode & 07777;
    }

    std::string file(const std::string& name) const { return fresh.path() + "/" + name; }

    engine::testing::FreshStore fresh;
    std::vector<engine::LogLine> logs;
    engine::LogSink previousSink;
};

TEST_F(ProtectedStorageTest, StoreReadOverwriteErase) {
    EXPECT_EQ(secrets()->read("last_logged_token"), std::nullopt);
    ASSERT_TRUE(secrets()->store("last_logged_token", kSecret));
    EXPECT_EQ(secrets()->read("last_logged_token"), kSecret);
    ASSERT_TRUE(secrets()->store("last_logged_token", "newer"));
    ProtectedStorage::resetInstance();
    EXPECT_EQ(secrets()->read("last_logged_token"), "newer");
    EXPECT_TRUE(secrets()->store("empty", ""));
    // An empty secret is a stored value and must differ from an absent one, which reads as
    // nullopt.
    EXPECT_EQ(secrets()->read("empty"), "");
    EXPECT_TRUE(secrets()->erase("last_logged_token"));
    EXPECT_EQ(secrets()->read("last_logged_token"), std::nullopt);
    EXPECT_TRUE(secrets()->erase("last_logged_token"));  // already gone is still gone
    EXPECT_EQ(secrets()->read("empty"), "");
    // Ordinary use is silent, and that includes reading and erasing a name that does not exist.
    EXPECT_TRUE(logs.empty());
}

TEST_F(ProtectedStorageTest, BinaryAndLargeTextsRoundTrip) {
    // The explicit length of 5 keeps the zero byte and what follows it. Without it the text would
    // end after the first letter.
    const std::string text = std::string("a\0b\n\xff", 5) + std::string(100000, 'z');
    ASSERT_TRUE(secrets()->store("blob", text));
    EXPECT_EQ(secrets()->read("blob"), text);
}

TEST_F(ProtectedStorageTest, FilesArePrivateWhateverTheUmask) {
    // With a umask of 0 the system removes no permission bits, so the private modes have to come
    // from the store itself. The old mask is restored before the assertion, which could leave the
    // test early.
    const mode_t previous = umask(0);
    const bool stored = secrets()->store("token", kSecret);
    umask(previous);
    ASSERT_TRUE(stored);
    EXPECT_EQ(modeOf(file("protected")), 0700u);
    EXPECT_EQ(modeOf(file("protected/token")), 0600u);
    // Only the secret itself is left: the temporary file was renamed into place.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(file("protected"))) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"token"});
}

TEST_F(ProtectedStorageTest, LooseFolderIsTightened) {
    std::filesystem::create_directory(file("protected"));
    // The mode is set explicitly because the one given at creation depends on the umask.
    chmod(file("protected").c_str(), 0755);
    ASSERT_TRUE(secrets()->store("token", kSecret));
    EXPECT_EQ(modeOf(file("protected")), 0700u);
}

TEST_F(ProtectedStorageTest, SymlinkedFolderIsRefused) {
    engine::testing::TempDir elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.path(), file("protected"));
    EXPECT_FALSE(secrets()->store("token", kSecret));
    // A refusal alone is not enough: nothing may have been written through the link either.
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere.path()));
}

TEST_F(ProtectedStorageTest, BadNamesAreRefusedWithoutEchoingThem) {
    // Besides path parts and odd characters, the list holds a name of 65 characters, one over the
    // limit, and one with a zero byte inside, which a C string would cut to a harmless looking
    // nul.
    const std::string badNames[] = {"", "../x", "a/b", "/etc/passwd", ".hidden", "..", "sp ace", "tab\t",
                                    "ünï", std::string(65, 'n'), kSecret + "/x", std::string("nul\0x", 5)};
    for (const std::string& name : badNames) {
        logs.clear();
        EXPECT_FALSE(secrets()->store(name, kSecret)) << name;
        EXPECT_EQ(secrets()->read(name), std::nullopt) << name;
        EXPECT_FALSE(secrets()->erase(name)) << name;
        // Store, read and erase each report the refusal once, hence three lines.
        ASSERT_EQ(logs.size(), 3u) << name;
        // An empty text is found at position 0 of any string, so the search below would fail for
        // it whatever was logged.
        if (name.empty()) continue;
        for (const auto& line : logs) EXPECT_EQ(line.message.find(name), std::string::npos) << line.message;
    }
    // 64 characters is the longest name accepted.
    EXPECT_TRUE(secrets()->store(std::string(64, 'n'), "x"));
    EXPECT_TRUE(secrets()->store("Az09_.-", "x"));
    // This is where ../x would have landed, one level above the protected folder.
    EXPECT_FALSE(std::filesystem::exists(file("x")));
}

TEST_F(ProtectedStorageTest, EraseAlsoRemovesACopyLeftByAnInterruptedStore) {
    ASSERT_TRUE(secrets()->store("token", kSecret));
    // This name begins with the erased name and a dot, so a cleanup that matched too widely would
    // take it along.
    ASSERT_TRUE(secrets()->store("token.b", "other"));
    // Imitates a temporary file: a dot, the name, a dot and six characters. The unnamed stream
    // closes at the end of the statement, so the content is on disk before the erase.
    std::ofstream(file("protected/.token.Ab12Cd")) << kSecret;
    EXPECT_TRUE(secrets()->erase("token"));
    EXPECT_FALSE(std::filesystem::exists(file("protected/.token.Ab12Cd")));
    EXPECT_EQ(secrets()->read("token.b"), "other");
}

TEST_F(ProtectedStorageTest, SecretNeverReachesTheKeyValueStore) {
    // Gives the key-value store something to write, so that the search below has a real file to
    // look through.
    engine::UserDefault::getInstance()->setStringForKey("plain", "value");
    ASSERT_TRUE(secrets()->store("last_logged_token", kSecret));
    engine::UserDefault::resetInstance();  // flushes and closes
    EXPECT_FALSE(engine::UserDefault::getInstance()->hasKey("last_logged_token"));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fresh.path())) {
        // The secret's own file is the one place where the text belongs, so it is left out of the
        // search.
        if (!entry.is_regular_file() || entry.path() == file("protected/last_logged_token")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find(kSecret), std::string::npos) << entry.path();
    }
}

}  // namespace
