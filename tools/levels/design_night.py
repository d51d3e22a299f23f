"""The night world ("4thScene", levels 16 to 20): its level table and recycling rules as the runner
has them (src/worlds/nightmode.cpp), the shapes of the four platforms (in each platform's own
coordinates), what stands on them, the static ground at the start, and the scene around them.

Heights are above the base ground, whose top is at world y -10 (platform local y 1).

The level table puts the platforms at very different distances from each other (55 to 118
units), so they overlap a lot; the track is the union of their ground. The spans (A -30..78,
B -14..84, C -2..106, D -15..94.5) keep the overlaps small and keep every platform out of sight
while it is moved, and each platform is laid out so that overlaps never clash: the left end of
every platform is a flat run-in without obstacles, raised ground or roofs (A -30..2, B -14..14,
C -2..23, D -15..21; a hole there is filled by the ground over it), and the stretches that carry
a goal in some level are flat too (A 50..78 for levels 18 and 19, C 94..106 for level 16,
D 56..94.5 for levels 17 and 20). Everything else is the platform's own: its holes, steps,
roofs, cats and the robot. `python3 design_night.py` lists the run-in coins that made way for
another platform's coins and what the overlaps still run into."""

import sys

import parts
from parts import r, sprite

NAME = 'night'
SCENE = '4thScene'
RUNNER = 'nightmode'
SPEED = 6.0
CAMERA_START = -14.0
CAMERA_STOP = 5
PLATFORM_GATE = 10

LEVELS = {
    16: dict(P=dict(A=12, B=102, C=183, D=279.5), G=dict(A=57.6, B=156.5, C=250), home=547,
             rules=[('A', 250, 'D', 115), ('C', 200, 'A', 55), ('D', 250, 'C', 115)],
             gap_rules=[('B', 150, 'D', 67.5), ('C', 150, 'C', 65.3), ('A', 400, 'C', 75.6)],
             gun=(273, -8), star=(181, -7.5), heart=(250, -7.6)),
    17: dict(P=dict(A=208.3, B=10.4, C=275, D=102.3), G=dict(A=160, B=64.5, C=254.2), home=629,
             rules=[('B', 100, 'C', 92), ('A', 200, 'B', 101), ('D', 350, 'A', 96)],
             gap_rules=[('B', 300, 'B', 55), ('C', 200, 'A', 46), ('A', 300, 'A', 56)],
             gun=(84, -9), star=(303, -5.7), heart=(331, -6)),
    18: dict(P=dict(A=300, B=106.2, C=-4.5, D=182), G=dict(A=60, B=251.5, C=150.5), home=619,
             rules=[('C', 150, 'A', 76), ('D', 250, 'C', 85), ('A', 150, 'D', 90)],
             gap_rules=[('A', 200, 'A', 46), ('B', 300, 'D', 68)],
             gun=(177, -9), star=(277, -9), heart=(313, -9)),
    19: dict(P=dict(A=300, B=196, C=83, D=3.4), G=dict(A=149.2, B=251.5, C=62), home=657,
             rules=[('C', 220, 'A', 55), ('B', 200, 'C', 92.6), ('D', 450, 'B', 65.3), ('A', 250, 'D', 89)],
             gap_rules=[],
             gun=(29, -5.5), star=(199, -5.7), heart=(-2, -9)),
    20: dict(P=dict(A=103, B=11, C=169.2, D=287), G=dict(A=54, B=248, C=149), home=651,
             rules=[('B', 100, 'D', 107.6), ('A', 300, 'B', 104), ('D', 200, 'A', 67)],
             gap_rules=[('A', 250, 'D', 58.7), ('B', 150, 'B', 56.1)],
             gun=(271, -7.6), star=(149, -7.2), heart=(383, -9)),
}

BASE_LOCAL = 1.0   # platform local y of the base ground's top (platforms stand at y -11)
BASE_WORLD = -10.0


ROW_STEP = 2.0


def row(x0, n, h=1.0, step=ROW_STEP):
    """n coins in a row from x0, their centres h above the ground."""
    return [(x0 + i * step, h) for i in range(n)]


def arc(x0, x1, h=0.0):
    """Three coins over a hole from x0 to x1 whose edges stand h high: a jump picks them up."""
    m = (x0 + x1) / 2
    return [(x0 + 0.5, h + 2.6), (m, h + 3.1), (x1 - 0.5, h + 2.6)]


# Each platform: ground segments (x0, x1, height); a hole is where two segments do not meet.
# Roofs: (kind, x0, x1, height of the block's underside, thickness). Coins: (x, height of the
# coin's centre). Cats stand on spots of their own (the runner puts a cat at (0, -0.1, 0) under
# its spot); the robot's group stands at (45, 2.5) on D.
PLATFORMS = {
    # A: a hole on the run-in, a cat, a hole, two steps up to a ledge and a drop over a second
    # hole, a mound, then a flat run with a hole that carries the goal of levels 18 and 19.
    'A': dict(name='night_platform1',
              ground=[(-30, -6, 0), (-2.5, 17, 0), (20.5, 26, 0), (26, 31, 1.1), (31, 37, 2.2),
                      (40.5, 43, 0), (43, 48, 1.2), (48, 60.5, 0), (64, 78, 0)],
              roofs=[],
              cats={'obstacle_cat1': 8},
              coins=row(-26, 3) + row(-18, 3) + row(-11, 3) + arc(-6, -2.5) + row(-1, 2) +
              [(6, 2.4), (8, 3.0), (10, 2.4)] + row(13, 2) + arc(17, 20.5) + row(22, 2) +
              row(27.5, 2, 2.1) + row(32.5, 3, 3.2, 1.7) + [(39, 3.8)] + row(44, 3, 2.2) + row(50, 3) +
              arc(60.5, 64) + row(66, 3) + row(74, 3, 1.0, 1.5)),
    # B: a hole on the run-in, two cats, a hole, a low roof over a flat run that ends at a step
    # up, a hole, and a ledge to run under or jump onto.
    'B': dict(name='night_platform2',
              ground=[(-14, 5, 0), (8.5, 24, 0), (27.5, 40, 0), (40, 46, 1.2), (46, 58, 0), (62, 84, 0)],
              roofs=[('lower_roof', 31, 38, 2.25, 0.7), ('roof', 64, 70, 2.2, 0.6)],
              cats={'obstacle_cat2': 18, 'obstacle_cat3': 52},
              coins=row(-12, 3) + row(-3, 3) + arc(5, 8.5) + row(10, 2) + [(16, 2.4), (18, 3.0), (20, 2.4)] +
              arc(24, 27.5) + row(32, 3) + row(41.5, 3, 2.2, 1.5) + [(50, 2.4), (52, 3.0), (54, 2.4)] +
              arc(58, 62) + row(65, 3, 3.8) + row(65, 3) + row(74, 6)),
    # C: a hole on the run-in, a mound, a hole, a cat, a second mound, a third, a ledge to land
    # on, a hole, then the flat end that carries the goal of level 16.
    'C': dict(name='night_platform3',
              ground=[(-2, 17, 0), (20.5, 24, 0), (24, 32, 1.2), (32, 36, 0), (39.5, 50, 0), (50, 58, 1.1),
                      (58, 60, 0), (60, 65, 1.1), (65, 84, 0), (87.5, 106, 0)],
              roofs=[('roof', 70, 78, 2.2, 0.6)],
              cats={'obstacle_cat4': 44},
              coins=row(0, 3) + row(6, 3) + row(12, 2) + arc(17, 20.5) + [(22, 1.0)] + row(25, 4, 2.2) +
              arc(36, 39.5) + [(42, 2.4), (44, 3.0), (46, 2.4)] + row(51, 4, 2.1) + row(61, 3, 2.1) +
              row(71, 4, 3.8) + row(71, 4) + arc(84, 87.5) + row(90, 3) + row(100, 3)),
    # D: a hole on the run-in, a mound, then the robot on a long flat stretch (its laser flies 12
    # units to the left), a hole, and the flat end with a hole that carries the goals of levels
    # 17 and 20.
    'D': dict(name='night_platform4',
              ground=[(-15, 9, 0), (12.5, 22, 0), (22, 30, 1.2), (30, 56, 0), (59.5, 72, 0), (75.5, 94.5, 0)],
              roofs=[],
              cats={},
              coins=row(-13, 3) + row(-3, 3) + row(3, 3) + arc(9, 12.5) + row(14, 4) + row(23, 4, 2.2) +
              row(32, 4) + [(43.5, 3.6), (45, 3.9), (46.5, 3.6)] + row(50, 3) + arc(56, 59.5) +
              row(62, 4, 1.0, 3.0) + arc(72, 75.5) + row(78, 6, 1.0, 3.0)),
}
ROBOT_AT = (45, 2.5, -0.1)  # the group "Robot" under D, as the runner resets it

# Restore positions of the obstacles under their platforms (local x, y, z), as the runner sets
# them; a cat's x is its spot's.
OBSTACLES = {name: (k, x, -0.1, 0) for k, p in PLATFORMS.items() for name, x in p['cats'].items()}
OBSTACLES['obstacle_robot'] = ('D',) + ROBOT_AT

# Ground that stays put in every level: the start area.
STATIC_GROUND = [(-44, -6, 0)]
STATIC_COINS = row(-16, 3)

STAR = None  # the level table places the star


# The flat run-ins at the left ends. Where one lies under another platform's coins in some
# level, its own coins there make way, so that no coin is drawn over another: each is lifted
# (the runner, 1.9 tall, still picks up a coin 2 high without jumping), else moved along its
# ground a little, else left out. A coin first tries what its left neighbour did, so rows stay
# rows. PLATFORMS is rewritten with the coins so placed: the scene and check.py both read it.
RUN_IN = dict(A=2, B=14, C=23, D=21)
LIFTS = (2.0, 1.8)                # coin heights over a run-in's ground, above a row at 1
SHIFTS = (0.5, -0.5, 1.0, -1.0)
COIN_SIZE = 0.8
MADE_WAY = []                     # (platform, designed coin, its place or None), for the listing


def _met(level, pl, coin_lists):
    """(world x, height, platform, index) of every coin the runner meets in the level."""
    from check import RUNNER_LEAD
    stop = LEVELS[level]['home'] - CAMERA_STOP
    return [(px + cx, ch, k, i) for k, seq in pl['P'].items() for px, c0, c1 in seq
            for i, (cx, ch) in enumerate(coin_lists[k]) if c0 <= min(px + cx + RUNNER_LEAD, stop) < c1]


def one_over_the_other(a, b):
    return a[2] != b[2] and abs(a[0] - b[0]) < COIN_SIZE and abs(a[1] - b[1]) < COIN_SIZE


def _make_way():
    from check import RUNNER_LEAD, platforms_at, surface_at
    from track import placements
    world = sys.modules[__name__]
    pls = {level: placements(world, level) for level in LEVELS}
    lists = {k: list(p['coins']) for k, p in PLATFORMS.items()}
    near = lambda x, h, ox, oh: abs(ox - x) < COIN_SIZE and abs(oh - h) < COIN_SIZE

    def others(level, k):
        """The coins not of k that the runner meets in the level, at world x."""
        pl = pls[level]
        yield from STATIC_COINS
        for q, seq in pl['P'].items():
            if q != k:
                yield from ((px + cx, ch) for px, c0, c1 in seq for cx, ch in filter(None, lists[q])
                            if c0 <= min(px + cx + RUNNER_LEAD, LEVELS[level]['home'] - CAMERA_STOP) < c1)

    def blocked(k, i, x, h):
        """Whether a coin of k at local (x, h) would be drawn over another coin, in the ground or in a
        roof where the runner meets it in some level."""
        if any(j != i and c and near(x, h, *c) for j, c in enumerate(lists[k])):
            return True
        for level, d in LEVELS.items():
            pl, stop = pls[level], d['home'] - CAMERA_STOP
            for px, c0, c1 in pl['P'][k]:
                wx = px + x
                if not c0 <= min(wx + RUNNER_LEAD, stop) < c1:
                    continue
                ground, _ = surface_at(world, level, wx, pl)
                if ground is not None and h - COIN_SIZE / 2 < ground:
                    return True
                cam = max(CAMERA_START, min(wx + RUNNER_LEAD, stop))
                if any(q != k and qx + a - COIN_SIZE / 2 < wx < qx + b + COIN_SIZE / 2 and
                       under - COIN_SIZE / 2 < h < under + thick + COIN_SIZE / 2
                       for q, qx in platforms_at(world, level, pl, cam)
                       for kind, a, b, under, thick in PLATFORMS[q]['roofs']):
                    return True
                if any(near(wx, h, ox, oh) for ox, oh in others(level, k)):
                    return True
        return False

    def ground_under(k, x):
        return next((h for a, b, h in PLATFORMS[k]['ground'] if a + COIN_SIZE / 2 <= x <= b - COIN_SIZE / 2), None)

    for k in PLATFORMS:
        last = None  # (designed x, how) of the last coin of k that made way
        for i, (x, h) in enumerate(PLATFORMS[k]['coins']):
            if x >= RUN_IN[k] or not blocked(k, i, x, h):
                continue
            ways = [(0, lift) for lift in LIFTS if lift > h] + [(dx, h) for dx in SHIFTS]
            ways += [(dx, lift) for lift in LIFTS if lift > h for dx in SHIFTS]
            if last and 0 < x - last[0] <= ROW_STEP:
                ways.insert(0, last[1])
            lists[k][i] = None
            for dx, nh in ways:
                if (dx == 0 or ground_under(k, x + dx) == ground_under(k, x)) and not blocked(k, i, x + dx, nh):
                    lists[k][i], last = (x + dx, nh), (x, (dx, nh))
                    break
            MADE_WAY.append((k, (x, h), lists[k][i]))
    for k, p in PLATFORMS.items():
        p['coins'] = [c for c in lists[k] if c]


_make_way()


# --- The scene ------------------------------------------------------------------------------

PLATFORM_Y = -11.0
TILE = 12.0                # world width of one repeat of the ground picture
CAT = dict(texture='night_cat', size=[0.5, 0.5], collider=[1.0, 0.9])
CAT_SCALE = [230, 1, 230]
ROBOT = dict(texture='night_obstacle2', size=[0.64, 0.62], collider=[1.1, 1.6])
ROBOT_SCALE = [250, 1, 315]
LASER_START = (-0.9, -0.8, 0.15)  # under the group: the tip of the robot's arm, behind the ground
CAMERA = (-14.0, -5.2)
SKY_COLOUR = [0.05, 0.07, 0.2]
MOONLIT = [0.7, 0.74, 1.0, 1]  # roofs in the moonlight
MOUNTAIN_X = (-20.0, -4.0)        # 16 apart; the recycling keeps them so


def ground_pieces(prefix, segments):
    return parts.ground_pieces(prefix, segments, BASE_LOCAL, 'night_platform', TILE)


def cat(name, ground_h):
    return parts.obstacle(name, 'obst1', CAT, (0, -0.1, 0), ground_h, BASE_LOCAL, scale=CAT_SCALE,
                          clips=['Anim_cat'])


def robot(ground_h):
    """The robot's group: the robot standing on the ground, and its laser, which its clip fires
    from the arm to the left and brings back under the ground."""
    x, y, z = ROBOT_AT
    bot = parts.obstacle('obstacle_robot', 'obst2', ROBOT, (0, 0, 0), ground_h, BASE_LOCAL - y,
                         scale=ROBOT_SCALE, clips=['Anim_robot'])
    laser = {'name': 'lazer', 'tag': 'obst2', 'layer': 'Obstacle', 'position': list(LASER_START),
             'scale': [100, 1, 100],
             'components': [{'type': 'BoxCollider', 'size': [1.1, 0.3]},
                            {'type': 'Animation', 'clips': ['Anim_lazer']},
                            sprite('night_laser', (1.4, 0.5), 4)]}
    return {'name': 'Robot', 'position': [x, y, z], 'children': [bot, laser]}


def platform(letter):
    p = PLATFORMS[letter]
    on = lambda x: parts.surface(p['ground'], x)  # the ground's height under x
    # The ground, and the pit seen through its holes.
    kids = ground_pieces('ground', p['ground'])
    kids.append(parts.pit('pit', p['ground'][0][0] - 6, p['ground'][-1][1] + 6, BASE_LOCAL - 0.25))
    kids += [{'name': name.replace('obstacle_', '') + '_spot', 'position': [sx, 0, 0],
              'children': [cat(name, on(sx))]} for name, sx in p['cats'].items()]
    if letter == 'D':
        kids.append(robot(on(ROBOT_AT[0])))
    for i, (kind, a, b, under, thick) in enumerate(p['roofs']):
        block = parts.roof('%s%d' % (kind, i), kind, a, b, under, thick, BASE_LOCAL)
        block['components'][1]['color'] = MOONLIT
        kids.append(block)
    for i, (x, h) in enumerate(p['coins']):
        kids.append(parts.coin('coin_%s%d' % (letter, i), x, BASE_LOCAL + h))
    start = LEVELS[16]['P'][letter]
    return {'name': p['name'], 'position': [start, PLATFORM_Y, 0], 'children': kids}


# The backdrop moves with the camera; its clip "Anim_Background" animates the children named
# here (twinkling stars, drifting clouds, mist and fireflies), so their names and places are
# the clip's too.
TWINKLES = [(-9.5, 5.6), (-4.2, 4.1), (1.8, 6.2), (6.6, 3.4), (10.4, 5.0), (-12.0, 2.8)]
CLOUDS = [(-6.0, 3.6, 5.5), (7.0, 1.6, 4.5)]  # x, y, width
FIREFLIES = [(-8.0, -4.6), (-1.5, -4.2), (5.0, -4.8), (10.5, -4.4)]


def deco(name, at, texture, size, order, colour=None, tiling=None):
    """A picture of the backdrop at `at` (x, y, z) under it."""
    look = sprite(texture, size, order, tiling)
    if colour:
        look['color'] = colour
    return {'name': name, 'position': list(at), 'scale': [100, 1, 100], 'components': [look]}


def backdrop():
    kids = [deco('sky', (0, 0, 10), 'night_sky', (30, 15), -20)]
    kids += [deco('twinkle%d' % (i + 1), (x, y, 9), 'star_power', (0.32, 0.32), -19, [1, 1, 0.9, 0.9])
             for i, (x, y) in enumerate(TWINKLES)]
    kids += [deco('cloud%d' % (i + 1), (x, y, 8), 'snow_cloud', (w, w / 2), -18, [0.42, 0.46, 0.72, 0.5])
             for i, (x, y, w) in enumerate(CLOUDS)]
    kids.append(deco('hills', (0, -3.2, 0), 'night_background', (34, 8.5), -10))
    kids.append(deco('mist', (0, -3.9, -1), 'rain_fog', (34, 2.4), -9, [0.62, 0.66, 1.0, 0.32], (4, 1)))
    kids += [deco('firefly%d' % (i + 1), (x, y, -2), 'snow_iceball', (0.16, 0.16), -8, [1, 0.95, 0.45, 0.95])
             for i, (x, y) in enumerate(FIREFLIES)]
    return {'name': 'night_background', 'position': [CAMERA[0], CAMERA[1], 30],
            'components': [{'type': 'Animation', 'clips': ['Anim_Background']}], 'children': kids}


def mountains():
    # Behind the hills, so only their tops show. Narrow and drawn a unit right of their own x, so
    # that neither the one leaving on the left nor the one coming in on the right is seen move.
    return [{'name': 'mountain%d' % (i + 1), 'position': [x, BASE_WORLD + 3.4, 34],
             'children': [{'name': 'peak', 'position': [1, 0, 0], 'scale': [100, 1, 100],
                           'components': [sprite('night_mountain', (7, 5.25), -15)]}]}
            for i, x in enumerate(MOUNTAIN_X)]


def gaps():
    # Pits, drawn behind the ground: seen only through holes.
    top = PLATFORM_Y + BASE_LOCAL - 0.25
    return [{'name': name, 'position': [LEVELS[16]['G'][letter], y, 0],
             'children': [parts.pit('pit', -2, 2, top - y)]}
            for name, letter, y in (('night_gap12', 'A', -5.82), ('night_gap23', 'B', -4.07),
                                    ('night_gap34', 'C', -7.6))]


def static_ground():
    kids = ground_pieces('start', STATIC_GROUND)
    kids += [parts.coin('coin_start%d' % i, x, BASE_LOCAL + h)
             for i, (x, h) in enumerate(STATIC_COINS)]
    return {'name': 'track', 'position': [0, PLATFORM_Y, 0], 'children': kids}


def scene():
    objs = [parts.camera(CAMERA[0], CAMERA[1], SKY_COLOUR)]
    objs.append(backdrop())
    objs += mountains()
    objs.append(static_ground())
    objs += [platform(k) for k in 'ABCD']
    objs += gaps()
    lv = LEVELS[16]
    for kind in ('gun', 'heart', 'star'):
        objs.append({'prefab': 'PowerUp_' + kind, 'position': [lv[kind][0], lv[kind][1], 0]})
    # The house stands on the ground: its box is 4 high around the group's y - 1.3.
    objs.append(parts.goal('snow_home', lv['home'], -6.7, box_y=r(BASE_WORLD + 2 + 6.7)))
    objs.append(parts.character(RUNNER, y=BASE_WORLD + 0.96))
    # The night runner has no mainMenu2: the replay page's menu button calls mainMenu.
    objs.append({'prefab': 'WorldUI', 'overrides': {'replayPage/btn_menu': {
        'components': {'Button': {'onClick': {'target': 'character', 'handler': 'mainMenu'}}}}}})
    return {'objects': objs}


# --- Overlaps --------------------------------------------------------------------------------

def clashes():
    """What one platform's coins and roofs and the level's power-ups run into on the ground and
    roofs of the other platforms lying there in some level (check.py sees only the ground)."""
    from check import RUNNER_LEAD, platforms_at
    from track import placements
    world = sys.modules[__name__]
    kept = {k: p['coins'] for k, p in PLATFORMS.items()}
    out = []
    for level, d in sorted(LEVELS.items()):
        pl = placements(world, level)
        say = lambda what, *args: out.append(('level %d: ' + what) % ((level,) + args))

        def solids(x, but=None):
            """(platform, x0, x1, bottom, top, roof?) of what lies at x when the runner is there."""
            cam = max(CAMERA_START, min(x + RUNNER_LEAD, d['home'] - CAMERA_STOP))
            for k, px in platforms_at(world, level, pl, cam):
                if k != but:
                    yield from ((k, px + a, px + b, -9.0, h, False) for a, b, h in PLATFORMS[k]['ground'])
                    yield from ((k, px + a, px + b, under, under + thick, True)
                                for kind, a, b, under, thick in PLATFORMS[k]['roofs'])

        met = sorted(_met(level, pl, kept))
        for x, h, k, i in met:
            for q, a, b, lo, hi, roof in solids(x, but=k):
                if a - 0.4 < x < b + 0.4 and lo - 0.4 < h < hi + 0.4:
                    say('coin of %s at %g (h %g) in %s', k, x, h, q)
        for m, n in zip(met, met[1:]):
            if one_over_the_other(m, n):
                say('coins of %s and %s one over the other at %g', m[2], n[2], m[0])
        for k, seq in pl['P'].items():
            for px, c0, c1 in seq:
                for kind, a, b, under, thick in PLATFORMS[k]['roofs']:
                    x0, x1 = px + a, px + b
                    if c0 <= min(x0 + RUNNER_LEAD, d['home'] - CAMERA_STOP) < c1:
                        for q, ga, gb, lo, hi, roof in solids((x0 + x1) / 2, but=k):
                            if ga < x1 and gb > x0 and lo < under and under - hi < 2.05:
                                say('%s of %s at %g..%g over %s %g high', kind, k, x0, x1, q, hi)
        for item in ('gun', 'heart', 'star'):
            ix, iy = d[item]
            for q, a, b, lo, hi, roof in solids(ix):
                if roof and a - 0.45 < ix < b + 0.45 and lo - 0.45 < iy - BASE_WORLD < hi + 0.45:
                    say('%s at %g in a roof of %s', item, ix, q)
    return out


if __name__ == '__main__':
    for k, (x, h), to in MADE_WAY:
        print('coin of %s at %g (h %g) %s' % (k, x, h, 'left out' if to is None else 'to %g (h %g)' % to))
    print('\n'.join(clashes()) or 'no clashes')
