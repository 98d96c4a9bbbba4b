"""The play screen's effects in the shared effect skeleton: a note lighting up
("note_%d_on"), the judging sweep ("note_judgment"), a position judged right
("note_%d_check") or wrong ("note_%d_wrong"), the member's "wrong" puff, the pattern
cleared ("finish" confetti from the bottom of the screen, the "message_complete1" badge
on the pattern band) and a hint spent ("hint_use", drawn for the whole 1080 x 1920 screen).

Every effect keys its own slots on at time 0 and off at its end; bones and slots carry
the effect's name so nothing collides with other screens' effects.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

import palette  # noqa: E402
from artkit import Svg  # noqa: E402
from shapekit import ray_fan, star_points  # noqa: E402


# ---- pictures ----

def ring(color, size=200, width=14):
    s = Svg(size, size)
    s.circle(size / 2, size / 2, size / 2 - width, outline=False, fill="none", stroke=color, stroke_width=width)
    return s


def soft_tile(color, size=170, opacity=0.85):
    s = Svg(size, size)
    s.rect(10, 10, size - 20, size - 20, rx=38, outline=False, fill=color, opacity=opacity)
    return s


def check_mark():
    s = Svg(120, 120)
    s.circle(60, 60, 50, fill=palette.TEAL[0])
    s.path("M36 62 L54 80 L86 42", fill="none", stroke=palette.WHITE, stroke_width=14)
    return s


def cross_mark():
    s = Svg(120, 120)
    s.circle(60, 60, 50, fill=palette.CHERRY[0])
    s.path("M40 40 L80 80 M80 40 L40 80", fill="none", stroke=palette.WHITE, stroke_width=14)
    return s


def confetti(color, shape):
    s = Svg(40, 40)
    if shape == 0:
        s.rect(6, 12, 28, 16, rx=4, fill=color, stroke_width=3)
    elif shape == 1:
        s.circle(20, 20, 13, fill=color, stroke_width=3)
    else:
        s.polygon(star_points(20, 20, 16, 7), fill=color, stroke_width=3)
    return s


def badge():
    s = Svg(300, 300)
    s.polygon(star_points(150, 150, 132, 104, points=12), fill=palette.SUN[0])
    s.circle(150, 150, 92, fill=palette.ORANGE[0])
    s.polygon(star_points(150, 156, 66, 28), fill=palette.WHITE)
    return s


def rays():
    s = Svg(460, 460)
    ray_fan(s, 230, 12, 11, fill=palette.SUN[1], opacity=0.75)
    return s


def puff():
    s = Svg(140, 100)
    for cx, cy, r in ((40, 60, 28), (70, 44, 34), (102, 60, 28), (70, 70, 26)):
        s.circle(cx, cy, r, fill=palette.MIST, stroke_width=4)
    return s


def drop():
    s = Svg(40, 56)
    s.path("M20 6 C30 24 34 32 34 38 A14 14 0 0 1 6 38 C6 32 10 24 20 6 Z", fill=palette.SKY[1], stroke_width=4)
    return s


def sparkle(color):
    s = Svg(60, 60)
    s.polygon(star_points(30, 30, 28, 7, points=4), fill=color, stroke_width=3)
    return s


def band_glow():
    s = Svg(256, 200)
    s.linear_gradient("hint_use_band_fill", [(0, "#ffffff"), (0.5, "#ffe68a"), (1, "#ffffff")], 0, 0, 0, 1)
    s.rect(0, 20, 256, 160, rx=60, outline=False, fill="url(#hint_use_band_fill)", opacity=0.7)
    return s


# ---- skeleton pieces ----

class Effect:
    """Bones, slots, attachments and the one animation of an effect named `name`."""

    def __init__(self, name, duration):
        self.name = name
        self.duration = duration
        self.bones, self.slots, self.skin = [], [], {}
        self.anim = {"bones": {}, "slots": {}, "duration": duration}

    def part(self, key, region, x=0, y=0, on=0.0, off=None, color=None, scale=None, translate=None,
             rotate=None, setup=None, attachment=None):
        """A bone with one slot showing `region`, shown from `on` to `off` (seconds)."""
        bone = "%s_%s" % (self.name, key)
        b = {"name": bone, "parent": "root", "x": x, "y": y}
        b.update(setup or {})
        self.bones.append(b)
        self.slots.append({"name": bone, "bone": bone})
        self.skin[bone] = {region: dict(attachment or {})}
        keys = [{"time": 0, "name": None}, {"time": on, "name": region}] if on > 0 else [{"time": 0, "name": region}]
        keys.append({"time": off if off is not None else self.duration, "name": None})
        slot = {"attachment": keys}
        if color:
            slot["color"] = [{"time": t, "color": c} for t, c in color]
        self.anim["slots"][bone] = slot
        timelines = {}
        if scale:
            timelines["scale"] = [{"time": t, "x": sx, "y": sy} for t, sx, sy in scale]
        if translate:
            timelines["translate"] = [{"time": t, "x": tx, "y": ty} for t, tx, ty in translate]
        if rotate:
            timelines["rotate"] = [{"time": t, "angle": a} for t, a in rotate]
        if timelines:
            self.anim["bones"][bone] = timelines


def note_on(k):
    e = Effect("note_%d_on" % k, 0.6333)
    e.part("glow", "play_glow_%d" % k, scale=[(0, 0.8, 0.8), (0.2, 1.15, 1.15), (0.6333, 1.3, 1.3)],
           color=[(0, "ffffffff"), (0.2, "ffffffcc"), (0.6333, "ffffff00")])
    e.part("ring", "play_ring_%d" % k, scale=[(0, 0.5, 0.5), (0.45, 1.5, 1.5)],
           color=[(0, "ffffffff"), (0.45, "ffffff00")], off=0.45)
    return e


def judgment():
    e = Effect("note_judgment", 0.5)
    e.part("ring", "play_ring_white", scale=[(0, 1.8, 1.8), (0.3, 0.9, 0.9), (0.5, 1.0, 1.0)],
           color=[(0, "ffffff00"), (0.2, "ffffffff"), (0.5, "ffffff00")])
    return e


def check(k):
    e = Effect("note_%d_check" % k, 0.3333)
    e.part("ring", "play_ring_%d" % k, scale=[(0, 0.7, 0.7), (0.3333, 1.4, 1.4)],
           color=[(0, "ffffffff"), (0.3333, "ffffff00")])
    e.part("mark", "play_check", x=52, y=52, scale=[(0, 0.2, 0.2), (0.12, 1.3, 1.3), (0.22, 1.0, 1.0)])
    return e


def wrong_note(k):
    e = Effect("note_%d_wrong" % k, 0.3333)
    e.part("glow", "play_glow_red", color=[(0, "ffffffff"), (0.3333, "ffffff00")])
    e.part("mark", "play_cross", scale=[(0, 0.2, 0.2), (0.12, 1.35, 1.35), (0.22, 1.0, 1.0)],
           rotate=[(0, 0), (0.08, 12), (0.16, -12), (0.24, 6), (0.3333, 0)])
    return e


def wrong_member():
    e = Effect("wrong", 0.5667)
    e.part("puff", "play_puff", y=20, scale=[(0, 0.3, 0.3), (0.15, 1.2, 1.2), (0.3, 1.0, 1.0)],
           color=[(0, "ffffffff"), (0.4, "ffffffff"), (0.5667, "ffffff00")])
    for i, (dx, dy) in enumerate(((-70, 40), (70, 50), (0, 80))):
        e.part("drop%d" % i, "play_drop", translate=[(0, 0, 0), (0.4, dx, dy)],
               rotate=[(0, 0), (0.4, -dx * 0.4)], color=[(0, "ffffffff"), (0.3, "ffffffff"), (0.5667, "ffffff00")],
               on=0.05)
    return e


def finish():
    e = Effect("finish", 2.0)
    rng = random.Random(14)
    colors = ["play_confetti_%d_%d" % (c, s) for c in range(4) for s in range(3)]
    for i in range(22):
        angle = math.radians(rng.uniform(55, 125))
        speed = rng.uniform(900, 1500)
        peak_t = rng.uniform(0.45, 0.7)
        px, py = math.cos(angle) * speed * peak_t, math.sin(angle) * speed * peak_t
        end_x = px * 1.5 + rng.uniform(-80, 80)
        end_y = py - rng.uniform(300, 600)
        spin = rng.choice([-1, 1]) * rng.uniform(360, 900)
        e.part("bit%d" % i, colors[i % len(colors)], on=rng.uniform(0, 0.15),
               translate=[(0, 0, 0), (peak_t, px, py), (2.0, end_x, end_y)],
               rotate=[(0, 0), (2.0, spin)], color=[(0, "ffffffff"), (1.5, "ffffffff"), (2.0, "ffffff00")])
    return e


def message_complete():
    e = Effect("message_complete1", 0.9)
    e.part("rays", "play_rays", scale=[(0, 0.2, 0.2), (0.25, 1.0, 1.0), (0.9, 1.1, 1.1)],
           rotate=[(0, 0), (0.9, -40)], color=[(0, "ffffffff"), (0.7, "ffffffff"), (0.9, "ffffff00")])
    e.part("badge", "play_badge", scale=[(0, 0.1, 0.1), (0.18, 1.25, 1.25), (0.3, 0.95, 0.95), (0.4, 1.0, 1.0)],
           color=[(0, "ffffffff"), (0.75, "ffffffff"), (0.9, "ffffff00")])
    return e


def hint_use():
    e = Effect("hint_use", 1.0)
    e.part("band", "play_band", x=540, y=1470, attachment={"width": 1080, "height": 200}, scale=[(0, 1.0, 0.2), (0.25, 1.0, 1.2), (1.0, 1.0, 0.8)],
           color=[(0, "ffffff00"), (0.2, "ffffffff"), (1.0, "ffffff00")])
    rng = random.Random(5)
    for i in range(10):
        x = 140 + i * 89
        t0 = 0.05 + i * 0.05
        e.part("spark%d" % i, "play_sparkle_%d" % (i % 2), x=x, y=1470 + rng.uniform(-70, 70), on=t0,
               scale=[(0, 0.2, 0.2), (t0 + 0.15, 1.3, 1.3), (1.0, 0.6, 0.6)],
               rotate=[(0, 0), (1.0, 180)], color=[(0, "ffffffff"), (0.7, "ffffffff"), (1.0, "ffffff00")])
    return e


EFFECTS = ([note_on(k) for k in range(1, 5)] + [judgment()] + [check(k) for k in range(1, 5)]
           + [wrong_note(k) for k in range(1, 5)] + [wrong_member(), finish(), message_complete(), hint_use()])


def parts():
    out = {}
    for k in range(1, 5):
        base, light, _ = palette.NOTE_COLORS[k]
        out["play_ring_%d" % k] = ring(base)
        out["play_glow_%d" % k] = soft_tile(light)
    out["play_ring_white"] = ring(palette.WHITE, width=10)
    out["play_glow_red"] = soft_tile(palette.CHERRY[1])
    out["play_check"] = check_mark()
    out["play_cross"] = cross_mark()
    hues = [palette.SKY[0], palette.BERRY[0], palette.LEAF[0], palette.SUN[0]]
    for c in range(4):
        for s in range(3):
            out["play_confetti_%d_%d" % (c, s)] = confetti(hues[c], s)
    out["play_badge"] = badge()
    out["play_rays"] = rays()
    out["play_puff"] = puff()
    out["play_drop"] = drop()
    out["play_sparkle_0"] = sparkle(palette.SUN[1])
    out["play_sparkle_1"] = sparkle(palette.WHITE)
    out["play_band"] = band_glow()
    return out


def skeleton():
    bones, slots, skin, animations = [], [], {}, {}
    for e in EFFECTS:
        bones += e.bones
        slots += e.slots
        skin.update(e.skin)
        animations[e.name] = e.anim
    return {"bones": bones, "slots": slots, "skins": {"default": skin}, "animations": animations}
