#!/usr/bin/env python3
"""Fails on any write of the program's own files (the settings, link settings and sound-list
files: autstart.dat, uautst.dat, wavlist.dat) past their one gate, core's SaveListFile: the
gate leaves alone a file start-up has not read whole, keeps a damaged one before it writes,
and replaces a file only when every line is written. A writer past it (a TextFile opened for
output, a QSaveFile, CopyFileReplacing, a QFile opened to write, a C or C++ stream, a copy,
rename or removal) would write over a file the end must leave as it is.

The program's own files are the constants `k...FileName[] = "name"` of core's headers and the
routines that join one to the data folder (`QString F() { return ... kName ...; }`). The
check reads every layer's source, comments left out, and fails on:
  - a text that holds an own file's name outside its constant (`"/./autstart.dat"`,
    `"//wavlist.dat"` and the like are the same file);
  - a constant named outside its path routine;
  - a path routine named anywhere but as SaveListFile's path or a place ALLOWED lists;
  - a writer of any kind in a file that names an own file (its path routine, constant or
    name), but for core/list_file.cpp, the gate itself.
A writer handed the path from another file (a helper taking it as a parameter) is not
followed: the path routines are named only in the places listed, so such a hand-over shows
as a new place. --root DIR checks another tree (the checks' own test plants faults in one).
"""
import importlib.util
import pathlib
import re
import sys

import layers
import state_writers

_spec = importlib.util.spec_from_file_location(
    "check_opens", pathlib.Path(__file__).resolve().parent / "check-opens.py")
check_opens = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_opens)

GATE = "core/list_file.cpp"


def code(path: pathlib.Path) -> str:
    """The file's text with its comments blanked out (string literals kept)."""
    return "\n".join(check_opens.code_lines(path.read_text(encoding="utf-8", errors="replace")))

# (file, piece of the line, why): the places that may name a path routine besides the gate's
# calls, SaveListFile(Path(), ...).
ALLOWED = [
    ("core/settings_file.cpp", "const QString path = SettingsFilePath();",
     "the settings file's reader"),
    ("core/link_settings_file.cpp", "const QString path = LinkSettingsFilePath();",
     "the link settings file's reader"),
    ("core/soundlist_file.cpp", "const QString path = SoundListFilePath();",
     "the sound-list file's reader"),
    ("mainwindow/startup.cpp",
     "{SoundListFilePath(), LinkSettingsFilePath(), SettingsFilePath()}",
     "start-up marks each file not read whole until its reader has taken it"),
]

# Every way to write, copy over, move or remove a file by its name.
WRITERS = re.compile(
    r"FileMode::(?:Output|Append|Binary|Random)\b|\bQSaveFile\b|\bCopyFileReplacing\s*\(|"
    r"\bQFile::(?:copy|rename|remove|moveToTrash|link|resize|setPermissions)\s*\(|"
    r"(?:\.|->)\s*(?:copy|rename|remove|moveToTrash|resize)\s*\(\s*[^)\s]|"
    r"\bQIODevice(?:Base)?::(?:WriteOnly|ReadWrite|Append|Truncate)\b|"
    r"\bstd::(?:o|)fstream\b|\bofstream\b|\bf(?:re)?open\s*\([^;]*\"[wa+r]*[wa+]|"
    r"(?<![\w.>])(?:std::filesystem::|fs::)(?:copy|copy_file|rename|remove|remove_all|"
    r"resize_file)\s*\(|(?<![\w.>:])(?:::)?(?:open|creat|rename|unlink|truncate)\s*\(|"
    r"\bQDir\s*\([^)]*\)\s*\.\s*(?:remove|rename)\s*\(")


def own_files(root: pathlib.Path, files):
    """{constant: file name} and {path routine: constant} of the program's own files."""
    constants, routines = {}, {}
    for path in files:
        text = code(path)
        if path.relative_to(root).parts[0] == "core" and path.suffix == ".h":
            for name, value in re.findall(
                    r"\bconstexpr\s+char\s+(k\w+FileName)\s*\[\s*\]\s*=\s*\"([^\"]+)\"", text):
                constants[name] = value
    for path in files:
        text = code(path)
        for routine, body in re.findall(r"\bQString\s+(\w+)\s*\(\s*\)\s*\{([^{}]*)\}", text):
            for constant in constants:
                if re.search(rf"\b{constant}\b", body):
                    routines[routine] = constant
    return constants, routines


def main() -> int:
    args = sys.argv[1:]
    root = pathlib.Path(args[args.index("--root") + 1] if "--root" in args else
                        pathlib.Path(__file__).resolve().parent.parent).resolve()
    files = [path for _, path in layers.sources(root)]
    constants, routines = own_files(root, files)
    if not constants:
        print("no constant k...FileName of core's headers names the program's own files",
              file=sys.stderr)
        return 1
    names = "|".join(re.escape(v) for v in sorted(constants.values()))
    literal = re.compile(rf"\"[^\"]*(?:{names})[^\"]*\"")
    constant_use = re.compile(rf"\b(?:{'|'.join(sorted(constants))})\b")
    routine_use = re.compile(rf"\b(?:{'|'.join(sorted(routines)) or '(?!)'})\s*\(")
    gate_call = re.compile(rf"\bSaveListFile\s*\(\s*(?:core::)?(?:{'|'.join(sorted(routines)) or '(?!)'})"
                           r"\s*\(\s*\)\s*,")
    definition = re.compile(rf"\bQString\s+(?:{'|'.join(sorted(routines)) or '(?!)'})\s*\(\s*\)"
                            r"\s*[{;]")
    found, used = 0, set()
    for path in files:
        name = path.relative_to(root).as_posix()
        text = code(path)
        lines = state_writers.logical_lines(text.splitlines())
        names_one = False
        for number, line in lines:
            own_constant = re.search(r"\bconstexpr\s+char\s+k\w+FileName\s*\[", line)
            if literal.search(line) and not own_constant:
                print(f"{name}:{number}: the name of a program file spelled outside its "
                      f"constant: {line.strip()}")
                found += 1
            if literal.search(line) or constant_use.search(line) or routine_use.search(line):
                names_one = True
            if constant_use.search(line) and not own_constant and not definition.search(line):
                print(f"{name}:{number}: a program file's name used outside its path routine: "
                      f"{line.strip()}")
                found += 1
            rest = definition.sub("", gate_call.sub("", line))
            if routine_use.search(rest):
                allowed = [i for i, (file, piece, _) in enumerate(ALLOWED)
                           if file == name and piece in line]
                if allowed:
                    used.update(allowed)
                else:
                    print(f"{name}:{number}: a program file's path taken past SaveListFile: "
                          f"{line.strip()}")
                    found += 1
        if names_one and name != GATE:
            for number, line in lines:
                if WRITERS.search(line):
                    print(f"{name}:{number}: a writer beside a program file's path, past "
                          f"SaveListFile: {line.strip()}")
                    found += 1
    stale = layers.stale_allowed(ALLOWED, used, root, "check-saves.py", "place")
    if found:
        print(f"{found} write(s) of the program's own files past their gate: save them with "
              "core::SaveListFile (core/list_file.h), which leaves a file not read whole as it "
              "is; a reader or a new place that needs the path is listed in "
              "scripts/check-saves.py with why", file=sys.stderr)
    return 1 if found or stale else 0


if __name__ == "__main__":
    sys.exit(main())
