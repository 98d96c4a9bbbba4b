#!/usr/bin/env python3
"""Writes res/spine/effect.{json,atlas,png}: the shared effect skeleton (skin "default").

Every effect screen contributes one module here (effects_menu.py, effects_play.py, ...),
each with parts() and skeleton() as tools/art/skeleton_build.py describes; bone and slot
names are prefixed with the effect's name so modules never collide. An effect's slots are
empty in the setup pose and keyed on by its own animation, so one skeleton instance shows
only the effect it plays. Run: python3 tools/art/effects/build.py
"""
import importlib
import os
import pkgutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
sys.path.insert(0, HERE)

from skeleton_build import write_skeleton  # noqa: E402

OUT = os.path.join(HERE, "..", "..", "..", "res", "spine", "effect")


def main():
    names = sorted(m.name for m in pkgutil.iter_modules([HERE]) if m.name.startswith("effects_"))
    modules = [importlib.import_module(n) for n in names]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_skeleton(os.path.normpath(OUT), modules)


if __name__ == "__main__":
    main()
