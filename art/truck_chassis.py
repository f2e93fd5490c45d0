# Every truck's chassis, fitted to the prefab's chassis box (built at 2.2 wide, 0.45 tall and
# 6.4 long): two dark frame rails inside the wheels with cross members, a fuel tank and a
# battery box hung between the axles, air tanks, and at the back an under-run bar with red
# lamps. Blender axes: x across, -y forward (the game's +z), z up.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

w, h, length = 2.2, 0.45, 6.4
common.reset()
for x in (-0.45, 0.45):
    common.box("dark", (0.16, length, 0.28), at=(x, 0, h / 2 - 0.14), bevel=0.02)
for i in range(8):
    y = -length / 2 + 0.3 + i * (length - 0.6) / 7
    common.box("dark", (0.8, 0.1, 0.14), at=(0, y, h / 2 - 0.12), bevel=0)
# Between the front axle and the middle of the chassis, where every prefab leaves room.
common.cylinder("steel", 0.22, 1.2, at=(-0.78, -0.9, -0.02), axis="y", sides=16, bevel=0.03)
for y in (-1.35, -0.45):
    common.box("dark", (0.5, 0.06, 0.06), at=(-0.6, y, 0.2), bevel=0)
common.box("dark", (0.42, 0.7, 0.38), at=(0.78, -1.0, 0.0), bevel=0.03)
common.box("steel", (0.44, 0.1, 0.04), at=(0.78, -1.0, 0.2), bevel=0)
for x in (-0.2, 0.2):
    common.cylinder("steel", 0.1, 0.9, at=(x, -0.2, -0.05), axis="y", sides=10, bevel=0.01)
common.box("dark", (2.0, 0.08, 0.12), at=(0, length / 2 - 0.05, -h / 2 + 0.02), bevel=0.02)
for x in (-0.45, 0.45):
    common.box("dark", (0.06, 0.06, 0.3), at=(x, length / 2 - 0.1, -0.08), bevel=0)
common.box("dark", (1.9, 0.06, 0.14), at=(0, length / 2 - 0.02, h / 2 - 0.1), bevel=0.01)
for x in (-0.8, 0.8):
    common.box("red", (0.3, 0.04, 0.1), at=(x, length / 2 + 0.02, h / 2 - 0.1), bevel=0)
    common.box("orange", (0.1, 0.04, 0.1), at=(x * 0.72, length / 2 + 0.02, h / 2 - 0.1),
               bevel=0)
common.export("truck_chassis", os.path.abspath(__file__), (w, h, length))
