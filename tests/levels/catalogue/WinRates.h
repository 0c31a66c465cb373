#pragma once
// A range's record of how often the strong headless player won its designed levels
// (data/levels/winrates/, written by tools/levels/playtest_levels.py): one line a level,
// "level wins played digest [tied|open|exception]", '#' starting a comment. The judged records
// (data/levels/winrates/judged/) hold the same lines, played on seeds the designer never used, each
// under a line "seeds FIRST-LAST" naming the seeds its level was played on (all of them).
#include <map>
#include <string>

class WinRates {
public:
    struct Record {
        int wins = 0;
        int played = 0;
        // The level's layout is shared with another design: kept whatever its rate.
        bool tied = false;
        // Still won too rarely after the redesigns the playtest tried.
        bool open = false;
        // The level whose words fix a layout that no play wins: held to no rate.
        bool exception = false;
        // The seeds played, from the "seeds" line the level stands under (0 and 0 under none).
        int firstSeed = 0;
        int lastSeed = 0;
    };

    // The record at `path`; a missing file or a damaged line leaves error() saying which.
    static WinRates read(const std::string& path);
    static WinRates parse(const std::string& text, const std::string& source);

    const std::string& error() const { return m_error; }
    // No record at all: the range is not playtested yet.
    bool missing() const { return m_missing; }
    const std::map<int, Record>& records() const { return m_records; }
    const Record* find(int level) const;

private:
    std::map<int, Record> m_records;
    std::string m_error;
    bool m_missing = false;
};
