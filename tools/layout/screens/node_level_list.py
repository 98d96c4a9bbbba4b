"""csb/NodeLevelList.csb: one chapter card of the level list.

The card's root sits at the card's top centre. "Panel" hangs below it, 975 wide; the game
sets its height h from the chapter's level count (873, 1091 or 1309) and moves
"Panel_Chapter" and "Panel_Lock" to its top (y = h). "Panel_Chapter" keeps the 873-high
header area, its level buttons continuing downwards in rows of four; "Panel_Lock" has no
height, its cover hanging down from the card's top.
"""
from scene import Button, ImageView, LoadingBar, Node, Panel, Text

INK = "#2b2340"
CARD_H = 873


def chapter_panel():
    return Panel("Panel_Chapter", (0, CARD_H), size=(975, CARD_H), anchor=(0, 1), children=[
        # Stretched over the whole card by the game.
        ImageView("Back", "ui/levels/card_back.png", (0, CARD_H), anchor=(0, 1), size=(975, CARD_H)),
        ImageView("Band", "ui/levels/card_band.png", (0, CARD_H), anchor=(0, 1)),
        Node("Member", (150, 710), [
            ImageView("Image", "ui/common/portrait_missing.png", (0, 0), size=(220, 220)),
        ]),
        Text("Text_Name", (300, 775), "", size=64, color="#ffffff", outline=INK, outline_width=8, anchor=(0, 0.5),
             v_align="center"),
        Text("Text_Goal", (300, 645), "", size=38, color=INK, anchor=(0, 0.5), h_align="left", v_align="center",
             dimensions=(640, 96)),
        Panel("Panel_Progress", (32, 500), size=(912, 98), anchor=(0, 0), children=[
            ImageView("Bar_Back", "ui/levels/progress_back.png", (456, 49)),
            LoadingBar("Progress", "ui/levels/progress_fill.png", (456, 49), percent=0),
        ]),
        Panel("Panel_Completed", (32, 500), size=(912, 98), anchor=(0, 0), visible=False, children=[
            ImageView("Bar_Back", "ui/levels/completed_bar.png", (456, 49)),
        ]),
        Button("Button_Level", (127.5, 354), normal="ui/levels/levels_clear.png",
               disabled="ui/levels/levels_lock.png", children=[
                   Text("Text", (100, 92), "1", size=72, color="#00c0ff", outline="#ffffff", outline_width=6,
                        h_align="center", v_align="center"),
               ]),
    ])


def lock_panel():
    return Panel("Panel_Lock", (0, CARD_H), size=(975, 0), anchor=(0, 1), touch=True, children=[
        ImageView("Back", "ui/levels/card_locked.png", (0, 0), anchor=(0, 1), size=(975, CARD_H)),
        ImageView("Image", "ui/levels/portrait_locked.png", (150, -163)),
        Text("Text_Name_Lock", (300, -98), "", size=64, color="#e3def0", outline=INK, outline_width=8,
             anchor=(0, 0.5), v_align="center"),
        Text("Text_Goal_Lock", (300, -203), "", size=38, color="#e3def0", anchor=(0, 0.5), h_align="left", v_align="center",
             dimensions=(640, 96)),
        # Centred on the card by the game.
        Node("Node_Lock", (487.5, -436), [
            ImageView("Icon", "ui/levels/lock_icon.png", (0, 120)),
            Text("Text_Complete", (0, 0), "", size=48, color="#ffffff", outline=INK, outline_width=6,
                 h_align="center", v_align="center"),
            Text("Text_Level", (0, -70), "", size=56, color="#ffd23f", outline=INK, outline_width=6,
                 h_align="center", v_align="center"),
        ]),
    ])


def root():
    return Node("NodeLevelList", (0, 0), [
        Panel("Panel", (0, 0), size=(975, CARD_H), anchor=(0.5, 1), children=[chapter_panel(), lock_panel()]),
    ])


FILES = {"csb/NodeLevelList.csb": root()}
