# The wheel loader's frame, engine hood, lift arms and bucket, one model for each object of
# machines/wheel_loader that shows the machine for what it is, each built in metres and fitted
# to its object's scale in the prefab. Blender axes: x across, -y forward, z up.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def chassis():
    # 2.0 wide, 0.7 tall, 4.4 long: the front and rear frames meeting at the articulation joint,
    # with mudguards over the wheels (their axles 1.4 m ahead of and behind the middle).
    w, h, length = 2.0, 0.7, 4.4
    for y, size in ((-1.25, 1.9), (1.25, 1.9)):
        common.box("paint", (w * 0.8, size, h * 0.8), at=(0, y, -h * 0.05), bevel=0.05)
    common.box("dark", (w * 0.5, 0.6, h * 0.6), at=(0, 0, -h * 0.05), bevel=0.03)
    common.cylinder("steel", 0.12, h * 0.9, at=(0, 0, -h * 0.05), sides=10, bevel=0)
    for x in (-1.15, 1.15):
        for y in (-1.4, 1.4):
            common.box("paint", (0.36, 1.5, 0.06), at=(x, y, h / 2 + 0.06), bevel=0.02)
            # Each end of the guard bends down round the tyre.
            for end in (-1, 1):
                flap = common.box("paint", (0.36, 0.35, 0.06),
                                  at=(x, y + end * 0.89, h / 2 - 0.04), bevel=0.02)
                flap.rotation_euler = (-end * 0.6, 0, 0)
    common.box("dark", (w * 0.9, 0.12, 0.2), at=(0, length / 2 - 0.06, -h * 0.2), bevel=0.03)
    for x in (-0.6, 0.6):
        common.box("red", (0.2, 0.03, 0.1), at=(x, length / 2, 0.15), bevel=0)
    common.export("loader_chassis", SCRIPT, (w, h, length))


def engine():
    # 1.8 wide, 0.8 tall, 1.6 long at the back: a rounded hood, a dark grille aft, an exhaust.
    w, h, length = 1.8, 0.8, 1.6
    common.box("paint", (w, length, h), bevel=0.12)
    common.box("dark", (w * 0.7, 0.04, h * 0.55), at=(0, length / 2, 0), bevel=0)
    for x in (-w / 2 + 0.15, w / 2 - 0.15):
        common.box("dark", (0.12, 0.05, 0.12), at=(x, length / 2, h * 0.3), bevel=0)
    common.cylinder("dark", 0.07, 0.45, at=(-0.5, -0.3, h / 2 + 0.2), sides=8, bevel=0)
    common.export("loader_engine", SCRIPT, (w, h, length))


def arm():
    # 0.22 wide, 0.3 tall, 2.4 long, forward: a lift arm with its pins.
    w, h, length = 0.22, 0.3, 2.4
    common.box("paint", (w, length, h), bevel=0.05)
    for y in (-length / 2 + 0.12, length / 2 - 0.12):
        common.cylinder("steel", 0.09, w + 0.1, at=(0, y, 0), axis="x", sides=10)
    common.export("loader_arm", SCRIPT, (w, h, length))


def bucket_back():
    # 2.7 wide, 0.9 tall: one plate from the floor's heel up the back and curled forward over the
    # top, with a tube along its edge and the brackets the lift arms pin to behind it.
    w, h, d = 2.7, 0.9, 0.1
    # The plate's line, (forward, up) from the object's middle: its heel meets the floor at the
    # bottom, its top stays within the side plates.
    line = [(-0.02, -0.46), (-0.06, -0.33), (-0.06, 0.08), (-0.02, 0.22), (0.05, 0.31),
            (0.16, 0.37), (0.28, 0.39)]
    for (f0, u0), (f1, u1) in zip(line, line[1:]):
        length = math.hypot(f1 - f0, u1 - u0)
        plate = common.box("paint", (w, 0.08, length + 0.03), at=(0, -(f0 + f1) / 2, (u0 + u1) / 2),
                           bevel=0.01)
        plate.rotation_euler = (math.atan2(f1 - f0, u1 - u0), 0, 0)
    top_forward, top_up = line[-1]
    common.cylinder("paint", 0.05, w, at=(0, -top_forward, top_up), axis="x", sides=10,
                    bevel=0)
    for x in (-0.85, 0.85):
        for side in (-0.08, 0.08):
            common.box("paint", (0.04, 0.3, 0.5), at=(x + side, 0.2, -0.05), bevel=0.01)
        common.cylinder("steel", 0.07, 0.26, at=(x, 0.26, -0.1), axis="x", sides=10, bevel=0)
    common.export("loader_bucket_back", SCRIPT, (w, h, d))


def bucket_lip():
    # 2.7 wide, 0.9 deep: the bucket's floor with a steel cutting edge and teeth ahead.
    w, h, d = 2.7, 0.1, 0.9
    common.box("paint", (w, d, h), bevel=0.02)
    common.box("steel", (w, 0.1, h * 1.2), at=(0, -d / 2 + 0.05, 0), bevel=0.01)
    for i in range(7):
        x = -1.2 + i * 0.4
        common.box("steel", (0.12, 0.22, 0.06), at=(x, -d / 2 - 0.1, 0), bevel=0.02)
    common.export("loader_bucket_lip", SCRIPT, (w, h, d))


for make in (chassis, engine, arm, bucket_back, bucket_lip):
    common.reset()
    make()
