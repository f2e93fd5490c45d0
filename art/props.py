# Site props, fitted to their prefabs: the traffic cone of props/cone (0.45 across, 0.8 tall about
# its middle) on a black foot with two reflective bands, and the barrier of props/barrier (built
# at 13 m long, 1 m tall, 0.4 deep; levels stretch it) as a row of red and white blocks, wide at
# the foot and narrowing to a capped top, and the tunnel portal's lintel (15 m long, 1.5 m tall,
# 0.6 m deep) with a cornice, a name plate and a band of hazard stripes on both faces.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def cone():
    w, h = 0.45, 0.8
    common.box("rubber", (w, w, 0.04), at=(0, 0, -h / 2 + 0.02), bevel=0.01)
    bottom, top, r0, r1 = -h / 2 + 0.04, h / 2, 0.19, 0.025

    def radius(z):
        return r0 + (r1 - r0) * (z - bottom) / (top - bottom)

    common.cylinder("orange", r0, top - bottom, at=(0, 0, (bottom + top) / 2), top=r1, bevel=0)
    for z0, z1 in ((-0.12, -0.04), (0.06, 0.12)):
        common.cylinder("silver", radius(z0) + 0.004, z1 - z0, at=(0, 0, (z0 + z1) / 2),
                        top=radius(z1) + 0.004, bevel=0)
    common.export("traffic_cone", SCRIPT, (w, h, w))


def barrier():
    length, h, d = 13, 1, 0.4
    blocks = 16
    step = length / blocks
    for i in range(blocks):
        x = -length / 2 + (i + 0.5) * step
        colour = "red" if i % 2 == 0 else "white"
        common.box(colour, (step - 0.02, d, 0.3), at=(x, 0, -h / 2 + 0.15), bevel=0.01)
        common.box(colour, (step - 0.02, d * 0.7, 0.5), at=(x, 0, -h / 2 + 0.55), bevel=0.01)
        common.box(colour, (step - 0.02, d * 0.55, 0.2), at=(x, 0, h / 2 - 0.1), bevel=0.02)
    common.export("road_barrier", SCRIPT, (length, h, d))


def portal():
    length, h, d = 15, 1.5, 0.6
    common.box("concrete", (length, d, h), bevel=0.04)
    common.box("concrete", (length + 0.4, d + 0.3, 0.2), at=(0, 0, h / 2 + 0.1), bevel=0.03)
    stripes = 20
    step = length / stripes
    for side in (-1, 1):
        y = side * (d / 2 + 0.01)
        common.box("dark", (3.6, 0.04, 0.6), at=(0, y, 0.15), bevel=0)
        common.box("steel", (3.4, 0.05, 0.45), at=(0, y, 0.15), bevel=0)
        for i in range(stripes):
            colour = "paint" if i % 2 == 0 else "dark"
            x = -length / 2 + (i + 0.5) * step
            common.box(colour, (step, 0.03, 0.22), at=(x, y, -h / 2 + 0.11), bevel=0)
    common.export("tunnel_portal", SCRIPT, (length, h, d))


for part in (cone, barrier, portal):
    common.reset()
    part()
