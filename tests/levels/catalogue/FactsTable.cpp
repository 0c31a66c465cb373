/*
 * Reads a text table of facts about catalogue levels and checks each fact against a range of
 * levels. parse() strips comments, opens sections and hands the other lines to parseFact(), which
 * splits them into a kind, an expression or list name, and a stated value. Faults in a line are
 * kept in the fact's error text instead of being thrown, so one bad line does not hide the rest.
 * check() returns that text first, and otherwise compares the statement with what the levels give;
 * an empty string means that the fact holds.
 */
#include "FactsTable.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>

#include "CatalogueRange.h"

namespace {

using Value = long long;
using Items = std::vector<std::vector<Value>>;

const std::set<std::string> kKinds = {"each", "levels", "count", "sum", "distinct", "first", "histogram", "values", "at"};
const std::set<std::string> kLists = {"colors", "codes", "icecells", "seedcells", "turncells", "turns"};

std::string trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Accepts digits with an optional minus sign. The limit of 16 characters keeps stoll() below from
// overflowing, and out is left alone on failure.
bool integer(const std::string& s, Value& out) {
    if (s.empty() || s.size() > 16) return false;
    size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return false;
    for (size_t j = i; j < s.size(); ++j) {
        if (!std::isdigit(static_cast<unsigned char>(s[j]))) return false;
    }
    out = std::stoll(s);
    return true;
}

std::vector<std::string> words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Numbers split by `sep` ("3,4" or "0:63"); false when a part is no number or the count is not `n`.
bool tuple(const std::string& token, char sep, size_t n, std::vector<Value>& out) {
    out.clear();
    std::string part;
    std::istringstream in(token);
    while (std::getline(in, part, sep)) {
        Value v;
        if (!integer(part, v)) return false;
        out.push_back(v);
    }
    // getline() yields no empty part after a trailing separator, so without the test of the last
    // character '3,4,' would pass as two numbers.
    return out.size() == n && token.back() != sep;
}

// Parses the stated value of a fact; returns what is wrong, or an empty string.
std::string parseStated(FactsTable::Fact& fact, const std::string& text) {
    const std::vector<std::string> tokens = words(text);
    if (tokens.empty()) return "a value is missing after '='";
    const bool table = fact.kind == "histogram" || fact.kind == "values" || fact.list == "codes";
    if (fact.kind == "levels") {
        if (tokens.size() == 1 && tokens[0] == "none") return "";
        for (const std::string& t : tokens) {
            std::vector<Value> span;
            Value one;
            if (integer(t, one)) {
                fact.items.push_back({one});
            } else if (tuple(t, '-', 2, span) && span[0] <= span[1]) {
                // A span is written out level by level, so '1-3 5' becomes 1, 2, 3, 5.
                for (Value n = span[0]; n <= span[1]; ++n) fact.items.push_back({n});
            } else {
                return "'" + t + "' is no level nor FIRST-LAST";
            }
        }
        // Sorting lets the table give levels in any order and puts repeats side by side, so '1-3
        // 3' is refused.
        std::sort(fact.items.begin(), fact.items.end());
        return std::adjacent_find(fact.items.begin(), fact.items.end()) == fact.items.end() ? "" : "a level listed twice";
    }
    if (table || fact.list == "colors" || fact.list == "turns" || fact.list == "icecells" || fact.list == "seedcells" ||
        fact.list == "turncells") {
        if (tokens.size() == 1 && tokens[0] == "none") return "";
        const char sep = table ? ':' : ',';
        const size_t n = table ? 2 : fact.list == "colors" || fact.list == "turns" ? 1 : fact.list == "turncells" ? 3 : 2;
        for (const std::string& t : tokens) {
            std::vector<Value> item;
            if (!tuple(t, sep, n, item)) {
                return "'" + t + "' is not " + (table ? "VALUE:COUNT" : n == 1 ? "a number" : n == 2 ? "ROW,COL" : "ROW,COL,TURNS");
            }
            // Entries stay in the order written, and differs() compares them position by position.
            // A histogram must therefore be given by ascending value, the order of the map it is
            // compared with.
            fact.items.push_back(item);
        }
        if (table) {
            std::set<Value> keys;
            for (const auto& item : fact.items) {
                if (!keys.insert(item[0]).second) return "value " + std::to_string(item[0]) + " given twice";
            }
        }
        return "";
    }
    if (tokens.size() != 1) return "one number or LO..HI expected after '='";
    const std::string& t = tokens[0];
    // Both ends of LO..HI are included, and a single number 5 is stored as lo = hi = 5. The dots
    // leave the minus sign free, as in -5..3.
    const size_t dots = t.find("..");
    if (dots == std::string::npos) {
        if (!integer(t, fact.lo)) return "'" + t + "' is no number";
        fact.hi = fact.lo;
        return "";
    }
    if (!integer(t.substr(0, dots), fact.lo) || !integer(t.substr(dots + 2), fact.hi) || fact.lo > fact.hi) {
        return "'" + t + "' is not LO..HI";
    }
    return "";
}

// The parts of an expression between its && outside parentheses.
std::vector<std::string> conjuncts(const std::string& text) {
    // A && inside parentheses has a depth above 0 and does not split: 'a && (b && c)' gives 'a'
    // and '(b && c)'.
    std::vector<std::string> out;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')') --depth;
        if (depth == 0 && text.compare(i, 2, "&&") == 0) {
            out.push_back(trim(text.substr(start, i - start)));
            start = i + 2;
        }
    }
    out.push_back(trim(text.substr(start)));
    return out;
}

// Works from left to right, cutting each piece it has understood off rest: an optional 'in
// FIRST-LAST', the kind, a level for 'at', then the expression and the value. It stops at the
// first fault with fact.error set.
void parseFact(FactsTable::Fact& fact, std::string rest) {
    std::vector<std::string> head = words(rest);
    if (head.size() >= 2 && head[0] == "in") {
        std::vector<Value> span;
        if (!tuple(head[1], '-', 2, span) || span[0] > span[1]) {
            fact.error = "'in' takes FIRST-LAST";
            return;
        }
        fact.overFirst = static_cast<int>(span[0]);
        fact.overLast = static_cast<int>(span[1]);
        rest = trim(rest.substr(rest.find(head[1]) + head[1].size()));
        // head and rest must advance together, since the kind is taken from head and its length
        // then cut off rest.
        head.erase(head.begin(), head.begin() + 2);
    }
    if (head.empty() || !kKinds.count(head[0])) {
        fact.error = "a fact starts with each, levels, count, sum, distinct, first, histogram, values or at";
        return;
    }
    fact.kind = head[0];
    rest = trim(rest.substr(fact.kind.size()));
    if (fact.kind == "at") {
        Value level;
        if (head.size() < 3 || !integer(head[1], level)) {
            fact.error = "'at' takes a level and what to check";
            return;
        }
        fact.level = static_cast<int>(level);
        rest = trim(rest.substr(head[1].size()));
    }
    std::string expression = rest;
    // The blanks around the sign tell it from ==, <=, >= and !=. In 'count rows == 9 = 4' the
    // expression is 'rows == 9' and the value is 4.
    const size_t eq = rest.find(" = ");
    if (eq != std::string::npos) {
        expression = trim(rest.substr(0, eq));
        fact.stated = true;
    }
    const bool needsValue = fact.kind != "each" && fact.kind != "at";
    if (fact.kind == "each" && fact.stated) {
        fact.error = "'each' states no value";
        return;
    }
    if (needsValue && !fact.stated) {
        fact.error = "'" + fact.kind + "' needs ' = ' and the value";
        return;
    }
    // List names are tried before the expression parser, but only for 'at'; elsewhere the same
    // word is read as an expression.
    if (fact.kind == "at" && kLists.count(expression)) {
        fact.list = expression;
        if (!fact.stated) {
            fact.error = "'" + expression + "' needs ' = ' and the value";
            return;
        }
    } else {
        try {
            // The whole expression is parsed before its parts, so an error column counts from the
            // start of the full text. Facts without a value keep their parts, which lets a failure
            // message name the part that is false.
            fact.expression = std::make_shared<FactExpression>(expression);
            if (!fact.stated) {
                for (const std::string& part : conjuncts(expression)) fact.parts.push_back(std::make_shared<FactExpression>(part));
            }
        } catch (const FactExpression::Error& error) {
            fact.error = std::string(error.what()) + " at column " + std::to_string(error.column) + " of '" + expression + "'";
            return;
        }
    }
    if (fact.stated) fact.error = parseStated(fact, rest.substr(eq + 3));
}

std::string show(const Items& items, char sep) {
    if (items.empty()) return "none";
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ' ';
        for (size_t i = 0; i < item.size(); ++i) out += (i ? std::string(1, sep) : "") + std::to_string(item[i]);
    }
    return out;
}

std::string differs(const Items& found, const Items& stated, char sep) {
    if (found == stated) return "";
    return "found " + show(found, sep) + "; the table states " + show(stated, sep);
}

Items pairs(const std::map<Value, Value>& m) {
    Items out;
    for (const auto& [k, v] : m) out.push_back({k, v});
    return out;
}

std::string inBounds(Value found, const FactsTable::Fact& fact) {
    if (found >= fact.lo && found <= fact.hi) return "";
    const std::string stated = fact.lo == fact.hi ? std::to_string(fact.lo)
                                                  : std::to_string(fact.lo) + ".." + std::to_string(fact.hi);
    return "found " + std::to_string(found) + "; the table states " + stated;
}

std::string checkLevel(const FactsTable::Fact& fact, const LevelFacts& f) {
    // Level 0 marks the facts of a level without a class, so nothing else in them is evaluated.
    if (f.level == 0) return "level " + std::to_string(fact.level) + " has no class";
    if (fact.list.empty()) {
        if (fact.stated) return inBounds(fact.expression->evaluate(f), fact);
        for (const auto& part : fact.parts) {
            if (!part->evaluate(f)) return part->text() + " is false";
        }
        return "";
    }
    Items found;
    if (fact.list == "colors") {
        for (int c : f.colors) found.push_back({c});
        return differs(found, fact.items, ',');
    }
    if (fact.list == "codes") {
        std::map<Value, Value> codes;
        for (const auto& [cell, code] : f.cells) ++codes[code];
        return differs(pairs(codes), fact.items, ':');
    }
    // The overlays keep the order in which the level holds them, and the table must list them in
    // that order. Both 'turns' and 'turncells' read f.turns, the first taking only the values.
    const auto& overlays = fact.list == "icecells" ? f.ice : fact.list == "seedcells" ? f.seeds : f.turns;
    for (const auto& o : overlays) {
        if (fact.list == "turns") {
            found.push_back({o.value});
        } else if (fact.list == "turncells") {
            found.push_back({o.row, o.col, o.value});
        } else {
            found.push_back({o.row, o.col});
        }
    }
    return differs(found, fact.items, ',');
}

}  // namespace

FactsTable FactsTable::parse(const std::string& text, const std::string& source, Depth depth) {
    FactsTable table;
    std::istringstream in(text);
    std::string raw;
    int lineno = 0;
    std::set<std::string> names;
    while (std::getline(in, raw)) {
        ++lineno;
        const std::string line = trim(raw.substr(0, raw.find('#')));
        if (line.empty()) continue;
        Fact fact;
        fact.where = source + ":" + std::to_string(lineno);
        fact.text = line;
        if (line.front() == '[') {
            const std::string name = line.size() > 2 && line.back() == ']' ? line.substr(1, line.size() - 2) : "";
            const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
                return std::isalnum(static_cast<unsigned char>(c));
            });
            // insert() runs only for a well-formed name, and its result tells a new section from a
            // repeated one. A bad heading becomes a faulty fact.
            if (word && names.insert(name).second) {
                table.m_sections.push_back({name, {}});
                continue;
            }
            fact.error = word ? "section " + name + " given twice" : "a section is [Name], letters and digits only";
        } else if (table.m_sections.empty()) {
            fact.error = "a fact outside a section";
        } else if (depth == Depth::Facts) {
            // At any other depth only the place and text of the fact are recorded.
            parseFact(fact, line);
        }
        // An error before the first heading still needs a section to hold it.
        if (table.m_sections.empty()) table.m_sections.push_back({"Table", {}});
        table.m_sections.back().facts.push_back(std::move(fact));
    }
    return table;
}

FactsTable FactsTable::read(const std::string& path, const std::string& source, Depth depth) {
    std::ifstream in(path);
    if (!in) {
        // A file that cannot be opened yields a table with one faulty fact, so check() reports it
        // like a bad line.
        FactsTable table;
        Fact missing;
        missing.where = source;
        missing.error = "no facts table (" + path + ")";
        table.m_sections.push_back({"Table", {missing}});
        return table;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), source, depth);
}

std::string FactsTable::check(const Fact& fact, const CatalogueRange& range) {
    // A faulty fact may have no expression, so this must come before any evaluation. The fact must
    // also have been parsed at Depth::Facts, which sets the kind and expression used below.
    if (!fact.error.empty()) return fact.error;
    std::unique_ptr<CatalogueRange> other;
    // 'in FIRST-LAST' replaces the caller's range for this fact. other must live until the
    // function returns, as the pointers taken below lead into it.
    if (fact.overFirst) other = std::make_unique<CatalogueRange>(fact.overFirst, fact.overLast);
    const CatalogueRange& levels = other ? *other : range;
    try {
        if (fact.kind == "at") {
            const LevelFacts* level = nullptr;
            try {
                level = &levels.at(fact.level);
            } catch (const std::out_of_range&) {
                return "level " + std::to_string(fact.level) + " lies outside the range";
            }
            return checkLevel(fact, *level);
        }
        if (fact.kind == "each") {
            // Only the first part that fails is reported. The count covers all its failing levels,
            // while the list shows at most 12.
            for (const auto& part : fact.parts) {
                std::vector<int> failing;
                for (const LevelFacts& f : levels.levels()) {
                    if (!part->evaluate(f)) failing.push_back(f.level);
                }
                if (failing.empty()) continue;
                std::string shown;
                for (size_t i = 0; i < failing.size() && i < 12; ++i) shown += (i ? " " : "") + std::to_string(failing[i]);
                return part->text() + " is false for " + std::to_string(failing.size()) + " level" +
                       (failing.size() == 1 ? "" : "s") + ": " + shown + (failing.size() > 12 ? " ..." : "");
            }
            return "";
        }
        const FactExpression& e = *fact.expression;
        // One pass gathers what the remaining kinds need. If levels 1, 2 and 3 give 2, 0 and 2,
        // then levels is '1 3', count 2, sum 4, distinct 2, first 1, histogram '0:1 2:2' and
        // values '1:2 3:2'. A 0 is left out of values but not out of histogram.
        std::vector<const LevelFacts*> passing;
        std::map<Value, Value> histogram;
        std::set<Value> distinct;
        Items values;
        Value sum = 0;
        for (const LevelFacts& f : levels.levels()) {
            const Value v = e.evaluate(f);
            if (v) passing.push_back(&f);
            ++histogram[v];
            distinct.insert(v);
            sum += v;
            if (v) values.push_back({f.level, v});
        }
        if (fact.kind == "levels") {
            Items found;
            for (const LevelFacts* f : passing) found.push_back({f->level});
            return differs(found, fact.items, ',');
        }
        if (fact.kind == "count") return inBounds(static_cast<Value>(passing.size()), fact);
        if (fact.kind == "sum") return inBounds(sum, fact);
        if (fact.kind == "distinct") return inBounds(static_cast<Value>(distinct.size()), fact);
        // A result of 0 means that no level passes.
        if (fact.kind == "first") return inBounds(passing.empty() ? 0 : passing.front()->level, fact);
        if (fact.kind == "histogram") return differs(pairs(histogram), fact.items, ':');
        return differs(values, fact.items, ':');
    } catch (const std::exception& error) {
        // Faults that show only with values, such as a division by zero or main() of an unbuilt
        // level, become the failure text.
        return error.what();
    }
}
