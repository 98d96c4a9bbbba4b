"""The hint control and the hint and skip pop-ups: children of "Node_InGame"
(game_scene_play.py puts nodes() inside it)."""
from panels_common import UI, big_button, caption, dim_backdrop
from scene import Button, ImageView, Node, Text

DARK = "#2b2340"


def _close(name):
    return Button(name, (380, 270), normal=UI + "btn_close.png")


def _pop(node_name, panel_name, children):
    """A pop-up: dim backdrop and a card centred on the screen (the code centres x)."""
    backdrop = dim_backdrop(opacity=170)
    backdrop["anchor"] = [0.5, 0]  # the node sits at the screen's centre
    return Node(node_name, (540, 0), [
        backdrop,
        ImageView(panel_name, UI + "card.png", (0, 960), children, touch=True),
    ], visible=False, z=20)


def nodes():
    hint = Node("Node_Hint", (1080, 760), [
        Button("Button_Hint", (-100, 450), normal=UI + "btn_hint.png", children=[
            caption("Text", (128, 40), "3", size=40),
        ]),
    ], visible=False, z=10)
    hint_pop = _pop("Node_HintPop", "Panel_Hint", [
        caption("Text", (450, 520), "Need a hint?", size=80, color="#ffd23f"),
        ImageView("icon", "code/icon_hint.png", (450, 360)),
        _close("Button_HintPop_Close"),
        big_button("Button_FreeHint_0", (450, 150), "btn_video_teal.png", text="Free hint"),
    ])
    hint_pop["children"][1]["children"][2]["position"] = [810, 610]
    skip_pop = _pop("Node_SkipPop", "Panel_Skip", [
        caption("Text", (450, 540), "Skip this pattern?", size=76, color="#ffd23f"),
        Text("Text_Sub", (450, 370), "", size=48, color=DARK, dimensions=(760, 200),
             h_align="center", v_align="center"),
        _close("Button_SkipPop_Close"),
        big_button("Button_FreeHint_1", (450, 150), "btn_video_teal.png", text="Free hint", scale=0.7),
        big_button("Button_Skip_OK", (450, 150), "btn_orange.png", text="Skip", scale=0.7),
    ])
    skip_pop["children"][1]["children"][2]["position"] = [810, 610]
    return [hint, hint_pop, skip_pop]
