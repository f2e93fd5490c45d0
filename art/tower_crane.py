# The tower crane's parts, one model for each object of machines/tower_crane: the footing with
# its ballast blocks, the lattice mast, the jib (with its slewing ring, apex and ties, as they
# turn with it), the counter-jib with its walkway, the counterweight's slabs, the operator's cab
# looking out along the jib, the trolley and the hook block. Each is built in metres about its
# object's origin and fitted to the object's scale. Blender axes: x along the jib, y across it
# (the game's -z), z up.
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


def base():
    # 3 m square and 0.8 m deep, under the mast's foot.
    w, h = 3.0, 0.8
    common.box("concrete", (w, w, h * 0.5), at=(0, 0, -h * 0.25), bevel=0.04)
    for x in (-0.85, 0.85):
        for y in (-0.85, 0.85):
            common.box("concrete", (1.1, 1.1, h * 0.45), at=(x, y, h * 0.22), bevel=0.04)
            common.box("dark", (0.5, 0.1, 0.05), at=(x, y, h * 0.45 + 0.02), bevel=0)
    for turn in (0, 1):
        size = (w - 0.1, 0.24, 0.2) if turn == 0 else (0.24, w - 0.1, 0.2)
        common.box("paint", size, at=(0, 0, h * 0.1), bevel=0.02)
    common.box("paint", (1.0, 1.0, 0.3), at=(0, 0, h / 2 - 0.15), bevel=0.03)
    for x in (-0.4, 0.4):
        for y in (-0.4, 0.4):
            common.cylinder("dark", 0.05, 0.1, at=(x, y, h / 2), sides=8, bevel=0)
    common.export("crane_base", SCRIPT, (w, h, w))


def counterweight():
    # 1.2 along the counter-jib, 1.1 tall, 1.1 across: four slabs hung side by side.
    w, h, d = 1.2, 1.1, 1.1
    for i in range(4):
        x = -w / 2 + 0.15 + i * 0.3
        common.box("concrete", (0.27, d, h - 0.1), at=(x, 0, -0.05), bevel=0.03)
        common.box("dark", (0.08, 0.3, 0.08), at=(x, 0, h / 2 - 0.07), bevel=0)
    common.box("dark", (w + 0.04, 0.12, 0.12), at=(0, -d / 2 + 0.2, h / 2 - 0.04), bevel=0)
    common.box("dark", (w + 0.04, 0.12, 0.12), at=(0, d / 2 - 0.2, h / 2 - 0.04), bevel=0)
    common.export("crane_counterweight", SCRIPT, (w, h, d))


def operator_cab():
    # A 1 m cube beside the mast's top, its windows to the jib (-x), its sides and its floor.
    s = 1.0
    common.box("white", (s, s * 0.9, s * 0.9), at=(0.02, 0, 0), bevel=0.05)
    common.box("glass", (0.03, s * 0.78, s * 0.7), at=(-s / 2 + 0.01, 0, 0.06), bevel=0)
    common.box("glass", (0.4, s * 0.78, 0.03), at=(-0.25, 0, -s * 0.45), bevel=0)
    for y in (-s * 0.45 - 0.005, s * 0.45 + 0.005):
        common.box("glass", (s * 0.55, 0.02, s * 0.5), at=(-0.12, y, 0.1), bevel=0)
    common.box("white", (s + 0.12, s * 0.98, 0.06), at=(-0.04, 0, s * 0.46), bevel=0.02)
    common.box("dark", (0.2, s * 0.9, 0.05), at=(-s / 2 - 0.08, 0, s * 0.47), bevel=0)
    common.box("dark", (s * 0.8, s * 1.1, 0.05), at=(0.1, 0, -s * 0.47), bevel=0)
    common.export("crane_cab", SCRIPT, (s, s, s))


for part in (base, mast, jib, counter_jib, counterweight, operator_cab, trolley, hook_block):
    common.reset()
    part()
