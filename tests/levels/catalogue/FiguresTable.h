#pragma once
// A range's figures (data/levels/figures/, one row a level, the notation in data/levels/README.md),
// read as the facts each row states about its level: the planner designs the levels to the same
// rows, so each figure is written once and the checker holds the designer to it.
#include <string>

#include "FactsTable.h"

class FiguresTable {
public:
    // The facts of every row, in one section named `Figures`; each fact's place is its row's line.
    // A fault of a row is a fact that fails with what is wrong.
    static FactsTable::Section parse(const std::string& text, const std::string& source);
    // Also false when the file is missing (a range planned without a figures table).
    static bool read(const std::string& path, const std::string& source, FactsTable::Section* out);
};
