"""Small sound-synthesis toolkit on plain Python lists of floats.

Signals are lists of samples in -1..1 at SAMPLE_RATE. Everything here is
deterministic: noise comes from random.Random instances seeded by the caller.
"""

import array
import math
import random
import wave
from operator import add

SAMPLE_RATE = 44100
TWO_PI = 2.0 * math.pi


def samples(seconds):
    """Number of samples in a duration."""
    return max(0, int(round(seconds * SAMPLE_RATE)))


def midi_hz(note):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db_gain(db):
    """Linear gain for a level in decibels."""
    return 10.0 ** (db / 20.0)


def silence(n):
    return [0.0] * n


# ---------------------------------------------------------------- oscillators

def _blep(t, dt):
    # Polynomial band-limited step correction around the wrap point of a phase.
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def osc(wave_name, freq, n, phase=0.0, pulse=0.5):
    """Oscillator of n samples; freq is a number or a per-sample list.

    wave_name: sine, tri, saw, square (band-limited saw and square).
    """
    out = [0.0] * n
    sr = float(SAMPLE_RATE)
    const = not isinstance(freq, list)
    dt = freq / sr if const else 0.0
    t = phase % 1.0
    if wave_name == "sine":
        for i in range(n):
            out[i] = math.sin(TWO_PI * t)
            t += dt if const else freq[i] / sr
            if t >= 1.0:
                t -= 1.0
    elif wave_name == "tri":
        for i in range(n):
            out[i] = 4.0 * t - 1.0 if t < 0.5 else 3.0 - 4.0 * t
            t += dt if const else freq[i] / sr
            if t >= 1.0:
                t -= 1.0
    elif wave_name == "saw":
        for i in range(n):
            d = dt if const else freq[i] / sr
            out[i] = 2.0 * t - 1.0 - _blep(t, d)
            t += d
            if t >= 1.0:
                t -= 1.0
    elif wave_name == "square":
        for i in range(n):
            d = dt if const else freq[i] / sr
            v = 1.0 if t < pulse else -1.0
            v += _blep(t, d)
            t2 = t - pulse
            if t2 < 0.0:
                t2 += 1.0
            v -= _blep(t2, d)
            out[i] = v
            t += d
            if t >= 1.0:
                t -= 1.0
    else:
        raise ValueError("unknown wave " + wave_name)
    return out


def glide(f0, f1, n, curve="exp"):
    """Per-sample frequency moving from f0 to f1 over n samples."""
    if n <= 1:
        return [float(f0)] * n
    if curve == "exp":
        r = (f1 / f0) ** (1.0 / (n - 1))
        out = [0.0] * n
        f = float(f0)
        for i in range(n):
            out[i] = f
            f *= r
        return out
    step = (f1 - f0) / (n - 1)
    return [f0 + step * i for i in range(n)]


def vibrato(freq, n, rate, depth_semitones, delay=0.0):
    """Constant frequency with a sine vibrato that fades in after delay seconds."""
    out = [0.0] * n
    d0 = samples(delay)
    ramp = max(1, samples(0.15))
    w = TWO_PI * rate / SAMPLE_RATE
    for i in range(n):
        amt = 0.0 if i < d0 else min(1.0, (i - d0) / ramp)
        out[i] = freq * 2.0 ** (depth_semitones * amt * math.sin(w * i) / 12.0)
    return out


def fm(carrier_hz, ratio, index_env, n, feedback=0.0):
    """Two-operator FM: a sine carrier modulated by a sine at carrier*ratio.

    index_env is a per-sample list (or number) for the modulation index.
    """
    out = [0.0] * n
    wc = TWO_PI * carrier_hz / SAMPLE_RATE
    wm = wc * ratio
    const = not isinstance(index_env, list)
    prev = 0.0
    for i in range(n):
        idx = index_env if const else index_env[i]
        m = math.sin(wm * i + feedback * prev)
        prev = m
        out[i] = math.sin(wc * i + idx * m)
    return out


def noise(n, rng):
    """White noise from a seeded random.Random."""
    u = rng.random
    return [2.0 * u() - 1.0 for _ in range(n)]


# ----------------------------------------------------------------- envelopes

def env_points(points, n=None):
    """Piecewise-linear envelope from (seconds, level) points."""
    total = samples(points[-1][0]) if n is None else n
    out = [points[-1][1]] * total
    for (t0, v0), (t1, v1) in zip(points, points[1:]):
        a, b = samples(t0), min(total, samples(t1))
        span = max(1, b - a)
        for i in range(a, b):
            out[i] = v0 + (v1 - v0) * (i - a) / span
    return out


def env_adsr(gate, attack, decay, sustain, release):
    """Attack-decay-sustain envelope held for gate seconds, then released."""
    n_gate = samples(gate)
    n = n_gate + samples(release)
    na, nd = max(1, samples(attack)), max(1, samples(decay))
    out = [0.0] * n
    level = 0.0
    k_dec = math.exp(-4.6 / nd)
    for i in range(n_gate):
        if i < na:
            level = i / na
        else:
            level = sustain + (level - sustain) * k_dec
        out[i] = level
    nr = max(1, n - n_gate)
    k_rel = math.exp(-6.9 / nr)
    for i in range(n_gate, n):
        level *= k_rel
        out[i] = level
    return out


def env_perc(n, attack, tau):
    """Fast attack, exponential decay with time constant tau seconds."""
    na = max(1, samples(attack))
    k = math.exp(-1.0 / max(1.0, tau * SAMPLE_RATE))
    out = [0.0] * n
    level = 1.0
    for i in range(n):
        if i < na:
            out[i] = i / na
        else:
            out[i] = level
            level *= k
    return taper(out)


def taper(sig, seconds=0.008):
    """Bring the last few milliseconds to zero so a cut-off voice does not click."""
    n = len(sig)
    m = min(n // 4, samples(seconds))
    for i in range(m):
        sig[n - 1 - i] *= i / m
    return sig


def mul(a, b):
    """Sample-wise product (length of the shorter)."""
    return [x * y for x, y in zip(a, b)]


def scale(a, g):
    return [x * g for x in a]


def mix_into(dst, src, offset=0, gain=1.0, wrap=False):
    """Add src into dst at offset; with wrap, overflow continues at the start."""
    n = len(dst)
    if gain != 1.0:
        src = [x * gain for x in src]
    pos = 0
    while pos < len(src):
        start = offset + pos
        if start >= n:
            if not wrap:
                return dst
            start %= n
        elif start < 0:
            pos -= start
            continue
        end = min(n, start + len(src) - pos)
        chunk = end - start
        dst[start:end] = map(add, dst[start:end], src[pos:pos + chunk])
        pos += chunk
        if not wrap:
            break
    return dst


def sum_signals(signals):
    n = max(len(s) for s in signals)
    out = [0.0] * n
    for s in signals:
        mix_into(out, s)
    return out


def fade(sig, fade_in=0.003, fade_out=0.01):
    """Short linear fades at both ends so a file never starts or stops on a click."""
    n = len(sig)
    a, b = min(n, samples(fade_in)), min(n, samples(fade_out))
    for i in range(a):
        sig[i] *= i / a
    for i in range(b):
        sig[n - 1 - i] *= i / b
    return sig


def trim_tail(sig, threshold_db=-70.0, keep=0.02):
    """Drop the inaudible end of a signal, keeping a few milliseconds."""
    thr = db_gain(threshold_db) * max(1e-9, peak(sig))
    end = len(sig)
    while end > 0 and abs(sig[end - 1]) < thr:
        end -= 1
    return sig[:min(len(sig), end + samples(keep))]


# ------------------------------------------------------------------- filters

class SVF:
    """Topology-preserving state-variable filter (stable at any cutoff)."""

    def __init__(self, cutoff, q=0.707):
        self.ic1 = 0.0
        self.ic2 = 0.0
        self.q = q
        self.set(cutoff)

    def set(self, cutoff):
        cutoff = min(max(cutoff, 10.0), SAMPLE_RATE * 0.49)
        g = math.tan(math.pi * cutoff / SAMPLE_RATE)
        k = 1.0 / self.q
        self.k = k
        self.a1 = 1.0 / (1.0 + g * (g + k))
        self.a2 = g * self.a1
        self.a3 = g * self.a2

    def run(self, sig, mode="lp", cutoff=None, every=16):
        """Filter sig; cutoff may be a per-sample list (coefficients updated every few samples)."""
        out = [0.0] * len(sig)
        ic1, ic2 = self.ic1, self.ic2
        a1, a2, a3, k = self.a1, self.a2, self.a3, self.k
        sweep = isinstance(cutoff, list)
        for i, x in enumerate(sig):
            if sweep and i % every == 0:
                self.set(cutoff[i])
                a1, a2, a3 = self.a1, self.a2, self.a3
            v3 = x - ic2
            v1 = a1 * ic1 + a2 * v3
            v2 = ic2 + a2 * ic1 + a3 * v3
            ic1 = 2.0 * v1 - ic1
            ic2 = 2.0 * v2 - ic2
            if mode == "lp":
                out[i] = v2
            elif mode == "bp":
                out[i] = v1
            else:
                out[i] = x - k * v1 - v2
        self.ic1, self.ic2 = ic1, ic2
        return out


def lowpass(sig, cutoff, q=0.707):
    return SVF(cutoff if not isinstance(cutoff, list) else cutoff[0], q).run(sig, "lp", cutoff if isinstance(cutoff, list) else None)


def highpass(sig, cutoff, q=0.707):
    return SVF(cutoff if not isinstance(cutoff, list) else cutoff[0], q).run(sig, "hp", cutoff if isinstance(cutoff, list) else None)


def bandpass(sig, cutoff, q=1.0):
    return SVF(cutoff if not isinstance(cutoff, list) else cutoff[0], q).run(sig, "bp", cutoff if isinstance(cutoff, list) else None)


def dc_block(sig, r=0.995):
    out = [0.0] * len(sig)
    px = py = 0.0
    for i, x in enumerate(sig):
        py = x - px + r * py
        px = x
        out[i] = py
    return out


def soft_clip(sig, drive=1.0):
    """tanh saturation normalised so small signals keep their level."""
    t = math.tanh
    return [t(x * drive) / drive for x in sig]


def delay(sig, seconds, feedback, mix, wrap=False, tone=None):
    """Feedback echo; with wrap the echoes of the end continue at the start (for loops)."""
    d = max(1, samples(seconds))
    n = len(sig)
    passes = 2 if wrap else 1
    length = n if wrap else n + int(d * math.log(0.001) / math.log(max(1e-3, feedback)))
    buf = [0.0] * length
    lp_state = 0.0
    coef = 1.0 if tone is None else 1.0 - math.exp(-TWO_PI * tone / SAMPLE_RATE)
    wet = [0.0] * length
    for p in range(passes):
        for i in range(length):
            x = sig[i] if i < n else 0.0
            j = i - d
            fb = buf[j] if j >= 0 else (buf[j + length] if wrap else 0.0)
            lp_state += coef * (fb - lp_state)
            y = x + feedback * lp_state
            buf[i] = y
            if p == passes - 1:
                wet[i] = lp_state
    out = list(sig) + [0.0] * (length - n)
    return mix_into(out, wet, 0, mix)


def reverb(sig, room=0.8, damp=0.3, mix=0.25, tail=1.0):
    """Small Schroeder reverb (parallel combs into allpasses) for short effects."""
    n = len(sig) + samples(tail)
    src = list(sig) + [0.0] * (n - len(sig))
    combs = [1116, 1188, 1277, 1356]
    wet = [0.0] * n
    for c in combs:
        buf = [0.0] * c
        idx = 0
        store = 0.0
        fb = 0.84 * room
        for i in range(n):
            y = buf[idx]
            store = y * (1.0 - damp) + store * damp
            buf[idx] = src[i] + store * fb
            idx = idx + 1 if idx + 1 < c else 0
            wet[i] += y
    for a in (556, 441):
        buf = [0.0] * a
        idx = 0
        for i in range(n):
            b = buf[idx]
            x = wet[i]
            buf[idx] = x + b * 0.5
            wet[i] = b - x
            idx = idx + 1 if idx + 1 < a else 0
    out = src
    return mix_into(out, wet, 0, mix / len(combs))


# --------------------------------------------------------------- measurement

def peak(sig):
    return max((abs(x) for x in sig), default=0.0)


def gated_rms(sig, block=0.05):
    """RMS over the audible 50 ms blocks (gate at 20 dB below the loudest block).

    Closer to perceived loudness than plain RMS for short effects with tails.
    """
    nb = max(1, samples(block))
    powers = []
    for s in range(0, len(sig), nb):
        chunk = sig[s:s + nb]
        if chunk:
            powers.append(sum(x * x for x in chunk) / len(chunk))
    if not powers:
        return 0.0
    gate = max(powers) * 0.01
    kept = [p for p in powers if p >= gate and p > 1e-10]
    return math.sqrt(sum(kept) / len(kept)) if kept else 0.0


def normalise(channels, rms_db, peak_db):
    """Scale channels together to a gated RMS level, never letting the peak pass peak_db."""
    mono = [sum(v) / len(channels) for v in zip(*channels)] if len(channels) > 1 else channels[0]
    level = gated_rms(mono)
    top = max(peak(c) for c in channels)
    if level <= 0.0 or top <= 0.0:
        return channels
    g = min(db_gain(rms_db) / level, db_gain(peak_db) / top)
    return [scale(c, g) for c in channels]


# ----------------------------------------------------------------------- I/O

def write_wav(path, channels, sample_rate=SAMPLE_RATE):
    """Write 16-bit PCM; channels is a list of equal-length sample lists."""
    n = min(len(c) for c in channels)
    data = array.array("h", [0] * (n * len(channels)))
    nc = len(channels)
    for ci, c in enumerate(channels):
        for i in range(n):
            v = int(round(c[i] * 32767.0))
            data[i * nc + ci] = 32767 if v > 32767 else (-32768 if v < -32768 else v)
    if data.itemsize != 2:
        raise RuntimeError("16-bit array type expected")
    import sys
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(nc)
        w.setsampwidth(2)
        w.setframerate(sample_rate)
        w.writeframes(data.tobytes())


def seeded(name, salt=0):
    """A random.Random whose seed is derived from a name (stable across runs and versions)."""
    import zlib
    return random.Random(zlib.crc32(name.encode("utf-8")) * 1000003 + salt)
