"""csb/Completed.csb: level complete, the trivia card and the coin reward."""
from panels_common import UI, big_button, caption, dim_backdrop, plain_button
from scene import Button, ImageView, Node, Sprite

ROOT = Node("Completed", (0, 0), [
    dim_backdrop(opacity=190),
    caption("Text_Level", (617, 1858), "1", size=70, children=[
        caption("Text", (-16, 40), "LEVEL", size=50, anchor=(1, 0.5)),
    ]),
    caption("Text_Title", (540, 1620), "Completed!", size=120, color="#ffd23f"),
    ImageView("box", UI + "box_trivia.png", (540, 1150), [
        caption("Text_0", (501, 440), "Gym trivia", size=56, color="#ffd23f"),
    ]),
    Node("Node_Gold", (540, 650), [
        Sprite("icon_coin", UI + "coin.png", (-70, 0)),
        caption("Text", (0, 0), "+0", size=90, anchor=(0, 0.5)),
    ]),
    big_button("Button_Claim", (540, 420), "btn_video.png", label="Text_0", text="3", size=(620, 190)),
    plain_button("Button_Completed_No", (540, 230), "No, thanks"),
    big_button("Button_Next_Level", (540, 420), "btn_teal.png", text="Next", visible=False),
    Button("Button_Gold", (917, 1835), normal=UI + "gold_counter.png", visible=False, children=[
        caption("Text", (190, 50), "0", size=50),
    ]),
], size=(1080, 1920))

# "Button_Claim" → "Text_0" (the multiplier) → "Text_1" (the caption after it).
_claim = ROOT["children"][5]
_claim["children"][0]["position"] = [170, 104]
_claim["children"][0]["children"] = [caption("Text_1", (60, 36), "x coins", size=56, anchor=(0, 0.5))]

FILES = {"csb/Completed.csb": ROOT}
