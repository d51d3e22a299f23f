#!/usr/bin/env python3
"""Writes data/scenes/1stScene.json, the base world's scene, from the track pieces in design.py.

    python3 tools/levels/make_1stscene.py            # writes the scene
    python3 tools/levels/check.py [LEVEL...]         # prints the track as each level meets it
"""

import json
import os

from design import (BASE_LOCAL, OBSTACLES, PLATFORMS, STAR, STATIC_COINS, STATIC_GROUND)
from track import LEVELS

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))
PLATFORM_Y = -11.0
GROUND_BOTTOM = -2.6       # platform local y down to which ground columns reach
TOP_THICKNESS = 3.0        # the grassy top piece of a column; soil below it
TILE = 12.0                # world width of one repeat of the ground picture
OBSTACLE_SCALE = [152, 1, 194]
TREE = dict(texture='base_tree', size=[1.0, 1.4], collider=[1.1, 2.4])
CACTUS = dict(texture='base_cactus', size=[0.9, 1.3], collider=[0.95, 2.3])
DRAGON_X = 257.0           # level 15 only: over the tunnel's exit, on a flat run
CAMERA = (-14.0, -5.5)


def r(v):
    return round(v, 4)


def sprite(texture, size, order, tiling=None, offset=None):
    s = {'type': 'SpriteRenderer', 'texture': texture, 'size': [r(size[0]), r(size[1])], 'order': order}
    if tiling:
        s['tiling'] = [r(tiling[0]), r(tiling[1])]
    if offset:
        s['offset'] = [r(offset[0]), r(offset[1])]
    return s


def ground_pieces(prefix, segments, base_local):
    """A solid column per segment: its collider from the top down to GROUND_BOTTOM, a grassy top
    picture and, for raised columns, plain soil under it."""
    out = []
    for i, (a, b, h) in enumerate(segments):
        w, top = b - a, base_local + h
        cx = (a + b) / 2
        height = top - GROUND_BOTTOM
        col = {'name': '%s%d' % (prefix, i), 'position': [r(cx), r(top - height / 2), 0],
               'scale': [100, 1, 100],
               'components': [{'type': 'BoxCollider', 'size': [r(w), r(height)]},
                              ]}
        kids = [{'name': 'top', 'position': [0, r(height / 2 - TOP_THICKNESS / 2), 0],
                 'components': [sprite('base_platform', (w, TOP_THICKNESS), 2, (w / TILE, 1))]}]
        soil = height - TOP_THICKNESS
        if soil > 0.01:
            kids.append({'name': 'soil', 'position': [0, r(-height / 2 + soil / 2), 0],
                         'components': [sprite('base_platform', (w, soil + 0.2), 1, (w / TILE, 0.5), (0, 0.02))]})
        col['children'] = kids
        out.append(col)
    return out


def pit(name, x0, x1, y_top):
    """The pit seen through a hole: drawn behind the ground, so only holes show it."""
    w = x1 - x0
    return {'name': name, 'position': [r((x0 + x1) / 2), r(y_top - 1.5), 0.5], 'scale': [100, 1, 100],
            'components': [sprite('gap', (w, 3), 0, (w / 3, 1))]}


def coin(name, x, y):
    return {'prefab': 'Coin', 'name': name, 'position': [r(x), r(y), 0]}


def roof(name, kind, x0, x1, under, thick, base_local):
    w = x1 - x0
    return {'name': name, 'tag': kind, 'position': [r((x0 + x1) / 2), r(base_local + under + thick / 2), 0],
            'scale': [100, 1, 100],
            'components': [{'type': 'BoxCollider', 'size': [r(w), r(thick)]},
                           sprite(kind, (w, thick), 3, (w / (thick * 4), 1))]}


def surface(segments, x):
    for a, b, h in segments:
        if a <= x <= b:
            return h
    raise SystemExit('an obstacle at %g stands over no ground of its platform' % x)


def obstacle(name, lx, ly, lz, ground_h):
    """The obstacle at its restore position; its picture and collider are shifted so that its
    foot stands on the ground under it."""
    kind = TREE if 'tree' in name else CACTUS
    half = kind['size'][1] * OBSTACLE_SCALE[2] / 100 / 2
    foot = BASE_LOCAL + ground_h
    shift = foot - (ly - half)
    comps = [{'type': 'BoxCollider', 'size': kind['collider'],
              'center': [0, r(shift - (half - kind['collider'][1] / 2))]}]
    if 'tree' in name:
        comps.append({'type': 'Animation', 'clips': ['Anim_Treeanim'], 'playAutomatically': 'Anim_Treeanim'})
    return {'name': name, 'tag': 'obst1' if 'tree' in name else 'obst3', 'layer': 'Obstacle',
            'position': [lx, ly, lz], 'scale': OBSTACLE_SCALE, 'components': comps,
            'children': [{'name': 'visual', 'position': [0, r(shift), 0],
                          'components': [sprite(kind['texture'], kind['size'], 3)]}]}


def platform(letter):
    p = PLATFORMS[letter]
    g = p['ground']
    kids = ground_pieces('ground', g, BASE_LOCAL)
    kids.append(pit('pit', g[0][0] - 6, g[-1][1] + 6, BASE_LOCAL - 0.25))
    for name, lx in p['obstacles'].items():
        k, ox, oy, oz = OBSTACLES[name]
        assert k == letter and ox == lx, name
        kids.append(obstacle(name, ox, oy, oz, surface(g, ox)))
    for i, (kind, a, b, under, thick) in enumerate(p['roofs']):
        kids.append(roof('%s%d' % (kind, i), kind, a, b, under, thick, BASE_LOCAL))
    for i, (x, h) in enumerate(p['coins']):
        kids.append(coin('coin_%s%d' % (letter, i), x, BASE_LOCAL + h))
    if STAR[0] == letter:
        kids.append({'prefab': 'PowerUp_star', 'position': [STAR[1], r(BASE_LOCAL + STAR[2]), 0]})
    start = LEVELS[11]['P'][letter]
    return {'name': p['name'], 'position': [start, PLATFORM_Y, 0], 'children': kids}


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
    out = []
    for name, letter, y in (('gap12', 'A', -8.14), ('gap23', 'B', -8.9), ('gap34', 'C', -7.8)):
        top = PLATFORM_Y + BASE_LOCAL - 0.25
        out.append({'name': name, 'position': [LEVELS[11]['G'][letter], y, 0.47],
                    'children': [{'name': 'pit', 'position': [0, r(top - 1.5 - y), 0], 'scale': [100, 1, 100],
                                  'components': [sprite('gap', (4, 3), 0, (4 / 3, 1))]}]})
    return out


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
    kids = ground_pieces('start', [g for g in STATIC_GROUND if g[0] < 0], 0.6)
    kids += ground_pieces('runup', [g for g in STATIC_GROUND if g[0] > 0], 0.6)
    kids += [coin('coin_start%d' % i, x, 0.6 + h) for i, (x, h) in enumerate(STATIC_COINS)]
    return {'name': 'track', 'position': [0, PLATFORM_Y, 0], 'children': kids}


def scene():
    objs = [{'name': 'Main Camera', 'position': [CAMERA[0], CAMERA[1], -10],
             'components': [{'type': 'Camera', 'orthographicSize': 7, 'background': [0.55, 0.8, 0.98]},
                            {'type': 'camSet', 'UnitsSize': 14, 'is_set': True, 'is_Main': True}],
             'children': [{'name': 'showScoreSprite', 'position': [-9, 5.5, 10]}]}]
    objs += scenery()
    objs.append(static_ground())
    objs += [platform(k) for k in 'ABCDE']
    objs += gaps()
    objs.append(dragon())
    lv = LEVELS[11]
    objs.append({'prefab': 'PowerUp_gun', 'position': [lv['gun'][0], lv['gun'][1], 0]})
    objs.append({'prefab': 'PowerUp_heart', 'position': [lv['heart'][0], lv['heart'][1], 0]})
    objs.append({'name': 'parent_home', 'position': [lv['home'], -8.2225, 0], 'children': [
        {'name': 'home', 'tag': 'home', 'position': [0, -0.18, 0], 'scale': [100, 1, 100],
         'components': [{'type': 'BoxCollider', 'size': [2, 4]}, sprite('home_flag', (3.2, 4), 4)]}]})
    objs.append({'prefab': 'Character', 'position': [-20, -9.4, 0], 'components': [{'type': 'moveCharacter'}]})
    objs.append({'prefab': 'WorldUI'})
    return {'objects': objs}


if __name__ == '__main__':
    path = os.path.join(ROOT, 'data', 'scenes', '1stScene.json')
    with open(path, 'w') as f:
        json.dump(scene(), f, indent=1)
        f.write('\n')
    print('wrote', os.path.relpath(path, ROOT))
