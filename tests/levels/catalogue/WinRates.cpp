/*
 * Turns a text record of wins per level into a map and looks levels up in it. The file reader
 * hands the whole text to the parser, which keeps all of it or nothing: the first damaged line
 * returns an empty map with the error set.
 */
#include "WinRates.h"

#include <fstream>
#include <sstream>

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
    for (int number = 1; std::getline(lines, line); ++number) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        // A blank or comment-only line yields no word and is skipped, yet it still counts in the
        // line number an error gives.
        if (!(words >> first)) continue;
        std::istringstream fields(line);
        int level = 0;
        Record record;
        std::string digest;
        std::string mark;
        std::string extra;
        const bool read = static_cast<bool>(fields >> level >> record.wins >> record.played >> digest);
        // After a failed read the later ones fail too and `mark` stays empty, so a short line is
        // rejected by `read` alone. 0 wins of 0 played passes; a level given twice does not.
        if (fields >> mark) {
            record.tied = mark == "tied";
            record.open = mark == "open";
            record.exception = mark == "exception";
        }
        if (!read || level < 1 || record.wins < 0 || record.played < record.wins ||
            (!mark.empty() && !record.tied && !record.open && !record.exception) ||
            (fields >> extra) || out.m_records.count(level)) {
            out.m_error = source + ":" + std::to_string(number) + ": expected 'level wins played digest [tied|open|exception]', once a level";
            out.m_records.clear();
            return out;
        }
        out.m_records[level] = record;
    }
    return out;
}

const WinRates::Record* WinRates::find(int level) const {
    const auto it = m_records.find(level);
    return it == m_records.end() ? nullptr : &it->second;
}
