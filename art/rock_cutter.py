# The rock cutter's cutting head, in the space of machines/rock_cutter's CuttingHead/Drum/Teeth:
# a steel drum, 0.65 m in radius and 1.6 m long about its object's y, set with pick teeth in
# spirals and yellow end rings, so the head reads as a cutter rather than an excavator's bucket;
# and its body, as a roadheader has it: an engine cover, the turret that carries the boom, a
# gathering apron with two spinning arms low at the front and a chain conveyor along its top and out over its back.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def head():
    radius, length = 0.65, 1.6
    common.cylinder("steel", radius * 0.8, length, sides=20, bevel=0.03)
    for side in (-1, 1):
        common.cylinder("paint", radius * 0.85, 0.1, at=(0, 0, side * length / 2), sides=20,
                        bevel=0.02)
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
    common.export("rock_cutter_head", SCRIPT, (radius * 2, length / 2, radius * 2))


def body():
    # 2.4 wide, 1.3 tall, 3.4 long, its middle 1.6 m up: the tracks run below, the boom's foot
    # is 0.6 m ahead of its front and 0.5 m above its middle.
    w, h, length = 2.4, 1.3, 3.4
    front = -length / 2
    common.box("paint", (w * 0.9, length, h * 0.7), at=(0, 0, -h * 0.15), bevel=0.06)
    # The engine cover beside the conveyor, on the side away from the cab.
    x = -w * 0.27
    common.box("paint", (w * 0.34, length * 0.55, h * 0.3), at=(x, length * 0.18, h * 0.35),
               bevel=0.08)
    for i in range(4):
        common.box("dark", (w * 0.28, 0.05, 0.03), at=(x, length * 0.05 + i * 0.25, h / 2 + 0.005),
                   bevel=0)
    common.cylinder("paint", 0.6, h * 0.8, at=(0, front - 0.2, 0.1), sides=16, bevel=0.04)
    common.cylinder("dark", 0.65, 0.1, at=(0, front - 0.2, -h * 0.3), sides=16, bevel=0)
    # The apron sits just above the ground between and ahead of the tracks, sloping up to the
    # conveyor.
    # It reaches 1.2 m ahead, short of the low-loader's gooseneck when the cutter rides its deck.
    apron = common.box("paint", (w * 0.7, 1.1, 0.1), at=(0, front - 0.6, -h * 0.95), bevel=0.03)
    apron.rotation_euler = (0.25, 0, 0)
    for x in (-0.42, 0.42):
        common.cylinder("dark", 0.3, 0.12, at=(x, front - 0.7, -h * 0.9), sides=5, bevel=0.02)
        common.cylinder("steel", 0.1, 0.18, at=(x, front - 0.7, -h * 0.85), sides=8, bevel=0)
    # The conveyor runs from the apron along the body and out over the back, its tail rising
    # so a truck can be loaded behind the machine.
    conveyor(length, (0, 0, h * 0.22), 0)
    tail, rise = 0.6, 0.25
    slope = math.atan2(rise, tail)
    conveyor(tail + 0.1, (0, length / 2 + tail / 2, h * 0.22 + rise / 2), slope)
    end = (0, length / 2 + tail, h * 0.22 + rise)
    common.cylinder("steel", 0.09, 0.8, at=end, axis="x", sides=10, bevel=0)
    for x in (-0.3, 0.3):
        common.strut("dark", (x, end[1] - 0.1, end[2] - 0.05), (x, length / 2 - 0.2, -h * 0.1),
                     0.07)
    for x in (-w / 2 + 0.2, w / 2 - 0.2):
        common.box("red", (0.2, 0.03, 0.1), at=(x, length / 2 + 0.01, -h * 0.2), bevel=0)
    common.export("cutter_body", SCRIPT, (w, h, length))


def conveyor(length, at, slope):
    """A run of the chain conveyor: the dark trough, its steel flights and yellow side rails,
    rising towards the back by the slope."""
    x, y, z = at
    parts = [common.box("dark", (0.7, length, 0.12), at=at, bevel=0.02)]
    flights = max(2, round(length / 0.3))
    for i in range(flights):
        t = (i + 0.5) / flights - 0.5
        parts.append(common.box("steel", (0.66, 0.05, 0.03),
                                at=(x, y + t * length * math.cos(slope),
                                    z + 0.07 + t * length * math.sin(slope)), bevel=0))
    for side in (-0.38, 0.38):
        parts.append(common.box("paint", (0.06, length, 0.22), at=(x + side, y, z + 0.02),
                                bevel=0.01))
    for part in parts:
        part.rotation_euler = (slope, 0, 0)


for part in (head, body):
    common.reset()
    part()
