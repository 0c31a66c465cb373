"""Reads and writes the level data notation of data/levels (see data/levels/README.md).

Every fault of a data file is a LevelError whose text names the file, the line and what is wrong;
values outside the documented ranges are refused here, so the generator never emits them."""
import hashlib
import re

from boardshape import COLUMNS
MAX_ROWS = 99
# Boost types of codes/BoostTypes.h.
BOOST_TYPES = (1, 2, 3, 4, 5, 6, 7, 12, 13)
# Key -> (number of values or None for any, lowest value, highest value), in the order a level lists them.
HEADER = {
    "rows": (1, 1, MAX_ROWS),
    "shots": (1, 0, 999),
    "limit": (1, 0, 2),
    "time": (1, 0, 9999),
    "goal": (1, 0, 4),
    "reach": (1, 0, 10 ** 8),
    "target": (1, 0, 10),
    "stars": (3, 0, 10 ** 8),
    "pop": (1, 0, 10 ** 6),
    "fall": (1, 0, 10 ** 6),
    "slime": (1, 0, 100),
    "snow": (1, 0, 100),
    "twocolor": (1, 0, 100),
    "flags": (2, 0, 1),
    "aux": (2, 0, 10 ** 8),
    "colors": (None, 0, 5),
    "boosts": (None, min(BOOST_TYPES), max(BOOST_TYPES)),
}
HEADER_KEYS = list(HEADER)
GRIDS = ["layout", "ice", "seeds", "countdown"]
# Grid -> (lowest, highest) value of a named cell; the layout takes signs instead.
GRID_VALUES = {"ice": (1, 2), "seeds": (1, 1), "countdown": (1, 9)}
LAYOUT_CODES = {"-": 0, "X": 7, "D": 9, "H": 12}
for _code in range(1, 7):
    LAYOUT_CODES[str(_code)] = _code
LAYOUT_SIGNS = {code: sign for sign, code in LAYOUT_CODES.items()}
_INTEGER = re.compile(r"-?[0-9]+\Z")


class LevelError(Exception):
    pass


class Level:
    def __init__(self, number):
        self.number = number
        self.header = {}
        # Grids hold one list of 11 values (None: not named) per row.
        self.grids = {}
        # Grid -> "file:line" of its first line, for errors.
        self.grid_lines = {}

    def value(self, key):
        return self.header[key][0]

    def cells(self, grid):
        """(value, column, row) of every named cell of a grid, row by row and column by column."""
        out = []
        for row, values in enumerate(self.grids.get(grid, [])):
            for col, value in enumerate(values):
                if value is not None:
                    out.append((value, col, row))
        return out


def _integer(token, where, what):
    if not _INTEGER.match(token):
        raise LevelError("%s: %s takes whole numbers, not %r" % (where, what, token))
    return int(token)


def _header(words, where):
    key = words[0]
    count, lo, hi = HEADER[key]
    values = [_integer(w, where, key) for w in words[1:]]
    if count is not None and len(values) != count:
        raise LevelError("%s: %s takes %d value%s, not %d" % (where, key, count, "" if count == 1 else "s", len(values)))
    for v in values:
        if not lo <= v <= hi:
            raise LevelError("%s: %s value %d outside %d-%d" % (where, key, v, lo, hi))
    if key == "colors" and len(set(values)) != len(values):
        raise LevelError("%s: colors lists an index twice" % where)
    if key == "boosts":
        for v in values:
            if v not in BOOST_TYPES:
                raise LevelError("%s: boosts value %d is no boost type (%s)" % (where, v, " ".join(map(str, BOOST_TYPES))))
    return values


def _parse_cell(grid, token, where):
    if token == ".":
        return None
    if grid == "layout":
        if token not in LAYOUT_CODES:
            raise LevelError("%s: unknown layout sign %r" % (where, token))
        return LAYOUT_CODES[token]
    lo, hi = GRID_VALUES[grid]
    if not token.isdigit() or not lo <= int(token) <= hi:
        allowed = str(lo) if lo == hi else "%d-%d" % (lo, hi)
        raise LevelError("%s: %s cells take '.' or %s, not %r" % (where, grid, allowed, token))
    return int(token)


def parse(text, source="<data>", numbers=None):
    """The levels of a data file; `numbers`, when given, is the (first, last) range the file may hold."""
    levels = []
    level = None
    start = None
    grid = None
    for lineno, raw in enumerate(text.splitlines(), 1):
        line = raw.split("#", 1)[0].rstrip()
        where = "%s:%d" % (source, lineno)
        if not line.strip():
            continue
        words = line.split()
        if words[0] == "level":
            if level is not None:
                raise LevelError("%s: level %d has no end" % (where, level.number))
            if len(words) != 2:
                raise LevelError("%s: 'level' takes one level number" % where)
            number = _integer(words[1], where, "level")
            if numbers and not numbers[0] <= number <= numbers[1]:
                raise LevelError("%s: level %d outside the file's range %d-%d" % (where, number, numbers[0], numbers[1]))
            if number < 1:
                raise LevelError("%s: level numbers start at 1" % where)
            if any(other.number == number for other in levels):
                raise LevelError("%s: level %d given twice" % (where, number))
            level = Level(number)
            start = where
            grid = None
            continue
        if level is None:
            raise LevelError("%s: text outside a level" % where)
        if words[0] == "end":
            if len(words) != 1:
                raise LevelError("%s: 'end' takes nothing after it" % where)
            _finish(level, where)
            levels.append(level)
            level = None
            continue
        if words[0] in GRIDS and len(words) == 1:
            grid = words[0]
            if grid in level.grids:
                raise LevelError("%s: second %s grid" % (where, grid))
            level.grids[grid] = []
            level.grid_lines[grid] = where
            continue
        if grid is None:
            if words[0] not in HEADER:
                raise LevelError("%s: unknown key %r" % (where, words[0]))
            if words[0] in level.header:
                raise LevelError("%s: %s given twice" % (where, words[0]))
            level.header[words[0]] = _header(words, where)
            continue
        if words[0] in HEADER:
            raise LevelError("%s: header key %s after the grids" % (where, words[0]))
        if len(words) != COLUMNS:
            raise LevelError("%s: a %s row holds %d cells, not %d" % (where, grid, len(words), COLUMNS))
        rows = level.header.get("rows")
        if rows and len(level.grids[grid]) == rows[0]:
            raise LevelError("%s: the %s grid has more than the level's %d rows" % (where, grid, rows[0]))
        level.grids[grid].append([_parse_cell(grid, w, where) for w in words])
    if level is not None:
        raise LevelError("%s: level %d has no end" % (start, level.number))
    return levels


def _finish(level, where):
    for key in HEADER_KEYS:
        if key not in level.header:
            raise LevelError("%s: level %d lacks %s" % (where, level.number, key))
    rows = level.value("rows")
    for name, grid in level.grids.items():
        if len(grid) != rows:
            raise LevelError("%s: level %d's %s grid has %d rows, not %d" % (level.grid_lines.get(name, where), level.number,
                                                                            name, len(grid), rows))
    if "layout" not in level.grids:
        raise LevelError("%s: level %d has no layout" % (where, level.number))


def read(path, source=None, numbers=None):
    """Parses a data file; a file that is not UTF-8 text is a LevelError too."""
    source = source or path
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        raise LevelError("%s: cannot read: %s" % (source, error.strerror))
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        line = data[:error.start].count(b"\n") + 1
        raise LevelError("%s:%d: not UTF-8 text" % (source, line))
    return parse(text, source, numbers)


# A second design's files end in this, as its classes do.
SECOND = "_00"
# The second design redesigns levels 1 to this.
SECOND_LAST = 100


def range_stem(first, last, second=False):
    """The name, less its extension, of the data, plan and facts files of a range."""
    return "levels-%05d-%05d%s" % (first, last, SECOND if second else "")


def file_range(name):
    """The (first, last, second design) a data file's name promises, or None."""
    match = re.match(r"levels-(\d{5})-(\d{5})(%s)?\.txt\Z" % SECOND, name)
    if not match or not 1 <= int(match.group(1)) <= int(match.group(2)):
        return None
    second = match.group(3) is not None
    if second and int(match.group(2)) > SECOND_LAST:
        return None
    return int(match.group(1)), int(match.group(2)), second


def format_level(level):
    lines = ["level %d" % level.number]
    for key in HEADER_KEYS:
        lines.append(("%s %s" % (key, " ".join(str(v) for v in level.header[key]))).rstrip())
    for name in GRIDS:
        if name not in level.grids:
            continue
        lines.append(name)
        for row, values in enumerate(level.grids[name]):
            signs = []
            for value in values:
                if value is None:
                    signs.append(".")
                elif name == "layout":
                    signs.append(LAYOUT_SIGNS[value])
                else:
                    signs.append(str(value))
            lines.append(("   " if row % 2 else "  ") + " ".join(signs))
    lines.append("end")
    return "\n".join(lines) + "\n"


def digest(level):
    """A short fingerprint of everything a level's data says, to tell when a record about the
    level (its win rate) was made from other data."""
    return hashlib.sha1(format_level(level).encode("utf-8")).hexdigest()[:16]
