"""The worlds that have a design file, by name."""

import importlib

NAMES = ('base', 'snow', 'rain', 'night', 'beach')


def load(name):
    if name not in NAMES:
        raise SystemExit('unknown world %r: one of %s' % (name, ', '.join(NAMES)))
    try:
        return importlib.import_module('design_' + name)
    except ModuleNotFoundError as e:
        if e.name != 'design_' + name:
            raise
        raise SystemExit('world %r has no design yet (tools/levels/design_%s.py)' % (name, name))
