#!/usr/bin/env python3
"""Playtests the designed levels of FIRST-LAST and redesigns those that are rarely won.

    tools/levels/playtest_levels.py FIRST LAST [FIRST LAST ...] [--jobs 4] [--attempts 12] [--build build/release] [--second] [--replay] [--past N]
    tools/levels/playtest_levels.py FIRST LAST [FIRST LAST ...] --judge [--jobs 4] [--second] [--replay]

A designed level (one its plan does not give cell for cell, drawn ones included) must be won by
the headless player's strong policy in at least WINS of SEEDS seeds, without extra shots. The tool
plays every designed level of the range whose record in data/levels/winrates/ is missing or stale
with WinRateSurvey (stopping a level once it has WINS wins or can no longer reach them), and for
each that fails writes the next redesign attempt into its plan's "redesign" entry, designs the range again,
regenerates the catalogue, rebuilds the survey and plays the level again: until it passes or
the attempts are spent, when the best attempt stays. A redesign keeps the level's figures and
the draws of every other level. `--second` playtests the second design of levels 1-100 (the ranges
named with _00, which the level factory gives for level group 0) in place of the main design.
Levels the plan lists as "tied" (their layout is shared with another design) or "drawn" (drawn
by hand to their words) are played and recorded, never redesigned: a drawn level that fails is
marked open and drawn again by hand within its words. `--replay` plays every designed level again
whatever its record (after a change to the headless player, whose play the records hold). Last it
writes each range's record and prints what failed before and after.

The designer's seeds only screen its layouts: a level is judged with `--judge` on JUDGE_SEEDS seeds
from JUDGE_FROM on (or `--seeds-from S`), which the designer never plays, every level on all of them,
never stopped early. That record (data/levels/winrates/judged/, each level under the seed range it
was played on) is the one the catalogue's win-rate test holds to a rate of 1 in JUDGE_RATE. A level
drawn again after it was judged is judged on another fresh range, never on the one that found it
short: the tool refuses that range for it.
A level that the plan's "exception" entry names (its words fix a layout that no play wins) is marked
so in both records and held to no rate."""
import argparse
import ast
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import design_levels  # noqa: E402
import generate_levels  # noqa: E402
import levelfile  # noqa: E402
import planner  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
RATES = os.path.join(ROOT, "data", "levels", "winrates")
# The records that judge a level: played on seeds the designer never used, all of them.
JUDGED = os.path.join(RATES, "judged")
SEEDS = 50
WINS = 10
# The seeds the designer may screen its layouts on (it plays 1..SEEDS); it must never see a judging seed.
DESIGNER_SEEDS = (1, 1000)
# A level is judged on JUDGE_SEEDS seeds from JUDGE_FROM, or from REJUDGE_FROM once it was drawn again
# after a judgement found it short, and must win at least one play in JUDGE_RATE. Fifty plays decided by
# luck, so that a level won one time in five fell short on nearly half of all seed sets; two hundred
# know its rate within a few points.
JUDGE_SEEDS = 200
JUDGE_RATE = 5
JUDGE_FROM = 200001
REJUDGE_FROM = 300001
# Seeds that judged before and judge no more: a level judged on them is judged again.
RETIRED_SEEDS = [(1001, 1050)]
MARKS = ("tied", "open", "exception")


class PlaytestError(Exception):
    pass


# The record of a range: one line a designed level, "level wins played digest [tied]".

def rates_path(first, last, folder=RATES, second=False):
    return os.path.join(folder, levelfile.range_stem(first, last, second) + ".txt")


def judged_well(wins, played):
    """The judged rule: at least one play in JUDGE_RATE won, on JUDGE_SEEDS plays or more."""
    return played >= JUDGE_SEEDS and wins * JUDGE_RATE >= played


def fresh_seeds(span):
    """Seeds (first, last) that may judge: neither the designer's nor retired ones."""
    return span[0] > DESIGNER_SEEDS[1] and not any(a <= span[1] and span[0] <= b for a, b in RETIRED_SEEDS)


def judged_current(record, span, digest):
    """A judged record (wins, played, digest, mark) played on `span` holds for the level's data of
    `digest`: of that data, on fresh seeds, JUDGE_SEEDS plays or more."""
    return bool(record and span and record[2] == digest and record[1] >= JUDGE_SEEDS and fresh_seeds(span))


def to_judge(levels, judged, seeds, digests, span, replay=False):
    """The levels of `levels` that a judgement on the seeds `span` plays: those whose judged record
    (`judged`, played on `seeds`: level -> range) does not hold for their data (`digests`), all with
    `replay`. A level drawn again since `span` judged it is refused: what those seeds showed led to
    its new layout, so they no longer judge it fairly."""
    if not fresh_seeds(span):
        raise PlaytestError("seeds %d-%d are the designer's or retired: judge on fresh ones" % span)
    mine = [n for n in levels if replay or not judged_current(judged.get(n), seeds.get(n), digests[n])]
    again = [n for n in mine if seeds.get(n) == span and judged[n][2] != digests[n]]
    if again:
        raise PlaytestError("levels %s were drawn again after seeds %d-%d judged them: judge them on other seeds "
                            "(--seeds-from)" % (again, *span))
    return mine


def read_rates(path):
    """Level -> (wins, played, digest, mark) of a record file ({} when there is none); the mark is
    "tied", "open", "exception" or ""."""
    return read_record(path)[0]


def read_seeds(path):
    """Level -> (first seed, last seed) it was played on, for the levels of a record that stand under
    a line "seeds FIRST-LAST" (a judged record names the range of every level)."""
    return read_record(path)[1]


def read_record(path):
    rates, seeds = {}, {}
    if not os.path.exists(path):
        return rates, seeds
    span = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "seeds":
                bounds = re.fullmatch(r"([0-9]+)-([0-9]+)", words[1]) if len(words) == 2 else None
                if not bounds or not 0 < int(bounds.group(1)) <= int(bounds.group(2)):
                    raise PlaytestError("%s:%d: expected 'seeds FIRST-LAST'" % (path, number))
                span = (int(bounds.group(1)), int(bounds.group(2)))
                continue
            if (len(words) not in (4, 5) or not all(w.isdigit() for w in words[:3]) or words[4:] not in ([], *([m] for m in MARKS))
                    or int(words[1]) > int(words[2]) or int(words[0]) in rates):
                raise PlaytestError("%s:%d: expected 'level wins played digest [tied|open|exception]', once a level" % (path, number))
            if span and int(words[2]) != span[1] - span[0] + 1:
                raise PlaytestError("%s:%d: %s plays, but seeds %d-%d are %d" % (path, number, words[2], *span, span[1] - span[0] + 1))
            rates[int(words[0])] = (int(words[1]), int(words[2]), words[3], words[4] if len(words) == 5 else "")
            if span:
                seeds[int(words[0])] = span
    return rates, seeds


def write_rates(path, first, last, rates, second=False, judged=False, seeds=None):
    """Writes a record; with `seeds` (level -> (first seed, last seed)) each level stands under the
    line "seeds FIRST-LAST" of the range it was played on."""
    if judged:
        played = ["# Levels %d-%d%s as the strong headless player won them on seeds that the designer never"
                  % (first, last, ", the second design," if second else ""),
                  "# sees: every level played on all the seeds of the range it stands under, no extra shots; it",
                  "# must win at least one play in %d. Written by" % JUDGE_RATE]
    else:
        played = ["# Levels %d-%d%s as the strong headless player won them: seeds 1-%d, no extra shots, a level"
                  % (first, last, ", the second design," if second else "", SEEDS),
                  "# stopped once it had %d wins or could no longer reach them. Written by" % WINS]
    lines = played + [
             "# tools/levels/playtest_levels.py; the digest is the level's data (levelfile.digest).",
             "# level wins played digest [tied: its layout is shared with another design, never redesigned;",
             "#                           open: won %s after the redesigns tried;"
             % ("less than one play in %d" % JUDGE_RATE if judged else "fewer than %d times" % WINS),
             "#                           exception: the one level whose words fix a layout that is not won]"]
    span = None
    for level in sorted(rates, key=lambda n: ((seeds or {}).get(n, (0, 0)), n)):
        if seeds and seeds.get(level) != span:
            span = seeds[level]
            lines.append("seeds %d-%d" % span)
        wins, played, digest, mark = rates[level]
        lines.append(("%d %d %d %s %s" % (level, wins, played, digest, mark)).rstrip())
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Written beside and swapped in, so that a run cut short mid-write leaves the record as it was.
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(path + ".part", path)


def exceptions(first, last, second=False):
    """The levels of a range's plan whose words fix a layout that no play wins (its "exception"
    entry: level -> why), held to no win rate."""
    return set(planner.read_plan(first, last, second).get("exception", {}))


def designed_levels(first, last, second=False):
    """The levels of a range's plan that the win rule holds (all but those given cell for cell), and
    those of them the tool must keep as they are: the tied ones, and the drawn ones (drawn by hand
    to their words)."""
    read = planner.read_plan(first, last, second)
    given = set(planner.levels_of(read.get("given", [])))
    tied = set(planner.levels_of(read.get("tied", [])))
    # Levels described in words and drawn so before their range was planned are kept as drawn ones.
    drawn = set(planner.levels_of(read.get("drawn", []))) | set(planner.levels_of(read.get("described", [])))
    return [n for n in range(first, last + 1) if n not in given], tied, drawn


# The plan's "redesign" entry (level -> the attempt its layout comes from) and "tried" entry (level ->
# the highest attempt played, where that is past the kept one, so that a later run goes on from there
# rather than play the same layouts again), each kept on one line of the plan file so that its
# comments stay.

def _entry(key):
    return re.compile(r'^( *)"%s": \{[^}]*\},\n' % key, re.M)


def set_redesign(path, attempts, key="redesign"):
    """Writes level -> attempt (0: the first design) into the plan file at `path` as its `key` entry."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    entry = ", ".join("%d: %d" % (level, attempt) for level, attempt in sorted(attempts.items()) if attempt)
    match = _entry(key).search(text)
    if match:
        line = '%s"%s": {%s},\n' % (match.group(1), key, entry) if entry else ""
        text = text[:match.start()] + line + text[match.end():]
    elif entry:
        given = re.search(r'^( *)"given": .*\n', text, re.M)
        if not given:
            raise PlaytestError("%s: no \"given\" line to put the %s entry after" % (path, key))
        text = text[:given.end()] + '%s"%s": {%s},\n' % (given.group(1), key, entry) + text[given.end():]
    if ast.literal_eval(text).get(key, {}) != {k: v for k, v in attempts.items() if v}:
        raise PlaytestError("%s: the %s entry would not read back" % (path, key))
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def next_attempt(attempt, tried=0, past=design_levels.WINNABLE_FROM):
    """The redesign attempt after `attempt` (and `tried`, the highest played) and past `past`: new
    attempts follow the rule that favours a win, so a level whose earlier redesigns were spent goes on
    from past design_levels.WINNABLE_FROM (or a later rule's start)."""
    return max(attempt, tried, past) + 1


def redesign_attempts(first, last, second=False, key="redesign"):
    return {int(k): v for k, v in planner.read_plan(first, last, second).get(key, {}).items()}


# The steps that run other programs.

def run(command, what):
    done = subprocess.run(command, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if done.returncode != 0:
        shown = " ".join(command)
        raise PlaytestError("%s failed (%s):\n%s%s" % (what, shown if len(shown) < 300 else shown[:300] + " ...",
                                                       done.stdout[-3000:], done.stderr[-3000:]))
    return done.stdout


def redesign_data(first, last, second=False):
    """Designs the range again from its plan; True when its data file changed."""
    text = design_levels.design(first, last, second=second)  # reads the given levels from the file it replaces
    path = design_levels.data_path(first, last, second)
    with open(path, encoding="utf-8") as f:
        if f.read() == text:
            return False
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return True


def rebuild(build):
    """The catalogue generated from the data and the survey built with it."""
    generate_levels.replace(generate_levels.render(generate_levels.read_levels()), generate_levels.OUT)
    run(["cmake", "--build", build, "--target", "WinRateSurvey", "-j4"], "building the survey")


def survey(build, levels, jobs, second=False, judge=None, rare=WINS):
    """Level -> (wins, played) for the strong player on the designer's seeds, stopped early, or with
    `judge` (the first seed) on JUDGE_SEEDS judging seeds from there, all of them played; the second
    design is the level factory's group 0."""
    if not levels:
        return {}
    seeds = JUDGE_SEEDS if judge else SEEDS
    command = [os.path.join(build, "WinRateSurvey"), str(min(levels)), str(max(levels)), str(seeds), str(jobs), str(rare),
               "--table", "--levels", ",".join(map(str, levels)), "--group", "0" if second else "-1"]
    command += ["--seeds-from", str(judge)] if judge else ["--early"]
    out = {}
    for line in run(command, "the survey").splitlines():
        level, wins, played = map(int, line.split())
        out[level] = (wins, played)
    if sorted(out) != sorted(levels):
        raise PlaytestError("the survey left out levels %s" % sorted(set(levels) - set(out)))
    return out


def ranges_of(first, last, second=False):
    names = sorted(n for n in os.listdir(planner.PLANS) if n.endswith(".plan"))
    # The ranges of one design: the main one, or the second (named with _00).
    numbers = [levelfile.file_range(n[:-len(".plan")] + ".txt") for n in names]
    spans = [(a, b) for a, b, of_second in filter(None, numbers) if of_second == second]
    chosen = [(a, b) for a, b in spans if a <= last and first <= b]
    if not chosen:
        raise PlaytestError("no plan covers levels %d-%d" % (first, last))
    return chosen


class Range:
    """What the playtest keeps of one range: its designed and tied levels, records and attempts."""

    def __init__(self, first, last, within, second=False):
        self.first, self.last, self.second = first, last, second
        levels, self.tied, self.drawn = designed_levels(first, last, second)
        self.exceptions = exceptions(first, last, second)
        self.all = levels
        self.levels = [n for n in levels if any(lo <= n <= hi for lo, hi in within)]
        self.path = rates_path(first, last, second=second)
        self.rates = read_rates(self.path)
        self.judged = read_rates(rates_path(first, last, JUDGED, second))
        self.judged_seeds = read_seeds(rates_path(first, last, JUDGED, second))
        self.attempts = redesign_attempts(first, last, second)
        self.tried = redesign_attempts(first, last, second, "tried")

    def digests(self):
        return {level.number: levelfile.digest(level)
                for level in levelfile.read(design_levels.data_path(self.first, self.last, self.second))}

    def plan_path(self):
        return planner.plan_path(self.first, self.last, self.second)

    def redesign(self):
        return redesign_data(self.first, self.last, self.second)

    def record(self, results, digests):
        """Writes the record with `results` (level -> wins, played) of the data whose `digests` were
        taken when it was built."""
        for level, (wins, played) in results.items():
            if level in self.all:
                self.rates[level] = (wins, played, digests[level], self.mark(level, wins))
        # Records of the range's other designed levels stay as they were.
        write_rates(self.path, self.first, self.last, {n: self.rates[n] for n in self.all if n in self.rates}, self.second)

    def open_judged(self, spent, digests):
        """Marks open in the judged record the levels of `spent` (their redesigns tried, or never
        redesigned by the tool) that their judgement found short and that keep the judged layout
        (`digests`): levels to draw by hand. Returns them."""
        short = [n for n in spent if n in self.levels and self.judged_current(n, digests[n])
                 and self.judged[n][3] == "" and not judged_well(*self.judged[n][:2])]
        for n in short:
            self.judged[n] = self.judged[n][:3] + ("open",)
        return short

    def write_judged(self):
        kept = [n for n in self.all if n in self.judged]
        write_rates(rates_path(self.first, self.last, JUDGED, self.second), self.first, self.last,
                    {n: self.judged[n] for n in kept}, self.second, judged=True,
                    seeds={n: self.judged_seeds[n] for n in kept})

    def kept(self, level):
        """Never redesigned by the tool."""
        return level in self.tied or level in self.drawn or level in self.exceptions

    def mark(self, level, wins, played=None):
        """The record's mark; with `played` that of a judged record, where a level short of the rate is
        open only when its screening record says so (its redesigns spent): any other stays unmarked,
        a failure for the win-rate test until it is drawn again and judged on fresh seeds."""
        if level in self.exceptions:
            return "exception"
        if level in self.tied:
            return "tied"
        if played is None:
            return "open" if wins < WINS else ""
        spent = level in self.rates and self.rates[level][3] == "open"
        return "open" if spent and not judged_well(wins, played) else ""

    def judged_current(self, level, digest):
        return judged_current(self.judged.get(level), self.judged_seeds.get(level), digest)

    def failing(self, judged=False, digests=None):
        """The levels won too rarely on the designer's seeds, and with `judged` those of current data
        (`digests`) won too rarely on the judging seeds as well."""
        rare = {n for n in self.levels if self.rates[n][0] < WINS}
        if judged:
            rare |= {n for n in self.levels if self.judged_current(n, digests[n])
                     and not judged_well(*self.judged[n][:2]) and n not in self.exceptions}
        return sorted(rare)


def playtest(first, last, build, jobs, max_attempts, log=print, more=(), second=False, replay=False,
             past=design_levels.WINNABLE_FROM, judged=False, target=WINS):
    """Plays, redesigns and records the ranges of plans that meet FIRST-LAST (and each span of
    `more`; of the second design with `second`), all ranges in each round; returns per range
    (first, last): (failing at first, failing at the end, redesigns spent per level). With `judged`
    the levels that their judged record finds too rarely won are redesigned too; a redesign passes
    once it has `target` wins on the designer's seeds (a margin over WINS, since those seeds are
    not the ones that judge)."""
    within = [(first, last)] + list(more)
    chosen = sorted({span for lo, hi in within for span in ranges_of(lo, hi, second)})
    spans = [Range(a, b, within, second) for a, b in chosen]
    # A plan changed since its data was designed (or a run cut short) is designed again first, and
    # the survey is built from the data as it stands.
    for span in spans:
        span.redesign()
    rebuild(build)
    todo = []
    digests = {}
    for span in spans:
        digests.update(span.digests())
        mine = [n for n in span.levels if replay or n not in span.rates or span.rates[n][2] != digests[n]]
        log("levels %d-%d: %d designed, %d to play" % (span.first, span.last, len(span.levels), len(mine)))
        todo += mine
    results = survey(build, todo, jobs, second)
    for span in spans:
        span.record(results, digests)
    before = {(span.first, span.last): span.failing(judged, digests) for span in spans}
    owner = {n: span for span in spans for n in span.levels}
    # Level -> attempt -> (wins, played, digest) of every layout tried in this run.
    tried = {n: {owner[n].attempts.get(n, 0): owner[n].rates[n][:3]} for failing in before.values() for n in failing}
    left = [n for n in sorted(tried) if not owner[n].kept(n) and max_attempts > 0]
    log("won fewer than %d of %d: %s (tied: %s)" % (WINS, SEEDS, sorted(tried) or "none",
                                                   sorted(n for n in tried if n in owner[n].tied) or "none"))
    spent = {}
    while left:
        for n in left:
            owner[n].attempts[n] = next_attempt(owner[n].attempts.get(n, 0), owner[n].tried.get(n, 0), past)
            spent[n] = spent.get(n, 0) + 1
        for span in {owner[n] for n in left}:
            set_redesign(span.plan_path(), span.attempts)
            span.redesign()
        rebuild(build)
        digests = {n: d for span in spans for n, d in span.digests().items()}
        results = survey(build, left, jobs, second, rare=target)
        for span in spans:
            span.record(results, digests)
        for n in left:
            tried[n][owner[n].attempts[n]] = owner[n].rates[n][:3]
            log("  level %d, redesign %d: won %d of %d" % (n, owner[n].attempts[n], *results[n]))
        left = [n for n in left if owner[n].rates[n][0] < target and spent[n] < max_attempts]
    # A level that never passed keeps the layout won most often; the highest attempt played is noted.
    changed = set()
    for n in tried:
        if owner[n].kept(n):
            continue
        best = max(tried[n], key=lambda k: (tried[n][k][0], -k))
        highest = max(max(tried[n]), owner[n].tried.get(n, 0))
        noted = highest if highest > best else 0
        if owner[n].attempts.get(n, 0) != best or owner[n].tried.get(n, 0) != noted:
            owner[n].attempts[n] = best
            owner[n].tried[n] = noted
            owner[n].rates[n] = tried[n][best] + (owner[n].mark(n, tried[n][best][0]),)
            changed.add(owner[n])
    for span in changed:
        set_redesign(span.plan_path(), span.attempts)
        set_redesign(span.plan_path(), span.tried, "tried")
        span.redesign()
        span.record({}, {})
    if changed:
        rebuild(build)
    summary = {}
    for span in spans:
        # Marks as the levels stand now: a level still rare after its redesigns is open.
        for n in span.levels:
            span.rates[n] = span.rates[n][:3] + (span.mark(n, span.rates[n][0]),)
        span.record({}, {})
        if judged and span.open_judged([n for n in tried if span.kept(n) or spent.get(n, 0) >= max_attempts],
                                       span.digests()):
            span.write_judged()
        key = (span.first, span.last)
        summary[key] = (before[key], span.failing(judged, span.digests()), {n: spent[n] for n in span.levels if n in spent})
    return summary


def judge(first, last, build, jobs, log=print, more=(), second=False, replay=False, seeds_from=JUDGE_FROM):
    """Plays every designed level of the ranges of plans that meet FIRST-LAST (and each span of
    `more`) whose judged record is missing, stale or of retired seeds on JUDGE_SEEDS seeds from
    `seeds_from`, all of them, and writes each range's judged record (data/levels/winrates/judged);
    returns per range (first, last) the levels won less than one play in JUDGE_RATE, the stated
    exceptions aside. A level whose data changed since a range judged it is never judged on that
    range again: it was drawn anew because of what those seeds showed."""
    span_of_seeds = (seeds_from, seeds_from + JUDGE_SEEDS - 1)
    if not fresh_seeds(span_of_seeds):
        raise PlaytestError("seeds %d-%d are the designer's or retired: judge on fresh ones" % span_of_seeds)
    within = [(first, last)] + list(more)
    chosen = sorted({span for lo, hi in within for span in ranges_of(lo, hi, second)})
    spans = [Range(a, b, within, second) for a, b in chosen]
    generate_levels.replace(generate_levels.render(generate_levels.read_levels()), generate_levels.OUT)
    run(["cmake", "--build", build, "--target", "WinRateSurvey", "-j4"], "building the survey")
    todo, digests = {}, {}
    for span in spans:
        digests.update(span.digests())
        todo[span] = to_judge(span.levels, span.judged, span.judged_seeds, digests, span_of_seeds, replay)
        log("levels %d-%d: %d designed, %d to judge" % (span.first, span.last, len(span.levels), len(todo[span])))
    summary = {}
    # Range by range, each record written as soon as its range is played: a run cut short keeps the
    # ranges it finished.
    for span in spans:
        results = survey(build, todo[span], jobs, second, judge=seeds_from)
        record, seeds = span.judged, span.judged_seeds
        for level, (wins, played) in results.items():
            if level in span.all:
                record[level] = (wins, played, digests[level], span.mark(level, wins, played))
                seeds[level] = span_of_seeds
        span.write_judged()
        summary[(span.first, span.last)] = sorted(n for n in span.levels if n in record and not judged_well(*record[n][:2])
                                                  and n not in span.exceptions)
        log("levels %d-%d: %d judged, won less than one play in %d: %s"
            % (span.first, span.last, len(results), JUDGE_RATE, summary[(span.first, span.last)] or "none"))
    return summary


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("first", type=int)
    parser.add_argument("last", type=int)
    parser.add_argument("more", type=int, nargs="*", help="further FIRST LAST pairs, played in the same rounds")
    parser.add_argument("--jobs", type=int, default=4, help="survey processes side by side")
    parser.add_argument("--attempts", type=int, default=12, help="redesigns tried per failing level (0: only play and record)")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "release"), help="the release build folder")
    parser.add_argument("--second", action="store_true", help="the second design of levels 1-100 (level group 0)")
    parser.add_argument("--replay", action="store_true", help="play every designed level again, current records too")
    parser.add_argument("--judged-failures", action="store_true",
                        help="redesign the levels that their judged record finds too rarely won as well")
    parser.add_argument("--target", type=int, default=WINS,
                        help="wins on the designer's seeds at which a redesign passes (at least %d)" % WINS)
    parser.add_argument("--judge", action="store_true",
                        help="play the designed levels on the judging seeds, all of them, into data/levels/winrates/judged")
    parser.add_argument("--seeds-from", type=int, default=JUDGE_FROM,
                        help="with --judge: the first of the %d seeds (%d, or %d for levels drawn again after a judgement)"
                        % (JUDGE_SEEDS, JUDGE_FROM, REJUDGE_FROM))
    parser.add_argument("--past", type=int, default=design_levels.WINNABLE_FROM,
                        help="new redesign attempts are numbered past this (design_levels.EDGES_FROM for the dark strips)")
    args = parser.parse_args()
    if len(args.more) % 2:
        parser.error("FIRST and LAST come in pairs")
    more = list(zip(args.more[::2], args.more[1::2]))
    if args.judge:
        try:
            failing = judge(args.first, args.last, args.build, max(1, args.jobs), more=more, second=args.second,
                            replay=args.replay, seeds_from=args.seeds_from)
        except (PlaytestError, planner.PlanError, levelfile.LevelError) as error:
            sys.exit("error: %s" % error)
        for (a, b), levels in sorted(failing.items()):
            print("levels %d-%d%s: won less than one play in %d on seeds from %d: %s"
                  % (a, b, ", second design" if args.second else "", JUDGE_RATE, args.seeds_from, levels or "none"))
        return
    try:
        summary = playtest(args.first, args.last, args.build, max(1, args.jobs), max(0, args.attempts), more=more,
                           second=args.second, replay=args.replay, past=args.past, judged=args.judged_failures,
                           target=max(WINS, args.target))
    except (PlaytestError, planner.PlanError, levelfile.LevelError) as error:
        sys.exit("error: %s" % error)
    for (a, b), (failing, still, spent) in sorted(summary.items()):
        print("levels %d-%d%s: failing before %s; after %s; redesigns tried %s" % (a, b, ", second design" if args.second else "", failing or "none", still or "none", spent or "none"))


if __name__ == "__main__":
    main()
