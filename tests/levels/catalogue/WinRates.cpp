/*
 * Turns a text record of wins into a map keyed by level number. read() loads the file and hands
 * its text to parse(), which works line by line and gives up at the first damaged one, leaving an
 * error with source and line number and no records. An empty file yields no records and no error;
 * missing() tells an absent file from a damaged one.
 */
#include "WinRates.h"

#include <fstream>
#include <sstream>
#include <utility>

WinRates WinRates::read(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        WinRates none;
        none.m_error = path + ": no record (run tools/levels/playtest_levels.py)";
        none.m_missing = true;
        return none;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), path);
}

WinRates WinRates::parse(const std::string& text, const std::string& source) {
    WinRates out;
    std::istringstream lines(text);
    std::string line;
    // Kept outside the loop so that one "seeds" line holds for the levels below it until the next;
    // 0 means none was met yet.
    std::pair<int, int> seeds{0, 0};
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        if (first == "seeds") {
            // "seeds FIRST-LAST": the seeds every level after it was played on.
            std::string span;
            std::string extra;
            char dash = 0;
            // Exactly one word may follow "seeds": with none or two the stream is left empty and
            // the extraction below fails.
            std::istringstream bounds(words >> span && !(words >> extra) ? span : std::string());
            if (!(bounds >> seeds.first >> dash >> seeds.second) || dash != '-' || bounds.peek() != EOF || seeds.first < 1 ||
                seeds.second < seeds.first) {
                out.m_error = source + ":" + std::to_string(number) + ": expected 'seeds FIRST-LAST'";
                out.m_records.clear();
                return out;
            }
            continue;
        }
        std::istringstream fields(line);
        int level = 0;
        Record record;
        std::string digest;
        std::string mark;
        std::string extra;
        const bool read = static_cast<bool>(fields >> level >> record.wins >> record.played >> digest);
        if (fields >> mark) {
            record.tied = mark == "tied";
            record.open = mark == "open";
            record.exception = mark == "exception";
        }
        // Under "seeds 101-116" a level must have played 116 - 101 + 1 = 16 games; with no seeds
        // line that check is skipped. An unknown mark, a word after the mark or a repeated level
        // also rejects the whole text.
        if (!read || level < 1 || record.wins < 0 || record.played < record.wins ||
            (!mark.empty() && !record.tied && !record.open && !record.exception) ||
            (fields >> extra) || out.m_records.count(level) ||
            (seeds.first > 0 && record.played != seeds.second - seeds.first + 1)) {
            out.m_error = source + ":" + std::to_string(number) + ": expected 'level wins played digest [tied|open|exception]', once a level";
            out.m_records.clear();
            return out;
        }
        record.firstSeed = seeds.first;
        record.lastSeed = seeds.second;
        out.m_records[level] = record;
    }
    return out;
}

const WinRates::Record* WinRates::find(int level) const {
    const auto it = m_records.find(level);
    return it == m_records.end() ? nullptr : &it->second;
}
