# The road roller's body, in the space of machines/road_roller's Frame (1.8 wide, 0.7 tall,
# 3 long): a yellow frame with a rounded engine hood behind, a dark grille, steps and a
# drum arm ahead, fitted to the Frame's scale. The drum is road_roller_drum.py's.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

w, h, length = 1.8, 0.7, 3.0
common.reset()
common.box("paint", (w, length, h * 0.6), at=(0, 0, -h * 0.2), bevel=0.06)
common.box("paint", (w * 0.9, length * 0.45, h * 0.5), at=(0, length * 0.26, h * 0.2), bevel=0.12)
common.box("dark", (w * 0.6, 0.04, h * 0.35), at=(0, length / 2, h * 0.05), bevel=0)
for x in (-w / 2 - 0.05, w / 2 + 0.05):
    common.box("dark", (0.12, 0.4, 0.05), at=(x, -0.2, -h * 0.35), bevel=0)
common.box("dark", (w + 0.04, 0.08, 0.12), at=(0, -length / 2 + 0.05, -h * 0.3), bevel=0)
common.export("road_roller_body", os.path.abspath(__file__), (w, h, length))
