#!/usr/bin/env python3
"""Proposes the levels of a range that are not given cell for cell, from its plan and a fixed seed.

    tools/levels/design_levels.py 1 64     rewrites data/levels/levels-00001-00064.txt
                                           from tools/levels/plans/levels-00001-00064.plan
    tools/levels/design_levels.py 1 25 --second
                                           the second design's levels-00001-00025_00.txt likewise

Levels listed as given keep their block of the existing file. The output is reviewed and
committed; the build never runs this script."""
import copy
import os
import random
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import boardshape  # noqa: E402
import levelfile  # noqa: E402
import layout_designer  # noqa: E402
import planner  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SEED = 20261227
# Layouts tried for a level whose first design has a wall.
WALL_TRIES = 500
# Redesign attempts above this lay a level out by the rule that favours a win; those at or below it
# were drawn before the rule and stay as they are (see strategy_of).
WINNABLE_FROM = 100
# Even attempts past EDGES_FROM lay the dark cells down the outermost columns (see strategy_of).
EDGES_FROM = 110


def data_path(first, last, second=False):
    return os.path.join(ROOT, "data", "levels", levelfile.range_stem(first, last, second) + ".txt")


def turned_below(rng, rule, layout, ice, seeds, countdown):
    """The layout again below itself with its slots turned, a row left to the random fill above each
    unless the rule says `"blank_rows": False`."""
    turned = {int(k): v for k, v in rule["turn"].items()}
    second = [[turned.get(v, v) for v in row] for row in layout]
    if not rule.get("blank_rows", True):
        return layout + second, None, None, None
    blank = [None] * boardshape.COLUMNS
    return [blank] + layout + [blank] + second, None, None, None


def repeated_with_ice(rng, rule, layout, ice, seeds, countdown):
    """The codes repeated below, the lower half with ice of its own on colour cells of the upper
    half's pattern, the first of them drawn with two layers."""
    rows = len(layout)
    colour = [(r, c) for r in range(rows) for c in range(boardshape.COLUMNS) if layout[r][c] in range(1, 7)]
    chosen = sorted(rng.sample(colour, rule["ice"]))
    heavy = set(rng.sample(chosen, rule["two_layers"]))
    lower = [[(2 if (r, c) in heavy else 1) if (r, c) in chosen else None for c in range(boardshape.COLUMNS)] for r in range(rows)]
    return layout + [list(row) for row in layout], ice + lower, None, None


def varied(rng, rule, layout, period):
    """A repeated layout made to differ from its first rows: `shift` rows below them turned by one
    column, `unname` (code -> cells) cells below them left to the random fill; None when the result
    would leave a bubble without hold."""
    rows = len(layout)
    layout = [list(row) for row in layout]
    later = [r for r in range(period, rows) if len(set(layout[r])) > 1]
    for r in rng.sample(later, rule.get("shift", 0)):
        layout[r] = layout[r][1:] + layout[r][:1]
    for code, count in sorted(rule.get("unname", {}).items()):
        spots = [(r, c) for r in range(period, rows) for c in range(boardshape.COLUMNS) if layout[r][c] == code]
        for r, c in rng.sample(spots, count):
            layout[r][c] = None
    filled = {(r, c) for r in range(rows) for c in range(boardshape.COLUMNS) if layout[r][c] != 0}
    return layout if len(boardshape.hanging(filled, rows)) == len(filled) else None


def mirrored(rng, layout):
    """The layout made its own mirror image from left to right (boardshape.mirror_image), each code
    on as many cells as before: a pair of cells takes the code of one of its cells where that code
    has cells left, the cells alone on their mirror (the middle of the even rows, the last of the odd
    ones) a code of odd count first, the rest as they come, kept-empty cells lowest. None when the
    result would leave a bubble without hold."""
    rows = len(layout)
    cells = [(r, c) for r in range(rows) for c in range(boardshape.COLUMNS)]
    counts = {}
    for r, c in cells:
        counts[layout[r][c]] = counts.get(layout[r][c], 0) + 1
    alone = [cell for cell in cells if boardshape.mirror_image(*cell) == cell]
    pairs = [cell for cell in cells if boardshape.mirror_image(*cell)[1] > cell[1]]
    codes = sorted(counts, key=lambda v: -1 if v is None else v)
    # The cells alone: one for each code of odd count, the others two at a time.
    single = {v: counts[v] % 2 for v in codes}
    spare = len(alone) - sum(single.values())
    for v in [layout[r][c] for r, c in alone] + codes:
        if spare >= 2 and counts[v] - single[v] >= 2:
            single[v] += 2
            spare -= 2
    if spare:
        return None
    double = {v: (counts[v] - single[v]) // 2 for v in codes}
    grid = {}

    def give(spots, quota, own):
        for cell in spots:
            if cell not in grid:
                for v in own(cell):
                    if quota[v]:
                        grid[cell] = v
                        quota[v] -= 1
                        break

    rng.shuffle(pairs)
    give(alone, single, lambda cell: [layout[cell[0]][cell[1]]])
    partner = lambda cell: boardshape.mirror_image(*cell)
    give(pairs, double, lambda cell: rng.sample([layout[cell[0]][cell[1]], layout[partner(cell)[0]][partner(cell)[1]]], 2))
    # What is left, bubbles first from the top and kept-empty cells last, at the bottom.
    left = lambda quota: sorted((v for v in codes for _ in range(quota[v])), key=lambda v: v == 0)
    for spots, quota in ((alone, single), (pairs, double)):
        rest = sorted((cell for cell in spots if cell not in grid), key=lambda cell: cell)
        grid.update(zip(rest, left(quota)))
    for cell in pairs:
        grid[partner(cell)] = grid[cell]
    out = [[grid[(r, c)] for c in range(boardshape.COLUMNS)] for r in range(rows)]
    filled = {cell for cell in cells if grid[cell] != 0}
    return out if len(boardshape.hanging(filled, rows)) == len(filled) else None


def main_level(number, data=None, second=False):
    """The main design of a level (the second design's with `second`) as committed in data/levels
    (or `data`)."""
    folder = data or os.path.join(ROOT, "data", "levels")
    for name in sorted(os.listdir(folder)):
        numbers = levelfile.file_range(name)
        if numbers and numbers[2] == second and numbers[0] <= number <= numbers[1]:
            for level in levelfile.read(os.path.join(folder, name)):
                if level.number == number:
                    return level
    raise planner.PlanError("%s level %d is not in %s" % ("second design" if second else "main", number, folder))


def from_main(rng, plan, data=None):
    """A second design's layout taken from a main level's, as its rule `from_main` says: `level`
    (of the second design with `"second": True`, for a main level that takes the second design's), and
    `first_rows` (keep only those rows' cells), `drop_rows` (their cells left to the random fill),
    `recode` ([code, new code, cells], cells 0 for all), `unname` ([code, cells] left to the random
    fill), `add` ([code, cells] named on cells the main level leaves to the random fill), `empty` (cells the random fill had, kept empty, every bubble still hanging) and `overlays`
    (the main level's ice, seeds and countdowns too). None when the empty cells cannot be found."""
    rule = plan["from_main"]
    main = main_level(rule["level"], data, rule.get("second", False))
    rows = plan["rows"]
    source = main.grids["layout"]
    layout = [list(row) for row in source[:rule.get("first_rows", len(source))]]
    for r in rule.get("drop_rows", []):
        layout[r] = [None] * boardshape.COLUMNS
    for code, new, count in rule.get("recode", []):
        spots = [(r, c) for r, row in enumerate(layout) for c, v in enumerate(row) if v == code]
        for r, c in sorted(rng.sample(spots, count)) if count else spots:
            layout[r][c] = new
    for code, count in rule.get("unname", []):
        spots = [(r, c) for r, row in enumerate(layout) for c, v in enumerate(row) if v == code]
        for r, c in rng.sample(spots, count):
            layout[r][c] = None
    if len(layout) > rows:
        if any(v is not None for row in layout[rows:] for v in row):
            raise planner.PlanError("main level %d names cells below row %d" % (rule["level"], rows - 1))
        layout = layout[:rows]
    layout += [[None] * boardshape.COLUMNS for _ in range(rows - len(layout))]
    # Cells the level keeps for the random fill (its overlays lie there).
    kept = set(plan.get("random_at") or ())
    for code, count in rule.get("add", []):
        # A random-fill cell holds a bubble already: naming it leaves every bubble hanging as before.
        spots = [(r, c) for r in range(rows) for c in range(boardshape.COLUMNS) if layout[r][c] is None and (r, c) not in kept]
        for r, c in sorted(rng.sample(spots, count)):
            layout[r][c] = code
    free = [(r, c) for r in range(rows) for c in range(boardshape.COLUMNS) if layout[r][c] is None and (r, c) not in kept]
    rng.shuffle(free)
    need = rule.get("empty", 0)
    for r, c in free:
        if need == 0:
            break
        layout[r][c] = 0
        filled = {(rr, cc) for rr in range(rows) for cc in range(boardshape.COLUMNS) if layout[rr][cc] != 0}
        if len(boardshape.hanging(filled, rows)) == len(filled):
            need -= 1
        else:
            layout[r][c] = None
    if need:
        return None
    ice = seeds = countdown = None
    if rule.get("overlays"):
        ice, seeds, countdown = (main.grids.get(g) for g in ("ice", "seeds", "countdown"))
    return layout, ice, seeds, countdown


# A level's layout built from the designed one: the rules a plan may name.
ASSEMBLIES = {"turned_below": turned_below, "repeated_with_ice": repeated_with_ice}


# The ways of laying a level out (layout_designer.Strategy), by name. A first design draws as it
# comes; one with a wall is drawn again with gaps in its dark bands. A redesign keeps the gaps and puts
# two layers of ice on the top rows; from attempt WINNABLE_FROM + 1 on it also favours a win (each
# slot in touching patches, overlays off the hard cells), and then lays its dark cells as one of the
# three ways below lays them (see strategy_of).
Strategy = layout_designer.Strategy
FIRST_DESIGN = Strategy("first design")
WALL_FREE = Strategy("dark bands with gaps", gaps=True)
AGAIN = Strategy("drawn again", gaps=True, top_ice2=True)
PATCHES = Strategy("touching patches", gaps=True, top_ice2=True, winnable=True)
DARK_FROM_TOP = Strategy("dark bands from the top", gaps=True, top_ice2=True, winnable=True, dark_high=True)
DARK_CEILING = Strategy("dark ceiling without gaps", gaps=True, top_ice2=True, winnable=True, dark_high=True, solid_top=True)
DARK_EDGES = Strategy("dark strips down the edges", gaps=True, top_ice2=True, winnable=True, dark_edges=True)


def strategy_of(attempt):
    """The strategy of a redesign attempt (the attempt's number also seeds its draws): attempts up
    to WINNABLE_FROM were drawn before the rule that favours a win and stay as drawn; past it the odd
    attempts lay the dark bands from the top (the first of them with the gaps, the later ones as a
    ceiling without gaps), the even ones touching patches alone, and past EDGES_FROM the dark cells
    in strips down the edges."""
    if attempt <= WINNABLE_FROM:
        return AGAIN
    if attempt % 2:
        return DARK_FROM_TOP if attempt == WINNABLE_FROM + 1 else DARK_CEILING
    return PATCHES if attempt <= EDGES_FROM else DARK_EDGES


def rules_of(plan, figures):
    """The layout_designer.Rules of a level's plan, with `figures` (the overlays and the region) in
    place of the plan's own."""
    return layout_designer.Rules(
        rows=plan["rows"], empty=plan["empty"], dark=plan["dark"], slots=plan["slots"], ice=figures["ice"],
        ice_on_random=plan.get("ice_on_random", False), preset=plan.get("preset"), region=figures.get("region"),
        empty_region=plan.get("empty_region"), full=plan["full"], diamonds=plan.get("diamonds", 0),
        seeds=figures.get("seeds", 0), seeds_on_random=plan.get("seeds_on_random", False),
        seed_at=plan.get("seed_at"), ice_anywhere=plan.get("ice_anywhere", False), ice2=figures.get("ice2", 0),
        ice_at=plan.get("ice_at"), last_row=plan.get("last_row", False), countdown=figures.get("countdown", ()),
        countdown_at=plan.get("countdown_at"), countdown_rows=plan.get("countdown_rows"), holes=plan.get("holes", 0),
        ice_on_slots=plan.get("ice_on_slots"), seeds_on_slots=plan.get("seeds_on_slots"),
        ice_random=plan.get("ice_random"), countdown_random=plan.get("countdown_random"),
        loose=plan.get("loose"), random_at=plan.get("random_at"))


def layout_of(plan, rng, strategy=FIRST_DESIGN):
    """The designed grids of a level, drawn by `strategy`: its layout, then the assembly and
    repetition its plan names; a plan that names the overlays' hosts places them afterwards, on the
    whole layout."""
    hosts = plan.get("hosts")
    if plan.get("from_main"):
        made = from_main(rng, plan)
        if made is None or not hosts or plan["from_main"].get("overlays"):
            return made
        within = {kind: set(planner.cells_of(cells, plan["rows"])) for kind, cells in plan.get("within", {}).items()}
        placed = layout_designer.place_overlays(rng, made[0], hosts, plan.get("countdown", ()), within,
                                                winnable=strategy.winnable)
        return None if placed is None else (made[0],) + placed
    overlays = dict(ice=0, ice2=0, seeds=0, countdown=()) if hosts else {}
    figures = {**plan, **overlays}
    if plan.get("unnamed_rows") and not plan.get("region"):
        # Rows left wholly to the random fill.
        figures["region"] = [(r, c) for r in range(plan["rows"]) for c in range(boardshape.COLUMNS) if r not in plan["unnamed_rows"]]
    layout, ice, seeds, countdown = layout_designer.design_retrying(rng, rules_of(plan, figures), strategy)
    if plan.get("assemble"):
        rule = plan["assemble"]
        layout, ice, seeds, countdown = ASSEMBLIES[rule["kind"]](rng, rule, layout, ice, seeds, countdown)
    # A level drawn twice over (or `repeat` times): its first rows repeated below, cell for cell.
    if plan.get("repeat"):
        times = 2 if plan["repeat"] is True else plan["repeat"]
        layout = layout * times
        ice = ice * times if ice else None
        seeds = seeds * times if seeds else None
        # Each copy hangs from the one above it only where their rows meet: a copy cut loose is drawn again.
        filled = {(r, c) for r, row in enumerate(layout) for c, v in enumerate(row) if v != 0}
        if len(boardshape.hanging(filled, len(layout))) != len(filled):
            return None
    if plan.get("mirror"):
        layout = mirrored(rng, layout)
        if layout is None:
            return None
    if plan.get("vary"):
        layout = varied(rng, plan["vary"], layout, plan["rows"])
        if layout is None:
            return None
    if plan.get("named_rows"):
        unnamed = [r for r, row in enumerate(layout) if all(v is None for v in row)]
        if unnamed != sorted(plan.get("unnamed_rows", [])):
            return None
    if hosts:
        within = {kind: set(planner.cells_of(cells, len(layout))) for kind, cells in plan.get("within", {}).items()}
        if plan.get("countdown_at"):
            within["countdown"] = {(r, c) for r, c, _ in plan["countdown_at"]}
        if plan.get("countdown_rows"):
            lo, hi = plan["countdown_rows"]
            within["countdown"] = {(r, c) for r in range(lo, hi + 1) for c in range(boardshape.COLUMNS)}
        stacked = plan.get("overlays_at", {})
        taken = {(e[0], e[1]) for entries in stacked.values() for e in entries}
        # Countdowns a level stacks on cells of its own are all of its countdowns.
        turns = () if stacked.get("countdown") else plan.get("countdown", ())
        placed = layout_designer.place_overlays(rng, layout, hosts, turns, within, strategy.top_ice2, taken,
                                                strategy.winnable)
        if placed is None:
            return None
        ice, seeds, countdown = placed
        if stacked:
            ice, seeds, countdown = layout_designer.stack_overlays(layout, stacked, ice, seeds, countdown)
    return layout, ice, seeds, countdown


def wall_free(plan, own, strategy=WALL_FREE):
    """A layout drawn by `strategy` (whose dark bands leave gaps) from `own` that has no wall; None
    when WALL_TRIES draws find none."""
    for _ in range(WALL_TRIES):
        made = layout_of(plan, own, strategy)
        if made is not None and not boardshape.walls(made[0]):
            return made
    return None


# Redesigns drawn already in this process, by the level, the attempt and the plan they were drawn
# from: a range designed again (the playtest trying one level's next attempt, the tests) draws again
# only the levels whose plan or attempt changed. Each draw is a fixed function of these three.
_REDESIGNS = {}


def redesigned(number, plan, attempt):
    """Attempt `attempt` (1, 2, ...) at laying out a level again, from a generator of its own, by the
    attempt's strategy (strategy_of): the playtest (playtest_levels.py) asks for it when the first
    design is rarely won. Its figures stay."""
    key = (number, attempt, repr(plan))
    if " at 0x" in key[2]:
        # A plan holding something known only by its address is drawn afresh each time.
        return _redesign(number, plan, attempt)
    if key not in _REDESIGNS:
        _REDESIGNS[key] = _redesign(number, plan, attempt)
    # A copy: callers change the grids they are given.
    return copy.deepcopy(_REDESIGNS[key])


def _redesign(number, plan, attempt):
    strategy = strategy_of(attempt)
    own = lambda: random.Random("%d redesign %d %d" % (SEED, number, attempt))
    lays_dark_its_way = strategy.dark_high or strategy.dark_edges
    try:
        made = wall_free(plan, own(), strategy)
    except RuntimeError:
        if not lays_dark_its_way:
            raise
        made = None
    if made is None and lays_dark_its_way:
        # Dark bands from the top can shade every cell the level's overlays may take (202's ice on
        # the random fill under 24 dark cells) or, without gaps, make a wall of every draw (685's 32
        # dark cells over 18 rows), and strips down the edges can leave a level without colour cells
        # nothing to name in its last row: that attempt lays its dark cells as the patches do, from
        # the same draws.
        made = wall_free(plan, own(), PATCHES)
    if made is None:
        raise planner.PlanError("level %d: redesign %d found no layout without a wall" % (number, attempt))
    return made


def recoded(number, layout, cells):
    """The layout with the colour cells `cells` (cell -> code) given other codes: a change made
    after the draws, so that a level can share cells with another design without moving the draws
    of the levels after it. A cell that the layout does not colour is a PlanError."""
    out = [list(row) for row in layout]
    for (r, c), code in sorted(cells.items()):
        if not (r < len(out) and out[r][c] is not None and 1 <= out[r][c] <= 6):
            raise planner.PlanError("level %d: recode at row %d column %d names no colour cell" % (number, r, c))
        out[r][c] = code
    return out


def build_level(number, plan, rng, walls_allowed=False, attempt=0):
    level = levelfile.Level(number)
    level.header = {
        "rows": [plan["rows"]], "shots": [plan["shots"]], "limit": [0], "time": [0], "goal": [1],
        "reach": [0], "target": [0], "stars": list(plan["stars"]), "pop": [plan.get("pop", 1)], "fall": [plan.get("fall", 10)],
        "slime": [plan["slime"]], "snow": [plan.get("snow", 0)], "twocolor": [plan["two"]],
        "flags": list(plan.get("flags", (0, 0))), "aux": [0, 0], "colors": list(plan["colors"]), "boosts": list(plan.get("boosts", (1, 2, 1))),
    }
    for _ in range(300):
        made = layout_of(plan, rng)
        if made is not None:
            break
    else:
        raise planner.PlanError("level %d: no layout meets its plan (overlays on their hosts, varied rows that hold)" % number)
    layout, ice, seeds, countdown = made
    if boardshape.walls(layout) and not walls_allowed:
        # A wall shuts colours away from the cannon: designed again with gaps in the dark bands,
        # from a generator of the level's own, so that the levels after it keep their draws.
        after = rng.getstate()
        made = wall_free(plan, random.Random("%d walls %d" % (SEED, number)))
        if made is None:
            raise planner.PlanError("level %d: no layout without a wall found" % number)
        layout, ice, seeds, countdown = made
        rng.setstate(after)
    if attempt:
        # Drawn after the first design, which keeps the draws of the levels after this one; a plan's
        # `redraw` (rule -> value) holds for the redesign alone, for the same reason.
        layout, ice, seeds, countdown = redesigned(number, {**plan, **plan.get("redraw", {})}, attempt)
    if plan.get("recode"):
        layout = recoded(number, layout, plan["recode"])
    level.header["rows"] = [len(layout)]
    level.grids["layout"] = layout
    if ice:
        level.grids["ice"] = ice
    if seeds:
        level.grids["seeds"] = seeds
    if countdown:
        level.grids["countdown"] = countdown
    return level


def design(first, last, data=None, second=False):
    """The text of a range's data file: its plan's levels designed anew, the given ones kept from
    the range's file in `data` (data/levels by default)."""
    # The second design draws apart from the main levels of the same numbers.
    rng = random.Random(SEED + first + (1 << 20 if second else 0))
    plans, given = planner.plan(first, last, rng, second)
    # Levels whose walls the plan states (none so far): kept as designed.
    read = planner.read_plan(first, last, second)
    walled = set(planner.levels_of(read.get("walls", [])))
    # Levels drawn by hand to their words: kept from the file like the given ones, while a layout
    # is still drawn for each and set aside, so that the levels after them keep their draws.
    drawn = set(planner.levels_of(read.get("drawn", [])))
    # Level -> the redesign attempt its layout comes from (playtest_levels.py writes these).
    attempts = {int(level): attempt for level, attempt in read.get("redesign", {}).items()}
    path = data_path(first, last, second)
    if data is not None:
        path = os.path.join(data, os.path.basename(path))
    kept = {}
    if os.path.exists(path):
        kept = {level.number: level for level in levelfile.read(path) if level.number in set(given) | drawn}
    missing = sorted((set(given) | drawn) - set(kept))
    if missing:
        raise planner.PlanError("given or drawn levels missing from %s: %s" % (path, missing))
    blocks = []
    for number in range(first, last + 1):
        if number in drawn:
            build_level(number, plans[number], rng, number in walled)
        level = kept.get(number) or build_level(number, plans[number], rng, number in walled, attempts.get(number, 0))
        blocks.append(levelfile.format_level(level))
    title = "# Levels %d-%d%s. Notation: README.md.\n\n" % (first, last, ", the second design" if second else "")
    return title + "\n".join(blocks)


def main():
    args = sys.argv[1:]
    second = "--second" in args
    args = [a for a in args if a != "--second"]
    if len(args) != 2 or not all(a.isdigit() for a in args):
        sys.exit("usage: design_levels.py FIRST LAST [--second]")
    first, last = int(args[0]), int(args[1])
    try:
        text = design(first, last, second=second)
    except (planner.PlanError, levelfile.LevelError) as error:
        sys.exit("levels %d-%d: %s" % (first, last, error))
    with open(data_path(first, last, second), "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
