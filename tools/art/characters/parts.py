"""The characters' pictures as SVG: limb segments and torso pieces for eight muscle grades
per body type, heads, ears and every face feature variant, and the trainer's outfit.

Limb segments are drawn lying along +x (the bone's axis), from the joint at the left edge;
everything else is drawn upright around its own centre. Each function returns an Svg; the
attachment module places it.
"""
import palette
from artkit import Svg

INK = palette.INK
LINE = 5  # outline at skeleton units (the stage shows characters at about 0.7)

# Looks per body type: skin (base, shade), top (base, light, shade), shorts, shoes, build.
BODY_TYPES = {
    1: {"skin": palette.SKINS[1], "top": palette.ORANGE, "shorts": palette.SKY, "shoe": palette.WHITE,
        "limb": 1.0, "belly": 0.0},
    2: {"skin": palette.SKINS[0], "top": palette.TEAL, "shorts": palette.GRAPE, "shoe": palette.SUN[1],
        "limb": 0.78, "belly": 0.0, "waist": 0.5, "head": (0.94, 1.03)},
    3: {"skin": palette.SKINS[3], "top": palette.BERRY, "shorts": (palette.INK_SOFT, "#6a6482", palette.INK),
        "shoe": palette.WHITE, "limb": 1.12, "belly": 1.0, "head": (1.05, 0.97)},
}
TRAINER = {"skin": palette.SKINS[2], "top": palette.SKY, "shorts": palette.SKY, "shoe": palette.WHITE,
           "limb": 1.0, "belly": 0.0}

# Arm bone x at arm grade 0 for each chest grade (left, right), which the chest's shoulders
# must reach: body type 2 and the others.
ARM_TYPE2 = [(-28.23, 31.55), (-22, 23), (-26, 23), (-36, 35), (-55, 51), (-55, 51), (-61, 60), (-79, 76)]
ARM_OTHER = [(-20.74, 24.17), (-16, 19), (-38.99, 41.68), (-57.84, 53.36), (-64, 67.29), (-91, 87.21),
             (-117, 110), (-115, 113)]
SHOULDER_OFFSET = 52
LEG_X = [(-19.78, 20.67), (-19.78, 27), (-19.78, 27), (-27.59, 29), (-27.59, 29), (-34, 34), (-40, 45), (-54, 54)]


def chest_half_width(body_type, g):
    table = ARM_TYPE2 if body_type == 2 else ARM_OTHER
    left, right = table[g]
    return SHOULDER_OFFSET + (abs(left) + right) / 2 + 4


def limb_width(kind, g, look):
    base = {"upper": (34, 7.0), "fore": (30, 4.6), "thigh": (48, 6.2), "shin": (38, 4.4)}[kind]
    return (base[0] + base[1] * g) * look["limb"]


def _is_dark(colour):
    """True for a deep skin or fabric tone, on which a white shine would read as a stripe."""
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return 0.299 * r + 0.587 * g + 0.114 * b < 110


def _segment(length, w_start, w_mid, w_end, mid_at, fill, shade, light, extra=None, sleeve=None):
    """A rounded muscle segment along +x from x = 0 to `length`."""
    pad = 8 + w_start * 0.4
    h = max(w_start, w_mid, w_end) + 16
    w = length + 2 * pad
    s = Svg(w, h)
    cy = h / 2
    x0, x1, xm = pad, pad + length, pad + length * mid_at
    a, m, e = w_start / 2, w_mid / 2, w_end / 2
    # One closed outline: the joint end is a half ellipse so bent joints never show a gap.
    body = ("M %g %g C %g %g %g %g %g %g C %g %g %g %g %g %g "
            "C %g %g %g %g %g %g C %g %g %g %g %g %g A %g %g 0 0 1 %g %g Z") % (
        x0, cy - a, x0 + (xm - x0) * 0.5, cy - m, xm, cy - m, xm, cy - m,
        xm + (x1 - xm) * 0.6, cy - m, x1, cy - e * 1.1, x1, cy,
        x1, cy + e * 1.1, xm + (x1 - xm) * 0.6, cy + m, xm, cy + m,
        xm - (xm - x0) * 0.5, cy + m, x0 + 2, cy + a, x0, cy + a, a * 0.8, a, x0, cy - a)
    s.path(body, fill=fill, stroke_width=LINE)
    # Shade along the lower side, a light streak along the upper side.
    s.path("M %g %g Q %g %g %g %g" % (x0 + length * 0.15, cy + m * 0.55, xm, cy + m * 0.9, x1 - e * 0.6, cy + e * 0.5),
           outline=False, fill="none", stroke=shade, stroke_width=max(3, m * 0.35), stroke_linecap="round",
           opacity="0.55")
    s.path("M %g %g Q %g %g %g %g" % (x0 + length * 0.2, cy - m * 0.5, xm, cy - m * 0.75, x1 - length * 0.2, cy - e * 0.5),
           outline=False, fill="none", stroke=light, stroke_width=max(2, m * 0.16), stroke_linecap="round",
           opacity="0.35" if _is_dark(fill) else "0.7")
    if sleeve:
        colour, upto, _ = sleeve
        s.define('<clipPath id="%s"><path d="%s"/></clipPath>' % (sleeve[2], body))
        s.rect(0, 0, pad + length * upto, h, outline=False, fill=colour[0], clip_path="url(#%s)" % sleeve[2])
        s.path(body, fill="none", stroke_width=LINE)
        if upto < 1:  # a cuff inside the outline; a sleeve to the joint needs none
            s.line(pad + length * upto, cy - m - 2, pad + length * upto, cy + m + 2, stroke_width=LINE - 1,
                   clip_path="url(#%s)" % sleeve[2])
    if extra:
        extra(s, x0, x1, xm, cy, m)
    return s, pad


def upper_arm(g, look, rid, sleeve=None):
    w = limb_width("upper", g, look)
    skin, shade = look["skin"]

    def bicep(s, x0, x1, xm, cy, m):
        if g >= 2:  # the bicep's edge shows from grade 2, deeper as it grows
            s.path("M %g %g Q %g %g %g %g" % (xm - m * 0.3, cy + m * 0.15, xm + m * 0.5, cy + m * 0.55,
                                               x1 - m * 0.35, cy + m * 0.1),
                   outline=False, fill="none", stroke=INK, stroke_width=3, stroke_linecap="round",
                   opacity="%g" % min(0.9, 0.3 + g * 0.1))
    return _segment(100, w * 1.08, w, w * 0.66, 0.42, skin, shade, "#ffffff", bicep,
                    (sleeve, 1.0, rid + "_clip") if sleeve else None)


def forearm(g, look, rid, sleeve=None):
    w = limb_width("fore", g, look)
    skin, shade = look["skin"]
    return _segment(92, w * 0.8, w, w * 0.66, 0.3, skin, shade, "#ffffff", None,
                    (sleeve, 0.85, rid + "_clip") if sleeve else None)


def hand(g, look):
    r = (19 + g * 1.6) * look["limb"]
    skin, shade = look["skin"]
    size = 2 * r + 16
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c, r, fill=skin, stroke_width=LINE)
    s.path("M %g %g Q %g %g %g %g" % (c - r * 0.5, c + r * 0.55, c, c + r * 0.9, c + r * 0.5, c + r * 0.55),
           outline=False, fill="none", stroke=shade, stroke_width=4, stroke_linecap="round")
    for k in (-0.35, 0.05, 0.45):  # knuckles
        s.line(c + r * 0.25, c + r * k - r * 0.12, c + r * 0.62, c + r * k - r * 0.12, stroke_width=3)
    return s, r


def thigh(g, look, rid):
    w = limb_width("thigh", g, look)
    skin, shade = look["skin"]
    shorts = look["shorts"]

    def quad(s, x0, x1, xm, cy, m):
        if g >= 3:
            s.path("M %g %g Q %g %g %g %g" % (xm, cy - m * 0.2, xm + m * 0.7, cy + m * 0.1, x1 - m * 0.2, cy - m * 0.15),
                   outline=False, fill="none", stroke=INK, stroke_width=3, stroke_linecap="round",
                   opacity="%g" % min(0.85, 0.2 + g * 0.1))
    return _segment(120, w * 0.95, w, w * 0.7, 0.35, skin, shade, "#ffffff", quad, (shorts, 0.42, rid + "_clip"))


def shin(g, look, rid, trousers=None):
    w = limb_width("shin", g, look)
    skin, shade = look["skin"]
    sock = (palette.WHITE, palette.WHITE, palette.MIST)
    s, pad = _segment(112, w * 0.8, w, w * 0.62, 0.3, skin, shade, "#ffffff", None,
                      (trousers, 1.0, rid + "_clip") if trousers else None)
    if not trousers:  # a sock with a stripe above the shoe
        h = s.height
        s.rect(pad + 112 * 0.78, h / 2 - w * 0.36, 112 * 0.22 + 2, w * 0.72, rx=6, fill=sock[0], stroke_width=4)
        s.line(pad + 112 * 0.84, h / 2 - w * 0.3, pad + 112 * 0.84, h / 2 + w * 0.3, stroke=look["top"][0],
               stroke_width=5)
    return s, pad


def shoe(g, look):
    w, h = 76 + g * 2, 36
    s = Svg(w + 12, h + 12)
    x, y = 6, 6
    s.path("M %g %g Q %g %g %g %g L %g %g Q %g %g %g %g Z" % (
        x + 6, y + h, x, y + h * 0.2, x + w * 0.45, y + 2, x + w * 0.9, y + h * 0.45,
        x + w + 2, y + h, x + w * 0.5, y + h), fill=look["shoe"], stroke_width=LINE)
    s.rect(x + 4, y + h - 8, w - 6, 9, rx=4, fill=palette.RUBBER[0], stroke_width=4)
    s.line(x + w * 0.35, y + h * 0.35, x + w * 0.55, y + h * 0.3, stroke_width=3)
    return s


def pth(*cmds):
    """A closed path from (command, numbers...) tuples."""
    return " ".join("%s %s" % (c[0], " ".join("%g" % v for v in c[1:])) for c in cmds) + " Z"


def chest(g, look, body_type, rid):
    """Torso in the top, shoulders at the top edge, waist at the bottom."""
    hw = chest_half_width(body_type, g) if body_type else 86
    height = 200 + g * 3
    waist = hw * look.get("waist", 0.62) + 12 + look["belly"] * 14
    pad = 10
    W, H = 2 * hw + 2 * pad + 30, height + 2 * pad
    s = Svg(W, H)
    cx, top, bot = W / 2, pad, pad + height
    skin, skin_shade = look["skin"]
    top_c, top_l, top_s = look["top"]
    # A soft belly that training turns into abs: round at grade 0, nearly flat at grade 7.
    belly = look["belly"] * (40 - g * 5)
    outline = pth(("M", cx - hw + 2, top + 30), ("Q", cx - hw - 4, top + 4, cx - hw * 0.6, top + 2),
                  ("L", cx + hw * 0.6, top + 2), ("Q", cx + hw + 4, top + 4, cx + hw - 2, top + 30),
                  ("Q", cx + hw * 1.02 + belly * 0.4, top + height * 0.45, cx + waist + belly, bot - 30),
                  ("Q", cx + waist, bot, cx, bot + 6), ("Q", cx - waist, bot, cx - waist - belly, bot - 30),
                  ("Q", cx - hw * 1.02 - belly * 0.4, top + height * 0.45, cx - hw + 2, top + 30))
    # Skin behind the tank top: shoulders and the neckline.
    s.path(outline, fill=skin, stroke_width=LINE)
    neck_w = 34 + g * 2
    strap = 0.42
    dip = top + 52 + g * 2
    tank = pth(("M", cx - hw * strap - 14, top + 4), ("L", cx - neck_w, top + 4),
               ("Q", cx - neck_w * 0.4, dip, cx, dip), ("Q", cx + neck_w * 0.4, dip, cx + neck_w, top + 4),
               ("L", cx + hw * strap + 14, top + 4), ("Q", cx + hw * 0.95, top + 40, cx + hw * 0.78, top + 78),
               ("Q", cx + hw * 0.86 + belly * 0.4, top + height * 0.5, cx + waist + belly, bot - 30),
               ("Q", cx + waist, bot, cx, bot + 6), ("Q", cx - waist, bot, cx - waist - belly, bot - 30),
               ("Q", cx - hw * 0.86 - belly * 0.4, top + height * 0.5, cx - hw * 0.78, top + 78),
               ("Q", cx - hw * 0.95, top + 40, cx - hw * strap - 14, top + 4))
    s.define('<clipPath id="%s_c"><path d="%s"/></clipPath>' % (rid, outline))
    s.group(clip_path="url(#%s_c)" % rid)
    s.path(tank, fill=top_c, stroke_width=LINE)
    # Shade on the right side, light on the left shoulder (lit from the top left).
    s.path("M %g %g Q %g %g %g %g L %g %g Z" % (cx + hw * 0.55, top + 70, cx + hw * 0.9, top + height * 0.5,
                                                cx + waist * 0.8, bot, cx + waist + 40, bot),
           outline=False, fill=top_s, opacity="0.6")
    s.path("M %g %g Q %g %g %g %g" % (cx - hw * 0.6, top + 70, cx - hw * 0.7, top + height * 0.4,
                                       cx - hw * 0.55, top + height * 0.62),
           outline=False, fill="none", stroke=top_l, stroke_width=8, stroke_linecap="round")
    s.end()
    # Pecs: two curves under the neckline, growing with the grade.
    pec_w = hw * 0.42 + g * 2
    pec_y = top + 70 + g * 4
    depth = 10 + g * 3.5
    for side in (-1, 1):
        x_in, x_out = cx + side * 6, cx + side * (6 + pec_w)
        s.path("M %g %g Q %g %g %g %g" % (x_in, pec_y - 14, (x_in + x_out) / 2, pec_y + depth, x_out, pec_y - 4),
               outline=False, fill="none", stroke=INK, stroke_width=3.5, stroke_linecap="round",
               opacity="%g" % min(0.85, 0.35 + g * 0.07))
    if g >= (6 if look["belly"] else 4):  # abs through the top once the chest is big
        for row in range(3):
            y = pec_y + 28 + row * 24
            for side in (-1, 1):
                s.path("M %g %g q %g %g %g %g" % (cx + side * 6, y, side * 12, 6, side * 22, 0),
                       outline=False, fill="none", stroke=top_s, stroke_width=3.5, stroke_linecap="round")
    s.path(outline, fill="none", stroke_width=LINE)
    return s


def pelvis(g, look, rid):
    lx, rx = LEG_X[g]
    thigh_w = limb_width("thigh", g, look)
    hw = max(abs(lx), rx) + thigh_w / 2 + 8 + look["belly"] * 6
    h = 86
    pad = 8
    W, H = 2 * hw + 2 * pad, h + 2 * pad
    s = Svg(W, H)
    cx = W / 2
    c, l, sh = look["shorts"]
    s.path("M %g %g L %g %g L %g %g Q %g %g %g %g Q %g %g %g %g Z" % (
        cx - hw + 4, pad, cx + hw - 4, pad, cx + hw, pad + h, cx + hw * 0.35, pad + h + 4,
        cx, pad + h * 0.62, cx - hw * 0.35, pad + h + 4, cx - hw, pad + h), fill=c, stroke_width=LINE)
    s.rect(cx - hw + 4, pad, 2 * hw - 8, 18, rx=6, fill=sh, stroke_width=4)
    s.path("M %g %g Q %g %g %g %g" % (cx - hw * 0.7, pad + 30, cx - hw * 0.8, pad + 55, cx - hw * 0.75, pad + h - 8),
           outline=False, fill="none", stroke=l, stroke_width=6, stroke_linecap="round")
    s.line(cx, pad + 20, cx, pad + h * 0.55, stroke_width=3)
    return s


def neck(look, width=58):
    skin, shade = look["skin"]
    s = Svg(width + 12, 60)
    s.rect(6, 4, width, 52, rx=10, fill=skin, stroke_width=LINE)
    s.rect(10, 34, width - 8, 12, rx=6, outline=False, fill=shade, opacity="0.6")
    return s


def head(look):
    """The head; a body type may make it a little wider (stocky) or narrower (lean)."""
    skin, shade = look["skin"]
    wide, tall = look.get("head", (1.0, 1.0))
    s = Svg(170 * wide, 184 * tall)
    s.group(transform="scale(%g %g)" % (wide, tall))
    s.path("M 85 8 C 140 8 160 45 158 92 C 156 140 128 176 85 176 C 42 176 14 140 12 92 C 10 45 30 8 85 8 Z",
           fill=skin, stroke_width=LINE)
    s.path("M 130 120 Q 120 160 85 168", outline=False, fill="none", stroke=shade, stroke_width=10,
           stroke_linecap="round", opacity="0.55")
    s.end()
    return s


def ear(look, inner=False):
    skin, shade = look["skin"]
    s = Svg(40, 52)
    if inner:
        s.path("M 20 14 Q 28 26 20 38", outline=False, fill="none", stroke=shade, stroke_width=5,
               stroke_linecap="round")
    else:
        s.ellipse(20, 26, 14, 20, fill=skin, stroke_width=LINE)
    return s


# ---- Face features (drawn upright, centred on their own picture).

def eye(v, trainer=False):
    s = Svg(50, 50)
    if trainer or v == 0:  # the trainer: confident round eyes with a bright catch-light
        s.ellipse(25, 25, 11, 14, fill=INK, outline=False)
        s.circle(29, 19, 4.5, fill=palette.WHITE, outline=False)
        s.path("M 12 10 Q 25 4 38 10", fill="none", stroke_width=4)
    elif v == 1:  # round and friendly
        s.circle(25, 26, 10, fill=INK, outline=False)
        s.circle(28.5, 22, 3.5, fill=palette.WHITE, outline=False)
    elif v == 2:  # happy arcs
        s.path("M 12 30 Q 25 12 38 30", fill="none", stroke_width=6)
    else:  # determined, half-lidded
        s.ellipse(25, 28, 12, 9, fill=palette.WHITE, stroke_width=4)
        s.circle(25, 30, 6, fill=INK, outline=False)
        s.line(10, 22, 40, 20, stroke_width=6)
    return s


def face_diy(v):
    """The mouth, with cheeks or beard."""
    s = Svg(120, 80)
    if v == 0:  # the trainer's coach grin
        s.path("M 36 34 Q 60 58 84 34 Z", fill=palette.WHITE, stroke_width=4.5)
        s.line(40, 36, 80, 36, stroke_width=3)
    elif v == 1:  # big grin
        s.path("M 34 28 Q 60 64 86 28 Z", fill=palette.CHERRY[2], stroke_width=4.5)
        s.path("M 40 30 L 80 30 L 78 36 L 42 36 Z", fill=palette.WHITE, outline=False)
    elif v == 2:  # smile with rosy cheeks
        s.ellipse(18, 22, 12, 8, outline=False, fill=palette.BERRY[1], opacity="0.75")
        s.ellipse(102, 22, 12, 8, outline=False, fill=palette.BERRY[1], opacity="0.75")
        s.path("M 42 30 Q 60 48 78 30", fill="none", stroke_width=5)
    elif v == 3:  # moustache and grin
        s.path("M 40 42 Q 60 62 80 42", fill="none", stroke_width=5)
        s.path("M 30 34 Q 44 18 60 30 Q 76 18 90 34 Q 76 38 60 34 Q 44 38 30 34 Z", fill=palette.HAIRS[1],
               stroke_width=4)
    else:  # open cheer with tongue
        s.ellipse(60, 36, 18, 16, fill=palette.CHERRY[2], stroke_width=4.5)
        s.ellipse(60, 44, 10, 6, outline=False, fill=palette.BERRY[1])
    return s


def nose(v, skin_shade):
    s = Svg(44, 44)
    if v == 0:
        s.path("M 22 8 Q 30 26 18 30", fill="none", stroke_width=4.5)
    elif v == 1:  # button
        s.ellipse(22, 24, 9, 7, fill=skin_shade, stroke_width=4)
    elif v == 2:  # hook
        s.path("M 20 6 Q 32 26 16 30 Q 22 34 28 30", fill="none", stroke_width=4.5)
    elif v == 3:  # wide
        s.path("M 10 28 Q 22 8 34 28 Q 22 34 10 28 Z", fill=skin_shade, stroke_width=4)
    else:  # small dot pair
        s.circle(16, 26, 3.5, fill=INK, outline=False)
        s.circle(28, 26, 3.5, fill=INK, outline=False)
    return s


def face_mark(v):
    """Brows and marks above the eyes."""
    s = Svg(130, 60)
    brows = {
        0: ("M 18 30 L 50 24", "M 80 24 L 112 30", 7),
        1: ("M 20 32 Q 36 20 50 28", "M 80 28 Q 94 20 110 32", 6),
        2: ("M 18 28 L 52 32", "M 78 32 L 112 28", 10),
        3: ("M 22 30 Q 36 22 50 30", "M 80 30 Q 94 22 108 30", 5),
        4: ("M 20 34 Q 36 24 50 30", "M 80 30 Q 94 24 110 34", 6),
    }[v]
    s.path(brows[0], fill="none", stroke_width=brows[2])
    s.path(brows[1], fill="none", stroke_width=brows[2])
    if v == 3:  # a little scar over the right brow
        s.line(96, 12, 102, 44, stroke=palette.CHERRY[2], stroke_width=3)
        s.line(93, 22, 103, 22, stroke=palette.CHERRY[2], stroke_width=2)
        s.line(94, 32, 104, 32, stroke=palette.CHERRY[2], stroke_width=2)
    if v == 4:  # freckles under the brows
        for x, y in ((30, 50), (40, 54), (24, 56), (92, 54), (102, 50), (108, 56)):
            s.circle(x, y, 2.2, fill=palette.FLOOR[2], outline=False)
    return s


HAIR_COLOURS = {0: palette.HAIRS[4], 1: palette.HAIRS[1], 2: palette.HAIRS[0], 3: palette.HAIRS[3],
                4: palette.HAIRS[2], 5: palette.GRAPE[0]}


def hair_front(v):
    c = HAIR_COLOURS[v]
    s = Svg(190, 110)
    if v == 0:  # trainer: neat buzz cut
        s.path("M 22 82 Q 20 14 95 12 Q 170 14 168 82 Q 150 50 95 48 Q 40 50 22 82 Z", fill=c, stroke_width=LINE)
    elif v == 1:  # spiky
        s.path("M 18 86 L 26 40 L 42 50 L 54 14 L 72 40 L 92 6 L 108 38 L 128 12 L 138 44 L 160 34 L 170 86 "
               "Q 140 56 95 56 Q 50 56 18 86 Z", fill=c, stroke_width=LINE)
    elif v == 2:  # side part
        s.path("M 18 90 Q 14 16 96 12 Q 176 14 172 90 Q 160 54 120 50 Q 90 70 40 58 Q 26 70 18 90 Z",
               fill=c, stroke_width=LINE)
        s.path("M 120 22 Q 112 40 120 50", fill="none", stroke=palette.INK_SOFT, stroke_width=3)
    elif v == 3:  # curly top
        for i, x in enumerate(range(30, 170, 22)):
            s.circle(x, 46 - (8 if i % 2 else 0), 22, fill=c, stroke_width=LINE)
        s.rect(24, 46, 142, 22, outline=False, fill=c)
    elif v == 4:  # quiff
        s.path("M 20 88 Q 16 30 70 22 Q 90 -2 150 10 Q 130 20 150 30 Q 176 44 170 88 Q 150 56 95 56 Q 44 56 20 88 Z",
               fill=c, stroke_width=LINE)
    else:  # mohawk
        s.path("M 70 60 Q 60 10 95 2 Q 130 10 120 60 Z", fill=c, stroke_width=LINE)
        s.path("M 24 86 Q 40 60 70 58 L 120 58 Q 150 60 166 86", fill="none", stroke=palette.INK_SOFT,
               stroke_width=4, stroke_dasharray="3 7")
    return s


def hair_back(v):
    c = HAIR_COLOURS[v]
    s = Svg(220, 230)
    if v == 0:
        s.ellipse(110, 90, 82, 80, fill=c, stroke_width=LINE)
    elif v == 1:  # short
        s.ellipse(110, 84, 84, 76, fill=c, stroke_width=LINE)
    elif v == 2:  # to the shoulders
        s.path("M 24 90 Q 24 6 110 6 Q 196 6 196 90 L 200 190 Q 170 200 150 180 L 70 180 Q 50 200 20 190 Z",
               fill=c, stroke_width=LINE)
    elif v == 3:  # curls with a bun
        s.circle(110, 24, 26, fill=c, stroke_width=LINE)
        s.ellipse(110, 96, 90, 84, fill=c, stroke_width=LINE)
    elif v == 4:  # ponytail
        s.path("M 168 90 Q 214 120 196 200 Q 182 160 160 140 Z", fill=c, stroke_width=LINE)
        s.ellipse(110, 88, 86, 80, fill=c, stroke_width=LINE)
    else:  # long
        s.path("M 20 100 Q 20 4 110 4 Q 200 4 200 100 L 206 224 L 14 224 Z", fill=c, stroke_width=LINE)
    return s


def glasses(v):
    s = Svg(150, 56)
    if v == 0:  # none: a clear picture keeps the slot's attachment without showing anything
        return s
    if v == 1:  # round
        s.circle(45, 28, 20, fill=palette.WHITE, fill_opacity="0.25", stroke_width=5)
        s.circle(105, 28, 20, fill=palette.WHITE, fill_opacity="0.25", stroke_width=5)
        s.line(65, 26, 85, 26, stroke_width=4)
    elif v == 2:  # sports shades
        s.path("M 12 16 L 138 16 Q 136 44 106 44 Q 84 44 75 28 Q 66 44 44 44 Q 14 44 12 16 Z",
               fill=palette.GRAPE[2], stroke_width=4.5)
        s.path("M 26 22 L 44 22", outline=False, fill="none", stroke=palette.GRAPE[1], stroke_width=4,
               stroke_linecap="round")
    else:  # square
        s.rect(20, 10, 46, 36, rx=6, fill=palette.WHITE, fill_opacity="0.25", stroke=palette.CHERRY[2],
               stroke_width=5)
        s.rect(84, 10, 46, 36, rx=6, fill=palette.WHITE, fill_opacity="0.25", stroke=palette.CHERRY[2],
               stroke_width=5)
        s.line(66, 24, 84, 24, stroke=palette.CHERRY[2], stroke_width=4)
    return s


# ---- Trainer extras.

def headband():
    s = Svg(176, 40)
    s.path("M 8 30 Q 88 2 168 30 L 166 14 Q 88 -12 10 14 Z", fill=palette.SUN[0], stroke_width=4.5)
    s.line(60, 10, 60, 22, stroke=palette.CHERRY[0], stroke_width=5)
    return s


def whistle():
    s = Svg(110, 120)
    s.path("M 12 6 Q 55 96 98 6", fill="none", stroke=palette.SUN[2], stroke_width=5)
    s.rect(40, 80, 34, 24, rx=10, fill=palette.METAL[1], stroke_width=4.5)
    s.rect(66, 84, 18, 12, rx=3, fill=palette.METAL[0], stroke_width=3.5)
    return s


def jacket_chest(rid):
    """The trainer's zipped track jacket with white stripes on the shoulders."""
    look = TRAINER
    hw, height = 92, 206
    pad = 10
    W, H = 2 * hw + 2 * pad + 20, height + 2 * pad
    s = Svg(W, H)
    cx, top, bot = W / 2, pad, pad + height
    c, l, sh = look["top"]
    waist = hw * 0.72
    outline = ("M %g %g Q %g %g %g %g L %g %g Q %g %g %g %g L %g %g Q %g %g %g %g Z") % (
        cx - hw + 6, top + 30, cx - hw - 4, top + 4, cx, top + 2, cx + hw - 6, top + 30,
        cx + hw + 6, top + 4, cx, top + 2, cx + waist, bot, cx, bot + 6, cx - waist, bot)
    s.path("M %g %g Q %g %g %g %g Q %g %g %g %g L %g %g L %g %g Q %g %g %g %g Z" % (
        cx - hw, top + 34, cx - hw - 4, top + 2, cx, top + 2, cx + hw + 4, top + 2, cx + hw, top + 34,
        cx + waist, bot, cx - waist, bot, cx - hw * 1.02, top + height * 0.5, cx - hw, top + 34),
        fill=c, stroke_width=LINE)
    s.path("M %g %g L %g %g" % (cx + hw * 0.5, top + 40, cx + waist * 0.7, bot - 4), outline=False, fill="none",
           stroke=sh, stroke_width=18, opacity="0.5")
    for side in (-1, 1):  # shoulder stripes
        s.path("M %g %g Q %g %g %g %g" % (cx + side * hw * 0.45, top + 6, cx + side * hw * 0.9, top + 10,
                                           cx + side * hw, top + 40),
               outline=False, fill="none", stroke=palette.WHITE, stroke_width=7)
    # Collar, zip, and a logo dot.
    s.path("M %g %g L %g %g L %g %g" % (cx - 30, top + 4, cx, top + 40, cx + 30, top + 4), fill=look["skin"][0],
           stroke_width=4.5)
    s.line(cx, top + 40, cx, bot, stroke=palette.METAL[2], stroke_width=4)
    s.circle(cx - hw * 0.45, top + 70, 10, fill=palette.SUN[0], stroke_width=3.5)
    s.rect(cx - waist, bot - 18, 2 * waist, 18, rx=6, fill=sh, stroke_width=4)
    return s


def trainer_pants(rid):
    look = TRAINER
    hw, h, pad = 62, 86, 8
    W, H = 2 * hw + 2 * pad, h + 2 * pad
    s = Svg(W, H)
    cx = W / 2
    c, l, sh = palette.INK_SOFT, "#6a6482", palette.INK
    s.path("M %g %g L %g %g L %g %g Q %g %g %g %g Q %g %g %g %g Z" % (
        cx - hw + 4, pad, cx + hw - 4, pad, cx + hw, pad + h, cx + hw * 0.35, pad + h + 4,
        cx, pad + h * 0.62, cx - hw * 0.35, pad + h + 4, cx - hw, pad + h), fill=c, stroke_width=LINE)
    s.rect(cx - hw + 4, pad, 2 * hw - 8, 16, rx=6, fill=sh, stroke_width=4)
    return s


def contact_shadow(width=280, height=60):
    """A soft oval shadow on the floor under the feet, darkest in the middle."""
    s = Svg(width, height)
    s.define('<radialGradient id="contact_shadow" cx="0.5" cy="0.5" r="0.5">'
             '<stop offset="0" stop-color="%s" stop-opacity="0.4"/>'
             '<stop offset="0.6" stop-color="%s" stop-opacity="0.26"/>'
             '<stop offset="1" stop-color="%s" stop-opacity="0"/></radialGradient>'
             % (palette.SHADOW, palette.SHADOW, palette.SHADOW))
    s.ellipse(width / 2, height / 2, width / 2, height / 2, outline=False, fill="url(#contact_shadow)")
    return s
