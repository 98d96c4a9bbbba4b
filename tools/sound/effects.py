"""Recipes for the game's sound effects: each returns a mono signal before levelling."""

import math

import instruments as ins
from synth import (SAMPLE_RATE, bandpass, env_adsr, env_perc, env_points, glide,
                   highpass, lowpass, midi_hz, mix_into, mul, noise, osc, reverb,
                   samples, seeded, silence, soft_clip, SVF)


def _at(out, t, sig, gain=1.0):
    return mix_into(out, sig, samples(t), gain)


def _blip(f0, f1, length, glide_time, tau):
    n = samples(length)
    g = samples(glide_time)
    freq = glide(f0, f1, g) + [f1] * (n - g)
    tone = osc("tri", freq, n)
    mix_into(tone, osc("sine", [x * 2.0 for x in freq], n), 0, 0.3)
    return mul(tone, env_perc(n, 0.002, tau))


def on():
    """UI open: short upward pop and a fifth above it."""
    out = silence(samples(0.2))
    _at(out, 0.0, _blip(620.0, 1180.0, 0.12, 0.035, 0.035))
    _at(out, 0.045, _blip(1500.0, 1770.0, 0.12, 0.02, 0.03), 0.55)
    return out


def off():
    """UI close: softer downward pop."""
    out = silence(samples(0.2))
    _at(out, 0.0, _blip(1180.0, 700.0, 0.12, 0.05, 0.04))
    _at(out, 0.05, _blip(700.0, 520.0, 0.12, 0.03, 0.03), 0.5)
    return lowpass(out, 5000.0)


def clap():
    """A firm hand clap with a little chest thump under it."""
    rng = seeded("clap")
    out = silence(samples(0.4))
    _at(out, 0.0, ins.clap(rng, tail_tau=0.07, length=0.3))
    thump = mul(osc("sine", glide(190.0, 95.0, samples(0.12)), samples(0.12)), env_perc(samples(0.12), 0.001, 0.025))
    _at(out, 0.002, thump, 0.5)
    return reverb(out, room=0.55, damp=0.5, mix=0.18, tail=0.2)


def right():
    """A note judged right: quick bright two-note ding."""
    out = silence(samples(0.55))
    _at(out, 0.0, ins.marimba(88, 0.4, 0.09))
    _at(out, 0.0, ins.glock(88, 0.3, 0.07), 0.3)
    _at(out, 0.07, ins.marimba(93, 0.45, 0.12))
    _at(out, 0.07, ins.glock(93 + 12, 0.4, 0.1), 0.25)
    return out


def incorrect():
    """A wrong note: two low, beating buzzes falling in pitch."""
    out = silence(samples(0.62))
    for start, length, f in ((0.0, 0.15, 196.0), (0.19, 0.36, 147.0)):
        n = samples(length)
        freq = glide(f, f * 0.94, n, "lin")
        tone = osc("square", freq, n, pulse=0.5)
        mix_into(tone, osc("saw", [x * 1.03 for x in freq], n), 0, 0.8)
        tone = lowpass(tone, 1700.0, 1.2)
        env = env_adsr(length - 0.03, 0.004, 0.05, 0.85, 0.03)
        _at(out, start, mul(tone, env))
    return soft_clip(out, 1.4)


_CORRECT_ROOTS = {1: 72, 2: 74, 3: 76, 4: 79}


def correct(k):
    """A cleared pattern: a bright rising major arpeggio, one key per variant."""
    root = _CORRECT_ROOTS[k]
    out = silence(samples(1.0))
    steps = (0, 4, 7, 12)
    for i, s in enumerate(steps):
        t = 0.06 * i
        last = i == len(steps) - 1
        _at(out, t, ins.lead(root + s, 0.22 if last else 0.05, "pluck", 1.0), 0.55)
        _at(out, t, ins.glock(root + s + 12, 0.7 if last else 0.3, 0.22 if last else 0.08), 0.5)
    rng = seeded("correct", k)
    for j in range(5):
        note = root + 19 + (0, 5, 9, 12, 17)[j]
        _at(out, 0.2 + 0.035 * j + rng.uniform(0, 0.01), ins.glock(note, 0.3, 0.06), 0.18)
    return reverb(out, room=0.6, damp=0.4, mix=0.25, tail=0.3)


def _brass_chord(notes, gate, vel=1.0):
    n = samples(gate + 0.2)
    out = silence(n)
    for note in notes:
        mix_into(out, ins.brass(note, gate, vel), 0, 1.0 / len(notes) ** 0.5)
    return out


def clear():
    """Level cleared: ta-ta-taaa brass fanfare with a crash and sparkles."""
    rng = seeded("clear")
    out = silence(samples(2.3))
    for i in range(3):
        _at(out, 0.12 * i, _brass_chord([67, 72], 0.07), 0.8)
    _at(out, 0.38, _brass_chord([64, 67, 72, 76], 1.0))
    _at(out, 0.38, ins.kick(rng=rng), 0.7)
    _at(out, 0.38, ins.crash(rng, 1.8, 0.55), 0.35)
    for i, note in enumerate((84, 88, 91, 96)):
        _at(out, 0.5 + 0.07 * i, ins.glock(note, 0.6, 0.2), 0.22)
    return reverb(out, room=0.7, damp=0.35, mix=0.22, tail=0.4)


def coin():
    """Coins: three metallic clinks of rising pitch and a bright tail."""
    rng = seeded("coin")
    out = silence(samples(0.8))
    for i, (t, hz) in enumerate(((0.0, 2350.0), (0.075, 2800.0), (0.15, 3350.0))):
        n = samples(0.45)
        clink = ins.bell(hz, 0.45, bright=0.9, ratio=1.41 + 0.07 * i, tau=0.09 + 0.03 * i)
        _at(out, t + rng.uniform(0, 0.006), clink, 0.6)
        tick = mul(highpass(noise(samples(0.01), rng), 5000.0), env_perc(samples(0.01), 0.0002, 0.002))
        _at(out, t, tick, 0.4)
    _at(out, 0.15, ins.glock(100, 0.6, 0.16), 0.35)
    return reverb(out, room=0.5, damp=0.4, mix=0.15, tail=0.2)


def hint_use():
    """Hint used: a rising glissando of chimes over a shimmering sweep."""
    rng = seeded("hint_use")
    out = silence(samples(1.3))
    penta = (0, 2, 4, 7, 9)
    for i in range(10):
        note = 79 + 12 * (i // 5) + penta[i % 5]
        _at(out, 0.04 * i, ins.glock(note, 0.5, 0.12 + 0.01 * i), 0.35)
    n = samples(0.9)
    sweep = bandpass(noise(n, rng), glide(1800.0, 9000.0, n), 2.5)
    env = env_points([(0.0, 0.0), (0.3, 1.0), (0.9, 0.0)], n)
    _at(out, 0.0, mul(sweep, env), 0.5)
    _at(out, 0.42, ins.bell(91, 0.8, 0.6, 2.0, 0.3), 0.4)
    return reverb(out, room=0.75, damp=0.3, mix=0.3, tail=0.4)


def muscleup():
    """Muscles grow: a rising power sweep into a punchy major chord."""
    rng = seeded("muscleup")
    out = silence(samples(1.6))
    n = samples(0.55)
    freq = glide(110.0, 440.0, n)
    rise = osc("saw", freq, n)
    mix_into(rise, osc("saw", [f * 1.5 for f in freq], n), 0, 0.5)
    rise = SVF(300.0, 2.5).run(rise, "lp", glide(300.0, 5000.0, n))
    rise = mul(rise, env_points([(0.0, 0.1), (0.5, 1.0), (0.55, 0.0)], n))
    _at(out, 0.0, rise, 0.5)
    whoosh = mul(bandpass(noise(n, rng), glide(500.0, 6000.0, n), 1.5), env_points([(0.0, 0.0), (0.55, 1.0)], n))
    _at(out, 0.0, whoosh, 0.4)
    _at(out, 0.55, ins.kick(rng=rng, length=0.5, amp_tau=0.18), 0.9)
    _at(out, 0.55, _brass_chord([60, 64, 67, 72], 0.55), 0.9)
    _at(out, 0.55, ins.crash(rng, 1.0, 0.35), 0.25)
    for i, note in enumerate((84, 88, 91)):
        _at(out, 0.6 + 0.06 * i, ins.glock(note, 0.5, 0.15), 0.2)
    return reverb(soft_clip(out, 1.2), room=0.6, damp=0.4, mix=0.18, tail=0.3)


def graduate():
    """Member graduates: a longer brass fanfare, I-IV-V-I, drums and bells."""
    rng = seeded("graduate")
    out = silence(samples(3.6))
    for i, note in enumerate((67, 72, 76)):
        _at(out, 0.15 * i, _brass_chord([note], 0.11), 0.8)
    hits = ((0.45, [64, 67, 72, 76], 0.28), (0.8, [65, 69, 72, 77], 0.18), (1.02, [67, 71, 74, 79], 0.18),
            (1.25, [64, 67, 72, 76, 84], 1.5))
    for t, chord, gate in hits:
        _at(out, t, _brass_chord(chord, gate))
    _at(out, 0.45, ins.kick(rng=rng), 0.7)
    _at(out, 0.45, ins.crash(rng, 1.2, 0.35), 0.3)
    for i in range(8):
        _at(out, 0.8 + 0.055 * i, ins.snare(rng, length=0.15, noise_tau=0.05), 0.2 + 0.04 * i)
    _at(out, 1.25, ins.kick(rng=rng, length=0.5), 0.8)
    _at(out, 1.25, ins.tom(70.0, rng, 0.7), 0.6)
    _at(out, 1.25, ins.crash(rng, 2.2, 0.7), 0.4)
    for i, note in enumerate((84, 88, 91, 96, 100)):
        _at(out, 1.35 + 0.08 * i, ins.glock(note, 0.8, 0.25), 0.2)
    return reverb(out, room=0.75, damp=0.35, mix=0.25, tail=0.5)


def _shutter_click(rng, pitch):
    n = samples(0.05)
    click = mul(bandpass(noise(n, rng), 3200.0 * pitch, 1.5), env_perc(n, 0.0003, 0.004))
    mix_into(click, mul(osc("sine", 420.0 * pitch, n), env_perc(n, 0.0005, 0.008)), 0, 0.5)
    return click


def shutter():
    """Camera shutter: two mechanical clicks with a short spring between them."""
    rng = seeded("shutter")
    out = silence(samples(0.3))
    _at(out, 0.0, _shutter_click(rng, 1.0))
    n = samples(0.06)
    spring = mul(bandpass(noise(n, rng), 6000.0, 3.0), env_points([(0.0, 0.0), (0.02, 0.3), (0.06, 0.0)], n))
    _at(out, 0.015, spring, 0.5)
    _at(out, 0.085, _shutter_click(rng, 0.8), 0.9)
    return reverb(out, room=0.4, damp=0.6, mix=0.1, tail=0.1)


def newcommer():
    """A new member walks in: door chime ding-dong and a small sparkle."""
    out = silence(samples(2.0))
    _at(out, 0.0, ins.bell(76, 1.4, 0.8, 3.5, 0.5))
    _at(out, 0.0, ins.glock(76, 1.2, 0.5), 0.4)
    _at(out, 0.38, ins.bell(72, 1.5, 0.8, 3.5, 0.6))
    _at(out, 0.38, ins.glock(72, 1.3, 0.6), 0.4)
    for i, note in enumerate((88, 91, 96)):
        _at(out, 0.8 + 0.06 * i, ins.glock(note, 0.6, 0.18), 0.2)
    return reverb(out, room=0.7, damp=0.3, mix=0.25, tail=0.4)


def newroom():
    """A new room opens: a whoosh into a shimmering major chord."""
    rng = seeded("newroom")
    out = silence(samples(2.4))
    n = samples(0.7)
    whoosh = bandpass(noise(n, rng), glide(300.0, 4500.0, n), 1.8)
    whoosh = mul(whoosh, env_points([(0.0, 0.0), (0.5, 1.0), (0.7, 0.0)], n))
    _at(out, 0.0, whoosh, 1.2)
    for note in (60, 64, 67, 72):
        _at(out, 0.5, ins.pad(note, 0.7, 1.6), 0.35)
    for i, note in enumerate((79, 84, 88, 91, 96)):
        _at(out, 0.5 + 0.05 * i, ins.bell(note, 1.1, 0.6, 2.0, 0.35), 0.25)
    return reverb(out, room=0.8, damp=0.3, mix=0.3, tail=0.4)


def item_gain():
    """A lottery prize: a fast sparkle run and a ta-da chord."""
    rng = seeded("item_gain")
    out = silence(samples(1.6))
    penta = (0, 2, 4, 7, 9)
    for i in range(12):
        note = 72 + 12 * (i // 5) + penta[i % 5]
        _at(out, 0.028 * i, ins.glock(note, 0.3, 0.06), 0.3)
    _at(out, 0.36, _brass_chord([67, 72, 76], 0.08), 0.7)
    _at(out, 0.5, _brass_chord([64, 67, 72, 79], 0.5))
    _at(out, 0.5, ins.bell(96, 1.0, 0.7, 2.0, 0.3), 0.3)
    _at(out, 0.5, ins.crash(rng, 1.0, 0.3), 0.2)
    return reverb(out, room=0.7, damp=0.35, mix=0.22, tail=0.3)


def item_set():
    """An object lands in the gym: a soft wooden thunk and a tiny ping."""
    rng = seeded("item_set")
    out = silence(samples(0.45))
    n = samples(0.2)
    thunk = mul(osc("sine", glide(260.0, 120.0, n), n), env_perc(n, 0.001, 0.04))
    _at(out, 0.0, thunk)
    knock = mul(bandpass(noise(samples(0.03), rng), 1400.0, 2.0), env_perc(samples(0.03), 0.0003, 0.006))
    _at(out, 0.0, knock, 0.6)
    _at(out, 0.04, ins.marimba(84, 0.3, 0.07), 0.3)
    _at(out, 0.06, ins.glock(96, 0.3, 0.08), 0.12)
    return reverb(out, room=0.45, damp=0.5, mix=0.12, tail=0.15)


EFFECTS = {
    "on": on,
    "off": off,
    "clap": clap,
    "right": right,
    "incorrect": incorrect,
    "correct1": lambda: correct(1),
    "correct2": lambda: correct(2),
    "correct3": lambda: correct(3),
    "correct4": lambda: correct(4),
    "clear": clear,
    "coin": coin,
    "hint_use": hint_use,
    "muscleup": muscleup,
    "graduate": graduate,
    "shutter": shutter,
    "newcommer": newcommer,
    "newroom": newroom,
    "item_gain": item_gain,
    "item_set": item_set,
}
