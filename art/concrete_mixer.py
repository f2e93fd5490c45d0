# The concrete mixer's drum and chute, one model for each object of machines/concrete_mixer. The
# drum turns about its object's y (Blender's z): a barrel narrowing to a closed front and to the
# raised opening at the back (+z), with two red spiral fins round it that show it turning. The
# chute is an open steel trough along the game's -z, hung from the Chute pivot.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def drum():
    r, half = 1.1, 2.2
    # (z from, z to, radius from, radius to): front cone, barrel, rear cone
    sections = [(-half, -0.9, 0.55, r), (-0.9, 0.5, r, r), (0.5, half, r, 0.45)]
    for z0, z1, r0, r1 in sections:
        top = None if r0 == r1 else r1
        common.cylinder("white", r0, z1 - z0, at=(0, 0, (z0 + z1) / 2), top=top, sides=24, bevel=0)
    common.cylinder("steel", 0.47, 0.12, at=(0, 0, half), sides=20, bevel=0.02)
    common.cylinder("dark", 0.4, 0.02, at=(0, 0, half + 0.06), sides=20, bevel=0)

    def radius(z):
        for z0, z1, r0, r1 in sections:
            if z0 <= z <= z1:
                return r0 + (r1 - r0) * (z - z0) / (z1 - z0)
        return r

    steps = 24
    for start in (0, math.pi):
        points = []
        for i in range(steps + 1):
            z = -half + 0.25 + i * (2 * half - 0.5) / steps
            a = start + i * 3 * math.pi / steps
            rr = radius(z) + 0.02
            points.append((math.cos(a) * rr, math.sin(a) * rr, z))
        for a, b in zip(points, points[1:]):
            common.strut("red", a, b, 0.12)
    common.export("mixer_drum", SCRIPT, (2 * r, half, 2 * r))


def chute():
    w, h, length = 0.6, 0.15, 1.6
    common.box("steel", (w, length, 0.04), at=(0, 0, -h / 2 + 0.02), bevel=0)
    for x in (-w / 2 + 0.02, w / 2 - 0.02):
        common.box("steel", (0.04, length, h), at=(x, 0, 0), bevel=0)
    # Closed at the drum end (the game's +z), open where it pours.
    common.box("dark", (w, 0.06, h), at=(0, -length / 2 + 0.03, 0), bevel=0)
    common.export("mixer_chute", SCRIPT, (w, h, length))


for part in (drum, chute):
    common.reset()
    part()
