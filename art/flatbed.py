# The trailers' load decks and the low-loader's ramps. The deck is built at the pipe trailer's
# size (2.5 wide, 0.25 deep, 8.2 long) and fitted to each prefab's deck box: worn planks with
# grooves between them, steel side rails with stake pockets and cross members beneath. A ramp is
# a yellow plate with dark cleats across it for the tracks to grip.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def deck():
    w, h, length = 2.5, 0.25, 8.2
    common.box("deck", (w - 0.16, length, h), bevel=0.01)
    for i in range(1, 8):
        x = -w / 2 + 0.08 + i * (w - 0.16) / 8
        common.box("dark", (0.025, length, 0.01), at=(x, 0, h / 2), bevel=0)
    for x in (-w / 2 + 0.04, w / 2 - 0.04):
        common.box("steel", (0.08, length, h + 0.04), at=(x, 0, 0), bevel=0.01)
        for i in range(6):
            y = -length / 2 + 0.6 + i * (length - 1.2) / 5
            common.box("dark", (0.1, 0.12, 0.12), at=(x, y, 0), bevel=0)
    for i in range(9):
        y = -length / 2 + 0.3 + i * (length - 0.6) / 8
        common.box("dark", (w - 0.3, 0.12, 0.12), at=(0, y, -h / 2 - 0.06), bevel=0)
    common.export("flatbed_deck", SCRIPT, (w, h, length))


def ramp():
    w, h, length = 0.9, 0.1, 2.55
    common.box("paint", (w, length, h), bevel=0.01)
    for i in range(10):
        y = -length / 2 + 0.15 + i * (length - 0.3) / 9
        common.box("dark", (w - 0.1, 0.05, 0.04), at=(0, y, h / 2 + 0.02), bevel=0)
    common.export("loading_ramp", SCRIPT, (w, h, length))


for part in (deck, ramp):
    common.reset()
    part()
