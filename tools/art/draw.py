#!/usr/bin/env python3
"""Draws the game's pictures as SVG documents, one per resource file.

make.sh runs this into a scratch folder and rasterizes each document at its base
size and at two and four times that size. Every document is drawn in the base
image's pixel units (its viewBox), so the three sizes are the same picture.

One look for the whole game: chunky shapes with a dark purple outline, a soft
gloss on top and a darker lip below, in the brand purple and orange with gold
for coins and rewards.
"""
import math
import os
import random
import sys

# Palette (the brand colours are PURPLE and ORANGE).
INK = "#24054d"  # outlines and deep shadows
PURPLE = "#370371"
PURPLE_MID = "#5a1fa8"
PURPLE_LIGHT = "#8f5be6"
ORANGE = "#ff5f00"
ORANGE_MID = "#ff8a1f"
ORANGE_LIGHT = "#ffb347"
GOLD = "#ffc21a"
GOLD_LIGHT = "#ffe680"
GOLD_DARK = "#c46a00"
CREAM = "#fff6e0"
CREAM_DARK = "#f2d49b"
TEAL = "#16b6ad"
RED = "#f2364a"


class Doc:
    """One SVG document with its own definitions."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.ids = 0

    def uid(self, stem):
        self.ids += 1
        return "%s%d" % (stem, self.ids)

    def add(self, *parts):
        self.body.extend(parts)

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        gid = self.uid("g")
        self.defs.append(
            '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s" gradientUnits="%s">%s</linearGradient>'
            % (gid, x1, y1, x2, y2, units, _stops(stops))
        )
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        gid = self.uid("r")
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        self.defs.append(
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s" gradientUnits="%s">%s</radialGradient>'
            % (gid, cx, cy, r, fx, fy, units, _stops(stops))
        )
        return "url(#%s)" % gid

    def blur(self, sd):
        fid = self.uid("f")
        self.defs.append(
            '<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
            '<feGaussianBlur stdDeviation="%s"/></filter>' % (fid, sd)
        )
        return "url(#%s)" % fid

    def clip(self, shape):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, shape))
        return "url(#%s)" % cid

    def svg(self):
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%s" height="%s" viewBox="0 0 %s %s"><defs>%s</defs>%s</svg>\n'
            % (self.w, self.h, self.w, self.h, "".join(self.defs), "".join(self.body))
        )


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (off, col, op))
    return "".join(out)


def rrect(x, y, w, h, r, **attrs):
    return '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" %s/>' % (x, y, w, h, r, _attrs(attrs))


def circle(cx, cy, r, **attrs):
    return '<circle cx="%.2f" cy="%.2f" r="%.2f" %s/>' % (cx, cy, r, _attrs(attrs))


def ellipse(cx, cy, rx, ry, **attrs):
    return '<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" %s/>' % (cx, cy, rx, ry, _attrs(attrs))


def path(d, **attrs):
    return '<path d="%s" %s/>' % (d, _attrs(attrs))


def group(children, **attrs):
    return "<g %s>%s</g>" % (_attrs(attrs), "".join(children))


def text(x, y, s, size, family="Titan One", anchor="middle", **attrs):
    return '<text x="%.2f" y="%.2f" font-family="%s" font-size="%.2f" text-anchor="%s" %s>%s</text>' % (
        x, y, family, size, anchor, _attrs(attrs), s)


def _attrs(attrs):
    return " ".join('%s="%s"' % (k.rstrip("_").replace("_", "-"), v) for k, v in attrs.items())


def poly(points, closed=True):
    d = "M" + " L".join("%.2f,%.2f" % p for p in points)
    return d + (" Z" if closed else "")


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def round_star(cx, cy, r_out, r_in, n=5, rot=-90, round_=0.35):
    """A star with softened tips: each corner becomes a quadratic curve."""
    pts = star_points(cx, cy, r_out, r_in, n, rot)
    m = len(pts)
    d = []
    for i in range(m):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % m]
        a = (p1[0] + (p0[0] - p1[0]) * round_ / 2, p1[1] + (p0[1] - p1[1]) * round_ / 2)
        b = (p1[0] + (p2[0] - p1[0]) * round_ / 2, p1[1] + (p2[1] - p1[1]) * round_ / 2)
        d.append(("M" if i == 0 else "L") + "%.2f,%.2f Q%.2f,%.2f %.2f,%.2f" % (a + p1 + b))
    return " ".join(d) + " Z"


def sparkle(cx, cy, r, fill="#ffffff", opacity=1.0):
    """A four-pointed glint."""
    k = r * 0.22
    d = "M%.2f,%.2f Q%.2f,%.2f %.2f,%.2f Q%.2f,%.2f %.2f,%.2f Q%.2f,%.2f %.2f,%.2f Q%.2f,%.2f %.2f,%.2f Z" % (
        cx, cy - r, cx + k, cy - k, cx + r, cy, cx + k, cy + k, cx, cy + r,
        cx - k, cy + k, cx - r, cy, cx - k, cy - k, cx, cy - r)
    return path(d, fill=fill, opacity=opacity)


def gloss(doc, x, y, w, h, r, strength=0.55):
    """The shine across the upper part of a rounded shape."""
    g = doc.linear([(0, "#ffffff", strength), (1, "#ffffff", 0)])
    return rrect(x, y, w, h, r, fill=g)


def shadow(doc, shape_fn, dx, dy, sd, opacity=0.35):
    return group([shape_fn(fill=INK)], opacity=opacity, filter=doc.blur(sd), transform="translate(%s,%s)" % (dx, dy))


# ---------------------------------------------------------------------------
# Buttons and board pieces


def candy_button(doc, x, y, w, h, r, top, bottom, lip, line):
    """A rounded button with a darker lip under its face, outlined, with gloss."""
    lipd = h * 0.09
    parts = [
        shadow(doc, lambda **a: rrect(x + 1, y + lipd * 0.3, w - 2, h - lipd * 0.3, r, **a), 0, lipd * 0.3, lipd * 0.35, 0.3),
        rrect(x, y, w, h, r, fill=lip, stroke=INK, stroke_width=line),
        rrect(x + line * 0.5, y + line * 0.5, w - line, h - lipd - line * 0.5, r * 0.92,
              fill=doc.linear([(0, top), (1, bottom)])),
        gloss(doc, x + w * 0.08, y + h * 0.06, w * 0.84, (h - lipd) * 0.42, r * 0.7),
    ]
    return parts


def back_button():
    w, h = 198, 157
    d = Doc(w, h)
    line = 7
    x, y, bw, bh = 8, 8, w - 16, h - 20
    d.add(*candy_button(d, x, y, bw, bh, 38, ORANGE_LIGHT, ORANGE, "#c23c00", line))
    cx, cy = w / 2 - 4, y + (bh - bh * 0.09) / 2 + 2
    arrow = [(cx - 46, cy), (cx - 4, cy - 40), (cx - 4, cy - 17), (cx + 46, cy - 17),
             (cx + 46, cy + 17), (cx - 4, cy + 17), (cx - 4, cy + 40)]
    d.add(path(poly(arrow), fill=INK, opacity=0.35, transform="translate(0,5)", stroke=INK, stroke_width=6,
               stroke_linejoin="round"))
    d.add(path(poly(arrow), fill="#ffffff", stroke=INK, stroke_width=6, stroke_linejoin="round"))
    return d


def trash_button():
    w, h = 66, 69
    d = Doc(w, h)
    line = 3
    d.add(*candy_button(d, 3, 3, w - 6, h - 8, 14, "#ff7a88", RED, "#a8142a", line))
    cx, cy = w / 2, 30
    lid = rrect(cx - 15, cy - 15, 30, 5, 2, fill="#ffffff", stroke=INK, stroke_width=2)
    knob = rrect(cx - 5, cy - 19, 10, 5, 2, fill="#ffffff", stroke=INK, stroke_width=2)
    can = path("M%.1f,%.1f L%.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f L%.1f,%.1f Q%.1f,%.1f %.1f,%.1f Z" % (
        cx - 12, cy - 8, cx + 12, cy - 8, cx + 10, cy + 15, cx + 9.5, cy + 18, cx + 6, cy + 18,
        cx - 6, cy + 18, cx - 9.5, cy + 18, cx - 10, cy + 15),
        fill="#ffffff", stroke=INK, stroke_width=2, stroke_linejoin="round")
    ribs = [path("M%.1f,%.1f L%.1f,%.1f" % (cx + dx, cy - 3, cx + dx * 0.85, cy + 13), stroke="#e0506a",
                 stroke_width=2.2, stroke_linecap="round") for dx in (-5, 0, 5)]
    d.add(knob, lid, can, *ribs)
    return d


def bulb(d, cx, cy, k=1.0):
    """A glowing light bulb, its glass centred at (cx, cy); k scales it."""
    glass = ("M%.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f C%.1f,%.1f %.1f,%.1f %.1f,%.1f "
             "C%.1f,%.1f %.1f,%.1f %.1f,%.1f Z") % tuple(
        v * k + (cx if i % 2 == 0 else cy) for i, v in enumerate(
            (-9, 24, -9, 12, -22, 7, -22, -5, -22, -30, 22, -30, 22, -5, 22, 7, 9, 12, 9, 24)))
    return [
        path(glass, fill=d.radial([(0, "#ffffff"), (0.55, GOLD_LIGHT), (1, GOLD)], cx=0.4, cy=0.35, r=0.7),
             stroke=INK, stroke_width=3.5 * k, stroke_linejoin="round"),
        ellipse(cx - 9 * k, cy - 11 * k, 5 * k, 9 * k, fill="#ffffff", opacity=0.85,
                transform="rotate(20 %.1f %.1f)" % (cx - 9 * k, cy - 11 * k)),
        rrect(cx - 10.5 * k, cy + 24 * k, 21 * k, 7 * k, 3.5 * k, fill="#b8b0d0", stroke=INK, stroke_width=2.5 * k),
        rrect(cx - 8.5 * k, cy + 30.5 * k, 17 * k, 7 * k, 3.5 * k, fill="#8f86b0", stroke=INK, stroke_width=2.5 * k),
    ]


def bulb_rays(cx, cy, r0, r1, start, step, count, colour, width):
    rays = []
    for i in range(count):
        a = math.radians(start + i * step)
        rays.append(path("M%.1f,%.1f L%.1f,%.1f" % (cx + r0 * math.cos(a), cy + r0 * math.sin(a),
                                                    cx + r1 * math.cos(a), cy + r1 * math.sin(a)),
                         stroke=colour, stroke_width=width, stroke_linecap="round"))
    return rays


def hint_button():
    w, h = 74, 154
    d = Doc(w, h)
    line = 4
    d.add(*candy_button(d, 4, 4, w - 8, h - 10, 28, GOLD_LIGHT, ORANGE_MID, "#c25400", line))
    cx, cy = w / 2, 58
    d.add(*bulb_rays(cx, cy - 4, 22, 27, -160, 28, 6, "#ffffff", 4))
    d.add(*bulb(d, cx, cy, 0.95))
    d.add(text(cx, 130, "?", 36, fill="#ffffff", stroke=INK, stroke_width=4, stroke_linejoin="round", paint_order="stroke"))
    return d


def close_button():
    w, h = 68, 72
    d = Doc(w, h)
    cx, cy, r = 34, 33, 28
    d.add(group([circle(cx, cy + 5, r)], fill=INK, opacity=0.35, filter=d.blur(2)))
    d.add(circle(cx, cy + 4, r, fill="#a8142a", stroke=INK, stroke_width=4))
    d.add(circle(cx, cy, r, fill=d.linear([(0, "#ff7a88"), (1, RED)]), stroke=INK, stroke_width=4))
    d.add(ellipse(cx, cy - 13, r * 0.62, r * 0.34, fill=d.linear([(0, "#ffffff", 0.7), (1, "#ffffff", 0)])))
    k = 10.5
    xs = "M%.1f,%.1f L%.1f,%.1f M%.1f,%.1f L%.1f,%.1f" % (cx - k, cy - k, cx + k, cy + k, cx + k, cy - k, cx - k, cy + k)
    d.add(path(xs, stroke=INK, stroke_width=13, stroke_linecap="round"))
    d.add(path(xs, stroke="#ffffff", stroke_width=7, stroke_linecap="round"))
    return d


def checkbox(ticked):
    w = h = 30
    d = Doc(w, h)
    d.add(rrect(2.5, 3.5, 25, 25, 6, fill=INK, opacity=0.3))
    d.add(rrect(2.5, 2.5, 25, 25, 6, fill=d.linear([(0, "#ffffff"), (1, "#e8e0f5")]), stroke=PURPLE, stroke_width=2.5))
    if ticked:
        tick = "M8,15.5 L13,21 L23.5,8.5"
        d.add(path(tick, stroke=INK, stroke_width=6, stroke_linecap="round", stroke_linejoin="round", fill="none"))
        d.add(path(tick, stroke=ORANGE, stroke_width=3.5, stroke_linecap="round", stroke_linejoin="round", fill="none"))
    return d


def letter_tile():
    w = h = 86
    d = Doc(w, h)
    line = 3.5
    x, y, s = 3, 3, 80
    lip = 8
    d.add(shadow(d, lambda **a: rrect(x, y + 3, s, s - 2, 14, **a), 0, 2, 1.5, 0.35))
    d.add(rrect(x, y, s, s - 1, 14, fill="#e07a10", stroke=INK, stroke_width=line))
    d.add(rrect(x + line / 2, y + line / 2, s - line, s - lip - line, 12.5,
                fill=d.linear([(0, "#fffdf5"), (0.6, CREAM), (1, CREAM_DARK)])))
    d.add(rrect(x + 7, y + 5, s - 14, 24, 10, fill=d.linear([(0, "#ffffff", 0.9), (1, "#ffffff", 0)])))
    return d


def answer_well():
    w = h = 66
    d = Doc(w, h)
    d.add(rrect(2, 2, 62, 62, 11, fill="#ffffff", opacity=0.35))
    d.add(rrect(3, 3, 60, 59, 10, fill=d.linear([(0, "#1a0338"), (1, PURPLE_MID)]), stroke=INK, stroke_width=2.5))
    d.add(rrect(6, 6, 54, 10, 5, fill=INK, opacity=0.5, filter=d.blur(1.5)))
    d.add(rrect(10, 50, 46, 5, 2.5, fill="#ffffff", opacity=0.18))
    return d


def coin(size):
    d = Doc(size, size)
    s = size / 80.0
    cx = cy = size / 2
    r = 36 * s
    d.add(circle(cx, cy + 1.5 * s, r, fill=INK, opacity=0.35))
    d.add(circle(cx, cy, r, fill=GOLD_DARK, stroke=INK, stroke_width=3 * s))
    d.add(circle(cx, cy - 1.5 * s, r - 3.5 * s, fill=d.linear([(0, GOLD_LIGHT), (0.5, GOLD), (1, "#f29a00")])))
    d.add(circle(cx, cy - 1.5 * s, r - 10 * s, fill="none", stroke="#e08600", stroke_width=2.5 * s))
    d.add(path(round_star(cx, cy - 1.5 * s, 17 * s, 7.5 * s, round_=0.3), fill="#f29a00",
               transform="translate(0,%s)" % (1.5 * s)))
    d.add(path(round_star(cx, cy - 1.5 * s, 17 * s, 7.5 * s, round_=0.3), fill=d.linear([(0, "#fff7c9"), (1, GOLD)])))
    d.add(path("M%.2f,%.2f A%.2f,%.2f 0 0 1 %.2f,%.2f" % (cx - 24 * s, cy - 14 * s, 28 * s, 28 * s, cx + 6 * s, cy - 29 * s),
               stroke="#ffffff", stroke_width=4 * s, stroke_linecap="round", fill="none", opacity=0.8))
    d.add(sparkle(cx + 22 * s, cy - 22 * s, 8 * s))
    return d


def coin_bank_base():
    w, h = 150, 60
    d = Doc(w, h)
    d.add(rrect(3, 5, 144, 52, 26, fill=INK, opacity=0.35))
    d.add(rrect(3, 3, 144, 52, 26, fill=d.linear([(0, "#12022a"), (1, PURPLE)]), stroke=GOLD, stroke_width=3.5))
    d.add(rrect(10, 7, 130, 16, 8, fill=d.linear([(0, "#ffffff", 0.28), (1, "#ffffff", 0)])))
    return d


def progress_star():
    size = 172
    d = Doc(size, size)
    cx, cy = 86, 92
    outer, inner = 80, 41
    shape = round_star(cx, cy, outer, inner, round_=0.45)
    d.add(path(shape, fill=INK, opacity=0.35, transform="translate(0,5)", filter=d.blur(2)))
    d.add(path(shape, fill="#b01e00", stroke=INK, stroke_width=8, stroke_linejoin="round"))
    d.add(path(round_star(cx, cy - 4, outer - 8, inner - 4, round_=0.45),
               fill=d.linear([(0, "#ff9a52"), (0.55, ORANGE), (1, "#e83a00")])))
    d.add(path(round_star(cx, cy - 10, outer - 30, inner - 14, round_=0.45),
               fill=d.linear([(0, "#ffffff", 0.45), (0.6, "#ffffff", 0)])))
    d.add(sparkle(cx + 28, cy - 46, 10))
    return d


def glass_box():
    w, h = 512, 153
    d = Doc(w, h)
    d.add(rrect(6, 10, 500, 138, 40, fill=INK, opacity=0.35, filter=d.blur(4)))
    d.add(rrect(6, 6, 500, 138, 40, fill=d.linear([(0, PURPLE_LIGHT, 0.85), (0.5, PURPLE_MID, 0.8), (1, PURPLE, 0.9)]),
                stroke="#ffffff", stroke_width=5, stroke_opacity=0.85))
    d.add(rrect(14, 14, 484, 122, 33, fill="none", stroke=GOLD, stroke_width=3, stroke_opacity=0.7))
    d.add(rrect(26, 16, 460, 52, 26, fill=d.linear([(0, "#ffffff", 0.5), (1, "#ffffff", 0.02)])))
    d.add(path("M60,130 L110,20 L150,20 L100,130 Z", fill="#ffffff", opacity=0.08))
    d.add(path("M130,130 L180,20 L195,20 L145,130 Z", fill="#ffffff", opacity=0.08))
    for x, y, r in ((40, 36, 12), (470, 116, 10), (486, 34, 7)):
        d.add(sparkle(x, y, r, opacity=0.9))
    return d


def picture_frame():
    size = 512
    d = Doc(size, size)
    k = size / 254.0  # pixels per unit
    outer = 254 * k
    hole = 236 * k  # the photo is 242 and the frame sits 1 unit up and left: it laps 2 to 4 units over each edge
    o = (size - outer) / 2
    hx = (size - hole) / 2
    ring_d = _rounded_rect_path(o + 1, o + 1, outer - 2, outer - 2, 18) + " " + _rounded_rect_path(hx, hx, hole, hole, 6, reverse=True)
    d.add(path(ring_d, fill=d.linear([(0, GOLD_LIGHT), (0.5, ORANGE_MID), (1, ORANGE)]), stroke=INK, stroke_width=5,
               fill_rule="evenodd"))
    mid = _rounded_rect_path(o + 8, o + 8, outer - 16, outer - 16, 13)
    d.add(path(mid, fill="none", stroke="#ffffff", stroke_width=2.5, opacity=0.55))
    d.add(path(_rounded_rect_path(hx - 1, hx - 1, hole + 2, hole + 2, 7), fill="none", stroke=INK, stroke_width=3))
    e = o + 11
    for cx, cy in ((e, e), (size - e, e), (e, size - e), (size - e, size - e)):
        d.add(path(round_star(cx, cy, 12, 5.2, round_=0.3), fill=GOLD_LIGHT, stroke=INK, stroke_width=2.5))
    return d


def _rounded_rect_path(x, y, w, h, r, reverse=False):
    if not reverse:
        return ("M%.2f,%.2f h%.2f a%.2f,%.2f 0 0 1 %.2f,%.2f v%.2f a%.2f,%.2f 0 0 1 %.2f,%.2f h%.2f "
                "a%.2f,%.2f 0 0 1 %.2f,%.2f v%.2f a%.2f,%.2f 0 0 1 %.2f,%.2f Z") % (
            x + r, y, w - 2 * r, r, r, r, r, h - 2 * r, r, r, -r, r, -(w - 2 * r), r, r, -r, -r, -(h - 2 * r), r, r, r, -r)
    return ("M%.2f,%.2f v%.2f a%.2f,%.2f 0 0 0 %.2f,%.2f h%.2f a%.2f,%.2f 0 0 0 %.2f,%.2f v%.2f "
            "a%.2f,%.2f 0 0 0 %.2f,%.2f h%.2f a%.2f,%.2f 0 0 0 %.2f,%.2f Z") % (
        x, y + r, h - 2 * r, r, r, r, r, w - 2 * r, r, r, r, -r, -(h - 2 * r), r, r, -r, -r, -(w - 2 * r), r, r, -r, r)


def scratch_meter_colors():
    w, h = 413, 50
    d = Doc(w, h)
    # Left (nearly used up) is red, right (untouched) is green: the bar empties from the right.
    fill = d.linear([(0, "#e8283c"), (0.3, ORANGE), (0.55, GOLD), (1, "#38d16a")], x2=1, y2=0)
    d.add(rrect(0, 0, w, h, 25, fill=fill))
    stripes = []
    for i in range(-2, 30):
        x = i * 22
        stripes.append(path("M%d,0 L%d,0 L%d,%d L%d,%d Z" % (x, x + 10, x - 14, h, x - 24, h)))
    d.add(group(stripes, fill="#ffffff", opacity=0.16, clip_path=d.clip(rrect(0, 0, w, h, 25))))
    d.add(rrect(8, 4, w - 16, 18, 9, fill=d.linear([(0, "#ffffff", 0.6), (1, "#ffffff", 0)])))
    d.add(rrect(6, h - 12, w - 12, 8, 4, fill=INK, opacity=0.15))
    return d


def scratch_meter_frame():
    w, h = 413, 50
    d = Doc(w, h)
    outer = _rounded_rect_path(1, 1, w - 2, h - 2, 24)
    inner = _rounded_rect_path(8, 7, w - 16, h - 14, 18, reverse=True)
    d.add(path(outer + " " + inner, fill=d.linear([(0, PURPLE_LIGHT), (1, PURPLE)]), stroke=INK, stroke_width=3,
               fill_rule="evenodd"))
    d.add(path(_rounded_rect_path(8, 7, w - 16, h - 14, 18), fill="none", stroke=INK, stroke_width=2.5))
    d.add(path(_rounded_rect_path(4, 3.5, w - 8, h - 7, 21), fill="none", stroke="#ffffff", stroke_width=1.5, opacity=0.4))
    for i in range(1, 10):
        x = 8 + (w - 16) * i / 10
        d.add(path("M%.1f,%d L%.1f,%d" % (x, 7, x, 13), stroke=INK, stroke_width=2, opacity=0.45))
    return d


def scratch_meter_mask():
    # White shows the bar, black hides it; the border stays black.
    w, h = 208, 28
    d = Doc(w, h)
    d.add(rrect(0, 0, w, h, 0, fill="#000000"))
    d.add(rrect(3, 3, w - 6, h - 6, 11, fill="#ffffff"))
    return d


def list_mask(w, h):
    d = Doc(w + 4, h + 4)
    d.add(rrect(0, 0, w + 4, h + 4, 0, fill="#000000"))
    d.add(rrect(2, 2, w, h, 0, fill="#ffffff"))
    return d


def splotch_outline(cx, cy, unit):
    """The splotch edge: radius 10.3 units give or take 0.6, never below 9.7.

    Splotches sit 242/18 units apart, so a cell's far corner is 9.51 units from
    its centre: a radius of at least 9.7 covers the cell whatever the rotation."""
    pts = []
    for i in range(72):
        a = 2 * math.pi * i / 72
        r = 10.3 + 0.32 * math.sin(3 * a + 0.4) + 0.2 * math.sin(5 * a + 1.3) + 0.1 * math.sin(8 * a + 2.1)
        pts.append((cx + r * unit * math.cos(a), cy + r * unit * math.sin(a)))
    return _smooth_closed(pts)


def _smooth_closed(pts):
    """A closed Catmull-Rom curve through the points."""
    n = len(pts)
    d = "M%.3f,%.3f" % pts[0]
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%.3f,%.3f %.3f,%.3f %.3f,%.3f" % (c1 + c2 + p2)
    return d + " Z"


def white_splotch():
    d = Doc(22, 22)
    d.add(path(splotch_outline(11, 11, 1.0), fill="#ffffff"))
    return d


def mirel_heart():
    w, h = 82, 69
    d = Doc(w, h)
    heart = "M41,64 C20,50 4,37 4,21 C4,10 12,3 22,3 C31,3 37,9 41,15 C45,9 51,3 60,3 C70,3 78,10 78,21 C78,37 62,50 41,64 Z"
    d.add(path(heart, fill=INK, opacity=0.35, transform="translate(0,3)", filter=d.blur(1.5)))
    d.add(path(heart, fill=d.linear([(0, "#ff7d8e"), (1, "#d3122e")]), stroke=INK, stroke_width=4, stroke_linejoin="round"))
    d.add(path("M15,14 C18,9 26,8 30,12", stroke="#ffffff", stroke_width=5, stroke_linecap="round", fill="none", opacity=0.8))
    d.add(sparkle(62, 16, 6))
    return d


def ticket():
    w, h = 132, 72
    d = Doc(w, h)
    body = ("M10,6 H122 a4,4 0 0 1 4,4 V26 a10,10 0 0 0 0,20 V62 a4,4 0 0 1 -4,4 H10 a4,4 0 0 1 -4,-4 "
            "V46 a10,10 0 0 0 0,-20 V10 a4,4 0 0 1 4,-4 Z")
    d.add(path(body, fill=INK, opacity=0.35, transform="translate(0,3)"))
    d.add(path(body, fill=d.linear([(0, ORANGE_LIGHT), (1, ORANGE)]), stroke=INK, stroke_width=3.5, stroke_linejoin="round"))
    d.add(path("M96,12 V60", stroke=INK, stroke_width=2.5, stroke_dasharray="5,4", opacity=0.6))
    d.add(rrect(18, 14, 70, 44, 6, fill="none", stroke="#ffffff", stroke_width=2.5, opacity=0.7))
    d.add(path(round_star(53, 37, 17, 7.5, round_=0.3), fill=GOLD_LIGHT, stroke=INK, stroke_width=2.5))
    d.add(path(round_star(111, 36, 8, 3.5, round_=0.3), fill="#ffffff", opacity=0.85))
    return d


def hint_icon():
    w, h = 110, 78
    d = Doc(w, h)
    cx, cy = 55, 34
    d.add(*bulb_rays(cx, cy, 27, 38, -180, 22.5, 9, GOLD, 5))
    d.add(*bulb(d, cx, cy))
    return d


def label_button(w, h, label, top, bottom, lip, size):
    d = Doc(w, h)
    line = h * 0.05
    d.add(*candy_button(d, 6, 6, w - 12, h - 14, (h - 14) * 0.42, top, bottom, lip, line))
    face_h = (h - 14) * 0.91
    d.add(text(w / 2, 6 + face_h / 2 + size * 0.36, label, size, fill="#ffffff", stroke=INK, stroke_width=size * 0.16,
               stroke_linejoin="round", paint_order="stroke"))
    return d


def send_button():
    return label_button(311, 140, "Send", PURPLE_LIGHT, PURPLE_MID, PURPLE, 64)


def accept_button():
    return label_button(350, 140, "Accept", ORANGE_LIGHT, ORANGE, "#c23c00", 64)


# ---------------------------------------------------------------------------
# Screens


def background():
    w, h = 320, 512
    d = Doc(w, h)
    d.add(rrect(0, 0, w, h, 0, fill=d.linear([(0, "#2b0a63"), (0.45, "#23479a"), (1, "#0f8c86")])))
    d.add(ellipse(60, 90, 170, 120, fill=d.radial([(0, PURPLE_LIGHT, 0.45), (1, PURPLE_LIGHT, 0)])))
    d.add(ellipse(280, 380, 180, 150, fill=d.radial([(0, "#3fe0c0", 0.3), (1, "#3fe0c0", 0)])))
    # Soft diagonal light rays fanning from the upper left.
    rays = []
    for i in range(7):
        a0 = math.radians(8 + i * 13)
        a1 = a0 + math.radians(5)
        rays.append(path("M-40,-40 L%.1f,%.1f L%.1f,%.1f Z" % (-40 + 900 * math.cos(a0), -40 + 900 * math.sin(a0),
                                                              -40 + 900 * math.cos(a1), -40 + 900 * math.sin(a1))))
    d.add(group(rays, fill="#ffffff", opacity=0.05))
    rng = random.Random(11)
    for _ in range(26):
        x, y = rng.uniform(0, w), rng.uniform(0, h)
        r = rng.uniform(1.5, 5.5)
        d.add(sparkle(x, y, r, opacity=round(rng.uniform(0.15, 0.5), 2)))
    for _ in range(40):
        d.add(circle(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(0.4, 1.1), fill="#ffffff",
                     opacity=round(rng.uniform(0.2, 0.6), 2)))
    return d


def header():
    w, h = 320, 50
    d = Doc(w, h)
    d.add(rrect(0, 0, w, h, 0, fill=d.linear([(0, PURPLE_MID), (0.55, PURPLE), (1, "#26024f")])))
    d.add(rrect(0, 0, w, 20, 0, fill=d.linear([(0, "#ffffff", 0.25), (1, "#ffffff", 0)])))
    d.add(rrect(0, h - 4, w, 4, 0, fill=ORANGE))
    d.add(rrect(0, h - 4, w, 1.2, 0, fill=ORANGE_LIGHT))
    d.add(rrect(0, h - 1, w, 1, 0, fill=INK))
    return d


def logo():
    w, h = 422, 217
    d = Doc(w, h)
    cx = w / 2
    size = 66  # "Glimmerlo" in Titan One is 5.58 ems wide: about 370 pixels
    face = d.linear([(0, "#fff0a0"), (0.35, GOLD), (0.7, ORANGE_MID), (1, ORANGE)])
    # Tall, chunky letters, tipped slightly upwards.
    place = "translate(%.1f 150) rotate(-4) scale(1 1.45)" % cx

    # Set from its left end: rsvg-convert misplaces middle-anchored text under a non-uniform scale.
    left = -5.58 * size / 2

    def word(**attrs):
        return text(left, 0, "Glimmerlo", size, anchor="start", **attrs)

    def layer(extra="", **attrs):
        return group([word()], transform=place + extra, **attrs)

    d.add(group([layer(fill=INK, stroke=INK, stroke_width=11, stroke_linejoin="round")], opacity=0.45,
                transform="translate(0,7)", filter=d.blur(3)))
    d.add(layer(fill=INK, stroke=INK, stroke_width=11, stroke_linejoin="round"))
    d.add(layer(fill=PURPLE_MID, stroke=PURPLE_MID, stroke_width=4, stroke_linejoin="round"))
    d.add(layer(" translate(0 2.5)", fill="#a02c00"))
    d.add(layer(fill=face))
    d.add(group([word(fill=d.linear([(0, "#ffffff", 0.7), (0.45, "#ffffff", 0)]))], transform=place + " translate(0 -1.2)"))
    for (x, y, r) in ((42, 66, 13), (384, 46, 11), (150, 26, 8), (300, 22, 7)):
        d.add(sparkle(x, y, r))
    # A small ribbon under the word.
    rib = "M106,170 L316,170 L306,186 L316,202 L106,202 L116,186 Z"
    d.add(path(rib, fill=INK, transform="translate(0,4)", opacity=0.4))
    d.add(path(rib, fill=d.linear([(0, PURPLE_LIGHT), (1, PURPLE)]), stroke=INK, stroke_width=4, stroke_linejoin="round"))
    d.add(text(cx, 193, "SCRATCH &amp; GUESS", 17, fill="#ffffff", letter_spacing=1.5))
    return d


def glowing_emblem():
    size = 1024
    d = Doc(size, size)
    c = size / 2
    d.add(circle(c, c, 510, fill=d.radial([(0, "#fff6c0", 1), (0.45, GOLD, 0.8), (0.75, ORANGE, 0.3), (1, ORANGE, 0)])))
    rays = []
    for i in range(16):
        a0 = math.radians(i * 22.5)
        a1 = a0 + math.radians(9)
        rays.append(path("M%d,%d L%.1f,%.1f L%.1f,%.1f Z" % (c, c, c + 470 * math.cos(a0), c + 470 * math.sin(a0),
                                                            c + 470 * math.cos(a1), c + 470 * math.sin(a1))))
    d.add(group(rays, fill=d.radial([(0, "#fffbe0", 0.7), (1, "#fff3b0", 0)], cx=c, cy=c, r=470, units="userSpaceOnUse")))
    # The badge: a letter tile with a G, tilted, on a purple disc.
    d.add(circle(c, c + 14, 262, fill=INK, opacity=0.4, filter=d.blur(12)))
    d.add(circle(c, c, 262, fill=d.linear([(0, PURPLE_LIGHT), (1, PURPLE)]), stroke=INK, stroke_width=16))
    d.add(circle(c, c, 228, fill="none", stroke=GOLD, stroke_width=14))
    d.add(circle(c, c, 228, fill="none", stroke="#ffffff", stroke_width=3, opacity=0.5))
    tile = group([
        rrect(c - 130, c - 118, 260, 260, 48, fill=INK, opacity=0.45, transform="translate(0,16)", filter=d.blur(8)),
        rrect(c - 130, c - 130, 260, 260, 48, fill="#e07a10", stroke=INK, stroke_width=12),
        rrect(c - 124, c - 124, 248, 224, 42, fill=d.linear([(0, "#fffdf5"), (0.6, CREAM), (1, CREAM_DARK)])),
        rrect(c - 104, c - 114, 208, 80, 34, fill=d.linear([(0, "#ffffff", 0.9), (1, "#ffffff", 0)])),
        text(c, c + 66, "G", 210, fill=PURPLE, stroke=INK, stroke_width=6, paint_order="stroke"),
    ], transform="rotate(-8 %d %d)" % (c, c))
    d.add(tile)
    for (x, y, r) in ((c + 170, c - 190, 48), (c - 200, c + 150, 34), (c + 210, c + 120, 26), (c - 150, c - 220, 22)):
        d.add(sparkle(x, y, r))
    return d


# ---------------------------------------------------------------------------
# Pack pictures: wide banners, one scene per pack.


def banner(bg_top, bg_bottom, seed):
    d = Doc(275, 75)
    d.add(rrect(0, 0, 275, 75, 0, fill=d.linear([(0, bg_top), (1, bg_bottom)])))
    return d, random.Random(seed)


def banner_finish(d):
    d.add(rrect(0, 0, 275, 75, 0, fill="none", stroke=INK, stroke_width=3, stroke_opacity=0.5))
    d.add(rrect(0, 0, 275, 22, 0, fill=d.linear([(0, "#ffffff", 0.18), (1, "#ffffff", 0)])))
    return d


def pack_basic():
    d, rng = banner("#3fd6c8", "#138f95", 1)
    shapes = []
    for i in range(9):
        x = 18 + i * 30 + rng.uniform(-3, 3)
        y = 38 + rng.uniform(-10, 10)
        col = (ORANGE, GOLD, PURPLE_LIGHT, "#ffffff", RED)[i % 5]
        k = i % 3
        rot = rng.uniform(-20, 20)
        if k == 0:
            s = circle(x, y, 11, fill=col, stroke=INK, stroke_width=2.5)
        elif k == 1:
            s = rrect(x - 10, y - 10, 20, 20, 4, fill=col, stroke=INK, stroke_width=2.5,
                      transform="rotate(%.1f %.1f %.1f)" % (rot, x, y))
        else:
            s = path(poly([(x, y - 13), (x + 12, y + 9), (x - 12, y + 9)]), fill=col, stroke=INK, stroke_width=2.5,
                     stroke_linejoin="round", transform="rotate(%.1f %.1f %.1f)" % (rot, x, y))
        shapes.append(s)
    d.add(*shapes)
    return banner_finish(d)


def pack_super():
    d, rng = banner("#ff3b30", "#b3001b", 2)
    cx, cy = 137, 38
    rays = []
    for i in range(24):
        a0 = math.radians(i * 15)
        a1 = a0 + math.radians(7)
        rays.append(path("M%d,%d L%.1f,%.1f L%.1f,%.1f Z" % (cx, cy, cx + 300 * math.cos(a0), cy + 300 * math.sin(a0),
                                                            cx + 300 * math.cos(a1), cy + 300 * math.sin(a1))))
    d.add(group(rays, fill=GOLD, opacity=0.35))
    burst = []
    for i in range(28):
        r = 34 if i % 2 == 0 else 22
        a = math.radians(i * 360 / 28)
        burst.append((cx + r * 1.7 * math.cos(a), cy + r * math.sin(a)))
    d.add(path(poly(burst), fill=GOLD_LIGHT, stroke=INK, stroke_width=3, stroke_linejoin="round"))
    d.add(path(round_star(cx, cy + 1, 22, 10, round_=0.3), fill=ORANGE, stroke=INK, stroke_width=3))
    for _ in range(8):
        x = rng.choice([rng.uniform(10, 70), rng.uniform(205, 265)])
        d.add(path(round_star(x, rng.uniform(12, 63), rng.uniform(5, 9), 3, round_=0.3), fill="#ffffff", opacity=0.9))
    return banner_finish(d)


def pack_awesome():
    d, rng = banner("#1b0447", "#4a1790", 3)
    for _ in range(60):
        d.add(circle(rng.uniform(0, 275), rng.uniform(0, 75), rng.uniform(0.3, 1.0), fill="#ffffff",
                     opacity=round(rng.uniform(0.3, 0.9), 2)))
    for cx, cy, r, col in ((60, 32, 26, GOLD), (140, 24, 20, "#ff6bd6"), (210, 36, 28, "#5ee8ff"), (110, 56, 14, ORANGE)):
        spokes = []
        for i in range(16):
            a = math.radians(i * 22.5)
            spokes.append("M%.1f,%.1f L%.1f,%.1f" % (cx + r * 0.3 * math.cos(a), cy + r * 0.3 * math.sin(a),
                                                      cx + r * math.cos(a), cy + r * math.sin(a)))
            d.add(circle(cx + r * 1.08 * math.cos(a), cy + r * 1.08 * math.sin(a), 1.4, fill=col))
        d.add(path(" ".join(spokes), stroke=col, stroke_width=2, stroke_linecap="round"))
        d.add(circle(cx, cy, 2.5, fill="#ffffff"))
    d.add(path("M0,75 L0,66 Q30,60 60,66 T120,64 T180,67 T240,63 L275,66 L275,75 Z", fill="#0b0126"))
    return banner_finish(d)


def pack_smart():
    d, rng = banner("#2f6bff", "#1838a8", 4)
    # A shelf of books and a bulb.
    x = 20
    cols = [ORANGE, GOLD, "#ffffff", PURPLE_LIGHT, RED, TEAL, ORANGE_LIGHT]
    for i in range(8):
        bw = rng.uniform(11, 16)
        bh = rng.uniform(38, 52)
        d.add(rrect(x, 66 - bh, bw, bh, 2, fill=cols[i % len(cols)], stroke=INK, stroke_width=2.2))
        d.add(rrect(x + 2, 66 - bh + 7, bw - 4, 3, 1, fill=INK, opacity=0.35))
        x += bw + 1.5
    d.add(rrect(10, 66, 160, 5, 2, fill="#8a4b16", stroke=INK, stroke_width=2))
    d.add(*bulb_rays(220, 30, 19, 26, 0, 36, 10, GOLD_LIGHT, 3))
    d.add(*bulb(d, 220, 30, 0.6))
    return banner_finish(d)


def pack_mighty():
    d, rng = banner("#ff9a3c", "#ffd27a", 5)
    d.add(circle(200, 44, 22, fill="#fff3c0", opacity=0.95))
    d.add(path("M0,75 L0,50 L40,22 L70,44 L110,10 L150,48 L185,28 L230,58 L275,34 L275,75 Z",
               fill=PURPLE_MID, stroke=INK, stroke_width=2.5, stroke_linejoin="round"))
    d.add(path("M110,10 L99,20 L106,22 L112,17 L118,23 L124,20 Z M40,22 L32,28 L38,29 L44,26 Z M185,28 L178,33 L190,34 Z",
               fill="#ffffff"))
    d.add(path("M0,75 L0,62 L55,46 L95,62 L140,50 L200,66 L275,52 L275,75 Z", fill=PURPLE, stroke=INK, stroke_width=2.5,
               stroke_linejoin="round"))
    return banner_finish(d)


def pack_cool():
    d, rng = banner("#bff3ff", "#58b8ef", 6)
    for i, (x, y, s, rot) in enumerate(((70, 40, 30, -12), (135, 34, 34, 8), (202, 42, 28, -5))):
        d.add(rrect(x - s / 2, y - s / 2, s, s, 6, fill=d.linear([(0, "#ffffff", 0.95), (1, "#9fe3ff", 0.85)]),
                    stroke="#1e5f9e", stroke_width=2.5, transform="rotate(%d %d %d)" % (rot, x, y)))
        d.add(rrect(x - s / 2 + 4, y - s / 2 + 4, s * 0.45, s * 0.2, 3, fill="#ffffff",
                    transform="rotate(%d %d %d)" % (rot, x, y)))
    for _ in range(14):
        x, y, r = rng.uniform(5, 270), rng.uniform(5, 70), rng.uniform(3, 6)
        flake = " ".join("M%.1f,%.1f L%.1f,%.1f" % (x - r * math.cos(math.radians(a)), y - r * math.sin(math.radians(a)),
                                                     x + r * math.cos(math.radians(a)), y + r * math.sin(math.radians(a)))
                         for a in (0, 60, 120))
        d.add(path(flake, stroke="#ffffff", stroke_width=1.6, stroke_linecap="round"))
    return banner_finish(d)


def pack_exquisite():
    d, rng = banner("#2a0454", "#5b138f", 7)
    for _ in range(12):
        d.add(sparkle(rng.uniform(5, 270), rng.uniform(5, 70), rng.uniform(2, 5), fill=GOLD_LIGHT, opacity=0.8))

    def gem(cx, cy, s, col):
        top = [(cx - s, cy - s * 0.3), (cx - s * 0.55, cy - s * 0.8), (cx + s * 0.55, cy - s * 0.8), (cx + s, cy - s * 0.3)]
        outline = top + [(cx, cy + s)]
        parts = [path(poly(outline), fill=col, stroke=INK, stroke_width=2.5, stroke_linejoin="round"),
                 path(poly([(cx - s, cy - s * 0.3), (cx + s, cy - s * 0.3), (cx, cy + s)]), fill="#000000", opacity=0.15),
                 path(poly([(cx - s * 0.55, cy - s * 0.8), (cx - s * 0.2, cy - s * 0.3), (cx - s, cy - s * 0.3)]),
                      fill="#ffffff", opacity=0.45),
                 path(poly([(cx - s * 0.2, cy - s * 0.3), (cx, cy + s), (cx - s * 0.5, cy - s * 0.3)]), fill="#ffffff",
                      opacity=0.3)]
        return group(parts)

    d.add(gem(80, 40, 20, "#3ee0ff"), gem(137, 36, 26, "#ff4fa0"), gem(196, 41, 20, "#4dff9a"))
    d.add(path("M30,64 Q137,80 245,64", stroke=GOLD, stroke_width=3, fill="none"))
    for i in range(11):
        t = i / 10
        x = 30 + 215 * t
        y = 64 + 16 * 2 * t * (1 - t) * 1.0
        d.add(circle(x, y, 3, fill=GOLD_LIGHT, stroke=INK, stroke_width=1))
    return banner_finish(d)


def pack_fun():
    d, rng = banner("#ffb347", "#ff6a00", 8)
    for _ in range(40):
        x, y = rng.uniform(0, 275), rng.uniform(0, 75)
        col = rng.choice(["#ffffff", PURPLE_LIGHT, TEAL, GOLD_LIGHT, RED])
        d.add(rrect(x, y, 5, 2.5, 1, fill=col, transform="rotate(%d %.1f %.1f)" % (rng.randint(0, 179), x, y)))
    for x, y, col in ((60, 28, RED), (95, 22, PURPLE_LIGHT), (180, 25, TEAL), (215, 30, GOLD)):
        d.add(path("M%d,%d Q%d,%d %d,%d" % (x, y + 16, x + 5, y + 32, x - 2, y + 50), stroke=INK, stroke_width=1.2, fill="none"))
        d.add(ellipse(x, y, 13, 16, fill=col, stroke=INK, stroke_width=2.5))
        d.add(path("M%d,%d l-3,4 h6 Z" % (x, y + 16), fill=col, stroke=INK, stroke_width=1.5))
        d.add(ellipse(x - 5, y - 6, 3, 5, fill="#ffffff", opacity=0.7))
    d.add(path(round_star(137, 38, 20, 9, round_=0.3), fill=GOLD_LIGHT, stroke=INK, stroke_width=3))
    return banner_finish(d)


def pack_serene():
    d, rng = banner("#ffb8a8", "#b59cff", 9)
    d.add(circle(190, 40, 14, fill="#fff6d8", opacity=0.95))
    d.add(rrect(0, 46, 275, 29, 0, fill=d.linear([(0, "#7f77e0"), (1, "#3b2e9e")])))
    for i in range(7):
        y = 50 + i * 3.5
        d.add(rrect(190 - 16 + i * 1.5, y, 32 - i * 3, 1.4, 0.7, fill="#fff6d8", opacity=0.6 - i * 0.07))
    d.add(path("M0,46 L0,36 Q30,26 60,34 T120,38 L150,46 Z", fill="#5a4bc4", opacity=0.8))
    d.add(path("M150,46 Q200,30 275,38 L275,46 Z", fill="#6a5ad0", opacity=0.7))
    for x in (40, 70, 230):
        d.add(path("M%d,20 q3,-3 6,0 q3,-3 6,0" % x, stroke="#4a3a90", stroke_width=1.5, fill="none"))
    return banner_finish(d)


def pack_delightful():
    d, rng = banner("#ffc2e0", "#ff7ab8", 10)
    for _ in range(12):
        x, y, s = rng.uniform(5, 270), rng.uniform(5, 70), rng.uniform(3, 6)
        d.add(path("M%.1f,%.1f c-%.1f,-%.1f -%.1f,-%.1f 0,-%.1f c%.1f,-%.1f %.1f,%.1f 0,%.1f Z" % (
            x, y, s * 2, s * 1.2, s, s * 2.5, s * 1.2, s * 1.3, s * 1.6, s * 1.3, s * 2.1, s * 1.2),
            fill="#ffffff", opacity=0.6))
    for cx, col in ((85, "#ff4f8b"), (190, PURPLE_LIGHT)):
        d.add(path("M%d,70 L%d,44 L%d,44 L%d,70 Z" % (cx - 14, cx - 19, cx + 19, cx + 14), fill=ORANGE_LIGHT, stroke=INK,
                   stroke_width=2.5, stroke_linejoin="round"))
        for k in range(-12, 16, 6):
            d.add(path("M%d,46 L%d,69" % (cx + k, cx + k * 0.75), stroke="#c46a00", stroke_width=1.5))
        d.add(path("M%d,45 Q%d,22 %d,22 Q%d,22 %d,45 Z" % (cx - 22, cx - 20, cx, cx + 20, cx + 22), fill="#fff4fa",
                   stroke=INK, stroke_width=2.5))
        d.add(path("M%d,34 Q%d,22 %d,25" % (cx - 16, cx - 8, cx + 4), stroke=col, stroke_width=4, fill="none",
                   stroke_linecap="round"))
        d.add(circle(cx, 17, 5, fill=RED, stroke=INK, stroke_width=2))
    heart = "M137,56 C127,48 120,42 120,34 C120,28 125,24 130,24 C134,24 136,27 137,29 C138,27 140,24 144,24 C149,24 154,28 154,34 C154,42 147,48 137,56 Z"
    d.add(path(heart, fill=RED, stroke=INK, stroke_width=2.5))
    return banner_finish(d)


def pack_charming():
    d, rng = banner("#9ff09a", "#3fb25a", 11)
    for _ in range(30):
        x = rng.uniform(0, 275)
        d.add(path("M%.1f,75 Q%.1f,%.1f %.1f,%.1f" % (x, x + rng.uniform(-4, 4), 66, x + rng.uniform(-6, 6),
                                                       rng.uniform(50, 62)), stroke="#1f7a35", stroke_width=2, fill="none"))

    def flower(cx, cy, r, col):
        parts = []
        for i in range(5):
            a = math.radians(i * 72 - 90)
            parts.append(circle(cx + r * math.cos(a), cy + r * math.sin(a), r * 0.78, fill=col, stroke=INK, stroke_width=2))
        parts.append(circle(cx, cy, r * 0.6, fill=GOLD, stroke=INK, stroke_width=2))
        return group(parts)

    for cx, cy, r, col in ((45, 46, 9, "#ffffff"), (100, 36, 11, "#ff7ab8"), (175, 44, 10, PURPLE_LIGHT),
                           (235, 34, 11, ORANGE_LIGHT)):
        d.add(path("M%d,%d Q%d,%d %d,75" % (cx, cy, cx - 4, cy + 20, cx + 2), stroke="#1f7a35", stroke_width=3, fill="none"))
        d.add(flower(cx, cy, r, col))
    bx, by = 140, 20
    d.add(ellipse(bx - 7, by - 3, 7, 5, fill=ORANGE, stroke=INK, stroke_width=1.8, transform="rotate(-20 %d %d)" % (bx, by)))
    d.add(ellipse(bx + 7, by - 3, 7, 5, fill=ORANGE, stroke=INK, stroke_width=1.8, transform="rotate(20 %d %d)" % (bx, by)))
    d.add(ellipse(bx, by, 1.8, 6, fill=INK))
    return banner_finish(d)


PACKS = {
    "basic": pack_basic, "super": pack_super, "awesome": pack_awesome, "smart": pack_smart, "mighty": pack_mighty,
    "cool": pack_cool, "exquisite": pack_exquisite, "fun": pack_fun, "serene": pack_serene,
    "delightful": pack_delightful, "charming": pack_charming,
}

# File name (under resources/) -> drawing.
PICTURES = {
    "images/background_green_blue_320x512.png": background,
    "images/header_green_320x50.png": header,
    "images/back_button_198x157.png": back_button,
    "images/progress_star_red_172.png": progress_star,
    "images/coin_80x80.png": lambda: coin(80),
    "images/coin_66x66.png": lambda: coin(66),
    "images/coin_bank_base_150x60.png": coin_bank_base,
    "images/letter_choice_button_f_86x86.png": letter_tile,
    "images/letter_answer_wells_f_66x66.png": answer_well,
    "images/trash_button_66x69.png": trash_button,
    "images/hint_button_74x154.png": hint_button,
    "images/scratch_meter_colors_413x50.png": scratch_meter_colors,
    "images/scratch_meter_frame_413x50.png": scratch_meter_frame,
    "images/scratch_meter_mask_208x28.png": scratch_meter_mask,
    "images/white_splotch_22.png": white_splotch,
    "images/picture_frame_512.png": picture_frame,
    "images/glass_box_512_153.png": glass_box,
    "images/vek_logo_422x217.png": logo,
    "images/vek_logo_glowing_1024.png": glowing_emblem,
    "images/popup_close_button_68x72.png": close_button,
    "images/checkbox_30.png": lambda: checkbox(True),
    "images/checkbox_empty_30.png": lambda: checkbox(False),
    "images/mirel_heart_82x69.png": mirel_heart,
    "images/ticket_132x72.png": ticket,
    "images/hint_110x78.png": hint_icon,
    "images/mirel_button_send_311x140.png": send_button,
    "images/mirel_button_accept_350x140.png": accept_button,
    "images/mask300x410_304x414.png": lambda: list_mask(300, 410),
    "images/mask300x430_304x434.png": lambda: list_mask(300, 430),
    "images/mask300x460_304x464.png": lambda: list_mask(300, 460),
    "images/mask300x495_304x499.png": lambda: list_mask(300, 495),
    "images/mask340x410_344x414.png": lambda: list_mask(340, 410),
}
PICTURES.update({"images/level_images/%s.jpg" % k: v for k, v in PACKS.items()})


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: draw.py OUT_DIR  (writes one .svg per picture, named after its resource path)")
    out = sys.argv[1]
    for name, fn in PICTURES.items():
        doc = fn()
        target = os.path.join(out, os.path.splitext(name)[0] + ".svg")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w") as f:
            f.write(doc.svg())


if __name__ == "__main__":
    main()
