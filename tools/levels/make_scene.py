#!/usr/bin/env python3
"""Writes a world's scene file from its design (design_<world>.py).

    python3 tools/levels/make_scene.py WORLD        # base, snow, ...: writes data/scenes/<scene>.json
    python3 tools/levels/check.py WORLD [LEVEL...]  # prints the track as each level meets it
"""

import json
import os
import sys

import worlds

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), '..', '..'))


def main(argv):
    if len(argv) != 1:
        raise SystemExit('usage: make_scene.py WORLD (one of %s)' % ', '.join(worlds.NAMES))
    world = worlds.load(argv[0])
    path = os.path.join(ROOT, 'data', 'scenes', world.SCENE + '.json')
    scene = world.scene()
    # Every world carries the ad prompts (the reward video's own prompt is in WorldUI).
    scene['objects'].append({'prefab': 'AdPrompts'})
    with open(path, 'w') as f:
        json.dump(scene, f, indent=1)
        f.write('\n')
    print('wrote', os.path.relpath(path, ROOT))


if __name__ == '__main__':
    main(sys.argv[1:])
