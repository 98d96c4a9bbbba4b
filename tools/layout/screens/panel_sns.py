"""csb/Sns.csb: the photo screen (graduation photo, or the new member's)."""
from panels_common import UI, caption, plain_button
from scene import Button, ImageView, Node, Panel, Sprite, Text

DARK = "#2b2340"

ROOT = Node("SNS", (0, 0), [
    Panel("Panel_BG", (0, 1920), size=(1080, 1920), background="#f4f1fa", anchor=(0, 1), touch=True),
    ImageView("Top", UI + "sns_top.png", (0, 1720), [
        ImageView("Icon_1", UI + "icon_camera.png", (540, 100)),
        ImageView("Icon_2", UI + "icon_more.png", (1040, 100)),
    ], anchor=(0, 0)),
    ImageView("Img_Member", None, (110, 1664), size=(120, 120)),
    Text("Text_Name", (190, 1667), "", size=54, color=DARK, anchor=(0, 0.5)),
    Text("more", (996, 1672), "Follow", size=44, color="#3a86ff"),
    Panel("Panel_Photo", (540, 610), size=(1000, 1000), image=UI + "photo.png", anchor=(0.5, 0), children=[
        Node("Node_Character", (500, 90)),
    ]),
    Node("Node_Spine", (540, 535)),
    Text("Text_Likes", (60, 530), "1,024 likes", size=46, color=DARK, anchor=(0, 0.5)),
    Text("Text_Sub", (60, 480), "", size=42, color="#4a4460", anchor=(0, 0.5)),
    Button("Button_Share", (540, 242), normal=UI + "btn_teal_wide.png", children=[
        caption("Text_Share", (184, 91), "Share", size=60),
        Sprite("Icon_Coin", UI + "coin.png", (400, 91), scale=0.6),
        caption("Text_Coin", (450, 91), "0", size=56, anchor=(0, 0.5)),
    ]),
    plain_button("Button_Share_No", (540, 80), "Not now"),
], size=(1080, 1920))

# The photo screen is light: the text-only button reads in ink.
ROOT["children"][-1]["title"]["color"] = "#4a4460"

FILES = {"csb/Sns.csb": ROOT}
