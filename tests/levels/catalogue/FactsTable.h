#pragma once
// The facts table of a catalogue range: the figures its levels are designed to, in sections of
// facts, one a line (the notation is in data/levels/README.md). Each fact is checked over the
// range's levels and says, when it fails, what it found against what the table states.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FactExpression.h"

class CatalogueRange;

class FactsTable {
public:
    struct Fact {
        std::string where;  // "file:line"
        std::string text;   // the line as written
        std::string kind;   // each, levels, count, sum, distinct, first, histogram, values or at
        // The levels the fact is checked over when not those of the range ("in FIRST-LAST").
        int overFirst = 0, overLast = 0;
        int level = 0;      // of "at"
        std::string list;   // of "at": colors, codes, icecells, seedcells or turncells; empty for an expression
        std::shared_ptr<FactExpression> expression;
        // The parts of a fact that states no value, split at its outer &&, so a fault names the part.
        std::vector<std::shared_ptr<FactExpression>> parts;
        // The stated value: lo..hi for a number, the items of a list, the pairs of a table.
        long long lo = 1, hi = 1;
        std::vector<std::vector<long long>> items;
        bool stated = false;  // a value follows " = "
        std::string error;    // a fault of the line, reported when the fact is checked
    };
    struct Section {
        std::string name;
        std::vector<Fact> facts;
    };

    // How much of each fact a reading takes: its line alone (the sections and their sizes, cheap
    // enough to name the tests by at start-up), or the line parsed to be checked.
    enum class Depth { Lines, Facts };

    static FactsTable parse(const std::string& text, const std::string& source, Depth depth = Depth::Facts);
    static FactsTable read(const std::string& path, const std::string& source, Depth depth = Depth::Facts);

    const std::vector<Section>& sections() const { return m_sections; }

    // Empty when the fact holds over the range's levels, else what was found and what is stated.
    static std::string check(const Fact& fact, const CatalogueRange& range);

private:
    std::vector<Section> m_sections;
};
