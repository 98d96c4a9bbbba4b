"""csb/Graduation.csb: the graduating member with a thank-you bubble."""
from panels_common import UI, caption
from scene import Button, ImageView, Node, Panel, Text

ROOT = Node("Graduation", (0, 0), [
    Panel("Panel_BG", (0, 0), size=(1080, 1920), background="#ffc7d9", anchor=(0, 0), children=[
        ImageView("Wall", UI + "wall_plain.png", (0, 0), anchor=(0, 0)),
        ImageView("Object_0", UI + "banner.png", (540, 1680), [
            caption("Text_Title", (450, 128), "Graduated!", size=80, color="#ffd23f"),
        ]),
        ImageView("Ground", UI + "ground.png", (0, 0), anchor=(0, 0)),
        ImageView("Object_1", UI + "podium.png", (540, 180)),
        ImageView("Object_2", UI + "confetti.png", (540, 1480)),
    ]),
    ImageView("Talk_Bubble", UI + "talk_bubble.png", (540, 1208), [
        Text("Text", (410, 196), "", size=52, color="#2b2340", dimensions=(720, 200),
             h_align="center", v_align="center"),
    ]),
    # On the podium, the grown member's head just under the bubble.
    Node("Node_Character", (540, 245)),
    Node("Node_Effect", (540, 960)),
    Button("Button_Graduation", (0, 0), anchor=(0, 0), size=(1080, 1920), visible=False),
], size=(1080, 1920))

FILES = {"csb/Graduation.csb": ROOT}
