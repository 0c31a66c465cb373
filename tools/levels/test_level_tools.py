#!/usr/bin/env python3
"""Tests of the level data reader and the catalogue generator (run by ctest as level_tools)."""
import ast
import os
import random
import subprocess
import sys
import tempfile
import unittest
from unittest import mock

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import boardshape  # noqa: E402
import design_levels  # noqa: E402
import figures  # noqa: E402
import generate_levels  # noqa: E402
import layout_designer  # noqa: E402
import levelfile  # noqa: E402
import planner  # noqa: E402
import playtest_levels  # noqa: E402
import layout_designer  # noqa: E402

NAME = "levels-00001-00002.txt"
# Two small levels using every key and every grid; line numbers below refer to this text.
FIXTURE = """\
# Two levels.
level 1
rows 2
shots 30
limit 0
time 0
goal 1
reach 0
target 0
stars 81 327 467
pop 1
fall 10
slime 20
snow 5
twocolor 50
flags 1 0
aux 0 0
colors 0 4 2
boosts 1 2 1
layout
  1 2 3 4 5 6 X D - . H
   . . . . . . . . . . .
ice
  1 2 . . . . . . . . .
   . . . . . . . . . . .
seeds
  . . . . . . . . . . .
   1 . . . . . . . . . .
countdown
  . . . . . . . . . . .
   . 9 . . . . . . . . 1
end

level 2
rows 1
shots 35
limit 0
time 0
goal 1
reach 0
target 0
stars 100 200 300
pop 1
fall 3
slime 0
snow 0
twocolor 100
flags 0 1
aux 0 0
colors 5
boosts
layout
  . . . . . . . . . . .
end
"""
LINES = FIXTURE.splitlines()


def line_of(text):
    """The number of the first fixture line that starts with `text` (after indentation)."""
    return next(i for i, line in enumerate(LINES, 1) if line.strip().startswith(text))


def with_line(number, text):
    lines = list(LINES)
    lines[number - 1] = text
    return "\n".join(lines) + "\n"


def without_line(number):
    return "\n".join(LINES[:number - 1] + LINES[number:]) + "\n"


def parse(text, numbers=(1, 2)):
    return levelfile.parse(text, NAME, numbers)


class ReaderTest(unittest.TestCase):
    def test_the_tools_count_the_columns_the_game_counts(self):
        header = os.path.join(HERE, "..", "..", "Classes", "codes", "GridMeasures.h")
        with open(header, encoding="utf-8") as text:
            game = [line for line in text if line.startswith("constexpr int kBoardColumns = ")]
        self.assertEqual(len(game), 1)
        self.assertEqual(int(game[0].split("=")[1].strip(" ;\n")), boardshape.COLUMNS)
        self.assertIs(levelfile.COLUMNS, boardshape.COLUMNS)

    def test_fixture_reads_every_key_and_grid(self):
        first, second = parse(FIXTURE)
        self.assertEqual(first.header["stars"], [81, 327, 467])
        self.assertEqual(first.cells("layout")[:3], [(1, 0, 0), (2, 1, 0), (3, 2, 0)])
        self.assertEqual([c[0] for c in first.cells("layout")], [1, 2, 3, 4, 5, 6, 7, 9, 0, 12])
        self.assertEqual(first.cells("ice"), [(1, 0, 0), (2, 1, 0)])
        self.assertEqual(first.cells("seeds"), [(1, 0, 1)])
        self.assertEqual(first.cells("countdown"), [(9, 1, 1), (1, 10, 1)])
        self.assertEqual(second.header["boosts"], [])
        self.assertEqual(second.cells("layout"), [])

    def test_formatting_reads_back_the_same_level(self):
        levels = parse(FIXTURE)
        again = parse("\n".join(levelfile.format_level(level) for level in levels))
        for a, b in zip(levels, again):
            self.assertEqual((a.number, a.header, a.grids), (b.number, b.header, b.grids))

    # (what is wrong, the changed text, the line the error names, words the error holds)
    CASES = [
        ("ice of three layers", with_line(line_of("ice") + 1, "  3 . . . . . . . . . ."), line_of("ice") + 1, "ice cells"),
        ("ice of no layer", with_line(line_of("ice") + 1, "  0 . . . . . . . . . ."), line_of("ice") + 1, "ice cells"),
        ("a percentage over 100", with_line(line_of("slime"), "slime 101"), line_of("slime"), "outside 0-100"),
        ("a negative percentage", with_line(line_of("snow"), "snow -1"), line_of("snow"), "outside 0-100"),
        ("a two-colour percentage over 100", with_line(line_of("twocolor"), "twocolor 150"), line_of("twocolor"),
         "outside 0-100"),
        ("a colour index over 5", with_line(line_of("colors"), "colors 0 6"), line_of("colors"), "outside 0-5"),
        ("a colour index twice", with_line(line_of("colors"), "colors 0 4 0"), line_of("colors"), "twice"),
        ("a countdown of ten turns", with_line(line_of("countdown") + 2, "   . 10 . . . . . . . . ."),
         line_of("countdown") + 2, "countdown cells"),
        ("a seed of another type", with_line(line_of("seeds") + 2, "   2 . . . . . . . . . ."), line_of("seeds") + 2,
         "seeds cells"),
        ("an unknown layout sign", with_line(line_of("layout") + 1, "  1 2 3 4 5 6 X D - . 8"), line_of("layout") + 1,
         "layout sign"),
        ("a short row", with_line(line_of("layout") + 2, "   . . . . ."), line_of("layout") + 2, "holds 5 cells"),
        ("a grid longer than the rows", with_line(line_of("seeds"), "   . . . . . . . . . . ."), line_of("seeds"),
         "more than the level's 2 rows"),
        ("a grid shorter than the rows", without_line(line_of("ice") + 2), line_of("ice"), "1 rows, not 2"),
        ("a word for a number", with_line(line_of("shots"), "shots many"), line_of("shots"), "whole numbers"),
        ("a fraction", with_line(line_of("shots"), "shots 3.5"), line_of("shots"), "whole numbers"),
        ("a key without its value", with_line(line_of("rows"), "rows"), line_of("rows"), "rows takes 1 value"),
        ("one star threshold too few", with_line(line_of("stars"), "stars 81 327"), line_of("stars"), "3 values"),
        ("no rows at all", with_line(line_of("rows"), "rows 0"), line_of("rows"), "outside 1-99"),
        ("a flag other than 0 or 1", with_line(line_of("flags"), "flags 2 0"), line_of("flags"), "outside 0-1"),
        ("an unknown limit type", with_line(line_of("limit"), "limit 3"), line_of("limit"), "outside 0-2"),
        ("an unknown goal type", with_line(line_of("goal"), "goal 5"), line_of("goal"), "outside 0-4"),
        ("an unknown boost", with_line(line_of("boosts"), "boosts 1 8"), line_of("boosts"), "no boost type"),
        ("a key twice", with_line(line_of("pop"), "fall 10"), line_of("fall"), "fall given twice"),
        ("an unknown key", with_line(line_of("pop"), "pops 1"), line_of("pop"), "unknown key"),
        ("a missing key", without_line(line_of("aux")), line_of("end") - 1, "lacks aux"),
        ("a level without its number", with_line(line_of("level 2"), "level"), line_of("level 2"), "level number"),
        ("a level number that is no number", with_line(line_of("level 2"), "level two"), line_of("level 2"),
         "whole numbers"),
        ("a level outside the file's range", with_line(line_of("level 2"), "level 3"), line_of("level 2"),
         "outside the file's range"),
        ("a level twice", with_line(line_of("level 2"), "level 1"), line_of("level 2"), "given twice"),
        ("a level without its end", without_line(line_of("end")), line_of("level 2") - 1, "level 1 has no end"),
        ("the last level without its end", FIXTURE.rstrip().rsplit("\n", 1)[0] + "\n", line_of("level 2"),
         "level 2 has no end"),
        ("text before the first level", "rows 2\n" + FIXTURE, 1, "outside a level"),
        ("a second layout", with_line(line_of("ice"), "layout"), line_of("ice"), "second layout"),
        ("no layout", FIXTURE.replace("layout\n  . . . . . . . . . . .\nend", "end"), len(LINES) - 2,
         "has no layout"),
        ("a header key among the grids", with_line(line_of("ice"), "shots 3"), line_of("ice"), "after the grids"),
        ("words after end", with_line(line_of("end"), "end now"), line_of("end"), "nothing after"),
    ]

    def test_each_fault_names_its_line_and_what_is_wrong(self):
        for label, text, line, words in self.CASES:
            with self.subTest(label):
                with self.assertRaises(levelfile.LevelError) as caught:
                    parse(text)
                message = str(caught.exception)
                self.assertTrue(message.startswith("%s:%d: " % (NAME, line)), message)
                self.assertIn(words, message)

    def test_damaged_bytes_are_an_error_not_a_crash(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, NAME)
            with open(path, "wb") as f:
                f.write(FIXTURE.encode() + b"\n# \xff\xfe\n")
            with self.assertRaises(levelfile.LevelError) as caught:
                levelfile.read(path, NAME)
            self.assertEqual(str(caught.exception), "%s:%d: not UTF-8 text" % (NAME, len(LINES) + 2))

    def test_random_damage_gives_an_error_or_levels_the_generator_takes(self):
        rng = random.Random(1227)
        signs = list(".-0123456789XDx #\t") + ["level", "end", "ice", "rows", "colors", "-1", "100", "1e3"]
        for trial in range(3000):
            lines = list(LINES)
            for _ in range(rng.randint(1, 3)):
                i = rng.randrange(len(lines))
                kind = rng.randrange(5)
                words = lines[i].split()
                if kind == 0:
                    del lines[i]
                elif kind == 1:
                    lines.insert(i, lines[rng.randrange(len(lines))])
                elif kind == 2 and words:
                    words[rng.randrange(len(words))] = rng.choice(signs)
                    lines[i] = " ".join(words)
                elif kind == 3 and words:
                    del words[rng.randrange(len(words))]
                    lines[i] = " ".join(words)
                else:
                    pos = rng.randrange(len(lines[i]) + 1)
                    lines[i] = lines[i][:pos] + rng.choice(signs) + lines[i][pos:]
            text = "\n".join(lines) + "\n"
            try:
                levels = parse(text)
            except levelfile.LevelError as error:
                self.assertRegex(str(error), r"^%s:\d+: \S" % NAME, "trial %d" % trial)
                continue
            generate_levels.render(({(False, level.number): level for level in levels}, [(1, 2, False)]))


class GeneratorTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.data = os.path.join(self.folder.name, "data")
        self.out = os.path.join(self.folder.name, "catalogue")
        os.mkdir(self.data)
        self.write(FIXTURE)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, text, name=NAME):
        with open(os.path.join(self.data, name), "w", encoding="utf-8") as f:
            f.write(text)

    def run_tool(self, *args):
        return subprocess.run([sys.executable, os.path.join(HERE, "generate_levels.py"), "--data", self.data,
                               "--out", self.out] + list(args), capture_output=True, text=True)

    def snapshot(self):
        out = {}
        for name in sorted(os.listdir(self.out)):
            with open(os.path.join(self.out, name), encoding="utf-8") as f:
                out[name] = f.read()
        return out

    def test_a_fault_in_the_data_leaves_the_catalogue_as_it_was(self):
        self.assertEqual(self.run_tool().returncode, 0)
        before = self.snapshot()
        self.assertIn("PuzzleElementNew_Level_00002.cpp", before)
        self.write(with_line(line_of("colors"), "colors 0 9"))
        done = self.run_tool()
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, "error: %s:%d: colors value 9 outside 0-5\n" % (NAME, line_of("colors")))
        self.assertEqual(self.snapshot(), before)
        self.assertEqual(sorted(os.listdir(self.folder.name)), ["catalogue", "data"], "no folder left beside it")

    def test_a_good_run_replaces_every_file(self):
        self.assertEqual(self.run_tool().returncode, 0)
        with open(os.path.join(self.out, "PuzzleElementNew_Level_00099.cpp"), "w") as f:
            f.write("stale\n")
        self.write(FIXTURE.split("\nlevel 2")[0] + "\n")
        self.assertEqual(self.run_tool("--check").returncode, 1)
        self.assertEqual(self.run_tool().returncode, 0)
        self.assertEqual(sorted(self.snapshot()), ["CatalogueLevels.cpp", "CatalogueLevels.h",
                                                   "PuzzleElementNew_Level_00001.cpp", "PuzzleElementNew_Level_00001.h"])
        self.assertEqual(self.run_tool("--check").returncode, 0)

    def test_every_generated_file_says_so_first_and_the_folder_is_marked_generated(self):
        # Reviewers and tools skip the catalogue by its first line and by .gitattributes.
        self.write(FIXTURE, "levels-00001-00002_00.txt")
        self.assertEqual(self.run_tool().returncode, 0)
        files = self.snapshot()
        self.assertEqual(len(files), 10)
        self.assertEqual([name for name, text in files.items() if not text.startswith("// Generated by tools/levels/generate_levels.py from ")], [])
        with open(os.path.join(generate_levels.ROOT, ".gitattributes"), encoding="utf-8") as f:
            self.assertIn("Classes/levels/catalogue/** linguist-generated=true", f.read().splitlines())

    def test_a_second_design_of_the_same_numbers_gets_classes_of_its_own(self):
        self.write(FIXTURE, "levels-00001-00002_00.txt")
        self.assertEqual(self.run_tool().returncode, 0)
        files = self.snapshot()
        self.assertIn("class PuzzleElementNew_Level_00002_00 : public RandomLevelInitializer", files["PuzzleElementNew_Level_00002_00.h"])
        second = files["PuzzleElementNew_Level_00002_00.cpp"].split("\n")[1:]
        main = files["PuzzleElementNew_Level_00002.cpp"].replace("_00002", "_00002_00").split("\n")[1:]
        self.assertEqual(sorted(second), sorted(main), "the same calls")
        # The second design (and levels 1074-1215) write the header in an order of their own: the shares
        # after the reach score, snow last before the stars, the flags after them.
        written = lambda lines: [line.split()[0].split("(")[0] for line in lines if line.startswith("    ")]
        order = written(second)
        self.assertEqual(order[order.index("SetReachScore"):order.index("SetStar1Score") + 1],
                         ["SetReachScore", "m_slimePercent", "m_targetColor", "m_twoColorPercent", "m_snowPercent",
                          "SetStar1Score"])
        self.assertGreater(order.index("m_flagB"), order.index("SetStar3Score"))
        self.assertEqual(written(main)[:2], ["m_rows", "m_flagB"], "the main design's order stays")
        self.assertEqual([generate_levels.header_order(n) is generate_levels.LATER_ORDER for n in (1073, 1074, 1215, 1216)],
                         [False, True, True, False])
        table = files["CatalogueLevels.cpp"]
        self.assertIn("table->SetMainDesign(1, make<PuzzleElementNew_Level_00001>);", table)
        self.assertIn("table->SetSecondDesign(1, make<PuzzleElementNew_Level_00001_00>);", table)
        self.assertIn("{1, 2, false},\n        {1, 2, true},", files["CatalogueLevels.h"])

    def test_the_constructors_write_the_board_codes_by_their_names(self):
        self.write(with_line(line_of("limit"), "limit 1").replace("goal 1\n", "goal 3\n", 1))
        self.assertEqual(self.run_tool().returncode, 0)
        body = self.snapshot()["PuzzleElementNew_Level_00001.cpp"]
        self.assertIn('#include "codes/BoardCodes.h"', body)
        for line in ("m_limitType = LimitTime;", "m_goalType = GoalColor;", "m_targetColor = ColorEmpty;"):
            self.assertIn(line, body)
        # The layout row "1 2 3 4 5 6 X D - . H": one call a named cell, in row order.
        calls = [line.split("(")[1].split(",")[0] for line in body.splitlines() if "setColorAt(" in line]
        self.assertEqual(calls, ["ColorDarkBlue", "ColorPink", "ColorLightBlue", "ColorYellow", "ColorGreen", "ColorRed",
                                 "ColorDark", "ColorDiamond", "ColorEmpty", "ColorAbsorber"])
        # A code the header does not name stays a number, and a header without the enum is an error.
        with tempfile.NamedTemporaryFile("w", suffix=".h") as header:
            header.write("enum ELimitType {\n    LimitShots = 0,\n    LimitTime = 1,\n};\n")
            header.flush()
            names = generate_levels.enum_names("ELimitType", header.name)
            self.assertEqual([generate_levels.code_name(names, v) for v in (0, 1, 2)], ["LimitShots", "LimitTime", "2"])
            with self.assertRaises(levelfile.LevelError):
                generate_levels.enum_names("EGoalType", header.name)

    def test_the_constructors_of_levels_1074_to_1215_and_the_second_design_call_no_addboost(self):
        # Their constructors run the record's steps alone (header values, colours, cells, overlays);
        # the generator writes one addBoost a boost of the data, so their data lists none.
        levels, _ = generate_levels.read_levels()
        calling = sorted((second, n) for (second, n), level in levels.items()
                         if (second or 1074 <= n <= 1215) and level.header["boosts"])
        self.assertEqual(calling, [])
        self.assertGreater(sum(1 for (second, n) in levels if second or 1074 <= n <= 1215), 200)
        self.assertEqual(levels[(False, 1073)].header["boosts"], [1, 2, 1], "the levels before keep theirs")

    def test_files_that_break_the_folder_rules_are_refused(self):
        cases = [
            ("a file named otherwise", "levels-1-2.txt", FIXTURE, "levels-1-2.txt: a data file is named"),
            ("a range that runs backwards", "levels-00009-00008.txt", "", "levels-00009-00008.txt: a data file is named"),
            ("overlapping ranges", "levels-00002-00003.txt", "", "levels-00002-00003.txt: its range overlaps"),
            ("a second design past level 100", "levels-00099-00101_00.txt", "", "levels-00099-00101_00.txt: a data file is named"),
            ("overlapping second designs", "levels-00003-00004_00.txt", "", "levels-00003-00004_00.txt: its range overlaps levels-00002-00003_00.txt"),
        ]
        self.write("", "levels-00002-00003_00.txt")
        for label, name, text, message in cases:
            with self.subTest(label):
                self.write(text, name)
                done = self.run_tool()
                self.assertEqual(done.returncode, 1)
                self.assertTrue(done.stderr.startswith("error: " + message), done.stderr)
                self.assertNotIn("Traceback", done.stderr)
                self.assertFalse(os.path.exists(self.out))
                os.remove(os.path.join(self.data, name))


class DesignerTest(unittest.TestCase):
    def test_each_plan_designs_its_committed_levels(self):
        # The committed levels are the designer's output from the plans: a change to the planner, the
        # layout designer or a plan that moves any level shows here.
        names = sorted(n for n in os.listdir(planner.PLANS) if n.endswith(".plan"))
        self.assertTrue(names)
        for name in names:
            first, last, second = levelfile.file_range(name[:-len(".plan")] + ".txt")
            with self.subTest(name):
                with open(design_levels.data_path(first, last, second), encoding="utf-8") as f:
                    self.assertEqual(design_levels.design(first, last, second=second), f.read())

    def test_a_range_planned_level_by_level_reads_its_figures_from_one_table(self):
        # The figures are written once, in data/levels/figures; the plans hold no rows of their own.
        planned = set()
        for name in sorted(n for n in os.listdir(planner.PLANS) if n.endswith(".plan")):
            first, last, second = levelfile.file_range(name[:-len(".plan")] + ".txt")
            steps = planner.read_plan(first, last, second)["steps"]
            # A range planned level by level reads every figure from its table; one planned by draws
            # reads the figures its levels state, first of all its steps.
            reading = [step for step in steps if step["step"] in ("table", "stated")]
            if reading:
                planned.add(name[:-len(".plan")] + ".txt")
                self.assertIn(reading, ([{"step": "table"}], [{"step": "stated"}]), name)
                self.assertTrue(reading[0]["step"] == "table" or steps[0] == {"step": "stated"}, name)
        self.assertEqual(sorted(os.listdir(figures.FOLDER)), sorted(planned))
        cases = [
            ("no split line", "5: 1 2 | | 1 2 3 | 1 3 | | | | | | | | \n", "no 'split"),
            ("two split lines", "split stated\nsplit designed\n", ":2: one 'split"),
            ("an unknown split", "split some\n", ":1: one 'split"),
            ("a field too few", "split stated\n5: 1 2 | | 1 2 3 | 1 3 | | | | | | | \n", ":2: expected 'LEVEL: '"),
            ("a level twice", "split stated\n5: 1 2 | | 1 2 3 | 1 3 | | | | | | | | \n5: 1 2 | | 1 2 3 | 1 3 | | | | | | | | \n",
             ":3: expected 'LEVEL: '"),
        ]
        for label, text, message in cases:
            with self.subTest(label), self.assertRaisesRegex(figures.FiguresError, message):
                figures.parse(text, "f.txt")
        split, rows = figures.parse("# note\nsplit designed\n5: 1 2 | | 1 2 3 | 1 3 | | | | | | | |  # why\n", "f.txt")
        self.assertEqual((split, rows), ("designed", {5: "1 2 | | 1 2 3 | 1 3 | | | | | | | |"}))

    def test_a_row_of_a_range_planned_by_draws_states_only_what_it_writes(self):
        row = lambda codes, rest="* | * | * | *": "15 * | 0 4 3 | 213 * * | * 10 | 0 | * | | %s | %s" % (codes, rest)
        cases = [
            ("every code listed", row("0:63 1:36 4:43"),
             {"rows": 15, "colors": [0, 4, 3], "star1": 213, "fall": 10, "slime": 0, "two": 0, "empty": 63, "dark": 0,
              "diamonds": 0, "holes": 0, "slots": {1: 36, 4: 43}, "colour": 79, "explicit": 142}),
            ("some codes, the others drawn", row("0:113 7:6 all:140 *"),
             {"rows": 15, "colors": [0, 4, 3], "star1": 213, "fall": 10, "slime": 0, "two": 0, "empty": 113, "dark": 6,
              "explicit": 140}),
            ("the slots, the kept cells drawn", row("1:14 6:14 +", "61 | 0 | 4 | 3 3"),
             {"rows": 15, "colors": [0, 4, 3], "star1": 213, "fall": 10, "slime": 0, "two": 0, "slots": {1: 14, 6: 14},
              "colour": 28, "ice1": 61, "ice2": 0, "ice": 61, "seeds": 4, "countdown": [3, 3]}),
            ("no code at all", row("*") + " | 1 *", {"rows": 15, "colors": [0, 4, 3], "star1": 213, "fall": 10,
                                                     "slime": 0, "two": 0, "flagA": 1}),
        ]
        for label, text, expected in cases:
            with self.subTest(label):
                self.assertEqual(figures.stated(text, "f.txt:3"), expected)
        for label, text in (("a star inside a list", "15 * | 0 * 3 | * * * | * * | | | | * | | | | "),
                            ("a total without a mark", "15 * | * | * * * | * * | | | | all:4 | | | | "),
                            ("two numbers in one", "15 * | * | * * * | * * | 1 2 | | | * | | | | ")):
            with self.subTest(label), self.assertRaises(figures.FiguresError):
                figures.stated(text, "f.txt:3")
        # A figure is written once: stated in the table, or fixed in the plan, never both.
        plan = {"levels": [1, 2], "steps": [{"step": "stated"}, {"step": "deal", "table": "rows", "fixed": {1: 15},
                                                                 "distribution": {15: 1, 16: 1}}], "plan": {}}
        stated = {1: "15 * | * | * * * | * * | * | * | * | * | * | * | * | *"}
        with mock.patch.object(planner.range_figures, "read", return_value=("stated", stated)):
            with self.assertRaisesRegex(planner.PlanError, "stated in the figures and fixed in the plan"):
                planner.Planner(plan, random.Random(1)).run()
            del plan["steps"][1]["fixed"]
            runner = planner.Planner(plan, random.Random(1))
            for step in plan["steps"]:
                getattr(runner, "step_" + step["step"])(step)
            self.assertEqual(runner.tables["rows"], {1: 15, 2: 16})

    def test_each_hand_repair_is_written_with_the_level_it_changes(self):
        # A repair names a level of its own range that the tools leave as the hand made it: drawn or
        # described, tied (redesigned by hand with the other design) or laid out by a rule of its own;
        # and it says why.
        repaired = 0
        for name in sorted(n for n in os.listdir(planner.PLANS) if n.endswith(".plan")):
            first, last, second = levelfile.file_range(name[:-len(".plan")] + ".txt")
            read = planner.read_plan(first, last, second)
            with open(planner.plan_path(first, last, second), encoding="utf-8") as f:
                # A key written twice would read as its last entry alone.
                self.assertLessEqual(f.read().count('"repairs":'), 1, name)
            kept = set(planner.levels_of(read.get("drawn", []))) | set(planner.levels_of(read.get("tied", [])))
            kept |= set(planner.levels_of(read.get("described", [])))
            kept |= set(read["plan"].get("rules", {}))
            for level, why in read.get("repairs", {}).items():
                with self.subTest(name, level=level):
                    self.assertTrue(first <= level <= last)
                    self.assertIn(level, kept)
                    self.assertGreater(len(why.split()), 5)
                    repaired += 1
        self.assertGreater(repaired, 0)

    def test_a_designed_wall_is_designed_again_with_the_same_figures(self):
        # Two rows' worth of dark cells laid as bands across rows 2-7, under colours.
        plan = {"rows": 8, "shots": 30, "stars": [1, 2, 3], "slime": 0, "two": 0, "colors": [0, 1], "full": False,
                "empty": 0, "dark": 22, "slots": {1: 10, 2: 10}, "ice": 0,
                "region": [(r, c) for r in range(2, 8) for c in range(11)]}
        first = design_levels.layout_of(plan, random.Random(3))[0]
        self.assertTrue(boardshape.walls(first), "the fixture no longer builds a wall")
        rng = random.Random(3)
        level = design_levels.build_level(9, plan, rng)
        layout = level.grids["layout"]
        self.assertEqual(boardshape.walls(layout), [])
        cells = [v for row in layout for v in row]
        self.assertEqual((cells.count(7), cells.count(1), cells.count(2)), (22, 10, 10))
        # The levels after it draw as if the first design had been kept.
        after = random.Random(3)
        design_levels.layout_of(plan, after)
        self.assertEqual(rng.random(), after.random())
        # A plan that states the wall keeps it.
        kept = design_levels.build_level(9, plan, random.Random(3), walls_allowed=True)
        self.assertEqual(kept.grids["layout"], first)

    def test_a_redraw_holds_for_the_redesign_alone_and_the_draws_after_it_stay(self):
        # The first design draws its dark cells; the redraw lays them as a ceiling of its own choosing.
        ceiling = {(0, c): 7 for c in range(11)}
        plan = {"rows": 6, "shots": 30, "stars": [1, 2, 3], "slime": 0, "two": 0, "colors": [0, 1], "full": False,
                "empty": 0, "dark": 11, "slots": {1: 6, 2: 6}, "ice": 0, "redraw": {"preset": ceiling}}
        for attempt in (0, 1, design_levels.WINNABLE_FROM + 1):
            with self.subTest(attempt=attempt):
                rng = random.Random(5)
                layout = design_levels.build_level(9, plan, rng, attempt=attempt).grids["layout"]
                cells = [v for row in layout for v in row]
                self.assertEqual((cells.count(7), cells.count(1), cells.count(2)), (11, 6, 6))
                self.assertEqual(layout[0] == [7] * 11, attempt > 0)
                after = random.Random(5)
                design_levels.layout_of(plan, after)
                self.assertEqual(rng.random(), after.random())

    def test_loose_cells_stay_apart_and_the_rest_still_hangs(self):
        # A random bubble at the left edge of row 5 with its three neighbours kept empty by the preset.
        cut_off = {(4, 0): 0, (4, 1): 0, (5, 1): 0, (6, 0): 0, (6, 1): 0}
        figures = dict(rows=8, empty=12, dark=0, slots={1: 20}, preset=cut_off)
        unhung = lambda filled: filled - boardshape.hanging(filled, 8)
        # Without `loose` the designer keeps the cell empty too, so that every bubble hangs.
        plain = layout_designer.design(random.Random(5), layout_designer.Rules(**figures))[0]
        self.assertEqual(plain[5][0], 0)
        self.assertEqual(unhung({(r, c) for r in range(8) for c in range(11) if plain[r][c] != 0}), set())
        for seed in range(5):
            with self.subTest(seed=seed):
                layout = layout_designer.design(random.Random(seed), layout_designer.Rules(loose=[(5, 0)], **figures))[0]
                self.assertIsNone(layout[5][0])
                self.assertTrue(all(layout[r][c] == 0 for r, c in boardshape.neighbours(5, 0, 8)))
                filled = {(r, c) for r in range(8) for c in range(11) if layout[r][c] != 0}
                self.assertEqual(unhung(filled), {(5, 0)})
                self.assertEqual(sum(row.count(0) for row in layout), 12)

    def test_stacked_overlays_share_cells_and_the_hosts_keep_off_them(self):
        layout = [[1] * 11 for _ in range(3)]
        stacked = {"ice": [[1, 4, 2]], "seeds": [[1, 4]], "countdown": [[1, 4, 5], [2, 0, 3]]}
        taken = {(1, 4), (2, 0)}
        ice, seeds, countdown = layout_designer.place_overlays(random.Random(2), layout, {"ice1": {"colour": 31}}, (), None, taken=taken)
        self.assertEqual({(r, c) for r in range(3) for c in range(11) if ice[r][c] is None}, taken)
        self.assertIsNone(layout_designer.place_overlays(random.Random(2), layout, {"ice1": {"colour": 32}}, (), None, taken=taken))
        ice, seeds, countdown = layout_designer.stack_overlays(layout, stacked, ice, seeds, countdown)
        self.assertEqual((ice[1][4], seeds[1][4], countdown[1][4], countdown[2][0]), (2, 1, 5, 3))
        self.assertEqual(sum(v is not None for row in ice for v in row), 32)
        self.assertEqual(sum(v is not None for row in seeds for v in row), 1)

    def test_a_mirrored_layout_is_its_own_image_with_every_count_kept(self):
        # Odd counts of several codes, kept-empty cells and random cells, on an odd number of rows.
        plan = {"rows": 9, "empty": 9, "dark": 7, "slots": {1: 21, 2: 20, 3: 15}, "holes": 3, "diamonds": 1,
                "ice": 0, "full": False, "mirror": True}
        image = lambda r, c: boardshape.mirror_image(r, c)
        self.assertEqual([image(0, 0), image(0, 5), image(1, 0), image(1, 9), image(1, 10)],
                         [(0, 10), (0, 5), (1, 9), (1, 0), (1, 10)])
        for seed in range(4):
            with self.subTest(seed=seed):
                rng = random.Random(seed)
                for _ in range(300):
                    made = design_levels.layout_of(plan, rng)
                    if made:
                        break
                layout = made[0]
                self.assertTrue(all(layout[r][c] == layout[image(r, c)[0]][image(r, c)[1]]
                                    for r in range(9) for c in range(11)))
                cells = [v for row in layout for v in row]
                self.assertEqual([cells.count(v) for v in (0, 1, 2, 3, 7, 9, 12)], [9, 21, 20, 15, 7, 1, 3])
                filled = {(r, c) for r in range(9) for c in range(11) if layout[r][c] != 0}
                self.assertEqual(boardshape.hanging(filled, 9), filled)

    def test_a_wall_is_a_row_shut_but_for_its_edges_with_colours_above(self):
        open_row, colour_row, shut, edges = [0] * 11, [1] * 11, [7] * 5 + [9] + [7] * 5, [0] + [7] * 9 + [None]
        self.assertEqual(boardshape.walls([colour_row, shut, edges]), [1, 2])
        self.assertEqual(boardshape.walls([shut, colour_row]), [])           # the ceiling
        self.assertEqual(boardshape.walls([open_row, shut, colour_row]), [])  # nothing above
        self.assertEqual(boardshape.walls([[None] * 11, [0, 0] + [7] * 9]), [])  # a gap of two

    def test_a_recode_changes_colour_cells_only_and_refuses_the_others(self):
        layout = [[1, None, 7] + [2] * 8, [0] + [3] * 10]
        cells = planner.cells_of([[0, 0, 5], [0, 3, 5], [1, 1, 6]], rows=2)
        out = design_levels.recoded(9, layout, cells)
        self.assertEqual(out[0][:4], [5, None, 7, 5])
        self.assertEqual(out[1][:3], [0, 6, 3])
        self.assertEqual(layout[0][0], 1)  # the drawn layout is left as it was
        for cell in ((0, 1), (0, 2), (1, 0), (5, 0)):  # random fill, dark, kept empty, no such row
            with self.assertRaisesRegex(planner.PlanError, "level 9: recode at row %d column %d" % cell):
                design_levels.recoded(9, layout, {cell: 1})

    def test_overlays_share_a_cell_only_with_ice_and_only_when_named(self):
        layout = [[1, 1, None, 2, 0, 7, 2, None, 1, 1, 2]] * 3
        hosts = {"ice1": {"colour": 6}, "countdown": {"ice": 2, "random": 3}}
        for seed in range(20):
            ice, _, turns = layout_designer.place_overlays(random.Random(seed), layout, hosts, (5, 5, 5, 5, 5))
            iced = {(r, c) for r, row in enumerate(ice) for c, v in enumerate(row) if v}
            counting = {(r, c) for r, row in enumerate(turns) for c, v in enumerate(row) if v}
            self.assertEqual((len(iced), len(counting), len(iced & counting)), (6, 5, 2))
            self.assertTrue(all(layout[r][c] is None for r, c in counting - iced))
        # Without the `ice` host no two overlays meet; more shared cells than iced ones cannot be placed.
        ice, _, turns = layout_designer.place_overlays(random.Random(1), layout, {"ice1": {"colour": 6},
                                                       "countdown": {"colour": 3}}, (5, 5, 5))
        self.assertFalse({(r, c) for r, row in enumerate(ice) for c, v in enumerate(row) if v}
                         & {(r, c) for r, row in enumerate(turns) for c, v in enumerate(row) if v})
        self.assertIsNone(layout_designer.place_overlays(random.Random(1), layout, {"ice1": {"colour": 1},
                                                         "countdown": {"ice": 2}}, (5, 5)))

    def test_hard_cells_are_row_0_and_those_shaded_by_a_dark_cell_or_diamond(self):
        layout = [[1] * 11, [None] * 11, [2, 2, 2, 2, 2, 2, 2, 2, 9, 2, 2], [0, 0, 7] + [None] * 8]
        self.assertEqual(layout_designer.hard_cells(layout),
                         {(0, c) for c in range(11)} | {(1, 2), (2, 2), (1, 8)})
        self.assertEqual(layout_designer.hard_cells([[None] * 11]), {(0, c) for c in range(11)})

    def test_the_winnable_rule_keeps_the_figures_clusters_slots_and_spares_the_hard_cells(self):
        figures = dict(rows=10, empty=6, dark=11, slots={1: 14, 2: 12, 3: 9, 4: 6}, ice=8, ice2=2,
                       countdown=(5, 4, 3), full=False)

        def singles(layout):
            # Slot cells with no neighbour of their slot: each needs a shot of its own.
            return sum(1 for r, row in enumerate(layout) for c, v in enumerate(row) if v in range(1, 7)
                       and not any(layout[a][b] == v for a, b in boardshape.neighbours(r, c, len(layout))))

        def counted(made):
            layout, ice, _, turns = made
            values = lambda grid: sorted(v for row in grid for v in row if v is not None)
            return values(layout), values(ice), values(turns)
        plain_singles = winnable_singles = 0
        for seed in range(8):
            with self.subTest(seed=seed):
                plain = layout_designer.design_retrying(random.Random(seed), layout_designer.Rules(**figures))
                made = layout_designer.design_retrying(random.Random(seed), layout_designer.Rules(**figures),
                                                       layout_designer.Strategy(winnable=True))
                self.assertEqual(counted(made), counted(plain))
                layout, ice, _, turns = made
                filled = {(r, c) for r in range(10) for c in range(11) if layout[r][c] != 0}
                self.assertEqual(boardshape.hanging(filled, 10), filled)
                hard = layout_designer.hard_cells(layout)
                self.assertEqual([(r, c) for r in range(10) for c in range(11) if (r, c) in hard and (ice[r][c] or turns[r][c])], [])
                plain_singles += singles(plain[0])
                winnable_singles += singles(layout)
                # The dark bands from the top: with gaps in them the gaps stay under the ceiling, solid they do not.
                for solid_top in (False, True):
                    top = layout_designer.design_retrying(random.Random(seed), layout_designer.Rules(**figures), layout_designer.Strategy(
                        winnable=True, dark_high=True, gaps=True, solid_top=solid_top))[0]
                    self.assertEqual(boardshape.walls(top), [])
                    self.assertEqual(sum(row.count(7) for row in top), 11)
                    self.assertEqual(top[0].count(7) == 11, solid_top)
        # The seeds give 101 single bubbles without the rule.
        self.assertLess(winnable_singles * 3, plain_singles)

    def test_winnable_overlays_go_to_the_hard_cells_only_when_no_others_are_left(self):
        # Row 0 and the cells above the dark cells of row 5 are hard; 30 cells are not.
        layout = [[1] * 11 for _ in range(5)] + [[7] * 5 + [1] * 6]
        easy = {(r, c) for r in range(1, 6) for c in range(5, 11)}
        for count, on_hard in ((30, 0), (36, 6)):
            with self.subTest(count=count):
                ice = layout_designer.place_overlays(random.Random(4), layout, {"ice1": {"colour": count}}, winnable=True)[0]
                iced = {(r, c) for r in range(6) for c in range(11) if ice[r][c]}
                self.assertEqual((len(iced), len(iced - easy)), (count, on_hard))

    def test_splits_meet_their_total_within_bounds_or_fail(self):
        rng = random.Random(1)
        for total, bounds in ((7, [(1, 3), (2, 4)]), (3, [(1, 3), (2, 4)]), (7, [(3, 3), (4, 4)]), (0, [(0, 0)])):
            with self.subTest(total=total, bounds=bounds):
                values = planner.split(rng, total, bounds)
                self.assertEqual(sum(values), total)
                self.assertTrue(all(lo <= v <= hi for v, (lo, hi) in zip(values, bounds)), values)
        for total in (2, 8):
            with self.subTest(total=total), self.assertRaises(planner.PlanError):
                planner.split(rng, total, [(1, 3), (2, 4)])
        with self.assertRaises(planner.PlanError):
            planner.remaining({3: 1}, {5: 3, 6: 3})  # two levels fixed at 3, one in the distribution


    def test_a_redesign_asked_for_again_is_the_same_and_its_own(self):
        # Redesigns are kept for the next design of the range: the second one given is equal to the
        # first and unchanged by what was done to the first.
        plans, _ = planner.plan(193, 256, random.Random(design_levels.SEED + 193))
        attempt = design_levels.WINNABLE_FROM + 1
        first = design_levels.redesigned(200, plans[200], attempt)
        kept = [[list(row) for row in grid] if grid else grid for grid in first]
        first[0][0][0] = "changed"
        again = design_levels.redesigned(200, plans[200], attempt)
        self.assertEqual([[list(row) for row in grid] if grid else grid for grid in again], kept)


class PlaytestTest(unittest.TestCase):
    def test_a_redesign_changes_its_level_alone_and_keeps_its_figures(self):
        first, last, number = 193, 256, 200
        plan = planner.read_plan(first, last)
        before = {level.number: level for level in levelfile.parse(design_levels.design(first, last))}
        original = planner.read_plan

        def figures(level):
            cells = lambda grid: sorted(v for v, _, _ in level.cells(grid)) if grid in level.grids else []
            return level.header, cells("layout"), cells("ice"), cells("seeds"), cells("countdown")
        # The last four follow the rule that favours a win: the dark bands from the top, as drawn, from
        # the top without gaps, and the dark cells in strips down the edges.
        for attempt in (plan.get("redesign", {}).get(number, 0) + 1, design_levels.WINNABLE_FROM + 1,
                        design_levels.WINNABLE_FROM + 2, design_levels.WINNABLE_FROM + 3, design_levels.EDGES_FROM + 2):
            with self.subTest(attempt=attempt):
                try:
                    attempts = dict(plan.get("redesign", {}))
                    attempts[number] = attempt
                    planner.read_plan = lambda a, b, second=False: ({**original(a, b, second), "redesign": attempts} if (a, b, second) == (first, last, False) else original(a, b, second))
                    after = {level.number: level for level in levelfile.parse(design_levels.design(first, last))}
                finally:
                    planner.read_plan = original
                changed = [n for n in before if levelfile.format_level(before[n]) != levelfile.format_level(after[n])]
                self.assertEqual(changed, [number])
                self.assertEqual(figures(before[number]), figures(after[number]))

    def test_new_redesigns_follow_the_winnable_rule_and_earlier_ones_stay(self):
        start = design_levels.WINNABLE_FROM
        for attempt, tried, following in ((0, 0, start + 1), (2, 0, start + 1), (start + 1, 0, start + 2),
                                          (start + 7, 0, start + 8), (start + 1, start + 4, start + 5), (3, 2, start + 1)):
            with self.subTest(attempt=attempt, tried=tried):
                self.assertEqual(playtest_levels.next_attempt(attempt, tried), following)

    def test_a_drawn_level_keeps_its_block_and_the_draws_of_the_levels_after_it(self):
        first, last, number = 193, 256, 200
        before = {level.number: level for level in levelfile.parse(design_levels.design(first, last))}
        drawn = before[number]
        drawn.grids["layout"] = [[1] * 11 for _ in drawn.grids["layout"]]
        original = planner.read_plan
        with tempfile.TemporaryDirectory() as folder:
            blocks = [levelfile.format_level(before[n]) for n in sorted(before)]
            with open(os.path.join(folder, os.path.basename(design_levels.data_path(first, last))), "w", encoding="utf-8") as f:
                f.write("\n".join(blocks))
            try:
                planner.read_plan = lambda a, b, second=False: ({**original(a, b, second), "drawn": [number]} if (a, b, second) == (first, last, False) else original(a, b, second))
                after = {level.number: level for level in levelfile.parse(design_levels.design(first, last, data=folder))}
                # Held to the win rule like any designed level, but never redesigned by the tool.
                designed, _, drawn_levels = playtest_levels.designed_levels(first, last)
                self.assertIn(number, designed)
                self.assertEqual(drawn_levels, {number})
            finally:
                planner.read_plan = original
        # Every block as it stands in the file, the drawn one as drawn and the others as designed.
        self.assertEqual([n for n in before if levelfile.format_level(before[n]) != levelfile.format_level(after[n])], [])
        self.assertEqual(after[number].grids["layout"], [[1] * 11 for _ in drawn.grids["layout"]])

    def test_a_redesign_whose_dark_bands_from_the_top_shade_every_overlay_cell_still_lays_out(self):
        # Level 202: 24 dark cells, no colour cell and its ice on the random fill; the odd attempts of
        # the rule that favours a win lay the dark bands from the top, under which no ice may lie.
        plans, _ = planner.plan(193, 256, random.Random(design_levels.SEED + 193))
        layout, ice, _, _ = design_levels.redesigned(202, plans[202], design_levels.WINNABLE_FROM + 1)
        self.assertEqual(sum(v == 7 for row in layout for v in row), 24)
        self.assertEqual(sum(1 for row in ice for v in row if v), 13)
        self.assertTrue(all(layout[r][c] is None for r, row in enumerate(ice) for c, v in enumerate(row) if v))

    def test_a_redesign_past_the_edges_start_lays_the_dark_cells_down_the_outermost_columns(self):
        # Level 271: 33 dark cells over 20 rows, with slot cells; strips of 16 a side and one more.
        plans, _ = planner.plan(257, 311, random.Random(design_levels.SEED + 257))
        layout = design_levels.redesigned(271, plans[271], design_levels.EDGES_FROM + 2)[0]
        dark = [(r, c) for r, row in enumerate(layout) for c, v in enumerate(row) if v == 7]
        self.assertEqual(len(dark), 33)
        self.assertGreaterEqual(sum(c in (0, 10) for _, c in dark), 32)
        self.assertEqual(boardshape.walls(layout), [])
        # The odd attempts keep the bands from the top.
        odd = design_levels.redesigned(271, plans[271], design_levels.EDGES_FROM + 3)[0]
        self.assertLess(sum(v == 7 for row in odd for v in (row[0], row[10])), 32)

    def test_a_redesign_lays_two_layers_of_ice_on_the_top_rows(self):
        rng = random.Random(5)
        made = layout_designer.design_retrying(rng, layout_designer.Rules(rows=10, empty=10, dark=0, slots={1: 40, 2: 40}, ice=12, ice2=4,
                                                                          full=False), layout_designer.Strategy(top_ice2=True))
        ice = made[1]
        rows_of = lambda layers: sorted(r for r in range(10) for c in range(11) if ice[r][c] == layers)
        self.assertEqual((len(rows_of(2)), len(rows_of(1))), (4, 8))
        self.assertLessEqual(max(rows_of(2)), min(rows_of(1)))
        placed = layout_designer.place_overlays(random.Random(5), [[1] * 11 for _ in range(8)],
                                                {"ice2": {"colour": 3}, "ice1": {"colour": 5}}, top_ice2=True)
        self.assertEqual([r for r in range(8) for c in range(11) if placed[0][r][c] == 2], [0, 0, 0])

    def test_the_redesign_entry_is_written_into_the_plan_and_reads_back(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "levels-00001-00002.plan")
            text = '# A plan.\n{\n    "levels": [1, 2],\n    "given": [],  # none\n    "steps": [],\n}\n'
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            for attempts, entry in (({2: 1}, {2: 1}), ({1: 3, 2: 2}, {1: 3, 2: 2}), ({1: 0, 2: 4}, {2: 4}), ({1: 0}, None)):
                with self.subTest(attempts=attempts):
                    playtest_levels.set_redesign(path, attempts)
                    with open(path, encoding="utf-8") as f:
                        written = f.read()
                    self.assertEqual(ast.literal_eval(written).get("redesign"), entry)
                    self.assertIn("# A plan.", written)
            self.assertEqual(written, text, "undoing every redesign leaves the plan as it was")
            # The attempts played go beside it, and each entry keeps to its own key.
            playtest_levels.set_redesign(path, {2: 1})
            playtest_levels.set_redesign(path, {2: 104}, "tried")
            with open(path, encoding="utf-8") as f:
                read = ast.literal_eval(f.read())
            self.assertEqual((read.get("redesign"), read.get("tried")), ({2: 1}, {2: 104}))
            playtest_levels.set_redesign(path, {2: 0})
            playtest_levels.set_redesign(path, {2: 0}, "tried")
            with open(path, "w", encoding="utf-8") as f:
                f.write("{}\n")
            with self.assertRaises(playtest_levels.PlaytestError):
                playtest_levels.set_redesign(path, {1: 1})

    def test_every_designed_level_has_a_record_of_its_current_data(self):
        # A record is stale once its level's data changes: rerun tools/levels/playtest_levels.py. A
        # range not yet playtested has no record.
        # The second design's ranges (named with _00) have records of their own, named alike.
        for name in sorted(n for n in os.listdir(planner.PLANS) if n.endswith(".plan")):
            first, last, second = levelfile.file_range(name[:-len(".plan")] + ".txt")
            path = playtest_levels.rates_path(first, last, second=second)
            if not os.path.exists(path):
                print("%s: not playtested yet" % name, file=sys.stderr)
                continue
            with self.subTest(name):
                designed, tied, _ = playtest_levels.designed_levels(first, last, second)
                rates = playtest_levels.read_rates(path)
                self.assertEqual(sorted(rates), designed, "the record lists other levels than the designed ones")
                digests = {level.number: levelfile.digest(level)
                           for level in levelfile.read(design_levels.data_path(first, last, second))}
                self.assertEqual([n for n in designed if rates[n][2] != digests[n]], [], "records of other data")
                self.assertEqual(sorted(n for n in designed if rates[n][3] == "tied"), sorted(tied), "tied levels")
                self.assertEqual([n for n in designed if rates[n][3] == "open" and rates[n][0] >= playtest_levels.WINS], [],
                                 "levels won often enough marked open")
                self.assertEqual(sorted(n for n in designed if rates[n][3] == "exception"),
                                 sorted(playtest_levels.exceptions(first, last, second)), "exceptions")

    def test_a_judged_record_holds_every_play_of_the_judging_seeds_on_current_data(self):
        # Played with --judge on fresh seeds that the designer never uses, all of them, each level under
        # the range it was played on; a judged level whose data changed since is judged again. Only
        # the stated exception is marked so.
        judged_any = False
        for name in sorted(n for n in os.listdir(planner.PLANS) if n.endswith(".plan")):
            first, last, second = levelfile.file_range(name[:-len(".plan")] + ".txt")
            path = playtest_levels.rates_path(first, last, playtest_levels.JUDGED, second)
            if not os.path.exists(path):
                continue
            judged_any = True
            with self.subTest(name):
                designed, tied, _ = playtest_levels.designed_levels(first, last, second)
                rates, seeds = playtest_levels.read_record(path)
                digests = {level.number: levelfile.digest(level)
                           for level in levelfile.read(design_levels.data_path(first, last, second))}
                self.assertEqual(sorted(set(rates) - set(designed)), [], "judged levels that are not designed")
                # A level still on the retired seeds waits for fresh ones (the win-rate test names it).
                fresh = [n for n in rates if seeds.get(n) not in playtest_levels.RETIRED_SEEDS]
                self.assertEqual([n for n in fresh if rates[n][1] < playtest_levels.JUDGE_SEEDS], [], "levels judged on fewer plays")
                self.assertEqual([n for n in fresh if not playtest_levels.fresh_seeds(seeds.get(n, (0, 0)))], [],
                                 "levels judged on no range or the designer's")
                self.assertEqual([n for n in rates if rates[n][2] != digests[n]], [], "judged records of other data")
                exceptions = playtest_levels.exceptions(first, last, second)
                self.assertEqual(sorted(n for n in rates if rates[n][3] == "exception"), sorted(exceptions & set(rates)))
                self.assertEqual([n for n in fresh if rates[n][3] == "open" and playtest_levels.judged_well(*rates[n][:2])], [])
        self.assertTrue(judged_any)
        self.assertLessEqual(playtest_levels.SEEDS, playtest_levels.DESIGNER_SEEDS[1], "the designer screens on its own seeds")
        for start in (playtest_levels.JUDGE_FROM, playtest_levels.REJUDGE_FROM):
            self.assertTrue(playtest_levels.fresh_seeds((start, start + playtest_levels.JUDGE_SEEDS - 1)), start)
        self.assertGreaterEqual(abs(playtest_levels.REJUDGE_FROM - playtest_levels.JUDGE_FROM), playtest_levels.JUDGE_SEEDS,
                                "a level drawn again is judged on other seeds")

    def test_a_level_drawn_again_is_judged_on_other_seeds_than_those_that_found_it_short(self):
        first, again = (200001, 200200), (300001, 300200)
        judged = {5: (60, 200, "aa", ""), 6: (20, 200, "bb", "open"), 7: (9, 50, "cc", "")}
        seeds = {5: first, 6: first, 7: (1001, 1050)}
        digests = {5: "aa", 6: "b2", 7: "cc", 8: "dd"}
        # Level 6 changed, 7 stands on retired seeds and 8 was never judged; 5 holds.
        self.assertEqual(playtest_levels.to_judge([5, 6, 7, 8], judged, seeds, digests, again), [6, 7, 8])
        self.assertEqual(playtest_levels.to_judge([5, 7, 8], judged, seeds, digests, first), [7, 8])
        with self.assertRaisesRegex(playtest_levels.PlaytestError, r"\[6\] were drawn again"):
            playtest_levels.to_judge([5, 6], judged, seeds, digests, first)
        for span in ((1, 200), (901, 1100), (1040, 1239)):
            with self.subTest(span=span), self.assertRaisesRegex(playtest_levels.PlaytestError, "fresh"):
                playtest_levels.to_judge([5], judged, seeds, digests, span)

    def test_a_judged_level_short_of_the_rate_stays_a_failure_unless_its_redesigns_are_spent(self):
        span = playtest_levels.Range.__new__(playtest_levels.Range)
        span.exceptions, span.tied = {9}, {7}
        span.rates = {5: (20, 30, "aa", ""), 6: (8, 50, "bb", "open"), 7: (3, 50, "cc", "tied"), 9: (0, 50, "dd", "exception")}
        for level, wins, mark in ((5, 39, ""), (5, 40, ""), (6, 39, "open"), (6, 40, ""), (7, 3, "tied"), (9, 0, "exception")):
            with self.subTest(level=level, wins=wins):
                self.assertEqual(span.mark(level, wins, playtest_levels.JUDGE_SEEDS), mark)
        self.assertEqual(span.mark(5, 9), "open", "the screening record marks a level short of its wins open")

    def test_a_judged_level_still_short_after_its_redesigns_is_marked_open_there(self):
        span = playtest_levels.Range.__new__(playtest_levels.Range)
        span.levels = [5, 6, 7, 8, 9]
        span.judged = {5: (39, 200, "aa", ""), 6: (39, 200, "bb", ""), 7: (60, 200, "cc", ""), 8: (3, 200, "dd", "tied"),
                       9: (30, 200, "ee", "")}
        fresh = (200001, 200200)
        span.judged_seeds = {5: fresh, 6: fresh, 7: fresh, 8: fresh, 9: (1001, 1050)}
        # 6 was drawn again since (its digest differs), 7 holds, 8 is tied, 9 stands on retired seeds.
        digests = {5: "aa", 6: "b2", 7: "cc", 8: "dd", 9: "ee"}
        self.assertEqual(span.open_judged([5, 6, 7, 8, 9], digests), [5])
        self.assertEqual([span.judged[n][3] for n in span.levels], ["open", "", "", "tied", ""])

    def test_records_read_back_and_damaged_lines_are_refused(self):
        rates = {5: (10, 12, "00ff", ""), 7: (3, 50, "abcd", "tied"), 8: (2, 50, "0a0a", "open"), 9: (0, 50, "0b0b", "exception")}
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "levels-00005-00008.txt")
            playtest_levels.write_rates(path, 5, 8, rates)
            self.assertEqual(playtest_levels.read_rates(path), rates)
            judged = {5: (40, 200, "00ff", ""), 7: (3, 100, "abcd", "open"), 8: (2, 200, "0a0a", "tied")}
            seeds = {5: (300001, 300200), 7: (101, 200), 8: (200001, 200200)}
            playtest_levels.write_rates(path, 5, 8, judged, judged=True, seeds=seeds)
            self.assertEqual(playtest_levels.read_record(path), (judged, seeds))
            with open(path, encoding="utf-8") as f:
                self.assertEqual([line for line in f.read().splitlines() if not line.startswith("#")],
                                 ["seeds 101-200", "7 3 100 abcd open", "seeds 200001-200200", "8 2 200 0a0a tied",
                                  "seeds 300001-300200", "5 40 200 00ff"])
            self.assertEqual(playtest_levels.read_rates(os.path.join(folder, "none.txt")), {})
            for line in ("5 10 12", "5 ten 12 00ff", "5 10 12 00ff kept", "5 10 12 00ff tied more", "5 13 12 00ff",
                         "4 10 12 00ff", "seeds 5", "seeds 9-3", "seeds 0-4", "seeds 1-4 5", "seeds 1-4x"):
                with self.subTest(line=line), open(path, "w", encoding="utf-8") as f:
                    f.write("4 1 2 aa\n" + line + "\n")
                with self.subTest(line=line), self.assertRaisesRegex(playtest_levels.PlaytestError, ":2:"):
                    playtest_levels.read_rates(path)
            with open(path, "w", encoding="utf-8") as f:
                f.write("seeds 1-3\n5 1 2 aa\n")
            with self.assertRaisesRegex(playtest_levels.PlaytestError, ":2: 2 plays, but seeds 1-3 are 3"):
                playtest_levels.read_rates(path)


if __name__ == "__main__":
    unittest.main()
