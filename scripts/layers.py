"""The layers, lowest first, from cmake/layers.txt: the one place they are written."""
import pathlib

LIST = "cmake/layers.txt"


def layers(root: pathlib.Path):
    """The folders named in <root>/cmake/layers.txt, lowest first (the program's last)."""
    text = (pathlib.Path(root) / LIST).read_text(encoding="utf-8")
    return [line.strip() for line in text.splitlines()
            if line.strip() and not line.lstrip().startswith("#")]
