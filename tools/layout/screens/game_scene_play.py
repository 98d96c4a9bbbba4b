"""Node_InGame in csb/GameScene.csb: the play screen. The top bar (pause, reset, skip, undo,
level number, pattern progress), the pattern band with a note layout for every pattern
length 1 to 6, the four note buttons with Go, and the Start button. The in-play panels
(hints, skip, pause, continue, completion, upgrade, graduation) come from the modules
named game_scene_play_*.py, added after these nodes so they draw on top.

Positions the code sets at run time (x of centred nodes, the top bar's y) are written
here for the 1080 x 1920 design so the file also reads right on its own.
"""
import os
import pkgutil

from game_scene import optional_nodes
from scene import Button, ImageView, Node, Panel, Sprite, Text

INK = "#2b2340"
WHITE = "#ffffff"
LEAF = "#6bcb77"

SLOT_SPACING = 160
NOTE_PLACES = {1: -381, 2: -127, 3: 127, 4: 381}


def small_button(name, pos, picture):
    return Button(name, pos, normal=picture, visible=False, children=[
        Text("Text", (110, 60), "", size=46, outline=INK),
    ])


def progress(quantity):
    xs = [(i - (quantity - 1) / 2.0) * 120 for i in range(quantity)]
    children = [Sprite("progress_box_off_%d" % i, "ui/ingame/progress_box_off.png", (x, 0))
                for i, x in enumerate(xs)]
    children += [Text("Text_%d" % i, (x, 0), str(i + 1), size=72, color=LEAF, outline=INK, outline_width=6)
                 for i, x in enumerate(xs)]
    return Node("Node_Progress_%d" % quantity, (540, -200), children, visible=False)


def top_bar():
    return Node("Node_Top", (0, 1920), [
        Button("Button_Pause", (75, -84), normal="ui/ingame/btn_pause.png", visible=False),
        Button("Button_Reset", (75, -224), normal="ui/ingame/btn_reset.png", visible=False),
        small_button("Button_Skip", (947, -84), "ui/ingame/btn_small.png"),
        small_button("Button_Undo", (947, -224), "ui/ingame/btn_small.png"),
        Text("Text_Level", (617, -84), "1", size=88, outline=INK, outline_width=6, visible=False, children=[
            Text("Text", (-14, 52), "LEVEL", size=44, outline=INK, anchor=(1, 0.5)),
        ]),
        progress(2),
        progress(3),
    ])


def note_slot(index, x):
    return Sprite("note_%d" % index, "code/note_1.png", (x, 0), [
        Sprite("note_off", "ui/ingame/note_off.png", (70, 70), visible=False),
        Sprite("note_q", "ui/ingame/note_q.png", (70, 70), visible=False),
    ], visible=False)


def note_layout(count):
    slots = [note_slot(i, (i - (count - 1) / 2.0) * SLOT_SPACING) for i in range(count)]
    return Node("Node_%d" % count, (0, 0), slots, visible=False)


def center():
    band = ImageView("bg", "ui/ingame/bg_pattern.png", (0, 0), [
        Text("Text", (540, 150), "", size=110, outline=INK, outline_width=8, visible=False),
    ], size=(1080, 300))
    return Node("Node_Center", (540, 1470), [band] + [note_layout(n) for n in range(1, 7)], visible=False)


def note_button(k):
    return Sprite("bg_note_%d" % k, "ui/ingame/bg_note.png", (NOTE_PLACES[k], 150), [
        Button("Button_Note_%d" % k, (118, 118), normal="ui/ingame/btn_note_%d_off.png" % k,
               pressed="ui/ingame/btn_note_%d_on.png" % k),
    ])


def down():
    go = Button("Button_Go", (0, 150), normal="ui/ingame/btn_go.png", visible=False, children=[
        Text("Text", (210, 96), "Go!", size=92, outline=INK, outline_width=6),
    ])
    return Node("Node_Down", (540, 0), [note_button(k) for k in range(1, 5)] + [go], visible=False)


def panel_nodes():
    """The in-play panels of every game_scene_play_*.py module, in name order."""
    here = os.path.dirname(os.path.abspath(__file__))
    names = sorted(m.name for m in pkgutil.iter_modules([here]) if m.name.startswith("game_scene_play_"))
    nodes = []
    for name in names:
        nodes.extend(optional_nodes(name))
    return nodes


def nodes():
    return [Node("Node_InGame", (0, 0), [
        Panel("Panel_BG", (0, 0), size=(1080, 1920), anchor=(0, 0)),
        center(),
        down(),
        top_bar(),
        Button("Button_Start", (540, 300), normal="ui/ingame/btn_start.png", visible=False),
    ] + panel_nodes(), visible=False)]
