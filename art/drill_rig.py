# The drill rig's mast and drilling parts, one model for each object of machines/drill_rig's
# Mast that moves, each fitted to its object's scale: the mast column, a square lattice with two
# steel guide rails down its front (the game's +z), where the drill head slides, with the foot
# that holds it to the body (and the ram that stands it up) and the crown with its sheaves at
# its top; the rotary head (gearbox and motor) that turns the auger; and the auger itself, a rod
# with a helical flight and a toothed bit, which the rotary head turns as one. The rig's tracks
# and body are the excavator's crawler track and housing. Blender axes: x across, -y forward,
# z up.
import math
import os
import sys

import bpy
from mathutils import Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def column():
    w, h = 0.45, 5.6
    c = w / 2 - 0.03
    corners = [(-c, -c), (c, -c), (c, c), (-c, c)]
    common.lattice("paint", corners, h, 0.6, 0.06, 0.035, lambda u, v, t: (u, v, t))
    for x in (-0.12, 0.12):
        common.box("steel", (0.05, 0.05, h), at=(x, -c - 0.04, 0), bevel=0)
    # Where the prefab's foot and crown boxes were, about the column's middle.
    moved(foot, (-0.5, 0.1, -2.3))
    moved(crown, (0, -0.25, 2.9))
    common.export("drill_mast", SCRIPT, (w, h, w))


def moved(build, at):
    """Builds a part about the origin, then moves it to `at`."""
    before = set(bpy.context.scene.objects)
    build()
    for obj in set(bpy.context.scene.objects) - before:
        obj.location += Vector(at)


def foot():
    # 1.2 wide, 0.5 tall, 0.7 long, reaching from the body (-x) to the mast's foot (+x).
    w, h, d = 1.2, 0.5, 0.7
    common.box("dark", (w, d * 0.5, h * 0.5), at=(0, 0, -h * 0.1), bevel=0.03)
    for y in (-d * 0.3, d * 0.3):
        common.box("paint", (w * 0.9, 0.08, h * 0.8), at=(0, y, 0), bevel=0.02)
    common.cylinder("steel", 0.08, d * 0.8, at=(w / 2 - 0.1, 0, 0), axis="y", sides=10, bevel=0)
    common.cylinder("steel", 0.08, d * 0.8, at=(-w / 2 + 0.1, 0, 0), axis="y", sides=10, bevel=0)
    common.strut("steel", (-w / 2 + 0.15, 0, h * 0.3), (w / 2 - 0.15, 0, h * 0.5), 0.1)


def crown():
    # 0.7 wide, 0.3 tall, 0.9 long at the mast's top: a frame with two sheaves the line runs on.
    w, h, d = 0.7, 0.3, 0.9
    common.box("dark", (w, d, h * 0.4), at=(0, 0, -h * 0.3), bevel=0.02)
    for x in (-w / 2 + 0.06, w / 2 - 0.06):
        common.box("paint", (0.06, d, h * 0.8), at=(x, 0, 0), bevel=0.01)
    for y in (-0.22, 0.22):
        common.cylinder("steel", 0.16, 0.08, at=(0, y, h * 0.15), axis="x", sides=14, bevel=0)


def rotary_head():
    # 0.9 wide, 0.8 tall, 0.8 long: the gearbox on the guide rails, its motor on top.
    w, h, d = 0.9, 0.8, 0.8
    common.box("paint", (w, d, h * 0.6), at=(0, 0, -h * 0.15), bevel=0.04)
    common.box("dark", (w + 0.02, d * 0.6, 0.06), at=(0, 0, -h * 0.05), bevel=0)
    common.cylinder("dark", 0.22, h * 0.35, at=(0, 0.05, h * 0.3), sides=12, bevel=0.02)
    for i in range(4):
        common.cylinder("steel", 0.24, 0.02, at=(0, 0.05, h * 0.2 + i * 0.06), sides=12, bevel=0)
    common.cylinder("steel", 0.14, 0.15, at=(0, 0, -h / 2 + 0.02), sides=10, bevel=0)
    common.export("drill_head", SCRIPT, (w, h, d))


def auger():
    # On the Auger's Rod (a cylinder 0.2 across and 3.1 long about the game's y): the rod, a
    # helical flight 0.75 across round most of it, and the bit below its end.
    radius, length = 0.1, 3.1
    common.cylinder("steel", radius, length, sides=10, bevel=0)
    turns, steps = 4, 96
    low, high = -length / 2 + 0.4, length / 2 - 0.5
    for i in range(steps):
        t = i / (steps - 1)
        a = t * turns * 2 * math.pi
        z = low + t * (high - low)
        blade = common.box("steel", (0.3, 0.12, 0.03),
                           at=(math.cos(a) * 0.24, math.sin(a) * 0.24, z), bevel=0)
        blade.rotation_euler = (0.35, 0, a)
    common.cylinder("dark", 0.08, 0.35, at=(0, 0, -length / 2 - 0.1), top=0.3, sides=10, bevel=0)
    for i in range(4):
        a = i * math.pi / 2
        tooth = common.box("dark", (0.08, 0.08, 0.2),
                           at=(math.cos(a) * 0.22, math.sin(a) * 0.22, -length / 2 - 0.25),
                           bevel=0)
        tooth.rotation_euler = (0, 0, a)
    common.export("auger", SCRIPT, (radius * 2, length / 2, radius * 2))


for part in (column, rotary_head, auger):
    common.reset()
    part()
