"""Scene pieces every world's scene is made of, as the scene files spell them: sprites, ground
columns cut from a platform's ground segments, pits seen through holes, coins, roofs, obstacles
standing on their ground, and the shared objects (camera, character, pages)."""

GROUND_BOTTOM = -2.6       # platform local y down to which ground columns reach
TOP_THICKNESS = 3.0        # the top piece of a column (grass, snow); plain ground below it
OBSTACLE_SCALE = [152, 1, 194]


def r(v):
    return round(v, 4)


def sprite(texture, size, order, tiling=None, offset=None):
    s = {'type': 'SpriteRenderer', 'texture': texture, 'size': [r(size[0]), r(size[1])], 'order': order}
    if tiling:
        s['tiling'] = [r(tiling[0]), r(tiling[1])]
    if offset:
        s['offset'] = [r(offset[0]), r(offset[1])]
    return s


def ground_pieces(prefix, segments, base_local, texture, tile):
    """A solid column per segment (x0, x1, height): its collider from the top down to
    GROUND_BOTTOM, a top picture and, for raised columns, plain ground under it. `tile` is the
    world width of one repeat of the ground picture."""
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
                 'components': [sprite(texture, (w, TOP_THICKNESS), 2, (w / tile, 1))]}]
        soil = height - TOP_THICKNESS
        if soil > 0.01:
            kids.append({'name': 'soil', 'position': [0, r(-height / 2 + soil / 2), 0],
                         'components': [sprite(texture, (w, soil + 0.2), 1, (w / tile, 0.5), (0, 0.02))]})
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


def roof(name, kind, x0, x1, under, thick, base_local, texture=None):
    w = x1 - x0
    return {'name': name, 'tag': kind, 'position': [r((x0 + x1) / 2), r(base_local + under + thick / 2), 0],
            'scale': [100, 1, 100],
            'components': [{'type': 'BoxCollider', 'size': [r(w), r(thick)]},
                           sprite(texture or kind, (w, thick), 3, (w / (thick * 4), 1))]}


def surface(segments, x):
    for a, b, h in segments:
        if a <= x <= b:
            return h
    raise SystemExit('an obstacle at %g stands over no ground of its platform' % x)


def obstacle(name, tag, look, at, ground_h, base_local, scale=None, clips=None, play=None):
    """An obstacle at its restore position `at` (local x, y, z). Its picture (the child
    "visual", which clips animate) and its collider are shifted so that its foot stands on the
    ground under it. `look`: texture, size (of the picture at scale 100) and collider size."""
    scale = scale or OBSTACLE_SCALE
    lx, ly, lz = at
    half = look['size'][1] * scale[2] / 100 / 2
    foot = base_local + ground_h
    shift = foot - (ly - half)
    comps = [{'type': 'BoxCollider', 'size': look['collider'],
              'center': [0, r(shift - (half - look['collider'][1] / 2))]}]
    if clips:
        anim = {'type': 'Animation', 'clips': clips}
        if play:
            anim['playAutomatically'] = play
        comps.append(anim)
    return {'name': name, 'tag': tag, 'layer': 'Obstacle',
            'position': [lx, ly, lz], 'scale': scale, 'components': comps,
            'children': [{'name': 'visual', 'position': [0, r(shift), 0],
                          'components': [sprite(look['texture'], look['size'], 3)]}]}


def camera(x, y, background):
    return {'name': 'Main Camera', 'position': [x, y, -10],
            'components': [{'type': 'Camera', 'orthographicSize': 7, 'background': background},
                           {'type': 'camSet', 'UnitsSize': 14, 'is_set': True, 'is_Main': True}],
            'children': [{'name': 'showScoreSprite', 'position': [-9, 5.5, 10]}]}


def character(runner, x=-20, y=-9.4):
    return {'prefab': 'Character', 'position': [x, y, 0], 'components': [{'type': runner}]}


def goal(name, x, y, box_y=-0.18):
    """The goal group "parent_home" with the flag that ends the level."""
    return {'name': 'parent_home', 'position': [x, y, 0], 'children': [
        {'name': name, 'tag': 'home', 'position': [0, box_y, 0], 'scale': [100, 1, 100],
         'components': [{'type': 'BoxCollider', 'size': [2, 4]}, sprite('home_flag', (3.2, 4), 4)]}]}


def platform(p, x, y, base_local, texture, tile, fixtures=(), after=()):
    """A platform at (x, y) from its design `p` (name, ground, roofs, coins): its ground columns,
    the pit under it, then `fixtures` (obstacles and the like), roofs, coins and `after`."""
    g = p['ground']
    kids = ground_pieces('ground', g, base_local, texture, tile)
    kids.append(pit('pit', g[0][0] - 6, g[-1][1] + 6, base_local - 0.25))
    kids += list(fixtures)
    for i, (kind, a, b, under, thick) in enumerate(p['roofs']):
        kids.append(roof('%s%d' % (kind, i), kind, a, b, under, thick, base_local))
    for i, (cx, h) in enumerate(p['coins']):
        kids.append(coin('coin_%s%d' % (p['letter'], i), cx, base_local + h))
    kids += list(after)
    return {'name': p['name'], 'position': [x, y, 0], 'children': kids}


def gap_pieces(pieces, xs, platform_y, base_local):
    """The gap pieces, pieces [(name, letter, y)] at x xs[letter]: a pit drawn behind the ground,
    so it shows only where it lies over a hole."""
    out = []
    for name, letter, y in pieces:
        top = platform_y + base_local - 0.25
        out.append({'name': name, 'position': [xs[letter], y, 0.47],
                    'children': [{'name': 'pit', 'position': [0, r(top - 1.5 - y), 0], 'scale': [100, 1, 100],
                                  'components': [sprite('gap', (4, 3), 0, (4 / 3, 1))]}]})
    return out


def static_ground(segments, coins, platform_y, base_local, texture, tile):
    """The ground that stays put: the start area (x < 0) and the run-up to the goal."""
    kids = ground_pieces('start', [g for g in segments if g[0] < 0], base_local, texture, tile)
    kids += ground_pieces('runup', [g for g in segments if g[0] > 0], base_local, texture, tile)
    kids += [coin('coin_start%d' % i, x, base_local + h) for i, (x, h) in enumerate(coins)]
    return {'name': 'track', 'position': [0, platform_y, 0], 'children': kids}
