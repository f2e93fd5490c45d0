# The operator's cab of the wheel loader, the road roller, the drill rig and the rock cutter, on
# each prefab's Cab box (built at the wheel loader's, 1.6 wide, 1.6 tall, 1.5 long, and fitted to
# each): tinted glass between yellow corner posts, a dark lower panel with a door handle, a
# handrail beside the door, and work lamps under the roof's edge. The roof stays the prefab's.
# Blender axes: x across, -y forward (the game's +z), z up.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

w, h, length = 1.6, 1.6, 1.5
common.reset()
common.box("glass", (w - 0.04, length - 0.04, h * 0.72), at=(0, 0, h * 0.12), bevel=0)
common.box("dark", (w - 0.02, length - 0.02, h * 0.26), at=(0, 0, -h * 0.37), bevel=0.02)
for x in (-w / 2 + 0.05, w / 2 - 0.05):
    for y in (-length / 2 + 0.05, length / 2 - 0.05):
        common.box("paint", (0.1, 0.1, h), at=(x, y, 0), bevel=0.02)
    common.box("paint", (0.1, length, 0.08), at=(x, 0, h / 2 - 0.04), bevel=0.01)
    common.box("paint", (0.1, length, 0.06), at=(x, 0, -h * 0.24), bevel=0.01)
for y in (-length / 2 + 0.05, length / 2 - 0.05):
    common.box("paint", (w, 0.1, 0.08), at=(0, y, h / 2 - 0.04), bevel=0.01)
    common.box("paint", (w, 0.1, 0.06), at=(0, y, -h * 0.24), bevel=0.01)
common.box("steel", (0.03, 0.12, 0.03), at=(w / 2 + 0.01, 0.2, -h * 0.1), bevel=0)
common.cylinder("steel", 0.02, h * 0.6, at=(w / 2 + 0.06, 0.45, -h * 0.05), sides=6, bevel=0)
for x in (-w / 2 + 0.15, w / 2 - 0.15):
    for y in (-length / 2 - 0.03, length / 2 + 0.03):
        common.box("silver", (0.14, 0.05, 0.08), at=(x, y, h / 2 - 0.12), bevel=0)
common.export("machine_cab", os.path.abspath(__file__), (w, h, length))
