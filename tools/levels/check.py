"""Prints, for each level, the track as the runner meets it: ground runs with their heights and
owners, holes, obstacles and power-ups, from the design and the recycling rules."""

import sys

from design import OBSTACLES, PLATFORMS, STATIC_GROUND, STAR
from track import LEVELS, placements

SKIN = 0.5
TREE_HALF = 1.36  # half the drawn height of an obstacle


def surface_at(level, x, pl):
    home = LEVELS[level]['home']
    cam = max(-14.0, min(x + 6, home - 4))
    best, owners = None, []
    for k, seq in pl.items():
        if k == 'gapB':
            continue
        for px, c0, c1 in seq:
            if c0 <= cam < c1 or (c1 == home - 4 and cam >= c1 and c0 <= cam):
                for a, b, h in PLATFORMS[k]['ground']:
                    if a <= x - px <= b:
                        owners.append(k)
                        best = h if best is None else max(best, h)
    for a, b, h in STATIC_GROUND:
        if a <= x <= b:
            owners.append('S')
            best = h if best is None else max(best, h)
    return best, ''.join(sorted(set(owners)))


def check(level, verbose=True):
    pl = placements(level)
    d = LEVELS[level]
    runs, x, prev, start = [], -30.0, None, -30.0
    while x <= d['home'] + 3:
        key = surface_at(level, x, pl)
        if key != prev:
            if prev is not None:
                runs.append((start, x, prev))
            prev, start = key, x
        x = round(x + 0.25, 2)
    runs.append((start, x, prev))
    problems = []
    line = []
    for i, (a, b, (h, own)) in enumerate(runs):
        if h is None:
            w = b - a
            line.append('  HOLE %g..%g (%.2f)' % (a, b, w))
            if w > 5.5:
                problems.append('hole %.2f wide at %g' % (w, a))
        else:
            line.append('  %g..%g h%g %s' % (a, b, h, own))
            if i > 0 and runs[i - 1][2][0] is not None and h - runs[i - 1][2][0] > 2.3:
                problems.append('step up %.2f at %g' % (h - runs[i - 1][2][0], a))
    # Obstacles the runner meets.
    obs = []
    for name, (k, lx, ly, lz) in OBSTACLES.items():
        for px, c0, c1 in pl[k]:
            wx = px + lx
            if c0 <= wx + 6 < c1:
                own = [h for a, b, h in PLATFORMS[k]['ground'] if a <= lx <= b]
                s, owners = surface_at(level, wx, pl)
                obs.append((wx, name, own[0] if own else None, s, owners))
    obs.sort()
    for wx, name, own, s, owners in obs:
        if own is None:
            problems.append('%s at %g over no ground of its own' % (name, wx))
        elif s is not None and s > own + 0.01:
            problems.append('%s at %g buried by %s (%g > %g)' % (name, wx, owners, s, own))
    items = [('gun',) + d['gun'], ('heart',) + d['heart']]
    sk, sx, sh = STAR
    for px, c0, c1 in pl[sk]:
        if c0 <= px + sx + 6 < c1:
            items.append(('star', px + sx, -10.4 + sh))
    for name, ix, iy in items:
        s, own = surface_at(level, ix, pl)
        rel = None if s is None else iy - (-10.4 + s)
        items_line = '  %s at %g y %g: ground %s (%s), %.2f above' % (name, ix, iy, s, own, rel if rel is not None else -99)
        line.append(items_line)
        if rel is None or rel < 0.3 or rel > 4.5:
            problems.append('%s at %g: %s above ground' % (name, ix, rel))
    gaps = [('gapA', d['G']['A']), ('gapC', d['G']['C'])] + [('gapB', x) for x, c0, c1 in pl['gapB'] if c0 <= x + 6 < c1]
    for g, gx in gaps:
        s, own = surface_at(level, gx, pl)
        line.append('  %s at %g: %s' % (g, gx, 'over a hole' if s is None else 'hidden under %s' % own))
    if verbose:
        print('level %d' % level)
        print('\n'.join(line))
        for wx, name, own, s, owners in obs:
            print('  obstacle %-17s at %7.2f on h%s' % (name, wx, own))
    for p in problems:
        print('  PROBLEM level %d: %s' % (level, p))
    return problems


if __name__ == '__main__':
    levels = [int(a) for a in sys.argv[1:]] or list(range(11, 16))
    bad = sum(len(check(lv)) for lv in levels)
    sys.exit(1 if bad else 0)
