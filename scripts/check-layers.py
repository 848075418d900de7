#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own, or writes a shared value of
core/state.h that another folder owns (scripts/state_writers.py).

The layers, lowest first; a folder may include only itself and the folders below it.
Calls that must go upward go through core/services.h. --list prints, for each shared
value, its owner and the folders that write it.
"""
import pathlib
import posixpath
import re
import sys

import state_writers

LAYERS = ["platform", "core", "sound", "engine", "macro", "showbuttons", "listeditor",
          "schedule", "cutout", "mainwindow", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
# Quoted or angled, from the top ("engine/x.h", <engine/x.h>) or relative ("../engine/x.h").
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def included_layer(layer_dir: str, target: str):
    """The folder an include names: relative paths are resolved from the including file's
    folder, others from the top."""
    if target.startswith(("./", "../")):
        target = posixpath.normpath(posixpath.join(layer_dir, target))
    else:
        target = posixpath.normpath(target)
    top = target.split("/", 1)[0]
    return top if "/" in target and top in RANK else None


def sources(root: pathlib.Path):
    """(layer, path) of every source file, layer by layer."""
    for layer in LAYERS:
        folder = root / layer
        if folder.is_dir():
            for path in sorted(folder.rglob("*")):
                if path.suffix in (".h", ".cpp"):
                    yield layer, path


def main() -> int:
    args = sys.argv[1:]
    # --root DIR checks another tree (the checks' own tests plant faults in one).
    root = pathlib.Path(args[args.index("--root") + 1] if "--root" in args else
                        pathlib.Path(__file__).resolve().parent.parent).resolve()
    files = list(sources(root))
    found = 0
    for layer, path in files:
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        folder = str(path.parent.relative_to(root))
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            included = m and included_layer(folder, m.group(1))
            if included and RANK[included] > RANK[layer]:
                print(f"{path.relative_to(root)}:{number}: {layer}/ includes "
                      f"{included}/, a layer above it: {line.strip()}")
                found += 1
    if found:
        print(f"{found} include(s) of a higher layer; calls upward go through "
              "core/services.h", file=sys.stderr)
    writes = state_writers.check(root, files, "--list" in args)
    if writes:
        print(f"{writes} write(s) of a shared value outside its owner; the owner's named "
              "routine changes it (core/state.h names each owner)", file=sys.stderr)
    return 1 if found or writes else 0


if __name__ == "__main__":
    sys.exit(main())
