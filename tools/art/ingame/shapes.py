"""Shapes the play screen's pictures and effects share: the four note symbols and a round
button base."""
import palette
from artkit import Svg
from shapekit import star_points


def note_symbol(s, shape, cx, cy, r, **kw):
    """circle, triangle, square or star of radius about r, centred at (cx, cy)."""
    kw.setdefault("stroke_width", 7)
    if shape == "circle":
        s.circle(cx, cy, r * 0.82, **kw)
    elif shape == "triangle":
        h = r * 1.05
        s.polygon([(cx, cy - h), (cx + h * 0.95, cy + h * 0.7), (cx - h * 0.95, cy + h * 0.7)], **kw)
    elif shape == "square":
        a = r * 0.78
        s.rect(cx - a, cy - a, 2 * a, 2 * a, rx=a * 0.18, **kw)
    else:
        s.polygon(star_points(cx, cy, r * 1.1, r * 0.5), **kw)
    return s


def round_button(size, fill, shade):
    s = Svg(size, size)
    c = size / 2
    s.circle(c, c + 5, c - 8, fill=shade)
    s.circle(c, c - 1, c - 8, fill=fill)
    return s
