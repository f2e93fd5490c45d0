# A truck's cab, for every truck and lorry, one model that the prefab's material colours (the
# yellow, blue, red, orange and green trucks): white paint with a sun visor and steps, and the
# windscreen, side windows, grille, bumper, mirrors and roof lamps, which the colour darkens
# into its own shade. One model rather than a shell and its trim, as each model is a draw call
# in every level that shows it. Built at the pipe truck's cab (2.4 wide, 1.8 tall, 1.6 long,
# facing the game's +z) and fitted to the prefab's cab box.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)
w, h, length = 2.4, 1.8, 1.6
front = -length / 2  # Blender's -y is the game's forward


def cab():
    common.box("white", (w, length, h * 0.82), at=(0, 0.02, -h * 0.09), bevel=0.1)
    # The upper cab narrows a little above the waist, with a raised sleeper roof.
    common.box("white", (w - 0.08, length - 0.1, h * 0.22), at=(0, 0.07, h * 0.38), bevel=0.08)
    common.box("white", (w * 0.8, 0.25, 0.06), at=(0, front + 0.02, h / 2 - 0.02), bevel=0.02)
    for x in (-w / 2 + 0.1, w / 2 - 0.1):
        common.box("white", (0.22, 0.4, 0.08), at=(x, front + 0.35, -h / 2 - 0.02), bevel=0.02)
    common.box("glass", (w * 0.84, 0.03, h * 0.34), at=(0, front - 0.005, h * 0.2), bevel=0)
    for x in (-w / 2 - 0.005, w / 2 + 0.005):
        common.box("glass", (0.02, length * 0.5, h * 0.32), at=(x, -0.05, h * 0.2), bevel=0)
        # Mirrors on arms, standing out past the cab so they read from behind.
        side = 1 if x > 0 else -1
        common.box("dark", (0.22, 0.04, 0.04), at=(x + side * 0.1, front + 0.1, h * 0.3), bevel=0)
        common.box("dark", (0.06, 0.1, 0.38), at=(x + side * 0.2, front + 0.1, h * 0.22),
                   bevel=0.01)
        common.box("dark", (0.04, 0.55, 0.03), at=(x, 0.2, -h * 0.08), bevel=0)
    common.box("dark", (w * 0.62, 0.03, h * 0.26), at=(0, front - 0.01, -h * 0.2), bevel=0)
    for i in range(4):
        z = -h * 0.3 + i * 0.07
        common.box("steel", (w * 0.58, 0.035, 0.025), at=(0, front - 0.02, z), bevel=0)
    common.box("dark", (w + 0.06, 0.18, 0.2), at=(0, front - 0.04, -h / 2 + 0.1), bevel=0.03)
    for x in (-0.5, -0.17, 0.17, 0.5):
        common.box("orange", (0.16, 0.06, 0.07), at=(x, front + 0.02, h / 2 + 0.03), bevel=0)
    common.box("dark", (w - 0.2, 0.03, h * 0.5), at=(0, length / 2 + 0.01, 0), bevel=0)
    common.export("truck_cab", SCRIPT, (w, h, length))


common.reset()
cab()
