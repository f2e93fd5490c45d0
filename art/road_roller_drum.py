# The road roller's front drum and its yoke, in the space of the prefab's Drum objects. The drum
# is on Drum/Roll, a unit cylinder (radius 0.5, 2 tall about the game's y) that the prefab scales
# to the drum's size and turns on its side: bare steel rolling face, yellow end plates with a
# dark hub, so the drum reads as a drum from the chase camera. The yoke (Drum/Yoke, 2.4 wide,
# 0.2 tall and 0.6 long, 0.85 m above the drum's axle) is the frame over the drum, with a side
# plate down to each end of the axle and its bearing.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def drum():
    common.cylinder("steel", 0.5, 1.9, sides=28, bevel=0.03)
    for end in (-0.96, 0.96):
        common.cylinder("paint", 0.47, 0.08, at=(0, 0, end), sides=28)
        common.cylinder("dark", 0.16, 0.14, at=(0, 0, end * 1.02), sides=12)
    # Welded seams round the face, so its turning shows.
    for z in (-0.5, 0.0, 0.5):
        common.cylinder("dark", 0.505, 0.03, at=(0, 0, z), sides=28, bevel=0)
    common.export("road_roller_drum", SCRIPT)


def yoke():
    w, h, d, axle = 2.4, 0.2, 0.6, 0.85
    common.box("paint", (w, d, h), bevel=0.03)
    for x in (-w / 2 + 0.025, w / 2 - 0.025):
        common.box("paint", (0.05, d * 0.8, axle + h / 2), at=(x, 0, -axle / 2 + h / 4),
                   bevel=0.01)
        common.cylinder("dark", 0.17, 0.12, at=(x + (0.05 if x > 0 else -0.05), 0, -axle),
                        axis="x", sides=12, bevel=0.01)
    common.box("dark", (w * 0.5, 0.03, h * 0.5), at=(0, -d / 2 - 0.01, 0), bevel=0)
    common.export("roller_yoke", SCRIPT, (w, h, d))


for part in (drum, yoke):
    common.reset()
    part()
