#!/usr/bin/env python3
"""Prints, for each level of a world, the track as the runner meets it: ground runs with their
heights and owners, holes, obstacles, power-ups and gap pieces, from the world's design and its
recycling rules, and flags what a runner cannot get past.

    python3 tools/levels/check.py WORLD [LEVEL...]

A world's design (design_<world>.py) gives, besides the tables track.py reads:
    PLATFORMS      letter -> dict(ground=[(x0, x1, height)], ...) in platform coordinates
    OBSTACLES      scene name -> (platform letter, x, y, z): where its reset puts it under the
                   platform (x, y, z being those of the object placed)
    STATIC_GROUND  [(x0, x1, height)] in world x: ground that is there in every level
    STAR           (platform letter, x, height) for a star that rides on a platform, or None
    BASE_WORLD     world y of the base ground's top (heights count from it)
"""

import sys

import worlds
from track import placements

RUNNER_LEAD = 6          # the camera runs this far ahead of the runner
MAX_HOLE_AT_6 = 5.5      # the widest hole two jumps clear at 6 units a second
MAX_STEP_UP = 2.3        # the highest step a single jump gets onto
ITEM_HEIGHT = (0.3, 4.5)  # a power-up's centre above the ground under it, to be reachable


def platforms_at(world, level, pl, cam):
    """(letter, x) of every platform placement that holds at camera x `cam`."""
    stop = world.LEVELS[level]['home'] - world.CAMERA_STOP
    for k, seq in pl['P'].items():
        for px, c0, c1 in seq:
            if c0 <= cam < c1 or (c1 == stop and cam >= c1 and c0 <= cam):
                yield k, px


def surface_at(world, level, x, pl):
    home = world.LEVELS[level]['home']
    cam = max(world.CAMERA_START, min(x + RUNNER_LEAD, home - world.CAMERA_STOP))
    best, owners = None, []
    for k, px in platforms_at(world, level, pl, cam):
        for a, b, h in world.PLATFORMS[k]['ground']:
            if a <= x - px <= b:
                owners.append(k)
                best = h if best is None else max(best, h)
    for a, b, h in world.STATIC_GROUND:
        if a <= x <= b:
            owners.append('S')
            best = h if best is None else max(best, h)
    return best, ''.join(sorted(set(owners)))


def check(world, level, verbose=True):
    pl = placements(world, level)
    d = world.LEVELS[level]
    max_hole = MAX_HOLE_AT_6 * world.SPEED / 6
    runs, x, prev, start = [], world.CAMERA_START - 16, None, world.CAMERA_START - 16
    while x <= d['home'] + 3:
        key = surface_at(world, level, x, pl)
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
            if w > max_hole:
                problems.append('hole %.2f wide at %g' % (w, a))
        else:
            line.append('  %g..%g h%g %s' % (a, b, h, own))
            if i > 0 and runs[i - 1][2][0] is not None and h - runs[i - 1][2][0] > MAX_STEP_UP:
                problems.append('step up %.2f at %g' % (h - runs[i - 1][2][0], a))
    # Obstacles the runner meets.
    obs = []
    for name, (k, lx, ly, lz) in world.OBSTACLES.items():
        for px, c0, c1 in pl['P'][k]:
            wx = px + lx
            if c0 <= wx + RUNNER_LEAD < c1:
                own = [h for a, b, h in world.PLATFORMS[k]['ground'] if a <= lx <= b]
                s, owners = surface_at(world, level, wx, pl)
                obs.append((wx, name, own[0] if own else None, s, owners))
    obs.sort()
    for wx, name, own, s, owners in obs:
        if own is None:
            problems.append('%s at %g over no ground of its own' % (name, wx))
        elif s is not None and s > own + 0.01:
            problems.append('%s at %g buried by %s (%g > %g)' % (name, wx, owners, s, own))
    items = [(n,) + d[n] for n in ('gun', 'heart', 'star') if n in d]
    star = getattr(world, 'STAR', None)
    if star:
        sk, sx, sh = star
        for px, c0, c1 in pl['P'][sk]:
            if c0 <= px + sx + RUNNER_LEAD < c1:
                items.append(('star', px + sx, world.BASE_WORLD + sh))
    for name, ix, iy in items:
        s, own = surface_at(world, level, ix, pl)
        rel = None if s is None else iy - (world.BASE_WORLD + s)
        line.append('  %s at %g y %g: ground %s (%s), %.2f above' %
                    (name, ix, iy, s, own, rel if rel is not None else -99))
        if rel is None or rel < ITEM_HEIGHT[0] or rel > ITEM_HEIGHT[1]:
            problems.append('%s at %g: %s above ground' % (name, ix, rel))
    for g, seq in sorted(pl['G'].items()):
        for gx, c0, c1 in seq:
            if c0 <= gx + RUNNER_LEAD < c1:
                s, own = surface_at(world, level, gx, pl)
                line.append('  gap%s at %g: %s' % (g, gx, 'over a hole' if s is None else 'hidden under %s' % own))
    if verbose:
        print('level %d' % level)
        print('\n'.join(line))
        for wx, name, own, s, owners in obs:
            print('  obstacle %-17s at %7.2f on h%s' % (name, wx, own))
    for p in problems:
        print('  PROBLEM level %d: %s' % (level, p))
    return problems


if __name__ == '__main__':
    if not sys.argv[1:]:
        raise SystemExit('usage: check.py WORLD [LEVEL...] (WORLD one of %s)' % ', '.join(worlds.NAMES))
    w = worlds.load(sys.argv[1])
    levels = [int(a) for a in sys.argv[2:]] or sorted(w.LEVELS)
    bad = sum(len(check(w, lv)) for lv in levels)
    sys.exit(1 if bad else 0)
