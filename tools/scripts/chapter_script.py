#!/usr/bin/env python3
"""Writes tests/scripts/chapter1.script: the first chapter played from a fresh save to its end.

Every level of chapter 1 is answered from the bundled data (data/brawnly/level.json and
pattern.json), the plain reward is taken, each muscle upgrade is confirmed, then the
graduation, the photo (shared: kept as a PNG), the delivery and its tap, and play again,
which brings the new member. Screenshots of every panel go to out/panels/. Run it again
after changing the first chapter's levels or patterns:

    python3 tools/scripts/chapter_script.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DATA = os.path.join(ROOT, "data", "brawnly")
OUT = os.path.join(ROOT, "tests", "scripts", "chapter1.script")

NOTICE = 1.0      # time_startnotice
PER_NOTE = 0.8    # one demonstrated or judged note
NO_THANKS = 2.0   # time_nothanks_complete


def load(name):
    with open(os.path.join(DATA, name)) as f:
        return json.load(f)


def pattern_notes(row):
    return [row["answer%d" % i] for i in range(1, row["notenum"] + 1)]


def start_pattern(notes, first):
    lines = [] if first else ["advance 2.5"]  # the progress moves on before the next Start
    return lines + ["expect-visible Node_InGame/Button_Start", "tap Node_InGame/Button_Start",
                    "advance %.2f" % (1.0 + PER_NOTE * len(notes) + NOTICE + 1.0)]


def answer(notes):
    lines = []
    for k in notes:
        lines += ["tap Node_Down/Button_Note_%d" % k, "advance 0.1"]
    return lines + ["advance 0.8", "expect-visible Node_Down/Button_Go", "tap Node_Down/Button_Go",
                    "advance %.2f" % (PER_NOTE * len(notes) + 4.0)]


def wrong(notes):
    """The pattern with its first note changed."""
    return [notes[0] % 4 + 1] + notes[1:]


# Detours that show the other panels, by (level, pattern).
PAUSE = (1, 1)      # pause during the demonstration, then play on
FAIL = (4, 2)       # a wrong answer: the continue offer, declined; the level restarts
SKIP = (7, 2)       # the last pattern skipped for two hints: the level completes at once
SKIP_OFF = (8, 1)   # one hint left: the skip pop-up offers a free hint instead; closed


def pattern_lines(number, p, notes, first):
    if (number, p) == PAUSE:
        return ["expect-visible Node_InGame/Button_Start", "tap Node_InGame/Button_Start", "advance 1.5",
                "tap Button_Pause", "advance 0.5", "expect-visible Pause", "screenshot out/panels/pause.png",
                "advance 5", "tap Pause/Button_Play", "advance %.2f" % (PER_NOTE * len(notes) + NOTICE + 0.5)
                ] + answer(notes)
    lines = start_pattern(notes, first)
    if (number, p) == SKIP:
        return lines + ["tap Button_Skip", "advance 0.5", "expect-visible Button_Skip_OK",
                        "screenshot out/panels/skip.png", "tap Button_Skip_OK", "advance 1"]
    if (number, p) == SKIP_OFF:
        lines += ["tap Button_Skip", "advance 0.5", "expect-visible Button_FreeHint_1",
                  "expect-hidden Button_Skip_OK", "screenshot out/panels/skip-free-hint.png",
                  "tap Button_SkipPop_Close", "advance 0.5", "expect-hidden Node_SkipPop"]
    return lines + answer(notes)


def level_lines(number, level, patterns, shots):
    lines = ["", "# Level %d: %d pattern(s), %d coins, muscle %d +%d" % (
        number, level["patternquan"], level["coin"], level["muscletype"], level["muscleup"])]
    notes_of = [pattern_notes(patterns[level["pattern%d" % p]]) for p in range(1, level["patternquan"] + 1)]
    for p, notes in enumerate(notes_of, start=1):
        if (number, p) == FAIL:
            lines += ["# A wrong answer: the continue offer, declined; the level starts again"]
            lines += start_pattern(notes, False) + answer(wrong(notes))
            lines += ["expect-visible Continue", "advance 2.5", "expect-visible Button_Continue_No",
                      "screenshot out/panels/continue.png", "tap Button_Continue_No", "advance 1.5"]
            for q, again in enumerate(notes_of, start=1):
                lines += start_pattern(again, q == 1) + answer(again)
            break
        lines += pattern_lines(number, p, notes, p == 1)
    lines += ["expect-visible Completed", "expect-text Completed/Text_Level %d" % number,
              "advance %.1f" % (NO_THANKS + 0.5)]
    if "completed" not in shots:
        shots.add("completed")
        lines.append("screenshot out/panels/completed.png")
    lines += ["tap Button_Completed_No", "advance 1.5", "expect-visible Button_Next_Level",
              "tap Button_Next_Level"]
    if level["muscleup"] > 0:
        lines += ["advance 0.6"]
        if "upgrade" not in shots:
            shots.add("upgrade")
            lines.append("screenshot out/panels/upgrade.png")
        lines += ["advance 0.8", "expect-visible Upgrade/Button_Upgrade", "tap Upgrade/Button_Upgrade"]
    lines.append("advance 1.5")
    return lines


def main():
    levels = [row for row in load("level.json") if row["chapter"] == 1]
    patterns = load("pattern.json")
    shots = set()
    lines = [
        "# The first chapter from a fresh save to its end, written by tools/scripts/chapter_script.py",
        "# from the bundled data: every level answered, the plain rewards, the upgrades, the",
        "# graduation, the shared photo, the delivery and the new member; on the way a pause, a",
        "# failed pattern with the continue offer declined, a skip and the skip pop-up without",
        "# hints. Screenshots of every panel go to out/panels/.",
        "seed 11",
        "advance 1",
        "expect-visible Button_Play",
        "tap Button_Play",
        "advance 3",
    ]
    for number, level in enumerate(levels, start=1):
        lines += level_lines(number, level, patterns, shots)
    lines += [
        "",
        "# Graduation, the photo and the delivery",
        "expect-visible Graduation",
        "advance 2",
        "screenshot out/panels/graduation.png",
        "tap Button_Graduation",
        "advance 1",
        "expect-visible SNS/Button_Share_No",
        "screenshot out/panels/photo.png",
        "tap SNS/Button_Share",
        "advance 1",
        "expect-visible Node_Lottery",
        "screenshot out/panels/lottery-delivery.png",
        "advance 4.5",
        "expect-visible Button_Lottery_Tap",
        "screenshot out/panels/lottery-tap.png",
        "tap Button_Lottery_Tap",
        "advance 3",
        "expect-hidden Node_Lottery",
        "expect-visible Button_Play",
        "advance 3",
        "screenshot out/panels/room-equipment.png",
        "",
        "# Play brings the new member",
        "tap Button_Play",
        "advance 2",
        "expect-visible NewMember",
        "screenshot out/panels/new-member.png",
        "advance 1",
        "tap Button_Skip_NewMember",
        "advance 3",
        "expect-hidden NewMember",
        "expect-visible SNS/Button_Share",
        "screenshot out/panels/new-member-photo.png",
        "tap SNS/Button_Share",
        "advance 4",
        "expect-visible Node_InGame/Button_Start",
        "screenshot out/panels/next-chapter.png",
    ]
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("wrote %s (%d levels)" % (os.path.relpath(OUT, ROOT), len(levels)))


if __name__ == "__main__":
    main()
