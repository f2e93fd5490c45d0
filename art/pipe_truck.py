# The pipe truck's load, in the space of machines/pipe_truck's Pipe/Segment (a cylinder about
# its object's y, laid along the bed by the prefab): a concrete pipe 1.1 m across and 4.4 m
# long with a socket at one end and its dark bore showing at both.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

radius, length = 0.55, 4.4
common.reset()
common.cylinder("concrete", radius * 0.92, length - 0.4, at=(0, 0, -0.2), sides=20, bevel=0.02)
common.cylinder("concrete", radius, 0.4, at=(0, 0, length / 2 - 0.2), sides=20, bevel=0.03)
for z in (-length / 2 + 0.01, length / 2 - 0.01):
    common.cylinder("dark", radius * 0.72, 0.04, at=(0, 0, z), sides=20, bevel=0)
common.export("concrete_pipe", os.path.abspath(__file__), (radius * 2, length / 2, radius * 2))
