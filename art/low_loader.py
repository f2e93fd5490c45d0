# The low-loader's gooseneck, fitted to vehicles/low_loader_body's Gooseneck box (2.6 wide,
# 0.9 tall, 1.4 long): the raised front deck over the tractor's fifth wheel, the neck's two
# side beams stepping down to the load deck behind, a sloped front with hazard stripes, and
# dark lamps and air lines. White paint, coloured by the prefab's material.
# Blender axes: x across, -y forward (the game's +z), z up.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

w, h, length = 2.6, 0.9, 1.4
common.reset()
common.box("white", (w, length, 0.25), at=(0, 0, h / 2 - 0.125), bevel=0.03)
for x in (-w / 2 + 0.2, w / 2 - 0.2):
    common.box("white", (0.3, length, h - 0.2), at=(x, 0.05, -0.1), bevel=0.03)
neck = common.box("white", (w * 0.7, 0.2, h * 0.9), at=(0, length / 2 - 0.15, -0.05), bevel=0.02)
neck.rotation_euler = (-0.35, 0, 0)
common.box("dark", (w * 0.5, length * 0.8, 0.15), at=(0, -0.1, -h / 2 + 0.3), bevel=0.02)
for i in range(6):
    x = -w / 2 + 0.22 + i * (w - 0.44) / 5
    stripe = common.box("red" if i % 2 else "white", (0.4, 0.02, 0.16),
                        at=(x, -length / 2 - 0.005, h / 2 - 0.12), bevel=0)
    stripe.rotation_euler = (0, 0.6, 0)
for x in (-w / 2 + 0.25, w / 2 - 0.25):
    common.box("orange", (0.14, 0.03, 0.08), at=(x, -length / 2 - 0.01, h / 2 - 0.3), bevel=0)
for x in (-0.2, 0.2):
    common.cylinder("red" if x < 0 else "navy", 0.025, 0.5, at=(x, -length / 2 + 0.05, -0.1),
                    sides=6, bevel=0)
common.export("gooseneck", os.path.abspath(__file__), (w, h, length))
