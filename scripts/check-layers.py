#!/usr/bin/env python3
"""Fails when a source file includes a folder above its own, or names an include through ".."
(from the folder's own file the compiler finds that in the tree, past the include root),
writes a shared value of core/state.h that another folder owns (scripts/state_writers.py),
or makes a typed shared value from a number outside the readers of core/state.* (a cast to
one of its enums, also through an alias, decltype or a template, a bool compared with or given a
number, a number made a condition for OnOff::When: compared with a number or a k... constant,
ordered, negated, cast to bool, or given to a function of the tree that returns a bool from
a number).

The layers, lowest first, are those of cmake/layers.txt; a folder may include only itself and
the folders below it.
Calls that must go upward go through core/services.h. --list prints, for each shared
value, its owner and the folders that write it.
"""
import pathlib
import posixpath
import re
import sys

import layers as layer_list
import state_writers

# Quoted or angled, from the top ("engine/x.h", <engine/x.h>) or relative ("../engine/x.h"),
# by any of the directives that include (#import, #include_next), after a comment too.
DIRECTIVE = re.compile(r'^\s*(?:/\*.*?\*/\s*)*#\s*(?:include|include_next|import)\b\s*(.*)')
NAMED = re.compile(r'[<"]([^>"]+)[>"]')


def included_layers(layer_dir: str, target: str, rank):
    """The folders an include may name: a relative path is found from the including file's
    folder and from the include root (the tree's top), others from the top."""
    found = set()
    tops = [layer_dir, ""] if target.startswith(("./", "../")) else [""]
    for top_dir in tops:
        path = posixpath.normpath(posixpath.join(top_dir, target))
        top = path.split("/", 1)[0]
        if "/" in path and top in rank:
            found.add(top)
    return found


# The readers: the one place a number becomes a typed setting, checked (core/state.*).
READERS = ("core/state.h", "core/state.cpp")


TEMPLATE = re.compile(r"^\s*template\s*<([^>]*)>", re.M)


def casting_templates(rel, text):
    """Prints each template that casts a value to one of its own type parameters, which makes
    any type of a number, a setting's type too (the readers' MenuItemOfNumber is the one);
    returns their count."""
    found = 0
    for m in TEMPLATE.finditer(text):
        params = re.findall(r"\b(?:class|typename)\s+(\w+)", m.group(1))
        if not params:
            continue
        # The template's own text: to the end of its first body, or the next template.
        rest = text[m.end():]
        cut = re.search(r"^\}|^\s*template\s*<", rest, re.M)
        body = rest[:cut.end() if cut else len(rest)]
        names = "|".join(params)
        if re.search(rf"\bstatic_cast\s*<\s*(?:{names})\s*>|\(\s*(?:{names})\s*\)\s*[\w(]",
                     body):
            number = text.count("\n", 0, m.start()) + 1
            print(f"{rel}:{number}: a template that casts a number to its type parameter "
                  f"outside the readers: {m.group(0).strip()}")
            found += 1
    return found


def conversions(root: pathlib.Path, files):
    """Prints each conversion that makes a typed shared value of core/state.h from a number
    outside the readers: a cast to one of its enums (static_cast, C's, functional), and a
    yes/no value compared with a number or given a literal one; returns their count. The
    compiler lets the casts be (an enum class casts from any number) and the comparisons (an
    OnOff reads as a bool), so this is their guard; a number given to an OnOff does not
    compile, and this names it before the build. A yes/no value declared a plain bool would
    take any number unseen, so each such declaration is one too. An OnOff takes a bool worked
    out at run time only through OnOff::When, so a number turned into a bool there (compared
    with a number or a constant named k..., ordered, negated, cast to bool, or given to a
    function that returns a bool from a number) is one; elsewhere the compiler refuses it.
    A bool variable worked out from a number before When is not seen."""
    state = state_writers.strip_comments((root / "core/state.h").read_text(encoding="utf-8"))
    enums = "|".join(sorted(re.findall(r"^\s*enum\s+class\s+(\w+)", state, re.M)))
    # The members of the shared structs (OnOff's own bool is no shared value).
    members = []  # (line number, declaration)
    for body in re.finditer(r"^struct\s+\w+\s*\{\n(.*?)^\};", state, re.M | re.S):
        first = state.count("\n", 0, body.start(1)) + 1
        members += [(first + i, line) for i, line in enumerate(body.group(1).splitlines())]
    member = re.compile(r"^\s*(bool|OnOff)\s+(\w+)\s*(?:=[^;]*)?;")
    yes_no = [(number, line, m) for number, line in members if (m := member.match(line))]
    bools = "|".join(sorted(m.group(2) for _, _, m in yes_no))
    found = 0
    for number, line, m in yes_no:
        if m.group(1) == "bool":
            print(f"core/state.h:{number}: a yes/no value declared bool, which takes any "
                  f"number (declare it OnOff): {line.strip()}")
            found += 1
    texts = {path: state_writers.strip_comments(path.read_text(encoding="utf-8", errors="replace"))
             for _, path in files}
    # Other names of the enums (using E = Effect; typedef), and the members of an enum's type,
    # which decltype names it by.
    aliases = set()
    for text in texts.values():
        aliases |= set(re.findall(
            rf"\busing\s+(\w+)\s*=\s*(?:core::)?(?:{enums})\s*;", text)) if enums else set()
        aliases |= set(re.findall(
            rf"\btypedef\s+(?:core::)?(?:{enums})\s+(\w+)\s*;", text)) if enums else set()
    typed = re.findall(rf"^\s*(?:{enums})\s+(\w+)\s*(?:=[^;]*)?;", "\n".join(
        line for _, line in members), re.M) if enums else []
    names = "|".join(sorted({*enums.split("|"), *aliases} - {""}))
    # A function that returns a bool from a number: a condition made of a number.
    number_type = (r"(?:const\s+)?(?:unsigned\s+|signed\s+)?(?:int|short|long|char|double|float|"
                   r"qint\d+|quint\d+|qsizetype|std::u?int\d+_t|std::size_t|size_t)\b")
    helpers = set()
    for text in texts.values():
        helpers |= set(re.findall(rf"\bbool\s+(\w+)\s*\(\s*{number_type}", text))
        helpers |= set(re.findall(
            rf"\b(\w+)\s*=\s*\[[^\]]*\]\s*\(\s*{number_type}[^)]*\)[^{{;]*->\s*bool\b", text))
    rules = []
    if names:
        target = (rf"(?:core::)?(?:{names})\b(?!\s*::)|decltype\s*\([^;]*?\b(?:"
                  rf"{'|'.join(typed + enums.split('|'))})\b")
        rules.append(("a number cast to a setting's type", re.compile(
            rf"\b(?:static_cast|bit_cast|reinterpret_cast)\s*<(?![^;]*underlying_type)"
            rf"(?:(?!>\s*[({{])[^;])*?(?<!\w)(?:{target})|"
            rf"\b(?:bit_cast|reinterpret_cast)\s*<\s*(?:const\s+)?(?:core::)?OnOff\b|"
            rf"\(\s*(?:core::)?(?:{names})\s*\)\s*[\w(]|"
            rf"(?<![\w:])(?:core::)?(?:{names})\s*[({{]\s*(?![)}}*\s])|"
            rf"\bdecltype\s*\([^;]*?\b(?:{'|'.join(typed + enums.split('|'))})\b[^;]*?\)\s*[({{]"
            rf"\s*(?![)}}*\s])")))
    # In When's argument: a comparison with a number (a literal, or a constant named k...), an
    # ordering (<, >, <=, >=; spaced, as the format writes it, or against a literal), a
    # negation (`!n`, `!!n`: negate the yes/no value, `!OnOff::When(c)`, instead), a cast to
    # bool, std's comparisons of numbers.
    constant = r"(?:\w+::)*k[A-Z]\w*\b(?!\s*(?:::|\())"
    made = (r"[=!]=\s*[-+]?\d|[-+]?\b\d[\w.]*\s*[=!]=|"
            rf"[=!]=\s*{constant}|(?<![\w:]){constant}\s*[=!]=|"
            r"\s[<>]=?\s|[<>]=\s*[-+]?\d|[<>]\s*[-+]?\d[\w.]*\s*(?:\)|&&|\|\||;|,)|"
            r"!(?!=)|\bcmp_(?:not_)?(?:equal|less|greater)\w*\s*\(|\bin_range\s*<|"
            r"static_cast\s*<\s*bool\s*>|\bbool\s*[({]|\(\s*bool\s*\)")
    if helpers:
        made += rf"|\b(?:{'|'.join(sorted(helpers))})\s*\("
    rules.append(("a number made a condition of a yes/no value",
                  re.compile(rf"\bWhen\s*\(\s*(?:[^;]*?(?:{made}))")))
    # A bool of the same file given to When by its name: its initialiser is read as the
    # condition itself (`const bool on = n > 0; ... When(on)`).
    made = re.compile(made)
    named = re.compile(r"\bWhen\s*\(\s*(\w+)\s*\)")
    if bools:
        rules.append(("a yes/no value compared with or given a number", re.compile(
            rf"(?:\.|->)\s*(?:{bools})\b\s*(?:[=!]=\s*[-+]?\d|=(?!=)\s*[-+]?\d)|"
            rf"[-+]?\b\d+\s*[=!]=\s*[\w:()]*(?:\.|->)\s*(?:{bools})\b")))
    order = layer_list.layers(root)
    below_core = set(order[:order.index("core")]) if "core" in order else set()
    for layer, path in files:
        rel = path.relative_to(root).as_posix()
        if rel in READERS:
            continue
        text = texts[path]
        lines = list(state_writers.logical_lines(text.splitlines()))
        for number, line in lines:
            for what, pattern in rules:
                if pattern.search(line):
                    print(f"{rel}:{number}: {what} outside the readers: {line.strip()}")
                    found += 1
            for name in named.findall(line):
                first = re.compile(rf"\b(?:bool|auto)\s+(?:const\s+)?{name}\s*[={{(]\s*([^;]*)")
                made_of = [m.group(1) for _, l in lines if (m := first.search(l))]
                if any(made.search(init) for init in made_of):
                    print(f"{rel}:{number}: a number made a condition of a yes/no value through "
                          f"the bool {name} outside the readers: {line.strip()}")
                    found += 1
        if names and layer not in below_core:  # the layers below core know no setting
            found += casting_templates(rel, text)
    return found


def main() -> int:
    args = sys.argv[1:]
    # --root DIR checks another tree (the checks' own tests plant faults in one).
    root = pathlib.Path(args[args.index("--root") + 1] if "--root" in args else
                        pathlib.Path(__file__).resolve().parent.parent).resolve()
    files = list(layer_list.sources(root))
    rank = {name: i for i, name in enumerate(layer_list.layers(root))}
    found = 0
    for layer, path in files:
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        folder = str(path.parent.relative_to(root))
        for number, line in enumerate(lines, 1):
            m = DIRECTIVE.match(line)
            if not m:
                continue
            named = NAMED.match(m.group(1))
            if not named:
                # A macro's file is known only to the compiler, which finds no folder above.
                print(f"{path.relative_to(root)}:{number}: {layer}/ includes a file named "
                      f"by a macro: {line.strip()}")
                found += 1
                continue
            if ".." in named.group(1).split("/"):
                # Found from the including file's folder, in the tree itself, where every
                # layer is: the include root cannot refuse it, so no include climbs.
                print(f"{path.relative_to(root)}:{number}: {layer}/ includes a path through "
                      f"\"..\" (name the file from the top): {line.strip()}")
                found += 1
                continue
            above = sorted(included for included in included_layers(folder, named.group(1), rank)
                           if rank[included] > rank[layer])
            if above:
                print(f"{path.relative_to(root)}:{number}: {layer}/ includes "
                      f"{above[0]}/, a layer above it: {line.strip()}")
                found += 1
    if found:
        print(f"{found} include(s) of a higher layer; calls upward go through "
              "core/services.h", file=sys.stderr)
    converted = conversions(root, files)
    if converted:
        print(f"{converted} conversion(s) of a number into a typed shared value outside the "
              "readers, or yes/no value(s) declared bool: use the reader of core/state.h "
              "(DisplayEffectOfNumber, OnOffOfNumber, ...), which refuses a number the setting "
              "has no value for, and core::OnOff for a yes/no value", file=sys.stderr)
    writes = state_writers.check(root, files, "--list" in args)
    if writes:
        print(f"{writes} write(s) of a shared value outside its owner; the owner's named "
              "routine changes it (core/state.h names each owner)", file=sys.stderr)
    return 1 if found or writes or converted else 0


if __name__ == "__main__":
    sys.exit(main())
