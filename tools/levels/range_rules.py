"""Named rules of single ranges: the draws one range makes its own way, named by its plan
(`"rule": NAME` in the step they change) in place of an option that one plan alone would set.

Each rule keeps the order in which its range was first drawn, so that the range's committed layouts
come out of the planner as they stand. A plan naming a rule not listed here fails with the names
that are."""


class RuleError(Exception):
    pass


# How a level picks the colour slots it lays out (step `slots`), by name. Each rule takes the
# random generator, whether the level lacks a colour of its list, its own slots, the slots outside
# its list, the bounds of the slots drawn, and the cut that the step makes of the picks; it returns
# the slots in the order their cells are shared out.
SLOT_PICKS = {}


def _slot_pick(rule):
    SLOT_PICKS[rule.__name__] = rule
    return rule


def _cut_sorted(chosen, cut):
    return cut(sorted(chosen))


@_slot_pick
def sorted_before_cut(rng, lacking, own, others, drawn, cut):
    """Every range's way unless it names another: a lacking level one slot outside its list and a
    few drawn from all six, the others a few of their own; sorted, then cut to the level's cells."""
    lo, hi = drawn
    if lacking:
        outside = rng.choice(others)
        return _cut_sorted(set([outside] + rng.sample(range(1, 7), rng.randint(lo, hi))), cut)
    return _cut_sorted(rng.sample(own, rng.randint(lo, min(hi, len(own)))), cut)


@_slot_pick
def count_first(rng, lacking, own, others, drawn, cut):
    """Levels 1-64: a lacking level draws how many slots it takes from all six before the slot
    outside its list."""
    if not lacking:
        return sorted_before_cut(rng, lacking, own, others, drawn, cut)
    k = rng.randint(*drawn)
    return _cut_sorted(set([rng.choice(others)] + rng.sample(range(1, 7), k)), cut)


@_slot_pick
def cut_in_draw_order(rng, lacking, own, others, drawn, cut):
    """Levels 193-256: the picks are cut in the order they were drawn (a lacking level's slot
    outside its list first, so that the cut keeps it), and sorted after the cut."""
    lo, hi = drawn
    if lacking:
        outside = rng.choice(others)
        chosen = list(dict.fromkeys([outside] + rng.sample(range(1, 7), rng.randint(lo, hi))))
    else:
        chosen = rng.sample(own, rng.randint(lo, min(hi, len(own))))
    return sorted(cut(chosen))


def slot_pick(name):
    """The slot-picking rule a plan names (none named: every range's way)."""
    if name not in SLOT_PICKS:
        raise RuleError("no slot rule named %r (the rules: %s)" % (name, ", ".join(sorted(SLOT_PICKS))))
    return SLOT_PICKS[name]
