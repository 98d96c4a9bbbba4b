#!/usr/bin/env python3
"""Writes every scene file under res/csb from the layout sources in screens/.

Each module in screens/ defines FILES = {"csb/Name.csb": root node}. Run after editing a
layout: python3 tools/layout/build.py
"""
import importlib
import json
import os
import pkgutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "..", "res")
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "screens"))

from scene import scene_file  # noqa: E402


def main():
    written = {}
    for info in sorted(pkgutil.iter_modules([os.path.join(HERE, "screens")]), key=lambda m: m.name):
        module = importlib.import_module(info.name)
        for path, root in getattr(module, "FILES", {}).items():
            if path in written:
                raise SystemExit("%s is written by both %s and %s" % (path, written[path], info.name))
            written[path] = info.name
            out = os.path.join(RES, path)
            os.makedirs(os.path.dirname(out), exist_ok=True)
            with open(out, "w") as f:
                json.dump(scene_file(root), f, indent=1, ensure_ascii=False)
                f.write("\n")
            print("wrote res/%s" % path)


if __name__ == "__main__":
    main()
