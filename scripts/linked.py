"""What the build's objects link, for the checks that read it (check-opens.py, check-boxes.py):
each object of the layers' sources with the sources it was compiled from, and the functions
it references (`nm -C --undefined-only`)."""
import json
import pathlib
import re
import shlex
import subprocess

import layers as layer_list

INCLUDED = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def _sources_of(entry, root: pathlib.Path):
    """The tree's sources (relative paths) an entry compiles: its file, or, for a batch (a
    unity file), the files it includes."""
    source = pathlib.Path(entry["directory"], entry["file"]).resolve()
    if source.parent.name == "Unity" and source.parent.parent.name.endswith(".dir"):
        try:
            text = source.read_text(encoding="utf-8")
        except OSError:
            return []
        names = [pathlib.Path(n) for n in INCLUDED.findall(text)]
    else:
        names = [source]
    out = []
    for name in names:
        try:
            out.append(name.resolve().relative_to(root).as_posix())
        except ValueError:
            pass
    return out


def objects(build: pathlib.Path, root: pathlib.Path, names=None):
    """(layer, object, sources) of every compile_commands.json entry whose sources are the
    layers' own (among `names`, all layers by default): a file of the tree, or a batch of them,
    whichever target builds it (the program's own folder, app/, is built by the target
    `slideshow`, whose folder names no layer). An entry of no layer's source (a precompiled
    header, a header check, a moc file, the tests) is left out."""
    root = pathlib.Path(root).resolve()
    names = list(names or layer_list.layers(root))
    for entry in json.loads((build / "compile_commands.json").read_text(encoding="utf-8")):
        sources = _sources_of(entry, root)
        folders = {s.split("/", 1)[0] for s in sources}
        if not sources or not folders <= set(names):
            continue
        # A batch holds the files of one target, so of one layer.
        layer = sorted(folders, key=names.index)[-1]
        words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        output = entry.get("output") or words[words.index("-o") + 1]
        yield layer, pathlib.Path(entry["directory"]) / output, sources


def undefined(obj: pathlib.Path):
    """The functions and data `obj` references, demangled; None (and a line on stderr's
    behalf in the second value) when nm cannot read it."""
    if not obj.exists():
        return None, f"{obj}: no such object; build first"
    r = subprocess.run(["nm", "-C", "--undefined-only", str(obj)], capture_output=True, text=True)
    if r.returncode != 0:
        return None, f"{obj}: nm cannot read it: {r.stderr.strip()}"
    symbols = []
    for line in r.stdout.splitlines():
        symbol = line.split(None, 1)[-1].strip() if line.strip() else ""
        if symbol:
            symbols.append(re.sub(r"@.*$", "", symbol) if "(" not in symbol else symbol)
    return symbols, None


def allowed_for(sources, allowed):
    """The compiled patterns `allowed` ((source, pattern, reason) entries) gives an object of
    `sources`: a batch may link what any of its files may (the checked build, which compiles
    each file alone, holds each file to its own)."""
    pats = [pattern for source, pattern, _ in allowed if source in sources]
    return re.compile("|".join(f"(?:{p})" for p in pats)) if pats else None


def uncompiled(root: pathlib.Path, found):
    """The layers' sources that no object of `found` ((layer, object, sources)) compiles: a
    build older than the tree, or a source the build leaves out, which no check would read."""
    root = pathlib.Path(root).resolve()
    compiled = {s for _, _, sources in found for s in sources}
    return sorted(p.relative_to(root).as_posix() for layer in layer_list.layers(root)
                  for p in (root / layer).rglob("*.cpp")
                  if p.relative_to(root).as_posix() not in compiled)
