"""Reads and writes the level data notation of data/levels (see data/levels/README.md)."""

HEADER_KEYS = ["rows", "shots", "limit", "time", "goal", "reach", "target", "stars", "pop", "fall",
               "slime", "snow", "twocolor", "flags", "aux", "colors", "boosts"]
GRIDS = ["layout", "ice", "seeds", "countdown"]
COLUMNS = 11
LAYOUT_CODES = {"-": 0, "X": 7, "D": 9}
for _code in range(1, 7):
    LAYOUT_CODES[str(_code)] = _code
LAYOUT_SIGNS = {code: sign for sign, code in LAYOUT_CODES.items()}


class LevelError(Exception):
    pass


class Level:
    def __init__(self, number):
        self.number = number
        self.header = {}
        # Grids hold one list of 11 values (None: not named) per row.
        self.grids = {}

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


def _parse_cell(grid, token, where):
    if token == ".":
        return None
    if grid == "layout":
        if token not in LAYOUT_CODES:
            raise LevelError("%s: unknown layout sign %r" % (where, token))
        return LAYOUT_CODES[token]
    if not token.isdigit():
        raise LevelError("%s: %s cells take a number, not %r" % (where, grid, token))
    return int(token)


def parse(text, source="<data>"):
    levels = []
    level = None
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
            level = Level(int(words[1]))
            grid = None
            continue
        if level is None:
            raise LevelError("%s: text outside a level" % where)
        if words[0] == "end":
            _finish(level, where)
            levels.append(level)
            level = None
            continue
        if words[0] in GRIDS and len(words) == 1:
            grid = words[0]
            if grid in level.grids:
                raise LevelError("%s: second %s grid" % (where, grid))
            level.grids[grid] = []
            continue
        if grid is None:
            if words[0] not in HEADER_KEYS or words[0] in level.header:
                raise LevelError("%s: unexpected %r" % (where, words[0]))
            level.header[words[0]] = [int(w) for w in words[1:]]
            continue
        if len(words) != COLUMNS:
            raise LevelError("%s: a row holds %d cells, not %d" % (where, COLUMNS, len(words)))
        level.grids[grid].append([_parse_cell(grid, w, where) for w in words])
    if level is not None:
        raise LevelError("%s: level %d has no end" % (source, level.number))
    return levels


def _finish(level, where):
    for key in HEADER_KEYS:
        if key not in level.header:
            raise LevelError("%s: level %d lacks %s" % (where, level.number, key))
    rows = level.value("rows")
    for name, grid in level.grids.items():
        if len(grid) != rows:
            raise LevelError("%s: level %d's %s grid has %d rows, not %d" % (where, level.number, name, len(grid), rows))
    if "layout" not in level.grids:
        raise LevelError("%s: level %d has no layout" % (where, level.number))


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
