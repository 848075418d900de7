"""Who writes the shared show state (core/state.h), and whether each writer owns what it writes.

core/state.h groups the fields of each struct under lines `// Owner: folder/.`; every field
below such a line, up to the next one or the struct's end, belongs to that folder. A field
is written by a folder when one of its files assigns it (=, a compound assignment, ++, --),
calls a changing member on it (clear, append, Erase, ...), takes its address or a pointer to
the member (the mirrors and the file choosers write through those), or hands it to
std::swap or std::exchange. The struct is found through its accessor (core::Flags().X), a
local reference bound to the accessor (auto& f = core::Flags(); f.X = 1) or, in core, a
parameter of the struct's type.

Core's routines that put the whole state back (ResetAllState, ClearButtonSlots, the start-up
and new-list resets, the default table in core/start_values, the files' readers) write
values of every owner: they run at start-up, at shutdown or on a file the user opens, before
or instead of the owner's own code, and are where the values come from. They are listed in
CORE_LOADERS (whole files) and CORE_RESETS (routines of core/state.cpp).
"""
import pathlib
import re

STRUCTS = {
    "ListState": "Lists", "ShowSettings": "Settings", "RunFlags": "Flags",
    "SoundState": "Sound", "PathState": "Paths", "ButtonSlots": "Buttons",
    "SurfaceState": "Surfaces", "MonitorTable": "Monitors",
}
# Files of core that load or reset values of every owner (see above).
CORE_LOADERS = {
    "core/start_values.cpp", "core/settings_file.cpp",
    "core/slideshow_file.cpp", "core/list_file.cpp", "core/linklist_file.cpp",
    "core/soundlist_file.cpp", "core/link_settings_file.cpp", "core/point_file.cpp",
}
CORE_RESETS = {
    "core/state.cpp": {"ResetAllState", "ClearButtonSlots", "ClearRunForStartUp",
                       "ClearRunHandovers", "ClearSlideListAndFades", "ClearForNewList",
                       "ForgetShownEditors"},
}
# A routine's definition starts at the line's beginning: its name is the one before "(".
DEFINITION = re.compile(r"^[A-Za-z][\w:<>&*, ]*?\b(\w+)\(.*[^;\s]\s*$")

STRUCT_START = re.compile(r"^struct (\w+) \{")
OWNER_LINE = re.compile(r"^\s*// Owner: (\w+)/\.")
FIELD = re.compile(r"^\s*(?:[\w:<>, *]+?)\s*[\s*](\w+)(?:\s*=[^;]*)?;")
ASSIGN = re.compile(r"\s*(?:\[[^\]]*\])?\s*(?:=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|\+\+|--)")
MUTATOR = re.compile(r"\s*(?:\[[^\]]*\])?\s*\.(?:Erase|clear|append|prepend|push_back|insert|"
                     r"remove\w*|resize|fill|replace|truncate|chop|swap|takeFirst|takeLast|"
                     r"takeAt|squeeze)\(")


def read_owners(state_h: pathlib.Path):
    """{struct: {field: owner}} from core/state.h."""
    owners = {}
    struct = owner = None
    for line in state_h.read_text(encoding="utf-8").splitlines():
        m = STRUCT_START.match(line)
        if m:
            struct, owner = (m.group(1), None) if m.group(1) in STRUCTS else (None, None)
            if struct:
                owners[struct] = {}
            continue
        if struct is None:
            continue
        if line.startswith("};"):
            struct = None
            continue
        m = OWNER_LINE.match(line)
        if m:
            owner = m.group(1)
            continue
        code = line.split("//")[0]
        m = FIELD.match(code)
        if m:
            owners[struct][m.group(1)] = owner
    return owners


def strip_comments(text: str) -> str:
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return "\n".join(line.split("//")[0] if '"' not in line else line for line in
                     text.splitlines())


def writes_in(path: pathlib.Path, owners):
    """(line, struct, field, routine) for each write of a shared value in one file."""
    text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
    # Names that stand for a struct in this file: its accessor and local references to it.
    names = {}
    for struct, accessor in STRUCTS.items():
        names[rf"(?:core::)?\b{accessor}\(\)"] = struct
        for m in re.finditer(rf"(?:auto|(?:core::)?{struct})\s*&\s*(\w+)\s*=\s*"
                             rf"(?:core::)?{accessor}\(\)", text):
            names[rf"\b{m.group(1)}\b"] = struct
        for m in re.finditer(rf"(?<!const )(?:core::)?\b{struct}\s*&\s*(\w+)\s*[,)]", text):
            names[rf"\b{m.group(1)}\b"] = struct
    found = []
    lines = text.splitlines()
    routine = ""
    for number, line in enumerate(lines, 1):
        d = DEFINITION.match(line)
        if d:
            routine = d.group(1)
        for name, struct in names.items():
            for m in re.finditer(rf"{name}\s*(?:\.|->)\s*(\w+)", line):
                field = m.group(1)
                if field not in owners[struct]:
                    continue
                before, after = line[:m.start()], line[m.end():]
                if (ASSIGN.match(after) or MUTATOR.match(after) or
                        re.search(r"(?:\+\+|--|(?<!&)&)\s*$", before) or
                        re.search(r"std::(?:swap|exchange)\(\s*$", before)):
                    found.append((number, struct, field, routine))
        # Pointers to a member: whoever holds one writes through it.
        for m in re.finditer(r"&(?:core::)?(\w+)::(\w+)", line):
            struct = m.group(1)
            struct = {"S": "ShowSettings", "F": "RunFlags"}.get(struct, struct)
            if struct in owners and m.group(2) in owners[struct]:
                found.append((number, struct, m.group(2), routine))
    return sorted(set(found))


def check(root: pathlib.Path, files, listing: bool) -> int:
    """Prints each write of a value by a folder that does not own it; returns their count.
    `files` holds (folder, path) of every source file."""
    owners = read_owners(root / "core/state.h")
    writers = {}  # (struct, field) -> {folder: [path:line]}
    for layer, path in files:
        rel = str(path.relative_to(root))
        for number, struct, field, routine in writes_in(path, owners):
            loads = rel in CORE_LOADERS or routine in CORE_RESETS.get(rel, ())
            writer = "core(load)" if loads else layer
            writers.setdefault((struct, field), {}).setdefault(writer, []).append(
                f"{rel}:{number}")
    bad = 0
    for struct, fields in owners.items():
        for field, owner in fields.items():
            seen = writers.get((struct, field), {})
            if listing:
                folders = ", ".join(f"{w}/" for w in sorted(seen)) or "-"
                print(f"{struct}.{field} (owner {owner or '?'}/): {folders}")
            if owner is None:
                print(f"core/state.h: {struct}.{field} has no owner (a line "
                      "'// Owner: folder/.' above it names one)")
                bad += 1
                continue
            for writer, places in sorted(seen.items()):
                if writer in (owner, "core(load)"):
                    continue
                for place in places:
                    print(f"{place}: {writer}/ writes {struct}.{field}, owned by {owner}/")
                    bad += 1
    return bad
