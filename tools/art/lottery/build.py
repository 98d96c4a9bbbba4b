#!/usr/bin/env python3
"""The chapter-end delivery skeleton res/spine/lottery.* and the coin skeleton
res/spine/coin_get.*.

lottery: one file for two instances. "LOTTERY_BG" plays lottery_start and
lottery_deliver_bg (light rays, the spotlight; the dim backdrop is the overlay's own panel); "LOTTERY" plays the four
deliveries, lottery_box_tap and lottery_box_open (the box). Every slot is empty in the
setup pose and keyed on by the animation that shows it, so each instance shows only its
part. The skeleton's origin sits 1170 above its holder; the box lands 1000 below it.
Delivery 2 (the cart) fires "zoom" twice: in as the cart arrives, out as the box is set down.

coin_get: "coin_get" throws coins up to the gold counter (1147 up, 447 right of the icon);
"coin_ad" bursts bonus coins and sparkles around the icon.

Run: python3 tools/art/lottery/build.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

import palette as P  # noqa: E402
from artkit import Svg  # noqa: E402
from shapekit import ray, star  # noqa: E402
from skeleton_build import write_skeleton  # noqa: E402
from skelkit import Anim, attachment, bone, show, slot  # noqa: E402

SPINE = os.path.normpath(os.path.join(HERE, "..", "..", "..", "res", "spine"))
LAND = -1000  # where the box rests, below the skeleton origin


# ---------------------------------------------------------------- pictures

def box_picture():
    s = Svg(300, 230)
    s.rect(6, 6, 288, 218, rx=18, fill=P.ORANGE[0])
    s.rect(20, 18, 260, 40, rx=12, outline=False, fill=P.ORANGE[1], opacity=0.7)
    s.rect(6, 170, 288, 54, rx=18, outline=False, fill=P.ORANGE[2], opacity=0.6)
    s.rect(125, 6, 50, 218, fill=P.BERRY[0])
    s.rect(6, 6, 288, 218, rx=18, fill="none")
    return s


def lid_picture():
    s = Svg(340, 100)
    s.rect(6, 30, 328, 64, rx=16, fill=P.ORANGE[2])
    s.rect(145, 30, 50, 64, fill=P.BERRY[2])
    s.path("M 170 34 C 110 -10 90 30 168 34 C 250 30 230 -10 170 34 Z", fill=P.BERRY[0])
    return s


def parachute_picture():
    s = Svg(380, 300)
    s.path("M 10 150 Q 190 -60 370 150 Q 325 120 280 150 Q 235 120 190 150 Q 145 120 100 150 Q 55 120 10 150 Z",
           fill=P.SKY[0])
    s.path("M 100 150 Q 145 120 190 150 Q 190 40 190 20 Q 120 40 100 150 Z", outline=False, fill=P.SKY[1])
    for x in (20, 130, 250, 360):
        s.line(x, 150, 190 + (x - 190) * 0.35, 296, stroke_width=4)
    return s


def cart_picture():
    s = Svg(400, 120)
    s.rect(6, 20, 388, 50, rx=12, fill=P.METAL[0])
    s.rect(20, 28, 360, 12, rx=6, outline=False, fill=P.METAL[1])
    for x in (70, 330):
        s.circle(x, 86, 28, fill=P.RUBBER[0])
        s.circle(x, 86, 10, fill=P.METAL[1])
    return s


def spotlight_picture():
    s = Svg(640, 140)
    s.ellipse(320, 70, 314, 64, outline=False, fill=P.SUN[1], opacity=0.55)
    s.ellipse(320, 70, 220, 40, outline=False, fill=P.WHITE, opacity=0.5)
    return s


def burst_picture():
    s = Svg(400, 400)
    s.circle(200, 200, 190, outline=False, fill=P.SUN[1], opacity=0.5)
    s.circle(200, 200, 120, outline=False, fill=P.WHITE, opacity=0.7)
    return s


def coin_picture(size=70):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, c - 4, fill=P.SUN[2], stroke_width=4)
    s.circle(c, c - 2, c - 11, outline=False, fill=P.SUN[0])
    s.rect(c - 5, c - 15, 10, 28, rx=4, outline=False, fill=P.SUN[1])
    return s


def sparkle_picture():
    s = Svg(60, 60)
    s.path("M 30 2 Q 34 26 58 30 Q 34 34 30 58 Q 26 34 2 30 Q 26 26 30 2 Z", outline=False, fill=P.WHITE)
    return s


# ---------------------------------------------------------------- lottery

def lottery_module():
    class Module:
        __name__ = "lottery"

        @staticmethod
        def parts():
            return {"box": box_picture(), "lid": lid_picture(), "parachute": parachute_picture(),
                    "cart": cart_picture(), "star": star(P.SUN[0], 90, 6), "ray": ray(160, 760, P.SUN[1], 0.55),
                    "spotlight": spotlight_picture(), "burst": burst_picture()}

        @staticmethod
        def skeleton():
            return lottery_skeleton()
    return Module


RAYS = 12


def lottery_skeleton():
    bones = [bone("rays", y=LAND + 60), bone("spot", y=LAND - 110),
             bone("delivery", y=LAND), bone("box", "delivery", y=115), bone("lid", "box", y=125),
             bone("parachute", "delivery", y=360), bone("cart", "delivery", y=-45), bone("burst", y=LAND + 120)]
    slots = []
    skin = {}
    for i in range(RAYS):
        name = "ray_%d" % i
        bones.append(bone(name, "rays", rotation=i * 360 / RAYS))
        slots.append(slot(name, name))
        skin[name] = {"ray": attachment("ray", x=380, rotation=-90)}
    slots += [slot("spot", "spot"), slot("burst", "burst"), slot("parachute", "parachute"), slot("cart", "cart"),
              slot("box", "box"), slot("lid", "lid")]
    skin.update({"spot": {"spotlight": attachment("spotlight")}, "burst": {"burst": attachment("burst")},
                 "parachute": {"parachute": attachment("parachute")}, "cart": {"cart": attachment("cart")},
                 "box": {"box": attachment("box")}, "lid": {"lid": attachment("lid")}})
    stars = []
    for i in range(8):
        name = "star_%d" % i
        bones.append(bone(name, "box"))
        slots.append(slot(name, name))
        skin[name] = {"star": attachment("star")}
        stars.append(name)

    anims = {}

    def backdrop_on(a, at=0.0):
        for i in range(RAYS):
            a.slot("ray_%d" % i, show("ray", at), alpha=[(at, 0), (at + 0.4, 1)])
        a.slot("spot", show("spotlight", at), alpha=[(at, 0), (at + 0.4, 1)])

    start = Anim()
    backdrop_on(start)
    start.bone("rays", scale=[(0, 0.2), (0.5, 1.1), (0.7, 1)], rotate=[(0, 0), (1.0, -20)])
    anims["lottery_start"] = start.data()

    deliver_bg = Anim()
    backdrop_on(deliver_bg)
    deliver_bg.bone("rays", rotate=[(0, -20), (2.6667, -110)], scale=[(0, 1), (1.3, 1.08), (2.6667, 1)])
    deliver_bg.bone("spot", scale=[(0, 1), (0.6, 1.15), (1.2, 1), (1.8, 1.15), (2.6667, 1)])
    anims["lottery_deliver_bg"] = deliver_bg.data()

    def box_on(a, at=0.0):
        a.slot("box", show("box", at))
        a.slot("lid", show("lid", at))

    # 1: floats down under a parachute, which flies off on landing.
    d1 = Anim(2.6667)
    box_on(d1)
    d1.slot("parachute", show("parachute", 0, 2.0))
    d1.bone("delivery", translate=[(0, 0, 1500), (0.6, 40, 1000), (1.2, -40, 450), (1.8, 0, 0), (2.0, 0, 0)],
            rotate=[(0, 8), (0.6, -8), (1.2, 8), (1.8, 0)])
    d1.bone("box", scale=[(1.8, 1), (1.9, 1.15, 0.82), (2.05, 0.95, 1.06), (2.2, 1)])
    d1.bone("parachute", translate=[(1.8, 0, 0), (2.0, 120, 500)])
    anims["lottery_deliver_1"] = d1.data()

    # 2: rolls in on a cart from the right; the camera zooms in, then out.
    d2 = Anim(2.6667)
    box_on(d2)
    d2.slot("cart", show("cart", 0))
    d2.bone("delivery", translate=[(0, 900, 0), (1.4, -30, 0), (1.6, 10, 0), (1.8, 0, 0)])
    d2.bone("box", rotate=[(0, 0), (1.4, 0), (1.5, 6), (1.7, -3), (1.9, 0)])
    d2.bone("cart", translate=[(2.1, 0, 0), (2.6, -900, 0)])
    d2.event(0.4, "zoom").event(2.0, "zoom")
    anims["lottery_deliver_2"] = d2.data()

    # 3: drops from the sky and bounces three times.
    d3 = Anim(2.6667)
    box_on(d3)
    d3.bone("delivery", translate=[(0, 0, 1600), (0.9, 0, 1600), (1.3, 0, 0), (1.5, 0, 220), (1.7, 0, 0),
                                   (1.85, 0, 90), (2.0, 0, 0), (2.1, 0, 30), (2.2, 0, 0)])
    d3.bone("box", scale=[(1.3, 1.2, 0.8), (1.4, 1), (1.7, 1.12, 0.88), (1.8, 1), (2.0, 1.06, 0.94), (2.1, 1)])
    anims["lottery_deliver_3"] = d3.data()

    # 4: pops up from a burst of light, spinning.
    d4 = Anim(2.6667)
    box_on(d4, 0.6)
    d4.slot("burst", show("burst", 0, 1.6), alpha=[(0, 0), (0.5, 1), (1.0, 1), (1.6, 0)])
    d4.bone("burst", scale=[(0, 0.2), (0.6, 1.2), (1.6, 1.6)])
    d4.bone("delivery", scale=[(0.6, 0), (1.3, 1.15), (1.5, 1)], rotate=[(0.6, -360), (1.3, 0)])
    anims["lottery_deliver_4"] = d4.data()

    tap = Anim()
    box_on(tap)
    tap.bone("box", rotate=[(0, 0), (0.1, 7), (0.2, -7), (0.3, 5), (0.4, -3), (0.5, 0), (1.0, 0)],
             scale=[(0, 1), (0.5, 1.06), (1.0, 1)])
    anims["lottery_box_tap"] = tap.data()

    opened = Anim(1.2)
    box_on(opened)
    opened.slot("burst", show("burst", 0.15), alpha=[(0.15, 0), (0.35, 1), (1.2, 0.4)])
    opened.bone("burst", scale=[(0.15, 0.3), (0.5, 1.3), (1.2, 1.5)])
    opened.bone("box", scale=[(0, 1), (0.1, 1.15, 0.85), (0.2, 0.95, 1.08), (0.3, 1)])
    opened.bone("lid", translate=[(0.1, 0, 0), (0.5, 160, 420), (0.9, 320, 200)], rotate=[(0.1, 0), (0.9, -200)])
    opened.slot("lid", show("lid", 0, 0.9))
    for i, name in enumerate(stars):
        a = math.radians(20 + i * 140 / (len(stars) - 1))
        opened.slot(name, show("star", 0.2), alpha=[(0.2, 1), (0.9, 1), (1.2, 0)])
        opened.bone(name, translate=[(0.2, 0, 80), (0.8, 420 * math.cos(a), 80 + 380 * math.sin(a))],
                    rotate=[(0.2, 0), (1.2, 180)], scale=[(0.2, 0.3), (0.6, 1.2), (1.2, 0.8)])
    anims["lottery_box_open"] = opened.data()

    return {"bones": bones, "slots": slots, "skins": {"default": skin}, "animations": anims,
            "events": {"zoom": {}}}


# ---------------------------------------------------------------- coins

def coin_module():
    class Module:
        __name__ = "coin_get"

        @staticmethod
        def parts():
            return {"coin": coin_picture(), "sparkle": sparkle_picture(), "star": star(P.SUN[0], 70, 6)}

        @staticmethod
        def skeleton():
            return coin_skeleton()
    return Module


COINS = 6
TARGET = (447, 1147)


def coin_skeleton():
    bones, slots, skin = [], [], {}
    get = Anim(1.3)
    ad = Anim(2.0)
    for i in range(COINS):
        name = "coin_%d" % i
        bones.append(bone(name))
        slots.append(slot(name, name))
        skin[name] = {"coin": attachment("coin")}
        a = math.radians(i * 360 / COINS + 15)
        ox, oy = 110 * math.cos(a), 110 * math.sin(a)
        start = 0.35 + i * 0.05
        get.slot(name, show("coin", 0, 1.05), alpha=[(0, 1), (0.95, 1), (1.05, 0)])
        get.bone(name, translate=[(0, 0, 0), (0.2, ox, oy), (start, ox, oy), (start + 0.5, TARGET[0], TARGET[1])],
                 scale=[(0, 0.4), (0.2, 1.1), (start, 1), (start + 0.5, 0.6)])
    for i in range(8):
        name = "bonus_%d" % i
        bones.append(bone(name))
        slots.append(slot(name, name))
        region = "star" if i % 2 else "sparkle"
        skin[name] = {region: attachment(region)}
        a = math.radians(i * 45)
        ad.slot(name, show(region, 0.05 * i), alpha=[(0.05 * i, 1), (1.4, 1), (2.0, 0)])
        ad.bone(name, translate=[(0, 0, 0), (0.5, 170 * math.cos(a), 170 * math.sin(a)),
                                 (2.0, 220 * math.cos(a), 220 * math.sin(a))],
                rotate=[(0, 0), (2.0, 270)], scale=[(0, 0.2), (0.5, 1.2), (1.0, 0.9), (1.5, 1.2), (2.0, 0.6)])
    return {"bones": bones, "slots": slots, "skins": {"default": skin},
            "animations": {"coin_get": get.data(), "coin_ad": ad.data()}}


def main():
    write_skeleton(os.path.join(SPINE, "lottery"), [lottery_module()])
    write_skeleton(os.path.join(SPINE, "coin_get"), [coin_module()])


if __name__ == "__main__":
    main()
