# The rock cutter's cutting head, in the space of machines/rock_cutter's CuttingHead/Drum/Teeth:
# a steel drum, 0.65 m in radius and 1.6 m long about its object's y, set with pick teeth in
# spirals and yellow end rings, so the head reads as a cutter rather than an excavator's bucket.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

radius, length = 0.65, 1.6
common.reset()
common.cylinder("steel", radius * 0.8, length, sides=20, bevel=0.03)
for side in (-1, 1):
    common.cylinder("paint", radius * 0.85, 0.1, at=(0, 0, side * length / 2), sides=20, bevel=0.02)
for row in range(7):
    z = -length / 2 + 0.15 + row * (length - 0.3) / 6
    for i in range(8):
        a = i * 2 * math.pi / 8 + row * 0.45
        pick = common.box(
            "dark",
            (0.1, 0.1, 0.22),
            at=(math.cos(a) * radius * 0.88, math.sin(a) * radius * 0.88, z),
            bevel=0.02,
        )
        pick.rotation_euler = (math.pi / 2, 0, a + math.pi / 2)
common.export("rock_cutter_head", os.path.abspath(__file__), (radius * 2, length / 2, radius * 2))
