#!/usr/bin/env python3
"""Fails when a source under src/ (or server/) includes a folder that its layer must not use,
and names each such include as file:line, from folder, to folder, and the rule. The layers and
the reasons for them are written down in docs/ARCHITECTURE.md; this table is the same list.

    python3 tools/checks/layers.py           # check; prints the include edges between game folders
    python3 tools/checks/layers.py --edges   # also every edge between folders, with its count
"""

import os
import re
import sys
from collections import Counter

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..'))

GAME = ('runner', 'worlds', 'frontend', 'leaderboard', 'ads')

# Folder -> the folders it may include besides itself. 'platform' stands for every platform/
# folder but the desktop backend platform/sdl, which only app/ and platform/sdl use.
MAY_INCLUDE = {
    'app': {'*'},
    'runner': {'state', 'protocol', 'platform'},
    'worlds': {'runner', 'state', 'protocol', 'platform'},
    'frontend': {'state', 'protocol', 'platform'},
    'leaderboard': {'state', 'protocol', 'platform'},
    'ads': {'state', 'protocol', 'platform'},
    'state': {'protocol', 'platform'},
    # What the game and its server agree on: the standard library only.
    'protocol': set(),
    'server': {'protocol', 'platform'},
    'platform': {'platform'},
    'platform/sdl': {'platform', 'platform/sdl'},
}

# System headers of the backends, by the folders that may use them. Game code reaches SDL, curl,
# SQLite and the server's libraries only through platform/ interfaces.
SYSTEM = [
    (re.compile(r'^SDL'), {'platform/sdl', 'app'}, 'SDL'),
    (re.compile(r'^curl/'), {'platform/net'}, 'libcurl'),
    (re.compile(r'^sqlite3\.h$'), {'platform/settings', 'server'}, 'SQLite'),
    (re.compile(r'^microhttpd\.h$'), {'server'}, 'libmicrohttpd'),
    (re.compile(r'^(libpq-fe\.h|postgresql/)'), {'server'}, 'libpq'),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def folder_of(rel):
    """'src/runner/RunnerCore.h' -> 'runner'; 'src/platform/sdl/x.h' -> 'platform/sdl'."""
    parts = rel.split('/')
    if parts[0] == 'server':
        return 'server'
    if parts[0] != 'src' or len(parts) < 3:
        return None
    if parts[1] == 'platform':
        return 'platform/' + parts[2] if len(parts) > 3 else None
    return parts[1]


def target_of(path, inc):
    """The folder a quoted include reaches, or None for one outside the checked tree."""
    here = os.path.normpath(os.path.join(os.path.dirname(path), inc))
    if os.path.exists(here):
        return folder_of(os.path.relpath(here, ROOT).replace(os.sep, '/'))
    for base in ('src', '.'):
        p = os.path.join(ROOT, base, inc)
        if os.path.exists(p):
            return folder_of(os.path.relpath(p, ROOT).replace(os.sep, '/'))
    return None


def allowed(src, dst):
    if src == dst:
        return True
    rule = MAY_INCLUDE.get(src)
    if rule is None and src.startswith('platform/'):
        rule = MAY_INCLUDE['platform']
    if '*' in rule or dst in rule:
        return True
    return 'platform' in rule and dst.startswith('platform/') and dst != 'platform/sdl'


def rule_text(src):
    rule = MAY_INCLUDE.get(src)
    if rule is None:
        rule = MAY_INCLUDE['platform']
    if not rule:
        return '%s/ may include only itself and the standard library' % src
    names = sorted(r + '/' for r in rule)
    return '%s/ may include only %s and itself' % (src, ', '.join(names))


def sources():
    for top in ('src', 'server'):
        for d, _, files in os.walk(os.path.join(ROOT, top)):
            for f in sorted(files):
                if f.endswith(('.cpp', '.h')):
                    yield os.path.join(d, f)


def main(argv):
    show_all = '--edges' in argv
    problems, edges, count = [], Counter(), 0
    for path in sources():
        rel = os.path.relpath(path, ROOT).replace(os.sep, '/')
        src = folder_of(rel)
        if src is None:
            continue
        count += 1
        if src not in MAY_INCLUDE and not src.startswith('platform/'):
            problems.append('%s: folder %s/ has no layer; add it to tools/checks/layers.py and '
                            'docs/ARCHITECTURE.md' % (rel, src))
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            for n, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, inc = m.groups()
                if kind == '<':
                    for pattern, users, lib in SYSTEM:
                        if pattern.search(inc) and src not in users:
                            problems.append('%s:%d: %s -> <%s>: only %s use %s' % (
                                rel, n, src, inc, ', '.join(sorted(u + '/' for u in users)), lib))
                    continue
                dst = target_of(path, inc)
                if dst is None or dst == src:
                    continue
                edges[(src, dst)] += 1
                if dst not in MAY_INCLUDE and not dst.startswith('platform/'):
                    problems.append('%s:%d: %s -> %s: folder %s/ has no layer' % (rel, n, src, dst, dst))
                elif not allowed(src, dst):
                    problems.append('%s:%d: %s -> %s: %s' % (rel, n, src, dst, rule_text(src)))

    game = {k: v for k, v in edges.items() if k[0] in GAME and k[1] in GAME}
    shown = edges if show_all else game
    print('include edges between %s:' % ('folders' if show_all else 'game folders'),
          sum(shown.values()))
    for (a, b), c in sorted(shown.items()):
        print('  %s -> %s: %d' % (a, b, c))
    if problems:
        print('%d includes against the layers (docs/ARCHITECTURE.md):' % len(problems))
        for p in problems:
            print('  ' + p)
        return 1
    print('layers: %d files, every include points down' % count)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
