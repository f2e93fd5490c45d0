# The drill rig's mast column, fitted to machines/drill_rig's Mast/Column: a square lattice with
# two steel guide rails down its front (the game's +z), where the drill head slides. The rig's
# tracks and body are the excavator's crawler track and housing.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

w, h = 0.45, 5.6
c = w / 2 - 0.03
common.reset()
corners = [(-c, -c), (c, -c), (c, c), (-c, c)]
common.lattice("paint", corners, h, 0.6, 0.06, 0.035, lambda u, v, t: (u, v, t))
for x in (-0.12, 0.12):
    common.box("steel", (0.05, 0.05, h), at=(x, -c - 0.04, 0), bevel=0)
common.export("drill_mast", os.path.abspath(__file__), (w, h, w))
