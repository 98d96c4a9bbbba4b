"""The menu's effects in the shared effect skeleton: the neon sign over the gym room, dim
("neon_off", looping with a faint flicker) and lit ("neon_on", 0.6333 s, when tapped), and
the full-window room effects: a finished room ("room_clear", a burst of stars) and a new
room opening ("room_new", a sweep of light with confetti).

Bones and slots carry the effect's name; every slot is empty in the setup pose and keyed on
by its own animation (see build.py).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "lottery"))

import palette as P  # noqa: E402
from artkit import Svg  # noqa: E402
from shapekit import ray_fan, star  # noqa: E402
from skelkit import Effect, effects_skeleton, show  # noqa: E402

NEON_W, NEON_H = 440, 170

# "GYM" in tube strokes, in a 300 x 100 box.
LETTERS = [
    "M 80 18 L 30 18 Q 12 18 12 36 L 12 64 Q 12 82 30 82 L 80 82 L 80 52 L 52 52",
    "M 110 18 L 140 50 L 170 18 M 140 50 L 140 82",
    "M 200 82 L 200 18 L 240 60 L 280 18 L 280 82",
]


def _neon(lit):
    s = Svg(NEON_W, NEON_H)
    s.rect(8, 8, NEON_W - 16, NEON_H - 16, rx=26, fill=P.INK, stroke=P.INK_SOFT, stroke_width=8)
    tube = P.GRAPE[1] if lit else "#6a5a8e"
    glow = P.BERRY[1] if lit else None
    s.group(transform="translate(70 35)")
    if glow:
        for d in LETTERS:
            s.path(d, outline=False, fill="none", stroke=glow, stroke_width=26, stroke_linecap="round",
                   stroke_linejoin="round", opacity=0.45)
    for d in LETTERS:
        s.path(d, outline=False, fill="none", stroke=P.WHITE if lit else tube, stroke_width=10,
               stroke_linecap="round", stroke_linejoin="round")
    s.end()
    # A small dumbbell under the word.
    y = NEON_H - 30
    color = P.SUN[0] if lit else "#7d6f57"
    s.rect(NEON_W / 2 - 60, y - 3, 120, 6, rx=3, outline=False, fill=color)
    for x in (NEON_W / 2 - 66, NEON_W / 2 + 54):
        s.rect(x, y - 12, 12, 24, rx=4, outline=False, fill=color)
    return s


def _burst():
    s = Svg(400, 400)
    ray_fan(s, 200, 16, 9, fill=P.SUN[1], opacity=0.8)
    s.circle(200, 200, 60, outline=False, fill=P.WHITE, opacity=0.9)
    return s


def _glow():
    s = Svg(256, 256)
    s.define('<radialGradient id="menu_glow"><stop offset="0" stop-color="#ffffff"/>'
             '<stop offset="1" stop-color="#ffffff" stop-opacity="0"/></radialGradient>')
    s.circle(128, 128, 128, outline=False, fill="url(#menu_glow)")
    return s


def _bit(color):
    s = Svg(30, 20)
    s.rect(2, 2, 26, 16, rx=4, outline=False, fill=color)
    return s


def parts():
    return {
        "menu_neon_off": _neon(False),
        "menu_neon_on": _neon(True),
        "menu_star_sun": star(P.SUN[0], 90, 6),
        "menu_star_teal": star(P.TEAL[0], 90, 6),
        "menu_burst": _burst(),
        "menu_glow": _glow(),
        "menu_bit_0": _bit(P.SKY[0]),
        "menu_bit_1": _bit(P.BERRY[0]),
        "menu_bit_2": _bit(P.LEAF[0]),
        "menu_bit_3": _bit(P.SUN[0]),
    }


def _neon_off():
    e = Effect("neon_off", 3.0)
    sign = e.part("sign", "menu_neon_off")
    # A dim sign that flickers twice a loop.
    e.anim.slot(sign, show("menu_neon_off"), alpha=[(0, 1), (1.2, 1), (1.25, 0.6), (1.3, 1), (2.4, 1), (2.43, 0.7),
                                                     (2.46, 1), (3.0, 1)])
    return e


def _neon_on():
    e = Effect("neon_on", 0.6333)
    sign = e.part("sign", "menu_neon_on")
    glow = e.part("glow", "menu_glow", width=620, height=320)
    e.anim.slot(glow, show("menu_glow"), alpha=[(0, 0), (0.1, 0.8), (0.6333, 0)], rgb="ff9ab8")
    e.anim.slot(sign, show("menu_neon_on"), alpha=[(0, 1), (0.08, 0.5), (0.14, 1)])
    e.anim.bone(sign, scale=[(0, 1), (0.12, 1.08), (0.3, 1), (0.6333, 1)])
    # The glow draws behind the sign.
    e.slots.reverse()
    return e


def _room_clear():
    e = Effect("room_clear", 2.0)
    burst = e.part("burst", "menu_burst", width=900, height=900)
    e.anim.slot(burst, show("menu_burst"), alpha=[(0, 0), (0.2, 1), (1.4, 0.8), (2.0, 0)])
    e.anim.bone(burst, scale=[(0, 0.2), (0.4, 1.1), (2.0, 1.3)], rotate=[(0, 0), (2.0, -60)])
    for i in range(10):
        region = "menu_star_sun" if i % 2 == 0 else "menu_star_teal"
        s = e.part("star_%d" % i, region)
        a = math.radians(i * 36 + 18)
        t0 = 0.1 + 0.02 * i
        e.anim.slot(s, show(region, t0), alpha=[(t0, 1), (1.4, 1), (2.0, 0)])
        e.anim.bone(s, translate=[(t0, 0, 0), (t0 + 0.6, 380 * math.cos(a), 380 * math.sin(a)),
                                  (2.0, 420 * math.cos(a), 420 * math.sin(a) - 120)],
                    scale=[(t0, 0.3), (t0 + 0.3, 1.3), (2.0, 0.9)], rotate=[(t0, 0), (2.0, 200)])
    return e


def _room_new():
    e = Effect("room_new", 2.0)
    glow = e.part("glow", "menu_glow", width=1400, height=1400)
    e.anim.slot(glow, show("menu_glow"), alpha=[(0, 0), (0.3, 1), (1.2, 0.9), (2.0, 0)], rgb="ffe68a")
    e.anim.bone(glow, scale=[(0, 0.2), (0.5, 1.0), (2.0, 1.4)])
    for i in range(24):
        region = "menu_bit_%d" % (i % 4)
        b = e.part("bit_%d" % i, region)
        a = math.radians(i * 15)
        r = 300 + (i * 53) % 200
        t0 = 0.05 * (i % 6)
        e.anim.slot(b, show(region, t0), alpha=[(t0, 1), (1.5, 1), (2.0, 0)])
        e.anim.bone(b, translate=[(t0, 0, 0), (t0 + 0.5, r * math.cos(a), r * math.sin(a)),
                                  (2.0, r * math.cos(a) * 1.2, r * math.sin(a) - 420)],
                    rotate=[(t0, 0), (2.0, 360 + i * 30)])
    return e


def _effects():
    return [_neon_off(), _neon_on(), _room_clear(), _room_new()]


def skeleton():
    return effects_skeleton(_effects())
