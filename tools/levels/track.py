"""Where a world's platforms and gap pieces lie as a run goes on, computed from the world's level
table and recycling rules (the same tables its runner uses, in src/worlds/; the tests check the
designs against them), for designing the platform shapes. The level map tool (plimbo --map)
shows the same from the real game.

A world module (design_<world>.py) gives:
    SPEED             run speed, units a second
    CAMERA_START      the camera's x when the run starts
    CAMERA_STOP       the camera stops this close before the goal
    PLATFORM_GATE     platforms and gaps are recycled only while goal - camera > this (or None)
    LEVELS            level -> dict(P={letter: x}, G={letter: x}, home=x,
                                    rules=[(platform, behind, ref, offset)],
                                    gap_rules=[(gap, behind, platform ref, offset)],
                                    gun=(x, y), heart=(x, y), star=(x, y) where the level places it)
A platform rule's ref is a platform letter, or 'g' + a gap letter for a gap's x.
"""

FRAMES_A_SECOND = 60.0


def history(world, level):
    """{'P': {letter: [(camera x from which it holds, x)]}, 'G': {...}}, changes only."""
    d = world.LEVELS[level]
    P, G = dict(d['P']), dict(d.get('G', {}))
    cam, step = world.CAMERA_START, world.SPEED / FRAMES_A_SECOND
    gate = getattr(world, 'PLATFORM_GATE', None)
    hist = {'P': {k: [(cam, x)] for k, x in P.items()}, 'G': {k: [(cam, x)] for k, x in G.items()}}
    while cam < d['home'] - world.CAMERA_STOP:
        cam += step
        if gate is not None and not d['home'] - cam > gate:
            continue
        # Every condition and new place uses the values stored at the start of the frame.
        stored, storedG = dict(P), dict(G)
        for p, behind, ref, off in d.get('rules', []):
            if cam - stored[p] > behind:
                P[p] = (storedG[ref[1]] if ref.startswith('g') else stored[ref]) + off
                break
        for g, behind, ref, off in d.get('gap_rules', []):
            if cam - storedG[g] > behind:
                G[g] = stored[ref] + off
                break
        for kind, now in (('P', P), ('G', G)):
            for k in now:
                if now[k] != hist[kind][k][-1][1]:
                    hist[kind][k].append((cam, now[k]))
    return hist


def placements(world, level):
    """{'P': {letter: [(x, camera from, camera to)]}, 'G': {...}}."""
    end = world.LEVELS[level]['home'] - world.CAMERA_STOP
    out = {}
    for kind, per in history(world, level).items():
        out[kind] = {k: [(x, c, seq[i + 1][0] if i + 1 < len(seq) else end) for i, (c, x) in enumerate(seq)]
                     for k, seq in per.items()}
    return out
