"""The figures each range of levels is designed to: per-level header values and cell counts."""
ORDER = [0, 4, 2, 1, 5, 3]


def split(rng, total, bounds):
    """Integers within the (lo, hi) bounds that add up to total."""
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


def ordered(indices):
    return [i for i in ORDER if i in indices]


def stars_from(star3, up):
    """Thresholds from a third one: the second is 0.7 of it, the first a quarter of the second."""
    exact = star3 * 7
    star2 = exact // 10 + (1 if up and exact % 10 else 0)
    if not up:
        star2 = (exact + 5) // 10
    return (star2 // 4, star2, star3)


def plan(first, last, rng):
    if (first, last) == (1, 64):
        return plan_1_64(rng)
    raise SystemExit("no plan for levels %d-%d" % (first, last))


def plan_1_64(rng):
    levels = list(range(1, 65))
    given = {1, 3}
    rows = {1: 15, 3: 13, 13: 20, 20: 15, 44: 20, 21: 11, 32: 24, 56: 21, 23: 16, 5: 14, 7: 16, 8: 16, 10: 20,
            11: 18, 14: 16, 17: 14, 19: 14, 25: 15, 42: 18, 46: 18, 2: 14, 9: 14, 53: 15,
            4: 15, 31: 16, 58: 17}
    rows.update(deal(rng, set(levels) - set(rows), [15] * 8 + [16] * 11 + [17] * 4 + [18] * 7 + [19] * 3 + [20] * 5))
    shots = {3: 20, 1: 40, 20: 35, 44: 40, 23: 35, 13: 45, 49: 45, 57: 45, 58: 45, 64: 45, 5: 50, 55: 50, 62: 50, 63: 50}
    shots.update(deal(rng, set(levels) - set(shots), [35] * 32 + [40] * 18))
    colors = {1: [0, 4, 3], 3: [4, 2, 5], 13: [4, 2, 5, 3], 20: ORDER, 42: ORDER, 64: ORDER, 44: [0, 1, 5],
              5: [0, 4, 3], 7: [0, 2, 5, 3], 8: [4, 2, 1], 10: [0, 4, 2], 11: [4, 2, 1], 14: [0, 4, 1, 3],
              17: [4, 2, 1, 3], 19: [1, 5, 3], 25: [0, 2, 3]}
    sizes = {27: 2, 28: 2, 58: 2, 37: 5, 39: 5, 56: 5}
    sizes.update(deal(rng, set(levels) - set(colors) - set(sizes), [4] * 11 + [3] * 31))
    for level, size in sizes.items():
        colors[level] = ordered(rng.sample(range(6), size))
    two = {1: 0, 22: 0, 46: 0, 58: 0, 8: 70, 18: 80, 3: 100, 13: 100, 20: 100, 44: 50, 4: 30, 5: 100, 7: 100,
           10: 60, 11: 30, 14: 100, 17: 100, 19: 30, 23: 60, 25: 50}
    two.update(deal(rng, set(levels) - set(two), [30] * 7 + [40] * 5 + [50] * 17 + [60] * 7 + [100] * 8))
    slime = {n: 0 for n in levels}
    slime.update({n: 20 for n in (44, 45, 46, 47, 51, 52, 54, 57, 61, 63)})
    slime[53] = 10
    full = {1, 4, 31, 42, 46, 53, 58}

    empty = {1: 63, 3: 23, 13: 49, 20: 13, 44: 1, 46: 113, 53: 83}
    picks = rng.sample(sorted(set(levels) - set(empty) - {16, 32}), 20)
    empty.update(zip(sorted(picks), split(rng, 574, [(4, 38 if rows[n] == 11 else 60) for n in sorted(picks)])))
    dark = {3: 11, 13: 17, 20: 7, 44: 20, 56: 45, 16: 6}
    picks = rng.sample(sorted(set(levels) - set(dark) - {1, 2}), 47)
    dark.update(zip(sorted(picks), split(rng, 752 - 106, [(3, 30) for _ in picks])))
    ice = {13: 61, 20: 59, 17: 16, 22: 7}
    picks = rng.sample(sorted(set(range(14, 65)) - set(ice) - {16, 53, 46}), 25)
    ice.update(zip(sorted(picks), split(rng, 522, [(8, 40) for _ in picks])))
    for table in (empty, dark, ice):
        for n in levels:
            table.setdefault(n, 0)

    # Explicit cells: full levels name all, the set figures keep theirs, the others share the rest.
    explicit = {n: rows[n] * 11 for n in full}
    explicit.update({3: 68, 13: 127, 20: 79, 44: 90, 16: 42})
    free = sorted(set(levels) - set(explicit))
    bounds = []
    for n in free:
        lo = max(43, empty[n] + dark[n] + max(ice[n], 6))
        hi = min(197, rows[n] * 11 - 12)
        bounds.append((lo, hi))
    explicit.update(zip(free, split(rng, 6104 - sum(explicit.values()), bounds)))

    # Which levels lay out a slot that their colour list lacks.
    lacking = {3, 44}
    candidates = sorted(set(levels) - {1, 3, 13, 20, 42, 44, 64})
    lacking.update(rng.sample(candidates, 41))
    slots = {13: {3: 61}, 20: {1: 5, 2: 5, 3: 5, 5: 5, 4: 5, 6: 34}, 44: {4: 69}}
    for n in levels:
        if n in slots or n in given:
            continue
        count = explicit[n] - empty[n] - dark[n]
        own = [i + 1 for i in colors[n]]
        others = [s for s in range(1, 7) if s not in own]
        if n in lacking:
            k = rng.randint(1, 3)
            chosen = [rng.choice(others)] + rng.sample([s for s in range(1, 7)], k)
        else:
            chosen = rng.sample(own, rng.randint(1, min(3, len(own))))
        chosen = sorted(set(chosen))
        shares = split(rng, count, [(1, count) for _ in chosen]) if len(chosen) > 1 else [count]
        slots[n] = dict(zip(chosen, shares))

    stars = {1: (213, 853, 1219), 3: (191, 766, 1095), 13: (478, 1912, 2731), 20: (165, 660, 943),
             23: (294, 1178, 1683), 22: (206, 826, 1181)}
    for n in (35, 41, 43, 44, 54, 61, 62):
        stars[n] = (81, 327, 467)
    stars[36] = stars_from(2966, False)
    first_star = {5: 133, 7: 195, 8: 175, 10: 222, 17: 162, 25: 124}
    for n, s1 in first_star.items():
        s3 = next(t for t in range(int(s1 * 4 / 0.7) - 10, 3000) if stars_from(t, False)[0] == s1)
        stars[n] = stars_from(s3, False)
    limits = {2: (501, 900), 4: (1001, 1800), 6: (1001, 1800), 12: (1101, 1900), 15: (851, 1600), 18: (701, 1500),
              21: (501, 900), 9: (480, 1099), 24: (480, 999), 14: (480, 1999), 16: (480, 1399), 19: (480, 1699),
              11: (480, 2900)}
    taken = {s[2] for s in stars.values()}
    for n in levels:
        if n in stars:
            continue
        lo, hi = limits.get(n, (480, 2900))
        bound = n in (11, 24, 31, 59)
        while True:
            s3 = rng.randint(lo, hi)
            if s3 in taken or (bound and s3 % 10 not in (4, 6)) or (not bound and s3 % 10 in (4, 6)):
                continue
            break
        taken.add(s3)
        # A third threshold ending in 4 or 6 puts the second 0.8 away from 0.7 of it when rounded away.
        stars[n] = stars_from(s3, up=bound and s3 % 10 == 6) if not (bound and s3 % 10 == 4) else \
            ((s3 * 7 // 10) // 4, s3 * 7 // 10, s3)

    plans = {}
    for n in levels:
        if n in given:
            continue
        p = dict(rows=rows[n], shots=shots[n], colors=colors[n], two=two[n], slime=slime[n], stars=stars[n],
                 empty=empty[n], dark=dark[n], ice=ice[n], slots=slots[n], full=n in full)
        plans[n] = p
    r = rows
    plans[13]["preset"] = {(19, c): 7 for c in range(11) if c not in (4, 10)}
    plans[13]["region"] = [(row, c) for row in range(19) for c in range(11)]
    plans[20]["preset"] = {(row, c): s for row in range(10, 15) for c, s in ((0, 1), (2, 2), (5, 3), (8, 5), (10, 4))}
    plans[20]["region"] = [(row, c) for row in range(9) for c in range(11)]
    plans[20]["empty_region"] = [(row, c) for row in range(10) for c in range(11)]
    plans[44]["preset"] = {(row, c): (4 if c == 5 else 7) for row in (18, 19) for c in range(11)}
    plans[44]["region"] = [(row, c) for row in range(18) for c in range(11)]
    plans[17]["ice_on_random"] = True
    assert all(plans[n]["rows"] == r[n] for n in plans)
    return plans, given
