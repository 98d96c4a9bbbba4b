#!/usr/bin/env python3
"""Writes the play screen's pictures: the note tiles res/code/note_%d.png, the note buttons
res/ui/ingame/btn_note_%d_on/_off.png, and the rest of res/ui/ingame (top-bar buttons,
Start and Go, the slot covers, progress boxes, the pattern band).

Each note pairs a colour with a shape (palette.NOTE_COLORS / NOTE_SHAPES), so the four
read apart without colour too. Run: python3 tools/art/ingame/build.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))

import palette  # noqa: E402
from artkit import Svg, render  # noqa: E402
from shapes import note_symbol, round_button  # noqa: E402

RES = os.path.normpath(os.path.join(HERE, "..", "..", "..", "res"))
TILE = 140  # note slot picture, design units


def note_tile(note):
    """The slot picture: a rounded tile in the note's colour with its white symbol."""
    base, light, shade = palette.NOTE_COLORS[note]
    s = Svg(TILE, TILE)
    s.rect(8, 12, TILE - 16, TILE - 16, rx=30, fill=shade)
    s.rect(8, 6, TILE - 16, TILE - 18, rx=30, fill=base)
    s.rect(20, 14, TILE - 40, 26, rx=13, outline=False, fill=light, opacity=0.8)
    note_symbol(s, palette.NOTE_SHAPES[note], TILE / 2, TILE / 2 - 2, 36, fill=palette.WHITE)
    return s


def note_off():
    """The dimming overlay over a guide note: the tile's outline in ink, half see-through."""
    s = Svg(TILE, TILE)
    s.rect(8, 6, TILE - 16, TILE - 12, rx=30, outline=False, fill=palette.INK, opacity=0.55)
    return s


def note_q():
    """The cover of a hidden note: a stone tile with a question mark."""
    s = Svg(TILE, TILE)
    s.rect(8, 12, TILE - 16, TILE - 16, rx=30, fill=palette.INK_SOFT)
    s.rect(8, 6, TILE - 16, TILE - 18, rx=30, fill=palette.STONE)
    s.rect(20, 14, TILE - 40, 26, rx=13, outline=False, fill=palette.MIST, opacity=0.7)
    s.path("M50 56 C50 30 90 30 90 54 C90 70 70 70 70 86", fill="none", stroke=palette.WHITE,
           stroke_width=16, stroke_linecap="round")
    s.circle(70, 108, 9, outline=False, fill=palette.WHITE)
    return s


def note_button(note, pressed):
    """A round note button: raised when normal, pushed in and glowing when pressed."""
    base, light, shade = palette.NOTE_COLORS[note]
    size = 220
    s = Svg(size, size)
    c = size / 2
    if pressed:
        s.circle(c, c + 4, 100, outline=False, fill=light, opacity=0.6)
        s.circle(c, c + 8, 88, fill=shade)
        s.circle(c, c + 4, 84, fill=light)
        note_symbol(s, palette.NOTE_SHAPES[note], c, c + 4, 40, fill=palette.WHITE)
    else:
        s.circle(c, c + 10, 92, fill=shade)
        s.circle(c, c - 2, 90, fill=base)
        s.ellipse(c - 22, c - 50, 42, 18, outline=False, fill=light, opacity=0.85)
        note_symbol(s, palette.NOTE_SHAPES[note], c, c - 2, 44, fill=palette.WHITE)
    return s


def note_holder():
    """The soft plate each note button sits on."""
    s = Svg(236, 236)
    s.circle(118, 124, 106, outline=False, fill=palette.SHADOW, opacity=0.18)
    s.circle(118, 118, 106, outline=False, fill=palette.WHITE, opacity=0.35)
    return s


def pill(width, height, hue):
    base, light, shade = hue
    s = Svg(width, height)
    r = (height - 16) / 2
    s.rect(6, 12, width - 12, height - 16, rx=r, fill=shade)
    s.rect(6, 4, width - 12, height - 18, rx=r, fill=base)
    s.rect(26, 12, width - 52, (height - 18) * 0.28, rx=(height - 18) * 0.14, outline=False, fill=light,
           opacity=0.8)
    return s


def icon_button(kind):
    s = round_button(120, palette.PAPER, palette.MIST)
    c = 60
    if kind == "pause":
        s.rect(40, 34, 14, 46, rx=5, outline=False, fill=palette.INK)
        s.rect(66, 34, 14, 46, rx=5, outline=False, fill=palette.INK)
    elif kind == "reset":
        s.path("M84 44 A28 28 0 1 0 88 66", fill="none", stroke=palette.INK, stroke_width=12,
               stroke_linecap="round")
        s.polygon([(76, 28), (98, 40), (78, 56)], outline=False, fill=palette.INK)
    return s


def start_button():
    s = Svg(280, 280)
    base, light, shade = palette.ORANGE
    s.circle(140, 150, 120, fill=shade)
    s.circle(140, 136, 120, fill=base)
    s.ellipse(110, 72, 56, 24, outline=False, fill=light, opacity=0.85)
    s.polygon([(112, 86), (112, 186), (196, 136)], fill=palette.WHITE, stroke_width=8)
    return s


def progress_box():
    s = Svg(72, 72)
    s.rect(8, 8, 56, 56, rx=16, fill=palette.PAPER, stroke=palette.INK_SOFT)
    return s


def progress_on():
    s = Svg(96, 96)
    s.circle(48, 48, 40, fill=palette.LEAF[0])
    s.circle(48, 44, 30, outline=False, fill=palette.LEAF[1], opacity=0.5)
    return s


def pattern_band():
    """The band the pattern sits on; stretched across the screen's width."""
    s = Svg(64, 300)
    s.rect(-10, 6, 84, 288, outline=False, fill=palette.INK, opacity=0.35)
    s.rect(-10, 6, 84, 8, outline=False, fill=palette.WHITE, opacity=0.6)
    s.rect(-10, 286, 84, 8, outline=False, fill=palette.WHITE, opacity=0.6)
    return s


def main():
    ui = os.path.join(RES, "ui", "ingame")
    for k in range(1, 5):
        render(note_tile(k), os.path.join(RES, "code", "note_%d.png" % k))
        render(note_button(k, False), os.path.join(ui, "btn_note_%d_off.png" % k))
        render(note_button(k, True), os.path.join(ui, "btn_note_%d_on.png" % k))
    pictures = {
        "note_off.png": note_off(),
        "note_q.png": note_q(),
        "bg_note.png": note_holder(),
        "btn_go.png": pill(420, 180, palette.TEAL),
        "btn_small.png": pill(220, 110, palette.ORANGE),
        "btn_pause.png": icon_button("pause"),
        "btn_reset.png": icon_button("reset"),
        "btn_start.png": start_button(),
        "progress_box_off.png": progress_box(),
        "progress_on.png": progress_on(),
        "bg_pattern.png": pattern_band(),
    }
    for name, svg in pictures.items():
        render(svg, os.path.join(ui, name))
    print("wrote res/code/note_1..4.png and res/ui/ingame/*.png")


if __name__ == "__main__":
    main()
