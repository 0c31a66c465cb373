#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "CatalogueRange.h"
#include "FactsTable.h"
#include "FiguresTable.h"
#include "LevelFacts.h"
#include "levels/LevelsTest.h"
#include "levels/catalogue/CatalogueLevels.h"

namespace {

// One section of a range's facts table: one test. Every test process registers them all, so only
// the sections' lines are read then; the test reads its own section's facts.
struct FactsSection {
    std::string name;
    int first;
    int last;
    int group;
    std::string table;    // the range's file name
    size_t index = 0;     // of the section in the facts table
    bool figures = false; // the section is the range's figures table instead
};

std::string factsPath(const std::string& table) { return std::string(BUBBLES_CATALOGUE_FACTS) + "/" + table; }
std::string figuresPath(const std::string& table) { return std::string(BUBBLES_SOURCE_DIR) + "/data/levels/figures/" + table; }

void PrintTo(const FactsSection& s, std::ostream* out) { *out << s.name; }

std::string tableName(const CatalogueLevels::Range& range) {
    return rangeFileName(range.first, range.last, range.secondDesign);
}

// Every range of the catalogue has its table in facts/, named as the range's data file, and a range
// planned level by level its figures in data/levels/figures/ (the section Figures).
std::vector<FactsSection> sections() {
    std::vector<FactsSection> out;
    for (const CatalogueLevels::Range& range : CatalogueLevels::kRanges) {
        const std::string name = tableName(range);
        const std::string prefix = "Levels" + std::to_string(range.first) + "To" + std::to_string(range.last) +
                                   (range.secondDesign ? "SecondDesign_" : "_");
        const std::vector<FactsTable::Section> all = FactsTable::read(factsPath(name), name, FactsTable::Depth::Lines).sections();
        for (size_t i = 0; i < all.size(); ++i) {
            out.push_back({prefix + all[i].name, range.first, range.last, range.group(), name, i, false});
        }
        // A range planned without a figures table has no file.
        if (std::ifstream(figuresPath(name)).good()) {
            out.push_back({prefix + "Figures", range.first, range.last, range.group(), name, 0, true});
        }
    }
    return out;
}

class CatalogueFactsTest : public LevelsTest, public ::testing::WithParamInterface<FactsSection> {};

TEST_P(CatalogueFactsTest, LevelsMeetTheirFacts) {
    const FactsSection& param = GetParam();
    FactsTable::Section section;
    if (param.figures) {
        ASSERT_TRUE(FiguresTable::read(figuresPath(param.table), "figures/" + param.table, &section));
    } else {
        const std::vector<FactsTable::Section> all = FactsTable::read(factsPath(param.table), param.table).sections();
        ASSERT_LT(param.index, all.size());
        section = all[param.index];
    }
    const CatalogueRange range(param.first, param.last, param.group);
    for (const FactsTable::Fact& fact : section.facts) {
        const std::string fault = FactsTable::check(fact, range);
        EXPECT_EQ(fault, "") << fact.where << ": " << fact.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, CatalogueFactsTest, ::testing::ValuesIn(sections()),
                         [](const ::testing::TestParamInfo<FactsSection>& info) { return info.param.name; });

// The checker itself: a figure that differs, a fault in the table and a fact over other levels.
class FactsTableTest : public LevelsTest {};

TEST_F(FactsTableTest, SaysWhatDiffersAndWhereTheTableIsWrong) {
    const FactsTable table = FactsTable::parse(
        "[Figures]\n"
        "at 1 rows = 15\n"                                   // holds
        "at 1 rows = 16\n"                                   // a figure that differs
        "levels rows == 13 = 3\n"                            // holds
        "levels rows == 13 = 3 4\n"                          // a level too many
        "count explicit > 0 = 1..2\n"                        // all three have explicit cells
        "each rows < 14\n"                                   // level 1 fails
        "histogram rows = 13:1 15:1\n"                       // holds
        "at 3 codes = 0:23 2:34 7:11\n"                      // holds
        "at 3 colors = 4 5 2\n"                              // another order
        "in 1-1 first rows > 0 = 1\n"                        // over level 1 alone
        "sum item(level - 1, 5, 0, 7) = 12\n"                // holds
        "each all(c, 0, 10, code(0, c) != 8)\n"              // holds
        "each rows >= ice\n"                                 // an unknown name
        "levels rows = \n"                                   // no value
        "each item(level, 1)\n"                              // fails at run time: no item 3
        "at 1 rows == 15 && (shots == 41 || shots == 42)\n"  // names the part that fails
        "at 4 rows = 15\n"                                   // outside the range
        "[Figures]\n",                                       // a section twice
        "table.txt");
    ASSERT_EQ(table.sections().size(), 1u);
    const CatalogueRange range(1, 3);
    std::vector<std::string> faults;
    for (const FactsTable::Fact& fact : table.sections()[0].facts) faults.push_back(fact.where + " " + FactsTable::check(fact, range));
    const std::vector<std::string> expected = {
        "table.txt:2 ",
        "table.txt:3 found 15; the table states 16",
        "table.txt:4 ",
        "table.txt:5 found 3; the table states 3 4",
        "table.txt:6 found 3; the table states 1..2",
        "table.txt:7 rows < 14 is false for 2 levels: 1 2",
        "table.txt:8 found 13:1 14:1 15:1; the table states 13:1 15:1",
        "table.txt:9 ",
        "table.txt:10 found 4 2 5; the table states 4 5 2",
        "table.txt:11 ",
        "table.txt:12 ",
        "table.txt:13 ",
        "table.txt:14 unknown name 'ice' at column 9 of 'rows >= ice'",
        "table.txt:15 'levels' needs ' = ' and the value",
        "table.txt:16 item 1 of 1",
        "table.txt:17 (shots == 41 || shots == 42) is false",
        "table.txt:18 level 4 lies outside the range",
        "table.txt:19 section Figures given twice",
    };
    EXPECT_EQ(faults, expected);
}

// The tests are named from a reading of the lines alone: it finds the sections a full reading finds,
// a fact before any section and a section given twice included, each with the same lines.
TEST_F(FactsTableTest, ReadingTheLinesAloneFindsTheSameSections) {
    const std::string text =
        "each rows > 0\n"
        "[Shape]  # a comment\n"
        "at 1 rows = 15\n"
        "levels rows = \n"
        "[Shape]\n"
        "[bad name]\n"
        "[Counts]\n"
        "\n"
        "sum rows = 43\n";
    const FactsTable full = FactsTable::parse(text, "t");
    const FactsTable lines = FactsTable::parse(text, "t", FactsTable::Depth::Lines);
    std::vector<std::string> names;
    for (const FactsTable::Section& section : full.sections()) names.push_back(section.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Table", "Shape", "Counts"}));
    ASSERT_EQ(lines.sections().size(), full.sections().size());
    for (size_t i = 0; i < full.sections().size(); ++i) {
        const FactsTable::Section& a = full.sections()[i];
        const FactsTable::Section& b = lines.sections()[i];
        EXPECT_EQ(b.name, a.name);
        ASSERT_EQ(b.facts.size(), a.facts.size()) << a.name;
        for (size_t f = 0; f < a.facts.size(); ++f) {
            EXPECT_EQ(b.facts[f].where, a.facts[f].where);
            EXPECT_EQ(b.facts[f].text, a.facts[f].text);
        }
    }
}

// A figures row states every figure of its level: each differing figure is named, and so is a row
// the checker cannot read.
TEST_F(FactsTableTest, AFiguresRowChecksEveryFigureOfItsLevel) {
    const struct {
        const char* what;
        std::string split;
        std::string row;
        std::vector<std::string> faults;  // of the row's facts, in order
    } cases[] = {
        {"every figure as built, empty fields as 0", "designed", "3: 13 20 | 4 2 5 | 191 766 1095 | 1 10 | | | 100 | 0:23 2:34 7:11 | | | | ",
         {"", "", "", "", ""}},
        {"the codes stated cell count by cell count", "stated",
         "3: 13 20 | 4 2 5 | 191 766 1095 | 1 10 | 0 | 0 | 100 | 0:23 2:34 7:11 | 0 | 0 | 0 | ", {"", "", "", "", ""}},
        {"a slot count the range states", "stated",
         "3: 13 20 | 4 2 5 | 191 766 1095 | 1 10 | 0 | 0 | 100 | 0:23 2:30 7:11 | 0 | 0 | 0 | ",
         {"", "", "found 0:23 2:34 7:11; the table states 0:23 2:30 7:11", "", ""}},
        {"a star, a colour, a slot, the ice and the turns differ", "designed",
         "3: 13 20 | 4 5 2 | 191 767 1095 | 1 10 | 0 | 0 | 100 | 0:23 2:30 3:4 7:11 | 1 | 0 | 0 | 9 | 0 1",
         {"star2 == 767 is false", "found 4 2 5; the table states 4 5 2", "count(3) > 0 is false", "iceof(1) == 1 is false",
          "found none; the table states 9"}},
        {"a flag differs", "designed", "3: 13 20 | 4 2 5 | 191 766 1095 | 1 10 | | | 100 | 0:23 2:34 7:11 | | | | | 0 1",
         {"flagB == 1 is false", "", "", "", ""}},
        {"a field too few", "designed", "3: 13 20 | 4 2 5 | 191 766 1095 | 1 10 | | | 100 | 0:23 2:34 7:11 | | | ",
         {"level 3: a row has 12 fields, or 13 with the flags"}},
        {"no number", "designed", "3: 13 20 | 4 2 5 | 191 766 1095 | 1 10 | | | 100 | 0:23 2:x 7:11 | | | | ",
         {"level 3: '2:x' in field 8 is no number pair"}},
        {"only the figures a row states, the codes in part", "stated",
         "3: 13 * | * | 191 * * | * * | * | * | 100 | 0:23 * | * | * | * | *", {"", ""}},
        {"a stated figure differs among unstated ones", "stated",
         "3: * 21 | * | * * * | * * | * | * | * | 2:30 7:11 * | * | 0 | * | *",
         {"shots == 21 is false", "count(2) == 30 is false", ""}},
        {"a star inside a list", "stated", "3: 13 20 | 4 * 5 | 191 766 1095 | 1 10 | | | 100 | 0:23 * 7:11 | | | | ",
         {"level 3: '*' in field 2 is no number"}},
        {"no split line", "", "3: 13 20 | 4 2 5 | 191 766 1095 | 1 10 | | | 100 | 0:23 2:34 7:11 | | | | ",
         {"no 'split stated' or 'split designed' line", "", "", "", "", ""}},
    };
    const CatalogueRange range(1, 3);
    for (const auto& c : cases) {
        const FactsTable::Section section =
            FiguresTable::parse((c.split.empty() ? "" : "split " + c.split + "\n") + "# a comment\n" + c.row + "\n", "figures.txt");
        std::vector<std::string> faults;
        for (const FactsTable::Fact& fact : section.facts) {
            faults.push_back(FactsTable::check(fact, range));
            if (!c.split.empty()) {
                EXPECT_EQ(fact.where, "figures.txt:3") << c.what;
            }
        }
        EXPECT_EQ(section.name, "Figures");
        EXPECT_EQ(faults, c.faults) << c.what;
    }
}

// Rows of 11 cells: '.' unnamed (a random colour), '-' kept empty, '1' a slot, 'X' dark, 'D' diamond.
LevelFacts drawn(const std::vector<std::string>& rows) {
    LevelFacts f;
    f.rows = static_cast<int>(rows.size());
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < LevelFacts::kColumns; ++c) {
            const char cell = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (cell != '.') f.cells[{r, c}] = cell == '-' ? 0 : cell == 'X' ? 7 : cell == 'D' ? 9 : cell - '0';
        }
    }
    return f;
}

TEST(LevelFactsTest, AWallIsARowOfDarkCellsAndDiamondsOpenAtMostAtItsEdgesWithColoursAboveIt) {
    const struct {
        const char* what;
        std::vector<std::string> rows;
        int walls;
    } cases[] = {
        {"a full row under colours", {"11111111111", "XXXXXDXXXXX", "-----------"}, 1},
        {"under random colours, with colours below too", {"...........", "XXXXXXXXXXX", "11111111111"}, 1},
        {"only the edge cells open", {"1---------1", "-XXXXXXXXX-"}, 1},
        {"one edge cell holding a colour", {"-----1-----", "1DDDDDDDDDX"}, 1},
        {"two rows, each a wall", {"1----------", "XXXXXXXXXXX", "1----------", "XXXXXXXXXXX"}, 2},
        {"the ceiling row, colours below", {"XXXXXXXXXXX", "11111111111"}, 0},
        {"nothing but kept-empty cells above", {"-----------", "XXXXXXXXXXX", "11111111111"}, 0},
        {"a gap of two cells beside the edge", {"11111111111", "--XXXXXXXXX"}, 0},
        {"a colour cell inside the row", {"11111111111", "XXXX1XXXXXX"}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(drawn(c.rows).wallRows(), c.walls) << c.what;
}

}  // namespace
