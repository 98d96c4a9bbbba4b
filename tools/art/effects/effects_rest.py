"""Effects of the play screen's panels: hints, the completion light, the muscle swag, the
graduation, the photo screen, the new member's door and thought, and the tap hand.

Each effect's bones and slots are prefixed with its name; its slots are empty in the setup
pose and keyed on by its own animation (see build.py).
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, os.path.join(HERE, "..", "lottery"))

import palette as P  # noqa: E402
from artkit import Svg  # noqa: E402
from shapekit import ray, star  # noqa: E402
from skelkit import Effect, effects_skeleton, show  # noqa: E402


def _ring(color, r=80, width=14):
    size = 2 * r + width + 8
    s = Svg(size, size)
    s.circle(size / 2, size / 2, r, outline=False, fill="none", stroke=color, stroke_width=width)
    return s


def _sparkle(color=P.WHITE, size=70):
    s = Svg(size, size)
    c = size / 2
    s.path("M %g 2 Q %g %g %g %g Q %g %g %g %g Q %g %g 2 %g Q %g %g %g 2 Z" % (
        c, c + 4, c - 4, size - 2, c, c + 4, c + 4, c, size - 2, c - 4, c + 4, c, c - 4, c - 4, c),
        outline=False, fill=color)
    return s


def _confetti(hue):
    s = Svg(30, 18)
    s.rect(1, 1, 28, 16, rx=4, outline=False, fill=hue)
    return s


def _heart():
    s = Svg(70, 64)
    s.path("M 35 60 C 5 40 2 24 8 14 C 16 2 30 4 35 16 C 40 4 54 2 62 14 C 68 24 65 40 35 60 Z", fill=P.BERRY[0],
           stroke_width=4)
    return s


def _white():
    s = Svg(32, 32)
    s.rect(0, 0, 32, 32, outline=False, fill=P.WHITE)
    return s


def _beam():
    s = Svg(300, 600)
    s.polygon([(100, 0), (200, 0), (300, 600), (0, 600)], outline=False, fill=P.SUN[1], opacity=0.55)
    return s


def _bubble():
    s = Svg(260, 190)
    s.ellipse(140, 80, 116, 70, fill=P.WHITE)
    s.circle(60, 160, 16, fill=P.WHITE)
    s.circle(30, 180, 8, fill=P.WHITE)
    for x in (95, 140, 185):
        s.circle(x, 80, 12, outline=False, fill=P.INK)
    return s


def _hand():
    s = Svg(120, 150)
    s.rect(42, 6, 32, 86, rx=16, fill=P.SKINS[0][0])
    s.rect(24, 60, 84, 80, rx=30, fill=P.SKINS[0][0])
    for x in (52, 72):
        s.line(x, 66, x, 90, stroke_width=4)
    return s


def parts():
    return {
        "rest_ring": _ring(P.SUN[0]),
        "rest_sparkle": _sparkle(),
        "rest_star": star(P.SUN[0], 80, 5),
        "rest_ray": ray(140, 420, P.SUN[1], 0.6),
        "rest_heart": _heart(),
        "rest_white": _white(),
        "rest_beam": _beam(),
        "rest_bubble": _bubble(),
        "rest_hand": _hand(),
        "rest_confetti_0": _confetti(P.SKY[0]),
        "rest_confetti_1": _confetti(P.BERRY[0]),
        "rest_confetti_2": _confetti(P.LEAF[0]),
        "rest_confetti_3": _confetti(P.SUN[0]),
    }


def _hint_highlight():
    e = Effect("hint_highlight", 1.0)
    ring = e.part("ring", "rest_ring")
    e.anim.slot(ring, show("rest_ring"), alpha=[(0, 1), (0.6, 0.8), (1.0, 0)])
    e.anim.bone(ring, scale=[(0, 0.6), (0.5, 1.2), (1.0, 1.5)])
    for i in range(4):
        s = e.part("spark_%d" % i, "rest_sparkle")
        a = math.radians(45 + i * 90)
        e.anim.slot(s, show("rest_sparkle", 0.1), alpha=[(0.1, 1), (0.8, 0)])
        e.anim.bone(s, translate=[(0.1, 0, 0), (0.8, 110 * math.cos(a), 110 * math.sin(a))],
                    scale=[(0.1, 0.3), (0.4, 1.2), (0.8, 0.5)])
    return e


def _hint_unlock():
    e = Effect("hint_unlock", 1.3333)
    ring = e.part("ring", "rest_ring")
    e.anim.slot(ring, show("rest_ring", 0.6), alpha=[(0.6, 1), (1.3333, 0)])
    e.anim.bone(ring, scale=[(0.6, 0.2), (1.0, 0.9), (1.3333, 1.1)])
    star = e.part("star", "rest_star")
    e.anim.slot(star, show("rest_star"), alpha=[(0, 0), (0.3, 1), (0.8, 1), (1.0, 0)])
    e.anim.bone(star, scale=[(0, 0.2), (0.4, 1.1), (0.8, 1.3), (1.0, 0.3)], rotate=[(0, 0), (1.0, 180)])
    return e


def _effect_light_1():
    e = Effect("effect_light_1", 4.0)
    for i in range(8):
        r = e.part("ray_%d" % i, "rest_ray", rotation=i * 45)
        e.anim.slot(r, show("rest_ray"), alpha=[(0, 0.5), (2.0, 0.9), (4.0, 0.5)])
    e.anim.bone("effect_light_1", rotate=[(0, 0), (4.0, -90)], scale=[(0, 1), (2.0, 1.1), (4.0, 1)])
    return e


# Where each muscle sits on the member (muscle numbers 1 to 5: left arm, right arm, chest,
# left leg, right leg), in member skeleton units.
SWAG_SPOTS = {1: (-150, 470), 2: (150, 470), 3: (0, 520), 4: (-70, 200), 5: (70, 200)}


def _effect_swag(n):
    e = Effect("effect_swag_%d" % n, 1.2)
    cx, cy = SWAG_SPOTS[n]
    for i in range(6):
        s = e.part("star_%d" % i, "rest_star" if i % 2 else "rest_sparkle", x=cx, y=cy)
        a = math.radians(i * 60 + 30)
        t0 = 0.5 + 0.03 * i
        e.anim.slot(s, show("rest_star" if i % 2 else "rest_sparkle", t0), alpha=[(t0, 1), (1.0, 1), (1.2, 0)])
        e.anim.bone(s, translate=[(t0, 0, 0), (t0 + 0.5, 150 * math.cos(a), 150 * math.sin(a))],
                    scale=[(t0, 0.2), (t0 + 0.3, 1.2), (1.2, 0.6)])
    ring = e.part("ring", "rest_ring", x=cx, y=cy)
    e.anim.slot(ring, show("rest_ring", 0.55), alpha=[(0.55, 1), (1.1, 0)])
    e.anim.bone(ring, scale=[(0.55, 0.3), (1.1, 1.6)])
    return e


def _graduation():
    e = Effect("graduation", 3.0)
    for i in range(16):
        x = -480 + (i * 67) % 960
        c = e.part("bit_%d" % i, "rest_confetti_%d" % (i % 4), x=x, y=1000)
        start = (i * 0.37) % 3.0
        e.anim.slot(c, show("rest_confetti_%d" % (i % 4)))
        # Falls 1900 in 3 s, wrapping round so the loop has no seam.
        drop = 1900
        top = -drop * start / 3.0
        sway = (i % 3 - 1) * 30
        if start == 0:
            fall = [(0, sway, 0), (3.0, -sway, -drop)]
        else:
            fall = [(0, sway, top), (3.0 - start, -sway, -drop), (3.0 - start + 0.001, sway, 0), (3.0, sway, top)]
        e.anim.bone(c, translate=fall,
                    rotate=[(0, i * 20), (3.0, i * 20 + 540)])
    return e


def _graduation_flash():
    e = Effect("graduation_flash", 0.6667)
    w = e.part("white", "rest_white", y=960, width=1080, height=1920)
    e.anim.slot(w, show("rest_white"), alpha=[(0, 1), (0.15, 1), (0.6667, 0)])
    return e


def _textup():
    e = Effect("textup", 2.0)
    for i in range(4):
        h = e.part("heart_%d" % i, "rest_heart", x=-380 + i * 60)
        t0 = i * 0.25  # the last heart still fades out within the 2 s
        e.anim.slot(h, show("rest_heart"), alpha=[(0, 0), (t0, 0), (t0 + 0.2, 1), (t0 + 1.2, 0), (2.0, 0)])
        e.anim.bone(h, translate=[(0, 0, 0), (t0, 0, 0), (t0 + 1.2, 20, 200), (2.0, 20, 200)],
                    scale=[(t0, 0.5), (t0 + 0.3, 1), (t0 + 1.2, 0.7)])
    return e


def _new_door():
    e = Effect("new_door", 1.0)
    b = e.part("beam", "rest_beam", y=-200)
    e.anim.slot(b, show("rest_beam"), alpha=[(0, 0), (0.5, 1)])
    e.anim.bone(b, scale=[(0, 0.1, 1), (0.5, 1, 1)])
    for i in range(3):
        s = e.part("spark_%d" % i, "rest_sparkle", x=-120 + i * 120, y=300)
        e.anim.slot(s, show("rest_sparkle", 0.3 + 0.15 * i), alpha=[(0.3 + 0.15 * i, 1), (1.0, 0.6)])
        e.anim.bone(s, scale=[(0.3 + 0.15 * i, 0.2), (0.7 + 0.15 * i, 1)])
    return e


def _new_think():
    e = Effect("new_think", 2.4333)
    b = e.part("bubble", "rest_bubble", x=230, y=620)
    e.anim.slot(b, show("rest_bubble", 0.1), alpha=[(0.1, 0), (0.3, 1), (1.6, 1), (1.9, 0)])
    e.anim.bone(b, scale=[(0.1, 0.2), (0.35, 1.1), (0.45, 1)])
    return e


def _tap():
    e = Effect("tap", 1.0)
    h = e.part("hand", "rest_hand")
    ring = e.part("ring", "rest_ring", x=-10, y=80)
    e.anim.slot(h, show("rest_hand"))
    e.anim.bone(h, translate=[(0, 20, -20), (0.3, 0, 0), (0.4, 0, 0), (0.7, 20, -20), (1.0, 20, -20)],
                scale=[(0.3, 1), (0.35, 0.9), (0.45, 1)])
    e.anim.slot(ring, show("rest_ring", 0.3), alpha=[(0.3, 1), (0.8, 0), (1.0, 0)])
    e.anim.bone(ring, scale=[(0.3, 0.2), (0.8, 0.7)])
    return e


def _effects():
    return ([_hint_highlight(), _hint_unlock(), _effect_light_1()] + [_effect_swag(n) for n in range(1, 6)] +
            [_graduation(), _graduation_flash(), _textup(), _new_door(), _new_think(), _tap()])


def skeleton():
    return effects_skeleton(_effects())
