#!/usr/bin/env python3
"""Draws the engine demo scene's pictures (rounded buttons, a card, a bar) as PNGs.

Pure standard library, deterministic: python3 tools/demo/make_demo_art.py
writes examples/res/*.png.
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "res")


def png(path, width, height, pixel):
    """Writes an RGBA PNG; pixel(x, y) returns (r, g, b, a) with y = 0 at the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def rounded(width, height, radius, top, bottom, border=None, border_width=0):
    """A vertical-gradient rounded rectangle with an anti-aliased edge and optional border."""
    def pixel(x, y):
        cx = min(max(x + 0.5, radius), width - radius)
        cy = min(max(y + 0.5, radius), height - radius)
        d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
        alpha = max(0.0, min(1.0, radius - d + 0.5))
        t = y / max(1, height - 1)
        colour = [top[i] + (bottom[i] - top[i]) * t for i in range(3)]
        if border and d > radius - border_width:
            colour = list(border)
        return (*colour, 255 * alpha)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "button.png"), 360, 120, rounded(360, 120, 40, (255, 150, 60), (230, 90, 30), (120, 40, 10), 5))
    png(os.path.join(OUT, "button_pressed.png"), 360, 120, rounded(360, 120, 40, (220, 110, 40), (200, 70, 20), (120, 40, 10), 5))
    png(os.path.join(OUT, "card.png"), 200, 200, rounded(200, 200, 30, (90, 200, 255), (40, 120, 220), (20, 60, 120), 4))
    png(os.path.join(OUT, "bar.png"), 600, 40, rounded(600, 40, 20, (120, 240, 120), (40, 180, 60)))
    png(os.path.join(OUT, "star.png"), 96, 96, star(96))


def star(size):
    def pixel(x, y):
        dx, dy = x + 0.5 - size / 2, y + 0.5 - size / 2
        angle = math.atan2(dy, dx)
        r = math.hypot(dx, dy)
        edge = size * 0.28 + size * 0.2 * (0.5 + 0.5 * math.cos(5 * angle + math.pi / 2))
        alpha = max(0.0, min(1.0, edge - r + 0.5))
        return (255, 215 - 60 * r / size, 40, 255 * alpha)
    return pixel


if __name__ == "__main__":
    main()
