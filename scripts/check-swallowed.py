#!/usr/bin/env python3
"""Fails when the swallowed-error list (tests/swallowed_expected.txt) could let a new swallow
pass as an old one: a place the list names must carry its label (platform::SwallowLabel{"x"})
in that file, a label is a plain text and unique in its file, and the list names places by
file and label ("file#label"), never by line.
Usage: check-swallowed.py [--root DIR] (default: the repository holding this script)."""
import pathlib
import re
import sys

LABEL = re.compile(r"SwallowLabel\s*\{\s*([^}]*?)\s*\}")
TEXT = re.compile(r'^"([a-z0-9][a-z0-9-]*)"$')
FOLDERS = ["platform", "core", "sound", "engine", "macro", "showbuttons", "listeditor",
           "schedule", "cutout", "mainwindow", "app"]
# The routines that take a label and hand it on.
HANDS_ON = {"platform/program_error.h", "platform/program_error.cpp"}
LIST = "tests/swallowed_expected.txt"


def main() -> int:
    args = sys.argv[1:]
    root = pathlib.Path(args[args.index("--root") + 1] if "--root" in args else
                        pathlib.Path(__file__).resolve().parent.parent).resolve()
    problems = []
    labels = {}  # file -> {label}
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")) if (root / folder).is_dir() else []:
            if path.suffix not in (".h", ".cpp"):
                continue
            rel = str(path.relative_to(root))
            text = path.read_text(encoding="utf-8", errors="replace")
            seen = labels.setdefault(rel, set())
            for m in LABEL.finditer(text):
                number = text.count("\n", 0, m.start()) + 1
                t = TEXT.match(m.group(1))
                if not t:
                    if rel not in HANDS_ON:
                        problems.append(f"{rel}:{number}: a label is a plain text of "
                                        f"a-z, 0-9 and '-': {m.group(0)}")
                    continue
                if t.group(1) in seen:
                    problems.append(f"{rel}:{number}: the label \"{t.group(1)}\" is given twice "
                                    "in this file")
                seen.add(t.group(1))
    listed = root / LIST
    lines = listed.read_text(encoding="utf-8").splitlines() if listed.exists() else []
    for number, line in enumerate(lines, 1):
        if not line.strip() or line.startswith("#"):
            continue
        parts = line.split()
        if len(parts) != 3 or not re.fullmatch(r"-?\d+", parts[2]):
            problems.append(f"{LIST}:{number}: not \"Suite.Test file#label number\": {line}")
            continue
        file, _, label = parts[1].partition("#")
        if not label:
            problems.append(f"{LIST}:{number}: a place is named by its label (file#label), "
                            f"not its line: {parts[1]}")
        elif label not in labels.get(file, ()):
            problems.append(f"{LIST}:{number}: {file} has no place labelled \"{label}\"")
    if problems:
        print("\n".join(problems))
        print(f"{len(problems)} problem(s) with the swallowed-error labels", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
