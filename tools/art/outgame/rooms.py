"""The two gym rooms: a wood floor that reaches under the wall, a wall strip the game
stretches to the screen's height, and room 1's fixed decoration (window, shelf, clock,
hook rail)."""
import palette as P
from artkit import Svg

FLOOR_W, FLOOR_H = 1620, 1400
WALL_W, WALL_H = 1620, 668


def floor(number):
    wood, light, shade = P.FLOOR if number == 1 else ("#d9a7c7", "#ead0e2", "#b982a6")
    s = Svg(FLOOR_W, FLOOR_H)
    s.rect(0, 0, FLOOR_W, FLOOR_H, fill=wood, outline=False)
    # Planks run towards the back wall, converging on the room's centre.
    cx = FLOOR_W / 2
    for i in range(-12, 13):
        x_front = cx + i * 150
        x_back = cx + i * 70
        s.line(x_front, FLOOR_H, x_back, 0, stroke=shade, stroke_width=4)
    for y in (1180, 980, 800, 640, 500, 380):
        s.line(0, y, FLOOR_W, y, stroke=light, stroke_width=3)
    # A rubber training mat in the middle, where the characters stand.
    s.path("M %g %g L %g %g L %g %g L %g %g Z" % (cx - 420, FLOOR_H - 140, cx + 420, FLOOR_H - 140,
                                                  cx + 300, FLOOR_H - 900, cx - 300, FLOOR_H - 900),
           fill=P.RUBBER[1], stroke=P.INK, stroke_width=6)
    s.path("M %g %g L %g %g L %g %g L %g %g Z" % (cx - 380, FLOOR_H - 170, cx + 380, FLOOR_H - 170,
                                                  cx + 272, FLOOR_H - 870, cx - 272, FLOOR_H - 870),
           fill="none", stroke=P.SUN[0], stroke_width=6, stroke_dasharray="30 20", outline=False)
    return s


def wall(number):
    base, light, shade = P.WALL_ROOM1 if number == 1 else P.WALL_ROOM2
    s = Svg(WALL_W, WALL_H)
    s.rect(0, 0, WALL_W, WALL_H, fill=base, outline=False)
    for x in range(0, WALL_W, 120):
        s.rect(x, 0, 60, WALL_H, fill=light, outline=False, opacity=0.5)
    # Skirting board along the floor.
    s.rect(0, WALL_H - 44, WALL_W, 44, fill=shade, outline=False)
    s.line(0, WALL_H - 44, WALL_W, WALL_H - 44, stroke=P.INK, stroke_width=6)
    s.line(0, WALL_H - 3, WALL_W, WALL_H - 3, stroke=P.INK, stroke_width=6)
    return s


def window():
    s = Svg(312, 232)
    s.rect(6, 6, 300, 220, rx=16, fill=P.WHITE)
    s.rect(24, 24, 264, 184, rx=8, fill=P.SKY[1])
    s.circle(220, 80, 30, fill=P.SUN[1], outline=False)
    s.ellipse(90, 150, 70, 24, fill=P.WHITE, outline=False)
    s.rect(150, 24, 12, 184, fill=P.WHITE, outline=False)
    s.rect(24, 110, 264, 12, fill=P.WHITE, outline=False)
    return s


def shelf():
    s = Svg(300, 212)
    s.rect(6, 6, 288, 200, rx=10, fill=P.FLOOR[2])
    s.rect(20, 20, 122, 172, rx=6, fill=P.FLOOR[0])
    s.rect(158, 20, 122, 172, rx=6, fill=P.FLOOR[0])
    s.circle(128, 106, 7, fill=P.INK)
    s.circle(172, 106, 7, fill=P.INK)
    return s


def clock():
    s = Svg(132, 132)
    s.circle(66, 66, 58, fill=P.WHITE)
    s.circle(66, 66, 6, fill=P.INK)
    s.line(66, 66, 66, 26, stroke_width=7)
    s.line(66, 66, 96, 72, stroke_width=7)
    return s


def hooks():
    s = Svg(340, 40)
    s.rect(6, 6, 328, 20, rx=10, fill=P.FLOOR[2])
    for x in (60, 170, 280):
        s.circle(x, 28, 7, fill=P.METAL[0])
    return s


# The floor ships as a 2 x 2 grid of tiles: smaller quads keep the software renderer's
# texture mapping exact.
TILE_W, TILE_H = FLOOR_W // 2, FLOOR_H // 2


# Flat shapes keep their look when drawn small and stretched back by the scene file's
# sizes: the floor tiles are stored at half and the wall strip at a quarter of their size,
# which keeps the decoded rooms at a tenth of their full-size memory.
FLOOR_SCALE = 0.5
WALL_SCALE = 0.25


def shrunk(picture, scale):
    small = Svg(int(round(picture.width * scale)), int(round(picture.height * scale)))
    small.defs = list(picture.defs)
    small.body = ['<g transform="scale(%g)">' % scale] + picture.body + ["</g>"]
    return small


def floor_tiles(number):
    whole = floor(number)
    tiles = {}
    for row in range(2):
        for col in range(2):
            t = Svg(int(TILE_W * FLOOR_SCALE), int(TILE_H * FLOOR_SCALE))
            t.defs = list(whole.defs)
            t.body = (['<g transform="scale(%g) translate(%d %d)">' % (FLOOR_SCALE, -col * TILE_W, -(1 - row) * TILE_H)]
                      + whole.body + ["</g>"])
            tiles["outgame_gym/room%d_floor_%d.png" % (number, row * 2 + col + 1)] = t
    return tiles


def pictures():
    out = {}
    for n in (1, 2):
        out.update(floor_tiles(n))
        out["outgame_gym/room%d_wall.png" % n] = shrunk(wall(n), WALL_SCALE)
    out["outgame_gym/room1_window.png"] = window()
    out["outgame_gym/room1_shelf.png"] = shelf()
    out["outgame_gym/room1_clock.png"] = clock()
    out["outgame_gym/room1_hooks.png"] = hooks()
    return out
