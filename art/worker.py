# The site worker's parts, one model for each limb and piece of vehicles/worker_figure, which
# levels turn one by one (a banksman's raised arm, a blaster's throw): legs in navy trousers with
# boots, arms in orange sleeves with hands, an orange vest with reflective bands and braces, and
# a yellow hard hat with its brim. The torso carries the head (ears, a nose, dark hair below the
# hat) and the hat, so that they lean with the torso and cost no draw call of their own.
# Blender axes: x across, -y forward, z up.
import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common  # noqa: E402

SCRIPT = os.path.abspath(__file__)


def head(base):
    # 0.26 wide, 0.28 tall, 0.26 deep, its middle `base` above the torso's.
    w, h, d = 0.26, 0.28, 0.26
    bpy.ops.mesh.primitive_uv_sphere_add(segments=12, ring_count=8, radius=0.5,
                                         location=(0, 0, base))
    skull = bpy.context.active_object
    skull.scale = (w * 0.92, d * 0.92, h * 0.92)
    bpy.ops.object.transform_apply(scale=True)
    common.finish(skull, "skin", 0, smooth_angle=1.4)
    bpy.ops.mesh.primitive_uv_sphere_add(segments=12, ring_count=8, radius=0.5,
                                         location=(0, 0.03, base + 0.04))
    hair = bpy.context.active_object
    hair.scale = (w * 0.97, d * 0.85, h * 0.75)
    bpy.ops.object.transform_apply(scale=True)
    common.finish(hair, "dark", 0, smooth_angle=1.4)
    common.box("skin", (0.035, 0.05, 0.06), at=(0, -d * 0.46, base - 0.01), bevel=0.01)
    for x in (-w * 0.47, w * 0.47):
        common.box("skin", (0.03, 0.05, 0.07), at=(x, 0.0, base), bevel=0.01)
    for x in (-0.05, 0.05):
        common.box("dark", (0.03, 0.01, 0.02), at=(x, -d * 0.44, base + 0.03), bevel=0)


def leg():
    w, h, d = 0.2, 0.9, 0.25
    common.box("navy", (w, d * 0.9, h - 0.12), at=(0, 0, 0.06), bevel=0.03)
    common.box("silver", (w + 0.01, d * 0.9 + 0.01, 0.04), at=(0, 0, -0.2), bevel=0)
    common.box("dark", (w + 0.02, d + 0.08, 0.12), at=(0, -0.04, -h / 2 + 0.06), bevel=0.03)
    common.export("worker_leg", SCRIPT, (w, h, d))


def arm():
    w, h, d = 0.14, 0.6, 0.16
    common.box("orange", (w, d, h - 0.14), at=(0, 0, 0.07), bevel=0.03)
    common.box("silver", (w + 0.01, d + 0.01, 0.04), at=(0, 0, -0.08), bevel=0)
    common.box("skin", (w * 0.8, d * 0.8, 0.14), at=(0, 0, -h / 2 + 0.07), bevel=0.03)
    common.export("worker_arm", SCRIPT, (w, h, d))


def torso():
    w, h, d = 0.55, 0.65, 0.3
    common.box("orange", (w, d, h), bevel=0.06)
    for z in (-0.18, -0.06):
        common.box("silver", (w + 0.01, d + 0.01, 0.045), at=(0, 0, z), bevel=0)
    for x in (-0.14, 0.14):
        common.box("silver", (0.05, d + 0.01, h * 0.55), at=(x, 0, h * 0.2), bevel=0)
    common.cylinder("skin", 0.07, 0.1, at=(0, 0, h / 2 + 0.03), sides=10, bevel=0)
    head(0.48)  # the figure's head and hat are 0.48 and 0.62 m above its torso's middle
    hard_hat(0.62)
    common.export("worker_torso", SCRIPT, (w, h, d))


def hard_hat(base):
    # 0.32 across and 0.12 tall, its middle `base` above the torso's.
    common.cylinder("paint", 0.16, 0.02, at=(0, 0, base - 0.05), sides=20, bevel=0.005)
    common.cylinder("paint", 0.13, 0.1, at=(0, 0, base), top=0.08, sides=20, bevel=0)
    common.box("paint", (0.04, 0.2, 0.03), at=(0, 0, base + 0.055), bevel=0.01)


for part in (leg, arm, torso):
    common.reset()
    part()
