"""The six background tracks: a small step sequencer over the instrument voices.

Each track is a short song (intro, groove, hook, break, hook again) built from a
4-chord loop, drum lines, a bass line, chords, an arpeggio and a generated lead.
Everything that rings past the last bar wraps round to the start, so the file
loops without a gap or click when it is played again from the top.
"""

import math

import instruments as ins
from synth import (SAMPLE_RATE, SVF, bandpass, delay, env_points, glide, mix_into, mul,
                   noise, samples, seeded, soft_clip)

MAJOR = (0, 2, 4, 5, 7, 9, 11)
MINOR = (0, 2, 3, 5, 7, 8, 10)
DORIAN = (0, 2, 3, 5, 7, 9, 10)

# Drum kits: keyword arguments for the percussion voices.
KITS = {
    "house": dict(kick=dict(f_hi=160.0, f_lo=50.0, amp_tau=0.12), snare=dict(tone=190.0), hat=1.0),
    "edm": dict(kick=dict(f_hi=190.0, f_lo=48.0, amp_tau=0.14, click=0.4), snare=dict(tone=200.0, noise_tau=0.14), hat=1.1),
    "funk": dict(kick=dict(f_hi=140.0, f_lo=55.0, amp_tau=0.09), snare=dict(tone=220.0, noise_tau=0.09, snap=1.0), hat=0.95),
    "chip": dict(kick=dict(f_hi=220.0, f_lo=60.0, amp_tau=0.07, pitch_tau=0.02), snare=dict(tone=240.0, noise_tau=0.07), hat=1.3),
    "boom": dict(kick=dict(f_hi=120.0, f_lo=44.0, amp_tau=0.2, length=0.55), snare=dict(tone=175.0, noise_tau=0.16, snap=1.1), hat=0.85),
    "disco": dict(kick=dict(f_hi=150.0, f_lo=52.0, amp_tau=0.11), snare=dict(tone=200.0, noise_tau=0.12), hat=1.05),
}

VELOCITY = {"X": 1.0, "x": 0.8, "o": 0.5, "g": 0.3}

TRACKS = {
    1: dict(title="Warm-Up House", bpm=122, key=55, scale=MAJOR, prog=(0, 4, 5, 3), bars=24, kit="house",
            swing=0.0, sidechain=0.55,
            drums=dict(kick="X...X...X...X...", clap="....X.......X...", hat="x.x.x.x.x.x.x.x.",
                       ohat="..x...x...x...x.", shaker="oxoxoxoxoxoxoxox"),
            bass=dict(kind="saw", octave=-24, line=((2, 2, 0), (6, 2, 0), (10, 2, 0), (14, 2, 7))),
            chords=dict(kind="stab", center=67, hits=((0, 2), (3, 2), (6, 3), (10, 2), (13, 2))),
            pad=True, arp=None,
            lead=dict(kind="pluck", octave=12, rhythm=("x.x.x---..x.x.x.", "x---x.x.x---....", "x.x.x.x.x-------")),
            ),
    2: dict(title="Cardio Rush", bpm=128, key=57, scale=MINOR, prog=(0, 5, 2, 6), bars=24, kit="edm",
            swing=0.0, sidechain=0.7,
            drums=dict(kick="X...X...X...X...", snare="....X.......X...", clap="....x.......x...",
                       hat="..x...x...x...x.", ohat="", shaker="gogogogogogogogo"),
            bass=dict(kind="saw", octave=-24, line=((0, 1, 0), (2, 1, 7), (4, 1, 0), (6, 1, 7), (8, 1, 0),
                                                 (10, 1, 7), (12, 1, 0), (14, 1, 7))),
            chords=dict(kind="stab", center=69, hits=((0, 3), (4, 2), (8, 3), (12, 2))),
            pad=True, arp=dict(kind="pluck", octave=12, rate=1, shape=(0, 1, 2, 3, 2, 1, 0, 1)),
            lead=dict(kind="supersaw", octave=12, rhythm=("x-x-x-x-x---x-x-", "x---x---x-x-x---", "x-x-x-x-x-------")),
            ),
    3: dict(title="Funky Reps", bpm=104, key=52, scale=DORIAN, prog=(0, 3, 0, 6), bars=20, kit="funk",
            swing=0.1, sidechain=0.0,
            drums=dict(kick="X.....x.x.....x.", snare="....X..g.g..X..g", clap="", hat="xoxoXoxoxoxoXoxo",
                       ohat="..............x.", shaker=""),
            bass=dict(kind="funk", octave=-12, line=((0, 2, 0), (3, 1, 7), (6, 1, 0), (8, 2, 0), (11, 1, 4),
                                                  (12, 1, 7), (14, 1, 6))),
            chords=dict(kind="epiano", center=64, hits=((2, 1), (6, 1), (9, 2), (14, 1)), seventh=True),
            pad=False, arp=None,
            lead=dict(kind="brass", octave=12, rhythm=("x.x..x.x-...x.x.", "x-..x.x.x---....", "x.x.x..x-------.")),
            ),
    4: dict(title="Pixel Sprint", bpm=150, key=53, scale=MAJOR, prog=(0, 5, 1, 4), bars=32, kit="chip",
            swing=0.0, sidechain=0.0,
            drums=dict(kick="X.......X.x.....", snare="....X.......X...", clap="", hat="x.x.x.x.x.x.x.x.",
                       ohat="", shaker=""),
            bass=dict(kind="chip", octave=-12, line=((0, 2, 0), (2, 2, 7), (4, 2, 0), (6, 2, 7), (8, 2, 0),
                                                  (10, 2, 7), (12, 2, 4), (14, 2, 7))),
            chords=None,
            pad=False, arp=dict(kind="chip", octave=12, rate=1, shape=(0, 1, 2, 3)),
            lead=dict(kind="chip", octave=12, rhythm=("x.x.x.x.x---x---", "x.x.x---x.x.x---", "x-x-x-x-x-------")),
            ),
    5: dict(title="Bench Press Beats", bpm=90, key=48, scale=MINOR, prog=(0, 6, 5, 4), bars=16, kit="boom",
            swing=0.22, sidechain=0.0,
            drums=dict(kick="X......x..X.....", snare="....X.......X...", clap="", hat="x.x.x.x.x.x.x.xo",
                       ohat="", shaker="..g...g...g...g."),
            bass=dict(kind="sub", octave=-12, line=((0, 6, 0), (7, 3, 0), (10, 5, 4))),
            chords=dict(kind="epiano", center=63, hits=((0, 6), (7, 2), (10, 5)), seventh=True),
            pad=False, arp=None,
            lead=dict(kind="whistle", octave=12, rhythm=("x---..x.x---....", "x.x.x---x-------", "x.x.x-x.x-------")),
            ),
    6: dict(title="Victory Lap Disco", bpm=118, key=58, scale=MAJOR, prog=(3, 4, 2, 5), bars=24, kit="disco",
            swing=0.0, sidechain=0.35,
            drums=dict(kick="X...X...X...X...", snare="....X.......X...", clap="", hat="xoxoxoxoxoxoxoxo",
                       ohat="..X...X...X...X.", shaker=""),
            bass=dict(kind="saw", octave=-24, line=((0, 2, 0), (2, 2, 7), (4, 2, 0), (6, 2, 7), (8, 2, 0),
                                                 (10, 2, 7), (12, 2, 0), (14, 2, 7))),
            chords=dict(kind="stab", center=70, hits=((2, 1), (6, 1), (10, 1), (14, 1))),
            pad=True, arp=dict(kind="pluck", octave=24, rate=2, shape=(0, 2, 1, 2)),
            lead=dict(kind="brass", octave=12, rhythm=("x.x.x.x-x---x.x.", "x---x-x-x---....", "x.x.x.x.x-------")),
            ),
}

FORMS = {
    16: (("intro", 2), ("groove", 4), ("hook", 4), ("break", 2), ("hook2", 4)),
    20: (("intro", 2), ("groove", 4), ("hook", 4), ("break", 2), ("hook2", 8)),
    24: (("intro", 2), ("groove", 4), ("hook", 8), ("break", 2), ("hook2", 8)),
    32: (("intro", 4), ("groove", 8), ("hook", 8), ("break", 4), ("hook2", 8)),
}

LAYERS = {
    "intro": {"kick", "hat", "shaker", "pad", "chords", "fill"},
    "groove": {"kick", "snare", "clap", "hat", "ohat", "shaker", "bass", "chords", "arp", "fill", "crash"},
    "hook": {"kick", "snare", "clap", "hat", "ohat", "shaker", "bass", "chords", "lead", "fill", "crash"},
    "break": {"hat", "pad", "arp", "chords", "riser"},
    "hook2": {"kick", "snare", "clap", "hat", "ohat", "shaker", "bass", "chords", "pad", "lead", "harmony",
              "arp", "fill", "crash"},
}

# Linear bus levels before the master stage.
GAIN = dict(kick=1.0, snare=0.55, clap=1.1, hat=0.35, ohat=0.25, shaker=0.3, crash=0.22, fill=0.38,
            bass=0.5, chords=0.38, pad=0.16, lead=0.36, harmony=0.17, arp=0.13, riser=0.22)


def _pan(p):
    """Equal-power gains for a pan position from -1 (left) to 1 (right)."""
    a = (p + 1.0) * math.pi / 4.0
    return math.cos(a), math.sin(a)


def degree_note(deg, root, scale):
    """MIDI note of a scale degree (0 = key note, 7 = an octave up)."""
    return root + 12 * (deg // 7) + scale[deg % 7]


def chord_degrees(chord, seventh=False):
    return [chord, chord + 2, chord + 4] + ([chord + 6] if seventh else [])


def voice_chord(chord, root, scale, center, seventh=False):
    """Close voicing of a diatonic chord packed round the centre note."""
    notes = []
    for d in chord_degrees(chord, seventh):
        n = degree_note(d, root, scale)
        while n < center - 6:
            n += 12
        while n >= center + 6:
            n -= 12
        notes.append(n)
    return sorted(notes)


def _parse_rhythm(pattern):
    """(step, length) for every onset in a 'x--.x.' bar string."""
    out = []
    for i, c in enumerate(pattern):
        if c == "x":
            j = i + 1
            while j < len(pattern) and pattern[j] == "-":
                j += 1
            out.append((i, j - i))
    return out


def _nearest_chord_tone(deg, chord, toward=None, lo=-99, hi=99):
    """Closest degree that belongs to the chord, kept inside lo..hi."""
    tones = {d % 7 for d in chord_degrees(chord)}
    best = None
    for cand in range(deg - 4, deg + 5):
        if cand % 7 in tones and lo <= cand <= hi:
            dist = abs(cand - deg) + (0.1 if cand > deg else 0.0)
            if toward is not None:
                dist += 0.05 * abs(cand - toward)
            if best is None or dist < best[0]:
                best = (dist, cand)
    return best[1]


def _gen_bar(rng, rhythm, chord, prev, lo, hi, cadence=False):
    """Scale degrees for one bar of melody: chord tones on strong notes, steps between."""
    notes = []
    onsets = _parse_rhythm(rhythm)
    for k, (step, length) in enumerate(onsets):
        last = k == len(onsets) - 1
        strong = step % 4 == 0 or length >= 3
        if cadence and last:
            deg = _nearest_chord_tone(prev, chord, toward=chord + 7, lo=lo, hi=hi)
        elif strong:
            target = prev + rng.choice((-3, -2, -1, 1, 2, 3, 0))
            deg = _nearest_chord_tone(target, chord, lo=lo, hi=hi)
        else:
            mid = (lo + hi) / 2.0
            moves = (-2, -1, 1, 2) if prev > mid else (-1, 1, 2, 2)
            deg = max(lo, min(hi, prev + rng.choice(moves)))
        notes.append((step, length, deg))
        prev = deg
    return notes, prev


def _refit(bar, chord):
    return [(s, l, _nearest_chord_tone(d, chord, lo=2, hi=11) if (s % 4 == 0 or l >= 3) else d) for s, l, d in bar]


def melody(track_no, style, bars_count):
    """Per-bar lists of (step, length, degree): a 4-bar sentence, repeated with a new ending."""
    rng = seeded("melody", track_no)
    prog = style["prog"]
    r1, r2, r4 = style["lead"]["rhythm"]
    lo, hi = 2, 11
    m1, p = _gen_bar(rng, r1, prog[0], 4, lo, hi)
    m2, p = _gen_bar(rng, r2, prog[1], p, lo, hi)
    m3 = _refit(m1, prog[2])
    m4, _ = _gen_bar(rng, r4, prog[3], m3[-1][2], lo, hi, cadence=True)
    m8, _ = _gen_bar(rng, r4, prog[3], m3[-1][2] - 1, lo, hi, cadence=True)
    phrase = [m1, m2, m3, m4, m1, m2, m3, m8]
    return [phrase[i % 8] for i in range(bars_count)]


class Song:
    """Collects note events into stereo buses and mixes them down."""

    def __init__(self, track_no, style):
        self.no = track_no
        self.style = style
        self.step = 60.0 / style["bpm"] / 4.0
        self.total_steps = style["bars"] * 16
        self.n = samples(self.total_steps * self.step)
        self.buses = {}
        self.cache = {}
        self.kick_times = []
        self.kit = KITS[style["kit"]]

    def time(self, step):
        swing = self.style["swing"] * self.step if step % 2 == 1 else 0.0
        return step * self.step + swing

    def voice(self, key, make):
        buf = self.cache.get(key)
        if buf is None:
            buf = make()
            self.cache[key] = buf
        return buf

    def add(self, bus, step, buf, gain, pan=0.0):
        left, right = self.buses.setdefault(bus, ([0.0] * self.n, [0.0] * self.n))
        gl, gr = _pan(pan)
        at = samples(self.time(step))
        g = gain * GAIN[bus]
        mix_into(left, buf, at, g * gl, wrap=True)
        mix_into(right, buf, at, g * gr, wrap=True)

    # ---------------------------------------------------------------- parts

    def drum(self, name, variant):
        rng = seeded("%d:%s:%d" % (self.no, name, variant))
        kit = self.kit
        if name == "kick":
            return ins.kick(rng=rng, **kit["kick"])
        if name in ("snare", "fill"):
            return ins.snare(rng, **kit["snare"])
        if name == "clap":
            return ins.clap(rng)
        if name == "hat":
            return ins.hat(rng, tone=kit["hat"])
        if name == "ohat":
            return ins.hat(rng, open_hat=True, tone=kit["hat"])
        if name == "shaker":
            return ins.shaker(rng)
        if name == "crash":
            return ins.crash(rng, 2.0, 0.6)
        raise ValueError(name)

    def drums(self, bar, layers, last_bar):
        pans = dict(kick=0.0, snare=0.05, clap=-0.05, hat=0.3, ohat=0.25, shaker=-0.35)
        base = bar * 16
        for name, line in self.style["drums"].items():
            if name not in layers or not line:
                continue
            for s in range(16):
                c = line[(s + base) % len(line)]
                if c == "." or (last_bar and "fill" in layers and name in ("snare", "clap") and s >= 12):
                    continue
                v = VELOCITY[c]
                buf = self.voice(("drum", name, s % 4), lambda: self.drum(name, s % 4))
                self.add(name, base + s, buf, v, pans[name])
                if name == "kick":
                    self.kick_times.append(samples(self.time(base + s)))
        if last_bar and "fill" in layers:
            for k, s in enumerate((12, 13, 14, 15) if self.style["bpm"] < 140 else (12, 14, 15)):
                buf = self.voice(("drum", "fill", k), lambda: self.drum("fill", k))
                self.add("fill", base + s, buf, 0.5 + 0.15 * k, 0.15 * (k - 1.5))

    def bass(self, bar, chord):
        style = self.style["bass"]
        root = self.style["key"] + style["octave"]
        for step, length, off in style["line"]:
            note = degree_note(chord + off, root, self.style["scale"])
            gate = round(length * self.step * 0.85, 3)
            buf = self.voice(("bass", note, gate), lambda: ins.bass(note, gate, style["kind"]))
            self.add("bass", bar * 16 + step, buf, 1.0)

    def chords(self, bar, chord):
        style = self.style["chords"]
        seventh = style.get("seventh", False)
        notes = voice_chord(chord, self.style["key"], self.style["scale"], style["center"], seventh)
        kind = style["kind"]
        for step, length in style["hits"]:
            gate = round(length * self.step * 0.8, 3)
            for i, note in enumerate(notes):
                if kind == "epiano":
                    buf = self.voice(("ep", note, gate), lambda: ins.epiano(note, gate))
                else:
                    buf = self.voice(("stab", note, gate), lambda: ins.stab(note, gate))
                spread = (i / max(1, len(notes) - 1) - 0.5) * 0.6
                self.add("chords", bar * 16 + step, buf, 1.0 / len(notes) ** 0.5, spread)

    def pad(self, bar, chord):
        notes = voice_chord(chord, self.style["key"], self.style["scale"], 60)
        gate = round(16 * self.step * 0.95, 3)
        for i, note in enumerate(notes):
            buf = self.voice(("pad", note, gate), lambda: ins.pad(note, gate))
            self.add("pad", bar * 16, buf, 0.6, (-0.6, 0.0, 0.6)[i % 3])

    def arp(self, bar, chord):
        style = self.style["arp"]
        scale_, key = self.style["scale"], self.style["key"] + style["octave"]
        tones = [degree_note(d, key, scale_) for d in chord_degrees(chord)]
        tones.append(tones[0] + 12)
        rate = style["rate"]
        gate = round(rate * self.step * 0.7, 3)
        for k, s in enumerate(range(0, 16, rate)):
            note = tones[style["shape"][k % len(style["shape"])] % len(tones)]
            vel = 1.0 if s % 4 == 0 else 0.7
            buf = self.voice(("arp", note, gate), lambda: ins.lead(note, gate, style["kind"], 0.6))
            self.add("arp", bar * 16 + s, buf, vel, -0.4 if k % 2 else 0.4)

    def lead(self, bar, tune, bus="lead", shift=0):
        style = self.style["lead"]
        key = self.style["key"] + style["octave"]
        for step, length, deg in tune:
            note = degree_note(deg + shift, key, self.style["scale"])
            gate = round(length * self.step * (0.92 if length > 1 else 0.6), 3)
            buf = self.voice(("lead", note, gate), lambda: ins.lead(note, gate, style["kind"]))
            self.add(bus, bar * 16 + step, buf, 1.0, 0.0 if bus == "lead" else 0.35)

    def riser(self, bar):
        n = samples(16 * self.step)
        rng = seeded("riser", self.no)
        sweep = bandpass(noise(n, rng), glide(400.0, 8000.0, n), 2.0)
        sweep = mul(sweep, env_points([(0.0, 0.0), (16 * self.step * 0.95, 1.0), (16 * self.step, 0.0)], n))
        self.add("riser", bar * 16, sweep, 1.0)

    # -------------------------------------------------------------- render

    def arrange(self):
        form = FORMS[self.style["bars"]]
        prog = self.style["prog"]
        bar = 0
        tune = melody(self.no, self.style, 8)
        for section, length in form:
            layers = LAYERS[section]
            for i in range(length):
                chord = prog[i % 4]
                last = i == length - 1
                self.drums(bar, layers, last)
                if i == 0 and "crash" in layers:
                    self.add("crash", bar * 16, self.voice(("drum", "crash", 0), lambda: self.drum("crash", 0)), 1.0, 0.2)
                if "bass" in layers:
                    self.bass(bar, chord)
                if "chords" in layers and self.style["chords"]:
                    self.chords(bar, chord)
                if "pad" in layers and self.style["pad"]:
                    self.pad(bar, chord)
                if "arp" in layers and self.style["arp"]:
                    self.arp(bar, chord)
                if "lead" in layers:
                    self.lead(bar, tune[i % 8])
                if "harmony" in layers:
                    self.lead(bar, tune[i % 8], "harmony", shift=-2)
                if "riser" in layers and last:
                    self.riser(bar)
                bar += 1

    def duck_curve(self, depth, tau=0.11):
        """Gain that dips after every kick (the pumping of dance music)."""
        curve = [1.0] * self.n
        if not self.kick_times or depth <= 0.0:
            return curve
        times = sorted(set(self.kick_times))
        k = math.exp(-1.0 / (tau * SAMPLE_RATE))
        attack = samples(0.004)
        for idx, t in enumerate(times):
            end = times[idx + 1] if idx + 1 < len(times) else times[0] + self.n
            d = depth
            for i in range(t, end):
                j = i - t
                ramp = j / attack if j < attack else 1.0
                curve[i % self.n] = 1.0 - d * ramp
                if j >= attack:
                    d *= k
        # Before the first kick the curve continues the last kick's recovery (set by the wrap above).
        return curve

    def mixdown(self):
        left, right = [0.0] * self.n, [0.0] * self.n
        duck = self.duck_curve(self.style["sidechain"])
        bpm = self.style["bpm"]
        echo_l, echo_r = [0.0] * self.n, [0.0] * self.n
        for name, (bl, br) in self.buses.items():
            if name in ("pad", "chords", "arp", "bass"):
                amount = 1.0 if name != "bass" else 0.5
                bl = [x * (1.0 - amount * (1.0 - g)) for x, g in zip(bl, duck)]
                br = [x * (1.0 - amount * (1.0 - g)) for x, g in zip(br, duck)]
            if name in ("lead", "harmony", "arp"):
                mix_into(echo_l, bl)
                mix_into(echo_r, br)
            else:
                mix_into(left, bl)
                mix_into(right, br)
        # Dotted-eighth echo on the melodic parts, darker than the dry sound; wraps round the loop.
        echo = 0.75 * 60.0 / bpm
        mix_into(left, delay(echo_l, echo, 0.35, 0.28, wrap=True, tone=3500.0))
        mix_into(right, delay(echo_r, echo * 1.02, 0.35, 0.28, wrap=True, tone=3500.0))
        return _loop_highpass(soft_clip(left, 1.15)), _loop_highpass(soft_clip(right, 1.15))


def _loop_highpass(sig, cutoff=28.0):
    """Remove DC and sub-rumble; the filter is primed with the loop's end so the seam stays smooth."""
    f = SVF(cutoff, 0.707)
    f.run(sig[-samples(2.0):], "hp")
    return f.run(sig, "hp")


def render(track_no):
    """Stereo (left, right) sample lists of one complete loop of a track."""
    song = Song(track_no, TRACKS[track_no])
    song.arrange()
    return song.mixdown()
