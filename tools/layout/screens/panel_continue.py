"""csb/Continue.csb: the continue offer with its ring of 13 lights.

off_0 and on_0 sit above the ring centre; their anchor puts the pivot at the centre, so the
code's 13 rotations of the pair lay the ring out.
"""
from panels_common import UI, big_button, caption, dim_backdrop, plain_button
from scene import ImageView, Node

LIGHT_H = 74
RING_CENTRE = 264  # pixels below the light's top edge (tools/art/panels/build.py)
LIGHT_ANCHOR = (0.5, (LIGHT_H - RING_CENTRE) / LIGHT_H)

ROOT = Node("Continue", (0, 0), [
    dim_backdrop(opacity=200),
    caption("Text_0", (540, 1560), "Oops!", size=100),
    caption("Text_1", (540, 1440), "", size=50, dimensions=(900, 140), h_align="center", v_align="center"),
    Node("Node_Continue", (540, 900), [
        ImageView("off_0", UI + "ring_off.png", (0, 0), anchor=LIGHT_ANCHOR),
        ImageView("on_0", UI + "ring_on.png", (0, 0), anchor=LIGHT_ANCHOR),
        big_button("Button_Continue", (0, 0), "btn_round.png", text="Continue", size=(360, 360)),
    ]),
    plain_button("Button_Continue_No", (540, 420), "No, thanks"),
], size=(1080, 1920))

FILES = {"csb/Continue.csb": ROOT}
