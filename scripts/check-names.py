#!/usr/bin/env python3
"""Fails on a form-designer name in the code: a numbered window or control (Form3, Command7,
List1, Text2, Label4, Check5, Option1, Picture2, Timer1, Combo1, Frame1), a form event
(Form_Load), a menu member in the designer's style (mnuKASANE) or a file named after one.
Windows, controls and handlers are named by role. Texts in quotes are the program's own and
are not looked at (a macro's keyword "menu1" is one)."""
import re
import subprocess
import sys

DESIGNER = re.compile(
    r"\b(?:(?:Form|Command|Text|List|Label|Check|Option|Picture|Timer|Combo|Frame)\d+\w*"
    r"|form\d+\w*|Form_[A-Z]\w*|mnu\w+|nmu\w+)")
STRING = re.compile(r'R"(\w*)\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"' + r"|'(?:\\.|[^'\\\n])'")
SOURCES = re.compile(r"\.(?:cpp|h|py|sh|cmake)$|CMakeLists\.txt$")

files = subprocess.check_output(["git", "ls-files"], text=True).split()
found = []
for path in files:
    if DESIGNER.search(path.rsplit("/", 1)[-1]):
        found.append(f"{path}: the file is named after a form-designer name")
    if not SOURCES.search(path) or path.startswith("tests/fixtures/") or path == sys.argv[0]:
        continue
    try:
        text = open(path, encoding="utf-8").read()
    except UnicodeDecodeError:
        continue
    # Strings become blanks of the same lines, so line numbers stay right.
    code = STRING.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)
    for number, line in enumerate(code.split("\n"), 1):
        for m in DESIGNER.finditer(line):
            found.append(f"{path}:{number}: {m.group(0)}")
if found:
    print("Form-designer names; name them by role:")
    print("\n".join(found))
    sys.exit(1)
