"""The base world ("1stScene", levels 11 to 15): its level table and recycling rules as the runner
has them (src/worlds/base_world.cpp), the shapes of the five platforms (in each platform's own
coordinates), what stands on them, the static ground at the start and the goal, and the scene
around them.

Heights are above the base ground, whose top is at world y -10.4 (platform local y 0.6)."""

import parts
from parts import r, sprite

NAME = 'base'
SCENE = '1stScene'
RUNNER = 'moveCharacter'
SPEED = 6.0
CAMERA_START = -14.0
CAMERA_STOP = 4
PLATFORM_GATE = None

LEVELS = {
    11: dict(P=dict(A=67.14, B=92.5, C=176.1, D=268, E=357.4), G=dict(A=54.35, B=126.4, C=229.8), home=625,
             rules=[('B', 45, 'E', 78), ('C', 70, 'B', 68), ('A', 350, 'C', 135)], gap_rules=[('B', 300, 'C', 32)],
             gun=(210, -6.18), heart=(310, -6.18)),
    12: dict(P=dict(A=238.1, B=12.1, C=279, D=345, E=88.7), G=dict(A=53, B=135.5, C=240), home=625,
             rules=[('A', 100, 'D', 145), ('B', 400, 'A', 28), ('C', 200, 'B', 68)], gap_rules=[('B', 300, 'A', -20)],
             gun=(320, -8.7), heart=(367, -7)),
    13: dict(P=dict(A=229.7, B=92.5, C=14.6, D=347, E=266.4), G=dict(A=54.35, B=126.4, C=229.8), home=642,
             rules=[('A', 60, 'D', 145), ('B', 120, 'gB', 50), ('E', 150, 'B', 66)], gap_rules=[('B', 50, 'D', 125)],
             gun=(320, -8.7), heart=(68, -9.4)),
    14: dict(P=dict(A=426.2, B=183.8, C=107.58, D=15.3, E=266.4), G=dict(A=147.2, B=218, C=335), home=636,
             rules=[('D', 100, 'A', 13), ('B', 120, 'D', 92), ('C', 350, 'B', 66)], gap_rules=[],
             gun=(321, -7.4), heart=(398, -9)),
    15: dict(P=dict(A=173, B=312, C=378, D=200, E=11.5), G=dict(A=160, B=263, C=81), home=636,
             rules=[('E', 100, 'C', 62), ('A', 120, 'E', 145), ('B', 150, 'A', 10)], gap_rules=[('B', 150, 'E', 45)],
             gun=(221, -6.5), heart=(327, -10)),
}

BASE_LOCAL = 0.6   # platform local y of the base ground's top (platforms stand at y -11)
BASE_WORLD = -10.4

# Each platform: ground segments (x0, x1, height); a hole is where two segments do not meet.
# Roofs: (kind, x0, x1, height of the block's underside, thickness). Coins: (x, height of the
# coin's centre). Obstacles are placed by the game; here only which stand where.
# The layouts lay a platform's ends over its neighbours' ground, so coins there are either left
# to one of the two (A's end carries none), put between the other's coins, or lifted into a jump
# arc above the other's row and steps.
PLATFORMS = {
    'A': dict(name='make_platform1',
              ground=[(-101, -93, 0), (-89.5, -58, 0), (-58, -52, 1.1), (-52, -46, 2.2), (-46, -43, 1.1),
                      (-43, -14, 0), (-10.5, -1, 0)],
              roofs=[('roof', -33, -25, 2.2, 0.6)],
              coins=[(-99, 1), (-97, 1), (-95, 1), (-86, 1), (-84, 1), (-82, 1), (-55, 2.6), (-49, 3.7),
                     (-44, 2.6), (-32, 3.4), (-31, 1), (-30, 3.4), (-29, 1), (-28, 3.4), (-27, 1), (-26, 3.4),
                     (-20, 1), (-18, 1), (-12.3, 2.6)],
              obstacles={'obstacle_tree1': -66, 'obstacle_cactus1': -40}),
    'B': dict(name='make_platform2',
              ground=[(-35, -5, 0), (-5, 3, 1.2), (3, 9, 2.3), (9, 32, 0)],
              roofs=[],
              coins=[(-30, 2.4), (-28, 3.5), (-26, 1), (-11, 3.6), (-3, 2.3), (-1, 2.3), (1, 2.3), (4, 3.4),
                     (6, 3.4), (8, 3.4), (14, 1), (16, 1), (18, 1), (24, 3.5), (29, 1), (31, 1)],
              obstacles={'obstacle_tree2': -11, 'obstacle_cactus2': 24}),
    'C': dict(name='make_platform3',
              ground=[(-48, -26, 0), (-26, -19, 1.2), (-19, -4, 2.4), (-4, 8, 1.2), (8, 19, 0), (19, 27, 1.2),
                      (27, 36, 0), (40, 53, 0)],
              roofs=[],
              coins=[(-44.3, 1), (-42.3, 1), (-40.3, 1), (-33, 1), (-31, 1), (-23, 2.2), (-17, 3.4), (-15, 3.4),
                     (-7, 3.4), (-5, 3.4), (-2, 2.2), (2, 2.2), (6, 2.2), (13, 3.2), (23, 3.8), (29, 1),
                     (31, 1), (38, 2.6), (43, 1), (45, 1), (47, 1)],
              obstacles={'obstacle_tree3': -11.4, 'obstacle_cactus3': 13, 'obstacle_cactus4': 23}),
    'D': dict(name='make_platform4',
              ground=[(-37, -14, 0), (-14, -10, 1.1), (-10, -2, 2.2), (-2, 14, 0), (18, 24, 1.2), (24, 34, 2.4),
                      (34, 62, 0), (66, 85, 0)],
              roofs=[('lower_roof', 42, 56, 2.25, 0.7)],
              coins=[(-34, 1), (-32, 1), (-30, 1), (-20, 1), (-18, 1), (-12, 2.1), (-6, 4.3), (1, 1), (3, 1),
                     (16, 2.6), (21, 2.2), (26, 3.4), (32, 3.4), (38, 1), (43, 1), (45, 1), (47, 1), (49, 1),
                     (51, 1), (53, 1), (55, 1), (64, 2.6), (70, 3.1), (72, 3.5), (74, 3.1), (80, 3.4), (82, 3.4)],
              obstacles={'obstacle_cactus5': -6, 'obstacle_tree4': 8.3, 'obstacle_tree5': 29}),
    'E': dict(name='make_platform5',
              ground=[(-50, -30, 0), (-26, 0, 0), (4, 25, 0), (29, 44, 0), (48, 66, 0)],
              roofs=[('roof', 52, 62, 2.2, 0.6)],
              coins=[(-47, 3.4), (-45, 3.9), (-43, 3.4), (-28, 2.6), (-22, 1), (-20, 1), (-10, 1), (-8, 1), (-6, 1),
                     (2, 2.6), (7, 1), (9, 1), (18, 1), (20, 1), (27, 2.6), (32, 1), (34, 1), (46, 2.6),
                     (53, 3.4), (55, 3.4), (57, 3.4), (59, 3.4), (61, 3.4)],
              obstacles={'obstacle_cactus6': -15, 'obstacle_tree6': 13.5, 'obstacle_cactus7': 37}),
}

# Restore positions of the obstacles under their platforms (local x, y, z), as the runner sets them.
OBSTACLES = {
    'obstacle_tree1': ('A', -66, 2, 0), 'obstacle_cactus1': ('A', -40, 2, 0.1),
    'obstacle_tree2': ('B', -11, 1, 0), 'obstacle_cactus2': ('B', 24, 1.9, 0.1),
    'obstacle_tree3': ('C', -11.4, 4.4, 0), 'obstacle_cactus3': ('C', 13, 0.8, 0.1),
    'obstacle_cactus4': ('C', 23, 3.1, 0.1),
    'obstacle_tree4': ('D', 8.3, 2.2, 0), 'obstacle_tree5': ('D', 29, 4.3, 0), 'obstacle_cactus5': ('D', -6, 4.1, 0.1),
    'obstacle_tree6': ('E', 13.5, 2.2, 0), 'obstacle_cactus6': ('E', -15, 1.9, 0.1),
    'obstacle_cactus7': ('E', 37, 2.2, 0.1),
}

# Ground that stays put in every level: the start area and the run-up to the goal.
STATIC_GROUND = [(-44, -14, 0), (612, 668, 0)]
# High enough to clear C's raised start in level 13 and E's row in level 15.
STATIC_COINS = [(-10, 2.6), (-7.5, 1.8), (-5.8, 1.8)]

# The star power-up, under platform D (it comes back when D is reused).
STAR = ('D', 58, 1.0)


# --- The scene ------------------------------------------------------------------------------

PLATFORM_Y = -11.0
TILE = 12.0                # world width of one repeat of the ground picture
TREE = dict(texture='base_tree', size=[1.0, 1.4], collider=[1.1, 2.4])
CACTUS = dict(texture='base_cactus', size=[0.9, 1.3], collider=[0.95, 2.3])
DRAGON_X = 257.0           # level 15 only: over the tunnel's exit, on a flat run
CAMERA = (-14.0, -5.5)


def obstacle(name, at, ground_h):
    if 'tree' in name:
        return parts.obstacle(name, 'obst1', TREE, at, ground_h, BASE_LOCAL,
                              clips=['Anim_Treeanim'], play='Anim_Treeanim')
    return parts.obstacle(name, 'obst3', CACTUS, at, ground_h, BASE_LOCAL)


def platform(letter):
    p = dict(PLATFORMS[letter], letter=letter)
    obstacles = []
    for name, lx in p['obstacles'].items():
        k, ox, oy, oz = OBSTACLES[name]
        assert k == letter and ox == lx, name
        obstacles.append(obstacle(name, (ox, oy, oz), parts.surface(p['ground'], ox)))
    star = [{'prefab': 'PowerUp_star', 'position': [STAR[1], r(BASE_LOCAL + STAR[2]), 0]}] if STAR[0] == letter else []
    return parts.platform(p, LEVELS[11]['P'][letter], PLATFORM_Y, BASE_LOCAL, 'base_platform', TILE,
                          fixtures=obstacles, after=star)


def scenery():
    objs = []
    objs.append({'name': 'background', 'position': [CAMERA[0], CAMERA[1], 30],
                 'children': [
                     {'name': 'sky', 'position': [0, 0, 10], 'scale': [100, 1, 100],
                      'components': [sprite('base_sky', (34, 15), -20)]},
                     {'name': 'hills', 'position': [0, -3.2, 0], 'scale': [100, 1, 100],
                      'components': [sprite('base_background', (34, 8.5), -10)]}]})
    for i in range(4):
        objs.append({'name': 'mountain%d' % (i + 1), 'position': [i * 16.0 - 8, -10.4 + 4.6, 20],
                     'scale': [100, 1, 100], 'components': [sprite('base_mountain', (13, 9.75), -5)]})
    for i in range(4):
        objs.append({'name': 'tree%d' % (i + 1), 'position': [i * 16.0, -10.4 + 2.1, 10],
                     'scale': [100, 1, 100], 'components': [sprite('base_bgtree', (2.8, 4.2), -3)]})
    return objs


def gaps():
    pieces = (('gap12', 'A', -8.14), ('gap23', 'B', -8.9), ('gap34', 'C', -7.8))
    return parts.gap_pieces(pieces, LEVELS[11]['G'], PLATFORM_Y, BASE_LOCAL)


def dragon():
    # The dragon bobs over the track (its clip lifts it 1.6 above this); its fireball flies 9
    # units to the left of the mouth and dips a unit, just over a runner's head.
    return {'name': 'Dragon', 'position': [DRAGON_X, -4.3, 0], 'children': [
        {'name': 'obstacle_Dragon', 'tag': 'obst2', 'layer': 'Obstacle', 'position': [0, 0, 0],
         'components': [{'type': 'BoxCollider', 'size': [2.4, 1.3]},
                        {'type': 'Animation', 'clips': ['Anim_Dragon']}],
         'children': [
             {'name': 'visual', 'scale': [100, 1, 100], 'components': [sprite('base_dragon', (3.0, 2.25), 9)]},
             {'name': 'mouth', 'position': [-1.5, -0.9, 0], 'children': [
                 {'name': 'fireball', 'tag': 'obst2', 'layer': 'Obstacle',
                  'components': [{'type': 'BoxCollider', 'size': [0.7, 0.45]},
                                 {'type': 'Animation', 'clips': ['Anim_Fireanim']}],
                  'children': [{'name': 'visual', 'scale': [100, 1, 100],
                                'components': [sprite('base_fireball', (1.0, 0.66), 9)]}]}]}]}]}


def static_ground():
    return parts.static_ground(STATIC_GROUND, STATIC_COINS, PLATFORM_Y, BASE_LOCAL, 'base_platform', TILE)


def scene():
    objs = [parts.camera(CAMERA[0], CAMERA[1], [0.55, 0.8, 0.98])]
    objs += scenery()
    objs.append(static_ground())
    objs += [platform(k) for k in 'ABCDE']
    objs += gaps()
    objs.append(dragon())
    lv = LEVELS[11]
    objs.append({'prefab': 'PowerUp_gun', 'position': [lv['gun'][0], lv['gun'][1], 0]})
    objs.append({'prefab': 'PowerUp_heart', 'position': [lv['heart'][0], lv['heart'][1], 0]})
    objs.append(parts.goal('home', lv['home'], -8.2225))
    objs.append(parts.character(RUNNER))
    objs.append({'prefab': 'WorldUI'})
    return {'objects': objs}
