#!/usr/bin/env python3
"""Seed corpora for the fuzz targets, from the real files: seeds.py OUTDIR [SOURCE_ROOT].

Writes OUTDIR/<target>/<name> for every target; files that are not there yet (a screen's
scene file before it is generated) are simply skipped."""
import glob
import json
import os
import struct
import sys

DATA_FILES = ["common", "charani", "aniset", "chapter", "level", "member", "member_a", "member_b", "pattern"]


def main():
    out = sys.argv[1]
    root = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), "..")
    seeds = {}

    def add(target, name, data):
        seeds.setdefault(target, []).append((name, data))

    def read(path):
        with open(path, "rb") as f:
            return f.read()

    # The data targets: one byte choosing the file, then the file.
    for i, name in enumerate(DATA_FILES):
        path = os.path.join(root, "data/brawnly", name + ".json")
        if os.path.exists(path):
            for target in ("fuzz_data_file", "fuzz_validator"):
                add(target, name, bytes([i]) + read(path))
    for pattern, target in (("res/csb/*.csb", "fuzz_scene"), ("examples/res/*.csb", "fuzz_scene"),
                            ("res/spine/*.json", "fuzz_skeleton"), ("tests/fixtures/skeleton/*.json", "fuzz_skeleton"),
                            ("res/spine/*.atlas", "fuzz_atlas"), ("tests/fixtures/skeleton/*.atlas", "fuzz_atlas"),
                            ("res/text/*.json", "fuzz_text_file")):
        for path in sorted(glob.glob(os.path.join(root, pattern))):
            add(target, os.path.basename(path), read(path))
    # The formatter: a number, then each shipped text that fills one in.
    texts_path = os.path.join(root, "res/text/en.json")
    texts = json.loads(read(texts_path)) if os.path.exists(texts_path) else {}
    n = 0
    for key, value in texts.items():
        if isinstance(value, str) and "%" in value:
            add("fuzz_text_format", key, struct.pack("<i", 1234 + n) + value.encode())
            n += 1
    add("fuzz_text_format", "widths", struct.pack("<i", -2147483648) + b"%05d %-3d %% %s %+d %.2d %")

    for target, files in seeds.items():
        folder = os.path.join(out, target)
        os.makedirs(folder, exist_ok=True)
        for name, data in files:
            with open(os.path.join(folder, name), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    main()
