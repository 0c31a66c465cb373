// How often the headless player wins each level of the catalogue: every level of FIRST-LAST is
// played SEEDS times (seeds 1..SEEDS, no extra shots) with the strong policy, by JOBS processes
// side by side, and one line a level gives its wins; the last line counts the levels won fewer
// than RARE times. A tool for designing levels, not a test:
//
//     WinRateSurvey FIRST LAST [SEEDS=50] [JOBS=8] [RARE=10]
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "LevelPlay.h"
#include "board/LevelInitializer.h"
#include "levels/LevelCase.h"

namespace {

// Plays the levels of one worker and writes "level wins" lines to `out`.
void survey(const std::vector<int>& levels, int seeds, FILE* out) {
    HeadlessGame game;
    engine::HeadlessRunner& runner = game.runner();
    for (int level : levels) {
        int wins = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const SPlay play = PlayLevel(
                runner,
                [level] { return std::unique_ptr<LevelInitializer>(LevelCase::getInstance()->GetLevelByIndex(level, -1)); },
                seed, 0, 200, HeadlessPlayer::Policy::Strong);
            wins += play.won ? 1 : 0;
        }
        std::fprintf(out, "%d %d\n", level, wins);
        std::fflush(out);
    }
}

int argOr(int argc, char** argv, int i, int fallback) { return argc > i ? std::atoi(argv[i]) : fallback; }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FIRST LAST [SEEDS=50] [JOBS=8] [RARE=10]\n", argv[0]);
        return 2;
    }
    const int first = std::atoi(argv[1]);
    const int last = std::atoi(argv[2]);
    const int seeds = argOr(argc, argv, 3, 50);
    const int jobs = argOr(argc, argv, 4, 8);
    const int rare = argOr(argc, argv, 5, 10);
    if (first < 1 || last < first || seeds < 1 || jobs < 1) {
        std::fprintf(stderr, "bad range, seeds or jobs\n");
        return 2;
    }
    // Each worker is a process of its own: the game's singletons are one per process.
    std::vector<FILE*> results;
    std::vector<pid_t> workers;
    for (int job = 0; job < jobs; ++job) {
        std::vector<int> levels;
        for (int level = first + job; level <= last; level += jobs) levels.push_back(level);
        if (levels.empty()) break;
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return 1;
        const pid_t pid = fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            close(pipeEnds[0]);
            FILE* out = fdopen(pipeEnds[1], "w");
            survey(levels, seeds, out);
            std::fclose(out);
            std::_Exit(0);
        }
        close(pipeEnds[1]);
        results.push_back(fdopen(pipeEnds[0], "r"));
        workers.push_back(pid);
    }
    std::map<int, int> wins;
    for (FILE* in : results) {
        int level = 0;
        int won = 0;
        while (std::fscanf(in, "%d %d", &level, &won) == 2) wins[level] = won;
        std::fclose(in);
    }
    bool failed = false;
    for (pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    int rarely = 0;
    std::string rareList;
    for (const auto& [level, won] : wins) {
        std::printf("level %d won %d of %d\n", level, won, seeds);
        if (won < rare) {
            ++rarely;
            rareList += " " + std::to_string(level);
        }
    }
    std::printf("levels won fewer than %d of %d: %d of %zu:%s\n", rare, seeds, rarely, wins.size(), rareList.c_str());
    if (failed || static_cast<int>(wins.size()) != last - first + 1) {
        std::fprintf(stderr, "a worker failed\n");
        return 1;
    }
    return 0;
}
