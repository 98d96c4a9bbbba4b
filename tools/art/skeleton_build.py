"""Assembles a skeleton file and its atlas from parts contributed by several modules.

A contributing module defines:
    parts()     -> {region name: artkit.Svg}        pictures for the atlas
    skeleton()  -> {"bones": [...], "slots": [...], "skins": {"default": {slot: {att: {...}}}},
                    "animations": {...}, "events": {...}}   (any key may be missing)
in the skeleton format of docs/skeleton-format.md. The assembler adds the root bone
"root", keeps bones and slots in module order, merges skins, animations and events, and
refuses a name two modules both define, so effects made for different screens can share
one file without stepping on each other.

    write_skeleton("res/spine/effect", [effects_menu, effects_play])
writes res/spine/effect.json, res/spine/effect.atlas and the page pictures.
"""
import json
import os

from artkit import pack_atlas


def _merge_unique(target, items, what, owner, owners):
    for key, value in items.items():
        if key in target:
            raise SystemExit("%s %r is defined by both %s and %s" % (what, key, owners[(what, key)], owner))
        target[key] = value
        owners[(what, key)] = owner


def assemble(modules):
    bones = [{"name": "root"}]
    slots = []
    skins = {"default": {}}
    animations = {}
    events = {}
    regions = {}
    owners = {}
    seen_bones = {"root": "the assembler"}
    seen_slots = {}
    for module in modules:
        owner = module.__name__
        if hasattr(module, "parts"):
            _merge_unique(regions, module.parts(), "region", owner, owners)
        data = module.skeleton() if hasattr(module, "skeleton") else {}
        for bone in data.get("bones", []):
            if bone["name"] in seen_bones:
                raise SystemExit("bone %r is defined by both %s and %s" % (bone["name"], seen_bones[bone["name"]], owner))
            seen_bones[bone["name"]] = owner
            bones.append(bone)
        for slot in data.get("slots", []):
            if slot["name"] in seen_slots:
                raise SystemExit("slot %r is defined by both %s and %s" % (slot["name"], seen_slots[slot["name"]], owner))
            seen_slots[slot["name"]] = owner
            slots.append(slot)
        for skin, entries in data.get("skins", {}).items():
            _merge_unique(skins.setdefault(skin, {}), entries, "skin slot " + skin, owner, owners)
        _merge_unique(animations, data.get("animations", {}), "animation", owner, owners)
        _merge_unique(events, data.get("events", {}), "event", owner, owners)
    skeleton = {"bones": bones, "slots": slots, "skins": skins, "animations": animations}
    if events:
        skeleton["events"] = events
    return skeleton, regions


def write_skeleton(base, modules, page_size=1024):
    """base: path without extension, e.g. "res/spine/effect"."""
    skeleton, regions = assemble(modules)
    name = os.path.basename(base)
    pack_atlas(regions, base + ".atlas", name, page_size=page_size)
    with open(base + ".json", "w") as f:
        json.dump(skeleton, f, separators=(",", ":"), sort_keys=False)
        f.write("\n")
    print("wrote %s.json (%d bones, %d slots, %d animations), %s.atlas"
          % (base, len(skeleton["bones"]), len(skeleton["slots"]), len(skeleton["animations"]), base))
