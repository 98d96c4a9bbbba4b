"""csb/Upgrade.csb: the muscle upgrade screen (the code tiles the wall 153 apart)."""
from panels_common import UI, big_button, caption
from scene import ImageView, LoadingBar, Node, Panel

ROOT = Node("Upgrade", (0, 0), [
    Panel("Panel_BG", (0, 0), size=(1080, 1920), background="#9fd3ff", anchor=(0, 0), touch=True, children=[
        ImageView("Wall_0", UI + "wall_tile.png", (0, 495), anchor=(0, 0)),
        ImageView("Ground", UI + "ground.png", (0, 0), anchor=(0, 0)),
        ImageView("Object", UI + "poster.png", (540, 1350)),
    ]),
    caption("Text", (540, 1700), "Muscle up!", size=110, color="#ffd23f"),
    Panel("Panel_Progress", (540, 1540), size=(820, 110), image=UI + "bar_frame.png", children=[
        ImageView("bar_bg", UI + "bar_bg.png", (410, 55)),
        LoadingBar("Progress", UI + "bar_fill.png", (410, 55), percent=0),
    ]),
    Node("Node_Character", (540, 430)),
    big_button("Button_Upgrade", (540, 230), "btn_teal.png", text="Next level", visible=False),
], size=(1080, 1920))

FILES = {"csb/Upgrade.csb": ROOT}
