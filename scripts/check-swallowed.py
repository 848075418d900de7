#!/usr/bin/env python3
"""Fails on a handler that swallows an error unseen, and when the swallowed-error list
(tests/swallowed_expected.txt) could let a new swallow pass as an old one.
Every `catch` of an error (any, std's, or a type named an error or exception) in the
program's folders hands it on (throw, std::current_exception, HandleEscapedError, returns its
number), logs it as a warning of its category, or logs it with a label:
platform::LogSwallowed(platform::SwallowLabel{"x"}, ...). A place the list names must carry
its label in that file, a label is a plain text and unique in its file, and the list names
places by file and label ("file#label"), never by line.
Usage: check-swallowed.py [--root DIR] (default: the repository holding this script)."""
import pathlib
import re
import sys

import layers

LABEL = re.compile(r"SwallowLabel\s*\{\s*([^}]*?)\s*\}")
TEXT = re.compile(r'^"([a-z0-9][a-z0-9-]*)"$')
# The routines that take a label and hand it on.
HANDS_ON = {"platform/program_error.h", "platform/program_error.cpp"}
LIST = "tests/swallowed_expected.txt"
# A handler of an error: any exception (`...`), one of std's, or a type named an error or an
# exception; another type is a signal the code throws to itself (LeaveRun) or a warning.
CATCH = re.compile(r"\bcatch\s*\(\s*([^)]*?)\s*\)\s*\{")
ERROR_TYPE = re.compile(r"^\.\.\.$|\bstd::\w+|\w*(?:[Ee]rror|[Ee]xception)\b")
# What hands the error on: thrown again or another, kept for the caller, or raised at the
# boundary that logs an escaped error.
HANDED_ON = re.compile(r"\bthrow\b|\bcurrent_exception\s*\(|\bHandleEscapedError\s*\(")
# Labelled and logged as swallowed.
LOGGED = re.compile(r"\bLogSwallowed\s*\(\s*(?:platform::)?SwallowLabel\s*\{")
# Logged as a warning of its own category, which is seen without a logging rule.
WARNED = re.compile(r"\bq(?:C)?(?:Warning|Critical)\s*\(")
# The modules hand a library's failure to the program as their result (false, an empty
# picture), and the program raises its own error on it; they cannot log as the program does.
MODULES = "platform/modules/"


def strip_code(text: str) -> str:
    """The text with comments and string literals blanked, line breaks kept."""
    pattern = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"'
                         r"|'(?:\\.|[^'\\\n])*'", re.S)
    return pattern.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def block_end(code: str, start: int) -> int:
    """The index just past the brace that closes the block opened just before `start`."""
    depth = 1
    i = start
    while depth and i < len(code):
        if code[i] == "{":
            depth += 1
        elif code[i] == "}":
            depth -= 1
        i += 1
    return i


def unlogged_catches(rel: str, text: str):
    """(line, what) of each handler of an error that neither hands it on nor logs it."""
    if rel.startswith(MODULES) or rel in HANDS_ON:
        return []
    code = strip_code(text)
    found = []
    for m in CATCH.finditer(code):
        caught = " ".join(m.group(1).split())
        if not ERROR_TYPE.search(caught):
            continue
        end = block_end(code, m.end())
        body = code[m.end():end - 1]
        # A handler inside this one answers for itself.
        inner = CATCH.search(body)
        while inner:
            body = body[:inner.start()] + body[block_end(body, inner.end()):]
            inner = CATCH.search(body)
        if HANDED_ON.search(body) or LOGGED.search(body) or WARNED.search(body):
            continue
        name = re.search(r"(\w+)$", caught)
        if name and re.search(rf"\breturn\s+{name.group(1)}\s*\.\s*Number\s*\(", body):
            continue  # the error's number is the result
        number = code.count("\n", 0, m.start()) + 1
        unlabelled = "LogSwallowed" in body
        found.append((number, f"catch ({caught}) "
                      + ("logs without a label (platform::SwallowLabel)" if unlabelled else
                         "swallows the error: log it with a label (platform::LogSwallowed("
                         "platform::SwallowLabel{...}, ...)), or hand it on")))
    return found


def main() -> int:
    args = sys.argv[1:]
    root = pathlib.Path(args[args.index("--root") + 1] if "--root" in args else
                        pathlib.Path(__file__).resolve().parent.parent).resolve()
    problems = []
    labels = {}  # file -> {label}
    for folder in layers.layers(root):
        for path in sorted((root / folder).rglob("*")) if (root / folder).is_dir() else []:
            if path.suffix not in (".h", ".cpp"):
                continue
            rel = str(path.relative_to(root))
            text = path.read_text(encoding="utf-8", errors="replace")
            seen = labels.setdefault(rel, set())
            for number, what in unlogged_catches(rel, text):
                problems.append(f"{rel}:{number}: {what}")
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
