#!/usr/bin/env python3
"""Runs a part of a unittest module, so that ctest can run its slow tests beside the rest.

    run_tests.py MODULE NAME...            only these tests (Class.test_name)
    run_tests.py MODULE --except NAME...   every test but these

Every name given must be a test of the module: a renamed test fails here instead of going unrun.
"""
import importlib
import os
import sys
import unittest


def tests_of(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from tests_of(test)
        else:
            yield test


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    module = importlib.import_module(argv[1])
    names = argv[2:]
    leave_out = bool(names) and names[0] == "--except"
    if leave_out:
        names = names[1:]
    if not names:
        print("run_tests.py: no test named", file=sys.stderr)
        return 2
    every = list(tests_of(unittest.defaultTestLoader.loadTestsFromModule(module)))
    prefix = module.__name__ + "."
    known = {test.id()[len(prefix):] for test in every}
    unknown = sorted(set(names) - known)
    if unknown:
        print("run_tests.py: no such test in %s: %s" % (argv[1], ", ".join(unknown)), file=sys.stderr)
        return 2
    chosen = [test for test in every if (test.id()[len(prefix):] in names) != leave_out]
    result = unittest.TextTestRunner(verbosity=1).run(unittest.TestSuite(chosen))
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
