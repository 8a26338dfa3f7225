#!/usr/bin/env python3
"""Lays the finished pictures out as the game's screens, to judge the art in place.

Writes SVG mock-ups of the question screen, the title screen and the pack chooser
(320 x 480 units) that reference the @2x files of resources/images; make.sh's
fonts.conf lets rsvg-convert find the game's typefaces. Also checks that a full
cover of splotches hides every pixel of the photo, at the worst rotations.

Usage: mockup.py RESOURCES OUT_DIR
"""
import base64
import functools
import os
import random
import sys

W, H = 320, 480


@functools.lru_cache(maxsize=None)
def data_uri(path):
    # rsvg-convert only reads files beside the document, so the pictures go inline.
    kind = "jpeg" if path.endswith(".jpg") else "png"
    with open(path, "rb") as f:
        return "data:image/%s;base64,%s" % (kind, base64.b64encode(f.read()).decode())


def img(res, name, cx, cy, w, h, rot=0, opacity=1):
    stem, ext = os.path.splitext(name)
    href = data_uri(os.path.join(res, "images", stem + "@2x" + ext))
    tr = ' transform="rotate(%s %.2f %.2f)"' % (rot, cx, cy) if rot else ""
    return '<image xlink:href="%s" x="%.2f" y="%.2f" width="%.2f" height="%.2f" opacity="%s" preserveAspectRatio="none"%s/>' % (
        href, cx - w / 2, cy - h / 2, w, h, opacity, tr)


def txt(x, y, s, size, fill="#ffffff", family="Titan One", anchor="middle", extra=""):
    return '<text x="%.2f" y="%.2f" font-family="%s" font-size="%s" fill="%s" text-anchor="%s" %s>%s</text>' % (
        x, y, family, size, fill, anchor, extra, s)


def wrap(parts):
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d" '
            'viewBox="0 0 %d %d">%s</svg>\n' % (W, H, W, H, "".join(parts)))


def coin_stack(res, cx, cy, amount):
    return [img(res, "coin_bank_base_150x60.png", cx, cy, 75, 30), img(res, "coin_80x80.png", cx - 20, cy, 16, 16),
            txt(cx + 12, cy + 6, str(amount), 16)]


def photo(cx, cy, side):
    """A stand-in photo: a bright still life, so that gaps in the cover would show."""
    x, y = cx - side / 2, cy - side / 2
    return ('<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2c8fe0"/>'
            '<stop offset="1" stop-color="#a8e0ff"/></linearGradient></defs>'
            '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" fill="url(#sky)"/>'
            '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" fill="#2f9e44"/>'
            '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="#e8262a"/>'
            '<rect x="%.2f" y="%.2f" width="4" height="16" fill="#6b3b12"/>' % (
                x, y, side, side, x, y + side * 0.7, side, side * 0.3, cx, cy + 10, side * 0.22, cx - 2, cy - side * 0.22))


def question(res, solved=False):
    p = [img(res, "background_green_blue_320x512.png", 160, 256, 320, 512)]
    gap = (H - 448) / 5
    p.append(img(res, "header_green_320x50.png", 160, 25, 320, 50))
    p.append(img(res, "back_button_198x157.png", 30, 25, 49.5, 39.25))
    p.append(img(res, "progress_star_red_172.png", 160, 25, 43, 43))
    p.append(txt(0, 0, "7", 30, extra='transform="translate(160 35) scale(0.65 0.55)"'))
    p += coin_stack(res, 275, 25, 1250)
    meter_y = 50 + gap + 12.5
    # The bar seen through the mask's window at 70 % still covered: offset -202 + 202 * 20 / 50.
    off = -202 + 202 * (70 - 50) / 50.0
    p.append('<clipPath id="meter"><rect x="%.2f" y="%.2f" width="202" height="22" rx="11"/></clipPath>'
             % (160 - 101 + off, meter_y - 11))
    p.append('<g clip-path="url(#meter)">%s</g>' % img(res, "scratch_meter_colors_413x50.png", 160, meter_y, 206.5, 25))
    p.append(img(res, "scratch_meter_frame_413x50.png", 160, meter_y, 206.5, 25))
    pic_y = 50 + gap + 25 + gap + 127
    p.append(photo(160, pic_y, 242))
    rng = random.Random(3)
    cell = 242 / 18.0
    for i in range(18):
        for j in range(18):
            x = 160 - 121 + cell * (i + 0.5)
            y = pic_y - 121 + cell * (j + 0.5)
            if (i - 5) ** 2 + (j - 6) ** 2 < 9 or abs(i - j - 2) < 1.5 and 6 < i < 14:
                continue  # scratched away
            p.append(img(res, "white_splotch_22.png", x, y, 22, 22, rot=rng.randint(0, 359)))
    p.append(img(res, "picture_frame_512.png", 159, pic_y - 1, 254, 254))
    p.append(txt(0, 0, "Jane Doe | Stock Free Images", 10, fill="#ffffff", family="Hammersmith One",
                 extra='opacity="0.35" transform="translate(%.2f %.2f) rotate(-90)"' % (160 + 121 + 11 + 4, pic_y)))
    row_y = pic_y + 127 + gap + 16.5
    n = 5
    total = n * 33 + 2 + 33
    x0 = 160 - total / 2
    for k in range(n):
        p.append(img(res, "letter_answer_wells_f_66x66.png", x0 + 16.5 + k * 33, row_y, 33, 33))
    p.append(img(res, "trash_button_66x69.png", x0 + n * 33 + 2 + 16.5, row_y + 1, 33, 34.5))
    # Two letters placed.
    for k, ch in enumerate("AP"):
        cx, cy = x0 + 16.5 + k * 33, row_y - 1
        p.append('<g transform="translate(%.2f %.2f) scale(0.7674)">' % (cx, cy))
        p.append(img(res, "letter_choice_button_f_86x86.png", 0, 0, 43, 43))
        p.append(txt(1, 12, ch, 40, fill="#000000"))
        p.append("</g>")
    rack_top = row_y + 16.5 + gap
    letters = "PLQUZEKPRAWE"
    rack_w = 6 * 43 + 2 + 37
    rx = 160 - rack_w / 2
    for k in range(12):
        r, c = divmod(k, 6)
        cx, cy = rx + 21.5 + c * 43, rack_top + 21.5 + r * 43
        if k in (0, 9):
            continue  # the two placed above
        p.append(img(res, "letter_choice_button_f_86x86.png", cx, cy, 43, 43))
        p.append(txt(cx + 1, cy + 12, letters[k], 40, fill="#000000"))
    p.append(img(res, "hint_button_74x154.png", rx + 6 * 43 + 2 + 18.5, rack_top + 43 + 5, 37, 77))
    if solved:
        oy = rack_top + 43
        p.append(img(res, "glass_box_512_153.png", 160, oy, 293, 87))
        for i in range(3):
            p.append(img(res, "coin_66x66.png", 160 + (i - 1) * 33, oy - 18, 33, 33))
        p.append(txt(160, oy + 20 + 11, "Awesome!", 32, fill="#ffff00"))
    return wrap(p)


def title(res):
    p = [img(res, "background_green_blue_320x512.png", 160, 256, 320, 512)]
    p.append(img(res, "vek_logo_glowing_1024.png", 160, 240, 225, 225))
    p.append(img(res, "vek_logo_422x217.png", 160, 90, 241.14, 124))
    for y, label in ((330, "Play!"), (405, "More Apps")):
        p.append('<rect x="%.2f" y="%.2f" width="160" height="44" rx="14" fill="#ff5f00" stroke="#808080" stroke-width="3"/>' % (80, y - 22))
        p.append(txt(160, y + 10, label, 28, family="Hammersmith One"))
    return wrap(p)


def chooser(res):
    p = [img(res, "background_green_blue_320x512.png", 160, 256, 320, 512)]
    p.append('<rect x="10" y="55" width="300" height="410" fill="#242424"/>')
    packs = ["basic", "super", "awesome", "smart"]
    for i, name in enumerate(packs):
        y = 55 + i * 135
        fill = "#413c3c" if i % 2 == 0 else "#281e1e"
        p.append('<rect x="10" y="%d" width="300" height="135" fill="%s" stroke="#808080"/>' % (y, fill))
        p.append(img(res, "level_images/%s.jpg" % name, 160, y + 135 * 0.35, 275, 75))
        p.append(txt(160, y + 135 * 0.73 + 8, name.capitalize(), 24, fill="#ffa700"))
        p.append(txt(160, y + 135 * 0.88 + 7, "Solved 3 of 50 pics", 20, fill="#ffff00"))
    p.append(img(res, "header_green_320x50.png", 160, 25, 320, 50))
    p.append(img(res, "back_button_198x157.png", 30, 25, 49.5, 39.25))
    p.append(txt(160, 32, "Choose a Level", 18))
    p += coin_stack(res, 275, 25, 1250)
    return wrap(p)


def cover(res, rotations):
    """Only the photo's 242-unit square, under a full 18 x 18 cover of @4x splotches."""
    cell = 242 / 18.0
    href = data_uri(os.path.join(res, "images", "white_splotch_22@4x.png"))
    parts = []
    for k, rot in enumerate(rotations):
        i, j = divmod(k, 18)
        cx, cy = cell * (i + 0.5), cell * (j + 0.5)
        parts.append('<image xlink:href="%s" x="%.3f" y="%.3f" width="22" height="22" transform="rotate(%d %.3f %.3f)"/>'
                     % (href, cx - 11, cy - 11, rot, cx, cy))
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="242" height="242" '
            'viewBox="0 0 242 242">%s</svg>\n' % "".join(parts))


def main():
    res, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    screens = (("question", question), ("solved", lambda r: question(r, True)), ("title", title), ("chooser", chooser))
    for name, fn in screens:
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(fn(res))
    # Covers: every splotch upright, every one at each worst-looking angle, and random ones.
    sets = {"cover_same_%d" % a: [a] * 324 for a in (0, 15, 30, 45, 60, 90)}
    for seed in range(4):
        rng = random.Random(seed)
        sets["cover_random_%d" % seed] = [rng.randint(0, 359) for _ in range(324)]
    for name, rotations in sets.items():
        with open(os.path.join(out, name + ".svg"), "w") as f:
            f.write(cover(res, rotations))


if __name__ == "__main__":
    main()
