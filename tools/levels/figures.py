"""Reads a range's figures (data/levels/figures/levels-FIRST-LAST.txt): every figure each level of the
range is made to, one row a level, written once. The planner designs the levels to these rows, and
the catalogue's facts check the generated levels against the same rows (tests/levels/catalogue reads
the file as well); data/levels/README.md gives the notation."""
import os

import levelfile

HERE = os.path.dirname(os.path.abspath(__file__))
FOLDER = os.path.join(os.path.dirname(os.path.dirname(HERE)), "data", "levels", "figures")
# How a range gives each level's colour cells: every slot's count (`stated`: the facts check the
# codes cell count by cell count), or the slots and their total, split between them by the designer
# (`designed`: the facts check which slots a level lays out, and how many cells in all).
SPLITS = ("stated", "designed")


class FiguresError(Exception):
    pass


def path(first, last, second=False, folder=FOLDER):
    return os.path.join(folder, levelfile.range_stem(first, last, second) + ".txt")


def parse(text, source):
    """(split, level -> row text) of a figures file; a row is
    "rows shots | colours | star1 star2 star3 | pop fall | slime | snow | two-colour | code:cells ... |
    ice1 | ice2 | seeds | countdown turns in call order", with "| flagA flagB" after it where the
    range states its flags level by level."""
    split = None
    rows = {}
    for number, raw in enumerate(text.split("\n"), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        where = "%s:%d" % (source, number)
        words = line.split()
        if words[0] == "split":
            if split is not None or len(words) != 2 or words[1] not in SPLITS:
                raise FiguresError("%s: one 'split stated' or 'split designed' line a file" % where)
            split = words[1]
            continue
        level, _, row = line.partition(":")
        if not level.isdigit() or int(level) in rows or len(row.split("|")) not in (12, 13):
            raise FiguresError("%s: expected 'LEVEL: ' and a row of 12 or 13 fields, once a level" % where)
        rows[int(level)] = row.strip()
    if split is None:
        raise FiguresError("%s: no 'split stated' or 'split designed' line" % source)
    return split, rows


def read(first, last, second=False, folder=FOLDER):
    name = path(first, last, second, folder)
    if not os.path.exists(name):
        raise FiguresError("no figures for levels %d-%d (%s)" % (first, last, name))
    with open(name, encoding="utf-8") as f:
        return parse(f.read(), os.path.relpath(name, os.path.dirname(folder)))
