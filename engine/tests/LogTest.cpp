/*
 * Sends one fixed run of lines through the logger and compares what reaches stderr, or an
 * installed sink, with what the settings should let through. The minimum level and the memory of
 * warnings already shown live in the logger, not in the fixture, so each test sets them first and
 * the teardown puts them back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/Log.h"

namespace {

using engine::LogLevel;

struct Line {
    LogLevel level;
    const char* tag;
    const char* text;
};

// The same run of lines for every case: repeats, two tags with one text, and every level.
const std::vector<Line> kRun = {
    {LogLevel::Debug, "map", "image loaded"},   {LogLevel::Info, "scene", "destructing"},
    {LogLevel::Warning, "Label", "font gone"},  {LogLevel::Warning, "Label", "font gone"},
    {LogLevel::Warning, "Sprite", "font gone"}, {LogLevel::Error, "http", "refused"},
    {LogLevel::Error, "http", "refused"},       {LogLevel::Warning, "Label", "font gone"},
    {LogLevel::Warning, "Label", "other font"},
};

class LogTest : public ::testing::Test {
protected:
    // Restores the settings that the first case below calls the default, so that later tests in
    // the same process print everything again.
    void TearDown() override { engine::setTerminalLog(LogLevel::Debug, false); }

    // Returns just what this run wrote to stderr.
    static std::string printed() {
        ::testing::internal::CaptureStderr();
        // The text goes in as an argument to "%s", so a percent sign in it would not be read as a
        // format.
        for (const Line& line : kRun) engine::log(line.level, line.tag, "%s", line.text);
        return ::testing::internal::GetCapturedStderr();
    }
};

TEST_F(LogTest, TheTerminalShowsTheLevelsAskedForAndEachWarningOnceWhenAsked) {
    struct Case {
        const char* name;
        LogLevel minimum;
        bool warningsOnce;
        const char* expected;
    };
    // In the second case "font gone" under Label comes three times but prints once, while the same
    // text under Sprite still prints because the tag is part of the key. The repeated error stays,
    // as only warnings are thinned out.
    const Case cases[] = {
        {"by default every line, repeats too", LogLevel::Debug, false,
         "D/map: image loaded\nI/scene: destructing\nW/Label: font gone\nW/Label: font gone\n"
         "W/Sprite: font gone\nE/http: refused\nE/http: refused\nW/Label: font gone\nW/Label: other font\n"},
        {"a quiet terminal: a warning once per tag and text, every error", LogLevel::Warning, true,
         "W/Label: font gone\nW/Sprite: font gone\nE/http: refused\nE/http: refused\nW/Label: other font\n"},
        {"info up, repeats kept", LogLevel::Info, false,
         "I/scene: destructing\nW/Label: font gone\nW/Label: font gone\nW/Sprite: font gone\nE/http: refused\n"
         "E/http: refused\nW/Label: font gone\nW/Label: other font\n"},
        {"errors only", LogLevel::Error, true, "E/http: refused\nE/http: refused\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also clears the warnings remembered from the case before; otherwise a later once-only
        // case could miss its lines.
        engine::setTerminalLog(c.minimum, c.warningsOnce);
        EXPECT_EQ(printed(), c.expected);
    }
}

TEST_F(LogTest, SettingTheTerminalAgainForgetsTheWarningsShown) {
    engine::setTerminalLog(LogLevel::Warning, true);
    // The output is dropped: this run only makes the logger remember its warnings.
    printed();
    engine::setTerminalLog(LogLevel::Error, true);
    engine::setTerminalLog(LogLevel::Warning, true);
    EXPECT_NE(printed().find("W/Label: font gone"), std::string::npos);
}

TEST_F(LogTest, AnInstalledSinkGetsEveryLineWhateverTheTerminalShows) {
    engine::setTerminalLog(LogLevel::Error, true);
    engine::testing::LogCapture capture;
    // The two errors would pass the Error minimum, so empty output shows that the sink takes the
    // place of the terminal.
    EXPECT_EQ(printed(), "");
    const std::vector<engine::LogLine> lines = capture.lines();
    // Stops here on a mismatch, so the loop never indexes past the end of kRun.
    ASSERT_EQ(lines.size(), kRun.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].level, kRun[i].level);
        EXPECT_EQ(lines[i].message, kRun[i].text);
    }
}

}  // namespace
