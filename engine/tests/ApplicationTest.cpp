/*
 * Runs `Application::openURL` against an absent, a failing and a working opener, checking the
 * result, the URL passed on and the log. The opener is static state, so each round installs its
 * own before calling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "engine/Application.h"

namespace {

class ApplicationUrlTest : public ::testing::Test {
protected:
    // An empty opener uninstalls the last one, whose lambda refers to locals of the finished test.
    void TearDown() override { engine::Application::setUrlOpener({}); }
};

TEST_F(ApplicationUrlTest, APageGoesToThePlatformsOpenerAndAMissingOrFailingOneIsReported) {
    struct Case {
        const char* name;
        bool installed;
        bool opens;
        bool opened;
        const char* logged;  // "" when nothing is
    };
    const Case cases[] = {
        {"no opener", false, false, false, "no way to open"},
        {"the opener fails", true, false, false, "could not open"},
        {"the opener opens", true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> asked;
        engine::Application::setUrlOpener(
            c.installed ? engine::Application::UrlOpener([&](const std::string& url) {
                asked.push_back(url);
                return c.opens;
            })
                        : engine::Application::UrlOpener());
        // Made anew each round, so lines from an earlier case cannot satisfy this one.
        engine::testing::LogCapture log;
        EXPECT_EQ(engine::Application::openURL("http://127.0.0.1/page"), c.opened);
        EXPECT_EQ(asked, c.installed ? std::vector<std::string>{"http://127.0.0.1/page"} : std::vector<std::string>{});
        // An empty `logged` means success must be silent; otherwise the report must also name the
        // page.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
            EXPECT_TRUE(log.contains("http://127.0.0.1/page"));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

}  // namespace
