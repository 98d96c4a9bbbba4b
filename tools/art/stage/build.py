#!/usr/bin/env python3
"""Writes res/spine/bg_spine.{json,atlas,png}: the stage behind the characters.

One skeleton file serves three instances: BG_BACK plays the five play stages
("blue_bg1" .. "blue_bg5", the hand-over "blue_bg5_bg2" and each stage's sways
"blue_bg%d_left_go" / "_left_back" / "_right_go" / "_right_back"), BG_JUDGE the judging
stage ("blue_judgment" and its sways) and BG_FRONT the floor ("blue_ground_open").

The skeleton's origin is the bottom centre of the screen. Every slot is empty in the setup
pose; each animation keys every slot and bone at time 0, so whatever played before leaves
nothing behind. Run: python3 tools/art/stage/build.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

import palette  # noqa: E402
from artkit import Svg  # noqa: E402
from skeleton_build import write_skeleton  # noqa: E402

OUT = os.path.normpath(os.path.join(HERE, "..", "..", "..", "res", "spine", "bg_spine"))

# Stage colours: 1 to 5, then the judging stage.
THEMES = {1: palette.SKY, 2: palette.BERRY, 3: palette.LEAF, 4: palette.GRAPE, 5: palette.ORANGE,
          "judge": ("#1b2a6b", "#7ee0ff", "#0f1a48")}
WALL_Y = 930
EMBLEM_Y = 1020
GROUND_Y = 330
BEAMS = [(-430, 13.0), (-170, 5.0), (170, -5.0), (430, -13.0)]  # x at the top, setup tilt
BEAM_TOP = 1560
SWAY_GO = 0.2
SWAY_BACK = 0.3


# ---- pictures ----

def wall(theme):
    """The arch's soft glow: a gradient with no lines, drawn at a quarter of its size (it
    stays smooth when shown larger); the crisp bulbs round it are pictures of their own."""
    base, light, shade = THEMES[theme]
    s = Svg(240, 280)
    gid = "stage_wall_fill_%s" % theme
    s.linear_gradient(gid, [(0, light), (0.55, base), (1, shade)])
    s.rect(4, 4, 232, 272, rx=112, outline=False, fill="url(#%s)" % gid, opacity=0.55)
    return s


def bulb():
    s = Svg(40, 40)
    s.circle(20, 20, 18, outline=False, fill=palette.WHITE, opacity=0.35)
    s.circle(20, 20, 10, outline=False, fill=palette.WHITE, opacity=0.9)
    return s


def emblem(theme):
    _, light, _ = THEMES[theme]
    s = Svg(336, 336)
    s.group(transform="scale(%g)" % (336 / 300))
    style = dict(fill=light, stroke=palette.WHITE, stroke_width=8, opacity=0.5)
    if theme == 1:  # dumbbell
        s.rect(40, 135, 220, 30, rx=12, **style)
        for x in (30, 70, 206, 246):
            s.rect(x - 14, 85, 28, 130, rx=10, **style)
    elif theme == 2:  # heart with a pulse line
        s.path("M150 250 C40 180 20 110 70 75 C110 48 140 70 150 95 C160 70 190 48 230 75 "
               "C280 110 260 180 150 250 Z", **style)
        s.path("M60 150 L110 150 L130 110 L160 190 L180 140 L240 140", fill="none", stroke=palette.WHITE,
               stroke_width=10, opacity=0.8)
    elif theme == 3:  # kettlebell
        s.path("M95 120 C95 50 205 50 205 120", fill="none", stroke=light, stroke_width=28, opacity=0.5)
        s.circle(150, 180, 85, **style)
    elif theme == 4:  # stopwatch
        s.rect(128, 28, 44, 30, rx=8, **style)
        s.circle(150, 165, 105, **style)
        s.path("M150 165 L150 95 M150 165 L200 190", fill="none", stroke=palette.WHITE, stroke_width=12,
               opacity=0.85)
    elif theme == 5:  # trophy
        s.path("M80 50 L220 50 L210 140 C200 190 100 190 90 140 Z", **style)
        s.path("M80 70 C30 70 40 140 95 140 M220 70 C270 70 260 140 205 140", fill="none", stroke=light,
               stroke_width=14, opacity=0.5)
        s.rect(125, 185, 50, 45, **style)
        s.rect(90, 230, 120, 30, rx=8, **style)
    else:  # the judging dial
        s.circle(150, 150, 125, fill="none", stroke=light, stroke_width=12, opacity=0.7)
        for i in range(12):
            a = math.radians(i * 30)
            s.line(150 + 100 * math.cos(a), 150 + 100 * math.sin(a), 150 + 118 * math.cos(a),
                   150 + 118 * math.sin(a), stroke=palette.WHITE, stroke_width=8, opacity=0.8)
        s.circle(150, 150, 70, fill=light, outline=False, opacity=0.25)
    return s.end()


def beam():
    s = Svg(80, 360)
    s.linear_gradient("stage_beam_fill", [(0, "#ffffff"), (1, "#ffffff00")])
    s.polygon([(33, 0), (47, 0), (80, 360), (0, 360)], outline=False, fill="url(#stage_beam_fill)",
              opacity=0.42)
    return s


def ground():
    s = Svg(1000, 270)
    s.ellipse(500, 150, 490, 108, fill=palette.GRAPE[2])
    s.ellipse(500, 126, 490, 108, fill=palette.SKY[1])
    s.ellipse(500, 126, 380, 70, outline=False, fill=palette.WHITE, opacity=0.35)
    return s


def ground_glow():
    s = Svg(300, 100)
    s.ellipse(150, 50, 145, 45, outline=False, fill=palette.SKY[1], opacity=0.35)
    return s


def parts():
    out = {"stage_beam": beam(), "stage_bulb": bulb(), "stage_ground": ground(), "stage_ground_glow": ground_glow()}
    for theme in THEMES:
        out["stage_wall_%s" % theme] = wall(theme)
        out["stage_emblem_%s" % theme] = emblem(theme)
    return out


# ---- skeleton ----

# Bulbs round the arch, in the wall bone's space: nine over the top, three down each side.
BULBS = ([(400 * math.cos(math.radians(a)), 88 + 392 * math.sin(math.radians(a))) for a in range(0, 181, 22)]
         + [(x, y) for x in (-400, 400) for y in (-50, -190, -330)])
SLOTS = (["wall", "out_wall"] + ["bulb%d" % i for i in range(len(BULBS))] + ["beam%d" % i for i in range(4)]
         + ["emblem", "out_emblem", "ground_glow", "ground"])


def bones():
    out = [{"name": "stage_wall", "parent": "root", "y": WALL_Y},
           {"name": "stage_emblem", "parent": "root", "y": EMBLEM_Y}]
    for i, (x, tilt) in enumerate(BEAMS):
        out.append({"name": "stage_beam%d" % i, "parent": "root", "x": x, "y": BEAM_TOP, "rotation": tilt})
    out.append({"name": "stage_ground", "parent": "root", "y": GROUND_Y})
    return out


def slot_bone(slot):
    if slot.startswith("beam"):
        return "stage_" + slot
    if slot.startswith("ground"):
        return "stage_ground"
    if slot.startswith("bulb"):
        return "stage_wall"
    return "stage_" + slot.replace("out_", "")


def skin():
    entries = {}
    size = {"wall": (960, 1120), "emblem": (336, 336)}
    for slot in SLOTS:
        name = "stage_" + slot
        kind = slot.replace("out_", "")
        if kind in size:
            w, h = size[kind]
            entries[name] = {"%s_%s" % (kind, t): {"region": "stage_%s_%s" % (kind, t), "width": w, "height": h}
                             for t in THEMES}
        elif kind.startswith("beam"):
            entries[name] = {"beam": {"region": "stage_beam", "y": -400, "width": 220, "height": 900}}
        elif kind.startswith("bulb"):
            x, y = BULBS[int(kind[4:])]
            entries[name] = {"bulb": {"region": "stage_bulb", "x": round(x, 1), "y": round(y, 1)}}
        elif kind == "ground":
            entries[name] = {"ground": {"region": "stage_ground"}}
        else:
            entries[name] = {"ground_glow": {"region": "stage_ground_glow", "width": 1200, "height": 400}}
    return entries


def rgba(hex_colour, alpha):
    return hex_colour.lstrip("#")[:6] + "%02x" % int(round(alpha * 255))


class Anim:
    """One animation: every slot and bone keyed at 0, then the keys it adds."""

    def __init__(self, duration):
        self.data = {"duration": duration, "slots": {}, "bones": {}}
        for slot in SLOTS:
            self.data["slots"]["stage_" + slot] = {"attachment": [{"time": 0, "name": None}]}
        for b in bones():
            self.data["bones"][b["name"]] = {"rotate": [{"time": 0, "angle": 0}],
                                             "translate": [{"time": 0, "x": 0, "y": 0}],
                                             "scale": [{"time": 0, "x": 1, "y": 1}]}

    def show(self, slot, attachment, colours=None):
        timelines = self.data["slots"]["stage_" + slot]
        timelines["attachment"] = [{"time": 0, "name": attachment}]
        timelines["color"] = [{"time": t, "color": c} for t, c in (colours or [(0, "ffffffff")])]

    def key(self, bone, timeline, keys):
        field = ("angle",) if timeline == "rotate" else ("x", "y")
        self.data["bones"]["stage_" + bone][timeline] = [
            dict({"time": k[0]}, **dict(zip(field, k[1:]))) for k in keys]


def dress(a, theme, fade_in=None):
    """Shows `theme`'s wall, emblem and beams (fading in over `fade_in` seconds)."""
    alpha = [(0, "ffffff00"), (fade_in, "ffffffff")] if fade_in else None
    a.show("wall", "wall_%s" % theme, alpha)
    a.show("emblem", "emblem_%s" % theme, alpha)
    light = THEMES[theme][1]
    beam_colours = [(0, rgba(light, 0)), (fade_in, rgba(light, 1))] if fade_in else [(0, rgba(light, 1))]
    for i in range(4):
        a.show("beam%d" % i, "beam", beam_colours)
    for i in range(len(BULBS)):
        # Lit one after another round the arch as a stage comes in.
        lit = [(0, "ffffff00"), (fade_in * 0.4 + 0.02 * i, "ffffff00"), (fade_in + 0.02 * i, "ffffffff")] if fade_in \
            else None
        a.show("bulb%d" % i, "bulb", lit)


def entrance(theme):
    a = Anim(0.7)
    dress(a, theme, fade_in=0.35)
    a.key("wall", "scale", [(0, 0.94, 0.94), (0.35, 1.02, 1.02), (0.6, 1, 1)])
    a.key("emblem", "scale", [(0, 0.5, 0.5), (0.35, 1.1, 1.1), (0.6, 1, 1)])
    for i, (_, tilt) in enumerate(BEAMS):
        swing = 22 if tilt > 0 else -22
        a.key("beam%d" % i, "rotate", [(0, swing), (0.45, -swing * 0.1), (0.6, 0)])
    return a.data


def hand_over():
    """Stage 5 fades out while stage 2 fades in."""
    a = Anim(0.8)
    dress(a, 2, fade_in=0.5)
    a.show("out_wall", "wall_5", [(0, "ffffffff"), (0.5, "ffffff00")])
    a.show("out_emblem", "emblem_5", [(0, "ffffffff"), (0.5, "ffffff00")])
    a.key("emblem", "rotate", [(0, -90), (0.5, 8), (0.6, 0)])
    a.key("emblem", "scale", [(0, 0.6, 0.6), (0.5, 1.05, 1.05), (0.6, 1, 1)])
    return a.data


def sway(theme, side, way):
    """Leans the stage towards `side`: "go" leans over SWAY_GO s and holds, "back" returns."""
    lean = -1 if side == "left" else 1
    if way == "go":
        a = Anim(SWAY_GO)
        span = [(0, 0.0), (SWAY_GO, 1.0)]
    else:
        a = Anim(SWAY_BACK)
        span = [(0, 1.0), (SWAY_BACK * 0.6, -0.15), (SWAY_BACK, 0.0)]
    dress(a, theme)
    a.key("wall", "translate", [(t, 28 * lean * f, 0) for t, f in span])
    a.key("wall", "rotate", [(t, -2.5 * lean * f) for t, f in span])
    a.key("emblem", "rotate", [(t, -8 * lean * f) for t, f in span])
    a.key("emblem", "translate", [(t, 40 * lean * f, 0) for t, f in span])
    for i in range(4):
        a.key("beam%d" % i, "rotate", [(t, 12 * lean * f) for t, f in span])
    return a.data


def ground_open():
    a = Anim(0.5)
    a.show("ground_glow", "ground_glow", [(0, "ffffff00"), (0.5, "ffffffff")])
    a.show("ground", "ground")
    a.key("ground", "scale", [(0, 0.05, 0.4), (0.3, 1.06, 1.0), (0.5, 1, 1)])
    return a.data


def skeleton():
    animations = {}
    for n in range(1, 6):
        animations["blue_bg%d" % n] = entrance(n)
        for side in ("left", "right"):
            for way in ("go", "back"):
                animations["blue_bg%d_%s_%s" % (n, side, way)] = sway(n, side, way)
    animations["blue_bg5_bg2"] = hand_over()
    animations["blue_judgment"] = entrance("judge")
    for side in ("left", "right"):
        for way in ("go", "back"):
            animations["blue_judgment_%s_%s" % (side, way)] = sway("judge", side, way)
    animations["blue_ground_open"] = ground_open()
    slots = [{"name": "stage_" + s, "bone": slot_bone(s)} for s in SLOTS]
    return {"bones": bones(), "slots": slots, "skins": {"default": skin()}, "animations": animations}


class _Stage:
    __name__ = "stage"
    parts = staticmethod(parts)
    skeleton = staticmethod(skeleton)


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_skeleton(OUT, [_Stage])


if __name__ == "__main__":
    main()
