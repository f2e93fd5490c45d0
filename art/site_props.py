# The props that the sites are built from, each for the prefab or the level object that draws it:
# - fence_panel: a mobile mesh fence panel, 3.5 m long and 2 m tall, standing on the ground about
#   its middle (props/fence_panel): a tube frame round a wire grid, half a foot block at each end,
#   so that a row of panels shares one block between two posts;
# - heap: a mound of loose stuff filling the unit box of a sphere it replaces, flat underneath and
#   near white, so that the level's material (earth, concrete, snow, sand) colours it;
# - boulder: a broken stone in the unit box, near white for the same reason;
# - rock_mass: a block of rock in the unit box of the box it replaces, its faces broken inward
#   only (so nothing pokes out of the box it stands for) and its floor flat, in three rock tones;
# - tunnel_wall: a tunnel's concrete lining wall, fitted to a box of 1.5 x 7 x 80 m: ring joints
#   every 5 m, a kerb and a reflective band at the foot, a cable tray up high, on both faces;
# - tunnel_roof: the lining's roof over them, fitted to a box of 13.5 x 1 x 80 m, its ring joints
#   lined up with the walls' and a cable run along its crown, all within the box's underside;
# - cement_silo: the batching plant's silo in its own place (the silo object's origin, 1.2 m above
#   the silo's foot): a white drum with a blue band, a roof with a rail and a ladder;
# - site_cabin: a site cabin of 6 x 2.8 x 4 m about its middle, with windows, a door and a roof
#   that overhangs, fitted to the cabin's walls box;
# - clad_shed: a building clad in ribbed sheets in the unit box of the box it replaces, with corner
#   trims, a plinth and an eaves band, near white for the level's material; on a thin box it is a
#   clad wall;
# - tree_crown: a fir's crown in the unit box of a cone, three tiers, near white for the level's
#   leaves material (which the snow look swaps).
import math
import os
import random
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)

# Colours only these props use: near white for the models the level's material tints, rock tones.
common.PALETTE.update({
    "tint": (1, 1, 1, 1),
    "tint_shade": (0.86, 0.86, 0.86, 1),
    "rock_light": (0.56, 0.5, 0.44, 1),
    "rock_mid": (0.46, 0.41, 0.36, 1),
    "rock_dark": (0.36, 0.32, 0.28, 1),
    "lining": (0.66, 0.66, 0.63, 1),
    "joint": (0.42, 0.42, 0.41, 1),
    "blue": (0.15, 0.4, 0.75, 1),
})


def flat_mesh(name, vertices, faces, colours):
    """A mesh object from vertices and faces, each face of the colour colours(i) picks."""
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(vertices, [], faces)
    mesh.update()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    names = sorted({colours(i) for i in range(len(faces))})
    for c in names:
        mesh.materials.append(common.material(c))
    for i, poly in enumerate(mesh.polygons):
        poly.material_index = names.index(colours(i))
    return obj


def fence_panel():
    length, height = 3.5, 2.0
    tube, wire = 0.045, 0.014
    x = length / 2 - tube / 2
    for side in (-1, 1):
        post = height - 0.12
        common.box("steel", (tube, tube, post), at=(side * x, 0, 0.12 + post / 2), bevel=0.008)
        common.box("dark", (0.3, 0.6, 0.14), at=(side * (length / 2 - 0.15), 0, 0.07), bevel=0.02)
    for z in (0.16, height - tube / 2):
        common.box("steel", (length - 0.02, tube, tube), at=(0, 0, z), bevel=0.008)
    inner = length - 2 * tube
    verticals = 16
    for i in range(1, verticals):
        common.box("steel", (wire, wire, height - 0.2), at=(-inner / 2 + i * inner / verticals, 0,
                                                             0.16 + (height - 0.2) / 2), bevel=0)
    for i in range(1, 6):
        common.box("steel", (inner, wire, wire), at=(0, 0, 0.16 + i * (height - 0.2) / 6), bevel=0)
    common.export("fence_panel", SCRIPT)


def heap():
    random.seed(3)
    rings, segments = 5, 14
    vertices = [(0, 0, 0.5)]
    for r in range(1, rings + 1):
        t = r / rings
        for s in range(segments):
            a = 2 * math.pi * (s + 0.5 * (r % 2)) / segments
            radius = 0.5 * t * (0.9 + 0.1 * random.random())
            z = -0.5 + (1 - t ** 1.6) ** 0.9 if r < rings else -0.5
            if 0 < r < rings:
                z += (random.random() - 0.5) * 0.06
            vertices.append((radius * math.cos(a), radius * math.sin(a), min(z, 0.5)))
    faces = [(0, 1 + s, 1 + (s + 1) % segments) for s in range(segments)]
    for r in range(rings - 1):
        a0, b0 = 1 + r * segments, 1 + (r + 1) * segments
        for s in range(segments):
            n = (s + 1) % segments
            faces.append((a0 + s, b0 + s, b0 + n, a0 + n))
    faces.append(tuple(reversed(range(1 + (rings - 1) * segments, 1 + rings * segments))))
    flat_mesh("Heap", vertices, faces, lambda i: "tint_shade" if i % 3 == 0 else "tint")
    common.export("heap", SCRIPT)


def broken_ball(seed, colours):
    """An icosphere pushed in and out at random, then fitted into the unit box."""
    random.seed(seed)
    bpy.ops.mesh.primitive_ico_sphere_add(subdivisions=1, radius=0.5)
    obj = bpy.context.active_object
    for v in obj.data.vertices:
        v.co *= 0.75 + 0.25 * random.random()
        v.co.z = max(v.co.z, -0.32)  # resting on a flat underside
    lo = [min(v.co[a] for v in obj.data.vertices) for a in range(3)]
    hi = [max(v.co[a] for v in obj.data.vertices) for a in range(3)]
    for v in obj.data.vertices:
        for a in range(3):
            v.co[a] = (v.co[a] - lo[a]) / (hi[a] - lo[a]) - 0.5
    names = sorted(set(colours))
    for c in names:
        obj.data.materials.append(common.material(c))
    for i, poly in enumerate(obj.data.polygons):
        poly.material_index = names.index(colours[i % len(colours)])
    return obj


def boulder():
    broken_ball(11, ["tint", "tint_shade", "tint"])
    common.export("boulder", SCRIPT)


def rock_mass():
    random.seed(5)
    bpy.ops.mesh.primitive_cube_add(size=1)
    obj = bpy.context.active_object
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.subdivide(number_cuts=7)
    bpy.ops.object.mode_set(mode="OBJECT")
    for v in obj.data.vertices:
        on_face = [abs(abs(v.co[a]) - 0.5) < 1e-4 for a in range(3)]
        for a in range(3):
            if on_face[a]:
                if not (a == 2 and v.co[a] < 0):
                    v.co[a] -= math.copysign(0.07 * random.random(), v.co[a])
            else:
                v.co[a] += (random.random() - 0.5) * 0.08  # off the grid, within its face
    tones = ["rock_light", "rock_mid", "rock_dark"]
    for c in tones:
        obj.data.materials.append(common.material(c))
    for poly in obj.data.polygons:
        poly.material_index = random.choice((0, 1, 1, 2))
    common.export("rock_mass", SCRIPT)


def tunnel_wall():
    w, h, length = 1.5, 7.0, 80.0
    common.box("lining", (w, length, h), at=(0, 0, 0), bevel=0)
    rings = 16
    for side in (-1, 1):
        face = side * w / 2
        for i in range(rings + 1):
            y = -length / 2 + i * length / rings
            common.box("joint", (0.08, 0.25, h), at=(face + side * 0.02, y, 0), bevel=0)
        common.box("joint", (0.24, length, 0.35), at=(face, 0, 0.175 - h / 2), bevel=0.03)
        common.box("white", (0.04, length, 0.12), at=(face + side * 0.02, 0, 0.6 - h / 2), bevel=0)
        common.box("dark", (0.25, length, 0.1), at=(face + side * 0.1, 0, 5.4 - h / 2), bevel=0)
        common.box("steel", (0.1, length, 0.06), at=(face + side * 0.18, 0, 5.48 - h / 2), bevel=0)
    common.export("tunnel_wall", SCRIPT, (w, h, length))


def tunnel_roof():
    w, h, length = 13.5, 1.0, 80.0
    common.box("lining", (w, length, h - 0.06), at=(0, 0, 0.03), bevel=0)
    rings = 16
    for i in range(rings + 1):
        y = -length / 2 + i * length / rings
        common.box("joint", (w, 0.25, 0.06), at=(0, y, -h / 2 + 0.03), bevel=0)
    common.box("dark", (0.3, length, 0.05), at=(0, 0, -h / 2 + 0.035), bevel=0)
    common.export("tunnel_roof", SCRIPT, (w, h, length))


def cement_silo():
    # About the silo object's origin: its drum runs from 3.6 m below it to 3.6 m above.
    r = 1.7
    common.cylinder("white", r, 7.2, at=(0, 0, 0), sides=24, bevel=0.04)
    common.cylinder("blue", r + 0.03, 0.7, at=(0, 0, 2.0), sides=24, bevel=0)
    for z in (-3.5, 1.0):
        common.cylinder("silver", r + 0.04, 0.08, at=(0, 0, z), sides=24, bevel=0)
    common.cylinder("white", r, 1.0, at=(0, 0, 4.1), sides=24, top=0.35, bevel=0)
    common.cylinder("steel", 0.3, 0.5, at=(0, 0, 4.8), sides=12, bevel=0.02)
    for i in range(12):
        a = 2 * math.pi * i / 12
        common.box("paint", (0.05, 0.05, 0.8),
                   at=((r - 0.3) * math.cos(a), (r - 0.3) * math.sin(a), 4.0), bevel=0)
    common.cylinder("paint", r - 0.3, 0.05, at=(0, 0, 4.4), sides=24, bevel=0)
    for side in (-1, 1):
        common.box("paint", (0.05, 0.05, 8.0), at=(side * 0.25, -(r + 0.25), 0.2), bevel=0)
    for k in range(20):
        common.box("paint", (0.5, 0.04, 0.04), at=(0, -(r + 0.25), -3.6 + 0.4 * k), bevel=0)
    common.export("cement_silo", SCRIPT)


def site_cabin():
    w, h, d = 6.0, 2.8, 4.0
    common.box("white", (w, d, h), at=(0, 0, 0), bevel=0.06)
    common.box("dark", (w + 0.1, d + 0.1, 0.2), at=(0, 0, -h / 2 + 0.1), bevel=0.02)
    common.box("blue", (w + 0.4, d + 0.4, 0.3), at=(0, 0, h / 2 + 0.15), bevel=0.04)
    for side in (-1, 1):
        y = side * (d / 2 + 0.01)
        for x in (-1.8, 1.8):
            common.box("steel", (1.3, 0.06, 0.95), at=(x, y, 0.35), bevel=0.01)
            common.box("glass", (1.15, 0.08, 0.8), at=(x, y, 0.35), bevel=0)
    common.box("blue", (0.95, 0.08, 2.0), at=(0, -(d / 2 + 0.01), -0.35), bevel=0.01)
    common.box("steel", (0.08, 0.1, 0.08), at=(0.32, -(d / 2 + 0.06), -0.3), bevel=0)
    common.box("dark", (1.3, 0.6, 0.2), at=(0, -(d / 2 + 0.3), -h / 2 + 0.1), bevel=0.02)
    common.export("site_cabin", SCRIPT, (w, h, d))


def clad_shed():
    common.box("tint", (0.96, 0.96, 0.98), at=(0, 0, 0.01), bevel=0)
    ribs = 12
    for i in range(ribs):
        t = -0.48 + (i + 0.5) * 0.96 / ribs
        for side in (-1, 1):
            common.box("tint", (0.025, 0.02, 0.9), at=(t, side * 0.49, 0.01), bevel=0)
            common.box("tint", (0.02, 0.025, 0.9), at=(side * 0.49, t, 0.01), bevel=0)
    for sx in (-1, 1):
        for sy in (-1, 1):
            common.box("tint_shade", (0.04, 0.04, 1), at=(sx * 0.48, sy * 0.48, 0), bevel=0)
    common.box("tint_shade", (1, 1, 0.06), at=(0, 0, -0.47), bevel=0)
    common.box("tint_shade", (1, 1, 0.05), at=(0, 0, 0.475), bevel=0)
    common.export("clad_shed", SCRIPT)


def tree_crown():
    tiers = ((0.5, -0.5, 0.55), (0.38, -0.2, 0.5), (0.24, 0.1, 0.4))
    for i, (radius, bottom, depth) in enumerate(tiers):
        colour = "tint" if i % 2 == 0 else "tint_shade"
        common.cylinder(colour, radius, depth, at=(0, 0, bottom + depth / 2), sides=9, top=0.0,
                        bevel=0)
    common.export("tree_crown", SCRIPT)


for part in (fence_panel, heap, boulder, rock_mass, tunnel_wall, tunnel_roof, cement_silo,
             site_cabin, clad_shed, tree_crown):
    common.reset()
    part()
