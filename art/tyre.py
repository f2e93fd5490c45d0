# A tyre for every wheel of the machines and trucks: black rubber with tread blocks round its
# face and a yellow rim with a dark hub on both sides. Built at the wheel loader's size (0.7 m
# radius, 0.5 m wide, its axle the game's y) and fitted to the prefab's wheel cylinder, whose
# scale sizes it on every other vehicle.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

radius, width = 0.7, 0.5
common.reset()
common.cylinder("rubber", radius * 0.94, width, sides=24, bevel=0.05)
for i in range(18):
    a = i * 2 * math.pi / 18
    for side in (-1, 1):
        block = common.box(
            "rubber",
            (0.16, 0.1, width * 0.46),
            at=(math.cos(a) * radius * 0.95, math.sin(a) * radius * 0.95, side * width * 0.25),
            bevel=0.015,
        )
        block.rotation_euler = (0, 0, a + side * 0.35)
for side in (-1, 1):
    common.cylinder("paint", radius * 0.55, 0.04, at=(0, 0, side * width / 2), sides=16, bevel=0.01)
    common.cylinder("dark", radius * 0.2, 0.08, at=(0, 0, side * width / 2), sides=10, bevel=0)
common.export("tyre", os.path.abspath(__file__), (radius * 2, width / 2, radius * 2))
