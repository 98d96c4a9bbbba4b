#!/usr/bin/env python3
"""Synthesise every sound the game uses into res/sound/.

Usage: python3 tools/sound/generate.py [--out DIR] [--only NAME ...] [--jobs N]

Effects become 16-bit mono 44.1 kHz WAV files; music tracks are rendered as
stereo WAV and encoded to MP3 with the `lame` command. The output is the same
on every run: all randomness is seeded by the sound's name. Afterwards record
the new lengths for headless runs: build/bin/brawnly-sound-lengths res/sound
"""

import argparse
import math
import multiprocessing
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import effects  # noqa: E402
import music  # noqa: E402
from synth import fade, gated_rms, highpass, normalise, peak, trim_tail, write_wav  # noqa: E402

# Effects sit a little louder than the music so they read over it.
EFFECT_RMS_DB = -16.0
EFFECT_PEAK_DB = -1.5
MUSIC_RMS_DB = -19.0
# Headroom for the MP3 encoder, whose output can overshoot the source peak.
MUSIC_PEAK_DB = -2.5
MP3_BITRATE_KBPS = 80

DEFAULT_OUT = os.path.join(os.path.dirname(os.path.dirname(HERE)), "res", "sound")


def _db(x):
    return 20.0 * math.log10(x) if x > 0 else float("-inf")


def render_effect(name, out_dir):
    sig = effects.EFFECTS[name]()
    sig = trim_tail(highpass(sig, 30.0))
    (sig,) = normalise([sig], EFFECT_RMS_DB, EFFECT_PEAK_DB)
    fade(sig, 0.002, 0.015)
    path = os.path.join(out_dir, name + ".wav")
    write_wav(path, [sig])
    return "%-12s %5.2fs peak %6.1f dB rms %6.1f dB" % (name + ".wav", len(sig) / 44100.0, _db(peak(sig)), _db(gated_rms(sig)))


def render_track(number, out_dir):
    left, right = music.render(number)
    left, right = normalise([left, right], MUSIC_RMS_DB, MUSIC_PEAK_DB)
    fade(left, 0.003, 0.003)
    fade(right, 0.003, 0.003)
    name = "bg%d.mp3" % number
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "bg%d.wav" % number)
        write_wav(wav, [left, right])
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "j", "-q", "2", "-b", str(MP3_BITRATE_KBPS),
                        wav, os.path.join(out_dir, name)], check=True)
    mono = [(a + b) * 0.5 for a, b in zip(left, right)]
    return "%-12s %5.1fs peak %6.1f dB rms %6.1f dB (%s)" % (name, len(left) / 44100.0, _db(max(peak(left), peak(right))),
                                                         _db(gated_rms(mono)), music.TRACKS[number]["title"])


def _job(args):
    kind, key, out_dir = args
    return render_effect(key, out_dir) if kind == "fx" else render_track(key, out_dir)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=DEFAULT_OUT, help="output directory (default res/sound)")
    ap.add_argument("--only", nargs="*", help="names to render, e.g. on clap bg3")
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    opts = ap.parse_args()
    if shutil.which("lame") is None:
        sys.exit("generate.py: the 'lame' MP3 encoder is needed for the music (apt-get install lame)")
    os.makedirs(opts.out, exist_ok=True)
    jobs = [("bg", n, opts.out) for n in sorted(music.TRACKS)] + [("fx", k, opts.out) for k in effects.EFFECTS]
    if opts.only:
        wanted = set(opts.only)
        jobs = [j for j in jobs if (("bg%d" % j[1]) if j[0] == "bg" else j[1]) in wanted]
        missing = wanted - {("bg%d" % j[1]) if j[0] == "bg" else j[1] for j in jobs}
        if missing:
            sys.exit("generate.py: unknown sound names: " + ", ".join(sorted(missing)))
    with multiprocessing.Pool(max(1, min(opts.jobs, len(jobs)))) as pool:
        for line in pool.imap(_job, jobs):
            print(line, flush=True)
    print("now record their lengths: build/bin/brawnly-sound-lengths " + opts.out)


if __name__ == "__main__":
    main()
