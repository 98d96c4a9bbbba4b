"""csb/NodeToast.csb: the short message shown over everything (e.g. when no video is
ready). The game places the root at (window width / 2, 830) and sets "toast" -> "Text"."""
from scene import Node, ImageView, Text


def root():
    return Node("NodeToast", (0, 0), [
        ImageView("toast", "ui/common/toast.png", (0, 0), children=[
            Text("Text", (430, 70), "", size=48, color="#ffffff", h_align="center", v_align="center",
                 dimensions=(800, 120)),
        ]),
    ])


FILES = {"csb/NodeToast.csb": root()}
