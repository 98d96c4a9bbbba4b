"""The launch view's pictures: its backdrop, the dumbbell over the game's name, the bar
frame and one bar segment (white, tinted per file state by the game).

    python3 tools/art/launch/build.py      # writes res/code/launch_*.png
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

import palette  # noqa: E402
from artkit import Svg, render  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
OUT = os.path.join(ROOT, "res", "code")

NIGHT = "#2b2145"
NIGHT_GLOW = "#47386e"


def plate(s, cx, cy, h, colour, light, shade):
    """One weight plate seen edge-on: a tall rounded slab with a lit top."""
    w = h * 0.32
    s.rect(cx - w / 2, cy - h / 2, w, h, rx=w * 0.35, fill=colour)
    s.rect(cx - w / 2 + 8, cy - h / 2 + 10, w * 0.28, h - 20, rx=w * 0.12, fill=light, outline=False)
    s.rect(cx + w / 2 - w * 0.22 - 6, cy - h / 2 + 12, w * 0.22, h - 24, rx=w * 0.1, fill=shade, outline=False,
           opacity="0.6")


def dumbbell(width=520, height=220):
    s = Svg(width, height)
    cy = height / 2
    # Shadow, then the bar, then the plates from the inside out.
    s.ellipse(width / 2, height - 14, width * 0.38, 10, fill=palette.SHADOW, outline=False, opacity="0.35")
    s.rect(60, cy - 14, width - 120, 28, rx=14, fill=palette.METAL[0])
    s.rect(70, cy - 10, width - 140, 8, rx=4, fill=palette.METAL[1], outline=False)
    for side in (-1, 1):
        x = width / 2 + side * (width / 2 - 150)
        plate(s, x, cy, 180, palette.ORANGE[0], palette.ORANGE[1], palette.ORANGE[2])
        plate(s, x + side * 62, cy, 130, palette.SUN[0], palette.SUN[1], palette.SUN[2])
        s.rect(x + side * 100 - 12, cy - 20, 24, 40, rx=8, fill=palette.METAL[2])
    return s


def backdrop(width=1080, height=2340):
    """Drawn for the tallest screen and rasterised at half size (the game scales it up):
    soft flat shapes lose nothing, and the picture stays below texture size limits."""
    s = Svg(width // 2, height // 2)
    s.group(transform="scale(0.5)")
    s.rect(0, 0, width, height, fill=NIGHT, outline=False)
    # A soft spotlight on the title and the bar: concentric flat rings, lighter inwards.
    for r, alpha in ((900, 0.35), (720, 0.45), (540, 0.55), (380, 0.6)):
        s.circle(width * 0.5, height * 0.46, r, fill=NIGHT_GLOW, outline=False, opacity="%g" % alpha)
    # Floor line and a few scattered plates, faint, so the title stays the picture.
    s.rect(0, height * 0.8, width, height * 0.2, fill="#231a3a", outline=False)
    s.rect(0, height * 0.8, width, 10, fill=palette.GRAPE[2], outline=False, opacity="0.6")
    rng = random.Random(7)
    for _ in range(14):
        x = rng.uniform(40, width - 40)
        y = rng.choice([rng.uniform(60, height * 0.18), rng.uniform(height * 0.84, height - 60)])
        r = rng.uniform(26, 64)
        s.circle(x, y, r, fill=palette.GRAPE[0], outline=False, opacity="0.16")
        s.circle(x, y, r * 0.35, fill=NIGHT, outline=False, opacity="0.5")
    s.end()
    return s


def bar_frame(width=940, height=104):
    s = Svg(width, height)
    s.rect(4, 10, width - 8, height - 10, rx=(height - 14) / 2, fill=palette.SHADOW, outline=False, opacity="0.45")
    s.rect(4, 4, width - 8, height - 14, rx=(height - 14) / 2, fill="#1c1430", stroke=palette.INK_SOFT)
    return s


def segment(width=88, height=56):
    s = Svg(width, height)
    s.rect(1, 1, width - 2, height - 2, rx=height / 2 - 2, fill="#d6d3e2", outline=False)
    s.rect(10, 8, width - 20, 12, rx=6, fill=palette.WHITE, outline=False, opacity="0.8")
    return s


def main():
    render(backdrop(), os.path.join(OUT, "launch_bg.png"))
    render(dumbbell(), os.path.join(OUT, "launch_dumbbell.png"))
    render(bar_frame(), os.path.join(OUT, "launch_bar.png"))
    render(segment(), os.path.join(OUT, "launch_segment.png"))


if __name__ == "__main__":
    main()
