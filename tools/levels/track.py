"""Where the base world's platforms lie as a run goes on, computed from the level table and the
recycling rules the runner uses (src/runner/base_world.cpp), for designing the platform shapes.
The level map tool (plimbo --map) shows the same from the real game."""

LEVELS = {
    11: dict(P=dict(A=67.14, B=92.5, C=176.1, D=268, E=357.4), G=dict(A=54.35, B=126.4, C=229.8), home=625,
             rules=[('B', 45, 'E', 78), ('C', 70, 'B', 68), ('A', 350, 'C', 135)], gap=(300, 'C', 32),
             gun=(210, -6.18), heart=(310, -6.18)),
    12: dict(P=dict(A=238.1, B=12.1, C=279, D=345, E=88.7), G=dict(A=53, B=135.5, C=240), home=625,
             rules=[('A', 100, 'D', 145), ('B', 400, 'A', 28), ('C', 200, 'B', 68)], gap=(300, 'A', -20),
             gun=(320, -8.7), heart=(367, -7)),
    13: dict(P=dict(A=229.7, B=92.5, C=14.6, D=347, E=266.4), G=dict(A=54.35, B=126.4, C=229.8), home=642,
             rules=[('A', 60, 'D', 145), ('B', 120, 'gB', 50), ('E', 150, 'B', 66)], gap=(50, 'D', 125),
             gun=(320, -8.7), heart=(68, -9.4)),
    14: dict(P=dict(A=426.2, B=183.8, C=107.58, D=15.3, E=266.4), G=dict(A=147.2, B=218, C=335), home=636,
             rules=[('D', 100, 'A', 13), ('B', 120, 'D', 92), ('C', 350, 'B', 66)], gap=None,
             gun=(321, -7.4), heart=(398, -9)),
    15: dict(P=dict(A=173, B=312, C=378, D=200, E=11.5), G=dict(A=160, B=263, C=81), home=636,
             rules=[('E', 100, 'C', 62), ('A', 120, 'E', 145), ('B', 150, 'A', 10)], gap=(150, 'E', 45),
             gun=(221, -6.5), heart=(327, -10)),
}
CAMERA_START = -14.0
STEP = 0.1  # camera travel per frame at 6 units/s


def history(level):
    """Per platform letter and for gap B: [(camera x from which it holds, x)], changes only."""
    d = LEVELS[level]
    P, gB, cam = dict(d['P']), d['G']['B'], CAMERA_START
    hist = {k: [(cam, x)] for k, x in P.items()}
    hist['gapB'] = [(cam, gB)]
    while cam < d['home'] - 4:
        cam += STEP
        stored, storedGap = dict(P), gB
        for p, behind, ref, off in d['rules']:
            if cam - stored[p] > behind:
                P[p] = (storedGap if ref == 'gB' else stored[ref]) + off
                break
        if d['gap'] and cam - storedGap > d['gap'][0]:
            gB = stored[d['gap'][1]] + d['gap'][2]
        for k in P:
            if P[k] != hist[k][-1][1]:
                hist[k].append((cam, P[k]))
        if gB != hist['gapB'][-1][1]:
            hist['gapB'].append((cam, gB))
    return hist


def placements(level):
    """Per letter: [(x, camera from, camera to)]."""
    d = LEVELS[level]
    end = d['home'] - 4
    out = {}
    for k, seq in history(level).items():
        out[k] = [(x, c, seq[i + 1][0] if i + 1 < len(seq) else end) for i, (c, x) in enumerate(seq)]
    return out
