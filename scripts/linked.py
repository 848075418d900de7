"""What the build's objects link, for the checks that read it (check-opens.py, check-boxes.py):
each object of the layers' sources with the sources it was compiled from, and the functions
it references (`nm -C --undefined-only`)."""
import json
import pathlib
import re
import shlex
import subprocess
import sys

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


def refused_links(objects, refused, allowed, what):
    """Prints each symbol matching `refused` that an object of `objects` ((layer, object,
    sources)) references where `allowed` does not give it to the object's sources, as
    "links SYMBOL, `what`" (a text, or a function of the symbol that gives it); returns how
    many it printed and how many objects it could not read."""
    found = unread = 0
    for layer, obj, sources in objects:
        symbols, why = undefined(obj)
        if symbols is None:
            print(why, file=sys.stderr)
            unread += 1
            continue
        allowed_here = allowed_for(sources, allowed)
        for symbol in symbols:
            if refused.fullmatch(symbol) and not (allowed_here and allowed_here.fullmatch(symbol)):
                said = what(symbol) if callable(what) else what
                print(f"{obj}: {layer}/ ({', '.join(sources)}) links {symbol}, {said}")
                found += 1
    return found, unread


def planted(rest):
    """The objects after --objects [--as SOURCE] FILE..., each as if compiled from SOURCE."""
    source = "object"
    if rest[:1] == ["--as"]:
        source, rest = rest[1], rest[2:]
    return [(source.split("/", 1)[0], pathlib.Path(a), [source]) for a in rest]


def build_objects(args):
    """The objects of the build named by --build DIR (and --root DIR, by default the tree this
    script is in), with the root and the build; no objects (said on stderr) when it has none."""
    root = pathlib.Path(args[args.index("--root") + 1] if "--root" in args else
                        pathlib.Path(__file__).resolve().parent.parent).resolve()
    build = pathlib.Path(args[args.index("--build") + 1]).resolve()
    found = list(objects(build, root))
    if not found:
        print(f"{build}: no object of the layers' sources", file=sys.stderr)
    return found, root, build
