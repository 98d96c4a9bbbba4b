#!/usr/bin/env python3
"""Writes the two stage characters and the member pictures:

  res/spine/member.{json,atlas,png...}   skins "type1" to "type3", eight grades of every
                                         muscle piece, every face variant
  res/spine/trainer.{json,atlas,png...}  skin "basic"
  res/code/face_album_N.png              album and level-list portraits (member N)
  res/code/face_sns_N.png                the graduation photo's portrait

The member's default skin holds body type 1 and every face feature, so skin "type1" only
names itself; "type2" and "type3" replace the body pieces. Member N (1-based) wears face
row N - 1 of src/character/CharacterTables.h, copied below.
Run: python3 tools/art/characters/build.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

import anims  # noqa: E402
import palette  # noqa: E402
import parts  # noqa: E402
import portraits  # noqa: E402
import rig  # noqa: E402
from artkit import pack_atlas  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
SPINE = os.path.join(ROOT, "res", "spine")
CODE = os.path.join(ROOT, "res", "code")

FACE_TABLE = [
    [1, 1, 1, 1, 1, 1, 1, 1], [1, 1, 1, 1, 1, 1, 1, 0], [1, 1, 1, 1, 1, 1, 1, 0], [2, 2, 2, 2, 2, 2, 2, 0],
    [1, 1, 1, 1, 1, 1, 1, 0], [2, 2, 2, 2, 2, 2, 2, 2], [2, 2, 3, 3, 3, 3, 3, 3], [2, 2, 2, 2, 2, 2, 2, 2],
    [3, 3, 1, 2, 4, 4, 4, 0], [1, 1, 4, 3, 2, 5, 5, 0], [2, 2, 1, 4, 1, 4, 4, 1], [3, 3, 2, 1, 3, 5, 5, 2],
    [1, 1, 3, 4, 4, 2, 2, 3], [2, 2, 4, 1, 2, 4, 4, 0], [3, 3, 3, 2, 1, 1, 1, 1], [1, 1, 2, 3, 4, 5, 5, 2],
]

# Where each face feature sits on the head bone (eyes: on the eyes bone).
FEATURE_AT = {"eye_left": (-32, 0), "eye_right": (32, 0), "face_diy": (0, 36), "nose": (0, 70),
              "face_mark": (0, 128), "hair_front": (0, 150), "hair_back": (0, 100), "glasses": (0, 96)}
EAR_AT = {"ear_1_1a": (-76, 86), "ear_1_2a": (76, 86), "ear_1_3a": (-76, 86), "ear_1_4a": (76, 86)}


def seg_attachment(region, length, flip=False):
    att = {"region": region, "x": length / 2, "y": 0, "scaleY": -1}
    return att


def body_pieces(prefix, look, body_type, grades, trainer=False):
    """Pictures and attachments of one body: {region: Svg}, {slot: {attachment: {...}}}."""
    pics, skin = {}, {}
    for g in grades:
        rid = "%s%d" % (prefix, g)
        sleeve = look["top"] if trainer else None
        ua, _ = parts.upper_arm(g, look, rid + "ua", sleeve)
        fa, _ = parts.forearm(g, look, rid + "fa", sleeve)
        hd, r = parts.hand(g, look)
        if trainer:
            pants = (palette.INK_SOFT, "#6a6482", palette.INK)
            th, _ = parts._segment(120, 56, 58, 46, 0.35, look["skin"][0], look["skin"][1], "#ffffff", None,
                                   (pants, 1.0, rid + "th_clip"))
            sn, _ = parts.shin(g, look, rid + "sn", trousers=pants)
        else:
            th, _ = parts.thigh(g, look, rid + "th")
            sn, _ = parts.shin(g, look, rid + "sn")
        sh = parts.shoe(g, look)
        names = {"arm_1": ua, "arm_2": fa, "arm_3": hd, "leg_1": th, "leg_2": sn, "leg_3": sh}
        for n, svg in names.items():
            pics["%s%s_%d" % (prefix, n, g)] = svg
        for side in ("left", "right"):
            sgn = -1 if side == "left" else 1
            for seg, length in ((1, rig.UPPER_ARM), (2, rig.FOREARM)):
                skin["arm_%s_%d_%d" % (side, seg, g)] = {
                    "arm_%s_%d_0" % (side, seg): seg_attachment("%sarm_%d_%d" % (prefix, seg, g), length)}
            skin["arm_%s_3_%d" % (side, g)] = {
                "arm_%s_3_0" % side: {"region": "%sarm_3_%d" % (prefix, g), "x": r * 0.75, "scaleY": -1}}
            for seg, length in ((1, rig.THIGH), (2, rig.SHIN)):
                skin["leg_%s_%d_%d" % (side, seg, g)] = {
                    "leg_%s_%d_0" % (side, seg): seg_attachment("%sleg_%d_%d" % (prefix, seg, g), length)}
            skin["leg_%s_3_%d" % (side, g)] = {
                "leg_%s_3_0" % side: {"region": "%sleg_3_%d" % (prefix, g), "x": sgn * 16, "y": 4,
                                      "scaleX": sgn}}
        chest = parts.jacket_chest(rid) if trainer else parts.chest(g, look, body_type, rid)
        pelvis = parts.trainer_pants(rid) if trainer else parts.pelvis(g, look, rid)
        pics["%schest_%d" % (prefix, g)] = chest
        pics["%spelvis_%d" % (prefix, g)] = pelvis
        skin["body_chest_%d" % g] = {"body_chest_0": {"region": "%schest_%d" % (prefix, g),
                                                      "y": 192 - chest.height / 2 + 10}}
        skin["body_pelvis_%d" % g] = {"body_pelvis_0": {"region": "%spelvis_%d" % (prefix, g),
                                                        "y": 24 - pelvis.height / 2 + 8}}
    pics[prefix + "neck"] = parts.neck(look)
    skin["neck"] = {"neck": {"region": prefix + "neck", "y": 20}}
    pics[prefix + "head"] = parts.head(look)
    skin["face_0"] = {"face_0": {"region": prefix + "head", "y": 80}}
    pics[prefix + "ear"] = parts.ear(look)
    pics[prefix + "ear_in"] = parts.ear(look, inner=True)
    for slot, (x, y) in EAR_AT.items():
        inner = slot in ("ear_1_3a", "ear_1_4a")
        name = "ear_0" if not trainer else "ear_1_0"
        skin[slot] = {name: {"region": prefix + ("ear_in" if inner else "ear"), "x": x, "y": y,
                             "scaleX": -1 if x > 0 else 1}}
    return pics, skin


def face_pieces(trainer=False, skin_shade=None):
    pics, skin = {}, {}
    variants = [0] if trainer else None
    for feature in rig.FEATURES:
        for v in variants or range(rig.VARIANTS[feature]):
            x, y = FEATURE_AT[feature]
            if feature.startswith("eye_"):
                region = "eye_%d" % v
                svg = parts.eye(v, trainer)
                att_name = "eye_0" if trainer else feature + "_0"
                att = {"region": region, "x": x, "y": y}
                if feature == "eye_right":
                    att["scaleX"] = -1
            else:
                region = {"face_diy": "mouth", "nose": "nose", "face_mark": "brow", "hair_front": "hairf",
                          "hair_back": "hairb", "glasses": "glasses"}[feature] + "_%d" % v
                svg = {"face_diy": lambda: parts.face_diy(v), "nose": lambda: parts.nose(v, skin_shade),
                       "face_mark": lambda: parts.face_mark(v), "hair_front": lambda: parts.hair_front(v),
                       "hair_back": lambda: parts.hair_back(v), "glasses": lambda: parts.glasses(v)}[feature]()
                att_name = feature + "_0"
                att = {"region": region, "x": x, "y": y}
            pics[region] = svg
            skin["%s_%d" % (feature, v)] = {att_name: att}
    return pics, skin


def shadow_piece():
    """The floor shadow: one picture in the default skin, so every skin shows it."""
    return {"shadow": parts.contact_shadow()}, {"shadow": {"shadow": {"region": "shadow", "y": 4}}}


def animations():
    return {name: anims.timelines(keys) for name, keys in sorted(anims.all_animations().items())}


def body_type_group(region):
    """Body types 2 and 3 on pages of their own: a member on screen wears one body type
    and the face, so a frame decodes the default skin's pages and at most one more type's."""
    return region[:3] if region[:3] in ("t2_", "t3_") else ""


def write(base, skeleton, pics):
    name = os.path.basename(base)
    pack_atlas(pics, base + ".atlas", name, group=body_type_group)
    with open(base + ".json", "w") as f:
        json.dump(skeleton, f, separators=(",", ":"))
        f.write("\n")
    print("wrote %s.json (%d bones, %d slots, %d animations, %d pictures)"
          % (base, len(skeleton["bones"]), len(skeleton["slots"]), len(skeleton["animations"]), len(pics)))


def build_member():
    pics, default = {}, {}
    body, skin = body_pieces("t1_", parts.BODY_TYPES[1], 1, rig.GRADES)
    pics.update(body)
    default.update(skin)
    face_pics, face_skin = face_pieces(skin_shade=parts.BODY_TYPES[1]["skin"][1])
    pics.update(face_pics)
    default.update(face_skin)
    shadow_pics, shadow_skin = shadow_piece()
    pics.update(shadow_pics)
    default.update(shadow_skin)
    skins = {"default": default, "type1": {}}
    for t in (2, 3):
        body, skin = body_pieces("t%d_" % t, parts.BODY_TYPES[t], t, rig.GRADES)
        pics.update(body)
        skins["type%d" % t] = skin
    skeleton = {"bones": [rig.root()] + rig.bones(True), "slots": rig.slots(True), "ik": rig.ik(),
                "skins": skins, "animations": animations()}
    write(os.path.join(SPINE, "member"), skeleton, pics)


def build_trainer():
    look = parts.TRAINER
    pics, skin = body_pieces("", look, None, [0], trainer=True)
    face_pics, face_skin = face_pieces(trainer=True, skin_shade=look["skin"][1])
    pics.update(face_pics)
    skin.update(face_skin)
    # The trainer's own extras: a headband and a whistle on a cord.
    pics["headband"] = parts.headband()
    skin["ear_1_0"] = {"ear_1_1": {"region": "headband", "y": 150}}
    pics["whistle"] = parts.whistle()
    skin["ear_1_4a"] = {"ear_1_0": {"region": "whistle", "y": -52}}
    shadow_pics, shadow_skin = shadow_piece()
    pics.update(shadow_pics)
    skeleton = {"bones": [rig.root()] + rig.bones(False), "slots": rig.slots(False), "ik": rig.ik(),
                "skins": {"default": shadow_skin, "basic": skin}, "animations": animations()}
    write(os.path.join(SPINE, "trainer"), skeleton, pics)


def main():
    os.makedirs(SPINE, exist_ok=True)
    build_member()
    build_trainer()
    portraits.build(CODE, FACE_TABLE)


if __name__ == "__main__":
    main()
