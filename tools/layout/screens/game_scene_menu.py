"""The menu of csb/GameScene.csb: the gym rooms with their equipment (Node_OutGame), the
new-room overlay, the level list, the album and the settings.

Positions are design units of the 1080 x 1920 layout. Nodes whose y follows the usable
height are scaled by the game (screenRatio); the top bars are placed at the screen's
height by the game, so their children sit at negative y. Equipment pictures and their
numbers come from tools/art/outgame/equipment.py.
"""
import os
import sys

from scene import Button, ImageView, LoadingBar, Node, Panel, ScrollView, Text

_ART = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "art")
sys.path.insert(0, _ART)
sys.path.insert(0, os.path.join(_ART, "outgame"))
from equipment import EQUIPMENT, TWO_IMAGE  # noqa: E402

# The wall's lower edge; everything hung on the wall is placed from it by the game.
WALL_Y = 1100
CEILING = {1: "#78b6ea", 2: "#e9a0b9"}
TITLE = "#ffffff"
TITLE_OUTLINE = "#2b2340"


def equipment_images(room):
    """The pictures of the room's gym objects, hidden until their group opens."""
    images = []
    for item in EQUIPMENT:
        if item.room != room:
            continue
        if item.number in TWO_IMAGE:
            for part, pos in enumerate(item.positions, start=1):
                images.append(ImageView("img_%d_%d" % (item.number, part), "outgame_gym/ob%d_%d.png" % (item.number, part),
                                        pos, anchor=(0.5, 0), visible=False))
        else:
            images.append(ImageView("img_%d" % item.number, "outgame_gym/ob%d.png" % item.number, item.positions[0],
                                    anchor=(0.5, 0), visible=False))
    return images


def room(number):
    children = [
        # The wall colour behind everything reaches the top of any screen.
        Panel("Panel_BG", (0, 0), size=(1080, 1920), anchor=(0, 0), children=[
            Panel("ceiling", (-270, 0), size=(1620, 2400), anchor=(0, 0), background=CEILING[number]),
        ] + [
            # Tile k of the floor's 2 x 2 grid, bottom row first (stored at half size).
            ImageView("floor_%d" % k, "outgame_gym/room%d_floor_%d.png" % (number, k),
                      (-270 + ((k - 1) % 2) * 810, ((k - 1) // 2) * 700), anchor=(0, 0), size=(810, 700))
            for k in (1, 2, 3, 4)
        ] + [
            # Stretched to (1620, window height - 1252) by the game.
            ImageView("wall", "outgame_gym/room%d_wall.png" % number, (540, WALL_Y), anchor=(0.5, 0),
                      size=(1620, 668)),
        ]),
    ]
    if number == 1:
        children.append(Node("Node_BG", (0, 0), [
            ImageView("obj1", "outgame_gym/room1_window.png", (250, 1290), anchor=(0.5, 0)),
            ImageView("obj2", "outgame_gym/room1_shelf.png", (880, 1040), anchor=(0.5, 0)),
            ImageView("obj3", "outgame_gym/room1_clock.png", (880, 1040 + 481), anchor=(0.5, 0)),
            ImageView("obj4", "outgame_gym/room1_hooks.png", (640, 1040 + 327), anchor=(0.5, 0)),
        ]))
    children.extend(equipment_images(number))
    return Node("BG_%d" % number, (0, 0), children, visible=(number == 1))


def round_button(name, pos, picture, **props):
    return Button(name, pos, normal="ui/menu/%s.png" % picture, **props)


def top_bar():
    # Placed at y = screenHeight by the game.
    return Node("Node_Top", (0, 1920), [
        round_button("Button_Album", (110, -220), "btn_album"),
        round_button("Button_Setup", (970, -220), "btn_setup"),
        # A see-through hit area over the neon sign (the sign itself is an effect).
        Button("Button_Neon", (540, -80), normal="ui/menu/neon_hit.png"),
    ])


def centre_arrows():
    return Node("Node_Center", (0, 900), [
        round_button("Button_Left", (56.5, 0), "btn_left"),
        round_button("Button_Right", (1023.5, 0), "btn_right"),
    ], visible=False)


def bottom_bar():
    # Centred at screenWidth / 2 by the game.
    return Node("Node_Down", (540, 0), [
        round_button("Button_Menu", (-300, 170), "btn_levels"),
        Button("Button_Play", (122, 170), normal="ui/menu/btn_play.png", children=[
            Text("Text", (270, 86), "PLAY", size=84, color="#ffffff", outline=TITLE_OUTLINE, outline_width=8,
                 h_align="center", v_align="center"),
        ]),
    ])


def header(back_name, title):
    """The title bar shared by the level list and the album (placed by the game)."""
    return [
        Panel("Panel_BG", (0, 0), size=(1080, 1920), anchor=(0, 0), background="#6a3fd0", touch=True),
        # Wide enough for a 1620-wide window; the game only moves its y.
        ImageView("Line", "ui/common/title_line.png", (0, 1770), anchor=(0, 0.5), size=(1620, 16)),
        Button(back_name, (80, 1852), normal="ui/common/btn_back.png"),
        Text("Text_Title", (540, 1847), title, size=72, color=TITLE, outline=TITLE_OUTLINE, outline_width=8,
             h_align="center", v_align="center"),
    ]


def level_list():
    return Node("Node_Level", (0, 0), header("Button_Level_Back", "LEVELS") + [
        ScrollView("ScrollView", (540, 1770), size=(1080, 1770), inner=(1080, 1770), anchor=(0.5, 1), children=[
            Panel("Panel_CommingSoon", (540, 60), size=(990, 340), anchor=(0.5, 0),
                  image="ui/levels/coming_soon.png"),
        ]),
    ], visible=False, z=10)


def album_slot():
    return Panel("Panel_Member_0", (54, 2856), size=(285, 420), anchor=(0, 1), children=[
        Button("Button_Member", (142.5, 250), normal="ui/album/slot_frame.png", children=[
            ImageView("Image", "ui/common/portrait_missing.png", (130, 130), size=(220, 220)),
        ]),
        Node("Name", (142.5, 50), [
            Text("Text", (0, 0), "", size=40, color="#ffffff", outline=TITLE_OUTLINE, outline_width=6,
                 h_align="center", v_align="center"),
        ]),
        Button("Button_Lock", (142.5, 210), normal="ui/album/slot_locked.png", children=[
            Node("Name", (142.5, 40), [
                Text("Text", (0, 0), "", size=40, color="#e3def0", outline=TITLE_OUTLINE, outline_width=6,
                     h_align="center", v_align="center"),
            ]),
        ]),
    ])


def album_popup():
    return Node("Node_AlbumPop", (0, 0), [
        Panel("Panel_Black", (0, 0), size=(1080, 1920), anchor=(0, 0), background="#000000",
              background_opacity=170, touch=True),
        Panel("Panel_Popup", (540, 960), size=(900, 1320), anchor=(0.5, 0.5), image="ui/album/popup.png",
              touch=True, children=[
                  Node("Node_Character", (450, 370)),
                  Text("Text_Name", (450, 1215), "", size=70, color="#ffffff", outline=TITLE_OUTLINE,
                       outline_width=8, h_align="center", v_align="center"),
                  Text("Text_Desc", (450, 290), "", size=38, color="#2b2340", h_align="center", v_align="top",
                       dimensions=(780, 120)),
                  Text("Text_Hobby_Title", (450, 140), "", size=40, color="#6a3fd0", h_align="center",
                       v_align="center"),
                  Text("Text_Hobby", (450, 80), "", size=40, color="#2b2340", h_align="center", v_align="center",
                       dimensions=(780, 60)),
                  Button("Button_AlbumDetail_Close", (840, 1260), normal="ui/common/btn_close.png"),
              ]),
    ], visible=False)


def album():
    return Node("Node_Album", (0, 0), header("Button_Album_Back", "ALBUM") + [
        ScrollView("ScrollView", (540, 1770), size=(1080, 1770), inner=(1080, 2910), anchor=(0.5, 1), children=[
            album_slot(),
            Panel("Panel_Soon", (397.5, 521), size=(285, 420), anchor=(0, 1), image="ui/album/slot_soon.png"),
        ]),
        album_popup(),
    ], visible=False, z=10)


def switch(name, pos, picture):
    return Button(name, pos, normal="ui/settings/%s.png" % picture)


def settings():
    # "Node_Top" is placed at (screenWidth / 2, screenHeight): children are relative to the
    # top centre; the back button's x is given from the left edge and moved by the game.
    return Node("Node_Setting", (0, 0), [
        Panel("Panel_BG", (0, 0), size=(1080, 1920), anchor=(0, 0), background="#2b2340", background_opacity=235,
              touch=True),
        Node("Node_Top", (540, 1920), [
            ImageView("Panel", "ui/settings/panel.png", (0, -760), anchor=(0.5, 0.5)),
            Text("Text_Title", (0, -73), "", size=72, color=TITLE, outline=TITLE_OUTLINE, outline_width=8,
                 h_align="center", v_align="center"),
            Button("Button_Setting_Back", (80, -68), normal="ui/common/btn_back.png"),
            ImageView("Icon_Sound", "ui/settings/icon_sound.png", (-320, -620)),
            Text("Text_Sound", (-240, -620), "Sound", size=60, color="#2b2340", anchor=(0, 0.5), v_align="center"),
            switch("Button_Sound", (250, -620), "switch_on"),
            switch("Button_Sound_Off", (250, -620), "switch_off"),
            ImageView("Icon_Haptic", "ui/settings/icon_haptic.png", (-320, -880)),
            Text("Text_Haptic", (-240, -880), "Vibration", size=60, color="#2b2340", anchor=(0, 0.5),
                 v_align="center"),
            switch("Button_Haptic", (250, -880), "switch_on"),
            switch("Button_Haptic_Off", (250, -880), "switch_off"),
        ]),
    ], visible=False, z=10)


def nodes():
    return [
        Node("Node_OutGame", (0, 0), [room(1), room(2), top_bar(), centre_arrows(), bottom_bar()], z=-5),
        # Full-window overlay of the new-room animation (sized by the game).
        Panel("Panel_New_BG", (0, 0), size=(1080, 1920), anchor=(0, 0), background="#2b2340",
              background_opacity=200, touch=True, visible=False, z=10),
        level_list(),
        album(),
        settings(),
    ]
