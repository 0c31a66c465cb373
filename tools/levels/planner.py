"""Plans a range of levels from its plan file (tools/levels/plans/levels-FIRST-LAST.plan).

A plan file is a Python literal (read with ast.literal_eval: data only) holding the range's figures:
the levels given cell for cell, then steps, each meeting one figure: the distributions dealt out at
random, the totals split between levels within bounds, the colour lists, the colour slots, the star
thresholds, the values shared by every level and the placement rules of single levels. The planner
runs the steps in the order given, drawing from one seeded random generator, and gives each level
not given the figures its layout is designed to (see design_levels.py). data/levels/README.md
describes the steps."""
import ast
import os

import figures as range_figures
import levelfile
import range_rules

ORDER = [0, 4, 2, 1, 5, 3]
HERE = os.path.dirname(os.path.abspath(__file__))
PLANS = os.path.join(HERE, "plans")


class PlanError(Exception):
    pass


# The options each step reads: a plan that gives a step any other fails, so that an option renamed
# or dropped cannot be left in a plan to be passed over in silence.
OPTIONS = {
    "stated": set(),
    "table": set(),
    "hosts": {"rows"},
    "values": {"table", "default", "groups", "fixed"},
    "set": {"name", "levels"},
    "deal": {"table", "groups", "fixed", "distribution", "sums"},
    "colours": {"fixed", "sizes", "distribution", "uses_within", "uses"},
    "split": {"table", "total", "bounds", "bounds_of", "fixed", "from_slots", "fixed_formula", "levels", "rest",
              "count", "must", "exclude"},
    "lacking": {"fixed", "count", "exclude"},
    "fixed_slots": {"fixed"},
    "countdown": {"fixed", "pool", "cut"},
    "slots": {"cells", "chosen", "lacking_drawn", "own_drawn", "rule", "cut", "balance"},
    "stars": {"groups", "fixed", "taken", "draw", "last_digits", "rounding", "highest", "stated"},
}


def plan_path(first, last, second=False):
    return os.path.join(PLANS, levelfile.range_stem(first, last, second) + ".plan")


def read_plan(first, last, second=False):
    path = plan_path(first, last, second)
    if not os.path.exists(path):
        raise PlanError("no plan for levels %d-%d (%s)" % (first, last, path))
    with open(path, encoding="utf-8") as f:
        return ast.literal_eval(f.read())


# The draws every plan is made of.

def split(rng, total, bounds):
    """Integers within the (lo, hi) bounds that add up to total."""
    if not sum(lo for lo, _ in bounds) <= total <= sum(hi for _, hi in bounds):
        raise PlanError("a total of %d cannot be split within the bounds" % total)
    values = [rng.randint(lo, hi) for lo, hi in bounds]
    while sum(values) != total:
        i = rng.randrange(len(values))
        lo, hi = bounds[i]
        if sum(values) < total and values[i] < hi:
            values[i] += 1
        elif sum(values) > total and values[i] > lo:
            values[i] -= 1
    return values


def deal(rng, levels, pool):
    pool = list(pool)
    rng.shuffle(pool)
    return dict(zip(sorted(levels), pool))


def remaining(totals, fixed):
    """The values of a distribution (value -> levels) that the fixed levels leave to the others."""
    left = dict(totals)
    for value in fixed.values():
        left[value] = left.get(value, 0) - 1
    if any(n < 0 for n in left.values()):
        raise PlanError("fixed values exceed the distribution")
    return [value for value, n in sorted(left.items()) for _ in range(n)]


def ordered(indices):
    return [i for i in ORDER if i in indices]


def balance_slots(rng, slots, totals, allowed=lambda level, slot: True):
    """Moves single cells between the slots of a level until every slot reaches its total."""
    for _ in range(200000):
        have = {k: sum(s.get(k, 0) for s in slots.values()) for k in totals}
        over = [k for k in totals if have[k] > totals[k]]
        under = [k for k in totals if have[k] < totals[k]]
        if not over:
            return slots
        a, b = rng.choice(over), rng.choice(under)
        movable = [n for n, s in slots.items() if s.get(a, 0) > 1 and b in s]
        if not movable:
            # Let a level that holds the surplus slot take the missing one as well.
            holders = [n for n, s in slots.items() if s.get(a, 0) > 1 and allowed(n, b)]
            if not holders:
                raise PlanError("slot totals out of reach")
            n = rng.choice(holders)
            slots[n][b] = 0
            continue
        n = rng.choice(movable)
        slots[n][a] -= 1
        slots[n][b] += 1
    raise PlanError("slot totals out of reach")


def _triple(s3, how):
    """The thresholds from a third one: the second 0.7 of it rounded to the nearest, down, or away
    from 0.7 ("away": up when it ends in 6, else down), the first a quarter of the second."""
    exact = s3 * 7
    if how == "down" or (how == "away" and s3 % 10 != 6):
        s2 = exact // 10
    elif how == "away":
        s2 = exact // 10 + (1 if exact % 10 else 0)
    else:
        s2 = (exact + 5) // 10
    return (s2 // 4, s2, s3)


# How the data names levels and cells.

def levels_of(listed):
    """Level numbers from a list of numbers and [first, last] spans, in the order given."""
    out = []
    for item in listed:
        if isinstance(item, (list, tuple)):
            out.extend(range(item[0], item[1] + 1))
        else:
            out.append(item)
    return out


def _span(listed, rows=None):
    if listed == "but_last":
        return list(range(rows - 1))
    if isinstance(listed, (list, tuple)):
        return levels_of([listed]) if len(listed) == 2 and not isinstance(listed[0], (list, tuple)) else levels_of(listed)
    return [listed]


def cells_of(listed, rows=None, columns=11):
    """(row, col) cells, or {(row, col): value} when entries carry a value: entries are
    [rows, cols] or [rows, cols, value] with rows and cols a number, a [lo, hi] span, a list of
    numbers, or "all" (columns) and "but_last" (rows: all but the level's last)."""
    cells, valued = [], {}
    for entry in listed:
        rows_of = _span(entry[0], rows)
        cols = list(range(columns)) if entry[1] == "all" else _span(entry[1])
        for r in rows_of:
            for c in cols:
                if len(entry) == 3:
                    valued[(r, c)] = entry[2]
                else:
                    cells.append((r, c))
    return valued if valued else cells


def formula(text, **names):
    """A bound or count written in the plan: arithmetic over the level's figures."""
    try:
        return eval(compile(text, "<plan>", "eval"), {"__builtins__": {}, "max": max, "min": min}, names)
    except (NameError, SyntaxError) as error:
        raise PlanError("the formula %r: %s" % (text, error))


def draw_levels(rng, candidates, count, what):
    """count levels drawn from the candidates (sorted), or a clear error when there are fewer."""
    if not 0 <= count <= len(candidates):
        raise PlanError("%s: %d levels to draw from %d left" % (what, count, len(candidates)))
    return rng.sample(candidates, count)


# The steps.

class Planner:
    def __init__(self, data, rng, second=False):
        first, last = data["levels"]
        self.second = second
        self.levels = list(range(first, last + 1))
        # Levels kept from the data file as they stand: given cell for cell, or described in words and
        # drawn so before the range was planned; the planner gives them no figures and draws nothing.
        self.given = set(data.get("given", [])) | set(levels_of(data.get("described", [])))
        self.rng = rng
        self.tables = {}
        self.sets = {}
        self.data = data
        # What the range's figures state level by level (the step `stated`), and the tables whose
        # first step has taken them.
        self.stated = {}
        self.taken = set()

    def table(self, name):
        return self.tables.setdefault(name, {})

    def figures(self, n):
        """A level's figures by name, for the formulas of a plan."""
        names = {name: table.get(n, 0) for name, table in self.tables.items()
                 if name not in ("colors", "slots", "countdown", "stars", "flags")}
        names.update({name: n in members for name, members in self.sets.items()})
        names["level"] = n
        names["cells"] = self.tables["rows"][n] * 11
        names["ncolors"] = len(self.tables.get("colors", {}).get(n, []))
        return names

    def members(self, listed):
        """The levels of a list that may hold, beside numbers and [first, last] spans, conditions: a
        formula over a level's figures (the names of figures()) naming every level of the range that
        meets it, e.g. "ncolors == 6"."""
        out = set(levels_of([item for item in listed if not isinstance(item, str)]))
        for text in (item for item in listed if isinstance(item, str)):
            out.update(n for n in self.levels if formula(text, **self.figures(n)))
        return out

    def grouped(self, groups):
        """level -> value from [value, levels] groups, a later group's value replacing an earlier's
        (a group over the whole range, then the levels that differ)."""
        out = {}
        for value, members in groups:
            out.update((n, value) for n in self.members(members))
        return out

    def run(self):
        for step in self.data["steps"]:
            if step.get("step") not in OPTIONS:
                raise PlanError("no step named %r (the steps: %s)" % (step.get("step"), ", ".join(sorted(OPTIONS))))
            unknown = sorted(set(step) - OPTIONS[step["step"]] - {"step"})
            if unknown:
                raise PlanError("step %s: no option %s (its options: %s)" % (
                    step["step"], ", ".join(unknown), ", ".join(sorted(OPTIONS[step["step"]]))))
            getattr(self, "step_" + step["step"])(step)
        return self.finish(), self.given

    def fixed_values(self, step):
        fixed = {}
        for value, members in step.get("groups", {}).items():
            for n in levels_of(members):
                fixed[n] = value
        fixed.update(self.own_fixed(step["table"], step))
        return fixed

    def own_fixed(self, table, step):
        """A step's fixed values: those the range's figures state for its table, when it is the
        table's first step, and the plan's own (a figure is written in one place: never both)."""
        fixed = {}
        if table not in self.taken:
            self.taken.add(table)
            fixed.update(self.stated.get(table, {}))
        own = step.get("fixed", {})
        twice = sorted(n for n in own if n in fixed)
        if twice:
            raise PlanError("levels %s: %s stated in the figures and fixed in the plan" % (twice, table))
        fixed.update(own)
        return fixed

    def step_stated(self, step):
        """The figures that the range's table (data/levels/figures) states level by level, `*` for
        those left to the draws: each table's first step takes them as fixed values (`rows`,
        `shots`, `two`, `slime`, `colors`, `stars`, `empty`, `dark`, `ice`, `slots`, ...)."""
        first, last = self.data["levels"]
        try:
            _, rows = range_figures.read(first, last, self.second)
            for n, text in rows.items():
                if n not in self.levels:
                    raise PlanError("level %d: a figures row outside levels %d-%d" % (n, first, last))
                for name, value in range_figures.stated(text, "level %d" % n).items():
                    self.stated.setdefault(name, {})[n] = value
        except range_figures.FiguresError as error:
            raise PlanError(str(error))

    def step_values(self, step):
        """Values without a draw: a default, groups of levels sharing a value, single levels."""
        table = self.table(step["table"])
        if "default" in step:
            table.update({n: step["default"] for n in self.levels})
        table.update(self.fixed_values(step))

    def step_table(self, step):
        """Every figure of each level, from the range's figures (data/levels/figures, one row a level:
        "rows shots | colours | star1 star2 star3 | pop fall | slime | snow | two-colour | code:cells ... |
        ice1 | ice2 | seeds | countdown turns", then "| flagA flagB" where the range states its flags);
        a level whose explicit cells name every cell joins the set `full`."""
        t = self.table
        first, last = self.data["levels"]
        try:
            _, rows = range_figures.read(first, last, self.second)
        except range_figures.FiguresError as error:
            raise PlanError(str(error))
        for n, text in rows.items():
            fields = [f.split() for f in text.split("|")]
            if len(fields) not in (12, 13) or len(fields[0]) != 2 or len(fields[2]) != 3 or len(fields[3]) != 2 or (
                    len(fields) == 13 and len(fields[12]) != 2):
                raise PlanError("level %d: a figures row has 12 fields, or 13 with the flags: %r" % (n, text))
            if len(fields) == 13:
                t("flags")[n] = [int(v) for v in fields[12]]
            one = lambda i: int(fields[i][0]) if fields[i] else 0
            t("rows")[n], t("shots")[n] = map(int, fields[0])
            t("colors")[n] = [int(i) for i in fields[1]]
            t("stars")[n] = tuple(int(v) for v in fields[2])
            t("pop")[n], t("fall")[n] = map(int, fields[3])
            t("slime")[n], t("snow")[n], t("two")[n] = one(4), one(5), one(6)
            codes = {int(c): int(k) for c, k in (pair.split(":") for pair in fields[7])}
            for name, code in (("empty", 0), ("dark", 7), ("diamonds", 9), ("holes", 12)):
                t(name)[n] = codes.pop(code, 0)
            if any(code not in range(1, 7) for code in codes):
                raise PlanError("level %d: codes are 0-7, 9 and 12" % n)
            t("slots")[n] = codes
            t("ice1")[n], t("ice2")[n], t("seeds")[n] = one(8), one(9), one(10)
            t("ice")[n] = t("ice1")[n] + t("ice2")[n]
            t("countdown")[n] = [int(v) for v in fields[11]]
            t("nturns")[n] = len(fields[11])
            explicit = sum(codes.values()) + sum(t(name)[n] for name in ("empty", "dark", "diamonds", "holes"))
            if explicit == t("rows")[n] * 11:
                self.sets.setdefault("full", set()).add(n)

    def step_hosts(self, step):
        """On what each level's overlays lie, one row a level: "ice1 | ice2 | seeds | countdown", each
        host:cells pairs, the host a slot 1-6, `colour` (any slot), `random` (a cell without an
        explicit entry) or `ice` (a cell that carries ice as well: seeds and countdowns only)."""
        hosts = self.table("hosts")
        for n, text in step["rows"].items():
            fields = [f.split() for f in text.split("|")]
            if len(fields) != 4:
                raise PlanError("level %d: a hosts row has 4 fields: %r" % (n, text))
            kinds = {}
            for kind, pairs in zip(("ice1", "ice2", "seeds", "countdown"), fields):
                kinds[kind] = {}
                for pair in pairs:
                    host, cells = pair.split(":")
                    kinds[kind][host if host in ("random", "colour", "ice") else int(host)] = int(cells)
            hosts[n] = kinds

    def step_set(self, step):
        self.sets[step["name"]] = set(levels_of(step["levels"]))

    def step_deal(self, step):
        """The fixed values, and the rest of a distribution dealt at random to the other levels."""
        table = self.table(step["table"])
        fixed = self.fixed_values(step)
        table.update(fixed)
        pool = remaining(step["distribution"], fixed)
        rest = set(self.levels) - set(fixed)
        if "sums" not in step:
            table.update(deal(self.rng, rest, pool))
            return
        # Dealt again, values swapped pairwise, until spans of levels sum within their bounds.
        def accept(dealt):
            both = {**fixed, **dealt}
            return all(lo <= sum(both[n] for n in range(a, b + 1)) <= hi for a, b, lo, hi in step["sums"])
        dealt = deal(self.rng, rest, pool)
        keys = sorted(dealt)
        for _ in range(200000):
            if accept(dealt):
                table.update(dealt)
                return
            a, b = self.rng.sample(keys, 2)
            dealt[a], dealt[b] = dealt[b], dealt[a]
            if not accept(dealt) and self.rng.random() < 0.5:
                dealt[a], dealt[b] = dealt[b], dealt[a]
        raise PlanError("no deal of %s meets the sums" % step["table"])

    def step_colours(self, step):
        """Colour lists: the fixed ones, fixed sizes, sizes dealt from the distribution, indices drawn;
        then balanced so that each index is listed by a number of levels within bounds, or exactly."""
        colors = self.table("colors")
        colors.update({n: list(c) for n, c in self.own_fixed("colors", step).items()})
        sizes = dict(step.get("sizes", {}))
        fixed_sizes = {**{n: len(c) for n, c in colors.items()}, **sizes}
        sizes.update(deal(self.rng, sorted(set(self.levels) - set(colors) - set(sizes)),
                          remaining(step["distribution"], fixed_sizes)))
        uses_of = lambda trial: {i: sum(1 for n in self.levels if i in trial[n]) for i in range(6)}
        if "uses_within" in step:
            lo, hi = step["uses_within"]
            for _ in range(100000):
                trial = dict(colors)
                for n, size in sizes.items():
                    trial[n] = ordered(self.rng.sample(range(6), size))
                if all(lo <= u <= hi for u in uses_of(trial).values()):
                    colors.update(trial)
                    return
            raise PlanError("no colour lists list each index %d-%d times" % (lo, hi))
        trial = dict(colors)
        for n, size in sizes.items():
            trial[n] = ordered(self.rng.sample(range(6), size))
        if "uses" in step:
            wanted = step["uses"]
            for _ in range(400000):
                uses = uses_of(trial)
                if uses == wanted:
                    break
                over = [i for i in range(6) if uses[i] > wanted[i]]
                under = [i for i in range(6) if uses[i] < wanted[i]]
                n = self.rng.choice(sorted(sizes))
                out = [i for i in trial[n] if i in over]
                into = [i for i in under if i not in trial[n]]
                if out and into:
                    trial[n] = ordered([i for i in trial[n] if i != out[0]] + [into[0]])
            else:
                raise PlanError("colour index counts out of reach")
        colors.update(trial)

    def step_split(self, step):
        """A total over the range split between levels within bounds: the fixed levels keep theirs,
        `count` levels in all get a share (those in `must`, the rest drawn from the levels not in
        `exclude`; both lists may hold conditions, see members()), or the levels listed in `levels`,
        in that order."""
        table = self.table(step["table"])
        fixed = {}
        if "from_slots" in step:
            # The colour cells of the levels whose slots are fixed; a level drawn twice over counts them twice.
            times = step["from_slots"].get("times", {})
            fixed.update({n: sum(s.values()) * times.get(n, 1) for n, s in self.tables["slots"].items()})
        fixed.update(self.own_fixed(step["table"], step))
        for text, members in step.get("fixed_formula", []):
            for n in levels_of(members):
                fixed[n] = formula(text, **self.figures(n))
        table.update(fixed)
        if "levels" in step:
            picks = [n for n in levels_of(step["levels"]) if not fixed.get(n)]
        elif step.get("rest"):
            picks = sorted(set(self.levels) - set(fixed))
        else:
            exclude = set(fixed) | self.members(step.get("exclude", []))
            must = self.members(step.get("must", [])) - exclude
            rest = sorted(set(self.levels) - exclude - must)
            wanted = step["count"] - sum(1 for v in fixed.values() if v) - len(must)
            picks = sorted(must | set(draw_levels(self.rng, rest, wanted, step["table"])))
        bounds = []
        for n in picks:
            text = step.get("bounds_of", {}).get(n, step["bounds"])
            bounds.append(tuple(formula(text, **self.figures(n))))
        table.update(zip(picks, split(self.rng, step["total"] - sum(fixed.values()), bounds)))
        for n in self.levels:
            table.setdefault(n, 0)

    def step_lacking(self, step):
        """The levels whose layout uses a slot that their colour list lacks."""
        lacking = set(levels_of(step.get("fixed", [])))
        if "count" in step:
            exclude = lacking | self.members(step.get("exclude", []))
            lacking.update(draw_levels(self.rng, sorted(set(self.levels) - exclude), step["count"] - len(lacking), "lacking"))
        self.sets["lacking"] = lacking

    def step_fixed_slots(self, step):
        """The slots of the levels whose colour cells are fixed, slot by slot."""
        self.table("slots").update({n: dict(s) for n, s in self.own_fixed("slots", step).items()})

    def step_countdown(self, step):
        """Countdown turns: fixed lists, and lists cut in turn from a shuffled pool."""
        turns = self.table("countdown")
        turns.update({n: list(t) for n, t in self.own_fixed("countdown", step).items()})
        pool = [value for value, n in sorted(step["pool"].items()) for _ in range(n)]
        self.rng.shuffle(pool)
        for n, k in step["cut"]:
            turns[n], pool = pool[:k], pool[k:]
        self.table("nturns").update({n: len(t) for n, t in turns.items()})

    def step_slots(self, step):
        """The colour slots each level lays out and their cells: `cells` names the level's colour
        cells; a lacking level takes one slot outside its list and a few drawn, the others a few
        of their own, picked by the rule the step names (range_rules.SLOT_PICKS); the cells go to the
        slots at random; then the slots are balanced to totals."""
        slots = self.table("slots")
        kept = set(slots) | self.given
        colors, lacking = self.tables["colors"], self.sets["lacking"]
        rng = self.rng
        try:
            pick = range_rules.slot_pick(step.get("rule", "sorted_before_cut"))
        except range_rules.RuleError as error:
            raise PlanError(str(error))
        for n in self.levels:
            if n in kept:
                continue
            count = formula(step["cells"], **self.figures(n))
            if step.get("cut") == "at_least_one":
                cut = lambda chosen, count=count: chosen[:max(1, count)]
            elif step.get("cut"):
                cut = lambda chosen, count=count: chosen[:count]
            else:
                cut = lambda chosen: chosen
            own = [i + 1 for i in colors[n]]
            others = [s for s in range(1, 7) if s not in own]
            if n in step.get("chosen", {}):
                chosen = cut(list(step["chosen"][n]))
            else:
                drawn = step["lacking_drawn"] if n in lacking else step["own_drawn"]
                chosen = pick(rng, n in lacking, own, others, drawn, cut)
            shares = split(rng, count, [(1, count) for _ in chosen]) if len(chosen) > 1 else [count]
            slots[n] = dict(zip(chosen, shares))
        if "balance" not in step:
            return
        balance = step["balance"]
        movable = {n: s for n, s in slots.items() if n not in kept and n not in levels_of(balance.get("keep", []))}
        balance_slots(rng, movable, balance["totals"], lambda n, k: n in lacking or k - 1 in colors[n])
        for n, s in movable.items():
            slots[n] = {k: v for k, v in s.items() if v > 0}
            if (n in lacking) == (set(slots[n]) <= {i + 1 for i in colors[n]}):
                raise PlanError("level %d breaks its list rule" % n)

    def step_stars(self, step):
        """Star thresholds: the fixed triples, then a third threshold drawn for each other level
        (within `draw`: bounds, or [bounds, levels] groups; unused; ending in the digits its group of
        `last_digits` allows) and the first two from it: the second is
        0.7 of it rounded to the nearest, down, or away from 0.7 ("away": up when it ends in 6,
        else down), the first a quarter of the second; last the `stated` triples, in place of their
        levels' draws."""
        stars = self.table("stars")
        for triple, members in step.get("groups", []):
            for n in levels_of(members):
                stars[n] = tuple(triple)
        stars.update({n: tuple(t) for n, t in self.own_fixed("stars", step).items()})
        taken = {s[2] for s in stars.values()} | set(step.get("taken", []))
        digits = {n: set(allowed) for n, allowed in self.grouped(step.get("last_digits", [])).items()}
        rounding = self.grouped(step.get("rounding", []))
        draw = step["draw"]
        draws = self.grouped(draw) if isinstance(draw[0], (list, tuple)) else {n: draw for n in self.levels}
        for n in self.levels:
            if n in stars or n in self.given:
                continue
            lo, hi = draws[n]
            allowed = digits.get(n)
            while True:
                s3 = self.rng.randint(lo, hi)
                if s3 in taken or (allowed is not None and s3 % 10 not in allowed):
                    continue
                break
            how = rounding.get(n, "nearest")
            if "highest" in step:
                # The named level's thresholds stay the range's highest, each its alone: a draw that
                # reaches one of them is lowered (no further draw, so the levels after keep theirs).
                top = stars[step["highest"]]
                while s3 in taken or any(a >= b for a, b in zip(_triple(s3, how), top)) or (
                        allowed is not None and s3 % 10 not in allowed):
                    s3 -= 1
            taken.add(s3)
            stars[n] = _triple(s3, how)
        # Triples a level states that replace its draw, made after the draws so that the levels after
        # it draw as before.
        stars.update({n: tuple(t) for n, t in step.get("stated", {}).items()})

    def finish(self):
        """The figures of each level not given, with the range's shared values and level rules."""
        t = self.tables
        shape = self.data["plan"]
        plans = {}
        for n in self.levels:
            if n in self.given:
                continue
            p = dict(rows=t["rows"][n], shots=t["shots"][n], colors=t["colors"][n], two=t["two"][n],
                     slime=t["slime"][n], stars=t["stars"][n], empty=t["empty"][n], dark=t["dark"][n],
                     slots=t["slots"][n], full=n in self.sets.get("full", ()))
            for key, source in shape.get("from_tables", {}).items():
                p[key] = t[source].get(n, 0) if source in t else 0
            for key, text in shape.get("formulas", {}).items():
                p[key] = formula(text, **self.figures(n))
            if "countdown" in t:
                p["countdown"] = t["countdown"].get(n, ())
            if n in t.get("hosts", {}):
                p["hosts"] = t["hosts"][n]
            p.update(shape.get("shared", {}))
            if n in t.get("flags", {}):
                p["flags"] = t["flags"][n]
            plans[n] = p
        for n, rule in shape.get("rules", {}).items():
            plans[n].update(self.rule(rule, t["rows"][n]))
        return plans

    def rule(self, rule, rows):
        """A level's own placement rule, its cell lists written as cells_of() reads them."""
        out = {}
        for key, value in rule.items():
            if key in ("preset", "region", "empty_region", "ice_at", "seed_at", "loose", "random_at", "recode"):
                out[key] = cells_of(value, rows)
            elif key == "countdown_at":
                out[key] = [tuple(c) for c in value]
            elif key == "redraw":
                out[key] = self.rule(value, rows)
            elif key == "slots_of":
                out["slots"] = self.tables["slots"][value]
            else:
                out[key] = value
        return out


def plan(first, last, rng, second=False):
    """level -> figures of each level the designer proposes, and the levels given cell for cell."""
    return Planner(read_plan(first, last, second), rng, second).run()
