"""Instrument voices shared by the effects and the music: each returns a mono signal."""

import math

from synth import (SAMPLE_RATE, TWO_PI, SVF, bandpass, env_adsr, env_perc, fm,
                   glide, highpass, lowpass, midi_hz, mix_into, mul, noise, osc,
                   samples, soft_clip, sum_signals, taper, vibrato)


# ---------------------------------------------------------------- percussion

def kick(length=0.38, f_hi=165.0, f_lo=47.0, pitch_tau=0.035, amp_tau=0.13, click=0.25, rng=None):
    """Sine kick with a falling pitch and a short click on the attack."""
    n = samples(length)
    out = [0.0] * n
    ph = 0.0
    kp = math.exp(-1.0 / (pitch_tau * SAMPLE_RATE))
    ka = math.exp(-1.0 / (amp_tau * SAMPLE_RATE))
    f_off, amp = f_hi - f_lo, 1.0
    for i in range(n):
        out[i] = math.sin(ph) * amp * (i / 40.0 if i < 40 else 1.0)
        ph += TWO_PI * (f_lo + f_off) / SAMPLE_RATE
        f_off *= kp
        amp *= ka
    if click and rng is not None:
        c = mul(highpass(noise(samples(0.006), rng), 2500.0), env_perc(samples(0.006), 0.0002, 0.0015))
        mix_into(out, c, 0, click)
    return taper(soft_clip(out, 1.6))


def snare(rng, tone=185.0, tone_tau=0.05, noise_tau=0.11, length=0.3, snap=0.8):
    """Tone body plus filtered noise rattle."""
    n = samples(length)
    body = mul(osc("sine", glide(tone * 1.35, tone, samples(0.03)) + [tone] * (n - samples(0.03)), n),
               env_perc(n, 0.001, tone_tau))
    rattle = highpass(bandpass(noise(n, rng), 3500.0, 0.7), 1200.0)
    rattle = mul(rattle, env_perc(n, 0.001, noise_tau))
    return mix_into(body, rattle, 0, snap * 2.2)


def clap(rng, tail_tau=0.09, length=0.35, spread=0.011):
    """Three quick noise bursts and a short tail, band-passed like hands."""
    n = samples(length)
    src = noise(n, rng)
    env = [0.0] * n
    for k in range(3):
        start = samples(spread * k)
        burst = env_perc(samples(0.012), 0.0004, 0.0035)
        for i, v in enumerate(burst):
            if start + i < n:
                env[start + i] = max(env[start + i], v)
    tail_start = samples(spread * 3)
    tail = env_perc(n - tail_start, 0.0005, tail_tau)
    for i, v in enumerate(tail):
        env[tail_start + i] = max(env[tail_start + i], v * 0.8)
    shaped = mul(src, env)
    out = bandpass(shaped, 1150.0, 1.1)
    mix_into(out, highpass(shaped, 2500.0), 0, 0.35)
    return out


_METAL = (205.3, 304.4, 369.6, 522.7, 540.0, 800.0)


def hat(rng, open_hat=False, length=None, tone=1.0):
    """Noise and detuned squares, high-passed; open hats ring longer."""
    tau = 0.16 if open_hat else 0.022
    n = samples(length if length else (0.45 if open_hat else 0.09))
    metal = sum_signals([osc("square", f * 7.3 * tone, n, phase=0.13 * k) for k, f in enumerate(_METAL)])
    src = noise(n, rng)
    mix_into(src, metal, 0, 0.08)
    out = highpass(highpass(src, 7200.0), 6000.0)
    return mul(out, env_perc(n, 0.0008, tau))


def shaker(rng, length=0.09):
    n = samples(length)
    env = env_adsr(length * 0.35, 0.012, 0.03, 0.0, length * 0.65)
    return mul(bandpass(noise(n, rng), 6500.0, 1.4), env[:n])


def tom(hz, rng, length=0.4):
    n = samples(length)
    f = [hz + hz * 0.6 * math.exp(-i / (0.04 * SAMPLE_RATE)) for i in range(n)]
    out = mul(osc("sine", f, n), env_perc(n, 0.001, 0.14))
    mix_into(out, mul(bandpass(noise(n, rng), hz * 4, 1.0), env_perc(n, 0.0005, 0.02)), 0, 0.4)
    return out


def crash(rng, length=1.6, tau=0.5):
    n = samples(length)
    metal = sum_signals([osc("square", f * 4.1, n, phase=0.21 * k) for k, f in enumerate(_METAL)])
    src = noise(n, rng)
    mix_into(src, metal, 0, 0.15)
    out = highpass(lowpass(src, 12000.0), 4200.0)
    return mul(out, env_perc(n, 0.002, tau))


# -------------------------------------------------------------------- tonal

def bass(note, gate, kind="saw", vel=1.0):
    """Bass voices: saw (filtered saw + sub), sub (round sine), chip (triangle), funk (plucky square)."""
    f = midi_hz(note)
    rel = 0.05
    env = env_adsr(gate, 0.004, 0.18, 0.7, rel)
    n = len(env)
    if kind == "sub":
        tone = osc("sine", f, n)
        mix_into(tone, osc("tri", f * 2, n), 0, 0.12)
        return soft_clip(mul(tone, env), 1.3)
    if kind == "chip":
        return mul(osc("tri", f, n), env_adsr(gate, 0.002, 0.1, 0.85, 0.02)[:n])
    if kind == "funk":
        src = osc("square", f, n, pulse=0.35)
        cut = [250.0 + 2600.0 * vel * math.exp(-i / (0.06 * SAMPLE_RATE)) for i in range(n)]
        tone = SVF(cut[0], 1.6).run(src, "lp", cut)
        mix_into(tone, osc("sine", f, n), 0, 0.6)
        return mul(tone, env_adsr(gate, 0.002, 0.12, 0.55, rel)[:n])
    src = osc("saw", f, n)
    mix_into(src, osc("saw", f * 1.006, n, phase=0.3), 0, 0.6)
    cut = [180.0 + 1800.0 * vel * math.exp(-i / (0.09 * SAMPLE_RATE)) for i in range(n)]
    tone = SVF(cut[0], 1.3).run(src, "lp", cut)
    mix_into(tone, osc("sine", f, n), 0, 0.7)
    return mul(tone, env)


def lead(note, gate, kind="pluck", vel=1.0):
    """Lead voices: pluck, supersaw, chip, whistle, brass."""
    f = midi_hz(note)
    if kind == "pluck":
        env = env_adsr(gate, 0.003, 0.16, 0.35, 0.12)
        n = len(env)
        src = osc("square", f, n, pulse=0.3)
        mix_into(src, osc("saw", f * 2.0, n), 0, 0.25)
        cut = [900.0 + 5200.0 * vel * math.exp(-i / (0.07 * SAMPLE_RATE)) for i in range(n)]
        return mul(SVF(cut[0], 1.0).run(src, "lp", cut), env)
    if kind == "supersaw":
        env = env_adsr(gate, 0.008, 0.25, 0.6, 0.18)
        n = len(env)
        src = sum_signals([osc("saw", f * d, n, phase=p) for d, p in ((1.0, 0.0), (1.009, 0.37), (0.991, 0.71))])
        cut = [2200.0 + 3800.0 * math.exp(-i / (0.2 * SAMPLE_RATE)) for i in range(n)]
        return mul(SVF(cut[0], 0.9).run(src, "lp", cut), env)
    if kind == "chip":
        env = env_adsr(gate, 0.002, 0.08, 0.7, 0.04)
        n = len(env)
        src = osc("square", vibrato(f, n, 6.0, 0.18, delay=0.12), n, pulse=0.25)
        return mul(lowpass(src, 9000.0), env)
    if kind == "whistle":
        env = env_adsr(gate, 0.03, 0.2, 0.8, 0.15)
        n = len(env)
        src = osc("sine", vibrato(f, n, 5.2, 0.25, delay=0.18), n)
        mix_into(src, osc("tri", f * 2.0, n), 0, 0.08)
        return mul(src, env)
    if kind == "brass":
        return brass(note, gate, vel)
    raise ValueError(kind)


def brass(note, gate, vel=1.0, bright=1.0):
    """Detuned saws with a swelling filter and late vibrato."""
    f = midi_hz(note)
    env = env_adsr(gate, 0.025, 0.2, 0.75, 0.16)
    n = len(env)
    fv = vibrato(f, n, 5.5, 0.12, delay=0.25)
    src = osc("saw", fv, n)
    mix_into(src, osc("saw", [x * 1.005 for x in fv], n, phase=0.5), 0, 0.8)
    cut = [min(1.0, i / (0.045 * SAMPLE_RATE)) for i in range(n)]
    cut = [600.0 + (1800.0 + 2200.0 * vel) * bright * c * (0.7 + 0.3 * math.exp(-i / (0.3 * SAMPLE_RATE)))
           for i, c in enumerate(cut)]
    return mul(SVF(cut[0], 0.9).run(src, "lp", cut), env)


def epiano(note, gate, vel=1.0):
    """Electric-piano tone: FM body plus a short bright tine."""
    f = midi_hz(note)
    env = env_adsr(gate, 0.002, 0.9, 0.35, 0.25)
    n = len(env)
    idx = [(0.4 + 1.4 * vel) * math.exp(-i / (0.35 * SAMPLE_RATE)) for i in range(n)]
    body = fm(f, 1.0, idx, n)
    tine = mul(osc("sine", f * 7.0, n), env_perc(n, 0.0005, 0.02))
    mix_into(body, tine, 0, 0.15 * vel)
    return mul(body, env)


def stab(note, gate, vel=1.0):
    """Short filtered saw chord stab voice."""
    f = midi_hz(note)
    env = env_adsr(gate, 0.002, 0.12, 0.25, 0.08)
    n = len(env)
    src = osc("saw", f, n)
    mix_into(src, osc("saw", f * 1.007, n, phase=0.4), 0, 0.7)
    cut = [700.0 + 3200.0 * vel * math.exp(-i / (0.06 * SAMPLE_RATE)) for i in range(n)]
    return mul(SVF(cut[0], 1.1).run(src, "lp", cut), env)


def pad(note, gate, bright=1.0):
    """Soft detuned-saw pad with a slow attack."""
    f = midi_hz(note)
    env = env_adsr(gate, 0.25, 0.6, 0.8, 0.45)
    n = len(env)
    src = sum_signals([osc("saw", f * d, n, phase=p) for d, p in ((1.0, 0.0), (1.004, 0.33), (0.996, 0.66))])
    mix_into(src, osc("tri", f * 0.5, n), 0, 0.3)
    return mul(lowpass(src, 1300.0 * bright, 0.8), env)


def organ(note, gate):
    """Percussive drawbar-ish organ for chiptune-style chords."""
    f = midi_hz(note)
    env = env_adsr(gate, 0.004, 0.1, 0.6, 0.05)
    n = len(env)
    src = osc("square", f, n, pulse=0.5)
    mix_into(src, osc("sine", f * 2.0, n), 0, 0.4)
    return mul(lowpass(src, 4000.0), env)


def bell(note, length=1.2, bright=1.0, ratio=3.5, tau=0.45):
    """FM bell: inharmonic, brighter on the attack."""
    f = midi_hz(note) if note < 200 else note
    n = samples(length)
    # High bells get less modulation so their sidebands stay below the audible top.
    depth = 2.2 * bright * min(1.0, 3000.0 / f)
    idx = [depth * math.exp(-i / (0.12 * SAMPLE_RATE)) + 0.3 * min(1.0, 3000.0 / f) for i in range(n)]
    out = fm(f, ratio, idx, n)
    if f * 2.0 < _TOP:
        mix_into(out, osc("sine", f * 2.0, n), 0, 0.25)
    return mul(out, env_perc(n, 0.0015, tau))


def glock(note, length=0.8, tau=0.28):
    """Glockenspiel-like ping: pure tone with a quickly fading metallic partial."""
    f = midi_hz(note)
    n = samples(length)
    out = osc("sine", f, n)
    _partial(out, f * 2.76, 0.45, 0.05)
    _partial(out, f * 5.4, 0.25, 0.02)
    return mul(out, env_perc(n, 0.001, tau))


def marimba(note, length=0.5, tau=0.12):
    f = midi_hz(note)
    n = samples(length)
    out = osc("sine", f, n)
    _partial(out, f * 4.0, 0.5, 0.025)
    _partial(out, f * 10.0, 0.2, 0.006)
    return mul(out, env_perc(n, 0.001, tau))


# Partials above this are left out: they only sound harsh on phone speakers.
_TOP = 12000.0


def _partial(out, hz, gain, tau):
    """Add a decaying sine partial unless it lies above the useful top of the spectrum."""
    if hz < _TOP:
        n = len(out)
        mix_into(out, mul(osc("sine", hz, n), env_perc(n, 0.0005, tau)), 0, gain)
