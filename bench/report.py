#!/usr/bin/env python3
"""Reads the JSON results of one `make bench` run and prints the goals table.

Every figure is a ratio against a baseline measured by the same run (or, for the older
engine goals, an absolute bound). Usage: report.py RESULT.json...
"""
import json
import sys

UNIT = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def load(paths):
    runs = {}
    for path in paths:
        try:
            with open(path) as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f"report: cannot read {path}: {e}", file=sys.stderr)
            continue
        for b in data.get("benchmarks", []):
            if "error_occurred" in b:
                continue
            if b.get("run_type", "iteration") == "iteration":
                runs[b["name"]] = b
            elif b.get("aggregate_name") == "median":
                # A benchmark repeated for a noisy figure counts by its median repetition.
                runs[b["run_name"]] = b
    return runs


def find(runs, name):
    """The run called `name`, or one whose name only adds options to it ("/iterations:1")."""
    if name in runs:
        return runs[name]
    return next((b for n, b in runs.items() if n.startswith(name + "/") and ":" in n[len(name):]), None)


def seconds(runs, name):
    b = find(runs, name)
    return None if b is None else b["cpu_time"] * UNIT[b.get("time_unit", "ns")]


def counter(runs, name, key):
    b = find(runs, name)
    return None if b is None else b.get(key)


def ratio(a, b):
    return None if a is None or not b else a / b


def figures(runs):
    """(figure, goal text, value, format, goal test) rows."""
    draw = lambda size: ratio(seconds(runs, f"BM_DrawFrame/{size}"), seconds(runs, f"BM_DrawFrameBareSdl/{size}"))
    le = lambda bound: (lambda v: v <= bound)
    return [
        ("frame 540x960 vs bare SDL", "<= 1.2x", draw("540/960"), "{:.2f}x", le(1.2)),
        ("frame 1080x1920 vs bare SDL", "<= 1.2x", draw("1080/1920"), "{:.2f}x", le(1.2)),
        ("20 labels built vs SDL_ttf once", "<= 1.2x", counter(runs, "BM_BuildLabelsPaired", "ratio"), "{:.2f}x",
         le(1.2)),
        ("label rasters between two frames", "<= 1", counter(runs, "BM_BuildLabels", "rasters_per_label"),
         "{:.2f}", le(1.0)),
        ("undrawn skeleton frame vs posed", "<= 0.20",
         ratio(seconds(runs, "BM_SkeletonFrame/drawn:0"), seconds(runs, "BM_SkeletonFrame/drawn:1")), "{:.2f}",
         le(0.2)),
        ("frame walk 2000 vs 200 nodes", "<= 2x",
         ratio(seconds(runs, "BM_FrameWalk/2000"), seconds(runs, "BM_FrameWalk/200")), "{:.2f}x", le(2.0)),
        ("cold start vs bare SDL+ttf", "<= 1.1x", counter(runs, "BM_ColdStart", "ratio"), "{:.2f}x", le(1.1)),
        ("memory: peak after 10 min vs after 1 min", "<= 1.05x", counter(runs, "BM_MemoryOverTenMinutes", "growth"),
         "{:.3f}x", le(1.05)),
        ("memory: peak of 10 min on the first screen", "<= 31 MiB",
         counter(runs, "BM_MemoryOverTenMinutes", "peak_10min_mb"), "{:.1f} MiB", le(31.0)),
        ("screenshot 1080x1920 vs its frame", "<= 2x",
         ratio(seconds(runs, "BM_Screenshot1080"), seconds(runs, "BM_DrawFrame/1080/1920")), "{:.2f}x", le(2.0)),
        ("frame of 2000 animated nodes", "<= 1 ms",
         None if seconds(runs, "BM_FrameUpdate2000Actions") is None else seconds(runs, "BM_FrameUpdate2000Actions") * 1e3,
         "{:.3f} ms", le(1.0)),
        ("headless game time vs real time", ">= 200x", counter(runs, "BM_HeadlessTenMinutes", "realtime_ratio"),
         "{:.0f}x", lambda v: v >= 200),
        ("both characters' frame vs 16.7 ms budget", "<= 2 %",
         None if seconds(runs, "BM_StageCharactersFrame") is None
         else seconds(runs, "BM_StageCharactersFrame") / (1 / 60) * 100, "{:.3f} %", le(2.0)),
        ("character skeletons load vs RapidJSON", "<= 2x",
         ratio(seconds(runs, "BM_LoadCharacterSkeletons"), seconds(runs, "BM_LoadCharacterSkeletonsRapidJsonOnly")),
         "{:.2f}x", le(2.0)),
        ("play: judging frame update", "<= 3% of 16.7 ms",
         None if seconds(runs, "BM_PlayJudgingFrame") is None else seconds(runs, "BM_PlayJudgingFrame") / 0.0167 * 100,
         "{:.2f}%", le(3.0)),
        ("play: heaviest judging frame (CPU)", "<= 3% of 16.7 ms",
         None if counter(runs, "BM_PlayJudgingFrame", "heaviest_ms") is None
         else counter(runs, "BM_PlayJudgingFrame", "heaviest_ms") / 16.7 * 100, "{:.2f}%", le(3.0)),
        ("play: judging frame 1080x1920 vs bare SDL", "<= 1.2x",
         ratio(seconds(runs, "BM_PlayDrawFrame"), seconds(runs, "BM_PlayDrawFrameBareSdl")), "{:.2f}x", le(1.2)),
        ("play: three-pattern level vs real time", ">= 2000x", counter(runs, "BM_PlayLevelHeadless", "realtime_ratio"),
         "{:.0f}x", lambda v: v >= 2000),
        ("first chapter scripted: game vs real time", ">= 2000x",
         counter(runs, "BM_FirstChapterScripted", "realtime_ratio"), "{:.0f}x", lambda v: v >= 2000),
        ("first chapter scripted: peak memory", "<= 150 MB", counter(runs, "BM_FirstChapterScripted", "peak_mb"),
         "{:.0f} MB", le(150)),
        ("menu: game scene built vs its scene files' JSON", "<= 1.5x",
         counter(runs, "BM_BuildGameScenePaired", "ratio"), "{:.2f}x", le(1.5)),
        ("menu: frame update, both characters idling", "<= 2% of 16.7 ms",
         None if seconds(runs, "BM_MenuFrame") is None else seconds(runs, "BM_MenuFrame") / 0.0167 * 100,
         "{:.3f}%", le(2.0)),
        ("menu: cold start to the menu vs bare SDL+ttf", "<= 1.3x", counter(runs, "BM_ColdStartMenu", "ratio"),
         "{:.2f}x", le(1.3)),
        ("menu: peak memory with the menu shown", "<= 100 MB", counter(runs, "BM_ColdStartMenu", "peak_mb"),
         "{:.1f} MB", le(100.0)),
        ("500-node scene file load", "<= 5 ms",
         None if seconds(runs, "BM_LoadSceneFile500Nodes") is None else seconds(runs, "BM_LoadSceneFile500Nodes") * 1e3,
         "{:.2f} ms", le(5.0)),
    ]


def main(argv):
    rows = [("figure", "goal", "result", "")]
    for name, goal, value, fmt, test in figures(load(argv[1:])):
        if value is None:
            rows.append((name, goal, "not run", "short"))
        else:
            rows.append((name, goal, fmt.format(value), "met" if test(value) else "short"))
    widths = [max(len(r[i]) for r in rows) for i in range(4)]
    line = lambda r: "| " + " | ".join(c.ljust(w) for c, w in zip(r, widths)) + " |"
    print(line(rows[0]))
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for r in rows[1:]:
        print(line(r))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
