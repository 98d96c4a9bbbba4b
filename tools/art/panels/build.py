#!/usr/bin/env python3
"""Pictures of the play screen's panels: pause, continue ring, completion, upgrade,
graduation, photo screen, new member, hint and skip pop-ups, and code/icon_hint.png.

Writes res/ui/panels/*.png and res/code/icon_hint.png. Run: python3 tools/art/panels/build.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

import palette as P  # noqa: E402
from artkit import Svg, render  # noqa: E402

RES = os.path.normpath(os.path.join(HERE, "..", "..", "..", "res"))
OUT = os.path.join(RES, "ui", "panels")


def save(svg, name):
    render(svg, os.path.join(OUT, name))


def button(w, h, hue, icon=None):
    """A rounded push button lit from the top left; icon: None, "video", "coin" or "hint"."""
    s = Svg(w, h)
    r = h / 2 - 6
    s.rect(3, 12, w - 6, h - 15, rx=r, outline=False, fill=P.SHADOW, opacity=0.25)
    s.rect(3, 3, w - 6, h - 15, rx=r, fill=hue[2])
    s.rect(3, 3, w - 6, h - 27, rx=r, outline=False, fill=hue[0])
    s.rect(24, 14, w - 48, (h - 27) * 0.28, rx=(h - 27) * 0.14, outline=False, fill=hue[1], opacity=0.8)
    s.rect(3, 3, w - 6, h - 15, rx=r, fill="none")
    if icon == "video":
        cx, cy = 64, (h - 12) / 2
        s.rect(cx - 34, cy - 24, 68, 48, rx=12, fill=P.WHITE)
        s.polygon([(cx - 9, cy - 13), (cx - 9, cy + 13), (cx + 14, cy)], outline=False, fill=hue[2])
    return s


def coin(size):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c + 3, c - 6, outline=False, fill=P.SHADOW, opacity=0.2)
    s.circle(c, c, c - 6, fill=P.SUN[2])
    s.circle(c, c - 2, c - 14, outline=False, fill=P.SUN[0])
    s.rect(c - size * 0.07, c - size * 0.22, size * 0.14, size * 0.40, rx=size * 0.06, outline=False,
           fill=P.SUN[1])
    s.circle(c, c, c - 6, fill="none")
    return s


def card(w, h, fill=P.PAPER, border=P.MIST):
    s = Svg(w, h)
    s.rect(6, 18, w - 12, h - 24, rx=48, outline=False, fill=P.SHADOW, opacity=0.25)
    s.rect(6, 6, w - 12, h - 24, rx=48, fill=fill)
    s.rect(24, 24, w - 48, h - 60, rx=36, outline=False, fill="none", stroke=border, stroke_width=6)
    return s


def hint_bulb(s, cx, cy, k):
    """A light bulb (the hint) of height about 100 * k centred on (cx, cy)."""
    s.circle(cx, cy - 12 * k, 36 * k, fill=P.SUN[0])
    s.circle(cx - 12 * k, cy - 24 * k, 10 * k, outline=False, fill=P.SUN[1])
    s.rect(cx - 18 * k, cy + 20 * k, 36 * k, 26 * k, rx=8 * k, fill=P.METAL[0])
    s.line(cx - 18 * k, cy + 33 * k, cx + 18 * k, cy + 33 * k, stroke_width=4 * k)
    for a in (-50, -90, -130):
        x1 = cx + math.cos(math.radians(a)) * 48 * k
        y1 = cy - 12 * k + math.sin(math.radians(a)) * 48 * k
        x2 = cx + math.cos(math.radians(a)) * 62 * k
        y2 = cy - 12 * k + math.sin(math.radians(a)) * 62 * k
        s.line(x1, y1, x2, y2, stroke=P.SUN[2], stroke_width=6 * k)


def hint_button():
    # 177 x 167: the highlight effect plays at its centre (88.5, 83.5).
    s = Svg(177, 167)
    s.circle(88.5, 90, 74, outline=False, fill=P.SHADOW, opacity=0.25)
    s.circle(88.5, 83.5, 74, fill=P.GRAPE[2])
    s.circle(88.5, 79, 66, outline=False, fill=P.GRAPE[0])
    s.ellipse(68, 45, 28, 14, outline=False, fill=P.GRAPE[1], opacity=0.8)
    hint_bulb(s, 62, 92, 0.62)
    return s


def icon_hint():
    s = Svg(120, 120)
    hint_bulb(s, 60, 64, 1.0)
    return s


RING_CENTRE = 264  # pixels below the light's top edge; the layout's anchor puts the pivot there


def light(on):
    # One light of the continue ring: an arc segment between radii 200 and 260.
    w, h = 116, 74
    s = Svg(w, h)
    r_out, r_in = 260, 200
    half = math.radians(11.5)
    cx, cy = w / 2, RING_CENTRE  # ring centre below the picture
    pts_o = [(cx + r_out * math.sin(a), cy - r_out * math.cos(a)) for a in (-half, half)]
    pts_i = [(cx + r_in * math.sin(a), cy - r_in * math.cos(a)) for a in (half, -half)]
    d = "M %g %g A %g %g 0 0 1 %g %g L %g %g A %g %g 0 0 0 %g %g Z" % (
        pts_o[0][0], pts_o[0][1], r_out, r_out, pts_o[1][0], pts_o[1][1],
        pts_i[0][0], pts_i[0][1], r_in, r_in, pts_i[1][0], pts_i[1][1])
    s.path(d, fill=P.SUN[0] if on else P.INK_SOFT, stroke_width=5)
    if on:
        s.path(d, outline=False, fill=P.SUN[1], opacity=0.5, transform="translate(0,-6) scale(1,0.9)")
    return s


def wall_tile():
    # 153 wide: the wall is tiled by clones 153 apart; 1425 high above a 495 floor.
    s = Svg(153, 1425)
    s.rect(0, 0, 153, 1425, outline=False, fill=P.WALL_ROOM1[0])
    s.rect(0, 0, 12, 1425, outline=False, fill=P.WALL_ROOM1[1])
    s.rect(141, 0, 12, 1425, outline=False, fill=P.WALL_ROOM1[2], opacity=0.6)
    s.rect(0, 1335, 153, 90, outline=False, fill=P.WALL_ROOM1[2])
    s.rect(0, 1335, 153, 12, outline=False, fill=P.INK, opacity=0.25)
    return s


def ground():
    s = Svg(1080, 495)
    s.rect(0, 0, 1080, 495, outline=False, fill=P.FLOOR[0])
    for i in range(6):
        y = 40 + i * 80
        s.rect(0, y, 1080, 6, outline=False, fill=P.FLOOR[2], opacity=0.6)
    s.rect(0, 0, 1080, 20, outline=False, fill=P.FLOOR[1])
    return s


def poster():
    # Upgrade backdrop object: a dumbbell sign on the wall.
    s = Svg(520, 260)
    s.rect(6, 6, 508, 248, rx=30, fill=P.ORANGE[0])
    s.rect(26, 26, 468, 208, rx=20, outline=False, fill=P.ORANGE[1], opacity=0.5)
    s.rect(150, 116, 220, 28, rx=10, fill=P.METAL[0])
    for x in (110, 370):
        s.rect(x, 70, 40, 120, rx=12, fill=P.RUBBER[0])
    for x in (80, 420):
        s.rect(x, 90, 26, 80, rx=10, fill=P.RUBBER[1])
    return s


def trophy():
    s = Svg(260, 320)
    s.rect(70, 250, 120, 56, rx=10, fill=P.RUBBER[0])
    s.rect(110, 190, 40, 64, fill=P.SUN[2])
    s.path("M 40 30 L 220 30 Q 220 200 130 200 Q 40 200 40 30 Z", fill=P.SUN[0])
    s.path("M 40 50 Q 0 50 10 100 Q 20 140 60 140", fill="none", stroke_width=12, stroke=P.SUN[2])
    s.path("M 220 50 Q 260 50 250 100 Q 240 140 200 140", fill="none", stroke_width=12, stroke=P.SUN[2])
    s.rect(70, 50, 24, 90, rx=10, outline=False, fill=P.SUN[1])
    return s


def banner():
    s = Svg(900, 200)
    s.polygon([(0, 40), (120, 40), (90, 110), (120, 180), (0, 180)], fill=P.CHERRY[2])
    s.polygon([(900, 40), (780, 40), (810, 110), (780, 180), (900, 180)], fill=P.CHERRY[2])
    s.rect(80, 10, 740, 150, rx=20, fill=P.CHERRY[0])
    s.rect(100, 24, 700, 30, rx=14, outline=False, fill=P.CHERRY[1], opacity=0.7)
    for i in range(7):
        s.circle(170 + i * 93, 120, 14, outline=False, fill=P.SUN[0])
    return s


def confetti():
    s = Svg(1000, 300)
    hues = [P.SKY, P.BERRY, P.LEAF, P.SUN, P.GRAPE, P.ORANGE]
    for i in range(36):
        x = 20 + (i * 137) % 960
        y = 20 + (i * 71) % 260
        hue = hues[i % len(hues)]
        s.rect(x, y, 22, 12, rx=4, outline=False, fill=hue[0],
               transform="rotate(%d %d %d)" % ((i * 47) % 180, x + 11, y + 6))
    return s


def podium():
    s = Svg(640, 180)
    s.rect(6, 40, 628, 134, rx=16, fill=P.SKY[2])
    s.rect(6, 6, 628, 60, rx=16, fill=P.SKY[0])
    s.rect(30, 16, 580, 16, rx=8, outline=False, fill=P.SKY[1])
    return s


def talk_bubble():
    s = Svg(820, 330)
    s.rect(6, 6, 808, 250, rx=60, fill=P.WHITE)
    s.polygon([(380, 250), (440, 250), (400, 320)], fill=P.WHITE)
    s.rect(380, 240, 62, 18, outline=False, fill=P.WHITE)
    return s


def door():
    s = Svg(420, 760)
    s.rect(6, 6, 408, 754, rx=20, fill=P.FLOOR[2])
    s.rect(40, 40, 340, 720, rx=10, fill=P.INK_SOFT)
    s.rect(60, 60, 300, 700, outline=False, fill=P.INK, opacity=0.7)
    s.rect(150, 120, 120, 160, rx=60, fill=P.SKY[1], opacity=0.6)
    return s


def sns_top():
    s = Svg(1080, 200)
    s.rect(0, 0, 1080, 200, outline=False, fill=P.WHITE)
    s.rect(0, 194, 1080, 6, outline=False, fill=P.MIST)
    return s


def camera_icon():
    s = Svg(120, 100)
    s.rect(6, 20, 108, 74, rx=18, fill=P.BERRY[0])
    s.rect(36, 8, 48, 20, rx=6, fill=P.BERRY[2])
    s.circle(60, 57, 24, fill=P.WHITE)
    s.circle(60, 57, 12, outline=False, fill=P.BERRY[2])
    return s


def dots_icon():
    s = Svg(40, 100)
    for y in (22, 50, 78):
        s.circle(20, y, 9, outline=False, fill=P.INK)
    return s


def photo_frame():
    s = Svg(1000, 1000)
    s.rect(0, 0, 1000, 1000, outline=False, fill=P.WALL_ROOM2[0])
    s.rect(0, 700, 1000, 300, outline=False, fill=P.FLOOR[0])
    s.rect(0, 700, 1000, 16, outline=False, fill=P.FLOOR[1])
    for i in range(8):
        s.circle(60 + i * 125, 110, 22, outline=False, fill=P.WHITE, opacity=0.5)
    return s


def bar(fill):
    s = Svg(760, 56)
    if fill:
        s.rect(0, 0, 760, 56, rx=28, outline=False, fill=P.LEAF[0])
        s.rect(14, 8, 732, 14, rx=7, outline=False, fill=P.LEAF[1])
    else:
        s.rect(3, 3, 754, 50, rx=25, fill=P.INK_SOFT)
    return s


def progress_frame():
    s = Svg(820, 110)
    s.rect(6, 6, 808, 98, rx=49, fill=P.PAPER)
    return s


def gold_counter():
    s = Svg(300, 100)
    s.rect(40, 14, 254, 72, rx=36, fill=P.INK_SOFT)
    s.add(coin(100).inner().replace("<svg", "<g"))
    return s


def main():
    os.makedirs(OUT, exist_ok=True)
    save(button(560, 170, P.TEAL), "btn_teal.png")
    save(button(560, 170, P.ORANGE), "btn_orange.png")
    save(button(620, 190, P.ORANGE, icon="video"), "btn_video.png")
    save(button(560, 170, P.TEAL, icon="video"), "btn_video_teal.png")
    save(button(360, 360, P.TEAL), "btn_round.png")
    close = Svg(110, 110)
    close.circle(55, 55, 48, fill=P.CHERRY[0])
    close.line(36, 36, 74, 74, stroke=P.WHITE, stroke_width=12)
    close.line(74, 36, 36, 74, stroke=P.WHITE, stroke_width=12)
    save(close, "btn_close.png")
    save(hint_button(), "btn_hint.png")
    render(icon_hint(), os.path.join(RES, "code", "icon_hint.png"))
    save(light(False), "ring_off.png")
    save(light(True), "ring_on.png")
    save(card(900, 700), "card.png")
    save(card(1002, 520, fill=P.INK_SOFT, border=P.GRAPE[0]), "box_trivia.png")
    pause = Svg(1080, 640)
    pause.rect(0, 0, 1080, 640, outline=False, fill=P.INK, opacity=0.92)
    pause.rect(0, 0, 1080, 10, outline=False, fill=P.ORANGE[0])
    pause.rect(0, 630, 1080, 10, outline=False, fill=P.ORANGE[0])
    save(pause, "pause_bar.png")
    save(coin(110), "coin.png")
    save(gold_counter(), "gold_counter.png")
    save(bar(False), "bar_bg.png")
    save(bar(True), "bar_fill.png")
    save(progress_frame(), "bar_frame.png")
    save(wall_tile(), "wall_tile.png")
    save(ground(), "ground.png")
    save(poster(), "poster.png")
    save(trophy(), "trophy.png")
    save(banner(), "banner.png")
    save(confetti(), "confetti.png")
    save(talk_bubble(), "talk_bubble.png")
    save(door(), "door.png")
    save(sns_top(), "sns_top.png")
    save(camera_icon(), "icon_camera.png")
    save(dots_icon(), "icon_more.png")
    save(photo_frame(), "photo.png")
    save(button(606, 182, P.TEAL), "btn_teal_wide.png")
    plain = Svg(64, 64)
    plain.rect(0, 0, 64, 64, outline=False, fill=P.WALL_ROOM2[0])
    save(plain, "wall_plain.png")
    save(podium(), "podium.png")
    print("wrote res/ui/panels/*.png and res/code/icon_hint.png")


if __name__ == "__main__":
    main()
