"""The snow world ("3rdScene", levels 1 to 5): its level table and recycling rules as the runner
has them (src/worlds/snowScript.cpp), the shapes of the five platforms (in each platform's own
coordinates), what stands on them, the static ground at the start and the goal, and the scene
around them.

One set of five platforms makes all five levels. Where two platforms meet they overlap by an
amount that differs from level to level, so their ends are plain snow; what makes a platform
itself stands in its middle. Some of it is met only where a level leaves that stretch bare:
the hole at E 60 (levels 3 to 5), the one at E 84 (level 5), the one at C -16 (levels 3 and 4)
and at D -23 (level 4). Levels 1 and 2, a new player's first, meet only small holes and the
yeti's ice balls.

Obstacles: the penguins (obst1, beaten by touching them from the air), the yeti (obst1 too, a
big one), its ice balls (obst2, rolling at the runner: jump them) and ice boulders (obst3,
only jumped, or shot). A penguin's reset may put it on the platform before its own (penguin 1
stands 76.5 left of platform A), so the ground wherever a penguin lands is plain snow.

Heights are above the base ground, whose top is at world y -10.4 (platform local y 0.6)."""

import parts
from parts import r, sprite

NAME = 'snow'
SCENE = '3rdScene'
RUNNER = 'snowScript'
SPEED = 6.0
CAMERA_START = -14.0
CAMERA_STOP = 4
PLATFORM_GATE = None

LEVELS = {
    1: dict(P=dict(A=12.4, B=102, C=185, D=280, E=372), G=dict(A=72, B=146.3, C=221, D=311.5), home=636,
            rules=[('B', 100, 'E', 82.8), ('D', 120, 'B', 68.3), ('A', 400, 'D', 60)],
            gap_rules=[('B', 150, 'E', 48)], gun=(347, -8.6), star=(157, -8), heart=(176, -8.7)),
    2: dict(P=dict(A=204, B=13, C=288, D=381, E=114), G=dict(A=177, B=249, C=322, D=51), home=636,
            rules=[('A', 100, 'D', 88.5), ('E', 350, 'A', 110)],
            gap_rules=[('D', 300, 'D', 31), ('C', 100, 'A', 38), ('B', 250, 'A', 71.5)],
            gun=(43, -7.1), star=(210, -8.9), heart=(104, -10)),
    3: dict(P=dict(A=182.5, B=102.8, C=14, D=382, E=280), G=dict(A=72.7, B=146.8, C=221.3, D=321), home=633,
            rules=[('C', 150, 'D', 64.5), ('A', 250, 'C', 56.8), ('D', 150, 'A', 83)],
            gap_rules=[('B', 350, 'A', 45)], gun=(158, -8.6), star=(204, -9.8), heart=(300, -10)),
    4: dict(P=dict(A=371.2, B=191.5, C=107.7, D=14.5, E=272.6), G=dict(A=162.6, B=234.3, C=315, D=46.8), home=649,
            rules=[('C', 150, 'A', 97.5), ('B', 250, 'C', 65.6), ('D', 450, 'B', 68.1)],
            gap_rules=[('C', 60, 'A', 38)], gun=(247, -7.2), star=(346, -8), heart=(393, -10)),
    5: dict(P=dict(A=138, B=311.3, C=381.5, D=221.6, E=14.4), G=dict(A=108.2, B=183, C=254, D=57.2), home=634,
            rules=[('E', 150, 'C', 97.9), ('A', 350, 'E', 100)],
            gap_rules=[('D', 350, 'C', 35.8), ('C', 150, 'E', 43)], gun=(9.6, -8.6), star=(194, -9), heart=(411, -10)),
}

BASE_LOCAL = 0.6
BASE_WORLD = -10.4

# Each platform: ground segments (x0, x1, height); a hole is where two segments do not meet.
# Roofs: (kind, x0, x1, height of the block's underside, thickness). Coins: (x, height of the
# coin's centre). Boulders: x of an ice boulder on the ground. Obstacles are placed by the game.
PLATFORMS = {
    # Snowdrifts, an ice ledge to stand on from the high drift (or run under), then a hole.
    'A': dict(name='snow_platform1',
              ground=[(-30, 24, 0), (24, 28, 1.1), (28, 35, 2.2), (35, 44, 0), (47, 80, 0)],
              roofs=[('roof', 36.5, 42.5, 2.2, 0.5)],
              coins=[(-26, 1), (-24, 1), (-22, 1), (4, 1), (6, 1), (8, 1), (14, 1), (16, 1), (18, 1),
                     (22.5, 2.4), (26, 3.4), (29.5, 4.4), (31.5, 4.4), (33.5, 4.4), (38, 3.4), (39.5, 3.4),
                     (41, 3.4), (38, 1), (39.5, 1), (41, 1), (45.5, 2.6), (60, 1), (62, 1), (64, 1)],
              boulders=[]),
    # The penguin's meadow: a small hole, a bump and a low icy overhang.
    'B': dict(name='snow_platform2',
              ground=[(-35, 12, 0), (14.5, 22, 0), (22, 27, 1.1), (27, 75, 0)],
              roofs=[('lower_roof', 36, 45, 2.3, 0.7)],
              coins=[(0, 3.2), (5, 1), (7, 1), (9, 1), (13.2, 2.4), (18, 1), (20, 1), (24.5, 2.5), (33, 1),
                     (37, 1), (39, 1), (41, 1), (43, 1), (48, 1), (50, 1)],
              boulders=[]),
    # A hole at its start (bare in levels 3 and 4), a mound, the ice cave, a boulder and a hole.
    'C': dict(name='snow_platform3',
              ground=[(-35, -17, 0), (-13.5, 6, 0), (6, 11, 1.2), (11, 44, 0), (47, 75, 0)],
              roofs=[('lower_roof', 14, 26, 2.4, 0.8)],
              coins=[(-30, 1), (-28, 1), (-15.2, 2.6), (-6, 1), (-4, 1), (8.5, 2.6), (15, 1), (17, 1),
                     (19, 1), (21, 1), (23, 1), (25, 1), (36, 2.8), (45.5, 2.6), (54, 1), (56, 1), (58, 1)],
              boulders=[36]),
    # A hole at its start (bare in level 4), the icy stairs up and down, a boulder and a hole.
    'D': dict(name='snow_platform4',
              ground=[(-35, -24, 0), (-21, -14, 0), (-14, -9, 1.1), (-9, -4, 2.2), (-4, 2, 1.1), (2, 40, 0),
                      (43, 70, 0)],
              roofs=[],
              coins=[(-22.5, 2.6), (-17, 1), (-11.5, 2.5), (-7.5, 3.6), (-5.5, 3.6), (-1, 2.5),
                     (5, 1), (7, 1), (9, 1), (16, 1), (18, 1), (28, 2.8), (41.5, 2.6), (50, 1), (52, 1),
                     (54, 1)],
              boulders=[28]),
    # The yeti's hollow: flat snow where its ice balls roll, drifts, a ledge over a penguin's
    # spot, and two holes (the second bare in level 5 only).
    'E': dict(name='snow_platform5',
              ground=[(-40, 33, 0), (33, 37, 1.1), (37, 42, 2.2), (42, 60.5, 0), (63.5, 84, 0), (87.5, 100, 0)],
              roofs=[('roof', 43.5, 50, 2.2, 0.5)],
              coins=[(-20, 1), (-18, 1), (-16, 1), (-4, 1), (-2, 1), (0, 1), (10, 2.6), (12.5, 2.9),
                     (15, 2.6), (31.5, 2.5), (35, 3.6), (38, 4.4), (40, 4.4), (45, 3.4), (46.5, 3.4), (48, 3.4),
                     (55, 1), (57, 1), (62, 2.6), (85.7, 2.6)],
              boulders=[]),
}

# Where a reset puts the obstacles, under their platforms: (platform, x, y, z) of the object the
# runner places (the yeti's group "Yati" for the yeti: its x plus the yeti's own x in it).
YETI_GROUP = (20, 10, 0)
# The yeti stands 8 right of its group's x, where its ice balls form: a ball rolls at the runner
# once the yeti comes near, and is thrown back (unseen) while the runner is already past.
YETI_X = 8
OBSTACLES = {
    'obstacle_pingu1': ('A', -76.5, -2.9, 0),
    'obstacle_pingu2': ('B', 0, 0, 0),
    'obstacle_pingu3': ('C', 63.5, -2.5, 0),
    'obstacle_pingu4': ('D', 63.5, -2.5, 0),
    'obstacle_iceMan': ('E', YETI_GROUP[0] + YETI_X, YETI_GROUP[1], 0),
}
PENGUIN_CLIPS = {
    'obstacle_pingu1': ['Anim_Pingu1'],
    'obstacle_pingu2': ['Anim_Pingu2'],
    'obstacle_pingu3': ['Anim_Pingu3', 'Anim_Pingu4'],  # it flaps until its reset sets it waddling
    'obstacle_pingu4': ['Anim_Pingu4'],
}

# Ground that stays put in every level: the start area and the run-up to the goal.
STATIC_GROUND = [(-44, -10, 0), (614, 700, 0)]
STATIC_COINS = []  # the platforms' coins reach over the start and the run-up
STAR = None  # every level places its star

# --- The scene ------------------------------------------------------------------------------

PLATFORM_Y = -11.0
TILE = 12.0
CAMERA = (-14.0, -5.5)
PENGUIN = dict(texture='snow_penguin', size=[0.8, 0.85], collider=[0.9, 1.5])
YETI = dict(texture='snow_yeti', size=[0.8, 0.85], collider=[1.5, 2.5])
YETI_SCALE = [280, 1, 319]
ICEBALL = dict(texture='snow_iceball', size=[1.0, 1.0], collider=[0.8, 0.8])
BOULDER = dict(texture='snow_iceball', size=[1.3, 1.3], collider=[1.1, 1.1])
GAP_Y = (('snow_gap12', 'A', -7.8), ('snow_gap23', 'B', -7.6), ('snow_gap34', 'C', -8.9),
         ('snow_gap45', 'D', -8.9))
# Scenery, recycled by the runner: two backdrop panels 56 apart, three mountains 15 apart and
# three clouds 7, 8 and 8 apart. The clouds come back 23 further on, so each carries a second
# picture 23 ahead of the first: the sky shows the same clouds whichever one has moved.
PANEL = (56, 14)
MOUNTAIN = (15, 11.25)
CLOUDS = [(-6, 0.9, 3.6), (1, -0.6, 2.8), (9, 0.4, 3.2)]  # x, y, width
CLOUD_PERIOD = 23


def penguin(name, at, clips):
    return parts.obstacle(name, 'obst1', PENGUIN, at, 0, BASE_LOCAL, clips=clips, play=clips[0])


def boulder(name, x, ground_h):
    """An ice boulder frozen to the ground (obst3): it is jumped, or shot."""
    half = BOULDER['size'][1] / 2
    y = BASE_LOCAL + ground_h + half - 0.05
    return {'name': name, 'tag': 'obst3', 'layer': 'Obstacle', 'position': [r(x), r(y), 0],
            'scale': [100, 1, 100],
            'components': [{'type': 'BoxCollider', 'size': BOULDER['collider'], 'center': [0, -0.1]},
                           sprite(BOULDER['texture'], BOULDER['size'], 3)]}


def yeti_group():
    """The yeti and its ice ball, under platform E. The yeti stands on the ground; the ice ball
    lies at the yeti's hands and rolls 14 units to the left along the ground."""
    gx, gy, gz = YETI_GROUP
    ground = BASE_LOCAL - gy  # the ground's top in the group
    yeti = parts.obstacle('obstacle_iceMan', 'obst1', YETI,
                          (YETI_X, ground + YETI['size'][1] * YETI_SCALE[2] / 100 / 2, 0), 0, ground,
                          scale=YETI_SCALE, clips=['Anim_Yati'])
    ball_half = ICEBALL['size'][1] / 2
    ball = {'name': 'iceball', 'tag': 'obst2', 'layer': 'Obstacle', 'position': [0, r(ground + ball_half), -0.1],
            'scale': [100, 1, 100],
            'components': [{'type': 'BoxCollider', 'size': ICEBALL['collider'], 'center': [0, -0.05]},
                           {'type': 'Animation', 'clips': ['Anim_YatiIceBall']}],
            'children': [{'name': 'visual', 'components': [sprite(ICEBALL['texture'], ICEBALL['size'], 4)]}]}
    return {'name': 'Yati', 'position': [gx, gy, gz], 'children': [yeti, ball]}


def platform(letter):
    p = dict(PLATFORMS[letter], letter=letter)
    fixtures = []
    for name, (k, ox, oy, oz) in OBSTACLES.items():
        if k == letter:
            fixtures.append(yeti_group() if name == 'obstacle_iceMan' else penguin(name, (ox, oy, oz), PENGUIN_CLIPS[name]))
    for i, x in enumerate(p['boulders']):
        fixtures.append(boulder('boulder_%s%d' % (letter, i), x, parts.surface(p['ground'], x)))
    return parts.platform(p, LEVELS[1]['P'][letter], PLATFORM_Y, BASE_LOCAL, 'snow_platform', TILE, fixtures=fixtures)


def scenery():
    objs = []
    w, h = PANEL
    for i in range(2):
        objs.append({'name': 'background%d' % (i + 1), 'position': [CAMERA[0] + i * w, BASE_WORLD - 0.4 + h / 2, 20],
                     'scale': [100, 1, 100], 'components': [sprite('snow_background', PANEL, -10)]})
    mw, mh = MOUNTAIN
    for i in range(3):
        objs.append({'name': 'mountain%d' % (i + 1), 'position': [i * 15.0 - 8, r(BASE_WORLD - 0.2 + mh / 2), 30],
                     'scale': [100, 1, 100], 'components': [sprite('snow_mountain', MOUNTAIN, -15)]})
    for i, (x, y, cw) in enumerate(CLOUDS):
        # The pictures stand left of the object, so the one left behind is out of sight when the
        # runner moves the cloud on.
        pics = [{'name': 'visual%d' % k, 'position': [r(-0.6 - cw / 2 + k * CLOUD_PERIOD), 0, 0],
                 'scale': [100, 1, 100], 'components': [sprite('snow_cloud', (cw, cw / 2), -12)]}
                for k in range(2)]
        objs.append({'name': 'snow_cloud%d' % (i + 1), 'position': [x, y, 35], 'children': pics})
    return objs


def scene():
    cam = parts.camera(CAMERA[0], CAMERA[1], [0.78, 0.88, 0.97])
    # The sky stays with the camera; everything else scrolls.
    cam['children'].append({'name': 'sky', 'position': [0, 0, 50], 'scale': [100, 1, 100],
                            'components': [sprite('snow_sky', (28, 14.2), -30)]})
    objs = [cam]
    objs += scenery()
    objs.append(parts.static_ground(STATIC_GROUND, STATIC_COINS, PLATFORM_Y, BASE_LOCAL, 'snow_platform', TILE))
    objs += [platform(k) for k in 'ABCDE']
    objs += parts.gap_pieces(GAP_Y, LEVELS[1]['G'], PLATFORM_Y, BASE_LOCAL)
    lv = LEVELS[1]
    for prefab, item in (('PowerUp_gun', 'gun'), ('PowerUp_star', 'star'), ('PowerUp_heart', 'heart')):
        objs.append({'prefab': prefab, 'position': [lv[item][0], lv[item][1], 0]})
    objs.append(parts.goal('snow_home', lv['home'], -7.79, box_y=-0.61))
    objs.append(parts.character(RUNNER))
    objs.append({'prefab': 'WorldUI'})
    return {'objects': objs}
