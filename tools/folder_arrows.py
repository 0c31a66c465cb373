#!/usr/bin/env python3
"""The include arrows between the folders of Classes/.

Prints each arrow (folder -> folder) with the number of includes behind it and names the arrows
that lie on a circle. With --verbose it lists the includes of each arrow. With --check it compares
the arrows with those that the folders' README files allow (bullets of the form
"- `from` → `to`: why") and fails on an arrow that no README gives, or on a given one that no
longer exists, so that a new dependency between folders is a decision written down.

--check also holds the arrows to the floors of Classes/README.md: a folder includes only folders on
floors below its own, never one beside it or above it, and the level scenes never include the map;
and classes (a header with its source) include each other in a loop only where LOOPS gives it.
"""
import argparse
import collections
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'Classes')
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')
GIVEN = re.compile(r'^- `([\w/]+)` → `([\w/]+)`')


# Top to bottom. Folders on one floor do not include each other, except the pieces of one folder.
FLOORS = [
    ('shell', ['app/shell']),
    ('screens of a level', ['scenes/level']),
    ('front end', ['scenes/frontend']),
    ('levels and the player', ['levels', 'levels/catalogue', 'player']),
    ('kit', ['board', 'services', 'ui', 'effects']),
    ('shared state', ['app']),
    ('ground', ['codes']),
]
# The level table and its generated entries are one piece of the factory, split only so that the
# generator owns its files.
ONE_PIECE = {('levels', 'levels/catalogue'), ('levels/catalogue', 'levels')}
# Includes the floors rule out although the folders' floors would allow them: the level scenes go
# back to the map through what the shell registers.
RULED_OUT = [('scenes/level', re.compile(r'^scenes/frontend/LevelsMapLayer'), 'the level scenes never include the map')]
# Arrows against the floors that are still to be broken; a new one fails, and so does one listed
# here that is gone.
TO_BREAK = set()


# Classes that include each other in a loop, and why; any other loop between classes fails.
LOOPS = [
    ({'board/Ball', 'board/BallRope', 'board/BallRopeManager', 'board/BaseBubblesMode',
      'board/BaseBubblesModeProtocol', 'board/BoardProtocol', 'board/BubblesAlgorithm', 'board/BubblesNode',
      'board/DollsBubbleManager', 'board/LevelInitializer', 'board/RandomLevelInitializer',
      'board/TurnBubbleManager'},
     'the bubbles, the board interface, its managers and the rules engine take each other as the design declares them'),
    ({'levels/LevelTable', 'levels/catalogue/CatalogueLevels'}, 'the table and its generated entries are one piece'),
    ({'services/HostJavaBridge', 'services/JavaBridge'}, 'the bridge slot makes its host back-end by default'),
    ({'ui/UIRichText', 'ui/UIRichTextRenderer'}, 'the widget and its renderer'),
    ({'ui/BasePopUp', 'ui/ErrorPopup'}, 'every popup reports its failures in the error popup'),
    ({'app/IPositioner', 'app/ITestResPositioner'}, 'the layout interface makes its one layout'),
    ({'scenes/frontend/CoinsPopup', 'scenes/frontend/LevelsMapLayer'}, 'the map opens the shop, which refreshes the map'),
]


def class_loops(root):
    """Each set of classes (header and source together) that include each other in a loop."""
    files = sources(root)
    graph = collections.defaultdict(set)
    for rel, path in files.items():
        with open(path, encoding='utf-8', errors='replace') as source:
            for line in source:
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target not in files:
                    target = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                if target in files and os.path.splitext(target)[0] != os.path.splitext(rel)[0]:
                    graph[os.path.splitext(rel)[0]].add(os.path.splitext(target)[0])
    loops, seen = [], set()
    for start in sorted(graph):
        if start in seen:
            continue
        reach = set()
        todo = [start]
        while todo:
            node = todo.pop()
            if node not in reach:
                reach.add(node)
                todo.extend(graph[node])
        loop = {node for node in reach if node == start or _reaches(graph, node, start)}
        if len(loop) > 1:
            loops.append(loop)
            seen |= loop
    return loops


def _reaches(graph, start, goal):
    seen, todo = set(), [start]
    while todo:
        node = todo.pop()
        if node == goal:
            return True
        if node not in seen:
            seen.add(node)
            todo.extend(graph[node])
    return False


def folder_of(rel):
    parts = rel.split(os.sep)
    if parts[0] == 'scenes' and len(parts) > 2:
        return 'scenes/' + parts[1]
    if parts[0] == 'levels' and len(parts) > 2 and parts[1] == 'catalogue':
        return 'levels/catalogue'
    if parts[0] == 'app' and len(parts) > 2 and parts[1] == 'shell':
        return 'app/shell'
    return parts[0]


def floor_of(folder):
    for level, (_, folders) in enumerate(FLOORS):
        if folder in folders:
            return level
    return None


def against_floors(edges):
    """Each arrow that breaks the floors, with why."""
    found = []
    for (a, b), includes in sorted(edges.items()):
        fa, fb = floor_of(a), floor_of(b)
        if fa is None or fb is None:
            found.append(((a, b), f'{a if fa is None else b} stands on no floor', includes[0]))
        elif fa > fb or (fa == fb and (a, b) not in ONE_PIECE):
            where = 'beside' if fa == fb else 'above'
            found.append(((a, b), f'{b} stands {where} {a}', includes[0]))
        for source, target, why in RULED_OUT:
            if a == source:
                for include in includes:
                    if target.match(include.split(' -> ')[1]):
                        found.append(((a, b), why, include))
    return found


def sources(root):
    found = {}
    for directory, _, names in os.walk(root):
        for name in names:
            if name.endswith(('.h', '.cpp')):
                path = os.path.join(directory, name)
                found[os.path.relpath(path, root)] = path
    return found


def arrows(root):
    files = sources(root)
    edges = collections.defaultdict(list)
    for rel, path in sorted(files.items()):
        with open(path, encoding='utf-8', errors='replace') as source:
            for line in source:
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = match.group(1)
                if target not in files:
                    target = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                if target not in files:
                    continue
                a, b = folder_of(rel), folder_of(target)
                if a != b:
                    edges[(a, b)].append(f'{rel} -> {target}')
    return edges


def on_circle(edges):
    graph = collections.defaultdict(set)
    for a, b in edges:
        graph[a].add(b)
    return sorted(e for e in edges if _reaches(graph, e[1], e[0]))


def given(root):
    allowed = set()
    for directory, _, names in os.walk(root):
        if 'README.md' in names:
            with open(os.path.join(directory, 'README.md'), encoding='utf-8') as readme:
                for line in readme:
                    match = GIVEN.match(line)
                    if match:
                        allowed.add((match.group(1), match.group(2)))
    return allowed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--verbose', action='store_true', help='list the includes of each arrow')
    parser.add_argument('--check', action='store_true', help='fail on arrows the READMEs do not give')
    parser.add_argument('--root', default=ROOT, help='the Classes folder')
    options = parser.parse_args()
    edges = arrows(options.root)
    if options.check:
        allowed = given(options.root)
        unexplained = sorted(set(edges) - allowed)
        gone = sorted(allowed - set(edges))
        for a, b in unexplained:
            print(f'{a} -> {b} is in no README: {edges[(a, b)][0]}')
        for a, b in gone:
            print(f'{a} -> {b} is given in a README but no include makes it')
        wrong = [w for w in against_floors(edges) if w[0] not in TO_BREAK]
        for (a, b), why, include in wrong:
            print(f'{a} -> {b} is against the floors ({why}): {include}')
        stale = sorted(TO_BREAK - {w[0] for w in against_floors(edges)})
        for a, b in stale:
            print(f'{a} -> {b} is listed as still to break, but no longer goes against the floors')
        loops = [loop for loop in class_loops(options.root) if not any(loop <= given for given, _ in LOOPS)]
        for loop in loops:
            print('classes include each other in a loop no one gives: ' + ', '.join(sorted(loop)))
        return 1 if unexplained or gone or wrong or stale or loops else 0
    for (a, b), includes in sorted(edges.items()):
        print(f'{a} -> {b} ({len(includes)})')
        if options.verbose:
            for include in includes:
                print('    ' + include)
    circle = on_circle(edges)
    print('on a circle: ' + (', '.join(f'{a} -> {b}' for a, b in circle) or 'none'))
    wrong = against_floors(edges)
    print('against the floors: ' + (', '.join(f'{a} -> {b}' for (a, b), _, _ in wrong) or 'none'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
