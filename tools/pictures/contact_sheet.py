#!/usr/bin/env python3
"""Draws a contact sheet of the catalogue's pictures, each labelled with its answer and difficulty.

Reads the catalogue as printed by `glimmerlo --catalogue` and the pictures in
resources/images/thing_images. Needs ImageMagick (montage).

  glimmerlo --catalogue > catalogue.json
  contact_sheet.py catalogue.json sheet.png              # all 550 pictures
  contact_sheet.py catalogue.json pack3.png --pack 3     # one pack
"""

import argparse
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
IMAGE_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "images", "thing_images"))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("catalogue", help="JSON file written by glimmerlo --catalogue")
    parser.add_argument("output", help="PNG file to write")
    parser.add_argument("--pack", type=int, help="only this pack (by index)")
    parser.add_argument("--cell", type=int, default=96, help="picture size in pixels")
    parser.add_argument("--columns", type=int, default=25)
    args = parser.parse_args()

    with open(args.catalogue, encoding="utf-8") as f:
        packs = json.load(f)
    things = [(p["index"], t) for p in packs for t in p["things"]
              if args.pack is None or p["index"] == args.pack]
    if not things:
        sys.exit("contact_sheet: no things to draw")

    missing = [t["image"] for _, t in things
               if not os.path.exists(os.path.join(IMAGE_DIR, t["image"]))]
    if missing:
        sys.exit("contact_sheet: missing pictures: " + ", ".join(missing))

    command = ["montage", "-font", "DejaVu-Sans", "-pointsize", str(max(9, args.cell // 9))]
    for pack, t in things:
        label = "%s %d/%d" % (t["name"], pack, t["difficulty"])
        command += ["-label", label, os.path.join(IMAGE_DIR, t["image"])]
    command += ["-tile", "%dx" % args.columns,
                "-geometry", "%dx%d+3+3" % (args.cell, args.cell), args.output]
    subprocess.run(command, check=True)
    print("wrote %s: %d pictures" % (args.output, len(things)))


if __name__ == "__main__":
    main()
