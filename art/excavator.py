# The excavator's parts, one model for each object of machines/excavator that the game moves or
# that shows the machine for what it is: tracks, housing, cab, boom, stick, bucket with teeth
# and the hydraulic rams. Each is built in metres about its object's origin and fitted to the object's scale in
# the prefab, which stays as it is: the prefab's joints hold and the parts follow them.
# Blender axes: x across, -y forward, z up.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def track():
    # Shared by every crawler: fitted to the excavator's track, sized by each prefab's scale.
    # 0.7 wide, 0.9 tall, 4.2 long: a rubber loop round a sprocket and an idler, rollers between.
    w, h, length = 0.7, 0.9, 4.2
    r = h / 2
    common.box("rubber", (w, length - h, h), bevel=0.04)
    for y in (-(length / 2 - r), length / 2 - r):
        common.cylinder("rubber", r, w, at=(0, y, 0), axis="x", sides=16)
        common.cylinder("steel", r * 0.62, w + 0.04, at=(0, y, 0), axis="x", sides=12)
    for i in range(4):
        y = -1.05 + i * 0.7
        common.cylinder("dark", 0.16, w + 0.03, at=(0, y, -0.2), axis="x", sides=10, bevel=0)
    # Grousers across the top run.
    for i in range(9):
        y = -1.6 + i * 0.4
        common.box("dark", (w + 0.02, 0.08, 0.06), at=(0, y, r - 0.01), bevel=0)
    common.export("crawler_track", SCRIPT, (w, h, length))


def housing():
    # 1.9 wide, 1.1 tall, 2.8 long: the engine deck, a dark grille aft, the exhaust and a rail.
    w, h, length = 1.9, 1.1, 2.8
    common.box("paint", (w, length, h), bevel=0.08)
    common.box("dark", (w * 0.7, 0.05, h * 0.5), at=(0, length / 2, 0.05), bevel=0)
    common.box("dark", (0.9, 1.2, 0.04), at=(0.3, 0.4, h / 2), bevel=0)
    common.cylinder("dark", 0.07, 0.5, at=(0.65, 0.9, h / 2 + 0.25), sides=8, bevel=0)
    common.box("steel", (0.05, 1.8, 0.05), at=(w / 2 - 0.05, 0, h / 2 + 0.3), bevel=0)
    common.export("excavator_housing", SCRIPT, (w, h, length))


def cab():
    # 1.0 wide, 1.8 tall, 1.3 long: yellow posts and roof round dark glass, side windows.
    w, h, length = 1.0, 1.8, 1.3
    common.box("paint", (w, length, h), bevel=0.06)
    for x in (-w / 2 - 0.005, w / 2 + 0.005):
        common.box("glass", (0.02, length * 0.75, h * 0.5), at=(x, 0, 0.25), bevel=0)
    common.box("glass", (w * 0.8, 0.02, h * 0.35), at=(0, length / 2 + 0.005, 0.35), bevel=0)
    common.box("paint", (w + 0.1, length + 0.1, 0.08), at=(0, 0, h / 2), bevel=0.02)
    common.export("excavator_cab", SCRIPT, (w, h, length))


def boom():
    # 0.45 wide, 0.55 tall, 4.3 long, forward: a box beam with pins at both ends.
    w, h, length = 0.45, 0.55, 4.3
    common.box("paint", (w, length, h), bevel=0.06)
    common.box("dark", (w + 0.01, length * 0.7, 0.06), at=(0, 0, h / 2 - 0.1), bevel=0)
    for y in (-length / 2 + 0.15, length / 2 - 0.15):
        common.cylinder("steel", 0.12, w + 0.14, at=(0, -y, 0), axis="x", sides=12)
    common.export("excavator_boom", SCRIPT, (w, h, length))


def stick():
    # 0.35 wide, 2.9 tall, 0.4 long: the stick hangs down from the boom's end.
    w, h, length = 0.35, 2.9, 0.4
    common.box("paint", (w, length, h), bevel=0.05)
    for z in (-h / 2 + 0.12, h / 2 - 0.12):
        common.cylinder("steel", 0.1, w + 0.12, at=(0, 0, z), axis="x", sides=12)
    common.export("excavator_stick", SCRIPT, (w, h, length))


def bucket():
    # 1.1 wide, 0.7 tall, 0.8 deep, open forward and down, with five teeth on its lip.
    w, h, d = 1.1, 0.7, 0.8
    t = 0.06
    common.box("paint", (t, d, h), at=(-w / 2 + t / 2, 0, 0), bevel=0.02)
    common.box("paint", (t, d, h), at=(w / 2 - t / 2, 0, 0), bevel=0.02)
    common.box("paint", (w, t, h), at=(0, d / 2 - t / 2, 0), bevel=0.02)  # the back
    common.box("paint", (w, d, t), at=(0, 0, h / 2 - t / 2), bevel=0.02)  # the top
    common.box("paint", (w, d * 0.8, t), at=(0, 0.1, -h / 2 + t / 2), bevel=0.02)  # the floor
    common.box("steel", (w, 0.08, 0.1), at=(0, -d / 2 + 0.04, -h / 2 + 0.05), bevel=0.01)
    for i in range(5):
        x = -0.4 + i * 0.2
        common.box("steel", (0.1, 0.2, 0.07), at=(x, -d / 2 - 0.08, -h / 2 + 0.04), bevel=0.02)
    common.export("excavator_bucket", SCRIPT, (w, h, d))


def ram():
    # 0.22 across, 1.6 long, forward: a hydraulic cylinder's barrel with an eye at its foot.
    d, length = 0.22, 1.6
    common.cylinder("dark", d / 2, length * 0.92, at=(0, 0.04 * length, 0), axis="y", sides=12)
    common.cylinder("steel", d / 2 + 0.015, 0.08, at=(0, -length * 0.42, 0), axis="y", sides=12)
    common.cylinder("steel", d * 0.35, d, at=(0, length / 2 - 0.05, 0), axis="x", sides=10)
    common.export("hydraulic_ram", SCRIPT, (d, d, length))


def rod():
    # 0.1 across, 0.9 long, forward: the ram's bright piston rod.
    d, length = 0.1, 0.9
    common.cylinder("steel", d * 0.4, length, axis="y", sides=10, bevel=0.005)
    common.export("hydraulic_rod", SCRIPT, (d, d, length))


for make in (track, housing, cab, boom, stick, bucket, ram, rod):
    common.reset()
    make()
