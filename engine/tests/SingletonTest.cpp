/*
 * Checks when a singleton is destroyed at process exit. Exit handlers run once per process, so
 * each case runs in a forked child, whose object writes a byte to a pipe from its destructor. The
 * parent collects the bytes and compares them with the number of deletions expected.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "engine/Singleton.h"

namespace {

using engine::Singleton;

// Writes one 'd' to the pipe the parent reads when it is destroyed.
int g_dropped = -1;

struct Noisy {
    ~Noisy() {
        // A failed write ends the child with status 2, which the parent reports as a failed child.
        if (write(g_dropped, "d", 1) != 1) _exit(2);
    }
    static void resetInstance() { Singleton<Noisy>::reset(); }
};

// Runs `steps` in a child process that then exits normally; returns what its destructors wrote.
std::string dropsOfAChildThat(const std::function<void()>& steps) {
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    // Buffered output would otherwise be copied into the child and printed a second time when it
    // exits.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        g_dropped = channel[1];
        steps();
        // Runs the exit handlers under test and keeps the child from going on with the parent's
        // remaining tests.
        std::exit(0);
    }
    // The read loop ends when no write end is open, so the parent has to close its own copy first.
    close(channel[1]);
    std::string written;
    char c = 0;
    while (read(channel[0], &c, 1) == 1) written += c;
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "child failed";
    return written;
}

Noisy* make() {
    return Singleton<Noisy>::get([] { return new Noisy(); });
}

TEST(SingletonTest, LivesThroughTheExitUnlessItAskedToBeDroppedThen) {
    struct Case {
        const char* name;
        std::function<void()> steps;
        const char* drops;
    };
    // In the last case one byte comes from the explicit reset and the second from the exit, which
    // shows that the request outlives the object it was made for.
    const Case cases[] = {
        {"an object that did not ask is never destroyed at exit", [] { make(); }, ""},
        {"an object that asked is dropped once at exit, however often it asked",
         [] {
             make();
             Singleton<Noisy>::resetAtExit(&Noisy::resetInstance);
             Singleton<Noisy>::resetAtExit(&Noisy::resetInstance);
         },
         "d"},
        {"an object already reset is not dropped again at exit",
         [] {
             make();
             Singleton<Noisy>::resetAtExit(&Noisy::resetInstance);
             Singleton<Noisy>::reset();
         },
         "d"},
        {"the fresh object made after a reset is the one dropped at exit",
         [] {
             make();
             Singleton<Noisy>::resetAtExit(&Noisy::resetInstance);
             Singleton<Noisy>::reset();
             make();
         },
         "dd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dropsOfAChildThat(c.steps), c.drops);
    }
}

}  // namespace
