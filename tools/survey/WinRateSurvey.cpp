// How often the headless player wins each level of the catalogue: every level of FIRST-LAST is
// played SEEDS times (seeds 1..SEEDS, no extra shots) with the strong policy, by JOBS processes
// side by side, and one line a level gives its wins; the last line counts the levels won fewer
// than RARE times. A tool for designing levels, not a test:
//
//     WinRateSurvey FIRST LAST [SEEDS=50] [JOBS=8] [RARE=10] [--early] [--levels N,N,...] [--group G] [--table]
//                   [--seeds-from S]
//
// --seeds-from plays seeds S..S+SEEDS-1 instead: the designer screens its layouts on seeds of its
// own, and the record that judges a level is played on seeds the designer never used.
// --early stops a level once it has RARE wins or can no longer reach them (an easy level costs
// about RARE games); --levels plays only those levels of the range; --group asks the level factory
// with group G (-1 by default, the game's own: the main design; 0 gives the second design of
// levels 1-100); --table prints one line "LEVEL WINS PLAYED" a level and nothing else, for
// tools/levels/playtest_levels.py.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HeadlessGame.h"
#include "LevelPlay.h"
#include "board/LevelInitializer.h"
#include "levels/LevelCase.h"

namespace {

struct Options {
    int seeds = 50;
    int jobs = 8;
    int rare = 10;
    bool early = false;
    bool table = false;
    // The level factory's group: -1 and 1 give the main design, 0 the second design of 1-100.
    int group = -1;
    // The first seed played; the others follow it.
    int firstSeed = 1;
};

// The seeds a level still needs: none once it has `rare` wins or cannot reach them with the rest.
bool settled(const Options& options, int wins, int played) {
    if (played >= options.seeds) return true;
    if (!options.early) return false;
    return wins >= options.rare || wins + (options.seeds - played) < options.rare;
}

// Plays the levels of one worker and writes "level wins played" lines to `out`.
void survey(const std::vector<int>& levels, const Options& options, FILE* out) {
    HeadlessGame game;
    engine::HeadlessRunner& runner = game.runner();
    for (int level : levels) {
        int wins = 0;
        int played = 0;
        while (!settled(options, wins, played)) {
            ++played;
            const SPlay play = PlayLevel(
                runner,
                [level, &options] {
                    return std::unique_ptr<LevelInitializer>(LevelCase::getInstance()->GetLevelByIndex(level, options.group));
                },
                options.firstSeed + played - 1, 0, 200, HeadlessPlayer::Policy::Strong);
            wins += play.won ? 1 : 0;
        }
        std::fprintf(out, "%d %d %d\n", level, wins, played);
        std::fflush(out);
    }
}

// A positive whole number, or -1.
int number(const char* text) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return (end != text && *end == '\0' && value > 0 && value < 1000000) ? static_cast<int>(value) : -1;
}

bool levelList(const char* text, std::vector<int>* out) {
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const int level = number(item.c_str());
        if (level < 0) return false;
        out->push_back(level);
    }
    return !out->empty();
}

int usage(const char* name) {
    std::fprintf(stderr, "usage: %s FIRST LAST [SEEDS=50] [JOBS=8] [RARE=10] [--early] [--levels N,N,...] [--group G] [--table] [--seeds-from S]\n", name);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<int> positional;
    std::vector<int> listed;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--early") == 0) {
            options.early = true;
        } else if (std::strcmp(argv[i], "--table") == 0) {
            options.table = true;
        } else if (std::strcmp(argv[i], "--group") == 0) {
            // The groups the factory tells apart: the second design (0) and the main one (-1, 1).
            if (i + 1 >= argc) return usage(argv[0]);
            const std::string group = argv[++i];
            if (group != "-1" && group != "0" && group != "1") return usage(argv[0]);
            options.group = std::stoi(group);
        } else if (std::strcmp(argv[i], "--seeds-from") == 0) {
            if (i + 1 >= argc || (options.firstSeed = number(argv[++i])) < 0) return usage(argv[0]);
        } else if (std::strcmp(argv[i], "--levels") == 0) {
            if (i + 1 >= argc || !levelList(argv[++i], &listed)) return usage(argv[0]);
        } else {
            const int value = number(argv[i]);
            if (value < 0) return usage(argv[0]);
            positional.push_back(value);
        }
    }
    if (positional.size() < 2 || positional.size() > 5) return usage(argv[0]);
    const int first = positional[0];
    const int last = positional[1];
    if (positional.size() > 2) options.seeds = positional[2];
    if (positional.size() > 3) options.jobs = positional[3];
    if (positional.size() > 4) options.rare = positional[4];
    if (last < first) {
        std::fprintf(stderr, "bad range\n");
        return 2;
    }
    std::vector<int> levels;
    if (listed.empty()) {
        for (int level = first; level <= last; ++level) levels.push_back(level);
    } else {
        for (int level : listed) {
            if (level < first || level > last) {
                std::fprintf(stderr, "level %d is outside %d-%d\n", level, first, last);
                return 2;
            }
            levels.push_back(level);
        }
    }
    // Each worker is a process of its own: the game's singletons are one per process.
    std::vector<FILE*> results;
    std::vector<pid_t> workers;
    for (int job = 0; job < options.jobs; ++job) {
        std::vector<int> mine;
        for (size_t i = static_cast<size_t>(job); i < levels.size(); i += static_cast<size_t>(options.jobs)) {
            mine.push_back(levels[i]);
        }
        if (mine.empty()) break;
        int pipeEnds[2];
        if (pipe(pipeEnds) != 0) return 1;
        const pid_t pid = fork();
        if (pid < 0) return 1;
        if (pid == 0) {
            close(pipeEnds[0]);
            FILE* out = fdopen(pipeEnds[1], "w");
            survey(mine, options, out);
            std::fclose(out);
            std::_Exit(0);
        }
        close(pipeEnds[1]);
        results.push_back(fdopen(pipeEnds[0], "r"));
        workers.push_back(pid);
    }
    std::map<int, std::pair<int, int>> outcomes;  // level -> wins, games played
    for (FILE* in : results) {
        int level = 0;
        int won = 0;
        int played = 0;
        while (std::fscanf(in, "%d %d %d", &level, &won, &played) == 3) outcomes[level] = {won, played};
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
    for (const auto& [level, outcome] : outcomes) {
        const auto [won, played] = outcome;
        if (options.table) {
            std::printf("%d %d %d\n", level, won, played);
        } else {
            std::printf("level %d won %d of %d\n", level, won, played);
        }
        if (won < options.rare) {
            ++rarely;
            rareList += " " + std::to_string(level);
        }
    }
    if (!options.table) {
        std::printf("levels won fewer than %d of %d: %d of %zu:%s\n", options.rare, options.seeds, rarely, outcomes.size(),
                    rareList.c_str());
    }
    if (failed || outcomes.size() != levels.size()) {
        std::fprintf(stderr, "a worker failed\n");
        return 1;
    }
    return 0;
}
