#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own, or writes a shared value of
core/state.h that another folder owns (scripts/state_writers.py).

The layers, lowest first; a folder may include only itself and the folders below it.
Calls that must go upward go through core/services.h. --list prints, for each shared
value, its owner and the folders that write it.
"""
import pathlib
import re
import sys

import state_writers

LAYERS = ["platform", "core", "sound", "engine", "macro", "showbuttons", "listeditor",
          "schedule", "cutout", "mainwindow", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_]+)/')


def sources(root: pathlib.Path):
    """(layer, path) of every source file, layer by layer."""
    for layer in LAYERS:
        folder = root / layer
        if folder.is_dir():
            for path in sorted(folder.rglob("*")):
                if path.suffix in (".h", ".cpp"):
                    yield layer, path


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent
    files = list(sources(root))
    found = 0
    for layer, path in files:
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if m and m.group(1) in RANK and RANK[m.group(1)] > RANK[layer]:
                print(f"{path.relative_to(root)}:{number}: {layer}/ includes "
                      f"{m.group(1)}/, a layer above it: {line.strip()}")
                found += 1
    if found:
        print(f"{found} include(s) of a higher layer; calls upward go through "
              "core/services.h", file=sys.stderr)
    writes = state_writers.check(root, files, "--list" in sys.argv[1:])
    if writes:
        print(f"{writes} write(s) of a shared value outside its owner; the owner's named "
              "routine changes it (core/state.h names each owner)", file=sys.stderr)
    return 1 if found or writes else 0


if __name__ == "__main__":
    sys.exit(main())
