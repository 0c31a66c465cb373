#!/usr/bin/env python3
"""Tests of the planner's steps on small plans (run by ctest as level_planner)."""
import os
import random
import re
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import planner  # noqa: E402
import range_rules  # noqa: E402


def run_steps(steps, levels=(1, 8), seed=1):
    """The planner's tables after the steps (without the figures of a whole range)."""
    runner = planner.Planner({"levels": list(levels), "steps": steps, "plan": {}}, random.Random(seed))
    for step in steps:
        getattr(runner, "step_" + step["step"])(step)
    return runner


def slot_steps(rule, cells, cut=None):
    # Levels 1-8 on 12 rows with three colours each; 2 and 5 lack a colour of their list.
    slots = {"step": "slots", "cells": "colour", "lacking_drawn": [1, 3], "own_drawn": [1, 3]}
    if rule is not None:
        slots["rule"] = rule
    if cut is not None:
        slots["cut"] = cut
    return [{"step": "values", "table": "rows", "default": 12},
            {"step": "colours", "distribution": {3: 8}},
            {"step": "lacking", "fixed": [2, 5]},
            {"step": "values", "table": "colour", "default": cells},
            slots]


class SlotRulesTest(unittest.TestCase):
    def test_a_plan_naming_an_unknown_rule_fails_and_names_the_rules(self):
        with self.assertRaises(planner.PlanError) as caught:
            run_steps(slot_steps("sorted_after_cut", 20))
        message = str(caught.exception)
        self.assertIn("no slot rule named 'sorted_after_cut'", message)
        for name in range_rules.SLOT_PICKS:
            self.assertIn(name, message)

    def test_a_plan_giving_a_step_an_option_it_does_not_read_fails(self):
        # An option dropped from the planner and left in a plan would otherwise change the draws silently.
        cases = [
            ("an option no step reads", dict(slot_steps(None, 20)[4], draw_count_first=True),
             "step slots: no option draw_count_first (its options: "),
            ("another step's option", {"step": "lacking", "count": 2, "must": [1]}, "step lacking: no option must "),
            ("a step without a name", {"step": "slot"}, "no step named 'slot' (the steps: "),
        ]
        for label, step, message in cases:
            with self.subTest(label), self.assertRaisesRegex(planner.PlanError, "^" + re.escape(message)):
                planner.Planner({"levels": [1, 8], "steps": slot_steps(None, 20)[:4] + [step], "plan": {}},
                                random.Random(1)).run()

    def test_every_rule_keeps_the_list_rule_and_the_cells(self):
        # A lacking level lays out a slot outside its colour list, the others only their own slots;
        # the slots share the level's colour cells, each at least one.
        for rule in [None] + sorted(range_rules.SLOT_PICKS):
            for seed in range(6):
                with self.subTest(rule=rule, seed=seed):
                    runner = run_steps(slot_steps(rule, 20), seed=seed)
                    for n, slots in runner.tables["slots"].items():
                        own = {i + 1 for i in runner.tables["colors"][n]}
                        self.assertEqual(n in (2, 5), not set(slots) <= own, (n, slots))
                        self.assertEqual(sum(slots.values()), 20)
                        self.assertTrue(all(v >= 1 for v in slots.values()), slots)
                        self.assertEqual(list(slots), sorted(slots))

    def test_cutting_in_draw_order_keeps_a_lacking_levels_outside_slot(self):
        # One colour cell: the cut keeps one slot. Cut in draw order it is the slot outside the list;
        # cut after sorting, a slot of the list may take its place, and the level breaks its rule.
        for seed in range(10):
            with self.subTest(seed=seed):
                runner = run_steps(slot_steps("cut_in_draw_order", 1, cut="at_least_one"), seed=seed)
                for n in (2, 5):
                    (slot,) = runner.tables["slots"][n]
                    self.assertNotIn(slot - 1, runner.tables["colors"][n])
        broken = 0
        for seed in range(10):
            runner = run_steps(slot_steps(None, 1, cut="at_least_one"), seed=seed)
            broken += sum(1 for n in (2, 5) if set(runner.tables["slots"][n]) <= {i + 1 for i in runner.tables["colors"][n]})
        self.assertGreater(broken, 0)


class LevelListsTest(unittest.TestCase):
    def test_a_condition_in_a_list_names_every_level_that_meets_it(self):
        steps = [{"step": "deal", "table": "rows", "distribution": {12: 4, 14: 4}},
                 {"step": "split", "table": "dark", "total": 30, "count": 3, "bounds": "(1, 20)",
                  "exclude": [8, "rows == 14"], "must": ["rows == 12 and level < 4"]}]
        for seed in range(8):
            with self.subTest(seed=seed):
                runner = run_steps(steps, seed=seed)
                rows, dark = runner.tables["rows"], runner.tables["dark"]
                shared = {n for n, v in dark.items() if v}
                self.assertEqual(len(shared), 3)
                self.assertEqual(sum(dark.values()), 30)
                self.assertFalse(shared & ({8} | {n for n in rows if rows[n] == 14}), (rows, dark))
                self.assertLessEqual({n for n in rows if rows[n] == 12 and n < 4 and n != 8}, shared)

    def test_a_list_that_cannot_be_met_fails_clearly(self):
        rows = {"step": "values", "table": "rows", "default": 12}
        cases = [
            ("a condition naming no figure", {"step": "lacking", "count": 2, "exclude": ["colours == 6"]},
             "the formula 'colours == 6': name 'colours' is not defined"),
            ("more levels to draw than left", {"step": "lacking", "count": 3, "exclude": [[1, 6]]},
             "lacking: 3 levels to draw from 2 left"),
        ]
        for label, step, message in cases:
            with self.subTest(label), self.assertRaisesRegex(planner.PlanError, "^" + message):
                run_steps([rows, step])


class StarDrawsTest(unittest.TestCase):
    def test_a_later_group_replaces_an_earlier_ones_bounds_and_digits(self):
        steps = [{"step": "values", "table": "rows", "default": 12},
                 {"step": "stars", "draw": [[[100, 199], [[1, 8]]], [[500, 599], [3, 6]]],
                  "last_digits": [[[0, 5], [[1, 8]]], [[7], [6]]]}]
        for seed in range(5):
            with self.subTest(seed=seed):
                stars = run_steps(steps, seed=seed).tables["stars"]
                for n, (_, _, s3) in stars.items():
                    self.assertEqual(s3 // 100, 5 if n in (3, 6) else 1, (n, s3))
                    self.assertIn(s3 % 10, (7,) if n == 6 else (0, 5), (n, s3))
                self.assertEqual(len({s[2] for s in stars.values()}), 8)


if __name__ == "__main__":
    unittest.main()
