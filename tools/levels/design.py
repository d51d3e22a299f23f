"""The base world's track pieces: the shapes of the five platforms (in each platform's own
coordinates), what stands on them, and the static ground at the start and the goal.

Heights are above the base ground, whose top is at world y -10.4 (platform local y 0.6)."""

BASE_LOCAL = 0.6   # platform local y of the base ground's top (platforms stand at y -11)
BASE_WORLD = -10.4

# Each platform: ground segments (x0, x1, height); a hole is where two segments do not meet.
# Roofs: (kind, x0, x1, height of the block's underside, thickness). Coins: (x, height of the
# coin's centre). Obstacles are placed by the game; here only which stand where.
PLATFORMS = {
    'A': dict(name='make_platform1',
              ground=[(-101, -93, 0), (-89.5, -58, 0), (-58, -52, 1.1), (-52, -46, 2.2), (-46, -43, 1.1),
                      (-43, -14, 0), (-10.5, -1, 0)],
              roofs=[('roof', -33, -25, 2.2, 0.6)],
              coins=[(-99, 1), (-97, 1), (-95, 1), (-86, 1), (-84, 1), (-82, 1), (-55, 2.6), (-49, 3.7),
                     (-44, 2.6), (-32, 3.4), (-30, 3.4), (-28, 3.4), (-26, 3.4), (-20, 1), (-18, 1),
                     (-12.3, 2.6), (-7, 1), (-5, 1), (-3, 1)],
              obstacles={'obstacle_tree1': -66, 'obstacle_cactus1': -40}),
    'B': dict(name='make_platform2',
              ground=[(-35, -5, 0), (-5, 3, 1.2), (3, 9, 2.3), (9, 32, 0)],
              roofs=[],
              coins=[(-30, 1), (-28, 1), (-26, 1), (-11, 3.6), (-3, 2.3), (-1, 2.3), (1, 2.3), (4, 3.4),
                     (6, 3.4), (8, 3.4), (14, 1), (16, 1), (18, 1), (24, 3.5), (29, 1), (31, 1)],
              obstacles={'obstacle_tree2': -11, 'obstacle_cactus2': 24}),
    'C': dict(name='make_platform3',
              ground=[(-48, -26, 0), (-26, -19, 1.2), (-19, -4, 2.4), (-4, 8, 1.2), (8, 19, 0), (19, 27, 1.2),
                      (27, 36, 0), (40, 53, 0)],
              roofs=[],
              coins=[(-44, 1), (-42, 1), (-40, 1), (-33, 1), (-31, 1), (-23, 2.2), (-17, 3.4), (-15, 3.4),
                     (-7, 3.4), (-5, 3.4), (-2, 2.2), (2, 2.2), (6, 2.2), (13, 3.2), (23, 3.8), (30, 1),
                     (32, 1), (38, 2.6), (43, 1), (45, 1), (47, 1)],
              obstacles={'obstacle_tree3': -11.4, 'obstacle_cactus3': 13, 'obstacle_cactus4': 23}),
    'D': dict(name='make_platform4',
              ground=[(-37, -14, 0), (-14, -10, 1.1), (-10, -2, 2.2), (-2, 14, 0), (18, 24, 1.2), (24, 34, 2.4),
                      (34, 62, 0), (66, 85, 0)],
              roofs=[('lower_roof', 42, 56, 2.25, 0.7)],
              coins=[(-34, 1), (-32, 1), (-30, 1), (-20, 1), (-18, 1), (-12, 2.1), (-6, 4.3), (1, 1), (3, 1),
                     (16, 2.6), (21, 2.2), (26, 3.4), (32, 3.4), (38, 1), (43, 1), (45, 1), (47, 1), (49, 1),
                     (51, 1), (53, 1), (55, 1), (64, 2.6), (70, 1), (72, 1), (74, 1), (80, 1), (82, 1)],
              obstacles={'obstacle_cactus5': -6, 'obstacle_tree4': 8.3, 'obstacle_tree5': 29}),
    'E': dict(name='make_platform5',
              ground=[(-50, -30, 0), (-26, 0, 0), (4, 25, 0), (29, 44, 0), (48, 66, 0)],
              roofs=[('roof', 52, 62, 2.2, 0.6)],
              coins=[(-46, 1), (-44, 1), (-42, 1), (-28, 2.6), (-22, 1), (-20, 1), (-10, 1), (-8, 1), (-6, 1),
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
STATIC_COINS = [(-10, 1), (-8, 1), (-6, 1)]

# The star power-up, under platform D (it comes back when D is reused).
STAR = ('D', 58, 1.0)

