#!/usr/bin/env python3
"""Builds the puzzle catalogue and its pictures from things.tsv.

Steps (all by default):
  rank      things.tsv -> catalogue.tsv: difficulty by obviousness rank, things dealt into packs
  code      catalogue.tsv -> src/content/catalogue_data.cpp
  pictures  catalogue.tsv -> resources/images/thing_images/*.jpg (242, @2x 484, @4x 968 px)

The pictures are drawn from the Fluent Emoji colour set installed here with
`npm install` (see README.md), rendered by rsvg-convert and written as JPEG by
ImageMagick.
"""

import argparse
import colorsys
import concurrent.futures
import hashlib
import os
import random
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
THINGS_TSV = os.path.join(HERE, "things.tsv")
CATALOGUE_TSV = os.path.join(HERE, "catalogue.tsv")
DATA_CPP = os.path.join(ROOT, "src", "content", "catalogue_data.cpp")
IMAGE_DIR = os.path.join(ROOT, "resources", "images", "thing_images")
CACHE_DIR = os.path.join(ROOT, "tools", ".cache", "pictures")

COPYRIGHT = "(c) Microsoft"

# Index, name, display name, things of difficulty 1..5.
PACKS = [
    (1, "Basic", "The Basic Pack", (6, 13, 10, 17, 4)),
    (2, "Super", "The Super Pack", (3, 10, 16, 11, 10)),
    (3, "Awesome", "The Awesome Pack", (6, 13, 12, 9, 10)),
    (4, "Smart", "The Smart Pack", (5, 7, 24, 9, 5)),
    (5, "Mighty", "The Mighty Pack", (5, 13, 19, 9, 4)),
    (6, "Cool", "The Cool Pack", (3, 13, 21, 10, 3)),
    (7, "Exquisite", "The Exquisite Pack", (2, 14, 19, 11, 4)),
    (8, "Fun", "The Fun Pack", (6, 15, 20, 7, 2)),
    (9, "Serene", "The Serene Pack", (8, 16, 19, 5, 2)),
    (10, "Delightful", "The Delightful Pack", (6, 9, 18, 13, 4)),
    (11, "Charming", "The Charming Pack", (4, 6, 13, 23, 4)),
]

SIZES = ((242, ""), (484, "@2x"), (968, "@4x"))
ICON_SHARE = 404 / 484  # the icon's side on the page, the rest is margin
JPEG_QUALITY = "85"
SHUFFLE_SEED = 20240611

# Soft backgrounds: (centre, edge) of a radial gradient, and whether a pale icon stands out on it.
BACKGROUNDS = [
    ("#eef6ff", "#b9d9f4", True),  # sky
    ("#effaf2", "#bfe6cb", True),  # mint
    ("#fff4ea", "#f6cfae", False),  # peach
    ("#f4f0ff", "#cfc3f0", True),  # lavender
    ("#fffbe8", "#efe09c", False),  # lemon
    ("#fff0f4", "#f1c0cf", True),  # rose
    ("#ebfbf8", "#afe2da", True),  # lagoon
    ("#f9f5ee", "#dfcfb4", False),  # sand
]


class Thing:
    def __init__(self, answer, icon, obviousness, caption, picture):
        self.answer = answer
        self.icon = icon
        self.obviousness = obviousness
        self.caption = caption
        self.picture = picture  # 1 for an answer's first picture, 2 for its second
        self.difficulty = 0
        self.pack = 0

    @property
    def image(self):
        # The second number is the picture's revision: bump it when a picture is redrawn.
        return "%s_%d_1.jpg" % (self.answer.lower(), self.picture)


def fail(message):
    sys.exit("build_catalogue: " + message)


def read_tsv(path, columns):
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f if line.strip()]
    header = lines[0].split("\t")
    if header != columns:
        fail("%s: expected columns %s, found %s" % (path, columns, header))
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        cells = line.split("\t")
        if len(cells) != len(columns):
            fail("%s:%d: expected %d cells" % (path, number, len(columns)))
        rows.append(dict(zip(columns, cells)))
    return rows


def check_thing(where, answer, caption):
    if not re.fullmatch(r"[A-Z]{3,8}", answer):
        fail("%s: answer %r must be 3 to 8 letters A-Z" % (where, answer))
    if answer.lower() not in caption.lower():
        fail("%s: caption must contain %s" % (where, answer))
    if not 10 <= len(caption) <= 68:
        fail("%s: caption must be 10 to 68 characters" % where)
    if '"' in caption or "\\" in caption:
        fail("%s: caption may not hold quotes or backslashes" % where)


def read_things():
    things = []
    seen = {}
    for number, row in enumerate(
        read_tsv(THINGS_TSV, ["answer", "icon", "obviousness", "caption"]), start=2
    ):
        where = "things.tsv:%d" % number
        check_thing(where, row["answer"], row["caption"])
        seen[row["answer"]] = seen.get(row["answer"], 0) + 1
        if seen[row["answer"]] > 2:
            fail("%s: %s has more than two pictures" % (where, row["answer"]))
        things.append(
            Thing(row["answer"], row["icon"], int(row["obviousness"]), row["caption"],
                  seen[row["answer"]])
        )
    return things


def stable_hash(text):
    return hashlib.sha1(text.encode()).hexdigest()


def rank(things):
    """Most obvious first; among equals a shorter answer is easier to spell."""
    return sorted(things, key=lambda t: (t.obviousness, len(t.answer), stable_hash(t.image)))


def assign_difficulties(ranked):
    per_difficulty = [sum(p[3][d] for p in PACKS) for d in range(5)]
    if sum(per_difficulty) != len(ranked):
        fail("things.tsv holds %d things, the packs need %d" % (len(ranked), sum(per_difficulty)))
    position = 0
    for difficulty, count in enumerate(per_difficulty, start=1):
        for thing in ranked[position : position + count]:
            thing.difficulty = difficulty
        position += count


def deal_into_packs(ranked):
    """Pack 1 takes the most obvious things of each difficulty; the rest are dealt at random."""
    rng = random.Random(SHUFFLE_SEED)
    for difficulty in range(1, 6):
        group = [t for t in ranked if t.difficulty == difficulty]
        first = PACKS[0][3][difficulty - 1]
        for thing in group[:first]:
            thing.pack = 1
        slots = [p[0] for p in PACKS[1:] for _ in range(p[3][difficulty - 1])]
        rng.shuffle(slots)
        for thing, pack in zip(group[first:], slots):
            thing.pack = pack
    separate_twins(ranked)


def separate_twins(things):
    """The two pictures of one answer must land in different packs."""
    def clash(thing, pack):
        return any(o is not thing and o.answer == thing.answer and o.pack == pack for o in things)

    for thing in things:
        if not clash(thing, thing.pack):
            continue
        for other in things:
            # Swap within a difficulty so the per-pack counts hold; pack 1 keeps its picks.
            if (other.difficulty != thing.difficulty or other.pack == thing.pack
                    or 1 in (other.pack, thing.pack)):
                continue
            if not clash(thing, other.pack) and not clash(other, thing.pack):
                thing.pack, other.pack = other.pack, thing.pack
                break
        else:
            fail("cannot separate the two pictures of " + thing.answer)


def write_catalogue_tsv(ranked):
    columns = ["pack", "difficulty", "answer", "icon", "image", "caption"]
    order = sorted(ranked, key=lambda t: (t.pack, ranked.index(t)))
    with open(CATALOGUE_TSV, "w", encoding="utf-8") as f:
        f.write("\t".join(columns) + "\n")
        for t in order:
            f.write("%d\t%d\t%s\t%s\t%s\t%s\n" % (t.pack, t.difficulty, t.answer, t.icon, t.image,
                                                  t.caption))
    print("wrote", os.path.relpath(CATALOGUE_TSV, ROOT))


def read_catalogue():
    rows = read_tsv(CATALOGUE_TSV, ["pack", "difficulty", "answer", "icon", "image", "caption"])
    for number, row in enumerate(rows, start=2):
        check_thing("catalogue.tsv:%d" % number, row["answer"], row["caption"])
    return rows


def cpp_string(text):
    return '"' + text + '"'


def write_code(rows):
    out = [
        "// Generated by tools/pictures/build_catalogue.py from tools/pictures/catalogue.tsv:",
        "// change things.tsv and run the script again rather than editing this file.",
        "",
        '#include "content/catalogue_data.hpp"',
        "",
        '#include "content/thing.hpp"',
        "",
        "namespace game {",
        "",
        "const std::vector<PackEntry>& catalogueEntries() {",
        "    static const std::vector<PackEntry> packs = {",
    ]
    for index, name, display, _ in PACKS:
        out.append("        {%d, %s, %s, %s, {" % (index, cpp_string(name), cpp_string(display),
                                                 cpp_string(name.lower() + ".jpg")))
        for row in rows:
            if int(row["pack"]) == index:
                out.append("            {%s, %s, %s, SOURCE_FLUENT_EMOJI, %s, %s}," % (
                    row["difficulty"], cpp_string(row["answer"]), cpp_string(row["image"]),
                    cpp_string(COPYRIGHT), cpp_string(row["caption"])))
        out.append("        }},")
    out += ["    };", "    return packs;", "}", "", "}  // namespace game", ""]
    with open(DATA_CPP, "w", encoding="utf-8") as f:
        f.write("\n".join(out))
    # Keep the generated file in the repository's format.
    if shutil.which("clang-format"):
        subprocess.run(["clang-format", "-i", "--style=file", DATA_CPP], cwd=ROOT, check=True)
    print("wrote", os.path.relpath(DATA_CPP, ROOT))


def extract_icons(names):
    svg_dir = os.path.join(CACHE_DIR, "svg")
    wanted = [n for n in sorted(set(names)) if not os.path.exists(os.path.join(svg_dir, n + ".svg"))]
    if wanted:
        if not os.path.isdir(os.path.join(HERE, "node_modules", "@iconify-json", "fluent-emoji")):
            fail("the icon set is missing: run `npm ci` in tools/pictures")
        subprocess.run(["node", os.path.join(HERE, "extract_icons.js"), svg_dir],
                       input="\n".join(wanted), text=True, check=True)
    return svg_dir


def icon_colour(svg_path):
    """Mean colour of the icon's opaque pixels, as (r, g, b) in 0..1."""
    png = subprocess.run(["rsvg-convert", "-w", "32", "-h", "32", svg_path],
                         capture_output=True, check=True).stdout
    text = subprocess.run(["convert", "png:-", "-depth", "8", "txt:-"], input=png,
                          capture_output=True, check=True).stdout.decode()
    total = [0.0, 0.0, 0.0]
    weight = 0.0
    for match in re.finditer(r"\((\d+),(\d+),(\d+),(\d+)\)", text):
        r, g, b, a = (int(v) for v in match.groups())
        total[0] += r * a
        total[1] += g * a
        total[2] += b * a
        weight += a
    if weight == 0:
        return (0.5, 0.5, 0.5)
    return tuple(v / weight / 255 for v in total)


def hex_rgb(colour):
    return tuple(int(colour[i : i + 2], 16) / 255 for i in (1, 3, 5))


def choose_background(image, rgb):
    """A background whose hue keeps away from the icon's, varied by the picture."""
    hue, lightness, saturation = colorsys.rgb_to_hls(*rgb)
    candidates = []
    for centre, edge, suits_pale in BACKGROUNDS:
        if lightness > 0.75 and not suits_pale:
            continue
        bg_hue = colorsys.rgb_to_hls(*hex_rgb(edge))[0]
        distance = min(abs(hue - bg_hue), 1 - abs(hue - bg_hue))
        candidates.append((distance, centre, edge))
    if saturation > 0.25:
        candidates = [c for c in candidates if c[0] >= 0.2] or candidates
    pick = int(stable_hash(image)[:8], 16) % len(candidates)
    return candidates[pick][1:]


def page_svg(icon_svg, size, centre, edge):
    inner = open(icon_svg, encoding="utf-8").read()
    side = round(size * ICON_SHARE)
    offset = (size - side) / 2
    inner = inner.replace("<svg ", '<svg x="%g" y="%g" width="%d" height="%d" ' % (
        offset, offset, side, side), 1)
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {s} {s}">'
        '<defs><radialGradient id="glimmerlo_page" cx="50%" cy="42%" r="75%">'
        '<stop offset="0" stop-color="{c}"/><stop offset="1" stop-color="{e}"/>'
        "</radialGradient></defs>"
        '<rect width="{s}" height="{s}" fill="url(#glimmerlo_page)"/>{inner}</svg>'
    ).format(s=size, c=centre, e=edge, inner=inner)


def render_picture(row, svg_dir):
    svg_path = os.path.join(svg_dir, row["icon"] + ".svg")
    centre, edge = choose_background(row["image"], icon_colour(svg_path))
    base = os.path.splitext(row["image"])[0]
    for size, suffix in SIZES:
        png = subprocess.run(["rsvg-convert", "-f", "png"],
                             input=page_svg(svg_path, size, centre, edge).encode(),
                             capture_output=True, check=True).stdout
        target = os.path.join(IMAGE_DIR, base + suffix + ".jpg")
        subprocess.run(["convert", "png:-", "-background", "white", "-flatten", "-strip",
                        "-quality", JPEG_QUALITY, "jpg:" + target], input=png, check=True)
    return row["image"]


def render_pictures(rows, only):
    svg_dir = extract_icons(row["icon"] for row in rows)
    os.makedirs(IMAGE_DIR, exist_ok=True)
    chosen = [r for r in rows if not only or r["answer"] in only]
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        for done, image in enumerate(pool.map(lambda r: render_picture(r, svg_dir), chosen), 1):
            if done % 50 == 0 or done == len(chosen):
                print("rendered %d/%d (%s)" % (done, len(chosen), image))
    expected = {os.path.splitext(r["image"])[0] + s + ".jpg" for r in rows for _, s in SIZES}
    stale = [f for f in os.listdir(IMAGE_DIR) if f.endswith(".jpg") and f not in expected]
    for name in stale:
        os.remove(os.path.join(IMAGE_DIR, name))
        print("removed stale", name)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("steps", nargs="*", help="rank, code, pictures (default: all three)")
    parser.add_argument("--only", nargs="+", default=[],
                        help="with pictures: redraw only these answers")
    args = parser.parse_args()
    steps = args.steps or ["rank", "code", "pictures"]
    unknown = set(steps) - {"rank", "code", "pictures"}
    if unknown:
        parser.error("unknown step: " + ", ".join(sorted(unknown)))
    if "rank" in steps:
        ranked = rank(read_things())
        assign_difficulties(ranked)
        deal_into_packs(ranked)
        write_catalogue_tsv(ranked)
    rows = read_catalogue()
    if "code" in steps:
        write_code(rows)
    if "pictures" in steps:
        render_pictures(rows, set(args.only))


if __name__ == "__main__":
    main()
