"""The beach world ("5thScene", levels 21 to 25): its level table and recycling rules as the runner
has them (src/worlds/beachMode.cpp), the shapes of the four sand platforms (in each platform's own
coordinates), what stands on them, the run-up to the goal, and the scene around them.

Heights are above the base ground, whose top is at world y -10.4 (platform local y 0.6).

How the shapes fit the tables: A, C and D start 53 units left of their origins and B 41, and the
ends are cut so that after A, B and C the track goes on over a pool of 2.5 to 5.5 units, except
into B, whose start always lies on the flat sand before it; after D it always goes on over
overlapping sand, so the octopus at the end of D never hangs over water. Each platform's obstacle
group stands on flat sand at local x -35.5, where its reset puts it: a crab (riding a turtle on B,
C and D) and a scorpion, whose body is drawn 16 units further on, so that the two are jumped one
after the other with room to land between."""

import parts
from parts import r, sprite

NAME = 'beach'
SCENE = '5thScene'
RUNNER = 'beachMode'
SPEED = 7.0
CAMERA_START = -14.0
CAMERA_STOP = 4
PLATFORM_GATE = None


def _level(p, home, rules, gun, star, heart):
    return dict(P=dict(zip('ABCD', p)), home=home, rules=rules, gun=gun, star=star, heart=heart)


LEVELS = {
    21: _level((12.4, 78.4, 190.3, 286.6), 653, [('A', 150, 'D', 110), ('C', 150, 'A', 83.4), ('B', 300, 'C', 80)],
               gun=(268, -9.5), star=(181, -8), heart=(89, -10)),
    22: _level((218.6, -3, 301.5, 108.6), 663, [('B', 150, 'C', 78.2), ('A', 150, 'B', 111), ('D', 300, 'A', 81.9)],
               gun=(79, -9.5), star=(317, -9), heart=(293, -7.5)),
    23: _level((315, 92.7, 13, 205.6), 664, [('C', 300, 'A', 83.2), ('D', 200, 'C', 96), ('A', 150, 'D', 110.3)],
               gun=(178, -8.2), star=(265, -8.5), heart=(213, -8.9)),
    24: _level((316, 203, 124, 13), 685, [('D', 150, 'A', 82.6), ('B', 200, 'D', 94.8), ('C', 350, 'B', 114)],
               gun=(19, -8), star=(245, -8.5), heart=(353, -10)),
    25: _level((110.7, -3, 195, 293), 680, [('B', 300, 'D', 97.2), ('D', 150, 'B', 113.5), ('A', 450, 'D', 111.3)],
               gun=(216, -5), star=(355, -7.8), heart=(263, -10)),
}

BASE_LOCAL = 0.6   # platform local y of the base ground's top (platforms stand at y -11)
BASE_WORLD = -10.4

# Where the obstacles' resets put them (local x, y, z), as the runner has them.
SHORE = (-35.5, -0.9, 0)
TURTLE_AT = (-35.5, -0.9, 0.3)
OCTOPUS_AT = (58, 2.3, 0)
SCORPION_REACH = 16.0  # the scorpion's body, drawn and colliding this far right of its reset x

# Each platform: ground segments (x0, x1, height); a hole is where two segments do not meet.
# Roofs: (kind, x0, x1, height of the block's underside, thickness). Coins: (x, height of the
# coin's centre). Obstacles stand where OBSTACLES says.
PLATFORMS = {
    # Dunes that climb and drop into a tide pool, then a shelter to run under or stand on.
    'A': dict(name='snow_platform1',
              ground=[(-53, -16, 0), (-16, -10, 1.1), (-10, -3, 2.2), (-3, 2, 1.1), (6.5, 26, 0)],
              roofs=[('roof', 11, 18, 2.2, 0.6)],
              coins=[(-48, 1), (-46, 1), (-44, 1), (-38, 2.6), (-35.5, 3.2), (-33, 2.6), (-29, 1), (-27, 1),
                     (-25, 1), (-21.5, 2.6), (-19.5, 3.2), (-17.5, 2.9), (-14, 2.1), (-12, 2.1), (-8, 3.2),
                     (-6, 3.2), (-4, 3.2), (-1, 2.1), (1, 2.1), (4.2, 4.0), (9, 1), (12, 1), (14, 1), (16, 1),
                     (12.5, 3.4), (14.5, 3.4), (16.5, 3.4), (20, 1), (22, 1)]),
    # A low boardwalk to run under (a jump there only bumps it), a pool, then a high dune.
    'B': dict(name='snow_platform2',
              ground=[(-41, -2, 0), (2.5, 22, 0), (22, 28, 1.2), (28, 34, 2.3), (34, 55.5, 0)],
              roofs=[('lower_roof', -13, -4, 2.3, 0.7)],
              coins=[(-38, 2.6), (-35.5, 3.4), (-33, 2.6), (-30, 1), (-28, 1), (-26, 1), (-24, 1),
                     (-21.5, 2.6), (-19.5, 3.2), (-17.5, 2.6), (-12, 1), (-10, 1), (-8, 1), (-6, 1),
                     (0.2, 3.0), (5, 1), (7, 1), (14, 1), (16, 1), (18, 1), (24, 2.2), (26, 2.2), (29.5, 3.3),
                     (31, 3.3), (32.5, 3.3), (36, 1), (38, 1), (45, 1), (47, 1), (49, 1), (51, 1)]),
    # A wide pool with a plank in it to hop on (from a plank only the small jump is left), then
    # a dune to climb.
    'C': dict(name='snow_platform3',
              ground=[(-53, -2, 0), (4, 12, 0), (12, 18, 1.0), (18, 24, 2.1), (24, 30, 1.0), (30, 39.5, 0)],
              roofs=[('roof', -0.2, 1.8, 0.7, 0.6)],
              coins=[(-49, 1), (-47, 1), (-45, 1), (-38, 2.6), (-35.5, 3.4), (-33, 2.6), (-30, 1), (-28, 1),
                     (-26, 1), (-21.5, 2.6), (-19.5, 3.2), (-17.5, 2.6), (-14, 1), (-12, 1), (-6, 1), (-4, 1),
                     (0, 2.3), (1.6, 2.3), (3.2, 3.0), (6, 1), (8, 1), (10, 1), (13.5, 2), (19, 3.1), (23, 3.1),
                     (26, 2), (28, 2), (32, 1), (34, 1)]),
    # The long one: two pools, a shelter, and the octopus over the sand at its end.
    'D': dict(name='snow_platform4',
              ground=[(-53, -8, 0), (-8, -2, 1.1), (-2, 2, 0), (2, 9, 0.9), (13.5, 34, 0), (38.5, 59.5, 0)],
              roofs=[('roof', 18, 27, 2.2, 0.6)],
              coins=[(-49, 1), (-47, 1), (-42, 1), (-40, 1), (-38, 2.6), (-35.5, 3.4), (-33, 2.6), (-24, 1),
                     (-22, 1), (-15, 1), (-13, 1), (-11, 1), (-6, 2.1), (-4, 2.1), (0, 1), (3.2, 1.9), (11.2, 3.2),
                     (15.5, 1), (19, 1), (21, 1), (23, 1), (25, 1), (19.5, 3.4), (21.5, 3.4), (23.5, 3.4),
                     (25.5, 3.4), (29, 1), (31, 1), (36.2, 3.0), (41, 1), (43, 1), (45, 1), (48, 1), (50, 1),
                     (52, 1)]),
}

# Which obstacles stand on which platform (the runner's groups), by scene name.
GROUPS = {
    'A': ['obstacle_crab1', 'obstacle_scorpion1'],
    'B': ['obstacle_crab2', 'obstacle_scorpion2', 'obstacle_Turtle1'],
    'C': ['obstacle_crab3', 'obstacle_scorpion3', 'obstacle_Turtle2'],
    'D': ['obstacle_crab4', 'obstacle_octopus', 'obstacle_Turtle3'],
}
RIDERS = {'obstacle_crab2', 'obstacle_crab3', 'obstacle_crab4'}  # crabs on their platform's turtle


def _reset(name):
    return OCTOPUS_AT if 'octopus' in name else TURTLE_AT if 'Turtle' in name else SHORE


def _stands_at(name):
    return _reset(name)[0] + (SCORPION_REACH if 'scorpion' in name else 0)


# Where each obstacle stands under its platform, for the track check: the x of its body (a
# scorpion's is not where its object is), and the y and z of the object its reset places.
OBSTACLES = {n: (k, _stands_at(n)) + _reset(n)[1:] for k, names in GROUPS.items() for n in names}

# The run-up to the goal: every level's last platform ends on it or a jump before it.
STATIC_GROUND = [(620, 700, 0)]
STATIC_COINS = [(646, 1), (648, 1), (650, 1)]
STAR = None  # every level places the star itself


# --- The scene ------------------------------------------------------------------------------

PLATFORM_Y = -11.0
TILE = 12.0  # world width of one repeat of the ground picture
CAMERA = (-14.0, -5.5)
CHARACTER_X = -20.0

# Looks: texture, size of the picture at scale 100, collider size.
CRAB = dict(texture='beach_crab', size=[0.68, 0.54], collider=[1.25, 0.8])
CRAB_ON_SAND = dict(CRAB, collider=[1.25, 0.95])  # tall enough for a bullet to hit
TURTLE = dict(texture='beach_turtle', size=[0.76, 0.79], collider=[1.8, 0.7])
SCORPION = dict(texture='beach_scorpion', size=[1.0, 1.07], collider=[1.3, 1.1])
OCTOPUS = dict(texture='beach_octopus', size=[0.72, 0.66], collider=[1.4, 1.3])
CRAB_SCALE, TURTLE_SCALE, SCORPION_SCALE = [220, 1, 200], [250, 1, 160], [180, 1, 140]
OCTOPUS_SCALE = [250, 1, 303]
SHELL_TOP = 0.8  # a riding crab's feet above the sand: on the turtle's shell, over its collider

# The octopus hovers over the sand: its collider's bottom never comes lower than this above the
# ground, so a runner passes under it; a jump into it beats it.
OCTOPUS_CLEARANCE = 2.6
OCTOPUS_Y = BASE_LOCAL + OCTOPUS_CLEARANCE + OCTOPUS['collider'][1] / 2 - OCTOPUS_AT[1]  # in its group


def ground_pieces(prefix, segments):
    return parts.ground_pieces(prefix, segments, BASE_LOCAL, 'beach_platform', TILE)


SEA_DEPTH = 2.2  # down to below the view


def sea(name, x0, x1):
    """The water seen through a hole: a piece of the backdrop's open sea (between its palms, at
    the backdrop's own scale), drawn behind the sand so that only holes show it."""
    w = x1 - x0
    top = BASE_LOCAL - 0.1
    return {'name': name, 'position': [r((x0 + x1) / 2), r(top - SEA_DEPTH / 2), 0.5], 'scale': [100, 1, 100],
            'components': [sprite('beach_background', (w, SEA_DEPTH), 0, (w / 34, SEA_DEPTH / 8.5), (0.28, 0.28))]}


def holes(segments, margin=6):
    """Every hole of a platform's ground, and a margin of sea at both of its ends."""
    out = [(segments[0][0] - margin, segments[0][0])]
    out += [(a[1], b[0]) for a, b in zip(segments, segments[1:]) if b[0] > a[1]]
    return out + [(segments[-1][1], segments[-1][1] + margin)]


def obstacle(name, letter):
    g = PLATFORMS[letter]['ground']
    if 'scorpion' in name:
        o = parts.obstacle(name, 'obst3', SCORPION, SHORE, parts.surface(g, _stands_at(name)), BASE_LOCAL,
                           scale=SCORPION_SCALE, clips=['Anim_Turtle'])
        # The body stands SCORPION_REACH further on: the collider in world units, the picture
        # under the object's scale, which the game never changes for a scorpion.
        o['components'][0]['center'][0] = SCORPION_REACH
        o['children'][0]['position'][0] = round(SCORPION_REACH / SCORPION_SCALE[0], 6)
        return o
    if 'Turtle' in name:
        return parts.obstacle(name, 'obst1', TURTLE, TURTLE_AT, parts.surface(g, SHORE[0]), BASE_LOCAL,
                              scale=TURTLE_SCALE, clips=['Anim_Turtle'])
    rides = name in RIDERS
    return parts.obstacle(name, 'obst1', CRAB if rides else CRAB_ON_SAND, SHORE,
                          parts.surface(g, SHORE[0]) + (SHELL_TOP if rides else 0), BASE_LOCAL,
                          scale=CRAB_SCALE, clips=['Anim_crab'], play='Anim_crab')


def octopus():
    """The group the runner places, with the octopus hovering in it and its bubble, which the
    octopus blows from the top of its head: it climbs away to the left, clear of a jump past the
    octopus, then glides back towards the runner just over a runner's head (its clip flies it)."""
    visual = {'name': 'visual', 'position': [0, -0.15, 0],
              'components': [sprite(OCTOPUS['texture'], OCTOPUS['size'], 3)]}
    octo = {'name': 'obstacle_octopus', 'tag': 'obst1', 'layer': 'Obstacle',
            'position': [0, r(OCTOPUS_Y), 0], 'scale': OCTOPUS_SCALE,
            'components': [{'type': 'BoxCollider', 'size': OCTOPUS['collider']},
                           {'type': 'Animation', 'clips': ['Anim_octopus']}],
            'children': [visual]}
    # Two layers of the see-through picture, so that the bubble shows against the sea.
    bubble = {'name': 'obstacle_bubble', 'tag': 'obst3', 'layer': 'Obstacle',
              'position': [-0.7, 2.9, -0.1], 'scale': [100, 1, 100],
              'components': [{'type': 'BoxCollider', 'size': [0.65, 0.65]},
                             {'type': 'Animation', 'clips': ['Anim_bubble']},
                             sprite('beach_bubble', (0.9, 0.9), 4)],
              'children': [{'name': 'shine', 'components': [sprite('beach_bubble', (0.9, 0.9), 5)]}]}
    return {'name': 'Octopus', 'position': list(OCTOPUS_AT), 'children': [octo, bubble]}


def platform(letter):
    p = PLATFORMS[letter]
    g = p['ground']
    kids = ground_pieces('ground', g)
    kids += [sea('sea%d' % i, a, b) for i, (a, b) in enumerate(holes(g))]
    for name in GROUPS[letter]:
        kids.append(octopus() if 'octopus' in name else obstacle(name, letter))
    for i, (kind, a, b, under, thick) in enumerate(p['roofs']):
        kids.append(parts.roof('%s%d' % (kind, i), kind, a, b, under, thick, BASE_LOCAL))
    for i, (x, h) in enumerate(p['coins']):
        kids.append(parts.coin('coin_%s%d' % (letter, i), x, BASE_LOCAL + h))
    start = LEVELS[21]['P'][letter]
    return {'name': p['name'], 'position': [start, PLATFORM_Y, 0], 'children': kids}


def backdrop():
    # Moves with the camera: the sky with its sun, the sea to the horizon with a sandy shore.
    return {'name': 'background1', 'position': [CAMERA[0], CAMERA[1], 30], 'children': [
        {'name': 'sky', 'position': [0, 0, 10], 'scale': [100, 1, 100],
         'components': [sprite('beach_sky', (34, 15), -20)]},
        {'name': 'headland', 'position': [8.5, -0.6, 5], 'scale': [100, 1, 100],
         'components': [sprite('beach_mountain', (9, 6.75), -15)]},
        {'name': 'sea', 'position': [0, -2.0, 0], 'scale': [100, 1, 100],
         'components': [sprite('beach_background', (34, 8.5), -10)]}]}


def goal():
    lv = LEVELS[21]
    return parts.goal('snow_home', lv['home'], -7.3, box_y=r(BASE_WORLD + 2 + 7.3))


def static_ground():
    kids = ground_pieces('runup', STATIC_GROUND)
    kids.append(sea('sea', STATIC_GROUND[0][0] - 6, STATIC_GROUND[0][0]))
    kids += [parts.coin('coin_runup%d' % i, x, BASE_LOCAL + h) for i, (x, h) in enumerate(STATIC_COINS)]
    return {'name': 'track', 'position': [0, PLATFORM_Y, 0], 'children': kids}


def world_ui():
    # The beach runner has no mainMenu2: the replay page's menu button calls mainMenu.
    menu = {'components': {'Button': {'onClick': {'target': 'character', 'handler': 'mainMenu'}}}}
    return {'prefab': 'WorldUI', 'overrides': {'replayPage/btn_menu': menu}}


def scene():
    objs = [parts.camera(CAMERA[0], CAMERA[1], [0.55, 0.85, 1.0])]
    objs.append(backdrop())
    objs.append(static_ground())
    objs += [platform(k) for k in 'ABCD']
    lv = LEVELS[21]
    for prefab, key in (('PowerUp_gun', 'gun'), ('PowerUp_star', 'star'), ('PowerUp_heart', 'heart')):
        objs.append({'prefab': prefab, 'position': [lv[key][0], lv[key][1], 0]})
    objs.append(goal())
    objs.append(parts.character(RUNNER, x=CHARACTER_X))
    objs.append(world_ui())
    return {'objects': objs}
