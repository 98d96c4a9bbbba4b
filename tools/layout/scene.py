"""Readable layout source for scene files: one call per node, positions in design units.

    from scene import Node, Sprite, Button, Text, Panel
    Node("Node_Top", (0, 1920), [
        Button("Button_Pause", (80, -80), normal="ui/ingame/btn_pause.png"),
        Text("Text_Level", (540, -80), "Level 1", size=60),
    ])

Each helper returns a plain dict in the scene-file format of docs/scene-format.md; keyword
arguments are that format's keys (anchor, size, scale, rotation, opacity, color, visible,
z, tag, and each kind's own keys). Children are a list. build.py writes the files.
"""
FONT = "font/Quillet.ttf"


def _node(kind, name, pos, children, props):
    n = {"kind": kind, "name": name}
    if pos is not None:
        n["position"] = [pos[0], pos[1]]
    for k, v in props.items():
        if v is None:
            continue
        n[k] = list(v) if isinstance(v, tuple) else v
    if children:
        n["children"] = [c for c in children if c is not None]
    return n


def Node(name, pos=(0, 0), children=None, **props):
    return _node("Node", name, pos, children, props)


def Sprite(name, texture, pos=(0, 0), children=None, **props):
    return _node("Sprite", name, pos, children, dict(texture=texture, **props))


def ImageView(name, texture, pos=(0, 0), children=None, **props):
    return _node("ImageView", name, pos, children, dict(texture=texture, **props))


def Button(name, pos=(0, 0), normal=None, pressed=None, disabled=None, title=None,
           title_size=56, title_color="#ffffff", children=None, **props):
    """title: caption text drawn by the button itself (most buttons carry a child "Text"
    label instead, as the screens set its string)."""
    t = None
    if title is not None:
        t = {"text": title, "font": FONT, "size": title_size, "color": title_color}
    return _node("Button", name, pos, children,
                 dict(normal=normal, pressed=pressed or normal, disabled=disabled, title=t, **props))


def Text(name, pos=(0, 0), text="", size=56, color="#ffffff", outline=None, outline_width=4,
         h_align=None, v_align=None, dimensions=None, children=None, **props):
    """outline: an outline colour (width outline_width) or None."""
    o = {"color": outline, "width": outline_width} if outline else None
    return _node("Text", name, pos, children,
                 dict(text=text, font=FONT, fontSize=size, textColor=color, outline=o,
                      hAlign=h_align, vAlign=v_align, dimensions=dimensions, **props))


def Panel(name, pos=(0, 0), size=(1080, 1920), background=None, background_opacity=None,
          image=None, clip=None, children=None, **props):
    return _node("Panel", name, pos, children,
                 dict(size=size, background=background, backgroundOpacity=background_opacity,
                      image=image, clip=clip, **props))


def ScrollView(name, pos=(0, 0), size=(1080, 1600), inner=(1080, 1600), scroll_bar=None,
               children=None, **props):
    return _node("ScrollView", name, pos, children,
                 dict(size=size, inner=inner, scrollBar=scroll_bar, **props))


def LoadingBar(name, texture, pos=(0, 0), percent=0, children=None, **props):
    return _node("LoadingBar", name, pos, children, dict(texture=texture, percent=percent, **props))


def scene_file(root):
    return {"format": "brawnly-scene", "version": 1, "root": root}
