"""The rain world ("2ndScene", levels 6 to 10): its level table and recycling rules as the runner
has them (src/worlds/rainingmode.cpp), the shapes of the four platforms (in each platform's own
coordinates), what stands on them, the static ground at the start and before the goal, and the
scene around them: a grey-blue backdrop with rain falling and now and then a gust with sheet
lightning, two fog banks and four mountains that cycle, snakes, and a spider that drops from its
tree when the runner comes near.

Heights are above the base ground, whose top is at world y -10.4 (platform local y 0.6).

The platforms' reach is set by the successions the rules make (A is followed by B, C or D about
118, 131 or 112 units on, and so on): each platform runs from its head (left) to its tail
(right) so that every successor's head meets or overlaps its tail by a few units, and the first
platform of each level meets the start ground. Heads and tails are flat base ground, so the
overlaps do not show."""

import json
import os

import parts
from parts import r, sprite

NAME = 'rain'
SCENE = '2ndScene'
RUNNER = 'rainingmode'
SPEED = 6.0
CAMERA_START = -14.0
CAMERA_STOP = 4
PLATFORM_GATE = None

LEVELS = {
    6: dict(P=dict(A=-7, B=111, C=203.6, D=263), home=610,
            rules=[('A', 150, 'D', 94.2), ('C', 150, 'A', 131.2), ('B', 300, 'C', 65.7)],
            gun=(247, -8.5), star=(168, -8.9), heart=(152, -8)),
    7: dict(P=dict(A=175.8, B=10.6, C=306.7, D=82.9), home=633,
            rules=[('B', 150, 'C', 65.3), ('A', 150, 'B', 60.8), ('D', 300, 'A', 112.2)],
            gun=(247, -8.5), star=(168, -8.9), heart=(192, -9.2)),
    8: dict(P=dict(A=256, B=90, C=24, D=163.2), home=638,
            rules=[('C', 150, 'A', 131.6), ('D', 200, 'C', 60), ('A', 150, 'D', 92.5)],
            gun=(215, -9), star=(188, -7.4), heart=(250, -9)),
    9: dict(P=dict(A=257, B=196, C=129.3, D=5), home=619,
            rules=[('D', 150, 'A', 112.7), ('B', 200, 'D', 110.9), ('C', 350, 'B', 92.2)],
            gun=(17, -6.5), star=(190, -8.9), heart=(320, -7.8)),
    10: dict(P=dict(A=71.5, B=10.6, C=201.8, D=262), home=641,
             rules=[('B', 300, 'D', 112), ('D', 150, 'B', 72.7), ('A', 350, 'D', 94.3)],
             gun=(247, -8.5), star=(227, -8.3), heart=(288, -8)),
}

BASE_LOCAL = 0.6   # platform local y of the base ground's top (platforms stand at y -11)
BASE_WORLD = -10.4

# Each platform: ground segments (x0, x1, height); a hole is where two segments do not meet.
# Coins: (x, height of the coin's centre). Every platform carries one snake at its local x 0;
# D also carries the spider, which hangs from its tree 9 units before D's snake.
PLATFORMS = {
    # A: a long run with a wet mound and two puddles, then a ledge walk.
    'A': dict(name='rain_platform1',
              ground=[(-10, 20, 0), (24, 30, 0.9), (30, 38, 1.9), (38, 44, 0.9), (44, 52, 0),
                      (56, 60, 0), (60, 80, 0.8), (80, 86, 0), (89.5, 94, 0)],
              coins=[(-7, 1), (-5, 1), (0, 2.6), (5, 1), (7, 1), (9, 1), (13, 1), (15, 1),
                     (22, 2.6), (27, 1.9), (32, 2.9), (34, 2.9), (36, 2.9), (41, 1.9), (47, 1),
                     (49, 1), (54, 2.6), (58, 1), (61.5, 1.8), (64.5, 1.8), (69, 1.8), (72, 1.8),
                     (75, 1.8), (78, 1.8), (83, 1), (87.7, 2.6), (91, 1)],
              obstacles=['obstacle_Snake1']),
    # B: the puddle field, holes growing wider, and a stone to stand on.
    'B': dict(name='rain_platform2',
              ground=[(-26, 8, 0), (11, 17, 0), (21, 27, 0.8), (31.5, 38, 0), (38, 44, 1.2),
                      (44, 55, 0)],
              coins=[(-23, 1), (-21, 1), (-16, 1), (-14, 1), (-10, 1), (0, 2.6), (4, 1), (6, 1),
                     (9.5, 2.6), (14, 1), (19, 2.8), (24, 1.8), (29.2, 3.2), (34, 1), (36, 1),
                     (41, 2.2), (47, 1), (49, 1), (52, 1)],
              obstacles=['obstacle_Snake2']),
    # C: stairs up to a ledge with a snake, down again and over two puddles.
    'C': dict(name='rain_platform3',
              ground=[(-40, -24, 0), (-24, -18, 1.1), (-18, 8, 2.2), (8, 14, 1.1), (14, 18, 0),
                      (22, 30, 0), (33.5, 42, 0)],
              coins=[(-37, 1), (-33, 1), (-31, 1), (-29, 1), (-26, 1), (-21, 2.1), (-15, 3.2),
                     (-13, 3.2), (-11, 3.2), (-6, 3.2), (-4, 3.2), (0, 4.8), (4, 3.2), (6, 3.2),
                     (11, 2.1), (16, 1), (20, 2.6), (24, 1), (27, 1), (31.7, 2.6), (36, 1),
                     (38, 1), (40, 1)],
              obstacles=['obstacle_Snake3']),
    # D: the spider's tree and a snake, rocks, a pond and two puddles between low stones.
    'D': dict(name='rain_platform4',
              ground=[(-20, 6, 0), (6, 12, 1.2), (12, 20, 2.2), (20, 28, 1.1), (28, 36, 0),
                      (41, 46, 0), (50, 60, 0), (60, 66, 1.2), (70, 87, 0)],
              coins=[(-18, 1), (-16, 1), (-14, 1), (-9, 3.4), (0, 2.6), (3, 1), (9, 2.2),
                     (14, 3.2), (16, 3.2), (18, 3.2), (23, 2.1), (26, 2.1), (31, 1), (33, 1),
                     (37.2, 3.0), (39.8, 3.0), (43.5, 1), (48, 2.6), (53, 1), (55, 1), (57, 1),
                     (63, 2.2), (68, 2.8), (73, 1), (75, 1), (80, 1), (82, 1), (84, 1)],
              obstacles=['obstacle_Snake4', 'obstacle_spider']),
}

# Restore positions of the obstacles under their platforms (local x, y, z), as the runner sets them.
OBSTACLES = {
    'obstacle_Snake1': ('A', 0, 0, 0), 'obstacle_Snake2': ('B', 0, -0.1, 0),
    'obstacle_Snake3': ('C', 0, -0.1, 0), 'obstacle_Snake4': ('D', 0, 0, 0),
    'obstacle_spider': ('D', 0, -0.7, 0),
}

# Ground that stays put in every level: the start area and the run-up to the goal.
STATIC_GROUND = [(-44, -14, 0), (606, 690, 0)]
STATIC_COINS = [(-17.5, 1), (-16, 1)]

# The star is placed by the level table in this world.
STAR = None


# --- The scene ------------------------------------------------------------------------------

PLATFORM_Y = -11.0
TILE = 12.0                # world width of one repeat of the ground picture
CAMERA = (-14.0, -5.5)
VIEW = (24.9, 14.0)        # the main camera's view in world units (16:9, height 14)

SNAKE_SCALE = [380, 1, 230]
SNAKE = dict(texture='rain_obstacle1', size=[0.526, 0.652], collider=[1.6, 0.9])

# The spider: its object sits at D's x 0 (the runner's reset), its body and collider 9 units
# before it, over flat ground; the clip lowers it from its branch to just above the ground.
SPIDER_SCALE = [400, 1, 280]
SPIDER_DX = -9.0
SPIDER_REST_Y = -0.7       # the reset's local y; Anim_Spider starts and ends here
SPIDER_LOW_Y = -5.15       # Anim_Spider's lowest local y: the feet 0.15 over the ground
SPIDER_SHIFT = 6.5         # body centre above the object: at rest its feet are 4.6 over the ground
SPIDER_SIZE = [0.45, 0.6]  # picture at scale 100: drawn 1.8 x 1.68
SPIDER_COLLIDER = [1.2, 0.9]
SPIDER_WEB_Y = 7.3         # D's local y of the web's centre, where the thread is tied

# Tints: everything is seen through the rain.
WET = [0.82, 0.88, 0.95, 1]
FAR = [0.7, 0.78, 0.88, 1]


def tinted(s, color):
    s['color'] = color
    return s


def ground_pieces(prefix, segments):
    out = parts.ground_pieces(prefix, segments, BASE_LOCAL, 'rain_platform', TILE)
    for col in out:
        for kid in col['children']:
            for c in kid['components']:
                tinted(c, WET)
    return out


def snake(name, at, ground):
    return parts.obstacle(name, 'obst1', SNAKE, at, parts.surface(ground, at[0]), BASE_LOCAL,
                          scale=SNAKE_SCALE, clips=['Anim_Snake'], play='Anim_Snake')


def spider_thread(y):
    """The thread's local y and length for the spider's local y: from the body's top to the web."""
    top = y + SPIDER_SHIFT + 0.29
    return (SPIDER_WEB_Y + top) / 2 - y, SPIDER_WEB_Y - top


def check_spider_clip():
    """Anim_Spider moves the spider from the reset's y down to its lowest and back, and keeps its
    thread tied to the web; its numbers have to agree with the ones here."""
    path = os.path.join(os.path.dirname(__file__), '..', '..', 'data', 'clips', 'Anim_Spider.json')
    curves = {(c.get('path', ''), c['property']): c['keys'] for c in json.load(open(path))['curves']}
    ys = curves[('', 'position.y')]
    assert ys[0]['value'] == ys[-1]['value'] == SPIDER_REST_Y, 'Anim_Spider starts and ends at the rest y'
    assert min(k['value'] for k in ys) == SPIDER_LOW_Y, 'Anim_Spider reaches down to SPIDER_LOW_Y'
    for k, ty, ts in zip(ys, curves[('thread', 'position.y')], curves[('thread', 'scale')]):
        want_y, want_len = spider_thread(k['value'])
        assert k['time'] == ty['time'] == ts['time'], 'the thread keys follow the spider keys'
        assert abs(ty['value'] - want_y) < 1e-3 and abs(ts['value'][2] - want_len) < 1e-3, \
            'Anim_Spider: the thread at %g s should be at %.3f and %.3f long' % (k['time'], want_y, want_len)


def spider(at, ground):
    """The spider on its thread; its web and tree stand apart (they do not drop with it)."""
    lx, ly, lz = at
    assert ly == SPIDER_REST_Y and parts.surface(ground, lx + SPIDER_DX) == 0, 'the spider hangs over base ground'
    # A child's local x and z are multiplied by the spider's scale, its local y is not.
    sx, sz = SPIDER_SCALE[0], SPIDER_SCALE[2]
    body = SPIDER_SHIFT
    # The picture's feet are 0.6 under its centre and its body's top 0.29 over it. The thread
    # runs from there up to the web; Anim_Spider stretches it as the spider drops.
    thread_y, thread_len = spider_thread(ly)
    return {'name': 'obstacle_spider', 'tag': 'obst3', 'layer': 'Obstacle',
            'position': [lx, ly, lz], 'scale': SPIDER_SCALE,
            'components': [{'type': 'BoxCollider', 'size': SPIDER_COLLIDER,
                            'center': [SPIDER_DX, r(body - 0.155)]},
                           {'type': 'Animation', 'clips': ['Anim_Spider']}],
            'children': [
                {'name': 'visual', 'position': [round(SPIDER_DX / sx, 6), body, round(-0.5 / sz, 6)],
                 'components': [sprite('rain_obstacle2', SPIDER_SIZE, 4)]},
                # Silk cut from the web's upright spoke, between its rings: 1 unit tall at scale 1.
                {'name': 'thread', 'position': [round(SPIDER_DX / sx, 6), r(thread_y), round(3.6 / sz, 6)],
                 'scale': [1, 1, r(thread_len)],
                 'components': [sprite('rain_net', (0.012, 100 / sz), 3, (0.008, 0.03), (0.496, 0.015))]}]}


def spider_tree():
    """The dark wet tree the spider lives in, and its web under the crown, where the spider
    waits; both at the spider's place under D."""
    x = SPIDER_DX
    return [
        {'name': 'spider_tree', 'position': [x + 1.6, r(BASE_LOCAL + 4.2), 4], 'scale': [100, 1, 100],
         'components': [tinted(sprite('base_bgtree', (6.2, 9.0), -2), [0.32, 0.4, 0.45, 1])]},
        {'name': 'spider_net', 'position': [x - 0.5, SPIDER_WEB_Y, 3.5], 'scale': [100, 1, 100],
         'components': [{'type': 'Animation', 'clips': ['Anim_spiderNte']}],
         'children': [{'name': 'visual', 'scale': [1, 1, 1],
                       'components': [tinted(sprite('rain_net', (2.8, 2.8), -1), [0.9, 0.94, 1, 0.75])]}]},
    ]


def obstacle(name, at, ground):
    return spider(at, ground) if name == 'obstacle_spider' else snake(name, at, ground)


def platform(letter):
    p = PLATFORMS[letter]
    g = p['ground']
    kids = ground_pieces('ground', g)
    pit = parts.pit('pit', g[0][0] - 6, g[-1][1] + 6, BASE_LOCAL - 0.25)
    tinted(pit['components'][0], [0.6, 0.7, 0.8, 1])
    kids.append(pit)
    for name in p['obstacles']:
        k, ox, oy, oz = OBSTACLES[name]
        assert k == letter, name
        kids.append(obstacle(name, (ox, oy, oz), g))
    if letter == 'D':
        kids += spider_tree()
    for i, (x, h) in enumerate(p['coins']):
        kids.append(parts.coin('coin_%s%d' % (letter, i), x, BASE_LOCAL + h))
    start = LEVELS[6]['P'][letter]
    return {'name': p['name'], 'position': [start, PLATFORM_Y, 0], 'children': kids}


def rain_curtain():
    """Rain falling over everything, drawn in front: a grid of rain tiles, one picture a column
    so that sliding the grid down by one tile (Anim_Rain_Fall, looping) shows the same rain."""
    tile = 4.0
    frames = ['rain1', 'rain_3', 'rain2', 'rain_4']
    cols, rows = 9, 7
    kids = []
    for i in range(cols):
        for j in range(rows):
            x = (i - (cols - 1) / 2) * tile
            y = (j - (rows - 1) / 2) * tile + tile / 2
            kids.append({'name': 'drops%d_%d' % (i, j), 'position': [r(x), r(y), 0], 'scale': [100, 1, 100],
                         'components': [tinted(sprite(frames[i % 4], (tile, tile), 30), [0.85, 0.9, 1, 0.45])]})
    return {'name': 'rain', 'position': [0, 0, -35], 'children': [
        {'name': 'sheet', 'components': [{'type': 'Animation', 'clips': ['Anim_Rain_Fall'],
                                          'playAutomatically': 'Anim_Rain_Fall'}],
         'children': kids}]}


def backdrop():
    """The backdrop moved with the camera: sky, low clouds drifting, far hills, the flash of
    sheet lightning (shown by Anim_Rain_Background, hidden at scale 0) and the rain."""
    return {'name': 'rain_background1', 'position': [CAMERA[0], CAMERA[1], 30],
            'components': [{'type': 'Animation', 'clips': ['Anim_Rain_Background']}],
            'children': [
                {'name': 'sky', 'position': [0, 0, 10], 'scale': [100, 1, 100],
                 'components': [sprite('rain_sky', (VIEW[0] + 1, VIEW[1] + 1), -20)]},
                {'name': 'flash', 'position': [2, 4, 9], 'scale': [0, 1, 0],
                 'components': [tinted(sprite('glow', (34, 14), -19), [0.95, 0.97, 1, 0.75])]},
                {'name': 'clouds', 'position': [0, 3.6, 5], 'scale': [100, 1, 100],
                 'components': [tinted(sprite('rain_fog', (40, 5), -18, (40 / 16, 1)), [0.75, 0.8, 0.88, 0.7]),
                                {'type': 'Animation', 'clips': ['Anim_Fog_Drift'],
                                 'playAutomatically': 'Anim_Fog_Drift'}]},
                {'name': 'hills', 'position': [0, -3.2, 0], 'scale': [100, 1, 100],
                 'components': [tinted(sprite('rain_background', (34, 8.5), -10), FAR)]},
                rain_curtain()]}


FOG_WIDTH = 66.0   # wide enough that a bank's jump of 30 (a repeat of its picture) never shows
FOG_REPEAT = 15.0


def fog_bank(name, x, y, z, height, color, order):
    return {'name': name, 'position': [x, y, z],
            'children': [{'name': 'visual', 'scale': [100, 1, 100],
                          'components': [tinted(sprite('rain_fog', (FOG_WIDTH, height), order,
                                                       (FOG_WIDTH / FOG_REPEAT, 1)), color),
                                         {'type': 'Animation', 'clips': ['Anim_Fog_Drift'],
                                          'playAutomatically': 'Anim_Fog_Drift'}]}]}


# Each mountain's picture stands left of its object, so that none pops in or out of the view:
# a mountain leaves 12 behind the camera and comes back about 25 ahead of it.
MOUNTAIN_DX = -6.2
MOUNTAIN_WIDTHS = (10, 8.8, 10.6, 9.2)


def scenery():
    objs = [backdrop()]
    for i, w in enumerate(MOUNTAIN_WIDTHS):
        h = w * 0.75
        objs.append({'name': 'mountain%d' % (i + 1), 'position': [r(CAMERA[0] - 8 + i * 9.5), BASE_WORLD, 20],
                     'children': [{'name': 'visual', 'position': [MOUNTAIN_DX, r(h / 2 - 0.8), 0],
                                   'scale': [100, 1, 100],
                                   'components': [tinted(sprite('rain_mountain', (w, h), -5), FAR)]}]})
    # A low bank drifting behind the track, and mist over the mountains' feet.
    objs.append(fog_bank('fog1', CAMERA[0], -9.2, 6, 2.8, [0.85, 0.9, 0.95, 0.75], -1))
    objs.append(fog_bank('fog2', CAMERA[0] + 15, -7.6, 15, 5.0, [0.8, 0.85, 0.92, 0.85], -4))
    return objs


def static_ground():
    kids = ground_pieces('start', [g for g in STATIC_GROUND if g[0] < 0])
    kids += ground_pieces('runup', [g for g in STATIC_GROUND if g[0] > 0])
    kids += [parts.coin('coin_static%d' % i, x, BASE_LOCAL + h) for i, (x, h) in enumerate(STATIC_COINS)]
    return {'name': 'track', 'position': [0, PLATFORM_Y, 0], 'children': kids}


def scene():
    check_spider_clip()
    objs = [parts.camera(CAMERA[0], CAMERA[1], [0.42, 0.48, 0.56])]
    objs += scenery()
    objs.append(static_ground())
    objs += [platform(k) for k in 'ABCD']
    lv = LEVELS[6]
    objs.append({'prefab': 'PowerUp_gun', 'position': [lv['gun'][0], lv['gun'][1], 0]})
    objs.append({'prefab': 'PowerUp_heart', 'position': [lv['heart'][0], lv['heart'][1], 0]})
    objs.append({'prefab': 'PowerUp_star', 'position': [lv['star'][0], lv['star'][1], 0]})
    objs.append(parts.goal('snow_home', lv['home'], -9.3, box_y=0.9))
    objs.append(parts.character(RUNNER))
    objs.append({'prefab': 'WorldUI'})
    return {'objects': objs}
