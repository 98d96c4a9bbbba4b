"""Animations shared by the member and the trainer (both use the same rig).

An animation is a list of (time, pose) keys; a pose names a few values and leaves the rest
at the setup pose:
  hy, hx   hip (the whole body) moved up / sideways        hr  hip turn
  flip     hip scaleX (1 → -1 → 1 reads as a spin)         tr  torso lean (+ = to its left)
  ts       torso scaleY (under 1 = bending forward)        sh  shoulders raised
  hd       head tilt                                        eye eyes scaleY (blinks)
  la1/ra1  upper arm angle, absolute, degrees counter-clockwise (left arm: -100 hangs,
           -180 points out, -270 points up; right arm: -80 hangs, 0 out, 90 up)
  la2/ra2  elbow bend relative to the upper arm; la3/ra3 wrist
  lf/rf    foot (IK target) offset (x, y)
mirror() swaps the sides, so every one-sided move is written once.
"""
import rig

DEFAULT = {"hy": 0, "hx": 0, "hr": 0, "flip": 1, "tr": 0, "ts": 1, "sh": 0, "hd": 0, "eye": 1,
           "la1": rig.LEFT_ARM_DOWN, "la2": rig.LEFT_ELBOW, "la3": 0,
           "ra1": rig.RIGHT_ARM_DOWN, "ra2": rig.RIGHT_ELBOW, "ra3": 0,
           "lf": (0, 0), "rf": (0, 0)}


def P(**kw):
    p = dict(DEFAULT)
    p.update(kw)
    return p


N = P()


def mirror(p):
    q = dict(p)
    q["la1"], q["ra1"] = -180 - p["ra1"], -180 - p["la1"]
    q["la2"], q["ra2"] = -p["ra2"], -p["la2"]
    q["la3"], q["ra3"] = -p["ra3"], -p["la3"]
    q["lf"], q["rf"] = (-p["rf"][0], p["rf"][1]), (-p["lf"][0], p["lf"][1])
    for k in ("hx", "hr", "tr", "hd"):
        q[k] = -p[k]
    return q


def blend(a, b, f):
    out = {}
    for k in DEFAULT:
        if isinstance(a[k], tuple):
            out[k] = tuple(x + (y - x) * f for x, y in zip(a[k], b[k]))
        else:
            out[k] = a[k] + (b[k] - a[k]) * f
    return out


def go(end, t=0.3):
    """From the stance into the move, quick at first and settling at the end."""
    return [(0, N), (t * 0.45, blend(N, end, 0.75)), (t, end)]


def back(end, t=0.3):
    return [(0, end), (t * 0.55, blend(end, N, 0.7)), (t, N)]


def hold(end, total, into=0.3, breathe=True):
    keys = [(0, N), (into, end)]
    if breathe:
        mid = dict(end)
        mid["ts"] = end["ts"] * 1.015
        mid["sh"] = end["sh"] + 2
        keys += [((into + total) / 2, mid), (total, end)]
    else:
        keys.append((total, end))
    return keys


def blink(keys, at):
    """Adds a blink at time `at` to a list of keys (between the keys around it)."""
    out = list(keys)
    for t, e in ((at, 1), (at + 0.06, 0.1), (at + 0.12, 1)):
        before = max((k for k in out if k[0] <= t), key=lambda k: k[0])
        after = min((k for k in out if k[0] >= t), key=lambda k: k[0], default=before)
        f = 0 if after[0] == before[0] else (t - before[0]) / (after[0] - before[0])
        pose = blend(before[1], after[1], f)
        pose["eye"] = e
        out = [k for k in out if k[0] != t] + [(t, pose)]
    return sorted(out, key=lambda k: k[0])


# ---- Poses used by several animations.
GUARD_R = dict(ra1=-100, ra2=-150)          # right fist up by the chin
GUARD_L = dict(la1=-80, la2=150)
HANDS_ON_HIPS = dict(la1=-140, la2=95, ra1=-40, ra2=-95)
ARMS_UP = dict(la1=-255, la2=-12, ra1=75, ra2=12)
FLEX_L = dict(la1=-182, la2=-100)
FLEX_R = dict(ra1=2, ra2=100)
HANDS_BEHIND_HEAD = dict(la1=-215, la2=-118, ra1=35, ra2=118)
ARMS_CROSSED = dict(la1=-62, la2=112, ra1=-118, ra2=-104)


def exercises():
    e = {}
    e["curl_left"] = P(la1=-96, la2=150, tr=-2, hd=4)
    e["press"] = P(hy=-4, **ARMS_UP)
    e["punch_left"] = P(la1=-178, la2=-2, tr=-6, hy=-8, lf=(-14, 0), hd=-4, **GUARD_R)
    e["shrug"] = P(sh=22, hd=0, la2=2, ra2=-2)
    e["dip"] = P(hy=-60, la1=-150, la2=84, ra1=-30, ra2=-84, sh=10)
    e["pullup"] = P(hy=60, la1=-205, la2=-62, ra1=25, ra2=62, lf=(6, 52), rf=(-6, 52))
    e["pushup"] = P(hy=-118, ts=0.84, hd=-6, la1=-150, la2=72, ra1=-30, ra2=-72)
    e["bench_press"] = P(hy=-26, ts=0.95, la1=-246, la2=36, ra1=66, ra2=-36)
    e["fly"] = P(ts=1.04, la1=-184, la2=-6, ra1=4, ra2=6, sh=4)
    e["row"] = P(hy=-20, la1=-128, la2=118, ra1=-52, ra2=-118, hd=5)
    e["deadlift"] = P(hy=-52, ts=0.8, hd=-8, sh=-8, la1=-92, la2=0, ra1=-88, ra2=0)
    e["plank"] = P(hy=-140, ts=0.7, hd=-4, la1=-122, la2=98, ra1=-58, ra2=-98)
    e["situp"] = P(hy=-92, ts=0.72, hd=-10, **HANDS_BEHIND_HEAD)
    e["crunch"] = P(hy=-30, ts=0.78, hd=-8, **ARMS_CROSSED)
    e["side_bend_left"] = P(tr=18, hd=6, la1=-96, la2=0, ra1=120, ra2=34)
    e["squat"] = P(hy=-82, la1=-62, la2=40, ra1=-118, ra2=-40)
    e["lunge_left"] = P(hy=-62, hx=-18, lf=(-62, 0), rf=(22, 12), **HANDS_ON_HIPS)
    e["kick_left"] = P(hy=12, tr=-10, hd=-4, lf=(-78, 118), la1=-170, la2=-30, ra1=-30, ra2=40)
    e["calf_raise"] = P(hy=24, lf=(0, 24), rf=(0, 24), **HANDS_ON_HIPS)
    e["hip_thrust"] = P(hy=-34, ts=1.03, hr=0, sh=-4, la1=-120, la2=60, ra1=-60, ra2=-60)
    e["jumping_jack"] = P(hy=8, lf=(-42, 8), rf=(42, 8), la1=-256, la2=-8, ra1=76, ra2=8)
    e["burpee"] = P(hy=-130, ts=0.74, hd=-10, la1=-118, la2=58, ra1=-62, ra2=-58)
    e["mountain_climber"] = P(hy=-112, ts=0.76, hd=-6, lf=(12, 54), la1=-122, la2=60, ra1=-58, ra2=-60)
    # One-sided moves, the other side mirrored.
    for name in ("curl", "punch", "side_bend", "lunge", "kick"):
        e[name + "_right"] = mirror(e[name + "_left"])
    return e


def idles():
    a = {}
    breath = P(ts=1.025, sh=3, hd=2)
    a["idle_1"] = blink([(0, N), (1.0, breath), (2.0, N)], 1.4)
    a["idle_2"] = blink([(0, N), (0.5, P(hd=9, hx=-3)), (0.9, P(hd=9, hx=-3)), (1.3, P(hd=-9, hx=3)),
                         (1.65, P(hd=-9, hx=3)), (2.0, N)], 0.2)
    stretch = P(hy=8, ts=1.04, **ARMS_UP)
    a["idle_3"] = blink([(0, N), (0.6, stretch), (1.3, P(hy=10, ts=1.05, **ARMS_UP)), (2.2, N)], 1.9)
    shake_a = P(hy=-10, hd=4, la1=-112, ra1=-68)
    shake_b = P(hy=-10, hd=-4, la1=-90, ra1=-90)
    a["idle_4"] = [(0, N), (0.25, shake_a), (0.5, N), (0.75, shake_b), (1.0, N), (1.25, shake_a),
                   (1.5, N), (2.0, N)]
    a["idle_5"] = [(0, N), (0.3, P(hy=-14, la1=-112, ra1=-68)), (0.6, P(hy=6, la1=-128, la2=-20, ra1=-52, ra2=20)),
                   (0.9, P(hy=-14, la1=-112, ra1=-68)), (1.2, N)]
    ready = P(hy=-10, **GUARD_R, **GUARD_L)
    a["idle_6"] = [(0, P(**GUARD_R, **GUARD_L)), (0.25, ready), (0.5, P(hy=2, **GUARD_R, **GUARD_L)),
                   (0.75, ready), (1.0, P(**GUARD_R, **GUARD_L))]
    clap = P(la1=-66, la2=74, ra1=-114, ra2=-74)
    apart = P(la1=-118, la2=80, ra1=-62, ra2=-80, hy=-4)
    a["idle_7"] = [(0, apart), (0.3, clap), (0.6, apart), (0.9, clap), (1.2, apart)]
    crossed = P(**ARMS_CROSSED)
    a["idle_8"] = blink([(0, crossed), (0.4, P(hd=-7, **ARMS_CROSSED)), (0.8, crossed),
                         (1.2, P(hd=-7, **ARMS_CROSSED)), (1.6, crossed)], 1.0)
    return a


def shows():
    a = {}
    flex_l = P(hd=10, ts=1.02, **FLEX_L)
    pump_l = P(hd=12, ts=1.03, la1=-184, la2=-112)
    a["swag_1"] = [(0, N), (0.2, flex_l), (0.45, pump_l), (0.7, flex_l), (0.95, pump_l), (1.2, flex_l)]
    a["swag_2"] = [(t, mirror(p)) for t, p in a["swag_1"]]
    most = P(ts=1.06, sh=6, hy=-10, la1=-60, la2=62, ra1=-120, ra2=-62)
    most2 = P(ts=1.08, sh=9, hy=-14, la1=-58, la2=66, ra1=-122, ra2=-66)
    a["swag_3"] = [(0, N), (0.2, most), (0.45, most2), (0.7, most), (0.95, most2), (1.2, most)]
    knee = P(hy=8, tr=-4, lf=(-10, 92), **FLEX_L, **FLEX_R)
    knee2 = P(hy=10, tr=-5, lf=(-12, 100), la1=-184, la2=-110, ra1=4, ra2=110)
    a["swag_4"] = [(0, N), (0.25, knee), (0.5, knee2), (0.75, knee), (1.0, knee2), (1.2, knee)]
    a["swag_5"] = [(t, mirror(p)) for t, p in a["swag_4"]]

    up = P(hy=44, lf=(-10, 44), rf=(10, 44), **ARMS_UP)
    land = P(hy=-16, la1=-150, la2=-30, ra1=-30, ra2=30)
    a["hurray_1"] = [(0, N), (0.15, land), (0.4, up), (0.65, land), (0.9, up), (1.15, land), (1.5, N), (2.0, N)]
    pump = P(hy=-6, ra1=80, ra2=40, la1=-120, la2=60, hd=-6)
    pump_low = P(hy=-12, ra1=40, ra2=70, la1=-120, la2=60, hd=-6)
    a["hurray_2"] = [(0, N), (0.25, pump), (0.5, pump_low), (0.75, pump), (1.0, pump_low), (1.25, pump),
                     (1.6, pump), (2.0, N)]
    spin_out = P(la1=-180, ra1=0, hy=10)
    a["hurray_3"] = [(0, N), (0.2, spin_out), (0.55, P(flip=-1, la1=-180, ra1=0, hy=16)),
                     (0.9, P(flip=1, la1=-180, ra1=0, hy=10)), (1.2, P(hy=30, **ARMS_UP)), (1.6, P(**ARMS_UP)),
                     (2.0, N)]
    clap = P(la1=-66, la2=74, ra1=-114, ra2=-74, hy=-6)
    apart = P(la1=-118, la2=80, ra1=-62, ra2=-80)
    point = P(ra1=30, ra2=-10, la1=-140, la2=95, hd=-6, tr=-4)
    a["cheerup_1"] = [(0, N), (0.2, clap), (0.4, apart), (0.6, clap), (0.8, apart), (1.05, point),
                      (1.5, point)]
    a["cheerup_2"] = [(0, N), (0.25, P(hy=-8, ra1=70, ra2=60, **GUARD_L)), (0.5, P(hy=4, ra1=88, ra2=6, **GUARD_L)),
                      (0.75, P(hy=-8, ra1=70, ra2=60, **GUARD_L)), (1.0, P(hy=4, ra1=88, ra2=6, **GUARD_L)),
                      (1.5, N)]
    wave_a = P(la1=-240, la2=-30, ra1=60, ra2=30, hx=-10, hr=4)
    wave_b = P(la1=-240, la2=30, ra1=60, ra2=-30, hx=10, hr=-4)
    a["celebrate_1"] = [(0, N), (0.3, wave_a), (0.6, wave_b), (0.9, wave_a), (1.2, wave_b), (1.6, N)]
    a["celebrate_2"] = [(0, N), (0.2, P(hy=-18, **GUARD_L, **GUARD_R)), (0.5, P(hy=50, lf=(-8, 50), rf=(8, 50),
                                                                          la1=-250, la2=-40, ra1=70, ra2=40)),
                        (0.8, P(hy=-14, **GUARD_L, **GUARD_R)), (1.2, N)]
    dance_a = P(hx=-22, hr=6, hd=6, la1=-150, la2=-60, ra1=-60, ra2=-60)
    dance_b = P(hx=22, hr=-6, hd=-6, la1=-120, la2=60, ra1=-30, ra2=60)
    a["celebrate_3"] = [(0, N), (0.25, dance_a), (0.5, dance_b), (0.75, dance_a), (1.0, dance_b), (1.4, N)]
    down = P(ts=0.94, sh=-8, hd=0, eye=0.55, hy=-6, la1=-94, ra1=-86)
    a["sad_1"] = [(0, N), (0.4, down), (1.2, P(ts=0.93, sh=-10, eye=0.5, hy=-8, la1=-94, ra1=-86)), (1.6, down)]
    head_hands = P(la1=-205, la2=-140, ra1=25, ra2=140, ts=0.96)
    a["sad_2"] = [(0, N), (0.3, dict(head_hands, hd=10)), (0.6, dict(head_hands, hd=-10)),
                  (0.9, dict(head_hands, hd=10)), (1.2, dict(head_hands, hd=-6)), (1.6, N)]
    return a


def poses():
    a = {}
    posing = [
        P(ts=1.04, sh=4, **FLEX_L, **FLEX_R),                                           # front double biceps
        P(ts=1.07, sh=6, la1=-140, la2=95, ra1=-40, ra2=-95),                            # lat spread
        P(tr=6, hd=12, lf=(-16, 0), la1=-70, la2=82, ra1=-104, ra2=-84),                 # side chest
        P(ts=1.08, sh=9, hy=-14, la1=-58, la2=66, ra1=-122, ra2=-66),                    # most muscular
        P(lf=(-24, 0), rf=(6, 0), ts=1.02, **HANDS_BEHIND_HEAD),                         # abs and thigh
        P(hd=-8, **FLEX_R, la1=-140, la2=95),                                            # victory flex
        P(hd=6, hx=-8, hr=3, ra1=96, ra2=24, la1=-140, la2=95),                          # wave to the crowd
        P(tr=-6, hd=-10, rf=(18, 0), la1=-182, la2=-100, ra1=-60, ra2=-92),              # twist and flex
    ]
    for i, pose in enumerate(posing, 1):
        a["posing_%d" % i] = hold(pose, 2.0)
    photo = [
        P(hd=10, ra1=60, ra2=100, **{"la1": -140, "la2": 95}),                           # V sign by the face
        P(hd=-6, ra1=-10, ra2=96, la1=-96),                                              # thumbs up
        P(hd=14, eye=0.6, hx=-10, hr=4, **FLEX_L),                                       # cheeky grin
        P(**ARMS_CROSSED, hd=-4, ts=1.03),                                               # arms crossed
        P(hy=46, lf=(-16, 60), rf=(16, 40), **ARMS_UP),                                  # jump shot
        P(ra1=20, ra2=-8, la1=-140, la2=95, tr=-6),                                      # point at the camera
        P(hy=-40, **FLEX_L, **FLEX_R, ts=1.05),                                          # low flex
        P(hr=-6, hx=12, la1=-240, la2=-40, ra1=-40, ra2=-95, hd=-8),                     # lean and wave
    ]
    for i, pose in enumerate(photo, 1):
        a["photo_%d" % i] = hold(pose, 1.6, into=0.25)
    step_l = P(hy=-6, lf=(-4, 28), la1=-88, ra1=-92)
    step_r = P(hy=-6, rf=(4, 28), la1=-112, ra1=-68)
    a["walk_in"] = [(0, N), (0.2, step_l), (0.4, N), (0.6, step_r), (0.8, N)]
    return a


def all_animations():
    a = {}
    for name, end in exercises().items():
        a[name + "_go"] = go(end)
        a[name + "_back"] = back(end)
    a.update(idles())
    a.update(shows())
    a.update(poses())
    return a


# ---- To the skeleton file's timelines.

def _num(v):
    return round(v, 3)


def timelines(keys, member=True):
    """Bone timelines from pose keys; only values that move are keyed."""
    bones = {}

    def series(f):
        return [(t, f(p)) for t, p in keys]

    def moves(values, rest):
        return any(v != rest for _, v in values)

    def put(bone, kind, values, make):
        bones.setdefault(bone, {})[kind] = [dict(time=_num(t), **make(v)) for t, v in values]

    hip_t = series(lambda p: (p["hx"], p["hy"]))
    if moves(hip_t, (0, 0)):
        put("hip", "translate", hip_t, lambda v: {"x": _num(v[0]), "y": _num(v[1])})
    hip_r = series(lambda p: p["hr"])
    if moves(hip_r, 0):
        put("hip", "rotate", hip_r, lambda v: {"angle": _num(v)})
    flip = series(lambda p: p["flip"])
    if moves(flip, 1):
        put("hip", "scale", flip, lambda v: {"x": _num(v), "y": 1})
    for bone, key, rest, kind in (("torso", "tr", 0, "rotate"), ("head", "hd", 0, "rotate")):
        vals = series(lambda p: p[key])
        if moves(vals, rest):
            put(bone, kind, vals, lambda v: {"angle": _num(v)})
    ts = series(lambda p: p["ts"])
    if moves(ts, 1):
        put("torso", "scale", ts, lambda v: {"x": _num(1 + (v - 1) * 0.5), "y": _num(v)})
    sh = series(lambda p: p["sh"])
    if moves(sh, 0):
        put("shoulders", "translate", sh, lambda v: {"x": 0, "y": _num(v)})
    eye = series(lambda p: p["eye"])
    if moves(eye, 1):
        put("eyes", "scale", eye, lambda v: {"x": 1, "y": _num(v)})
    for bone, key in (("arm_left_1", "la1"), ("arm_left_2", "la2"), ("arm_left_3", "la3"),
                      ("arm_right_1", "ra1"), ("arm_right_2", "ra2"), ("arm_right_3", "ra3")):
        rest = DEFAULT[key]
        vals = series(lambda p: p[key] - rest)
        if moves(vals, 0):
            put(bone, "rotate", vals, lambda v: {"angle": _num(v)})
    for bone, key in (("foot_left", "lf"), ("foot_right", "rf")):
        vals = series(lambda p: p[key])
        if moves(vals, (0, 0)):
            put(bone, "translate", vals, lambda v: {"x": _num(v[0]), "y": _num(v[1])})
    return {"bones": bones}
