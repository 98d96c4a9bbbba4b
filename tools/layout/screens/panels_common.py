"""Shared pieces of the play screen's panels: the dimmed backdrop and the buttons."""
from scene import Button, Panel, Text

UI = "ui/panels/"
INK = "#2b2340"


def dim_backdrop(name="Panel_BG", opacity=170):
    """A full-window dim layer; the code sizes it to the window."""
    return Panel(name, (0, 0), size=(1080, 1920), background=INK, background_opacity=opacity,
                 anchor=(0, 0), touch=True)


def caption(name, pos, text="", size=64, color="#ffffff", **props):
    return Text(name, pos, text, size=size, color=color, outline=INK, outline_width=6, **props)


def big_button(name, pos, picture="btn_teal.png", label="Text", text="", size=(560, 170), **props):
    """A push button with its caption in a child "Text" label."""
    w, h = size
    return Button(name, pos, normal=UI + picture, children=[
        caption(label, (w / 2, h / 2 + 6), text, size=60),
    ], **props)


def plain_button(name, pos, text="", **props):
    """A text-only button (no thanks, not now): its title is the caption."""
    return Button(name, pos, normal=None, title=text, title_size=52, title_color="#e3def0",
                  size=(480, 110), **props)
