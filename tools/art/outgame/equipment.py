"""The 34 pieces of gym equipment: number, room, where they stand and how they look.

Room 1 holds objects 1 to 16 (groups 1 to 4), room 2 objects 17 to 34 (groups 5 to 8).
Objects 1, 5 and 17 are pairs drawn as two identical pictures ("ob%d_1", "ob%d_2"). A
position is the picture's bottom centre in the room (design units of 1080 x 1920); the
game moves the wall-hung ones (10, 14, 19, 22, 24, 26, 32, 33) relative to the wall or to
the piece they hang on or stand on. Each drawing is a function of an artkit.Svg.
"""
import math
from collections import namedtuple

import palette as P

Item = namedtuple("Item", "number name room size positions draw")
TWO_IMAGE = (1, 5, 17)

M, ML, MS = P.METAL
R, RL, RS = P.RUBBER


def _dumbbell(s, x, y, w, colour):
    s.rect(x, y + 6, w, 8, rx=4, fill=ML)
    for dx in (0, w - 16):
        s.rect(x + dx, y, 16, 20, rx=5, fill=colour)


def dumbbell_rack(s):
    s.rect(20, 40, 16, 120, fill=MS)
    s.rect(184, 40, 16, 120, fill=MS)
    for i, y in enumerate((40, 88)):
        s.rect(14, y, 192, 12, rx=6, fill=M)
        for j in range(3):
            _dumbbell(s, 30 + j * 58, y - 22, 50, [P.SKY[0], P.BERRY[0], P.LEAF[0]][(i + j) % 3])
    s.rect(8, 156, 204, 10, rx=5, fill=R)


def bench(s):
    s.rect(40, 90, 16, 80, fill=MS)
    s.rect(214, 90, 16, 80, fill=MS)
    s.rect(20, 160, 56, 12, rx=6, fill=R)
    s.rect(194, 160, 56, 12, rx=6, fill=R)
    s.rect(10, 60, 250, 36, rx=16, fill=P.CHERRY[0])
    s.rect(22, 64, 226, 10, rx=5, fill=P.CHERRY[1], outline=False)


def squat_rack(s):
    for x in (30, 190):
        s.rect(x, 20, 20, 390, fill=M)
    s.rect(20, 20, 200, 18, rx=6, fill=MS)
    s.rect(10, 400, 220, 16, rx=6, fill=R)
    s.rect(0, 150, 240, 10, rx=5, fill=ML)
    for x in (4, 200):
        s.rect(x, 118, 36, 74, rx=8, fill=R)
        s.rect(x + 8, 124, 8, 62, rx=4, fill=RL, outline=False)


def yoga_mats(s):
    colours = [P.TEAL, P.GRAPE, P.BERRY]
    for i, c in enumerate(colours):
        x = 20 + i * 62
        s.rect(x, 30, 56, 150, rx=26, fill=c[0])
        s.ellipse(x + 28, 38, 26, 12, fill=c[1])
        s.circle(x + 28, 38, 5, fill=c[2], outline=False)
    s.rect(10, 172, 200, 12, rx=6, fill=MS)


def speaker(s):
    s.rect(10, 10, 120, 290, rx=14, fill=R)
    for cy, r in ((80, 40), (200, 52)):
        s.circle(70, cy, r, fill=RS)
        s.circle(70, cy, r * 0.45, fill=M)
    s.rect(30, 274, 80, 10, rx=5, fill=P.GRAPE[1], outline=False)


def treadmill(s):
    s.polygon([(30, 200), (300, 200), (330, 170), (60, 170)], fill=R)
    s.rect(40, 150, 280, 30, rx=14, fill=RL)
    s.rect(30, 176, 300, 28, rx=12, fill=M)
    s.rect(250, 20, 16, 160, fill=MS)
    s.rect(210, 10, 110, 42, rx=10, fill=P.SKY[0])
    s.rect(226, 20, 60, 18, rx=4, fill=P.TEAL[1])
    s.path("M 258 60 L 200 90", fill="none", stroke_width=10)


def bike(s):
    s.circle(60, 170, 40, fill=R)
    s.circle(60, 170, 14, fill=M)
    s.path("M 60 170 L 120 60 L 200 150 Z", fill="none", stroke=P.ORANGE[2], stroke_width=16)
    s.rect(90, 40, 70, 20, rx=10, fill=R)
    s.path("M 200 150 L 210 40", fill="none", stroke=MS, stroke_width=14)
    s.rect(190, 26, 60, 16, rx=8, fill=R)
    s.rect(10, 204, 230, 14, rx=7, fill=MS)


def kettlebells(s):
    for i, (x, r, c) in enumerate(((40, 32, P.SKY), (118, 40, P.ORANGE), (206, 46, P.GRAPE))):
        s.path("M %g %g a %g %g 0 0 1 %g 0" % (x - r * 0.6, 150 - r * 1.2, r * 0.6, r * 0.7, r * 1.2),
               fill="none", stroke_width=12)
        s.circle(x, 150 - r * 0.6 + 20, r, fill=c[0])
        s.rect(x - r * 0.5, 150 - r * 0.6 + 4, r * 0.5, 10, rx=5, fill=c[1], outline=False)


def medicine_balls(s):
    for x, y, r, c in ((60, 120, 52, P.CHERRY), (160, 130, 44, P.LEAF), (112, 54, 42, P.SUN)):
        s.circle(x, y, r, fill=c[0])
        s.path("M %g %g Q %g %g %g %g" % (x - r, y, x, y - r * 0.5, x + r, y), fill="none", stroke_width=5)
        s.circle(x - r * 0.4, y - r * 0.4, r * 0.2, fill=c[1], outline=False)


def protein_jars(s):
    for i, (x, h, c) in enumerate(((20, 110, P.ORANGE), (90, 140, P.TEAL), (160, 96, P.BERRY))):
        s.rect(x, 150 - h, 60, h, rx=12, fill=c[0])
        s.rect(x - 4, 150 - h - 16, 68, 22, rx=6, fill=P.INK_SOFT)
        s.rect(x + 10, 150 - h * 0.6, 40, 26, rx=6, fill=P.WHITE)


def swiss_ball(s):
    s.ellipse(90, 188, 70, 12, fill=P.SHADOW, outline=False, opacity=0.2)
    s.circle(90, 100, 86, fill=P.GRAPE[0])
    s.path("M 20 70 Q 90 120 168 78", fill="none", stroke=P.GRAPE[2], stroke_width=8)
    s.circle(56, 58, 20, fill=P.GRAPE[1], outline=False)


def rowing_machine(s):
    s.rect(20, 120, 320, 20, rx=10, fill=M)
    s.rect(300, 40, 60, 100, rx=20, fill=R)
    s.circle(330, 90, 26, fill=P.SKY[0])
    s.rect(120, 96, 70, 26, rx=10, fill=P.CHERRY[0])
    s.rect(20, 136, 30, 24, fill=MS)
    s.rect(320, 136, 30, 24, fill=MS)
    s.path("M 300 80 L 240 100", fill="none", stroke=R, stroke_width=8)


def pullup_bar(s):
    s.rect(20, 10, 30, 90, rx=6, fill=MS)
    s.rect(310, 10, 30, 90, rx=6, fill=MS)
    s.rect(30, 60, 300, 18, rx=9, fill=M)
    for x in (110, 250):
        s.rect(x, 56, 20, 26, rx=6, fill=R)


def towels(s):
    for i, (x, c) in enumerate(((10, P.TEAL), (120, P.SUN), (230, P.BERRY))):
        s.rect(x, 0, 90, 108, rx=10, fill=c[0])
        s.rect(x, 80, 90, 12, fill=c[1], outline=False)


def plates(s):
    for i, (r, c) in enumerate(((90, R), (76, P.CHERRY[0]), (62, P.SKY[0]))):
        y = 190 - i * 34
        s.ellipse(100, y - 12, r, 24, fill=c)
        s.ellipse(100, y - 16, r, 22, fill=c)
        s.ellipse(100, y - 18, 14, 6, fill=MS)


def punching_bag(s):
    s.rect(50, 0, 8, 40, fill=MS)
    s.rect(14, 30, 80, 250, rx=30, fill=P.CHERRY[0])
    s.rect(14, 70, 80, 16, fill=P.CHERRY[2], outline=False)
    s.rect(14, 230, 80, 16, fill=P.CHERRY[2], outline=False)
    s.rect(26, 50, 14, 200, rx=7, fill=P.CHERRY[1], outline=False)
    s.rect(6, 286, 96, 14, rx=7, fill=MS)


def plyo_box(s):
    s.polygon([(20, 60), (150, 60), (180, 30), (50, 30)], fill=P.ORANGE[1])
    s.rect(20, 60, 130, 120, fill=P.ORANGE[0])
    s.polygon([(150, 60), (180, 30), (180, 150), (150, 180)], fill=P.ORANGE[2])
    s.rect(50, 100, 70, 20, rx=10, fill=P.ORANGE[2])


def elliptical(s):
    s.rect(20, 210, 260, 20, rx=10, fill=MS)
    s.ellipse(210, 170, 50, 50, fill=R)
    s.path("M 60 30 L 120 200 M 120 30 L 60 200", fill="none", stroke=P.TEAL[2], stroke_width=14)
    s.rect(40, 180, 90, 16, rx=8, fill=R)
    s.rect(150, 50, 18, 140, fill=M)
    s.rect(130, 30, 70, 34, rx=10, fill=P.TEAL[0])


def bunting(s):
    s.path("M 0 10 Q 200 40 400 10", fill="none", stroke_width=5)
    colours = [P.ORANGE, P.SUN, P.TEAL, P.SKY, P.BERRY, P.LEAF, P.GRAPE]
    for i in range(7):
        x = 20 + i * 54
        y = 10 + 30 * math.sin(math.pi * (x / 400))
        s.polygon([(x, y), (x + 44, y + 2), (x + 22, y + 64)], fill=colours[i][0])


def cable_machine(s):
    s.rect(20, 10, 24, 360, fill=M)
    s.rect(190, 10, 24, 360, fill=M)
    s.rect(10, 10, 214, 24, rx=8, fill=MS)
    s.rect(90, 120, 56, 200, rx=8, fill=R)
    for i in range(6):
        s.rect(94, 130 + i * 32, 48, 22, rx=4, fill=RL, outline=False)
    s.path("M 118 34 L 118 120", fill="none", stroke_width=4)
    s.rect(0, 366, 234, 18, rx=8, fill=R)


def lockers(s):
    s.rect(10, 10, 220, 436, rx=10, fill=P.SKY[0])
    for x in (10, 120):
        s.rect(x, 10, 110, 436, fill=P.SKY[0])
        for y in (60, 80, 100):
            s.rect(x + 30, y, 50, 8, rx=4, fill=P.SKY[2], outline=False)
        s.rect(x + 86, 220, 10, 40, rx=5, fill=M)


def mirror(s):
    s.rect(10, 10, 300, 200, rx=20, fill=P.WHITE)
    s.rect(26, 26, 268, 168, rx=12, fill=P.WALL_ROOM1[1])
    s.path("M 60 170 L 150 40 M 110 170 L 190 60", fill="none", stroke=P.WHITE, stroke_width=16,
           stroke_linecap="round")


def stepper(s):
    s.rect(20, 130, 200, 26, rx=10, fill=R)
    s.polygon([(40, 130), (100, 80), (140, 80), (100, 130)], fill=M)
    s.polygon([(200, 130), (140, 90), (110, 90), (150, 130)], fill=MS)
    s.rect(104, 10, 18, 80, fill=M)
    s.rect(70, 0, 86, 20, rx=10, fill=R)


def pennant(s):
    s.rect(10, 0, 8, 200, fill=MS)
    s.polygon([(18, 10), (220, 50), (18, 110)], fill=P.CHERRY[0])
    s.circle(80, 60, 22, fill=P.SUN[0])


def smith_machine(s):
    for x in (20, 250):
        s.rect(x, 10, 22, 400, fill=M)
    s.rect(10, 10, 272, 22, rx=8, fill=MS)
    s.rect(0, 180, 292, 14, rx=7, fill=ML)
    for x in (0, 252):
        s.rect(x, 146, 40, 82, rx=8, fill=P.GRAPE[0])
    s.rect(0, 404, 292, 18, rx=8, fill=R)


def band_rack(s):
    s.rect(0, 110, 260, 16, rx=8, fill=MS)
    for i, c in enumerate((P.LEAF, P.SUN, P.CHERRY, P.SKY)):
        x = 30 + i * 60
        s.path("M %d 118 q -20 -60 0 -100 q 20 40 0 100" % x, fill="none", stroke=c[0], stroke_width=12)


def abs_bench(s):
    s.polygon([(20, 170), (250, 90), (262, 116), (32, 196)], fill=P.TEAL[0])
    s.rect(40, 190, 16, 40, fill=MS)
    s.rect(220, 110, 16, 120, fill=MS)
    s.rect(10, 226, 260, 12, rx=6, fill=R)
    s.circle(262, 96, 18, fill=R)


def foam_rollers(s):
    for i, c in enumerate((P.SKY, P.LEAF, P.BERRY)):
        y = 110 - i * 44
        s.rect(10 + i * 16, y, 180, 44, rx=22, fill=c[0])
        s.ellipse(10 + i * 16 + 180, y + 22, 14, 22, fill=c[2])


def spin_bike(s):
    s.circle(190, 150, 56, fill=M)
    s.circle(190, 150, 18, fill=MS)
    s.path("M 70 60 L 110 190 L 190 150 L 180 40", fill="none", stroke=P.CHERRY[0], stroke_width=16)
    s.rect(44, 40, 60, 18, rx=9, fill=R)
    s.rect(160, 24, 60, 18, rx=9, fill=R)
    s.rect(40, 200, 200, 16, rx=8, fill=R)


def boxing_gloves(s):
    for x, c in ((20, P.CHERRY), (120, P.SKY)):
        s.rect(x, 30, 90, 110, rx=40, fill=c[0])
        s.rect(x + 10, 130, 70, 40, rx=8, fill=P.WHITE)
        s.ellipse(x + 24, 80, 16, 28, fill=c[1], outline=False)
    s.path("M 64 30 Q 110 -10 164 30", fill="none", stroke_width=5)


def trampoline(s):
    s.ellipse(150, 60, 140, 36, fill=P.GRAPE[0])
    s.ellipse(150, 60, 110, 24, fill=R)
    for x in (40, 110, 190, 260):
        s.rect(x, 80, 12, 90, fill=MS)


def trophy(s):
    s.path("M 40 20 L 140 20 L 130 90 Q 90 120 50 90 Z", fill=P.SUN[0])
    s.path("M 40 30 Q 0 40 40 80 M 140 30 Q 180 40 140 80", fill="none", stroke=P.SUN[2], stroke_width=10)
    s.rect(80, 100, 20, 30, fill=P.SUN[2])
    s.rect(50, 126, 80, 24, rx=6, fill=P.INK_SOFT)
    s.circle(90, 54, 14, fill=P.SUN[1], outline=False)


def wall_bars(s):
    s.rect(10, 0, 20, 300, fill=P.FLOOR[2])
    s.rect(230, 0, 20, 300, fill=P.FLOOR[2])
    for i in range(8):
        s.rect(24, 20 + i * 36, 212, 12, rx=6, fill=P.FLOOR[0])


def ab_wheel(s):
    s.circle(80, 80, 60, fill=P.ORANGE[0])
    s.circle(80, 80, 22, fill=R)
    s.rect(0, 72, 160, 16, rx=8, fill=MS)
    s.rect(-2, 66, 30, 28, rx=8, fill=R)
    s.rect(132, 66, 30, 28, rx=8, fill=R)


def _(number, name, room, size, positions, draw):
    return Item(number, name, room, size, positions, draw)


EQUIPMENT = [
    # Room 1: group 1
    _(1, "dumbbell racks", 1, (220, 176), [(150, 340), (930, 340)], dumbbell_rack),
    _(2, "weight bench", 1, (270, 180), [(230, 640)], bench),
    _(3, "squat rack", 1, (240, 426), [(160, 1000)], squat_rack),
    _(4, "rolled yoga mats", 1, (220, 190), [(900, 640)], yoga_mats),
    # group 2
    _(5, "speakers", 1, (140, 310), [(50, 1060), (1030, 1060)], speaker),
    _(6, "treadmill", 1, (340, 214), [(390, 1020)], treadmill),
    _(7, "exercise bike", 1, (260, 228), [(680, 1010)], bike),
    _(8, "kettlebells", 1, (260, 170), [(330, 440)], kettlebells),
    # group 3
    _(9, "medicine balls", 1, (220, 180), [(760, 440)], medicine_balls),
    _(10, "protein jars", 1, (230, 156), [(880, 1240)], protein_jars),
    _(11, "exercise ball", 1, (180, 200), [(960, 820)], swiss_ball),
    _(12, "rowing machine", 1, (370, 166), [(210, 860)], rowing_machine),
    # group 4
    _(13, "pull-up bar", 1, (360, 110), [(480, 1580)], pullup_bar),
    _(14, "towels", 1, (330, 112), [(640, 1256)], towels),
    _(15, "weight plates", 1, (200, 200), [(80, 560)], plates),
    _(16, "punching bag", 1, (108, 306), [(1010, 480)], punching_bag),
    # Room 2: group 5
    _(17, "plyo boxes", 2, (200, 190), [(150, 360), (930, 360)], plyo_box),
    _(18, "elliptical trainer", 2, (300, 240), [(220, 660)], elliptical),
    _(19, "bunting", 2, (410, 110), [(540, 1794)], bunting),
    _(20, "cable machine", 2, (240, 390), [(390, 1010)], cable_machine),
    # group 6
    _(21, "lockers", 2, (240, 456), [(940, 1000)], lockers),
    _(22, "wall mirror", 2, (320, 220), [(560, 1477)], mirror),
    _(23, "stepper", 2, (240, 160), [(880, 640)], stepper),
    _(24, "pennant", 2, (230, 210), [(170, 1635)], pennant),
    # group 7
    _(25, "smith machine", 2, (300, 426), [(140, 1000)], smith_machine),
    _(26, "resistance band rack", 2, (270, 180), [(860, 1563)], band_rack),
    _(27, "sit-up bench", 2, (290, 244), [(700, 1010)], abs_bench),
    _(28, "foam rollers", 2, (240, 160), [(330, 440)], foam_rollers),
    _(29, "spin bike", 2, (260, 222), [(220, 860)], spin_bike),
    # group 8
    _(30, "boxing gloves", 2, (230, 180), [(760, 440)], boxing_gloves),
    _(31, "trampoline", 2, (300, 176), [(960, 820)], trampoline),
    _(32, "trophy", 2, (180, 156), [(940, 1446)], trophy),
    _(33, "wall bars", 2, (260, 306), [(350, 1392)], wall_bars),
    _(34, "ab wheel", 2, (170, 150), [(80, 560)], ab_wheel),
]
