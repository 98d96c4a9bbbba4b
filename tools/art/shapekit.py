"""Shapes several art scripts draw: star outlines, a star picture, light rays and a fan of
rays round a centre."""
import math

from artkit import Svg


def star_points(cx, cy, outer, inner, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(fill, size, margin):
    """A square picture of a five-point star `margin` in from its edges, outlined."""
    c = size / 2
    s = Svg(size, size)
    s.polygon(star_points(c, c, c - margin, (c - margin) * 0.45), fill=fill, stroke_width=4)
    return s


def ray(width, height, fill, opacity):
    """A beam widening from the bottom centre to the full top edge."""
    s = Svg(width, height)
    s.polygon([(width / 2, height), (0, 0), (width, 0)], outline=False, fill=fill, opacity=opacity)
    return s


def ray_fan(s, c, count, spread, **kw):
    """`count` thin wedges from the centre (c, c) to radius c, each `spread` degrees wide."""
    step = 360.0 / count
    for i in range(count):
        a = math.radians(i * step)
        b = math.radians(i * step + spread)
        s.polygon([(c, c), (c + c * math.cos(a), c + c * math.sin(a)),
                   (c + c * math.cos(b), c + c * math.sin(b))], outline=False, **kw)
