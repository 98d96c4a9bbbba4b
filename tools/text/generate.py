"""Writes res/text/en.json: the screens' texts (ui_texts.py) and every text key the game
data names (members, chapter goals and photo captions, level trivia), whose texts live in
tools/data/content.py beside the data they belong to.

    python3 tools/text/generate.py [--check]

--check compares the file on disk with what would be written and exits 1 when they differ.
brawnly-validate confirms afterwards that every key the data files name is present.
"""
import json
import os
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
OUT = os.path.join(ROOT, "res", "text", "en.json")

sys.dont_write_bytecode = True
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "tools", "data"))
import content  # noqa: E402
from ui_texts import UI_TEXTS  # noqa: E402

TRIVIA_LINE = 24  # characters per line of a trivia text
MEMBER_FIELDS = ("name", "intro", "hobby", "desc", "thanks")


def data_texts():
    """The texts behind the keys the data files hold, named as tools/data/generate.py names them."""
    texts = {}
    for i, member in enumerate(content.MEMBERS, start=1):
        for field in MEMBER_FIELDS:
            texts["str_member_%d_%s" % (i, field)] = member[field]
    for c, (goal, sns) in enumerate(content.CHAPTERS, start=1):
        texts["str_chapter_%d_goal" % c] = goal
        texts["str_chapter_%d_sns" % c] = sns
    for i, trivia in enumerate(content.TRIVIA, start=1):
        # The completion card shows trivia at size 70 without a fixed width: lines are broken here.
        texts["str_trivia_%d" % i] = "\n".join(textwrap.wrap(trivia, TRIVIA_LINE))
    return texts


def check_text(key, text):
    """A text must be non-empty, and a percent sign may only start %d or %%."""
    problems = []
    if not key.startswith("str_"):
        problems.append("%s: text keys begin with str_" % key)
    if not text.strip():
        problems.append("%s: empty text" % key)
    i = 0
    while i < len(text):
        if text[i] == "%":
            nxt = text[i + 1:i + 2]
            if nxt not in ("d", "%"):
                problems.append("%s: stray %% in %r (write %%%% for a percent sign)" % (key, text))
                break
            i += 2
            continue
        i += 1
    return problems


def build():
    texts = dict(UI_TEXTS)
    for key, text in data_texts().items():
        if key in texts:
            raise SystemExit("key %s is both a screen text and a data text" % key)
        texts[key] = text
    problems = [p for key, text in texts.items() for p in check_text(key, text)]
    if problems:
        raise SystemExit("\n".join(problems))
    return texts


def main():
    texts = build()
    text = json.dumps(texts, ensure_ascii=False, indent=2) + "\n"
    if "--check" in sys.argv:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != text:
                print("res/text/en.json is out of date: run tools/text/generate.py")
                return 1
        return 0
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text)
    print("wrote %s (%d texts)" % (os.path.relpath(OUT, ROOT), len(texts)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
