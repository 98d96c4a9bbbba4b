"""Menu, level list, album, settings and toast pictures (no text: captions are labels)."""
import palette as P
from artkit import Svg
from rooms import shrunk  # big flat cards are stored at half size, stretched by their nodes


def _round_button(colour, icon, size=150):
    base, light, shade = colour
    s = Svg(size, size + 10)
    r = size / 2 - 6
    c = size / 2
    s.circle(c, c + 8, r, fill=P.SHADOW, outline=False, opacity=0.35)
    s.circle(c, c, r, fill=base)
    s.path("M %g %g A %g %g 0 0 1 %g %g" % (c - r * 0.7, c - r * 0.3, r * 0.75, r * 0.75, c + r * 0.3, c - r * 0.72),
           fill="none", stroke=light, stroke_width=10, outline=False, stroke_linecap="round")
    icon(s, c, r)
    return s


def _icon_album(s, c, r):
    s.rect(c - r * 0.5, c - r * 0.45, r, r * 0.9, rx=8, fill=P.WHITE)
    s.circle(c, c - r * 0.1, r * 0.18, fill=P.BERRY[0], outline=False)
    s.path("M %g %g Q %g %g %g %g" % (c - r * 0.3, c + r * 0.35, c, c + r * 0.05, c + r * 0.3, c + r * 0.35),
           fill=P.BERRY[0], outline=False)


def _icon_gear(s, c, r):
    import math
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        rr = r * (0.62 if i % 2 == 0 else 0.46)
        pts.append((c + rr * math.cos(a), c + rr * math.sin(a)))
    s.polygon(pts, fill=P.WHITE)
    s.circle(c, c, r * 0.2, fill=P.SKY[2])


def _icon_arrow(direction):
    def draw(s, c, r):
        d = -1 if direction == "left" else 1
        s.polygon([(c + d * r * 0.45, c), (c - d * r * 0.25, c - r * 0.45), (c - d * r * 0.25, c + r * 0.45)],
                  fill=P.WHITE)
    return draw


def _icon_levels(s, c, r):
    for i in range(3):
        for j in range(3):
            s.rect(c - r * 0.5 + i * r * 0.36, c - r * 0.5 + j * r * 0.36, r * 0.28, r * 0.28, rx=4, fill=P.WHITE,
                   stroke_width=3)


def play_button():
    s = Svg(540, 182)
    s.rect(6, 16, 528, 160, rx=80, fill=P.SHADOW, outline=False, opacity=0.35)
    s.rect(6, 6, 528, 160, rx=80, fill=P.ORANGE[0])
    s.rect(40, 22, 400, 34, rx=17, fill=P.ORANGE[1], outline=False)
    s.polygon([(52, 58), (52, 114), (98, 86)], fill=P.WHITE)
    return s


def neon_hit():
    s = Svg(420, 150)
    s.rect(0, 0, 420, 150, fill=P.WHITE, outline=False, opacity=0.01)
    return s


def back_button():
    return _round_button(P.SKY, _icon_arrow("left"), 120)


def close_button():
    def cross(s, c, r):
        s.line(c - r * 0.35, c - r * 0.35, c + r * 0.35, c + r * 0.35, stroke=P.WHITE, stroke_width=14)
        s.line(c + r * 0.35, c - r * 0.35, c - r * 0.35, c + r * 0.35, stroke=P.WHITE, stroke_width=14)
    return _round_button(P.CHERRY, cross, 110)


def title_line():
    s = Svg(1080, 16)
    s.rect(0, 4, 1080, 8, fill=P.GRAPE[2], outline=False)
    s.rect(0, 10, 1080, 6, fill=P.SHADOW, outline=False, opacity=0.3)
    return s


def toast():
    s = Svg(860, 140)
    s.rect(6, 6, 848, 128, rx=64, fill=P.INK, outline=False, opacity=0.85)
    return s


def portrait_missing():
    s = Svg(220, 220)
    s.rect(6, 6, 208, 208, rx=30, fill=P.MIST)
    s.circle(110, 88, 42, fill=P.STONE, outline=False)
    s.path("M 40 200 Q 110 110 180 200 Z", fill=P.STONE, outline=False)
    s.path("M 96 150 L 124 150", fill="none", stroke=P.WHITE, stroke_width=6)
    return s


def card(fill, border):
    s = Svg(975, 873)
    s.rect(6, 6, 963, 861, rx=48, fill=fill, stroke=border, stroke_width=8)
    return s


def card_back():
    return card(P.PAPER, P.INK)


def card_band():
    """The card's purple header, a picture of its own so it keeps its height on tall cards."""
    s = Svg(975, 180)
    s.rect(6, 6, 963, 170, rx=48, fill=P.GRAPE[0], stroke=P.INK, stroke_width=8)
    s.rect(10, 120, 955, 56, fill=P.GRAPE[0], outline=False)
    s.line(6, 176, 969, 176, stroke_width=6)
    return s


def card_locked():
    s = Svg(975, 873)
    s.rect(6, 6, 963, 861, rx=48, fill=P.INK_SOFT, stroke=P.INK, stroke_width=8, opacity=0.96)
    return s


def portrait_locked():
    s = Svg(220, 220)
    s.rect(6, 6, 208, 208, rx=30, fill=P.INK)
    s.circle(110, 88, 42, fill=P.INK_SOFT, outline=False)
    s.path("M 40 200 Q 110 110 180 200 Z", fill=P.INK_SOFT, outline=False)
    s.add('<text x="110" y="104" font-size="80" text-anchor="middle" fill="%s" font-family="sans-serif" '
          'font-weight="bold">?</text>' % P.STONE)
    return s


def lock_icon():
    s = Svg(120, 140)
    s.path("M 30 64 L 30 40 A 30 30 0 0 1 90 40 L 90 64", fill="none", stroke=P.INK, stroke_width=24)
    s.path("M 30 64 L 30 40 A 30 30 0 0 1 90 40 L 90 64", fill="none", stroke=P.METAL[0], stroke_width=12,
           outline=False)
    s.rect(12, 60, 96, 72, rx=14, fill=P.SUN[0])
    s.circle(60, 92, 10, fill=P.INK)
    return s


def bar(fill, width=880, height=70):
    s = Svg(width, height)
    s.rect(4, 4, width - 8, height - 8, rx=(height - 8) / 2, fill=fill, stroke_width=5)
    return s


def progress_fill():
    s = Svg(872, 62)
    s.rect(0, 0, 872, 62, rx=31, fill=P.SKY[0], outline=False)
    s.rect(16, 8, 840, 14, rx=7, fill=P.SKY[1], outline=False)
    return s


def level_button(fill, light, locked=False):
    s = Svg(200, 184)
    s.rect(6, 14, 188, 164, rx=40, fill=P.SHADOW, outline=False, opacity=0.3)
    s.rect(6, 6, 188, 164, rx=40, fill=fill)
    s.rect(24, 18, 152, 30, rx=15, fill=light, outline=False)
    if locked:
        # A small padlock in the lower right corner, clear of the level number.
        s.path("M 150 136 L 150 128 A 14 14 0 0 1 178 128 L 178 136", fill="none", stroke=P.INK, stroke_width=7)
        s.rect(142, 134, 44, 34, rx=7, fill=P.STONE, stroke_width=5)
    return s


def coming_soon():
    s = Svg(990, 340)
    s.rect(6, 6, 978, 328, rx=48, fill=P.GRAPE[2], stroke=P.INK, stroke_width=8)
    s.rect(24, 24, 942, 292, rx=36, fill="none", stroke=P.GRAPE[1], stroke_width=6, stroke_dasharray="24 18",
           outline=False)
    return s


def slot(fill, border):
    s = Svg(285, 420)
    s.rect(6, 6, 273, 408, rx=32, fill=fill, stroke=border, stroke_width=7)
    return s


def slot_frame():
    s = Svg(260, 260)
    s.rect(6, 6, 248, 248, rx=34, fill=P.SUN[0])
    s.rect(20, 20, 220, 220, rx=24, fill=P.CREAM, outline=False)
    return s


def slot_locked():
    s = slot(P.INK_SOFT, P.INK)
    s.rect(32, 60, 220, 220, rx=24, fill=P.INK, outline=False)
    s.path("M 112 160 L 112 140 A 30 30 0 0 1 172 140 L 172 160", fill="none", stroke=P.STONE, stroke_width=16,
           outline=False)
    s.rect(96, 156, 92, 74, rx=12, fill=P.STONE, outline=False)
    return s


def slot_soon():
    s = slot(P.GRAPE[2], P.INK)
    for i in range(3):
        s.circle(92 + i * 50, 210, 14, fill=P.GRAPE[1], outline=False)
    return s


def popup():
    s = Svg(900, 1320)
    s.rect(6, 6, 888, 1308, rx=56, fill=P.PAPER, stroke=P.INK, stroke_width=8)
    s.rect(6, 6, 888, 200, rx=56, fill=P.GRAPE[0], outline=False)
    s.rect(6, 150, 888, 56, fill=P.GRAPE[0], outline=False)
    s.line(6, 206, 894, 206, stroke_width=6)
    # The stage the member stands on.
    s.ellipse(450, 950, 300, 60, fill=P.MIST, outline=False)
    return s


def settings_panel():
    s = Svg(920, 620)
    s.rect(6, 6, 908, 608, rx=56, fill=P.PAPER, stroke=P.INK, stroke_width=8)
    s.line(60, 310, 860, 310, stroke=P.MIST, stroke_width=6, outline=False)
    return s


def switch(on):
    s = Svg(220, 120)
    fill = P.LEAF[0] if on else P.STONE
    s.rect(6, 6, 208, 108, rx=54, fill=fill)
    cx = 160 if on else 60
    s.circle(cx, 60, 44, fill=P.WHITE)
    return s


def icon_sound():
    s = Svg(110, 110)
    s.polygon([(14, 40), (40, 40), (70, 14), (70, 96), (40, 70), (14, 70)], fill=P.SKY[0])
    s.path("M 82 36 Q 100 55 82 74", fill="none", stroke_width=8)
    return s


def icon_haptic():
    s = Svg(110, 110)
    s.rect(34, 10, 42, 90, rx=10, fill=P.GRAPE[0])
    s.rect(42, 20, 26, 60, rx=4, fill=P.GRAPE[1], outline=False)
    for x in (16, 94):
        s.path("M %d 30 L %d 45 L %d 60 L %d 75" % (x, x - 6 if x < 50 else x + 6, x, x - 6 if x < 50 else x + 6),
               fill="none", stroke_width=6)
    return s


def bg_ingame():
    s = Svg(10, 2400)
    s.linear_gradient("bgIngame", [(0, "#1d2b6b"), (0.55, "#2563d6"), (1, "#0f1640")])
    s.rect(0, 0, 10, 2400, fill="url(#bgIngame)", outline=False)
    return s


def pictures():
    return {
        "ui/menu/btn_album.png": _round_button(P.BERRY, _icon_album),
        "ui/menu/btn_setup.png": _round_button(P.SKY, _icon_gear),
        "ui/menu/btn_left.png": _round_button(P.TEAL, _icon_arrow("left"), 113),
        "ui/menu/btn_right.png": _round_button(P.TEAL, _icon_arrow("right"), 113),
        "ui/menu/btn_levels.png": _round_button(P.GRAPE, _icon_levels, 170),
        "ui/menu/btn_play.png": play_button(),
        "ui/menu/neon_hit.png": neon_hit(),
        "ui/common/btn_back.png": back_button(),
        "ui/common/btn_close.png": close_button(),
        "ui/common/title_line.png": title_line(),
        "ui/common/toast.png": toast(),
        "ui/common/portrait_missing.png": portrait_missing(),
        "ui/levels/card_back.png": shrunk(card_back(), 0.5),
        "ui/levels/card_band.png": card_band(),
        "ui/levels/card_locked.png": shrunk(card_locked(), 0.5),
        "ui/levels/portrait_locked.png": portrait_locked(),
        "ui/levels/lock_icon.png": lock_icon(),
        "ui/levels/progress_back.png": bar(P.INK_SOFT),
        "ui/levels/progress_fill.png": progress_fill(),
        "ui/levels/completed_bar.png": bar(P.LEAF[0]),
        "ui/levels/levels_clear.png": level_button(P.WHITE, P.MIST),
        "ui/levels/levels_progress.png": level_button(P.SUN[0], P.SUN[1]),
        "ui/levels/levels_lock.png": level_button(P.MIST, P.WHITE, locked=True),
        "ui/levels/coming_soon.png": coming_soon(),
        "ui/album/slot_frame.png": slot_frame(),
        "ui/album/slot_locked.png": slot_locked(),
        "ui/album/slot_soon.png": slot_soon(),
        "ui/album/popup.png": shrunk(popup(), 0.5),
        "ui/settings/panel.png": settings_panel(),
        "ui/settings/switch_on.png": switch(True),
        "ui/settings/switch_off.png": switch(False),
        "ui/settings/icon_sound.png": icon_sound(),
        "ui/settings/icon_haptic.png": icon_haptic(),
        "ui/stage/bg_ingame.png": bg_ingame(),
    }
