/*
 * Turns the rows of a figures text into checkable facts by writing each row out in the notation of
 * FactsTable and letting FactsTable::parse read that back. FiguresTable::parse first gathers the
 * split line and the rows, then hands each row to rowFacts, which checks the fields and appends
 * fact lines, and last gives the parsed facts the line number of their row. A fault in a row
 * becomes a fact with its error set, so the rows after it are still read. FiguresTable::read does
 * the same for a file on disk.
 */
#include "FiguresTable.h"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::vector<std::vector<std::string>> fields(const std::string& row) {
    std::vector<std::vector<std::string>> out;
    std::string field;
    std::istringstream in(row);
    while (std::getline(in, field, '|')) out.push_back(words(field));
    // getline yields nothing after a closing '|', so an empty last field is added by hand: `4 5|`
    // gives {4, 5} and {}. Without it a row whose last field is empty would come out one field
    // short.
    if (!row.empty() && row.back() == '|') out.push_back({});
    return out;
}

bool number(const std::string& s) {
    // Nine digits at most keep a figure within int (up to 999999999), so the std::stoi and
    // std::stol calls in rowFacts cannot overflow. A sign fails the digit test below.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

std::string joined(const std::vector<std::string>& items, const std::string& none = "none") {
    if (items.empty()) return none;
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : " ") + item;
    return out;
}

// `*` stands for a figure the row does not state: the planner draws it, and no fact checks it.
bool unstated(const std::string& w) { return w == "*"; }
bool unstated(const std::vector<std::string>& field) { return field.size() == 1 && unstated(field[0]); }

// "name == value" of a stated one-number field (an empty field is 0).
void term(std::vector<std::string>* terms, const std::string& name, const std::vector<std::string>& field, size_t i = 0) {
    // Only a one-number field can be empty here: rowFacts refuses a wrong count in the fields of
    // two or three before it makes a term, which also keeps field[i] in range.
    if (field.empty()) {
        terms->push_back(name + " == 0");
    } else if (!unstated(field[i])) {
        terms->push_back(name + " == " + field[i]);
    }
}

std::string conjunction(const std::vector<std::string>& terms) {
    std::string out;
    for (const std::string& t : terms) out += (out.empty() ? "" : " && ") + t;
    return out;
}

// The facts a row states, or what is wrong with it.
std::string rowFacts(const std::string& level, const std::string& row, bool stated, std::vector<std::string>* out) {
    const auto f = fields(row);
    if (f.size() != 12 && f.size() != 13) return "a row has 12 fields, or 13 with the flags";
    // How many numbers each field holds, by position; 0 leaves the count free, as for the colours
    // (second), the codes (eighth) and the turns (twelfth). A one-number field may also be empty,
    // but a field of two or three must be whole, so an unstated pair is written `* *`, not `*`.
    const size_t sizes[] = {2, 0, 3, 2, 1, 1, 1, 0, 1, 1, 1, 0, 2};
    for (size_t i = 0; i < f.size(); ++i) {
        if (sizes[i] && f[i].size() != sizes[i] && !(sizes[i] == 1 && f[i].empty())) {
            return "field " + std::to_string(i + 1) + " holds " + std::to_string(sizes[i]) + " number(s)";
        }
        for (size_t k = 0; k < f[i].size(); ++k) {
            const std::string& w = f[i][k];
            // A whole field, one number of a field of numbers, or the codes not listed.
            if (unstated(w) && (sizes[i] || f[i].size() == 1 || (i == 7 && k + 1 == f[i].size()))) continue;
            if (i == 7 && w == "+" && k + 1 == f[i].size()) continue;
            const size_t colon = w.find(':');
            // The names `all` and `slots` are accepted only in a field closed by `*` or `+`;
            // without a mark the pairs give the whole layout, and both totals follow from them.
            const bool marked = i == 7 && (unstated(f[i].back()) || f[i].back() == "+");
            bool pair = false;
            if (i == 7 && colon != std::string::npos) {
                const std::string code(w, 0, colon);
                const std::string cells(w, colon + 1);
                pair = (number(code) || (marked && (code == "all" || code == "slots"))) && number(cells);
            }
            if (!(i == 7 ? pair : number(w))) return "'" + w + "' in field " + std::to_string(i + 1) + " is no number" + (i == 7 ? " pair" : "");
        }
    }
    const std::string at = "at " + level + " ";
    std::vector<std::string> header;
    term(&header, "rows", f[0], 0);
    term(&header, "shots", f[0], 1);
    term(&header, "star1", f[2], 0);
    term(&header, "star2", f[2], 1);
    term(&header, "star3", f[2], 2);
    term(&header, "pop", f[3], 0);
    term(&header, "fall", f[3], 1);
    term(&header, "slime", f[4]);
    term(&header, "snow", f[5]);
    term(&header, "twocolor", f[6]);
    if (f.size() == 13) {
        term(&header, "flagA", f[12], 0);
        term(&header, "flagB", f[12], 1);
    }
    if (!header.empty()) out->push_back(at + conjunction(header));
    if (!unstated(f[1])) out->push_back(at + "colors = " + joined(f[1]));
    std::vector<std::string> pairs = f[7];
    // `*` after the codes: the others are not stated; `+`: nor are they, but the slots listed are all.
    const std::string mark = !pairs.empty() && (unstated(pairs.back()) || pairs.back() == "+") ? pairs.back() : "";
    // The mark is no pair, so it goes before the loop splits each entry at its colon. A lone `*`
    // then leaves no pairs, and no fact about the codes is written.
    if (!mark.empty()) pairs.pop_back();
    std::map<int, long> codes;
    std::vector<std::string> counts;
    for (const std::string& w : pairs) {
        const std::string code = w.substr(0, w.find(':'));
        const std::string cells = w.substr(w.find(':') + 1);
        if (code == "all" || code == "slots") {
            const std::string name = code == "all" ? "explicit" : "slots";
            counts.push_back(name + " == " + cells);
        } else {
            // A code named twice adds up: `3:4 3:6` counts 10 cells.
            codes[std::stoi(code)] += std::stol(cells);
        }
    }
    if (!mark.empty()) {
        // Only the codes listed are stated, each by its count (with `+`, the unlisted slots have none).
        for (const auto& [code, cells] : codes) counts.push_back("count(" + std::to_string(code) + ") == " + std::to_string(cells));
        for (int slot = 1; slot <= 6 && mark == "+"; ++slot) {
            if (!codes.count(slot)) counts.push_back("count(" + std::to_string(slot) + ") == 0");
        }
        if (!counts.empty()) out->push_back(at + conjunction(counts));
    } else if (stated) {
        out->push_back(at + "codes = " + joined(pairs));
    } else {
        // The designer splits the colour cells between the slots: which slots, and their total.
        long all = 0, slots = 0;
        std::string each;
        for (int code = 1; code <= 6; ++code) {
            slots += codes.count(code) ? codes[code] : 0;
            each += " && count(" + std::to_string(code) + ")" + (codes.count(code) && codes[code] ? " > 0" : " == 0");
        }
        for (const auto& [code, cells] : codes) all += cells;
        std::string kept;
        for (int code : {0, 7, 9, 12}) kept += " && count(" + std::to_string(code) + ") == " + std::to_string(codes.count(code) ? codes[code] : 0);
        // With `0:5 1:20 2:10 7:3` this states explicit == 38 and slots == 30, the exact counts of
        // codes 0, 7, 9 and 12 (5, 3, 0 and 0), then count(1) and count(2) > 0 and count(3) to
        // count(6) == 0.
        out->push_back(at + "explicit == " + std::to_string(all) + " && slots == " + std::to_string(slots) + kept + each);
    }
    std::vector<std::string> overlays;
    term(&overlays, "iceof(1)", f[8]);
    term(&overlays, "iceof(2)", f[9]);
    term(&overlays, "nseeds", f[10]);
    if (!overlays.empty()) out->push_back(at + conjunction(overlays));
    if (!unstated(f[11])) out->push_back(at + "turns = " + joined(f[11]));
    return "";
}

}  // namespace

FactsTable::Section FiguresTable::parse(const std::string& text, const std::string& source) {
    FactsTable::Section section{"Figures", {}};
    std::istringstream in(text);
    std::string raw;
    int lineno = 0;
    int split = -1;  // 1 stated, 0 designed
    // Each row's facts, with the line they come from.
    std::vector<std::pair<int, std::string>> facts;
    auto fault = [&](int line, const std::string& what) {
        FactsTable::Fact fact;
        fact.where = source + ":" + std::to_string(line);
        fact.error = what;
        section.facts.push_back(fact);
    };
    // Rows wait until the whole text is read, since the split line may stand below them and
    // decides how the codes of every row are stated.
    std::vector<std::pair<int, std::string>> rows;
    while (std::getline(in, raw)) {
        ++lineno;
        const std::string line = raw.substr(0, raw.find('#'));
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        if (w[0] == "split") {
            if (split != -1 || w.size() != 2 || (w[1] != "stated" && w[1] != "designed")) {
                fault(lineno, "one 'split stated' or 'split designed' line a file");
            } else {
                split = w[1] == "stated" ? 1 : 0;
            }
            continue;
        }
        rows.emplace_back(lineno, line);
    }
    if (split == -1) fault(0, "no 'split stated' or 'split designed' line");
    for (const auto& [line, text] : rows) {
        const size_t colon = text.find(':');
        const std::string level = colon == std::string::npos ? "" : words(text.substr(0, colon)).empty() ? "" : words(text.substr(0, colon))[0];
        if (!number(level)) {
            fault(line, "a row starts with 'LEVEL:'");
            continue;
        }
        std::vector<std::string> stated;
        const std::string wrong = rowFacts(level, text.substr(colon + 1), split == 1, &stated);
        if (!wrong.empty()) {
            fault(line, "level " + level + ": " + wrong);
            continue;
        }
        for (const std::string& fact : stated) facts.emplace_back(line, fact);
    }
    // One fact a line under a single heading, so the parsed facts pair with `facts` by index. The
    // heading is written even when no row passed, as front() below needs a section.
    std::string table = "[Figures]\n";
    for (const auto& fact : facts) table += fact.second + "\n";
    FactsTable parsed = FactsTable::parse(table, source);
    std::vector<FactsTable::Fact> made = parsed.sections().front().facts;
    for (size_t i = 0; i < made.size() && i < facts.size(); ++i) {
        // The parser placed the fact in the text made up here; the row's own line replaces that,
        // so the facts of one row share a place.
        made[i].where = source + ":" + std::to_string(facts[i].first);
        section.facts.push_back(made[i]);
    }
    return section;
}

bool FiguresTable::read(const std::string& path, const std::string& source, FactsTable::Section* out) {
    std::ifstream in(path);
    // On failure `out` keeps what it held. Faults in the rows do not make the result false; they
    // come back as facts in the section.
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    *out = parse(text.str(), source);
    return true;
}
