#!/usr/bin/env python3
"""Takes one picture of each vehicle and machine prefab alone on grass, from behind and above as
the chase camera sees it, with nothing on screen that names it: numbered pictures and a key that
says which number is which, for asking someone who does not know the list what each one is.

  tools/showroom.py OUT_DIR [--key FILE] [--seed N] [--binary PATH] [PREFAB ...]

PREFAB is a prefab path such as vehicles/truck; without one, every prefab of machines/ and
vehicles/ that a player drives or works. Each picture is taken in a scene of its own, written into
a scratch copy of assets/ (the shipped assets are only linked) and played by the game's client
with --screenshot; a display must be there (DISPLAY, e.g. Xvfb's).
"""
import argparse
import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

# Parts of others, and the walking worker: not pictured.
SUB_PREFABS = {"vehicles/low_loader_body", "vehicles/truck_body", "vehicles/worker",
               "vehicles/worker_figure"}

# What a subject carries for most of its time in the levels, pictured as a player sees it: the
# timber truck's logs go on at the first stop and come off only at the last.
AT_WORK = {"vehicles/timber_truck": {"Timber": {"active": True}}}

# Where the camera stands from the subject's middle: behind it (the prefabs face +z), raised, and
# a little to its right, so the tool at its front shows past its body.
VIEW = (0.55, 0.4, -0.73)
FIELD_OF_VIEW = 50
ASPECT = 1280 / 720
MARGIN = 1.15  # how much wider the picture is than the subject's box, each way


def every_subject():
    out = []
    for folder in ("machines", "vehicles"):
        for name in sorted(os.listdir(os.path.join(ASSETS, "prefabs", folder))):
            path = folder + "/" + name[:-len(".json")]
            if name.endswith(".json") and path not in SUB_PREFABS:
                out.append(path)
    return out


def read_prefab(path):
    with open(os.path.join(ASSETS, "prefabs", path + ".json")) as f:
        return json.load(f)


def extent(node, origin, scale, lo, hi, overrides=None, path=""):
    """Grows lo..hi by the boxes of node's drawn objects (rotations left out: a frame, not a
    measure). overrides are the nearest prefab instance's, by path from that prefab's root: an
    override's "active" turns an object on or off."""
    active = (overrides or {}).get(path, {}).get("active", node.get("active", True))
    if active is False:
        return
    pos = node.get("position", [0, 0, 0])
    own = node.get("scale", [1, 1, 1])
    at = [origin[i] + pos[i] * scale[i] for i in range(3)]
    size = [scale[i] * own[i] for i in range(3)]
    if any(c.get("type") == "MeshRenderer" for c in node.get("components", [])):
        for i in range(3):
            lo[i] = min(lo[i], at[i] - abs(size[i]) / 2)
            hi[i] = max(hi[i], at[i] + abs(size[i]) / 2)
    children = node.get("children", [])
    if "prefab" in node:
        children = read_prefab(node["prefab"])["root"].get("children", []) + children
        overrides = node.get("override", {})
        path = ""
    for child in children:
        name = child.get("name", "")
        extent(child, at, size, lo, hi, overrides, path + "/" + name if path else name)


def bounds(path):
    lo, hi = [math.inf] * 3, [-math.inf] * 3
    extent(read_prefab(path)["root"], [0, 0, 0], [1, 1, 1], lo, hi, AT_WORK.get(path))
    return lo, hi


def camera_pose(lo, hi):
    """The camera on the VIEW line from the subject's middle, as near as it can be with every
    corner of the subject's box inside the picture, and a margin round it."""
    middle = [(lo[i] + hi[i]) / 2 for i in range(3)]
    norm = math.sqrt(sum(v * v for v in VIEW))
    back = [v / norm for v in VIEW]  # from the middle towards the camera
    forward = [-v for v in back]
    right = [forward[2], 0, -forward[0]]  # level, as the camera has no roll
    length = math.hypot(right[0], right[2])
    right = [v / length for v in right]
    up = [right[1] * forward[2] - right[2] * forward[1],
          right[2] * forward[0] - right[0] * forward[2],
          right[0] * forward[1] - right[1] * forward[0]]
    half_height = math.tan(math.radians(FIELD_OF_VIEW / 2)) / MARGIN
    half_width = half_height * ASPECT
    corners = [(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])]

    def fits(distance):
        for c in corners:
            rel = [c[i] - (middle[i] + back[i] * distance) for i in range(3)]
            depth = sum(rel[i] * forward[i] for i in range(3))
            if depth <= 0:
                return False
            if abs(sum(rel[i] * right[i] for i in range(3))) > half_width * depth:
                return False
            if abs(sum(rel[i] * up[i] for i in range(3))) > half_height * depth:
                return False
        return True

    near, far = 0.0, 1.0
    while not fits(far):
        far *= 2
    for _ in range(40):
        mid = (near + far) / 2
        near, far = (near, mid) if fits(mid) else (mid, far)
    eye = [middle[i] + back[i] * far for i in range(3)]
    yaw = math.degrees(math.atan2(forward[0], forward[2]))
    pitch = math.degrees(math.atan2(-forward[1], math.hypot(forward[0], forward[2])))
    return eye, [pitch, yaw, 0]


def scene(path):
    eye, rotation = camera_pose(*bounds(path))
    return {
        "assets": [
            {"type": "Material", "name": "Sky", "color": [0.35, 0.6, 0.9, 1]},
            {"type": "Texture", "name": "GrassTex", "pattern": "checker",
             "color": [0.36, 0.55, 0.25, 1], "color2": [0.33, 0.51, 0.23, 1],
             "tiling": [40, 40]},
            {"type": "Material", "name": "Grass", "color": [1, 1, 1, 1],
             "mainTexture": "GrassTex"},
        ],
        "objects": [
            {"name": "RenderSettings",
             "components": [{"type": "SceneRenderSettings", "skybox": "Sky",
                             "ambientColor": [0.55, 0.55, 0.58, 1]}]},
            {"name": "Camera", "position": eye, "rotation": rotation,
             "components": [{"type": "Camera", "fieldOfView": FIELD_OF_VIEW, "farClip": 2000}]},
            {"name": "Ground", "scale": [40, 1, 40],
             "components": [{"type": "MeshRenderer", "mesh": "plane", "material": "Grass"}]},
            {"prefab": path, "name": "Subject", "override": AT_WORK.get(path, {})},
        ],
    }


def scratch_assets(folder, path):
    """A copy of assets/ whose build list holds only the showroom scene of path."""
    for entry in os.listdir(ASSETS):
        if entry != "scenes":
            os.symlink(os.path.join(ASSETS, entry), os.path.join(folder, entry))
    scenes = os.path.join(folder, "scenes")
    os.makedirs(scenes, exist_ok=True)
    with open(os.path.join(scenes, "build.json"), "w") as f:
        json.dump({"scenes": [{"name": "Showroom", "file": "scenes/showroom.json"}]}, f)
    with open(os.path.join(scenes, "showroom.json"), "w") as f:
        json.dump(scene(path), f, indent=1)


def picture(binary, path, out, data_dir):
    with tempfile.TemporaryDirectory(prefix="showroom-") as folder:
        scratch_assets(folder, path)
        env = dict(os.environ, GROUNDWORKS_ASSETS=folder)
        run = subprocess.run(
            [binary, "--scene", "Showroom", "--data-dir", data_dir, "--no-ads", "--window",
             "1280x720", "--fast", "--no-help-line", "--screenshot", out, "--at", "1"],
            env=env, capture_output=True, text=True)
        errors = [line for line in run.stderr.splitlines() if "scene error" in line.lower()]
        if run.returncode != 0 or not os.path.exists(out):
            sys.exit("%s: the picture was not taken:\n%s" % (path, run.stderr))
        for line in errors:
            print("%s: %s" % (path, line), file=sys.stderr)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out")
    parser.add_argument("--key", help="where the key goes (default OUT/key.txt)")
    parser.add_argument("--seed", type=int, default=23,
                        help="the order of the numbers (0: the prefabs' own order)")
    parser.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "groundworks"))
    parser.add_argument("prefabs", nargs="*")
    args = parser.parse_intermixed_args()
    if not os.environ.get("DISPLAY"):
        sys.exit("no DISPLAY: start a display first (Xvfb :N &, then DISPLAY=:N)")
    subjects = args.prefabs or every_subject()
    if args.seed:
        random.Random(args.seed).shuffle(subjects)
    os.makedirs(args.out, exist_ok=True)
    key = []
    with tempfile.TemporaryDirectory(prefix="showroom-data-") as data_dir:
        for number, path in enumerate(subjects, 1):
            name = "%02d.png" % number
            picture(args.binary, path, os.path.join(args.out, name), data_dir)
            key.append("%02d %s" % (number, path))
            print("%s %s" % (name, path))
    key_file = args.key or os.path.join(args.out, "key.txt")
    with open(key_file, "w") as f:
        f.write("\n".join(key) + "\n")


if __name__ == "__main__":
    main()
