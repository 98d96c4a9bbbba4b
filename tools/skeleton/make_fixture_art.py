#!/usr/bin/env python3
"""Draws the atlas page of the test skeleton (tests/fixtures/skeleton/fixture.png).

A small gym-goer in a blue shirt and navy shorts, one picture per region of fixture.atlas.
Limbs and the torso are drawn lying along the picture's x axis, the way their bones point:
x = 0 is the joint the bone starts at (hip, shoulder, knee). Every shape keeps a one-pixel
clear margin inside its region so neighbouring regions never bleed into each other.

Pure standard library, deterministic: python3 tools/skeleton/make_fixture_art.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "fixtures", "skeleton", "fixture.png")
PAGE = 128
SAMPLES = 4  # per axis, for anti-aliased edges

INK = (34, 30, 52)
SKIN = (246, 200, 160)
SKIN_SHADE = (226, 168, 128)
SHIRT = (66, 128, 232)
SHIRT_LIGHT = (120, 176, 250)
SHORTS = (40, 48, 100)
WHITE = (250, 250, 250)
RED = (220, 60, 60)
CAP = (246, 150, 48)
CAP_DARK = (206, 104, 30)
HAIR = (92, 58, 40)
HAIR_RED = (210, 74, 44)
CHEEK = (240, 150, 140)
OUTLINE = 1.3


# Signed distances: negative inside.
def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def box(x, y, x0, y0, x1, y1, r=0.0):
    """A rounded box from (x0, y0) to (x1, y1) with corner radius r."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
    return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - r


def capsule(x, y, ax, ay, bx, by, ra, rb):
    """A segment from a to b, radius ra at a narrowing (or widening) to rb at b."""
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
    return math.hypot(x - ax - vx * t, y - ay - vy * t) - (ra + (rb - ra) * t)


def ellipse(x, y, cx, cy, rx, ry):
    return (math.hypot((x - cx) / rx, (y - cy) / ry) - 1) * min(rx, ry)


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def outlined(d, fill):
    """The colour at distance d of a filled shape with an ink edge, or None outside."""
    if d > 0:
        return None
    return INK if d > -OUTLINE else fill


# Region painters: (u, v) in the region, v down; return (r, g, b) or None for clear.
def torso(u, v):
    # Hips at u = 0, shoulders at u = 60; v runs across the body.
    half = 15.5 + 3.5 * (u / 60)
    d = box(u, v, 1, 20 - half, 59, 20 + half, 7)
    if d > 0:
        return None
    if d > -OUTLINE:
        return INK
    if u < 15:
        band = 12.5 < u < 15
        return WHITE if band else mix(SHORTS, (60, 70, 130), 1 - abs(v - 20) / 18)
    # The V of the neckline shows skin, so the neck joins the shirt.
    if u > 50 and abs(v - 20) < (u - 50) * 0.7:
        if abs(v - 20) > (u - 50) * 0.7 - 1.2:
            return INK
        return SKIN
    # A little dumbbell on the chest (the torso lies sideways: v runs across the chest).
    if box(u, v, 33, 14, 35, 26) <= 0 or box(u, v, 30.5, 12, 37.5, 15) <= 0 or box(u, v, 30.5, 25, 37.5, 28) <= 0:
        return WHITE
    return mix(SHIRT, SHIRT_LIGHT, 1 - abs(v - 17) / 12)


def head(hair):
    def paint(u, v):
        # Face centred in the picture; the neck runs down to the picture's bottom edge.
        top = circle(u, v, 20, 18, 16.5)
        if top <= 0 and v < 11.5 + 1.6 * math.sin(u * 0.9):
            return outlined(top, mix(hair, (255, 255, 255), 0.25 if circle(u, v, 14, 6, 3) < 0 else 0))
        face = circle(u, v, 20, 19, 15.5)
        if face <= 0:
            if face > -OUTLINE:
                return INK
            for ex in (14.5, 25.5):
                if ellipse(u, v, ex, 19.5, 1.7, 2.4) <= 0:
                    return INK if circle(u, v, ex + 0.5, 18.6, 0.7) > 0 else WHITE
                if box(u, v, ex - 2.6, 14.2, ex + 2.6, 15.6, 0.7) <= 0:
                    return hair
            mouth = abs(circle(u, v, 20, 21.5, 5.5)) - 0.7
            if mouth <= 0 and v > 24:
                return INK
            for cx in (11.5, 28.5):
                if circle(u, v, cx, 24.5, 2.4) <= 0:
                    return mix(SKIN, CHEEK, 0.8)
            return mix(SKIN, SKIN_SHADE, (math.hypot(u - 17, v - 15) - 6) / 14)
        for ex in (4.5, 35.5):
            ear = circle(u, v, ex, 20, 3.4)
            if ear <= 0:
                return outlined(ear, SKIN_SHADE)
        neck = box(u, v, 14.5, 28, 25.5, 39.5, 1)
        if neck <= 0:
            return INK if abs(u - 20) > 5.5 - OUTLINE else SKIN_SHADE
        return None
    return paint


def thigh(u, v):
    # Hip at u = 0 (under the shorts), knee at u = 50 (covered by the shin's round top).
    if u < 20:
        return outlined(box(u, v, 1, 1, 20, 15, 3), SHORTS if u < 17.5 else WHITE)
    return outlined(capsule(u, v, 16, 8, 49, 8, 6.4, 5.6), mix(SKIN, SKIN_SHADE, abs(v - 6) / 7))


def shin(u, v):
    # Knee at u = 7 (its round top hides the thigh's end), ankle near u = 38, then the shoe.
    shoe = box(u, v, 36, 1, 49, 15, 4)
    if shoe <= 0:
        if shoe > -OUTLINE:
            return INK
        if u > 46.5:
            return (60, 60, 70)
        return RED if 40 < u < 42.5 else WHITE
    leg = capsule(u, v, 7, 8, 37, 8, 6.2, 4.8)
    if leg <= 0:
        if leg > -OUTLINE:
            return INK
        return WHITE if u > 32 else mix(SKIN, SKIN_SHADE, abs(v - 6) / 7)
    return None


def arm(u, v):
    # Shoulder at u = 0 (behind the edge of the torso), short sleeve, fist at u = 34.
    fist = circle(u, v, 34, 6, 5)
    if fist <= 0:
        return outlined(fist, SKIN)
    limb = capsule(u, v, 6, 6, 31, 6, 5, 4)
    if limb <= 0:
        if limb > -OUTLINE:
            return INK
        return SHIRT if u < 14 else mix(SKIN, SKIN_SHADE, abs(v - 5) / 6)
    return None


def hat(u, v):
    # A cap whose bottom edge sits on the hair line.
    brim = box(u, v, 22, 14.5, 39, 19, 2.2)
    dome = ellipse(u, v, 17, 19, 13.5, 17)
    if dome <= 0 and v < 18.5:
        if dome > -OUTLINE or v > 18.5 - OUTLINE:
            return INK
        if circle(u, v, 16, 9, 2.6) <= 0:
            return WHITE
        return mix(CAP, CAP_DARK, (u - 8) / 22)
    if brim <= 0:
        return outlined(brim, CAP_DARK)
    return None


REGIONS = {
    "torso": ((0, 0, 60, 40), torso),
    "head": ((64, 0, 40, 40), head(HAIR)),
    "head_red": ((0, 40, 40, 40), head(HAIR_RED)),
    "thigh": ((40, 40, 50, 16), thigh),
    "shin": ((40, 56, 50, 16), shin),
    "arm": ((0, 80, 40, 12), arm),
    "hat": ((48, 80, 40, 20), hat),
}


def render():
    pixels = [[(0, 0, 0, 0)] * PAGE for _ in range(PAGE)]
    step = 1 / SAMPLES
    for (x0, y0, w, h), paint in REGIONS.values():
        for py in range(h):
            for px in range(w):
                r = g = b = a = 0.0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        c = paint(px + (sx + 0.5) * step, py + (sy + 0.5) * step)
                        if c is not None:
                            r, g, b, a = r + c[0], g + c[1], b + c[2], a + 1
                n = SAMPLES * SAMPLES
                # Straight alpha: average colour of the covered samples, coverage as alpha.
                pixels[y0 + py][x0 + px] = (r / a, g / a, b / a, 255 * a / n) if a else (0, 0, 0, 0)
    return pixels


def write_png(path, pixels):
    rows = bytearray()
    for row in pixels:
        rows.append(0)
        for p in row:
            rows.extend(max(0, min(255, int(round(c)))) for c in p)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", PAGE, PAGE, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    write_png(OUT, render())
