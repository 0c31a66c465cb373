#!/usr/bin/env python3
"""The include arrows between the folders of Classes/.

Prints each arrow (folder -> folder) with the number of includes behind it and names the arrows
that lie on a circle. With --verbose it lists the includes of each arrow. With --check it compares
the arrows with those that the folders' README files allow (bullets of the form
"- `from` → `to`: why") and fails on an arrow that no README gives, or on a given one that no
longer exists, so that a new dependency between folders is a decision written down.
"""
import argparse
import collections
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'Classes')
INCLUDE = re.compile(r'\s*#\s*include\s*"([^"]+)"')
GIVEN = re.compile(r'^- `([\w/]+)` → `([\w/]+)`')


def folder_of(rel):
    parts = rel.split(os.sep)
    if parts[0] == 'scenes' and len(parts) > 2:
        return 'scenes/' + parts[1]
    if parts[0] == 'levels' and len(parts) > 2 and parts[1] == 'catalogue':
        return 'levels/catalogue'
    return parts[0]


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

    def reaches(start, goal):
        seen, todo = set(), [start]
        while todo:
            node = todo.pop()
            if node == goal:
                return True
            if node not in seen:
                seen.add(node)
                todo.extend(graph[node])
        return False

    return sorted(e for e in edges if reaches(e[1], e[0]))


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
        return 1 if unexplained or gone else 0
    for (a, b), includes in sorted(edges.items()):
        print(f'{a} -> {b} ({len(includes)})')
        if options.verbose:
            for include in includes:
                print('    ' + include)
    circle = on_circle(edges)
    print('on a circle: ' + (', '.join(f'{a} -> {b}' for a, b in circle) or 'none'))
    return 0


if __name__ == '__main__':
    sys.exit(main())
