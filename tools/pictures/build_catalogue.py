#!/usr/bin/env python3
"""Builds the puzzle catalogue and its pictures from things.tsv.

Steps (all by default):
  rank      things.tsv -> catalogue.tsv: difficulty by rank of the evidence (blind pass, word
            rarity, obviousness), things dealt into packs
  code      catalogue.tsv -> src/content/catalogue_data.cpp
  pictures  catalogue.tsv -> resources/images/thing_images/*.jpg (242, @2x 484, @4x 968 px)
  check     every picture: contrast against the white cover, icon size and centring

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
RIVALS_TSV = os.path.join(HERE, "rivals.tsv")
BLIND_PASS_TSV = os.path.join(HERE, "blind_pass.tsv")
RARITY_TSV = os.path.join(HERE, "rarity.tsv")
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
ICON_SHARE = 0.74  # the side of every icon's drawn part, as a share of the picture's side
JPEG_QUALITY = "85"
SHUFFLE_SEED = 20240611
MEASURE_SIZE = SIZES[0][0]  # icons are measured at the size the check looks at

# The cover is white: a pixel whose every channel is at least NEAR_WHITE is lost under it. A picture may
# hold at most MAX_WHITE_SHARE of such pixels; an icon with more than PALE_WHITE_SHARE of them is pale.
NEAR_WHITE = 215
MAX_WHITE_SHARE = 0.25
PALE_WHITE_SHARE = 0.15
# How far the check lets a drawn icon's side and centre stray, as a share of the picture's side.
SIZE_TOLERANCE = 0.02
CENTRE_TOLERANCE = 0.01

# Backgrounds: (centre, edge) of a radial gradient, neither near-white.
BACKGROUNDS = [
    ("#d4e9fb", "#9cc8ee"),  # sky
    ("#d3f2dc", "#9fdcb2"),  # mint
    ("#fde0c8", "#f2b58a"),  # peach
    ("#e2d9fb", "#b9a8ea"),  # lavender
    ("#fbefb4", "#e9d270"),  # lemon
    ("#fbd6e0", "#eba3b8"),  # rose
    ("#c9f0ea", "#8dd5ca"),  # lagoon
    ("#efe3cf", "#d6bf98"),  # sand
]
# Darker and more saturated, behind a pale icon.
DEEP_BACKGROUNDS = [
    ("#6f9fd8", "#3f6fb0"),  # blue
    ("#5fb487", "#2f8a5c"),  # green
    ("#9b82d6", "#6a4fb0"),  # violet
    ("#e0808f", "#b8505f"),  # coral
    ("#4fb0b0", "#2a8080"),  # teal
    ("#e39a55", "#b86a2a"),  # amber
]


# What the blind naming pass made of a picture: named right, named right with another word in mind
# (or never shown to the namer), missed.
NAMED, DOUBTED, MISSED = 0, 1, 2
# The largest SCOWL list size whose words are common enough for pack 1 (35 makes a small dictionary).
COMMON_RARITY = 35


class Thing:
    def __init__(self, answer, icon, obviousness, caption, picture):
        self.answer = answer
        self.icon = icon
        self.obviousness = obviousness
        self.caption = caption
        self.picture = picture  # 1 for an answer's first picture, 2 for its second
        self.blind = MISSED  # how the blind naming pass did on the picture
        self.rarity = 0  # SCOWL list size of the answer: 10 commonest ... 100 in no list
        self.difficulty = 0
        self.pack = 0

    @property
    def welcoming(self):
        """Fit for pack 1, where new players learn the game: named right without a doubt, a common
        word, not an answer's second picture."""
        return self.blind == NAMED and self.rarity <= COMMON_RARITY and self.picture == 1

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


def read_rivals():
    """Other words a player could fairly type for an icon's picture."""
    rivals = {}
    for row in read_tsv(RIVALS_TSV, ["icon", "rivals"]):
        rivals[row["icon"]] = [w.strip() for w in row["rivals"].split(",") if w.strip()]
    return rivals


def check_fair(rows):
    """One fair answer per picture: no rival of the answer's length, no icon used twice."""
    rivals = read_rivals()
    icons = {}
    for where, answer, icon in rows:
        same_length = [w for w in rivals.get(icon, []) if len(w) == len(answer) and w != answer]
        if same_length:
            fail("%s: the picture of %s could also be %s (rivals.tsv)" % (
                where, answer, ", ".join(same_length)))
        if icon in icons:
            fail("%s: icon %s is already the picture of %s" % (where, icon, icons[icon]))
        icons[icon] = answer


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
    check_fair([("things.tsv", t.answer, t.icon) for t in things])
    return things


def stable_hash(text):
    return hashlib.sha1(text.encode()).hexdigest()


def read_evidence(things):
    """Each thing's blind pass result (by icon, which a rename keeps) and its word's rarity."""
    record = {r["icon"]: r for r in read_tsv(BLIND_PASS_TSV, [
        "number", "image", "icon", "answer", "difficulty", "word", "match", "doubt"])}
    rarity = {r["answer"]: int(r["rarity"]) for r in read_tsv(RARITY_TSV, ["answer", "rarity"])}
    unnamed = []
    for thing in things:
        if thing.answer not in rarity:
            fail("rarity.tsv lacks %s: run word_rarity.py" % thing.answer)
        thing.rarity = rarity[thing.answer]
        row = record.get(thing.icon)
        if row is None:
            thing.blind = DOUBTED
            unnamed.append(thing.answer)
        elif row["match"] == "no":
            thing.blind = MISSED
        else:
            thing.blind = DOUBTED if row["doubt"] and row["doubt"] != thing.answer else NAMED
    if unnamed:
        print("not named blind yet (kept out of pack 1): " + ", ".join(unnamed))


def twins(things):
    """Answer -> its pictures."""
    pictures = {}
    for thing in things:
        pictures.setdefault(thing.answer, []).append(thing)
    return pictures


def shares_rating(thing, pictures):
    """The two pictures of one answer carry one rating unless the blind pass told them apart."""
    return len({t.blind for t in pictures[thing.answer]}) == 1


def rareness(thing):
    """The word's rarity where it counts: SCOWL's small lists (up to size 35) rank concrete words such
    as OWL or ANT below abstract ones such as RADIO, so every word they hold counts as common alike."""
    return thing.rarity if thing.rarity > COMMON_RARITY else 0


def rank(things):
    """Easiest first: named blind, then a common word, then the more obvious picture, then
    the shorter answer. An answer's two pictures that share a rating are ranked together, as the
    harder of the two."""
    pictures = twins(things)

    def key(thing):
        group = pictures[thing.answer] if shares_rating(thing, pictures) else [thing]
        obviousness = max(t.obviousness for t in group)
        return (thing.blind, rareness(thing), obviousness, len(thing.answer),
                stable_hash(group[0].image), thing.picture)

    return sorted(things, key=key)


def assign_difficulties(ranked):
    per_difficulty = [sum(p[3][d] for p in PACKS) for d in range(5)]
    if sum(per_difficulty) != len(ranked):
        fail("things.tsv holds %d things, the packs need %d" % (len(ranked), sum(per_difficulty)))
    position = 0
    for difficulty, count in enumerate(per_difficulty, start=1):
        for thing in ranked[position : position + count]:
            thing.difficulty = difficulty
        position += count
    pictures = twins(ranked)
    join_twins(ranked, pictures)
    welcome_in_every_difficulty(ranked, pictures)


def movable(thing, pictures):
    """A thing whose difficulty can change alone, without parting two pictures of one rating."""
    return len(pictures[thing.answer]) == 1 or not shares_rating(thing, pictures)


def join_twins(ranked, pictures):
    """Two pictures of one rating split by a cut between difficulties both take the harder one;
    the easiest single picture of that difficulty steps down in exchange."""
    for thing in ranked:
        group = pictures[thing.answer]
        if len(group) == 1 or not shares_rating(thing, pictures):
            continue
        harder = max(t.difficulty for t in group)
        if thing.difficulty == harder:
            continue
        swap = next((o for o in ranked if o.difficulty == harder and len(pictures[o.answer]) == 1),
                    None)
        if swap is None:
            fail("cannot give the two pictures of %s one rating" % thing.answer)
        swap.difficulty, thing.difficulty = thing.difficulty, harder


def welcome_in_every_difficulty(ranked, pictures):
    """Pack 1 takes only welcoming things, so every difficulty must hold as many as pack 1 needs
    of it: where the rank leaves too few, the hardest welcoming things of the difficulty below
    move up and as many of the easiest others move down."""
    for difficulty in range(5, 0, -1):
        need = PACKS[0][3][difficulty - 1]
        group = [t for t in ranked if t.difficulty == difficulty]
        short = need - sum(1 for t in group if t.welcoming)
        if short <= 0:
            continue
        up = [t for t in reversed(ranked) if t.difficulty == difficulty - 1 and t.welcoming
              and movable(t, pictures)][:short]
        down = [t for t in group if not t.welcoming and movable(t, pictures)][:short]
        if difficulty == 1 or len(up) < short or len(down) < short:
            fail("too few welcoming pictures for pack 1 at difficulty %d" % difficulty)
        for rising, falling in zip(up, down):
            rising.difficulty, falling.difficulty = difficulty, difficulty - 1


def deal_into_packs(ranked):
    """Pack 1 takes the easiest welcoming things of each difficulty; the rest are dealt at random."""
    rng = random.Random(SHUFFLE_SEED)
    for difficulty in range(1, 6):
        group = [t for t in ranked if t.difficulty == difficulty]
        first = PACKS[0][3][difficulty - 1]
        welcome = [t for t in group if t.welcoming][:first]
        for thing in welcome:
            thing.pack = 1
        slots = [p[0] for p in PACKS[1:] for _ in range(p[3][difficulty - 1])]
        rng.shuffle(slots)
        for thing, pack in zip([t for t in group if t not in welcome], slots):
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
    check_fair([("catalogue.tsv:%d" % n, r["answer"], r["icon"]) for n, r in enumerate(rows, 2)])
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
                out.append("            {%s, %s, %s, PictureSource::kFluentEmoji, %s, %s}," % (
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


def rgba_pixels(svg_text):
    """The SVG rendered at its own width and height, as a flat list of (r, g, b, a) in 0..255."""
    png = subprocess.run(["rsvg-convert", "-f", "png"], input=svg_text.encode(),
                         capture_output=True, check=True).stdout
    raw = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"], input=png,
                         capture_output=True, check=True).stdout
    return [tuple(raw[i : i + 4]) for i in range(0, len(raw), 4)]


def near_white(r, g, b):
    return min(r, g, b) >= NEAR_WHITE


def opaque_box(pixels, size):
    """(left, top, right, bottom) of the pixels at least half opaque, in pixels."""
    xs = [i % size for i, p in enumerate(pixels) if p[3] >= 128]
    ys = [i // size for i, p in enumerate(pixels) if p[3] >= 128]
    if not xs:
        return (0, 0, size, size)
    return (min(xs), min(ys), max(xs) + 1, max(ys) + 1)


class Icon:
    """An icon's drawing, its mean colour, how much of it is near-white and where it sits in its box."""

    def __init__(self, svg_path):
        self.text = open(svg_path, encoding="utf-8").read()
        match = re.search(r'viewBox="([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+)"', self.text)
        left, top, width, height = (float(v) for v in match.groups())
        # Drawn into a square page, so that a box that is not square keeps its shape.
        pixels = rgba_pixels(self.text.replace("<svg ", '<svg width="%d" height="%d" ' % (
            MEASURE_SIZE, MEASURE_SIZE), 1))
        opaque = [p for p in pixels if p[3] >= 128]
        count = max(1, len(opaque))
        self.rgb = tuple(sum(p[i] for p in opaque) / count / 255 for i in range(3))
        self.white_share = sum(1 for p in opaque if near_white(*p[:3])) / count
        # The opaque box as a square around its centre, in the icon's own units, so that
        # every icon is drawn at one size and centred however its artist placed it.
        x0, y0, x1, y1 = opaque_box(pixels, MEASURE_SIZE)
        unit = max(width, height) / MEASURE_SIZE
        side = max(x1 - x0, y1 - y0) * unit
        cx = left + width / 2 + ((x0 + x1) / 2 - MEASURE_SIZE / 2) * unit
        cy = top + height / 2 + ((y0 + y1) / 2 - MEASURE_SIZE / 2) * unit
        self.box = (cx - side / 2, cy - side / 2, side, side)

    @property
    def pale(self):
        return self.white_share > PALE_WHITE_SHARE or colorsys.rgb_to_hls(*self.rgb)[1] > 0.75


def hex_rgb(colour):
    return tuple(int(colour[i : i + 2], 16) / 255 for i in (1, 3, 5))


def choose_background(image, icon):
    """A background whose hue keeps away from the icon's, darker for a pale icon, varied by picture."""
    hue, _, saturation = colorsys.rgb_to_hls(*icon.rgb)
    candidates = []
    for centre, edge in DEEP_BACKGROUNDS if icon.pale else BACKGROUNDS:
        bg_hue = colorsys.rgb_to_hls(*hex_rgb(edge))[0]
        distance = min(abs(hue - bg_hue), 1 - abs(hue - bg_hue))
        candidates.append((distance, centre, edge))
    if saturation > 0.25:
        candidates = [c for c in candidates if c[0] >= 0.2] or candidates
    pick = int(stable_hash(image)[:8], 16) % len(candidates)
    return candidates[pick][1:]


def page_svg(icon, size, background):
    """The picture's page; background None draws the icon alone on a clear page (for the check)."""
    side = size * ICON_SHARE
    offset = (size - side) / 2
    inner = re.sub(r'viewBox="[^"]*"', 'viewBox="%g %g %g %g"' % icon.box, icon.text, count=1)
    inner = inner.replace("<svg ", '<svg x="%g" y="%g" width="%g" height="%g" ' % (
        offset, offset, side, side), 1)
    page = ""
    if background:
        page = (
            '<defs><radialGradient id="glimmerlo_page" cx="50%" cy="42%" r="75%">'
            '<stop offset="0" stop-color="{c}"/><stop offset="1" stop-color="{e}"/>'
            '</radialGradient></defs><rect width="{s}" height="{s}" fill="url(#glimmerlo_page)"/>'
        ).format(s=size, c=background[0], e=background[1])
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {s} {s}">'
            "{page}{inner}</svg>").format(s=size, page=page, inner=inner)


def render_picture(row, svg_dir):
    icon = Icon(os.path.join(svg_dir, row["icon"] + ".svg"))
    background = choose_background(row["image"], icon)
    base = os.path.splitext(row["image"])[0]
    for size, suffix in SIZES:
        png = subprocess.run(["rsvg-convert", "-f", "png"],
                             input=page_svg(icon, size, background).encode(),
                             capture_output=True, check=True).stdout
        target = os.path.join(IMAGE_DIR, base + suffix + ".jpg")
        subprocess.run(["convert", "png:-", "-background", "white", "-flatten", "-strip",
                        "-quality", JPEG_QUALITY, "jpg:" + target], input=png, check=True)
    return row["image"]


def measure_picture(row, svg_dir):
    """(near-white share, icon side share, icon centre offset share) of one finished picture."""
    size, _ = SIZES[0]
    jpeg = os.path.join(IMAGE_DIR, row["image"])
    raw = subprocess.run(["convert", jpeg, "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    pixels = [raw[i : i + 3] for i in range(0, len(raw), 3)]
    white = sum(1 for p in pixels if near_white(*p)) / len(pixels)
    icon = Icon(os.path.join(svg_dir, row["icon"] + ".svg"))
    x0, y0, x1, y1 = opaque_box(rgba_pixels(page_svg(icon, size, None)), size)
    side = max(x1 - x0, y1 - y0) / size
    offset = max(abs((x0 + x1) / 2 - size / 2), abs((y0 + y1) / 2 - size / 2)) / size
    return white, side, offset


def check_pictures(rows):
    """Every picture stands out from the white cover, at one size, centred."""
    svg_dir = extract_icons(row["icon"] for row in rows)
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        figures = list(pool.map(lambda r: measure_picture(r, svg_dir), rows))
    faults = []
    for row, (white, side, offset) in zip(rows, figures):
        if white > MAX_WHITE_SHARE:
            faults.append("%s: %.0f %% near-white" % (row["image"], white * 100))
        if abs(side - ICON_SHARE) > SIZE_TOLERANCE:
            faults.append("%s: icon side %.3f of the picture" % (row["image"], side))
        if offset > CENTRE_TOLERANCE:
            faults.append("%s: icon %.3f off centre" % (row["image"], offset))
    whites = sorted(f[0] for f in figures)
    print("checked %d pictures: near-white share median %.1f %%, highest %.1f %% (at most %.0f %%); "
          "icon side %.3f..%.3f; centre offset at most %.3f" % (
              len(rows), whites[len(whites) // 2] * 100, whites[-1] * 100, MAX_WHITE_SHARE * 100,
              min(f[1] for f in figures), max(f[1] for f in figures), max(f[2] for f in figures)))
    if faults:
        fail("pictures that fail the check:\n  " + "\n  ".join(faults))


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
    parser.add_argument("steps", nargs="*", help="rank, code, pictures, check (default: all four)")
    parser.add_argument("--only", nargs="+", default=[],
                        help="with pictures: redraw only these answers")
    args = parser.parse_args()
    steps = args.steps or ["rank", "code", "pictures", "check"]
    unknown = set(steps) - {"rank", "code", "pictures", "check"}
    if unknown:
        parser.error("unknown step: " + ", ".join(sorted(unknown)))
    if "rank" in steps:
        things = read_things()
        read_evidence(things)
        ranked = rank(things)
        assign_difficulties(ranked)
        deal_into_packs(ranked)
        write_catalogue_tsv(ranked)
    rows = read_catalogue()
    if "code" in steps:
        write_code(rows)
    if "pictures" in steps:
        render_pictures(rows, set(args.only))
    if "check" in steps:
        check_pictures(rows)


if __name__ == "__main__":
    main()
