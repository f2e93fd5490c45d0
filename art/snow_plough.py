# The snow plough's blade, in the space of machines/snow_plough's BladeArm/Blade (3.4 wide,
# 1.2 tall, 0.4 deep): a mouldboard curved to throw the snow forward, of yellow slats with
# dark ribs behind, a steel cutting edge and end plates; and the push frame that carries it, in
# BladeArm/Arms (1.6 wide, 0.2 tall, 0.9 long): a plate on the truck's front, two arms out to
# the blade's pivot and the ram that lifts them.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def blade():
    w, h, d = 3.4, 1.2, 0.4
    rows = 5
    for i in range(rows):
        a = -0.9 + 1.8 * (i + 0.5) / rows  # round the arc, bottom to top
        z = math.sin(a) * h * 0.5
        y = (1 - math.cos(a)) * d * 0.9 - d / 2 + 0.04
        slat = common.box("paint", (w, 0.06, h / rows + 0.06), at=(0, y, z), bevel=0.015)
        slat.rotation_euler = (-a, 0, 0)
    for x in (-1.1, 0, 1.1):
        common.box("dark", (0.08, 0.12, h * 0.9), at=(x, d / 2 - 0.06, 0), bevel=0)
    common.box("steel", (w, 0.1, 0.1), at=(0, -d / 2 + 0.06, -h / 2 + 0.05), bevel=0.02)
    for x in (-w / 2, w / 2):
        common.box("paint", (0.06, d, h), at=(x, 0, 0), bevel=0.02)
    common.export("plough_blade", SCRIPT, (w, h, d))


def frame():
    w, h, length = 1.6, 0.2, 0.9
    back = length / 2  # Blender's +y is towards the truck
    common.box("dark", (w, 0.08, 0.45), at=(0, back - 0.04, 0.05), bevel=0.02)
    for x in (-0.55, 0.55):
        common.box("paint", (0.14, length - 0.1, 0.14), at=(x, 0, 0), bevel=0.02)
    common.cylinder("steel", 0.08, w * 0.8, at=(0, -back + 0.1, 0), axis="x", sides=10, bevel=0)
    common.box("dark", (0.4, 0.12, 0.3), at=(0, -back + 0.06, 0), bevel=0.02)
    common.strut("steel", (0, back - 0.1, 0.22), (0, -back + 0.2, 0.05), 0.1)
    common.export("plough_frame", SCRIPT, (w, h, length))


for part in (blade, frame):
    common.reset()
    part()
