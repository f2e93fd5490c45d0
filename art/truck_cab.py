# A truck's cab for the pipe truck and the snow plough: yellow, with dark side windows, a black
# grille and bumper and mirrors. Built at the pipe truck's cab (2.4 wide, 1.8 tall, 1.6 long,
# facing the game's +z) and fitted to the prefab's cab box; the prefab's own windscreen stays.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

w, h, length = 2.4, 1.8, 1.6
front = -length / 2  # Blender's -y is the game's forward
common.reset()
common.box("paint", (w, length, h), bevel=0.1)
for x in (-w / 2 - 0.005, w / 2 + 0.005):
    common.box("glass", (0.02, length * 0.55, h * 0.35), at=(x, 0.1, h * 0.18), bevel=0)
    common.box("dark", (0.06, 0.08, 0.3), at=(x * 1.06, front + 0.15, h * 0.2), bevel=0)
common.box("dark", (w * 0.6, 0.03, h * 0.25), at=(0, front - 0.01, -h * 0.22), bevel=0)
common.box("dark", (w + 0.06, 0.16, 0.18), at=(0, front - 0.04, -h / 2 + 0.09), bevel=0.03)
common.box("glass", (w * 0.78, 0.02, h * 0.3), at=(0, front - 0.005, h * 0.2), bevel=0)
common.export("truck_cab", os.path.abspath(__file__), (w, h, length))
