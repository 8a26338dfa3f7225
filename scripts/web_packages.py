#!/usr/bin/env python3
"""Packs the resources for the page: common.data (fonts, sounds, particles, licences) and one
picture package per screen density, images-1x, -2x and -4x, each holding for every picture only
the variant a screen of that density loads (the best of @4x, @2x and the plain file not above
it), so a phone downloads one set, not three.

usage: web_packages.py RESOURCES_DIR OUT_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

PACKAGER = "/usr/share/emscripten/tools/file_packager.py"
VARIANT = re.compile(r"^(.*?)(@[24]x)?(\.[^.]+)$")
SCALES = {"": 1, "@2x": 2, "@4x": 4}


def chosen_pictures(images_dir, scale):
    """Paths under images/, the best variant of each picture for that scale."""
    best = {}
    for folder, _, names in os.walk(images_dir):
        for name in sorted(names):
            match = VARIANT.match(name)
            if not match:
                continue
            path = os.path.relpath(os.path.join(folder, name), images_dir)
            base, suffix, ext = match.group(1), match.group(2) or "", match.group(3)
            own = SCALES[suffix]
            key = os.path.join(os.path.dirname(path), base + ext)
            if own <= scale and (key not in best or own > best[key][0]):
                best[key] = (own, path)
    return sorted(path for _, path in best.values())


def pack(out_dir, package, staging):
    subprocess.run([sys.executable, PACKAGER, os.path.join(out_dir, package + ".data"),
                    "--preload", staging + "@/resources", "--js-output=" +
                    os.path.join(out_dir, package + ".js"), "--no-node"],
                   check=True, capture_output=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    resources, out_dir = sys.argv[1], sys.argv[2]
    images = os.path.join(resources, "images")
    with tempfile.TemporaryDirectory() as work:
        common = os.path.join(work, "common")
        shutil.copytree(resources, common, ignore=lambda d, names:
                        ["images"] if os.path.samefile(d, resources) else [])
        os.makedirs(os.path.join(common, "images"))
        pack(out_dir, "common", common)
        for scale in (1, 2, 4):
            staging = os.path.join(work, "images-%dx" % scale)
            for path in chosen_pictures(images, scale):
                target = os.path.join(staging, "images", path)
                os.makedirs(os.path.dirname(target), exist_ok=True)
                os.symlink(os.path.abspath(os.path.join(images, path)), target)
            pack(out_dir, "images-%dx" % scale, staging)


if __name__ == "__main__":
    main()
