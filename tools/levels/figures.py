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
# A figure a row leaves to the planner's draws (a range planned by tables of draws states only some
# of each level's figures): a whole field, one number of a field, or after the codes listed, the
# codes not listed. `+` after them: the slots listed are all the level's slots, the other codes not
# listed are left to the draws. `all:N` and `slots:N` state the explicit cells and the colour cells
# in all, where the codes are not all stated.
UNSTATED = "*"
SLOTS_STATED = "+"
TOTALS = {"all": "explicit", "slots": "colour"}
# Codes of the kept and hard cells, and the planner's table of each.
CODE_TABLES = {0: "empty", 7: "dark", 9: "diamonds", 12: "holes"}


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


def _number(word, where):
    if not word.isdigit():
        raise FiguresError("%s: %r is no number" % (where, word))
    return int(word)


def stated(text, where):
    """Table -> value of what one row states, `*` leaving a figure out: `rows`, `shots`, `colors`,
    `stars` (all three stated), `pop`, `fall`, `slime`, `snow`, `two`, the codes' tables (`empty`,
    `dark`, `diamonds`, `holes`; with every code listed also `slots` (slot -> cells), `colour`
    (their sum) and `explicit`), `ice1`, `ice2`, `ice` (both stated), `seeds`, `countdown` and
    `flags`. An empty field is 0 or none."""
    fields = [f.split() for f in text.split("|")]
    if len(fields) not in (12, 13):
        raise FiguresError("%s: a row has 12 fields, or 13 with the flags" % where)
    out = {}
    whole = lambda i: fields[i] == [UNSTATED]

    def numbers(i, names):
        if len(fields[i]) != len(names):
            raise FiguresError("%s: field %d holds %d numbers" % (where, i + 1, len(names)))
        for name, word in zip(names, fields[i]):
            if word != UNSTATED:
                out[name] = _number(word, where)

    def one(i, name):
        if not whole(i):
            if len(fields[i]) > 1:
                raise FiguresError("%s: field %d holds one number" % (where, i + 1))
            out[name] = _number(fields[i][0], where) if fields[i] else 0

    numbers(0, ("rows", "shots"))
    if not whole(1):
        out["colors"] = [_number(w, where) for w in fields[1]]
    stars = fields[2]
    numbers(2, ("star1", "star2", "star3"))
    if UNSTATED not in stars:
        out["stars"] = tuple(out.pop(k) for k in ("star1", "star2", "star3"))
    numbers(3, ("pop", "fall"))
    for i, name in ((4, "slime"), (5, "snow"), (6, "two"), (8, "ice1"), (9, "ice2"), (10, "seeds")):
        one(i, name)
    pairs = list(fields[7])
    mark = pairs.pop() if pairs and pairs[-1] in (UNSTATED, SLOTS_STATED) else None
    codes = {}
    for pair in pairs:
        code, _, cells = pair.partition(":")
        if code in TOTALS and mark:
            out[TOTALS[code]] = _number(cells, where)
            continue
        codes[_number(code, where)] = _number(cells, where)
    for code, name in CODE_TABLES.items():
        if code in codes or not mark:
            out[name] = codes.get(code, 0)
    if mark != UNSTATED:
        out["slots"] = {k: v for k, v in codes.items() if 1 <= k <= 6}
        out["colour"] = sum(out["slots"].values())
    if not mark:
        out["explicit"] = sum(codes.values())
    if "ice1" in out and "ice2" in out:
        out["ice"] = out["ice1"] + out["ice2"]
    if not whole(11):
        out["countdown"] = [_number(w, where) for w in fields[11]]
    if len(fields) == 13:
        numbers(12, ("flagA", "flagB"))
    return out
