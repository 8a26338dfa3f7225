#!/usr/bin/env python3
"""Puts every puzzle picture on numbered, unlabelled contact sheets for a blind naming pass.

The pictures are shuffled with a fixed seed, so a sheet follows neither pack nor difficulty, and
numbered from 1. The sheets hold only the numbers; the key from number to answer is written apart,
to be kept from whoever names the pictures. Reads catalogue.tsv and resources/images/thing_images.
Needs ImageMagick (montage).

  blind_sheets.py                                   # /work/blind/sheets, key in /work/blind_key
  blind_sheets.py --sheets DIR --key FILE --per-sheet 50 --cell 200
"""

import argparse
import os
import random
import subprocess
import sys

import build_catalogue

SEED = 20240917


def shuffled(rows):
    order = list(rows)
    random.Random(SEED).shuffle(order)
    return order


def write_key(path, order):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("number\tanswer\tpack\tdifficulty\timage\n")
        for number, row in enumerate(order, start=1):
            f.write("%d\t%s\t%s\t%s\t%s\n" % (number, row["answer"], row["pack"], row["difficulty"],
                                              row["image"]))


def write_sheet(path, numbered, cell, columns):
    # The larger picture holds the detail a player sees on the question screen.
    command = ["montage", "-font", "DejaVu-Sans", "-pointsize", str(max(12, cell // 8))]
    for number, row in numbered:
        base = os.path.splitext(row["image"])[0]
        command += ["-label", str(number), os.path.join(build_catalogue.IMAGE_DIR, base + "@2x.jpg")]
    command += ["-tile", "%dx" % columns, "-geometry", "%dx%d+8+8" % (cell, cell), path]
    subprocess.run(command, check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sheets", default="/work/blind/sheets", help="folder for the sheets")
    parser.add_argument("--key", default="/work/blind_key/key.tsv", help="number -> answer file")
    parser.add_argument("--per-sheet", type=int, default=50)
    parser.add_argument("--cell", type=int, default=200, help="picture size in pixels")
    parser.add_argument("--columns", type=int, default=10)
    args = parser.parse_args()

    sheets = os.path.abspath(args.sheets)
    key = os.path.abspath(args.key)
    if os.path.commonpath([sheets, key]) == sheets:
        sys.exit("blind_sheets: the key must stay outside the sheets folder")
    order = shuffled(build_catalogue.read_catalogue())
    missing = [r["image"] for r in order if not os.path.exists(
        os.path.join(build_catalogue.IMAGE_DIR, os.path.splitext(r["image"])[0] + "@2x.jpg"))]
    if missing:
        sys.exit("blind_sheets: missing pictures: " + ", ".join(missing))

    os.makedirs(sheets, exist_ok=True)
    numbered = list(enumerate(order, start=1))
    count = 0
    for start in range(0, len(numbered), args.per_sheet):
        count += 1
        chunk = numbered[start : start + args.per_sheet]
        name = "sheet_%02d_%03d-%03d.png" % (count, chunk[0][0], chunk[-1][0])
        write_sheet(os.path.join(sheets, name), chunk, args.cell, args.columns)
    write_key(key, order)
    print("wrote %d sheets of %d pictures to %s; key in %s" % (count, len(order), sheets, key))


if __name__ == "__main__":
    main()
