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


def remaining(totals, fixed):
    """The values of a distribution (value -> levels) that the fixed levels leave to the others."""
    left = dict(totals)
    for value in fixed.values():
        left[value] -= 1
    if any(n < 0 for n in left.values()):
        raise SystemExit("fixed values exceed the distribution")
    return [value for value, n in sorted(left.items()) for _ in range(n)]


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
    if (first, last) == (65, 128):
        return plan_65_128(rng)
    if (first, last) == (129, 192):
        return plan_129_192(rng)
    if (first, last) == (193, 256):
        return plan_193_256(rng)
    raise SystemExit("no plan for levels %d-%d" % (first, last))


def plan_1_64(rng):
    levels = list(range(1, 65))
    given = {1, 3}
    rows = {1: 15, 3: 13, 13: 20, 20: 15, 44: 20, 21: 11, 32: 24, 56: 21, 23: 16, 5: 14, 7: 16, 8: 16, 10: 20,
            11: 18, 14: 16, 17: 14, 19: 14, 25: 15, 42: 18, 46: 18, 2: 14, 9: 14, 53: 15,
            4: 15, 31: 16, 58: 17,
            28: 16, 29: 18, 33: 16, 35: 19, 36: 15, 38: 20, 39: 17, 41: 16, 43: 15, 45: 17, 50: 18}
    rows.update(deal(rng, set(levels) - set(rows), remaining(
        {11: 1, 13: 1, 14: 5, 15: 13, 16: 16, 17: 5, 18: 10, 19: 3, 20: 8, 21: 1, 24: 1}, rows)))
    shots = {3: 20, 1: 40, 20: 35, 44: 40, 23: 35, 13: 45, 49: 45, 57: 45, 58: 45, 64: 45, 5: 50, 55: 50, 62: 50, 63: 50}
    shots.update(deal(rng, set(levels) - set(shots), [35] * 32 + [40] * 18))
    colors = {1: [0, 4, 3], 3: [4, 2, 5], 13: [4, 2, 5, 3], 20: ORDER, 42: ORDER, 64: ORDER, 44: [0, 1, 5],
              5: [0, 4, 3], 7: [0, 2, 5, 3], 8: [4, 2, 1], 10: [0, 4, 2], 11: [4, 2, 1], 14: [0, 4, 1, 3],
              17: [4, 2, 1, 3], 19: [1, 5, 3], 25: [0, 2, 3],
              26: [4, 1, 3], 28: [0, 4], 29: [0, 2, 1, 3], 32: [0, 2, 1, 5], 33: [4, 2, 3], 36: [4, 2, 3],
              38: [4, 2, 5], 39: [4, 2, 1, 5, 3], 41: [0, 4, 2], 45: [0, 2, 3], 46: [4, 2, 1, 5], 50: [4, 2, 1, 5],
              48: [2, 1, 5]}
    sizes = {27: 2, 58: 2, 37: 5, 56: 5}
    fixed_sizes = {**{n: len(c) for n, c in colors.items()}, **sizes}
    sizes.update(deal(rng, set(levels) - set(colors) - set(sizes),
                      remaining({2: 3, 3: 40, 4: 15, 5: 3, 6: 3}, fixed_sizes)))
    for level, size in sizes.items():
        colors[level] = ordered(rng.sample(range(6), size))
    two = {1: 0, 22: 0, 46: 0, 58: 0, 8: 70, 18: 80, 3: 100, 13: 100, 20: 100, 44: 50, 4: 30, 5: 100, 7: 100,
           10: 60, 11: 30, 14: 100, 17: 100, 19: 30, 23: 60, 25: 50,
           26: 40, 28: 50, 29: 40, 32: 100, 33: 40, 35: 100, 36: 60, 38: 50, 39: 50, 41: 50, 42: 30, 43: 30,
           45: 30, 48: 100, 50: 60}
    two.update(deal(rng, set(levels) - set(two), remaining(
        {0: 4, 30: 10, 40: 5, 50: 19, 60: 9, 70: 1, 80: 1, 100: 15}, two)))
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
    first_star = {5: 133, 7: 195, 8: 175, 10: 222, 17: 162, 25: 124, 28: 149, 45: 223, 50: 237, 51: 195, 56: 263,
                  59: 175, 60: 140}
    def bound_stars(s3):
        # A third threshold ending in 4 or 6 puts the second 0.8 away from 0.7 of it when rounded away.
        return stars_from(s3, up=True) if s3 % 10 == 6 else ((s3 * 7 // 10) // 4, s3 * 7 // 10, s3)
    bound_levels = (11, 24, 31, 59)
    for n, s1 in first_star.items():
        if n in bound_levels:
            s3 = next(t for t in range(int(s1 * 4 / 0.7) - 10, 3000) if t % 10 in (4, 6) and bound_stars(t)[0] == s1)
            stars[n] = bound_stars(s3)
        else:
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
        bound = n in bound_levels
        while True:
            s3 = rng.randint(lo, hi)
            if s3 in taken or (bound and s3 % 10 not in (4, 6)) or (not bound and s3 % 10 in (4, 6)):
                continue
            break
        taken.add(s3)
        stars[n] = bound_stars(s3) if bound else stars_from(s3, False)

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


def deal_until(rng, levels, pool, accept, tries=200000):
    """A deal of the pool, its values swapped pairwise until it meets the figures."""
    dealt = deal(rng, levels, pool)
    keys = sorted(dealt)
    for _ in range(tries):
        if accept(dealt):
            return dealt
        a, b = rng.sample(keys, 2)
        dealt[a], dealt[b] = dealt[b], dealt[a]
        if not accept(dealt) and rng.random() < 0.5:
            dealt[a], dealt[b] = dealt[b], dealt[a]
    raise SystemExit("no deal meets the figures")


def plan_65_128(rng):
    levels = list(range(65, 129))
    given = {68, 97, 113, 120}
    world1, world2 = range(65, 93), range(93, 124)
    rows = {68: 19, 89: 14, 97: 17, 120: 16, 123: 10, 81: 17, 67: 22, 70: 24, 75: 20, 86: 19, 80: 20, 87: 20,
            91: 20, 113: 12, 101: 16, 102: 12, 104: 14, 115: 12, 109: 17, 118: 14, 121: 16, 124: 18,
            66: 18, 72: 18, 95: 14, 112: 16}
    pool = [12] * 6 + [14] * 4 + [15] * 3 + [16] * 6 + [17] + [18] * 11 + [19] * 4 + [20] * 3

    def world_sums(dealt):
        both = {**rows, **dealt}
        return 517 <= sum(both[n] for n in world1) <= 519 and 458 <= sum(both[n] for n in world2) <= 460
    rows.update(deal_until(rng, set(levels) - set(rows), pool, world_sums))

    shots = {120: 15, 75: 30, 76: 30, 124: 35, 67: 55, 110: 55, 91: 60, 68: 45, 89: 45, 123: 45, 97: 50, 81: 40,
             113: 40}
    shots.update(deal(rng, set(levels) - set(shots), [40] * 23 + [45] * 17 + [50] * 11))

    fall3 = {89, 93, 94} | set(range(101, 111)) | set(range(112, 122)) | set(range(123, 129))
    flag_a = {89, 93, 94, 101, 105, 107, 108, 109, 110, 113, 116, 117, 118, 119, 120, 121} | set(range(123, 129))
    flag_b = {93, 105, 107, 108, 109, 121}

    colors = {68: [4, 1, 3], 97: [0, 5, 3], 123: [0, 4, 1, 3], 81: [0, 4, 3], 113: [4, 2], 65: [2, 5, 3],
              101: [0, 2, 1, 5, 3], 102: [0, 2, 5, 3], 104: [0, 4, 5, 3], 115: [2, 1, 5, 3], 109: [0, 1, 5],
              118: [0, 4, 1, 5, 3], 121: [4, 1, 5], 127: [4, 2, 3]}
    for n in (69, 84, 89, 96, 120, 124):
        colors[n] = ORDER
    sizes = {72: 2, 122: 2, 116: 5}
    free = sorted(set(levels) - set(colors) - set(sizes))
    sizes.update(deal(rng, free, [3] * 22 + [4] * 19))
    while True:
        trial = dict(colors)
        for n, size in sizes.items():
            trial[n] = ordered(rng.sample(range(6), size))
        uses = [sum(1 for n in levels if i in trial[n]) for i in range(6)]
        if all(37 <= u <= 41 for u in uses):
            colors = trial
            break

    two = {76: 0, 102: 0, 112: 0, 73: 70, 128: 80, 68: 100, 89: 100, 97: 40, 120: 100, 123: 100, 81: 50, 75: 100,
           66: 30, 72: 30, 86: 30, 95: 30, 113: 30, 101: 60, 124: 100, 104: 100, 115: 100, 109: 60, 118: 50, 121: 50}
    two.update(deal(rng, set(levels) - set(two), [30] * 5 + [40] * 4 + [50] * 15 + [60] * 3 + [100] * 13))
    slime = {n: 0 for n in levels}
    slime.update({n: 20 for n in (66, 71, 73, 78, 81, 86, 92, 102, 110, 112, 114, 123)})
    slime.update({n: 30 for n in (67, 68, 87, 104, 128)})
    slime[94] = 50
    full = {66, 72, 75, 86, 95, 102, 112}
    lacking = {65, 67, 70, 73, 76, 77, 78, 79, 80, 81, 82, 83, 85, 87, 88, 90, 91, 92, 93, 94, 97, 98, 99, 100, 106,
               109, 110, 111, 113, 115, 122, 123}

    diamonds = {n: 0 for n in levels}
    diamonds.update({68: 59, 69: 12, 74: 29, 82: 39, 85: 21})
    empty = {97: 2, 75: 75, 86: 123, 101: 63, 102: 28, 124: 55, 118: 32, 121: 35, 127: 16}
    no_empty = {80, 87, 91, 68, 89, 123, 81, 113, 104, 115, 109, 120}
    must = sorted(n for n in levels if n not in empty and n not in no_empty and (rows[n] * 11 > 219 or n in full))
    rest = sorted(set(levels) - set(empty) - no_empty - set(must))
    picks = sorted(must + rng.sample(rest, 39 - len(empty) - len(must)))
    bounds = [(max(2, rows[n] * 11 - 219, rows[n] * 11 - 128 if n in full else 0), min(122, rows[n] * 11 - 87))
              for n in picks]
    empty.update(zip(picks, split(rng, 1342 - sum(empty.values()), bounds)))
    dark = {89: 9, 97: 10, 81: 11, 113: 12, 109: 20, 118: 10, 75: 16, 84: 43, 121: 9, 127: 27}
    no_dark = {68, 123, 120, 101, 102, 104, 115, 124}
    picks = sorted(rng.sample(sorted(set(levels) - set(dark) - no_dark), 47 - len(dark)))
    dark.update(zip(picks, split(rng, 770 - sum(dark.values()), [(1, 42) for _ in picks])))
    ice = {85: 5, 125: 60, 89: 46, 113: 15}
    ice_levels = [65, 69, 71, 72, 73, 76, 77, 78, 80, 82, 83, 84, 86, 90, 91, 93, 94, 95, 103, 105, 106, 108, 115,
                  116, 117, 118, 121, 122, 124, 128]
    ice.update(zip(ice_levels, split(rng, 946 - sum(ice.values()), [(6, 59) for _ in ice_levels])))
    seeds = {97: 6, 98: 8, 101: 4, 102: 3, 106: 2, 107: 4, 109: 4, 110: 4, 112: 4, 114: 6, 117: 5, 120: 10,
             123: 4, 127: 1}
    for table in (empty, dark, ice, seeds):
        for n in levels:
            table.setdefault(n, 0)

    slots = {89: {1: 21, 2: 13, 3: 21, 4: 15, 5: 12, 6: 17}, 123: {1: 8, 2: 8, 3: 7, 4: 17, 5: 7, 6: 13},
             81: {3: 50}, 101: {}, 124: {1: 23, 2: 17, 3: 9, 4: 27, 5: 20, 6: 13}, 104: {1: 14, 4: 14, 5: 14, 6: 14},
             115: {2: 4, 3: 7, 4: 7, 5: 32, 6: 5}, 109: {3: 49}, 118: {1: 35, 2: 8, 4: 3, 5: 8, 6: 23},
             121: {2: 21, 5: 18, 6: 19}, 102: {1: 29, 3: 26, 4: 23, 6: 26}, 127: {3: 10, 4: 10, 5: 8},
             65: None, 75: None}
    colour = {n: sum(s.values()) for n, s in slots.items() if s is not None}
    colour[75] = 129
    for n in full:
        if n not in colour:
            colour[n] = rows[n] * 11 - empty[n] - dark[n] - diamonds[n]
    for n in given:
        colour[n] = {68: 113, 97: 54, 113: 36, 120: 96}[n]
    colour[65] = rows[65] * 11 - 42 - empty[65] - dark[65] - diamonds[65]
    free = sorted(set(levels) - set(colour))
    bounds = []
    for n in free:
        named = empty[n] + dark[n] + diamonds[n]
        cells = rows[n] * 11
        lo = max(1, cells - 144 - named, 49 - named)
        hi = min(128, 219 - named, cells - named - seeds[n] - 1)
        bounds.append((lo, hi))
    colour.update(zip(free, split(rng, 4601 - sum(colour.values()), bounds)))

    for n in levels:
        if n in given or (n in slots and slots[n] is not None):
            continue
        count = colour[n]
        own = [i + 1 for i in colors[n]]
        others = [s for s in range(1, 7) if s not in own]
        if n == 65:
            chosen = [1, 2, 5]
        elif n in lacking:
            chosen = sorted(set([rng.choice(others)] + rng.sample(range(1, 7), rng.randint(0, 2))))
        else:
            chosen = sorted(rng.sample(own, rng.randint(1, min(3, len(own)))))
        chosen = [s for s in chosen][:count]
        shares = split(rng, count, [(1, count) for _ in chosen]) if len(chosen) > 1 else [count]
        slots[n] = dict(zip(chosen, shares))

    stars = {89: (81, 327, 467), 123: (233, 932, 1332), 81: (200, 800, 1143), 85: (251, 1004, 1434),
             121: (251, 1004, 1434), 105: (37, 148, 212), 82: (302, 1210, 1729)}
    for n in (66, 72, 74, 79, 84, 87, 89, 90, 92, 94, 95, 99, 102, 104, 107, 110, 112, 116, 117, 119, 120, 124, 125):
        stars[n] = (81, 327, 467)
    down = {67, 70, 77, 78, 88, 91, 114}
    # First thresholds that the second design shares.
    stars[71] = stars_from(next(t for t in range(1400, 1729) if stars_from(t, False)[0] == 265), False)
    s3 = next(t for t in range(900, 1729) if t % 10 in (5, 8, 1) and (t * 7 // 10) // 4 == 161)
    stars[78] = ((s3 * 7 // 10) // 4, s3 * 7 // 10, s3)
    taken = {467, 1434, 212, 1729, 1332, 1143, 1096, 1654, 745, stars[71][2], stars[78][2]}
    for n in levels:
        if n in stars or n in given:
            continue
        while True:
            s3 = rng.randint(213, 1728)
            last = s3 % 10
            if s3 in taken:
                continue
            if n == 67 and last != 4:
                continue
            if n in down - {67} and last not in (5, 8, 1):
                continue
            break
        taken.add(s3)
        s2 = s3 * 7 // 10 if n in down else (s3 * 7 + 5) // 10
        stars[n] = (s2 // 4, s2, s3)

    plans = {}
    for n in levels:
        if n in given:
            continue
        plans[n] = dict(rows=rows[n], shots=shots[n], colors=colors[n], two=two[n], slime=slime[n], stars=stars[n],
                        fall=3 if n in fall3 else 10, flags=(int(n in flag_a), int(n in flag_b)),
                        empty=empty[n], dark=dark[n], ice=ice[n], slots=slots[n], full=n in full,
                        diamonds=diamonds[n], seeds=seeds[n], ice_anywhere=True)
    plans[89]["ice_on_random"] = True
    plans[101]["seeds_on_random"] = True
    plans[123]["seed_at"] = [(1, 8), (3, 1), (5, 7), (7, 3)]
    # The first twelve rows of level 121 hold all its kept-empty and dark cells.
    plans[121]["empty_region"] = [(r, c) for r in range(12) for c in range(11)]
    return plans, given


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
                raise SystemExit("slot totals out of reach")
            n = rng.choice(holders)
            slots[n][b] = 0
            continue
        n = rng.choice(movable)
        slots[n][a] -= 1
        slots[n][b] += 1
    raise SystemExit("slot totals out of reach")


def plan_129_192(rng):
    levels = list(range(129, 193))
    given = {142, 166}
    rows = {159: 12, 176: 12, 154: 15, 185: 15, 189: 15, 182: 17, 132: 18, 138: 18, 142: 18, 147: 18, 153: 18,
            184: 18, 190: 18, 150: 20, 162: 20, 187: 16, 145: 16, 166: 14, 172: 16, 131: 16, 136: 14, 146: 16,
            155: 16, 158: 16, 167: 16}
    rows.update(deal(rng, set(levels) - set(rows), remaining(
        {12: 2, 14: 19, 15: 3, 16: 30, 17: 1, 18: 7, 20: 2}, rows)))
    shots = {176: 35, 150: 55, 160: 55, 178: 55, 186: 55, 161: 60, 190: 60, 142: 50, 145: 40, 166: 45, 172: 40}
    shots.update(deal(rng, set(levels) - set(shots), remaining({35: 1, 40: 27, 45: 10, 50: 20, 55: 4, 60: 2}, shots)))
    fall = {n: 3 for n in levels}
    fall.update({n: 10 for n in (141, 142, 143, 144, 145, 147, 148, 150, 153)})
    fall[172] = 5
    flag_a0 = {142, 150, 153, 155, 166, 169, 172, 174, 182, 185, 189}
    flag_b1 = {136, 143, 144, 147, 148, 149, 150, 159, 160, 161, 182}
    slime = {182: 10, 176: 15, 129: 25, 137: 25, 148: 25, 156: 50, 163: 50, 180: 50, 178: 60,
             150: 100, 152: 100, 160: 100, 190: 100, 142: 0, 145: 0, 166: 0, 172: 0}
    slime.update(deal(rng, set(levels) - set(slime), remaining(
        {0: 28, 10: 1, 15: 1, 20: 7, 25: 3, 30: 9, 40: 7, 50: 3, 60: 1, 100: 4}, slime)))
    two = {142: 0, 150: 0, 166: 0, 172: 0, 177: 0, 191: 0, 145: 20, 141: 30, 146: 30, 153: 30, 154: 70, 188: 80,
           190: 100}
    two.update(deal(rng, set(levels) - set(two), remaining(
        {0: 6, 20: 1, 30: 3, 50: 16, 60: 10, 70: 1, 80: 1, 100: 26}, two)))
    colors = {142: [2, 1, 3], 145: [2, 1, 3], 150: [0, 2, 1, 5, 3], 166: [4, 2, 1, 5], 172: [0, 4, 2, 1],
              190: ORDER, 131: [4, 1, 5, 3], 135: [4, 2, 5, 3], 137: ORDER, 149: [4, 1, 5, 3], 185: [0, 2, 5, 3],
              143: [1, 5, 3], 155: [0, 4, 5, 3], 158: [4, 2, 1, 5], 136: [1, 5, 3], 167: [0, 1, 3], 146: [0, 2, 5]}
    for n in (129, 133, 181, 187):
        colors[n] = ORDER
    sizes = {148: 5, 182: 5, 192: 5}
    wanted = {0: 34, 1: 47, 2: 43, 3: 43, 4: 36, 5: 43}
    free = sorted(set(levels) - set(colors) - set(sizes))
    sizes.update(deal(rng, free, remaining({3: 26, 4: 28, 5: 4, 6: 6}, {**{n: len(c) for n, c in colors.items()},
                                                                          **sizes})))
    trial = dict(colors)
    for n, size in sizes.items():
        trial[n] = ordered(rng.sample(range(6), size))
    free_lists = sorted(sizes)
    for _ in range(400000):
        uses = {i: sum(1 for n in levels if i in trial[n]) for i in range(6)}
        if uses == wanted:
            break
        over = [i for i in range(6) if uses[i] > wanted[i]]
        under = [i for i in range(6) if uses[i] < wanted[i]]
        n = rng.choice(free_lists)
        out = [i for i in trial[n] if i in over]
        into = [i for i in under if i not in trial[n]]
        if out and into:
            trial[n] = ordered([i for i in trial[n] if i != out[0]] + [into[0]])
    else:
        raise SystemExit("colour index counts out of reach")
    colors = trial

    full = {142, 150, 153, 191}
    lacking = {130, 134, 139, 140, 141, 144, 145, 151, 152, 160, 172, 176, 182, 185, 186, 192}
    diamonds = {n: 0 for n in levels}
    diamonds.update({145: 34, 146: 12, 147: 2, 151: 22, 153: 11, 163: 19, 167: 20, 172: 23, 184: 22, 191: 24})
    empty = {142: 26, 150: 21, 166: 27, 172: 5, 190: 81, 187: 38, 153: 120, 131: 40, 135: 47, 137: 47, 134: 3,
             185: 2, 143: 8, 136: 29, 146: 25, 133: 30, 159: 22, 130: 12}
    no_empty = {129, 145, 162, 149, 155, 158, 167}
    rest = sorted(set(levels) - set(empty) - no_empty)
    picks = sorted(rng.sample(rest, 41 - len(empty)))
    bounds = [(2, min(100, rows[n] * 11 - 100)) for n in picks]
    empty.update(zip(picks, split(rng, 1106 - sum(empty.values()), bounds)))
    dark = {142: 45, 150: 44, 166: 22, 171: 2, 133: 20, 159: 16, 131: 4, 135: 10, 134: 12, 149: 12, 185: 8, 155: 19, 143: 24, 136: 8}
    no_dark = {172, 190, 187, 137, 145, 146, 167, 158}
    rest = sorted(set(levels) - set(dark) - no_dark - {153, 191})
    must = [129]
    picks = sorted(set(must) | set(rng.sample(sorted(set(rest) - set(must)), 45 - len(dark) - len(must))))
    dark.update(zip(picks, split(rng, 666 - sum(dark.values()), [(3, 40) for _ in picks])))
    for table in (empty, dark):
        for n in levels:
            table.setdefault(n, 0)

    ice1 = {n: 0 for n in levels}
    ice2 = {n: 0 for n in levels}
    ice1.update({142: 10, 166: 14})
    ice2.update({142: 41, 166: 8, 172: 11, 161: 100})
    one = [135, 137, 138, 140, 141, 144, 148, 154, 155, 164, 174, 180, 182, 185, 186, 191]
    ice1.update(zip(one, split(rng, 382 - 24, [(6, 50) for _ in one])))
    two_layer = [143, 164, 165, 169, 175, 176, 188]
    ice2.update(zip(two_layer, split(rng, 374 - 160, [(6, 60) for _ in two_layer])))
    seeds = {n: 0 for n in levels}
    seeds.update({130: 5, 136: 3, 145: 2, 151: 4, 159: 4, 166: 3, 171: 3, 189: 4, 192: 3})

    slots = {142: {}, 166: {}, 150: {1: 31, 3: 56, 4: 38, 6: 30}, 172: {4: 16, 6: 29},
             145: {1: 18, 2: 17, 4: 19, 6: 16}, 131: {2: 12, 4: 12, 5: 12, 6: 8}, 134: {1: 18, 3: 16, 4: 16},
             137: {1: 23, 2: 16, 3: 6, 4: 9, 5: 21, 6: 9}, 149: {2: 12, 4: 14, 5: 12, 6: 12}, 185: {2: 43},
             143: {2: 16, 4: 14, 6: 12}, 155: {1: 24, 4: 11, 5: 15, 6: 15}, 158: {5: 36, 6: 38},
             136: {2: 20, 4: 22, 6: 17}, 167: {1: 17, 2: 21, 4: 42}, 146: {1: 18, 3: 12, 6: 12}}
    for n in (133, 135, 159, 187, 190):
        slots[n] = {}
    fixed_slots = {k: 0 for k in range(1, 7)}
    given_slots = {142: {2: 47, 3: 38, 4: 42}, 166: {2: 14, 3: 22, 5: 18, 6: 14}}
    for n, s in list(slots.items()) + list(given_slots.items()):
        for k, v in s.items():
            fixed_slots[k] += v
    # 145 draws half its board and repeats it.
    fixed_slots = {k: v + slots[145].get(k, 0) for k, v in fixed_slots.items()}
    colour = {n: sum(s.values()) for n, s in slots.items()}
    colour[145] *= 2
    for n in full - {142, 150}:
        colour[n] = rows[n] * 11 - empty[n] - dark[n] - diamonds[n]
    for n, s in given_slots.items():
        colour[n] = sum(s.values())
    colour[159] = 0
    free = sorted(set(levels) - set(colour))
    bounds = []
    for n in free:
        named = empty[n] + dark[n] + diamonds[n]
        cells = rows[n] * 11
        lo = max(1, cells - 137 - named, 39 - named)
        hi = min(cells - named - seeds[n] - 1, 219 - named)
        if n == 162:
            hi = cells - named - seeds[n] - 1
        bounds.append((lo, hi))
    colour.update(zip(free, split(rng, 4291 - sum(colour.values()), bounds)))
    totals = {1: 630, 2: 694, 3: 510, 4: 772, 5: 842, 6: 843}
    for n in levels:
        if n in slots or n in given:
            continue
        own = [i + 1 for i in colors[n]]
        others = [k for k in range(1, 7) if k not in own]
        if n in lacking:
            chosen = sorted(set([rng.choice(others)] + rng.sample(range(1, 7), rng.randint(1, 3))))
        else:
            chosen = sorted(rng.sample(own, rng.randint(2, min(4, len(own)))))
        chosen = chosen[:max(1, colour[n])]
        shares = split(rng, colour[n], [(1, colour[n]) for _ in chosen]) if len(chosen) > 1 else [colour[n]]
        slots[n] = dict(zip(chosen, shares))
    movable = {n: s for n, s in slots.items() if n not in given and n not in (150, 172, 145, 131, 134, 137, 149, 185,
                                                                            143, 155, 158, 136, 167, 146)}
    balance_slots(rng, movable, {k: totals[k] - fixed_slots[k] for k in totals},
                  lambda n, k: n in lacking or k - 1 in colors[n])
    for n, s in movable.items():
        own = {i + 1 for i in colors[n]}
        slots[n] = {k: v for k, v in s.items() if v > 0}
        if n not in lacking and not set(slots[n]) <= own:
            raise SystemExit("level %d lays out a slot outside its list" % n)
        if n in lacking and set(slots[n]) <= own:
            raise SystemExit("level %d lays out no slot outside its list" % n)

    stars = {142: (168, 675, 964), 145: (269, 1079, 1541), 150: (179, 719, 1027), 172: (223, 895, 1279),
             190: (195, 780, 1114), 165: (209, 837, 1196), 171: (209, 837, 1196)}
    for n in (129, 130, 134, 135, 136, 138, 140, 141, 152, 153, 161, 164, 177, 182, 183, 184, 186, 187, 191, 192):
        stars[n] = (81, 327, 467)
    stars[170] = (2009 // 4, 2009, 2871)
    stars[188] = stars_from(546, False)
    down = {131, 133, 139, 149, 154, 156, 181, 189}
    taken = {s[2] for s in stars.values()}
    for n in levels:
        if n in stars or n in given:
            continue
        while True:
            s3 = rng.randint(547, 2870)
            if s3 in taken or (n in down and s3 % 10 not in (5, 8, 1)):
                continue
            break
        taken.add(s3)
        s2 = s3 * 7 // 10 if n in down else (s3 * 7 + 5) // 10
        stars[n] = (s2 // 4, s2, s3)

    plans = {}
    for n in levels:
        if n in given:
            continue
        plans[n] = dict(rows=rows[n], shots=shots[n], colors=colors[n], two=two[n], slime=slime[n], stars=stars[n],
                        fall=fall[n], flags=(int(n not in flag_a0), int(n in flag_b1)), empty=empty[n],
                        dark=dark[n], ice=ice1[n] + ice2[n], ice2=ice2[n], slots=slots[n], full=n in full,
                        diamonds=diamonds[n], seeds=seeds[n], seeds_on_random=True, ice_anywhere=True)
    plans[145].update(rows=8, diamonds=17, slots=slots[145], full=False, seeds=1, seed_at=[(0, 5)], repeat=True)
    ice172 = [(3, 3), (4, 0), (4, 1), (4, 3), (5, 0), (5, 2), (5, 3), (5, 4), (5, 5), (6, 3), (7, 3)]
    plans[172].update(ice_at=ice172, preset={cell: 6 for cell in ice172})
    for n in plans:
        plans[n]["last_row"] = n not in (133, 146, 160)
    # Their last rows hold no explicit cell.
    for n in (133, 146, 160):
        plans[n]["region"] = [(r, c) for r in range(rows[n] - 1) for c in range(11)]
        plans[n]["empty_region"] = plans[n]["region"]
    return plans, given


def _assemble_193(rng, layout, ice, seeds, countdown):
    # Rows 1-7 and, with the slots turned, rows 9-15; rows 0 and 8 left to the random fill.
    turned = {1: 2, 2: 3, 3: 5, 5: 1}
    blank = [None] * 11
    second = [[turned.get(v, v) for v in row] for row in layout]
    return [blank] + layout + [blank] + second, None, None, None


def _assemble_256(rng, layout, ice, seeds, countdown):
    # The second half repeats the codes of the first and carries ice of its own.
    colour = [(r, c) for r in range(7) for c in range(11) if layout[r][c] in range(1, 7)]
    chosen = sorted(rng.sample(colour, 16))
    heavy = set(rng.sample(chosen, 9))
    lower = [[(2 if (r, c) in heavy else 1) if (r, c) in chosen else None for c in range(11)] for r in range(7)]
    return layout + [list(row) for row in layout], ice + lower, None, None


def plan_193_256(rng):
    levels = list(range(193, 257))
    given = {215, 233}
    rows = {215: 12, 248: 12, 254: 12, 228: 15, 232: 15, 252: 15, 211: 17, 216: 17, 245: 17, 231: 20, 237: 20,
            193: 16, 233: 14, 240: 14, 256: 14, 202: 16, 199: 16, 203: 16, 255: 16, 239: 14, 212: 14}
    for n in (206, 207, 214, 217, 219, 235, 238):
        rows[n] = 18
    rows.update(deal(rng, set(levels) - set(rows), remaining({12: 3, 14: 17, 15: 3, 16: 29, 17: 3, 18: 7, 20: 2}, rows)))
    shots = {n: 55 for n in (195, 203, 205, 212, 241)}
    shots.update({193: 60, 202: 60, 219: 60, 215: 40, 233: 40, 240: 40, 256: 40})
    shots.update(deal(rng, set(levels) - set(shots), remaining({40: 20, 45: 17, 50: 19, 55: 5, 60: 3}, shots)))
    fall = {n: 3 if n <= 228 else 10 for n in levels}
    fall[199] = 10
    fall.update({230: 3, 231: 3, 235: 3, 237: 3, 241: 3, 236: 5})
    flag_a0 = {195, 196, 200, 201, 214, 215, 219, 228, 230, 235, 238, 246, 248, 249, 250, 252}
    slime = {n: 0 for n in levels}
    slime.update({196: 10, 214: 10, 228: 25, 212: 100})
    slime.update({n: 20 for n in (203, 207, 208, 210, 227, 231, 242, 243, 249, 252, 254)})
    slime.update({n: 30 for n in (197, 199, 201, 205, 217, 219, 221, 222, 244, 250)})
    snow = {n: 0 for n in levels}
    snow.update({n: 5 for n in (194, 203, 205, 206, 208, 210, 214, 226, 229, 241)})
    snow.update({n: 10 for n in (193, 195, 198, 202, 218)})
    two = {n: 0 for n in (199, 203, 204, 215, 223, 227, 239, 256)}
    two.update({240: 20, 254: 30, 243: 40, 218: 70, 221: 70, 246: 70, 198: 80, 231: 80, 193: 100, 233: 100})
    two.update(deal(rng, set(levels) - set(two), remaining(
        {0: 8, 20: 1, 30: 1, 40: 1, 50: 12, 60: 12, 70: 3, 80: 2, 100: 24}, two)))
    colors = {215: [4], 223: [0, 4], 193: [0, 4, 2, 1], 233: [0, 2, 5, 3], 240: [0, 4, 2], 256: [4, 2, 1, 5, 3],
              218: [0, 2, 1, 5]}
    for n in (208, 209, 212, 217, 222, 229, 231, 247):
        colors[n] = ORDER
    sizes = {n: 2 for n in (204, 226, 236, 245, 254)}
    sizes[202] = 5
    sizes.update(deal(rng, sorted(set(levels) - set(colors) - set(sizes)), remaining(
        {1: 1, 2: 6, 3: 16, 4: 23, 5: 10, 6: 8}, {**{n: len(c) for n, c in colors.items()}, **sizes})))
    wanted = {0: 46, 1: 39, 2: 45, 3: 42, 4: 43, 5: 36}
    trial = dict(colors)
    for n, size in sizes.items():
        trial[n] = ordered(rng.sample(range(6), size))
    for _ in range(400000):
        uses = {i: sum(1 for n in levels if i in trial[n]) for i in range(6)}
        if uses == wanted:
            break
        over = [i for i in range(6) if uses[i] > wanted[i]]
        under = [i for i in range(6) if uses[i] < wanted[i]]
        n = rng.choice(sorted(sizes))
        out = [i for i in trial[n] if i in over]
        into = [i for i in under if i not in trial[n]]
        if out and into:
            trial[n] = ordered([i for i in trial[n] if i != out[0]] + [into[0]])
    else:
        raise SystemExit("colour index counts out of reach")
    colors = trial

    full = {199, 203, 215, 239, 240, 256}
    no_slots = {196, 202, 207, 213}
    diamonds = {n: 0 for n in levels}
    diamonds.update({200: 30, 213: 12})
    empty = {196: 28, 207: 15, 213: 30, 215: 59, 233: 28, 240: 55, 256: 22, 193: 2, 227: 106, 202: 0}
    no_empty = {202, 199, 203, 239, 218, 212}
    picks = sorted(rng.sample(sorted(set(levels) - set(empty) - no_empty), 46 - 9))
    empty.update(zip(picks, split(rng, 1427 - sum(empty.values()), [(2, min(100, rows[n] * 11 - 110)) for n in picks])))
    dark = {196: 11, 202: 24, 207: 31, 198: 2, 215: 45, 233: 8, 256: 10, 193: 12, 213: 0, 240: 0}
    rest = sorted(set(levels) - set(dark) - {200, 218})
    picks = sorted(rng.sample(rest, 46 - 8))
    dark.update(zip(picks, split(rng, 761 - sum(dark.values()), [(3, 40) for _ in picks])))
    for table in (empty, dark):
        for n in levels:
            table.setdefault(n, 0)
    ice1 = {n: 0 for n in levels}
    ice2 = {n: 0 for n in levels}
    only1 = [202, 216, 220, 223, 224, 226, 237, 238, 240, 248, 255]
    only2 = [200, 211, 227, 232]
    both = [199, 201, 204, 221, 225, 228, 231, 242, 252, 256]
    ice1.update({255: 100, 240: 18, 256: 19, 202: 13, 201: 4})
    ice2.update({256: 15, 201: 3})
    ones = [n for n in only1 + both if n not in ice1 or not ice1[n]]
    ice1.update(zip(ones, split(rng, 563 - sum(ice1.values()), [(8, 40) for _ in ones])))
    twos = [n for n in only2 + both if not ice2[n]]
    ice2.update(zip(twos, split(rng, 253 - sum(ice2.values()), [(8, 30) for _ in twos])))
    seeds = {n: 0 for n in levels}
    seeds.update({196: 4, 213: 4, 230: 4, 246: 6})
    turns = {235: [7] * 5 + [5] * 4 + [3] * 5 + [1] * 3, 247: [6] * 13, 241: [7] * 8}
    pool = [3] * 11 + [4] * 17 + [5] * 5 + [6] * 3 + [7] * 18 + [8] * 4 + [9] * 8
    rng.shuffle(pool)
    for n, k in ((234, 13), (236, 12), (239, 12), (243, 6), (249, 7), (253, 7), (254, 9)):
        turns[n], pool = pool[:k], pool[k:]

    slots = {193: {1: 10, 2: 9, 3: 9, 5: 8}, 240: {2: 23, 4: 20, 5: 17, 6: 39}, 256: {1: 18, 3: 21, 5: 22},
             218: {5: 28}, 223: {2: 26, 3: 26, 4: 26, 6: 26}}
    for n in no_slots:
        slots[n] = {}
    totals = {1: 585, 2: 528, 3: 603, 4: 475, 5: 793, 6: 659}
    fixed = {k: 0 for k in totals}
    for n, s in slots.items():
        for k, v in s.items():
            fixed[k] += v * (2 if n == 256 else 1)
    for k, v in slots[193].items():
        fixed[{1: 2, 2: 3, 3: 5, 5: 1}[k]] += v  # its turned lower half
    fixed[5] += 28  # level 215
    for k, v in {1: 23, 3: 12, 4: 16, 6: 15}.items():
        fixed[k] += v  # level 233
    colour = {n: sum(s.values()) * (2 if n in (193, 256) else 1) for n, s in slots.items()}
    colour.update({215: 28, 233: 66})
    for n in full - set(colour):
        colour[n] = rows[n] * 11 - empty[n] - dark[n] - diamonds[n]
    free = sorted(set(levels) - set(colour))
    bounds = []
    for n in free:
        named = empty[n] + dark[n] + diamonds[n]
        cells = rows[n] * 11
        lo = max(1, cells - 151 - named, 25 - named)
        hi = min(cells - named - seeds[n] - len(turns.get(n, ())) - 1, 175 - named)
        bounds.append((lo, hi))
    colour.update(zip(free, split(rng, 3643 - sum(colour.values()), bounds)))
    lacking = {223, 240, 256, 218}
    candidates = sorted(set(levels) - lacking - no_slots - {215, 193, 233} - {n for n in levels if len(colors[n]) == 6})
    lacking.update(rng.sample(candidates, 29 - len(lacking)))
    for n in levels:
        if n in slots or n in given:
            continue
        own = [i + 1 for i in colors[n]]
        others = [k for k in range(1, 7) if k not in own]
        if n in lacking:
            outside = rng.choice(others)
            chosen = [outside] + [k for k in rng.sample(range(1, 7), rng.randint(1, 3)) if k != outside]
        else:
            chosen = rng.sample(own, rng.randint(1, min(4, len(own))))
        chosen = sorted(chosen[:max(1, colour[n])])
        shares = split(rng, colour[n], [(1, colour[n]) for _ in chosen]) if len(chosen) > 1 else [colour[n]]
        slots[n] = dict(zip(chosen, shares))
    movable = {n: s for n, s in slots.items() if n not in given and n not in (193, 240, 256, 218, 223) and n not in no_slots}
    balance_slots(rng, movable, {k: totals[k] - fixed[k] for k in totals},
                  lambda n, k: n in lacking or k - 1 in colors[n])
    for n, s in movable.items():
        slots[n] = {k: v for k, v in s.items() if v > 0}
        own = {i + 1 for i in colors[n]}
        if (n in lacking) == (set(slots[n]) <= own):
            raise SystemExit("level %d breaks its list rule" % n)

    stars = {193: (81, 327, 467), 256: (200, 802, 1146), 200: (121, 487, 697), 214: (121, 487, 697),
             219: stars_from(483, False), 194: stars_from(1897, False)}
    for n in (195, 201, 202, 205, 208, 209, 210, 216, 218, 220, 222, 224, 225, 226, 229, 231, 232, 236, 237, 238, 240,
              245, 246, 249, 250):
        stars[n] = (81, 327, 467)
    down = {197, 198, 235, 247, 248, 253}
    taken = {s[2] for s in stars.values()} | {1614}
    for n in levels:
        if n in stars or n in given:
            continue
        while True:
            s3 = rng.randint(484, 1896)
            if s3 in taken or (n in down and (s3 * 7) % 10 < 5):
                continue
            break
        taken.add(s3)
        s2 = s3 * 7 // 10 if n in down else (s3 * 7 + 5) // 10
        stars[n] = (s2 // 4, s2, s3)

    plans = {}
    for n in levels:
        if n in given:
            continue
        plans[n] = dict(rows=rows[n], shots=shots[n], colors=colors[n], two=two[n], slime=slime[n], snow=snow[n],
                        stars=stars[n], fall=fall[n], flags=(int(n not in flag_a0), int(n == 253)),
                        empty=empty[n], dark=dark[n], ice=ice1[n] + ice2[n], ice2=ice2[n], slots=slots[n],
                        full=n in full, diamonds=diamonds[n], seeds=seeds[n], seeds_on_random=True,
                        ice_anywhere=True, countdown=turns.get(n, ()), last_row=n not in (207, 212, 224, 234, 246, 251))
    plans[202]["ice_on_random"] = True
    plans[193].update(rows=7, empty=1, dark=6, preset={(6, 10): 0}, full=False, assemble=_assemble_193, last_row=False)
    plans[256].update(rows=7, empty=11, dark=5, ice=18, ice2=6, full=True, assemble=_assemble_256)
    ice240 = [(2, 1), (3, 1), (4, 2), (4, 4), (4, 5), (4, 6), (5, 8), (6, 9), (6, 10), (8, 3), (8, 4), (8, 6), (8, 7),
              (9, 3), (9, 7), (12, 5), (13, 3), (13, 4)]
    turns240 = [(0, 2, 7), (3, 0, 7), (5, 1, 5), (5, 10, 4), (8, 9, 4), (9, 0, 3), (12, 1, 2)]
    plans[240].update(ice_at=ice240, countdown_at=turns240, countdown=(),
                      preset={cell: 6 for cell in ice240 + [(r, c) for r, c, _ in turns240]})
    for n in no_slots:
        plans[n]["full"] = False
    # Their last rows hold no explicit cell.
    for n in (207, 212, 224, 234, 246, 251):
        plans[n]["region"] = [(r, c) for r in range(rows[n] - 1) for c in range(11)]
        plans[n]["empty_region"] = plans[n]["region"]
    plans[247]["countdown_rows"] = (8, 10)
    return plans, given
