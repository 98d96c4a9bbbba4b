"""Tiny helpers for writing skeleton animations by hand (docs/skeleton-format.md).

Each effect or prop is a bone with one slot that is empty in the setup pose; animations key
the slot's attachment on and move, turn, scale and fade the bone.
"""


def bone(name, parent="root", x=0, y=0, rotation=0, scale=1):
    b = {"name": name, "parent": parent}
    if x:
        b["x"] = x
    if y:
        b["y"] = y
    if rotation:
        b["rotation"] = rotation
    if scale != 1:
        b["scaleX"] = b["scaleY"] = scale
    return b


def slot(name, bone_name, color=None):
    s = {"name": name, "bone": bone_name}
    if color:
        s["color"] = color
    return s


def attachment(region, width=None, height=None, x=0, y=0, rotation=0):
    a = {"region": region}
    if width is not None:
        a["width"] = width
    if height is not None:
        a["height"] = height
    if x:
        a["x"] = x
    if y:
        a["y"] = y
    if rotation:
        a["rotation"] = rotation
    return a


def moves(keys):
    """[(t, x, y)] -> translate keys."""
    return [{"time": t, "x": x, "y": y} for t, x, y in keys]


def turns(keys):
    return [{"time": t, "angle": a} for t, a in keys]


def scales(keys):
    """[(t, s)] or [(t, sx, sy)] -> scale keys."""
    out = []
    for k in keys:
        if len(k) == 2:
            out.append({"time": k[0], "x": k[1], "y": k[1]})
        else:
            out.append({"time": k[0], "x": k[1], "y": k[2]})
    return out


def fades(keys, rgb="ffffff"):
    """[(t, alpha 0..1)] -> colour keys."""
    return [{"time": t, "color": "%s%02x" % (rgb, int(round(a * 255)))} for t, a in keys]


def show(name, at=0.0, hide_at=None):
    """Attachment keys: the slot's picture `name` from `at`, cleared at `hide_at`."""
    keys = [{"time": at, "name": name}]
    if hide_at is not None:
        keys.append({"time": hide_at, "name": None})
    return keys


class Anim:
    """Collects the timelines of one animation."""

    def __init__(self, duration=None):
        self.bones = {}
        self.slots = {}
        self.events = []
        self.duration = duration

    def bone(self, name, translate=None, rotate=None, scale=None):
        b = self.bones.setdefault(name, {})
        if translate:
            b["translate"] = moves(translate)
        if rotate:
            b["rotate"] = turns(rotate)
        if scale:
            b["scale"] = scales(scale)
        return self

    def slot(self, name, attachment_keys=None, alpha=None, rgb="ffffff"):
        s = self.slots.setdefault(name, {})
        if attachment_keys:
            s["attachment"] = attachment_keys
        if alpha:
            s["color"] = fades(alpha, rgb)
        return self

    def event(self, t, name):
        self.events.append({"time": t, "name": name})
        return self

    def data(self):
        d = {}
        if self.bones:
            d["bones"] = self.bones
        if self.slots:
            d["slots"] = self.slots
        if self.events:
            d["events"] = sorted(self.events, key=lambda e: e["time"])
        if self.duration:
            d["duration"] = self.duration
        return d


class Effect:
    """One effect of the shared effect skeleton: a bone named `name`, a child bone and slot
    per part (named `name`_key, empty in the setup pose) and the effect's one animation."""

    def __init__(self, name, duration):
        self.name = name
        self.bones = [bone(name)]
        self.slots = []
        self.skin = {}
        self.anim = Anim(duration)

    def part(self, key, region, x=0, y=0, rotation=0, width=None, height=None, parent=None):
        n = "%s_%s" % (self.name, key)
        self.bones.append(bone(n, parent or self.name, x=x, y=y, rotation=rotation))
        self.slots.append(slot(n, n))
        self.skin[n] = {region: attachment(region, width, height)}
        return n


def effects_skeleton(effects):
    """The skeleton data of `effects`, one animation each, named as the effect."""
    bones, slots, skin, anims = [], [], {}, {}
    for e in effects:
        bones += e.bones
        slots += e.slots
        skin.update(e.skin)
        anims[e.name] = e.anim.data()
    return {"bones": bones, "slots": slots, "skins": {"default": skin}, "animations": anims}
