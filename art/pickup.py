# The pickup's body and cab, fitted to vehicles/pickup's Body and Cab boxes; its stripe, lamps
# and windscreen stay the prefab's own. The body (1.9 wide, 0.7 tall, 4.9 long, its middle 0.85
# above the ground) has a hood, an open bed behind the cab above the stripe, dark wheel wells
# and bumpers. Blender axes: x across, -y forward (the game's +z), z up.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def body():
    w, h, length = 1.9, 0.7, 4.9
    cab_back, cab_front = 0.35, -1.55  # the cab's ends along y, from the prefab
    common.box("white", (w, length, 0.45), at=(0, 0, -0.125), bevel=0.05)
    common.box("white", (w, length / 2 + cab_front, 0.25),
               at=(0, (cab_front - length / 2) / 2, 0.225), bevel=0.05)
    common.box("white", (w, cab_back - cab_front, 0.25), at=(0, (cab_back + cab_front) / 2, 0.225),
               bevel=0.02)
    bed = length / 2 - cab_back
    middle = (cab_back + length / 2) / 2
    # The floor sits above the stripe, which runs the whole length inside the body.
    common.box("deck", (w - 0.16, bed, 0.04), at=(0, middle, 0.18), bevel=0)
    for x in (-w / 2 + 0.04, w / 2 - 0.04):
        common.box("white", (0.08, bed, 0.5), at=(x, middle, 0.35), bevel=0.02)
    for y in (cab_back + 0.04, length / 2 - 0.04):
        common.box("white", (w, 0.08, 0.5), at=(0, y, 0.35), bevel=0.02)
    for y in (-1.6, 1.6):
        common.box("dark", (w + 0.02, 1.05, 0.3), at=(0, y, -0.2), bevel=0)
    for y in (-length / 2 - 0.03, length / 2 + 0.03):
        common.box("dark", (w + 0.1, 0.15, 0.2), at=(0, y, -0.25), bevel=0.03)
    common.box("dark", (1.0, 0.02, 0.2), at=(0, -length / 2 - 0.005, 0.05), bevel=0)
    common.export("pickup_body", SCRIPT, (w, h, length))


def cab():
    w, h, length = 1.8, 0.85, 1.9
    common.box("white", (w, length, h), bevel=0.08)
    for x in (-w / 2 - 0.005, w / 2 + 0.005):
        common.box("glass", (0.02, length * 0.62, h * 0.5), at=(x, 0.1, 0.1), bevel=0)
    common.box("glass", (w * 0.75, 0.02, h * 0.45), at=(0, length / 2 + 0.005, 0.1), bevel=0)
    common.export("pickup_cab", SCRIPT, (w, h, length))


for part in (body, cab):
    common.reset()
    part()
