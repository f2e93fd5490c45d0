# Shared by every model script: the palette, bevelled low-poly parts, and the export that writes
# assets/models/<name>.glb with the hash of the scripts that made it (asset.extras), so a test
# can tell a model older than its script. Run by Blender: blender -b -P art/<model>.py
import json
import os
import shutil
import struct
import subprocess
import sys

import bpy
from mathutils import Vector

ART = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(ART)
MODELS = os.path.join(ROOT, "assets", "models")

# One palette for every machine: safety yellow paint, black rubber, bare steel, dark glass, and
# the white and red of mixer drums and barriers, the worn grey of trailer decks, and the
# workers' orange, navy and reflective silver.
PALETTE = {
    "paint": (0.98, 0.74, 0.08, 1),
    "rubber": (0.06, 0.06, 0.06, 1),
    "steel": (0.52, 0.54, 0.57, 1),
    "dark": (0.2, 0.21, 0.23, 1),
    "glass": (0.3, 0.42, 0.5, 1),
    "concrete": (0.64, 0.62, 0.58, 1),
    "white": (0.9, 0.9, 0.88, 1),
    "red": (0.85, 0.15, 0.1, 1),
    "deck": (0.33, 0.3, 0.27, 1),
    "orange": (1, 0.5, 0.05, 1),
    "navy": (0.15, 0.2, 0.35, 1),
    "skin": (0.87, 0.68, 0.53, 1),
    "silver": (0.85, 0.87, 0.85, 1),
}


def script_hash(script):
    """FNV-1a, 64 bits, over this file and then the model's script, as the model test counts it."""
    h = 0xCBF29CE484222325
    for path in (os.path.join(ART, "common.py"), script):
        with open(path, "rb") as f:
            for byte in f.read():
                h ^= byte
                h = (h * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)


def material(colour):
    name = colour
    mat = bpy.data.materials.get(name)
    if mat is None:
        mat = bpy.data.materials.new(name)
        mat.use_nodes = True
        bsdf = mat.node_tree.nodes["Principled BSDF"]
        bsdf.inputs["Base Color"].default_value = PALETTE[colour]
        bsdf.inputs["Roughness"].default_value = 0.8
    return mat


def finish(obj, colour, bevel, smooth_angle=None):
    obj.data.materials.append(material(colour))
    if bevel > 0:
        mod = obj.modifiers.new("Bevel", "BEVEL")
        mod.width = bevel
        mod.segments = 1
        mod.limit_method = "ANGLE"
    if smooth_angle is not None:
        bpy.ops.object.shade_smooth()
        obj.data.use_auto_smooth = True
        obj.data.auto_smooth_angle = smooth_angle
    return obj


# Blender is z-up and the game y-up: the exporter turns (x, y, z) into the game's (x, z, -y), so
# the parts below are placed with z as the game's height and -y as its forward. A part keeps its
# place as its origin, so a rotation set on it afterwards turns it where it stands.
def box(colour, size, at=(0, 0, 0), bevel=0.02):
    bpy.ops.mesh.primitive_cube_add(size=1, location=at)
    obj = bpy.context.active_object
    obj.scale = size
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    return finish(obj, colour, bevel)


def cylinder(colour, radius, depth, at=(0, 0, 0), axis="z", bevel=0.02, sides=20, top=None):
    """A cylinder along the axis; with a top radius, a cone cut off at that radius."""
    rotation = {"x": (0, 1.5708, 0), "y": (1.5708, 0, 0), "z": (0, 0, 0)}[axis]
    if top is None:
        bpy.ops.mesh.primitive_cylinder_add(
            vertices=sides, radius=radius, depth=depth, location=at, rotation=rotation
        )
    else:
        bpy.ops.mesh.primitive_cone_add(
            vertices=sides, radius1=radius, radius2=top, depth=depth, location=at,
            rotation=rotation,
        )
    obj = bpy.context.active_object
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=False)
    return finish(obj, colour, bevel, smooth_angle=0.7)


def stamp(glb, script):
    """Writes the script and its hash into the file's asset.extras, rewriting the JSON chunk."""
    with open(glb, "rb") as f:
        data = f.read()
    magic, version, _ = struct.unpack_from("<III", data, 0)
    length, kind = struct.unpack_from("<II", data, 12)
    assert magic == 0x46546C67 and kind == 0x4E4F534A, glb
    doc = json.loads(data[20 : 20 + length])
    rest = data[20 + length :]
    doc.setdefault("asset", {})["extras"] = {
        "script": os.path.relpath(script, ROOT),
        "scriptHash": script_hash(script),
    }
    text = json.dumps(doc, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    out = struct.pack("<III", magic, version, 12 + 8 + len(text) + len(rest))
    out += struct.pack("<II", len(text), kind) + text + rest
    with open(glb, "wb") as f:
        f.write(out)


def fit(scale):
    """Bakes the modifiers and divides the parts by the scale of the prefab object that carries the
    model (game axes x, y, z), so parts built in metres come out their size under that scale."""
    sx, sy, sz = scale
    objects = list(bpy.context.scene.objects)
    for obj in objects:
        bpy.context.view_layer.objects.active = obj
        for mod in list(obj.modifiers):
            bpy.ops.object.modifier_apply(modifier=mod.name)
        obj.select_set(True)
    # Turned parts first: their scale must divide the scene's axes, not their own.
    bpy.ops.object.transform_apply(location=False, rotation=True, scale=True)
    for obj in objects:
        obj.location = (obj.location[0] / sx, obj.location[1] / sz, obj.location[2] / sy)
        obj.scale = (1 / sx, 1 / sz, 1 / sy)
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)


def export(name, script, scale=None):
    """Exports the scene to assets/models/<name>.glb, optimised by gltfpack where it is installed;
    with a scale, fitted to the prefab object of that scale first."""
    if scale:
        fit(scale)
    os.makedirs(MODELS, exist_ok=True)
    out = os.path.join(MODELS, name + ".glb")
    raw = out + ".raw.glb"
    bpy.ops.export_scene.gltf(
        filepath=raw,
        export_format="GLB",
        export_apply=True,
        export_yup=True,
        export_texcoords=False,
        export_materials="EXPORT",
    )
    pack = shutil.which("gltfpack")
    if pack:
        # No quantisation: the runtime reads plain floats; merging and vertex-cache order pay.
        subprocess.run([pack, "-noq", "-i", raw, "-o", out], check=True)
        os.remove(raw)
    else:
        print("gltfpack is not installed: %s is written unoptimised" % out, file=sys.stderr)
        os.replace(raw, out)
    stamp(out, script)
    print("wrote " + os.path.relpath(out, ROOT))


def strut(colour, a, b, thickness, bevel=0):
    """A square bar from point a to point b: the members of lattices and frames."""
    a, b = Vector(a), Vector(b)
    obj = box(colour, (thickness, thickness, (b - a).length), bevel=bevel)
    obj.location = (a + b) / 2
    obj.rotation_mode = "QUATERNION"
    obj.rotation_quaternion = (b - a).to_track_quat("Z", "Y")
    return obj


def lattice(colour, corners, length, bay, chord, brace, place):
    """A lattice girder of the given length: a chord along each corner of the cross-section
    (u, v pairs), and round each face a rung and a diagonal every bay. place(u, v, t) turns a
    point of the girder (t along it, centred) into Blender's axes."""
    bays = max(1, round(length / bay))
    step = length / bays
    for u, v in corners:
        strut(colour, place(u, v, -length / 2), place(u, v, length / 2), chord)
    for i in range(bays + 1):
        t = -length / 2 + i * step
        for k, (u, v) in enumerate(corners):
            nu, nv = corners[(k + 1) % len(corners)]
            strut(colour, place(u, v, t), place(nu, nv, t), brace)
            if i < bays:
                a, b = ((u, v), (nu, nv)) if i % 2 == 0 else ((nu, nv), (u, v))
                strut(colour, place(*a, t), place(*b, t + step), brace)
