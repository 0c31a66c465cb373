"""Proposes one level layout with exact counts of kept-empty, dark and colour cells.

Layouts are mirror-symmetric where the counts allow, keep every bubble hanging from row 0,
and draw their colours as bands, boxes, diamonds, frames or columns."""
import dataclasses

import boardshape

COLUMNS = boardshape.COLUMNS
SHAPES = ["bands", "diamond", "box", "columns", "frame", "rings"]


@dataclasses.dataclass(frozen=True)
class Rules:
    """What one layout must hold: `empty` code-0 cells, `dark` code-7 cells, `diamonds`, `holes` and
    slot -> count colour cells, counting the `preset` cells (cell -> code); `full` names every cell.
    Colours lie within `region` and kept-empty cells within `empty_region` (all cells when None).
    `ice` cells, the first `ice2` of them with two layers, on colour cells (`ice_on_slots`: those
    slots only; `ice_on_random`: the random fill only; `ice_anywhere`: either), or at `ice_at`;
    `ice_random` of them, when given, on the random fill and the others on colour slots. `seeds`
    likewise (`seeds_on_slots`, `seeds_on_random`, or by hand at `seed_at`). `countdown` turns on
    cells without ice (within `countdown_rows`, or at `countdown_at` [row, col, turns]), the highest
    turns first from the top; `countdown_random` of them on the random fill. `loose` cells are
    bubbles that the preset keeps apart from the rest: they stay as the preset or the random fill
    leaves them, and only the other bubbles must hang from row 0. `random_at` cells are left to the
    random fill. With `last_row` the last row names a cell."""
    rows: int
    empty: int
    dark: int
    slots: dict
    preset: dict = None
    region: object = None
    empty_region: object = None
    full: bool = False
    diamonds: int = 0
    holes: int = 0
    ice: int = 0
    ice2: int = 0
    ice_on_random: bool = False
    ice_anywhere: bool = False
    ice_at: object = None
    ice_on_slots: object = None
    ice_random: int = None
    seeds: int = 0
    seeds_on_random: bool = False
    seed_at: object = None
    seeds_on_slots: object = None
    countdown: tuple = ()
    countdown_at: object = None
    countdown_rows: object = None
    countdown_random: int = None
    last_row: bool = False
    loose: object = None
    random_at: object = None


@dataclasses.dataclass(frozen=True)
class Strategy:
    """How a layout is drawn, its Rules kept. `gaps`: the dark bands leave a gap of two cells or more
    in every row, where they can; `top_ice2`: the two layers of ice go to the highest ice cells.
    `winnable` favours a win (see `clustered` and `hard_cells`): each slot's cells touch, and ice and
    countdowns keep off the cells hardest to reach. `dark_high`: the dark bands fill the rows from the
    top down, where no colour lies above them in their shade, and with `solid_top` as well they leave
    no gaps there either (a gap under the ceiling is a pocket of colours that no fall clears and few
    shots reach). `dark_edges`: the dark cells stand in strips down the outermost columns from the
    top row, where they shade no colour from the cannon."""
    name: str = "first design"
    gaps: bool = False
    top_ice2: bool = False
    winnable: bool = False
    dark_high: bool = False
    solid_top: bool = False
    dark_edges: bool = False


def _mirror(cell):
    return (cell[0], COLUMNS - 1 - cell[1])


def _groups(cells):
    """Cells in mirror pairs (or singles on the middle column), keeping the order of `cells`."""
    out, seen = [], set()
    for cell in cells:
        if cell in seen:
            continue
        group = [cell]
        other = _mirror(cell)
        if other != cell and other in cells:
            group.append(other)
        seen.update(group)
        out.append(group)
    return out


def _take(groups, count, accept=lambda group: True):
    chosen = []
    for group in groups:
        need = count - len(chosen)
        if need <= 0:
            break
        if len(group) <= need and accept(group):
            chosen += group
    if len(chosen) < count:
        for group in groups:
            for cell in group:
                if len(chosen) < count and cell not in chosen and accept([cell]):
                    chosen.append(cell)
    return chosen


def _shape_key(shape, rows, rng):
    mid_row = rng.uniform(rows * 0.3, rows * 0.7)
    stretch = rng.uniform(0.8, 1.6)
    column = rng.choice([0, 1, 2, 3])

    def key(cell):
        r, c = cell
        dc = abs(c - 5)
        if shape == "bands":
            return r
        if shape == "diamond":
            return abs(r - mid_row) + dc * stretch
        if shape == "box":
            return max(abs(r - mid_row), dc * stretch)
        if shape == "columns":
            return (abs(dc - column), r)
        if shape == "frame":
            return min(r, rows - 1 - r, 5 - dc)
        return -(abs(r - mid_row) + dc * stretch)  # rings from the outside in
    return key


def design(rng, rules, strategy=None):
    """A grid (rows x 11 of code or None) that holds a level's `rules` (a Rules record: its counts,
    cells and overlays), drawn by `strategy` (a Strategy: how the dark bands, the colours and the
    overlays are laid); None when this draw cannot hold them."""
    strategy = strategy or Strategy()
    preset = dict(rules.preset or {})
    cells = [(r, c) for r in range(rules.rows) for c in range(COLUMNS)]
    region = set(rules.region or cells)
    empty_region = set(rules.empty_region or region)
    grid = {cell: None for cell in cells}
    grid.update(preset)
    need_empty = rules.empty - sum(1 for v in preset.values() if v == 0)
    need_dark = rules.dark - sum(1 for v in preset.values() if v == 7)
    need_diamonds = rules.diamonds - sum(1 for v in preset.values() if v == 9)
    need_holes = rules.holes - sum(1 for v in preset.values() if v == 12)
    need_slots = dict(rules.slots)
    for v in preset.values():
        if v in need_slots:
            need_slots[v] -= 1
    # Cells that must stay to the random fill: the seeds placed by hand.
    loose = set(rules.loose or [])
    reserved = (set(rules.seed_at or []) | {(r, c) for r, c, _ in (rules.countdown_at or [])} | loose
                | set(rules.random_at or [])) - set(preset)
    free = lambda cell: grid[cell] is None and cell not in preset and cell not in reserved

    # Kept-empty cells: the ground around and below the figure, without cutting any bubble loose.
    ground = sorted((cell for cell in cells if free(cell) and cell in empty_region),
                    key=lambda cell: (-(abs(cell[1] - 5) * rng.uniform(0.6, 1.4) + cell[0] * rng.uniform(0.2, 0.6))
                                      + rng.uniform(0, 2.5)))
    filled = {cell for cell in cells if grid[cell] != 0} - loose

    def keeps_hanging(group):
        rest = filled - set(group)
        return len(boardshape.hanging(rest, rules.rows)) == len(rest) and any(r == 0 for r, _ in rest)

    chosen = []
    for group in _groups(ground):
        if len(chosen) >= need_empty:
            break
        if len(chosen) + len(group) <= need_empty and all(free(c) for c in group) and keeps_hanging(group):
            chosen += group
            filled -= set(group)
    if len(chosen) < need_empty:
        for cell in ground:
            if len(chosen) < need_empty and cell not in chosen and keeps_hanging([cell]):
                chosen.append(cell)
                filled.discard(cell)
    if len(chosen) != need_empty:
        return None
    for cell in chosen:
        grid[cell] = 0

    # Dark cells: whole or broken bands across a few rows.
    open_rows = sorted({r for (r, c) in cells if free((r, c)) and (r, c) in region})
    rng.shuffle(open_rows)
    if strategy.dark_high:
        # Drawn all the same, so that the rest of the layout draws as without.
        open_rows.sort()
    band_rank = {r: i for i, r in enumerate(open_rows)}
    from_middle = rng.random() < 0.5
    # A band leaves its gap (three middle cells or two at each edge, mirror-symmetric) to the last.
    gap = {}
    if strategy.gaps:
        gap = {r: ((4, 5, 6) if rng.random() < 0.5 else (0, 1, 9, 10)) for r in range(rules.rows)}
    if strategy.dark_high and strategy.solid_top:
        gap = {}
    dark_cells = sorted((cell for cell in cells if free(cell) and cell in region),
                        key=lambda cell: (cell[1] in gap.get(cell[0], ()), band_rank[cell[0]],
                                          abs(cell[1] - 5) if from_middle else -abs(cell[1] - 5)))
    if strategy.dark_edges:
        dark_cells.sort(key=lambda cell: (-abs(cell[1] - 5), cell[0]))
    chosen = _take(_groups(dark_cells), need_dark)
    if len(chosen) != need_dark:
        return None
    for cell in chosen:
        grid[cell] = 7

    # Diamonds: scattered through the figure in mirror pairs.
    spots = [cell for cell in cells if free(cell) and cell in region]
    if need_diamonds:
        rng.shuffle(spots)
    chosen = _take(_groups(spots), need_diamonds)
    if len(chosen) != need_diamonds:
        return None
    for cell in chosen:
        grid[cell] = 9
    # Black holes: likewise.
    if need_holes:
        spots = [cell for cell in cells if free(cell) and cell in region]
        rng.shuffle(spots)
        chosen = _take(_groups(spots), need_holes)
        if len(chosen) != need_holes:
            return None
        for cell in chosen:
            grid[cell] = 12

    # Colour cells: one shape, its slots in bands along it.
    total = sum(need_slots.values())
    key = _shape_key(rng.choice(SHAPES), rules.rows, rng)
    jitter = {cell: rng.uniform(0, 0.4) for cell in cells}
    colour_cells = sorted((cell for cell in cells if free(cell) and cell in region),
                          key=lambda cell: (key(cell), jitter[cell]) if isinstance(key(cell), tuple) else key(cell) + jitter[cell])
    if rules.full:
        colour_cells = [cell for cell in colour_cells] + [cell for cell in cells if free(cell) and cell not in region]
    chosen = _take(_groups(colour_cells), total)
    if len(chosen) != total:
        return None
    order = [slot for slot in need_slots for _ in range(need_slots[slot])]
    ordered = [cell for cell in colour_cells if cell in chosen] + [cell for cell in chosen if cell not in colour_cells]
    if strategy.winnable:
        ordered = clustered(ordered, rules.rows)
    # Paint in mirror pairs so that a pair shares its slot.
    painted = 0
    for group in _groups(ordered):
        for cell in group:
            grid[cell] = order[painted]
            painted += 1
    if any(grid[cell] is None for cell in cells) and rules.full:
        return None

    # Ice: on colour cells of the layout, or on randomly filled ones.
    if rules.ice_on_slots:
        base = [cell for cell in ordered + sorted(preset) if grid[cell] in rules.ice_on_slots]
    elif rules.ice_on_random:
        base = [cell for cell in cells if grid[cell] is None]
    else:
        base = [cell for cell in ordered + sorted(preset) if grid[cell] in range(1, 7)]
        if rules.ice_anywhere:
            base += [cell for cell in cells if grid[cell] is None]
    taken_by_countdown = {(r, c) for r, c, _ in (rules.countdown_at or [])}
    base = [cell for cell in base if cell not in taken_by_countdown]
    # Keyed on the layout's cells: the overlays do not change what is hard to reach.
    hard = hard_cells([[grid[(r, c)] for c in range(COLUMNS)] for r in range(rules.rows)]) if strategy.winnable else set()
    take = lambda cells, count: _take_apart(cells, count, hard)
    if rules.ice_at:
        ice_cells = sorted(rules.ice_at)
    elif rules.ice_random is not None:
        # Spread over the unnamed cells by the colours' jitter: no further draw.
        unnamed = sorted((cell for cell in cells if grid[cell] is None and cell not in taken_by_countdown),
                         key=lambda cell: jitter[cell])
        ice_cells = take([cell for cell in base if grid[cell] is not None], rules.ice - rules.ice_random) + take(unnamed, rules.ice_random)
    else:
        ice_cells = take(base, rules.ice)
    if len(ice_cells) != rules.ice:
        return None
    # Seeds: on coloured cells, named or random, spread over the board.
    if rules.seeds_on_slots:
        seed_base = [cell for cell in cells if grid[cell] in rules.seeds_on_slots]
    else:
        seed_base = [cell for cell in cells if grid[cell] is None or (not rules.seeds_on_random and grid[cell] in range(1, 7))]
    if rules.seeds and not rules.seed_at:
        rng.shuffle(seed_base)
    seed_cells = sorted(reserved) if rules.seed_at else _take(_groups(seed_base), rules.seeds)
    if len(seed_cells) != rules.seeds:
        return None
    # Countdown bubbles: on coloured cells without ice, their turns falling from the top down.
    if rules.countdown_at:
        turns = {(r, c): t for r, c, t in rules.countdown_at}
    elif rules.countdown:
        spots = [cell for cell in cells if cell not in ice_cells and cell not in seed_cells
                 and (grid[cell] is None or grid[cell] in range(1, 7))
                 and (not rules.countdown_rows or rules.countdown_rows[0] <= cell[0] <= rules.countdown_rows[1])]
        rng.shuffle(spots)
        if rules.countdown_random is None:
            chosen = sorted(take(spots, len(rules.countdown)))
        else:
            chosen = sorted(take([cell for cell in spots if grid[cell] is not None], len(rules.countdown) - rules.countdown_random)
                            + take([cell for cell in spots if grid[cell] is None], rules.countdown_random))
        if len(chosen) != len(rules.countdown):
            return None
        turns = dict(zip(chosen, sorted(rules.countdown, reverse=True)))
    else:
        turns = {}
    layout = [[grid[(r, c)] for c in range(COLUMNS)] for r in range(rules.rows)]
    if rules.last_row and all(v is None for v in layout[-1]):
        return None
    # The first ice cells taken get two layers (or the highest: see top_ice2_first).
    layered = top_ice2_first(ice_cells) if strategy.top_ice2 else ice_cells
    layered = sorted(layered, key=lambda cell: cell in hard)
    layers = {cell: (2 if i < rules.ice2 else 1) for i, cell in enumerate(layered)}
    ice_grid = [[layers.get((r, c)) for c in range(COLUMNS)] for r in range(rules.rows)] if rules.ice else None
    seed_grid = [[1 if (r, c) in seed_cells else None for c in range(COLUMNS)] for r in range(rules.rows)] if rules.seeds else None
    turn_grid = [[turns.get((r, c)) for c in range(COLUMNS)] for r in range(rules.rows)] if turns else None
    return layout, ice_grid, seed_grid, turn_grid


def hard_cells(layout):
    """The cells of a layout (rows of codes, None for a random colour) hardest to reach: row 0, which
    no fall clears, so that every bubble there must pop, and the cells with a dark cell or a diamond
    below them in their column, which no straight shot reaches."""
    hard = set((0, c) for c in range(COLUMNS))
    for c in range(COLUMNS):
        shut = False
        for r in range(len(layout) - 1, -1, -1):
            if shut:
                hard.add((r, c))
            shut = shut or layout[r][c] in boardshape.HARD
    return hard


def _take_apart(cells, count, hard):
    """`count` of `cells` in mirror pairs as `_take` takes them, the `hard` cells only once the others
    are spent (a pair is split rather than take a hard cell early); with no hard cells, `_take`'s own."""
    easy = [cell for cell in cells if cell not in hard]
    chosen = _take(_groups(easy), min(count, len(easy)))
    return chosen + _take(_groups([cell for cell in cells if cell in hard]), count - len(chosen))


def clustered(cells, rows):
    """`cells` (in the shape's order) reordered so that each mirror pair follows one it touches, the
    one touching most of the cells just painted: painted slot by slot in that order, a slot's cells
    lie in patches that pop three and more at a shot, where a band broken up by the shape's jitter
    leaves single bubbles that need a shot of their own."""
    groups = _groups(cells)
    left = list(range(len(groups)))
    out = []
    done = set()
    while left:
        recent = set(out[-6:])

        def touching(i):
            near = [n for cell in groups[i] for n in boardshape.neighbours(cell[0], cell[1], rows)]
            return (sum(n in recent for n in near), any(n in done for n in near), -i)
        best = max(left, key=touching)
        left.remove(best)
        out += groups[best]
        done.update(groups[best])
    return out


def top_ice2_first(cells):
    """Cells from the top row down: a redesign gives two layers of ice to the highest ice cells, since
    lower down they stand between the cannon and the cells above them."""
    return sorted(cells, key=lambda cell: cell[0])


def place_overlays(rng, layout, hosts, turns=(), within=None, top_ice2=False, taken=(), winnable=False):
    """Ice, seeds and countdowns on the hosts a level names (host -> cells; a slot, `colour` for any
    slot, `random` for cells without an explicit entry, or `ice` for cells that carry ice as well), never two
    on one cell but those; the countdown turns go to their cells in call order; `within` (kind, or "kind host"
    -> cells) keeps a kind, or a kind on one host, to those cells; `top_ice2` takes the highest cells for two
    layers of ice; no overlay goes on a `taken` cell; with `winnable` the overlays keep off the hard cells (see
    `hard_cells`) while other cells are left. The (ice, seeds, countdown) grids, or None when the hosts lack
    the cells."""
    rows = len(layout)
    hard = hard_cells(layout) if winnable else set()
    used = set(taken)
    # Iced cells that took a seed or a countdown as well (host `ice`).
    shared = set()
    placed = {}
    for kind in ("ice2", "ice1", "seeds", "countdown"):
        placed[kind] = []
        for host, count in sorted(hosts.get(kind, {}).items(), key=str):
            hosts_it = {"random": lambda v: v is None, "colour": lambda v: v in range(1, 7)}.get(host, lambda v: v == host)
            allowed = (within or {}).get("%s %s" % (kind, host), (within or {}).get(kind))
            if host == "ice":
                iced = set(placed["ice1"]) | set(placed["ice2"])
                spots = [cell for cell in sorted(iced - shared - set(placed["seeds"]) - set(placed["countdown"]))
                         if allowed is None or cell in allowed]
            else:
                spots = [(r, c) for r in range(rows) for c in range(COLUMNS)
                         if hosts_it(layout[r][c]) and (r, c) not in used and (allowed is None or (r, c) in allowed)]
            rng.shuffle(spots)
            if top_ice2 and kind == "ice2":
                spots = top_ice2_first(spots)
            chosen = _take_apart(spots, count, hard)
            if len(chosen) != count:
                return None
            used.update(chosen)
            if host == "ice":
                shared.update(chosen)
            placed[kind] += chosen
    if len(turns) != len(placed["countdown"]):
        return None
    grid = lambda values: [[values.get((r, c)) for c in range(COLUMNS)] for r in range(rows)] if values else None
    ice = {cell: 2 for cell in placed["ice2"]}
    ice.update({cell: 1 for cell in placed["ice1"]})
    return (grid(ice), grid({cell: 1 for cell in placed["seeds"]}),
            grid(dict(zip(sorted(placed["countdown"]), turns))))


def stack_overlays(layout, stacked, ice, seeds, countdown):
    """The (ice, seeds, countdown) grids with the overlays a level stacks on cells of its own choosing
    added: `stacked` holds "ice" [row, col, layers], "seeds" [row, col] and "countdown" [row, col, turns]."""
    rows = len(layout)
    grids = []
    for grid, key in ((ice, "ice"), (seeds, "seeds"), (countdown, "countdown")):
        grid = [list(row) for row in grid] if grid else [[None] * COLUMNS for _ in range(rows)]
        for entry in stacked.get(key, []):
            grid[entry[0]][entry[1]] = entry[2] if len(entry) == 3 else 1
        grids.append(grid if any(v is not None for row in grid for v in row) else None)
    return tuple(grids)


def design_retrying(rng, rules, strategy=None, tries=3000):
    for _ in range(tries):
        made = design(rng, rules, strategy)
        if made is not None:
            return made
    raise RuntimeError("no layout found for %r" % (rules,))
