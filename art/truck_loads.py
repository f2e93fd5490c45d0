# The trucks' loads and load carriers, each fitted to its object's scale in vehicles/: a log
# (bark round, sawn ends with rings) for every log of the timber truck, the timber truck's rows
# of stakes on a bolster rail, and the snow truck's grit hopper, a box that narrows to a trough
# above a spinner that spreads the grit, with ribs, a ladder and a rear lamp bar.
# Blender axes: x across, -y forward (the game's +z), z up.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)
common.PALETTE.setdefault("bark", (0.36, 0.25, 0.15, 1))
common.PALETTE.setdefault("wood", (0.72, 0.55, 0.33, 1))


def log():
    # Along the prefab's cylinder axis (the game's y, Blender's z): 0.55 across, 4.2 long.
    radius, length = 0.275, 4.2
    common.cylinder("bark", radius, length - 0.04, sides=10, bevel=0.01)
    for z in (-length / 2 + 0.01, length / 2 - 0.01):
        common.cylinder("wood", radius * 0.9, 0.03, at=(0, 0, z), sides=10, bevel=0)
        common.cylinder("bark", radius * 0.45, 0.04, at=(0, 0, z), sides=8, bevel=0)
        common.cylinder("wood", radius * 0.25, 0.05, at=(0, 0, z), sides=8, bevel=0)
    common.export("log", SCRIPT, (radius * 2, length / 2, radius * 2))


def stakes():
    # One side's stakes: 0.1 wide, 1.0 tall, 4.4 long; the same model serves both sides.
    w, h, length = 0.1, 1.0, 4.4
    common.box("dark", (w, length, 0.1), at=(0, 0, -h / 2 + 0.05), bevel=0.01)
    for i in range(4):
        y = -length / 2 + 0.3 + i * (length - 0.6) / 3
        common.box("dark", (w, 0.12, h), at=(0, y, 0), bevel=0.015)
        common.box("steel", (w + 0.02, 0.14, 0.06), at=(0, y, h / 2 - 0.03), bevel=0)
    common.export("timber_stakes", SCRIPT, (w, h, length))


def slab(colour, size, at, tilt):
    obj = common.box(colour, size, at=at, bevel=0.02)
    obj.rotation_euler = (0, tilt, 0)
    return obj


def hopper():
    # 2.3 wide, 1.6 tall, 3.8 long, painted white for the prefab's colour.
    w, h, length = 2.3, 1.6, 3.8
    common.box("white", (w, length, h * 0.5), at=(0, 0, h * 0.25), bevel=0.04)
    common.box("white", (w * 0.36, length, h * 0.5), at=(0, 0, -h * 0.25), bevel=0.03)
    # Steps inside the V close its ends.
    for width, z in ((0.56, -0.34), (0.78, -0.12)):
        common.box("white", (w * width, length - 0.02, h * 0.22), at=(0, 0, h * z), bevel=0.01)
    slope = math.atan2(w * 0.32, h * 0.5)
    for side in (-1, 1):
        slab("white", (0.06, length - 0.02, math.hypot(w * 0.32, h * 0.5)),
             (side * w * 0.34, 0, -h * 0.25), side * slope)
        for i in range(5):
            y = -length / 2 + 0.3 + i * (length - 0.6) / 4
            common.box("white", (0.06, 0.08, h * 0.5), at=(side * (w / 2 + 0.02), y, h * 0.25),
                       bevel=0)
    common.box("white", (w + 0.06, length + 0.06, 0.08), at=(0, 0, h / 2 - 0.04), bevel=0.02)
    # The spinner under the rear, and its chute.
    back = length / 2
    common.box("dark", (0.5, 0.4, 0.2), at=(0, back - 0.1, -h / 2 + 0.1), bevel=0.02)
    common.cylinder("dark", 0.4, 0.06, at=(0, back + 0.25, -h / 2 - 0.05), sides=14, bevel=0)
    for i in range(4):
        vane = common.box("steel", (0.75, 0.04, 0.06), at=(0, back + 0.25, -h / 2 - 0.0), bevel=0)
        vane.rotation_euler = (0, 0, i * math.pi / 4)
    for x in (-0.25, 0.25):
        common.box("dark", (0.04, 0.04, h), at=(w / 2 - 0.3 + x, back + 0.03, 0), bevel=0)
    for i in range(5):
        common.box("dark", (0.5, 0.04, 0.03), at=(w / 2 - 0.3, back + 0.03, -h / 2 + 0.2 + i * 0.3),
                   bevel=0)
    common.box("dark", (w * 0.7, 0.05, 0.12), at=(-0.2, back + 0.02, h / 2 - 0.2), bevel=0)
    for x in (-0.9, 0.5):
        common.box("orange", (0.2, 0.05, 0.1), at=(x, back + 0.04, h / 2 - 0.2), bevel=0)
    common.export("grit_hopper", SCRIPT, (w, h, length))


for part in (log, stakes, hopper):
    common.reset()
    part()
