#!/usr/bin/env python3
"""Writes the menu's pictures: the two gym rooms and their fixed decoration, the 34 pieces
of equipment with their white flash silhouettes (res/outgame_gym), and the menu, level
list, album, settings and toast pictures (res/ui). Run: python3 tools/art/outgame/build.py
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

import palette as P  # noqa: E402
from artkit import Svg, render  # noqa: E402
from equipment import EQUIPMENT, TWO_IMAGE  # noqa: E402
import ui  # noqa: E402
import rooms  # noqa: E402

RES = os.path.normpath(os.path.join(HERE, "..", "..", "..", "res"))
PAD = 6
WHITE_FILTER = ('<filter id="white" x="-5%" y="-5%" width="110%" height="110%">'
                '<feFlood flood-color="#ffffff"/><feComposite in2="SourceAlpha" operator="in"/></filter>')


def equipment_picture(item, white=False):
    w, h = item.size
    s = Svg(w + 2 * PAD, h + 2 * PAD)
    if white:
        s.define(WHITE_FILTER)
        s.group(transform="translate(%d %d)" % (PAD, PAD), filter="url(#white)")
    else:
        s.group(transform="translate(%d %d)" % (PAD, PAD))
    item.draw(s)
    s.end()
    return s


def out(path):
    return os.path.join(RES, path)


def main():
    for item in EQUIPMENT:
        names = ["ob%d_1" % item.number, "ob%d_2" % item.number] if item.number in TWO_IMAGE else ["ob%d" % item.number]
        for name in names:
            render(equipment_picture(item), out("outgame_gym/%s.png" % name))
        render(equipment_picture(item, white=True), out("outgame_gym/ob%d_white.png" % item.number))
    for path, svg in rooms.pictures().items():
        render(svg, out(path))
    for path, svg in ui.pictures().items():
        render(svg, out(path))
    print("wrote %d equipment pictures, the rooms and the menu pictures" % len(EQUIPMENT))


if __name__ == "__main__":
    main()
