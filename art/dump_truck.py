# The dump truck's tipping body, one model for each of its objects in machines/dump_truck, so the
# body tips and the tailgate swings as the prefab has them: the bed on two steel runners, the
# sides (one model for both) and the tailgate with ribs, the headboard with a short canopy
# reaching out over the cab. Blender axes: x across, -y forward, z up.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def bed():
    w, h, length = 2.5, 0.2, 4.5
    common.box("paint", (w, length, h), bevel=0.03)
    for x in (-0.7, 0.7):
        common.box("dark", (0.2, length, 0.18), at=(x, 0, -h / 2 - 0.09), bevel=0)
    common.export("tipper_bed", SCRIPT, (w, h, length))


def side():
    w, h, length = 0.1, 1.1, 4.5
    common.box("paint", (w, length, h), bevel=0.02)
    common.box("paint", (w + 0.08, length, 0.1), at=(0, 0, h / 2 - 0.05), bevel=0.02)
    for i in range(5):
        y = -length / 2 + 0.45 + i * 0.9
        common.box("paint", (w + 0.08, 0.08, h - 0.1), at=(0, y, -0.05), bevel=0.01)
    common.export("tipper_side", SCRIPT, (w, h, length))


def front():
    w, h, d = 2.5, 1.5, 0.1
    common.box("paint", (w, d, h), bevel=0.02)
    for x in (-0.8, 0, 0.8):
        common.box("paint", (0.1, d + 0.08, h - 0.1), at=(x, 0, -0.05), bevel=0.01)
    common.box("paint", (w, 0.5, 0.06), at=(0, -0.25, h / 2 - 0.03), bevel=0.01)
    common.export("tipper_front", SCRIPT, (w, h, d))


def gate():
    w, h, d = 2.5, 1.1, 0.1
    common.box("paint", (w, d, h), bevel=0.02)
    for z in (-0.3, 0.15):
        common.box("paint", (w - 0.1, d + 0.08, 0.08), at=(0, 0, z), bevel=0.01)
    for x in (-w / 2 + 0.15, w / 2 - 0.15):
        common.cylinder("steel", 0.06, 0.2, at=(x, 0, h / 2), axis="x", sides=10, bevel=0)
    common.export("tipper_gate", SCRIPT, (w, h, d))


for part in (bed, side, front, gate):
    common.reset()
    part()
