# The road roller's front drum, in the space of the prefab's Drum/Roll object: a unit cylinder
# (radius 0.5, 2 tall about the game's y) that the prefab scales to the drum's size and turns
# on its side. Bare steel rolling face, yellow end plates with a dark hub, so the drum reads as a
# drum from the chase camera.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

common.reset()
common.cylinder("steel", 0.5, 1.9, sides=28, bevel=0.03)
for end in (-0.96, 0.96):
    common.cylinder("paint", 0.47, 0.08, at=(0, 0, end), sides=28)
    common.cylinder("dark", 0.16, 0.14, at=(0, 0, end * 1.02), sides=12)
# Welded seams round the face, so its turning shows.
for z in (-0.5, 0.0, 0.5):
    common.cylinder("dark", 0.505, 0.03, at=(0, 0, z), sides=28, bevel=0)
common.export("road_roller_drum", os.path.abspath(__file__))
