"""The layers, lowest first, from cmake/layers.txt: the one place they are written."""
import pathlib

LIST = "cmake/layers.txt"


def layers(root: pathlib.Path):
    """The folders named in <root>/cmake/layers.txt, lowest first (the program's last)."""
    text = (pathlib.Path(root) / LIST).read_text(encoding="utf-8")
    return [line.strip() for line in text.splitlines()
            if line.strip() and not line.lstrip().startswith("#")]


def sources(root: pathlib.Path):
    """(layer, path) of every C++ source and header of the layers, layer by layer."""
    for layer in layers(root):
        folder = pathlib.Path(root) / layer
        if folder.is_dir():
            for path in sorted(folder.rglob("*")):
                if path.suffix in (".h", ".cpp"):
                    yield layer, path

def layer_of_compile(entry, root: pathlib.Path, names):
    """The layer among `names` whose library an entry of compile_commands.json builds: the
    folder of its source, or, for a batch of sources (a unity file), the library whose
    build folder holds it (CMakeFiles/<layer>.dir/Unity/); None for any other (a precompiled header)."""
    source = pathlib.Path(entry["file"]).resolve()
    try:
        folder = source.relative_to(pathlib.Path(root).resolve()).parts[0]
    except (ValueError, IndexError):
        folder = None
    if folder in names:
        return folder
    parts = source.parts
    if len(parts) >= 3 and parts[-2] == "Unity" and parts[-3].endswith(".dir"):
        library = parts[-3][:-len(".dir")]
        if library in names:
            return library
    return None


def stale_allowed(allowed, used, root: pathlib.Path, script: str, what: str):
    """Prints each entry of `allowed` ((file, piece, reason)) whose index is not in `used` while
    its file exists: a place a check lets pass that is no longer there. Returns how many."""
    stale = 0
    for i, (file, piece, _) in enumerate(allowed):
        if i not in used and (pathlib.Path(root) / file).exists():
            print(f"{file}: the allowed {what} \"{piece}\" is no longer there; take it off "
                  f"the list in scripts/{script}")
            stale += 1
    return stale
