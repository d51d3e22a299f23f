#!/usr/bin/env python3
"""Prints, as JSON, the tables that every world's design shares with the game: its scene, runner,
speed, camera stop, platform gate and each level's start layout and recycling rules. The game's
tests read it to check the designs against the game's own tables (src/worlds/), so the two
cannot drift apart.

    python3 tools/levels/tables.py     # {"moveCharacter": {"scene": "1stScene", ...}, ...}
"""

import json
import sys

import worlds


def tables(world):
    levels = {}
    for n, d in world.LEVELS.items():
        levels[str(n)] = {
            'platforms': d['P'],
            'gaps': d.get('G', {}),
            'home': d['home'],
            'rules': [list(r) for r in d.get('rules', [])],
            'gapRules': [list(r) for r in d.get('gap_rules', [])],
            'gun': d.get('gun'),
            'star': d.get('star'),
            'heart': d.get('heart'),
        }
    return {
        'name': world.NAME,
        'scene': world.SCENE,
        'speed': world.SPEED,
        'cameraStop': world.CAMERA_STOP,
        'platformGate': getattr(world, 'PLATFORM_GATE', None),
        'levels': levels,
    }


def main():
    out = {}
    for name in worlds.NAMES:
        w = worlds.load(name)
        out[w.RUNNER] = tables(w)
    json.dump(out, sys.stdout, indent=1, sort_keys=True)
    sys.stdout.write('\n')


if __name__ == '__main__':
    main()
