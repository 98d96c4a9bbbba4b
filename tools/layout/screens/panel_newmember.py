"""csb/NewMember.csb: the new member arriving through the door."""
from panels_common import UI, caption
from scene import Button, ImageView, Node, Panel

ROOT = Node("NewMember", (0, 0), [
    Panel("Panel_BG", (0, 0), size=(1080, 1920), background="#9fd3ff", anchor=(0, 0), touch=True, children=[
        ImageView("Wall_0", UI + "wall_tile.png", (0, 1920), anchor=(0, 1)),
        ImageView("Ground", UI + "ground.png", (0, 0), anchor=(0, 0), z=1),
    ]),
    ImageView("Door", UI + "door.png", (540, 860)),
    Node("Node_Character", (540, 430)),
    Node("Node_Spine", (540, 900), z=1),
    caption("Text_Name", (540, 1620), "", size=110, color="#ffd23f"),
    Button("Button_Skip_NewMember", (0, 0), anchor=(0, 0), size=(1080, 1920), visible=False),
], size=(1080, 1920))

FILES = {"csb/NewMember.csb": ROOT}
