"""Member portraits made from the same head pieces as the skeleton: "face_album_N" (the
album and level-list card) and "face_sns_N" (the graduation photo), N = member id."""
import json
import os

import palette
import parts
from artkit import Svg, render

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
FEATURES = ["eye_left", "eye_right", "face_diy", "nose", "face_mark", "hair_front", "hair_back", "glasses"]
BACKDROPS = [palette.SKY, palette.SUN, palette.LEAF, palette.BERRY, palette.TEAL, palette.ORANGE,
             palette.GRAPE, palette.CHERRY]


def _place(canvas, svg, cx, cy, flip=False, scale=1.0):
    """Puts `svg` with its centre at (cx, cy) of the canvas (SVG coordinates)."""
    w, h = svg.width * scale, svg.height * scale
    t = "translate(%g %g)" % (cx - w / 2, cy - h / 2)
    if flip:
        t += " translate(%g 0) scale(-1 1)" % w
    canvas.add('<g transform="%s"><svg width="%g" height="%g" viewBox="0 0 %g %g" overflow="visible">%s</svg></g>'
               % (t, w, h, svg.width, svg.height, svg.inner()))


def bust(canvas, row, look, body_type, cx, base_y, s):
    """Head and shoulders: head bone origin at (cx, base_y), skeleton units times s."""
    def at(x, y):
        return cx + x * s, base_y - y * s

    v = dict(zip(FEATURES, row))
    _place(canvas, parts.hair_back(v["hair_back"]), *at(0, 100), scale=s)
    chest = parts.chest(3, look, body_type, "p%d" % id(canvas))
    _place(canvas, chest, *at(0, -20 - chest.height / 2 + 10), scale=s)
    _place(canvas, parts.neck(look), *at(0, 20), scale=s)
    _place(canvas, parts.ear(look), *at(-76, 86), scale=s)
    _place(canvas, parts.ear(look), *at(76, 86), flip=True, scale=s)
    _place(canvas, parts.head(look), *at(0, 80), scale=s)
    _place(canvas, parts.ear(look, inner=True), *at(-76, 86), scale=s)
    _place(canvas, parts.ear(look, inner=True), *at(76, 86), flip=True, scale=s)
    _place(canvas, parts.eye(v["eye_left"]), *at(-32, 96), scale=s)
    _place(canvas, parts.eye(v["eye_right"]), *at(32, 96), flip=True, scale=s)
    _place(canvas, parts.face_diy(v["face_diy"]), *at(0, 36), scale=s)
    _place(canvas, parts.nose(v["nose"], look["skin"][1]), *at(0, 70), scale=s)
    _place(canvas, parts.face_mark(v["face_mark"]), *at(0, 128), scale=s)
    _place(canvas, parts.hair_front(v["hair_front"]), *at(0, 150), scale=s)
    _place(canvas, parts.glasses(v["glasses"]), *at(0, 96), scale=s)


def album(row, look, body_type, colour):
    c = Svg(256, 256)
    c.rect(4, 4, 248, 248, rx=40, fill=colour[1], stroke_width=6)
    c.circle(128, 150, 96, outline=False, fill=colour[0], opacity="0.55")
    bust(c, row, look, body_type, 128, 196, 0.95)
    return c


def sns(row, look, body_type, colour):
    c = Svg(480, 480)
    c.rect(0, 0, 480, 480, outline=False, fill=colour[1])
    # A gym wall with a window of light and a rack line, then the member, photo-style.
    c.rect(0, 330, 480, 150, outline=False, fill=palette.FLOOR[0])
    c.rect(0, 322, 480, 12, outline=False, fill=palette.FLOOR[2])
    c.rect(300, 40, 140, 120, rx=14, fill=palette.WHITE, opacity="0.65", stroke_width=5)
    c.line(370, 40, 370, 160, stroke_width=5)
    for i in range(5):
        c.circle(60 + i * 28, 80, 12, fill=palette.SUN[0] if i % 2 else palette.BERRY[0], stroke_width=4)
    bust(c, row, look, body_type, 240, 330, 1.45)
    c.rect(3, 3, 474, 474, rx=24, fill="none", stroke=palette.WHITE, stroke_width=10)
    return c


def build(out_dir, face_table):
    with open(os.path.join(ROOT, "data", "brawnly", "member.json")) as f:
        members = json.load(f)
    os.makedirs(out_dir, exist_ok=True)
    for i, member in enumerate(members):
        body_type = member.get("body_type", 1)
        look = parts.BODY_TYPES.get(body_type, parts.BODY_TYPES[1])
        row = face_table[i % len(face_table)]
        colour = BACKDROPS[i % len(BACKDROPS)]
        render(album(row, look, body_type, colour), os.path.join(out_dir, member["face_album"] + ".png"))
        render(sns(row, look, body_type, colour), os.path.join(out_dir, member["face_sns"] + ".png"))
    print("wrote %d portraits to %s" % (2 * len(members), out_dir))
