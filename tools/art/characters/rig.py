"""The character rig shared by the member and the trainer: bones, slots and setup pose.

Skeleton space is y-up with the origin between the feet on the floor. Every piece is drawn
at full size and the root bone shows the whole body at DRAWN_SCALE: the game's bone tables
(arm and leg offsets in skeleton units) keep meeting the pictures, while the menu's back
row (the member 590 units up, both at 0.7) stands clear above the trainer's head. Limb bones point
along their segment (the upper arm hangs down from the shoulder), every other bone keeps
rotation 0 so its pictures stand upright. Arm and leg base bones ("arm_left_bone_", ...)
are moved sideways by the game as muscles grow; each foot reaches for one of eight IK
targets ("ik_left_0" .. "ik_left_7"), wider for bigger legs, under a control bone that
animations move.
"""

GRADES = range(8)
DRAWN_SCALE = 0.76
LIMBS = ["arm_left", "arm_right", "leg_left", "leg_right"]
FEATURES = ["eye_left", "eye_right", "face_diy", "nose", "face_mark", "hair_front", "hair_back", "glasses"]

# Variants drawn per face feature (variant 0 is the trainer's).
VARIANTS = {"eye_left": 4, "eye_right": 4, "face_diy": 5, "nose": 5, "face_mark": 5,
            "hair_front": 6, "hair_back": 6, "glasses": 4}

HIP_Y = 250
SHOULDER_OFFSET = 52          # the table offsets of the arm bones start here
UPPER_ARM, FOREARM = 100, 92
THIGH, SHIN = 120, 112
ANKLE_Y = 16

# Setup angles (degrees counter-clockwise, absolute for upper limbs).
LEFT_ARM_DOWN, RIGHT_ARM_DOWN = -100, -80
LEFT_ELBOW, RIGHT_ELBOW = 6, -6

# Arm and leg base x at grade 0 (what the game sets before any change).
ARM_X0 = (-20.74, 24.17)
LEG_LEFT_X = [-19.78, -19.78, -19.78, -27.59, -27.59, -34, -40, -54]
LEG_RIGHT_X = [20.67, 27, 27, 29, 29, 34, 45, 54]


def root():
    return {"name": "root", "scaleX": DRAWN_SCALE, "scaleY": DRAWN_SCALE}


def bones(member=True):
    b = [
        {"name": "hip", "parent": "root", "y": HIP_Y},
        {"name": "torso", "parent": "hip", "y": 26},
        {"name": "shoulders", "parent": "torso", "y": 176},
        {"name": "neck", "parent": "shoulders", "y": 4},
        {"name": "head", "parent": "neck", "y": 14},
        {"name": "eyes", "parent": "head", "y": 96},
        {"name": "wrong", "parent": "head", "y": 230},
        {"name": "shoulder_left", "parent": "shoulders", "x": -SHOULDER_OFFSET},
        {"name": "shoulder_right", "parent": "shoulders", "x": SHOULDER_OFFSET},
        {"name": "arm_left_bone_", "parent": "shoulder_left", "x": ARM_X0[0] if member else -36},
        {"name": "arm_right_bone_", "parent": "shoulder_right", "x": ARM_X0[1] if member else 36},
        {"name": "arm_left_1", "parent": "arm_left_bone_", "rotation": LEFT_ARM_DOWN, "length": UPPER_ARM},
        {"name": "arm_left_2", "parent": "arm_left_1", "x": UPPER_ARM, "rotation": LEFT_ELBOW, "length": FOREARM},
        {"name": "arm_left_3", "parent": "arm_left_2", "x": FOREARM},
        {"name": "arm_right_1", "parent": "arm_right_bone_", "rotation": RIGHT_ARM_DOWN, "length": UPPER_ARM},
        {"name": "arm_right_2", "parent": "arm_right_1", "x": UPPER_ARM, "rotation": RIGHT_ELBOW, "length": FOREARM},
        {"name": "arm_right_3", "parent": "arm_right_2", "x": FOREARM},
        {"name": "leg_left_bone_", "parent": "hip", "x": LEG_LEFT_X[0] if member else -26, "y": -6},
        {"name": "leg_right_bone_", "parent": "hip", "x": LEG_RIGHT_X[0] if member else 26, "y": -6},
        {"name": "leg_left_1", "parent": "leg_left_bone_", "rotation": -92, "length": THIGH},
        {"name": "leg_left_2", "parent": "leg_left_1", "x": THIGH, "length": SHIN},
        {"name": "leg_left_3", "parent": "leg_left_2", "x": SHIN, "rotation": 92},
        {"name": "leg_right_1", "parent": "leg_right_bone_", "rotation": -88, "length": THIGH},
        {"name": "leg_right_2", "parent": "leg_right_1", "x": THIGH, "length": SHIN},
        {"name": "leg_right_3", "parent": "leg_right_2", "x": SHIN, "rotation": 88},
        {"name": "foot_left", "parent": "root"},
        {"name": "foot_right", "parent": "root"},
    ]
    grades = GRADES if member else [0]
    for g in grades:
        lx = LEG_LEFT_X[g] if member else -26
        rx = LEG_RIGHT_X[g] if member else 26
        b.append({"name": "ik_left_%d" % g, "parent": "foot_left", "x": lx - 6, "y": ANKLE_Y})
        b.append({"name": "ik_right_%d" % g, "parent": "foot_right", "x": rx + 6, "y": ANKLE_Y})
    return b


def ik():
    return [
        {"name": "ik_left", "bones": ["leg_left_1", "leg_left_2"], "target": "ik_left_0", "bendPositive": True},
        {"name": "ik_right", "bones": ["leg_right_1", "leg_right_2"], "target": "ik_right_0", "bendPositive": False},
    ]


def slots(member=True):
    """Slots in draw order (back first) and the attachment each shows in the setup pose."""
    s = []
    grades = GRADES if member else [0]

    def add(name, bone, attachment=None):
        slot = {"name": name, "bone": bone}
        if attachment:
            slot["attachment"] = attachment
        s.append(slot)

    # A soft shadow on the floor under the feet, behind everything.
    add("shadow", "root", "shadow")
    for v in range(VARIANTS["hair_back"] if member else 1):
        add("hair_back_%d" % v, "head")
    for limb in ("leg_left", "leg_right"):
        for seg in (1, 2, 3):
            for g in grades:
                add("%s_%d_%d" % (limb, seg, g), "%s_%d" % (limb, seg), "%s_%d_0" % (limb, seg) if g == 0 else None)
    for g in grades:
        add("body_pelvis_%d" % g, "hip", "body_pelvis_0" if g == 0 else None)
    add("neck", "neck", "neck")
    for g in grades:
        add("body_chest_%d" % g, "torso", "body_chest_0" if g == 0 else None)
    # Ears behind the head, their inner shade over it.
    add("ear_1_1a", "head", "ear_0" if member else "ear_1_0")
    add("ear_1_2a", "head", "ear_0" if member else "ear_1_0")
    add("face_0", "head", "face_0")
    add("ear_1_3a", "head", "ear_0" if member else None)
    add("ear_1_4a", "head" if member else "shoulders", "ear_0" if member else "ear_1_0")
    for feature in FEATURES:
        if feature == "hair_back":
            continue
        bone = "eyes" if feature.startswith("eye_") else "head"
        for v in range(VARIANTS[feature] if member else 1):
            add("%s_%d" % (feature, v), bone)
    if not member:
        add("ear_1_0", "head", "ear_1_1")
    for limb in ("arm_left", "arm_right"):
        for seg in (1, 2, 3):
            for g in grades:
                add("%s_%d_%d" % (limb, seg, g), "%s_%d" % (limb, seg), "%s_%d_0" % (limb, seg) if g == 0 else None)
    return s
