"""csb/Pause.csb: the pause screen."""
from panels_common import UI, big_button, caption, dim_backdrop
from scene import ImageView, Node

ROOT = Node("Pause", (0, 0), [
    dim_backdrop(),
    ImageView("bg", UI + "pause_bar.png", (540, 1150), [
        caption("Text", (540, 470), "Paused", size=120),
    ]),
    big_button("Button_Play", (540, 1070), "btn_teal.png", text="Play"),
    big_button("Button_Exit", (540, 880), "btn_orange.png", text="Exit"),
], size=(1080, 1920))

FILES = {"csb/Pause.csb": ROOT}
