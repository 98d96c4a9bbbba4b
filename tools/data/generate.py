#!/usr/bin/env python3
"""Builds the nine game-data files (data/brawnly/*.json) and docs/text-keys.md from the
content tables in content.py and the difficulty rules below. Deterministic: running it
again gives the same bytes.

    python3 tools/data/generate.py            # write the files
    python3 tools/data/generate.py --summary  # also print the difficulty curve
"""
import json
import math
import os
import random
import sys

import content

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "data", "brawnly")

# Levels per chapter: short first chapters, longer later ones; at most 230 in all.
CHAPTER_LEVELS = [8, 10, 11, 12, 13, 14, 14, 15, 15, 15, 16, 16, 16, 17, 18, 18]
PATTERN_CAPACITY = 585
LEVEL_CAPACITY = 230
SEED = 20240611

COMMON = [
    ("time_startnotice", 1.0), ("time_continue", 1.0), ("time_nothanks_continue", 2.0),
    ("time_nothanks_complete", 2.0), ("adbonus_ingame", 3), ("coin_share", 50),
    ("basic_hint", 3), ("time_hintalarm", 10), ("playable_lv", None), ("playable_bg", 2),
    # kept by the game, read by nothing yet
    ("time_nothanks_fever", 2.0), ("time_nothanks_spin", 2.0), ("time_coinfever", 5.0),
    ("adbonus_fever", 2.0), ("needtap_barbell1", 10), ("needtap_barbell2", 20),
    ("needtap_barbell3", 30), ("needtap_barbell4", 40), ("needtap_barbell5", 50),
    ("clearcoin_rate", 1.0), ("clearcoin_rateadd", 0.1), ("costumecoin", 100),
    ("costumecoin_add", 50),
]

ARMS, CHEST, LEGS = (0, 1), (2,), (3, 4)


def animation_names():
    names = list(content.BASE_ANIMATIONS)
    for ex in content.EXERCISES:
        names += [ex + "_go", ex + "_back"]
    names += content.POSES + content.PHOTOS + content.EXTRA_ANIMATIONS
    assert len(names) == 88 and len(set(names)) == 88, len(names)
    return names


def chapter_tiers(c):
    """Starting and goal grades (0 to 7) of the five muscles for chapter c (1 to 16).
    Members of later chapters arrive stronger; each chapter grows its focus muscles most."""
    base = (c - 1) // 3
    focus = [ARMS, CHEST, LEGS][(c - 1) % 3]
    basic = [min(base, 5)] * 5
    goal = []
    for m in range(5):
        growth = (3 if c > 3 else 2) if m in focus else 1
        goal.append(min(7, basic[m] + growth))
    return basic, goal


def growth_events(basic, goal):
    """(muscle, grades) steps of at most two grades, taken round-robin over the muscles so the
    member grows evenly."""
    per_muscle = []
    for m in range(5):
        d = goal[m] - basic[m]
        steps = [2] * (d // 2) + ([1] if d % 2 else [])
        per_muscle.append([(m, s) for s in steps])
    events = []
    while any(per_muscle):
        for steps in per_muscle:
            if steps:
                events.append(steps.pop(0))
    return events


def difficulty(c, u):
    """0 (first level) to about 1 (last): a gentle climb across chapters with a small ramp
    inside each chapter, so a new chapter starts a little easier than the last one ended."""
    return min(1.0, (c - 1) / 15 * 0.78 + 0.22 * u)


def level_shape(d, first_level):
    """(pattern count, note counts, hidden counts) of a level of difficulty d."""
    if first_level == 0:
        return [1], [0]
    if first_level == 1:
        return [2], [0]
    quan = 1 if d < 0.08 else (2 if d < 0.50 else 3)
    notes, hidden = [], []
    for k in range(quan):
        n = 2 + d * 3.6 + k * 0.6
        n = max(1, min(6, int(round(n))))
        h = int(math.floor(max(0.0, d - 0.12) * 1.25 * n))
        h = min(h, n if d > 0.85 else n - 1)
        notes.append(n)
        hidden.append(h)
    return notes, hidden


def make_pattern(rng, n, h, d):
    """Notes 1 to 4 (easy levels use the two stage-swaying notes mostly) and which are hidden."""
    pool = [1, 2] if d < 0.05 else ([1, 2, 3] if d < 0.2 else [1, 2, 3, 4])
    notes = []
    for i in range(n):
        choices = [x for x in pool if not (i >= 2 and notes[-1] == x and notes[-2] == x)]
        notes.append(rng.choice(choices))
    # Hide from the back first on easier levels, anywhere on hard ones.
    positions = list(range(n))
    if d < 0.6:
        hidden = positions[n - h:] if h else []
    else:
        hidden = sorted(rng.sample(positions, h))
    row = {"notenum": n}
    for i in range(6):
        row["answer%d" % (i + 1)] = notes[i] if i < n else 0
    for i in range(6):
        row["hide%d" % (i + 1)] = 1 if i in hidden else 0
    return row


def animation_set_for(rng, muscle, d, sets):
    """A set that trains the level's muscle; mixed sets join in the later chapters."""
    group = "arms" if muscle in ARMS else ("chest" if muscle in CHEST else "legs")
    choices = [i for i, (g, _) in enumerate(sets) if g == group]
    if d > 0.45:
        choices += [i for i, (g, _) in enumerate(sets) if g == "mixed"]
    return rng.choice(choices)


def build():
    rng = random.Random(SEED)
    names = animation_names()
    index = {n: i for i, n in enumerate(names)}
    assert [index["idle_6"], index["idle_7"], index["idle_8"]] == [4, 5, 6]
    assert [index["celebrate_%d" % i] for i in (1, 2, 3)] == [10, 11, 12]

    sets = content.ANIMATION_SETS
    assert len(sets) <= 34
    aniset = []
    for _, moves in sets:
        row = {}
        for k, ex in enumerate(moves, start=1):
            row["go_btn%d" % k] = index[ex + "_go"]
            row["back_btn%d" % k] = index[ex + "_back"]
        aniset.append(row)

    assert sum(CHAPTER_LEVELS) <= LEVEL_CAPACITY and len(CHAPTER_LEVELS) == 16
    levels, patterns, curve = [], [], []
    global_level = 0
    for c, count in enumerate(CHAPTER_LEVELS, start=1):
        basic, goal = chapter_tiers(c)
        events = growth_events(basic, goal)
        assert 1 <= len(events) <= count, (c, events)
        k = len(events)
        event_at = {int(round((j + 1) * count / k)) - 1: events[j] for j in range(k)}
        assert count - 1 in event_at
        for i in range(count):
            u = i / max(1, count - 1)
            d = difficulty(c, u)
            notes, hidden = level_shape(d, global_level)
            # The muscle of the next growth step is the one being trained.
            nxt = min(j for j in event_at if j >= i)
            muscle, grades = event_at[nxt]
            up = grades if i in event_at else 0
            first = len(patterns)
            for n, h in zip(notes, hidden):
                patterns.append(make_pattern(rng, n, h, d))
            quan = len(notes)
            refs = [first + p if p < quan else 0 for p in range(3)]
            coin = 10 + 2 * (c - 1) + 3 * quan + (5 if up else 0)
            levels.append({
                "chapter": c, "muscletype": muscle + 1, "muscleup": up, "coin": coin,
                "coinfever": coin * 2, "ad_fail": 1 if quan > 1 else 0, "ad_complete": 1,
                "bgchange": 0, "setnum": animation_set_for(rng, muscle, d, sets),
                "patternquan": quan, "pattern1": refs[0], "pattern2": refs[1],
                "pattern3": refs[2],
                "triviatext": "str_trivia_%d" % (global_level % len(content.TRIVIA) + 1),
            })
            curve.append((global_level + 1, c, round(d, 2), notes, hidden, up))
            global_level += 1
    assert len(patterns) <= PATTERN_CAPACITY, len(patterns)

    members = []
    for i, m in enumerate(content.MEMBERS, start=1):
        row = {f: "str_member_%d_%s" % (i, f) for f in ("name", "intro", "hobby", "desc", "thanks")}
        row["face_sns"] = "face_sns_%d" % i
        row["face_album"] = "face_album_%d" % i
        row["posing"] = index[content.POSES[m["pose"]]]
        row["face_type"] = (i - 1) % 8
        row["body_type"] = m["body"]
        members.append(row)
    assert len(members) == 16

    chapters = []
    for c in range(1, 17):
        basic, goal = chapter_tiers(c)
        row = {"goal": "str_chapter_%d_goal" % c, "sns": "str_chapter_%d_sns" % c,
               "photo": index[content.PHOTOS[(c - 1) % 8]],
               # Chapters 1 to 8 each furnish a new gym group; later chapters refit them.
               "gymgroup_id": (c - 1) % 8 + 1,
               "rate_a": 0.7 if c <= 8 else 0.5, "rate_b": 0.3 if c <= 8 else 0.5}
        for m in range(5):
            row["basictier_muscle%d" % (m + 1)] = basic[m]
        for m in range(5):
            row["goaltier_muscle%d" % (m + 1)] = goal[m]
        chapters.append(row)

    # Chapter c's favourite is member c; the alternates come from the second half.
    member_a = [{"idx": c, "member": c} for c in range(1, 9)]
    member_b = []
    for c in range(1, 9):
        member_b += [{"idx": c, "member": 8 + c}, {"idx": c, "member": 8 + (c % 8) + 1}]

    common = [{"idx": k, "value": (global_level if v is None else v)} for k, v in COMMON]

    files = {
        "common": common, "charani": [{"filename": n} for n in names], "aniset": aniset,
        "chapter": chapters, "level": levels, "member": members, "member_a": member_a,
        "member_b": member_b, "pattern": patterns,
    }
    return files, curve


def dump(rows):
    lines = [json.dumps(r, separators=(", ", ": "), ensure_ascii=False) for r in rows]
    return "[\n  " + ",\n  ".join(lines) + "\n]\n"


def text_keys_doc():
    out = ["# Text keys named by the game data", "",
           "Generated by tools/data/generate.py from tools/data/content.py; edit those, not this file.",
           "Each key goes into res/text/en.json; the text beside it is a suggestion.", ""]
    out += ["## Members (member.json)", ""]
    for i, m in enumerate(content.MEMBERS, start=1):
        for f in ("name", "intro", "hobby", "desc", "thanks"):
            out.append("- `str_member_%d_%s` — %s" % (i, f, m[f]))
        out.append("")
    out += ["## Chapter goals and photo captions (chapter.json)", ""]
    for c, (goal, sns) in enumerate(content.CHAPTERS, start=1):
        out.append("- `str_chapter_%d_goal` — %s" % (c, goal))
        out.append("- `str_chapter_%d_sns` — %s" % (c, sns))
    out += ["", "## Level trivia (level.json \"triviatext\"; levels cycle through them)", ""]
    for i, t in enumerate(content.TRIVIA, start=1):
        out.append("- `str_trivia_%d` — %s" % (i, t))
    return "\n".join(out) + "\n"


def main():
    files, curve = build()
    os.makedirs(OUT, exist_ok=True)
    for name, rows in files.items():
        with open(os.path.join(OUT, name + ".json"), "w", encoding="utf-8") as f:
            f.write(dump(rows))
    with open(os.path.join(ROOT, "docs", "text-keys.md"), "w", encoding="utf-8") as f:
        f.write(text_keys_doc())
    if "--summary" in sys.argv:
        print("patterns used: %d of %d; levels: %d" % (len(files["pattern"]), PATTERN_CAPACITY,
                                                       len(files["level"])))
        for lv, c, d, notes, hidden, up in curve:
            print("L%3d ch%2d d=%.2f notes=%s hidden=%s up=%d" % (lv, c, d, notes, hidden, up))


if __name__ == "__main__":
    main()
