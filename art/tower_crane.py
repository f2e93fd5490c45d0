# The tower crane's parts, one model for each object of machines/tower_crane: the lattice mast,
# the jib (with its slewing ring, apex and ties, as they turn with it), the counter-jib with its
# walkway, the trolley and the hook block. Each is built in metres about its object's origin and
# fitted to the object's scale. Blender axes: x along the jib, y across it (the game's -z), z up.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def mast():
    w, h = 0.9, 8.4
    c = w / 2 - 0.05
    corners = [(-c, -c), (c, -c), (c, c), (-c, c)]
    common.lattice("paint", corners, h, 0.9, 0.1, 0.05, lambda u, v, t: (u, v, t))
    common.export("crane_mast", SCRIPT, (w, h, w))


def jib():
    # JibBeam is 12.4 x 0.6 x 0.6 and sits 5.6 m out from the mast and 0.4 m to its side.
    length, w = 12.4, 0.6
    c = w / 2 - 0.03
    corners = [(-c, -c), (c, -c), (0, c)]
    common.lattice("paint", corners, length, 0.8, 0.07, 0.04, lambda u, v, t: (t, u, v))
    mx, my = 5.6, 0.4  # the mast's axis in this object's space
    common.cylinder("steel", 0.55, 0.2, at=(mx, my, -0.4), sides=20, bevel=0.02)
    apex = (mx, my, 2.6)
    for dx in (-0.35, 0.35):
        for dy in (-0.35, 0.35):
            common.strut("paint", (mx + dx, my + dy, -0.3), apex, 0.09)
    for x, z in ((-2.5, c), (10.4, 0.3)):
        for dy in (-0.05, 0.05):
            common.strut("dark", apex, (x, dy, z), 0.03)
    common.export("crane_jib", SCRIPT, (length, w, w))


def counter_jib():
    length, w = 5.2, 0.45
    c = w / 2 - 0.03
    corners = [(-c, -c), (c, -c), (c, c), (-c, c)]
    common.lattice("paint", corners, length, 0.65, 0.06, 0.035, lambda u, v, t: (t, u, v))
    common.box("steel", (length, w + 0.3, 0.03), at=(0, 0, -c - 0.02), bevel=0)
    common.export("crane_counter_jib", SCRIPT, (length, w, w))


def trolley():
    w, h = 0.7, 0.3
    common.box("dark", (w * 0.9, w * 0.8, 0.14), at=(0, 0, 0), bevel=0.02)
    for x in (-0.22, 0.22):
        for y in (-0.28, 0.28):
            common.cylinder("steel", 0.07, 0.05, at=(x, y, 0.1), axis="y", sides=10, bevel=0)
        common.cylinder("steel", 0.08, 0.1, at=(x, 0, -0.1), axis="y", sides=12, bevel=0)
    common.export("crane_trolley", SCRIPT, (w, h, w))


def hook_block():
    w, h = 0.45, 0.5
    common.box("paint", (w, w * 0.5, 0.3), at=(0, 0, 0.1), bevel=0.03)
    for y in (-w * 0.27, w * 0.27):
        common.box("dark", (w * 0.8, 0.02, 0.2), at=(0, y, 0.12), bevel=0)
    common.cylinder("steel", 0.13, w * 0.3, at=(0, 0, 0.25), axis="y", sides=14, bevel=0.01)
    common.cylinder("steel", 0.035, 0.12, at=(0, 0, -0.1), sides=8, bevel=0)
    # The hook: a bent bar curling up at its tip.
    bend = [(0, -0.16), (0.06, -0.22), (0.1, -0.2), (0.11, -0.14)]
    for a, b in zip(bend, bend[1:]):
        common.strut("steel", (a[0], 0, a[1]), (b[0], 0, b[1]), 0.05)
    common.export("crane_hook_block", SCRIPT, (w, h, w))


for part in (mast, jib, counter_jib, trolley, hook_block):
    common.reset()
    part()
