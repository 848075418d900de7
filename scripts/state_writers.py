"""Who writes the shared show state (core/state.h), and whether each writer owns what it writes.

core/state.h groups the fields of each struct under lines `// Owner: folder/.`; every field
below such a line, up to the next one or the struct's end, belongs to that folder. A field
is written by a folder when one of its files
- assigns it (=, a compound assignment, ++, --) or calls a changing member on it (clear,
  append, Erase, ...);
- takes its address or a pointer to the member (the mirrors and the file choosers write
  through those), binds a reference that is not const to it (`QString& b = Sound().X;`,
  `auto&& b{...}`, `short& b(...)`, a lambda's capture `[&b = Sound().X]`,
  `for (auto& e : Lists().X)`), returns it from a routine or lambda that returns a reference
  that is not const, or hands it to a parameter that is a reference that is not const of any
  routine or named lambda of that name in the tree (`Choose(short& value)`,
  `auto set = [](bool& b) {...}`) or of a lambda called where it is written, or to
  std::swap, std::ranges::swap, std::exchange, std::tie, std::ref, std::addressof,
  std::invoke or std::apply;
A statement over several lines is read as one (`short& r =` on one line and the value on the
next, an assignment whose `=` starts the next line).
- const_casts it, or a struct holding it;
- assigns or swaps the whole struct (`Settings() = {}`), takes its address other than for a
  local pointer (followed as a local reference is), binds its fields by a structured binding,
  returns it as a reference that is not const, or hands it to a reference parameter that is
  not const: that writes every field.
The struct is found through its accessor (core::Flags().X), a local reference or pointer bound
to the accessor in any of the forms above (auto& f = core::Flags(); f.X = 1; a const one too,
for a const_cast) or a parameter of the struct's type. What a pattern cannot follow is listed
in docs/design.md.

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
    "core/state.cpp": {"ResetAllState", "ClearButtonSlot", "ClearButtonSlots",
                       "ClearRunForStartUp",
                       "ClearRunHandovers", "ClearSlideListAndFades", "ClearForNewList",
                       "ForgetShownEditors"},
}
# A routine's definition starts at the line's beginning: its name is the one before "(".
DEFINITION = re.compile(r"^[A-Za-z][\w:<>&*, ]*?\b(\w+)\(.*[^;\s]\s*$")

STRUCT_START = re.compile(r"^struct (\w+) \{")
OWNER_LINE = re.compile(r"^\s*// Owner: (\w+)/\.")
FIELD = re.compile(r"^\s*(?:[\w:<>, *]+?)\s*[\s*](\w+)(?:\s*=[^;]*)?;")
ASSIGN = re.compile(r"\s*(?:\[[^\]]*\])?\s*(?:=(?!=)|\+=|-=|\*=|/=|%=|\|=|&=|\^=|\+\+|--)")
# A reference that is not const bound to what follows (`short& r =`, `auto&& r{`,
# `short& r(`), a range-for through one, or a lambda's capture by reference (`[&r =`).
BOUND_BY = re.compile(r"(?:=|\{|\(|:)\s*$")
# The `&` is written against the type (`short& r`, as formatted), which tells a declaration
# from a logical and (`ok && Exists(`).
REF_DECLARATION = re.compile(r"^\s*(?:(?:static|thread_local)\s+)*(?:(?:auto|[\w:]+(?:<[^;=]*>)?)"
                             r"&&?\s*\w+|&\s*\w+)\s*$")


def binds_reference(before: str) -> bool:
    """Whether the text before a value declares a reference that is not const to it."""
    bound = BOUND_BY.search(before)
    if not bound:
        return False
    declaration = re.split(r"[;{}(,\[]", before[:bound.start()])[-1]
    return bool(REF_DECLARATION.search(declaration)) and not re.search(r"\bconst\b",
                                                                         declaration)


# Calls that hand out a way to write what they are given: (name, index of such an argument
# or None for every one).
HANDING_CALLS = re.compile(r"\bstd::(?:ranges::)?(swap|iter_swap|exchange|tie|forward_as_tuple|"
                           r"ref|addressof|invoke|invoke_r|apply)\s*\(")
# std::invoke hands every argument after the callable to it, which may take it by reference.
HANDED = {"exchange": {0}, "invoke": set(range(1, 64)), "invoke_r": set(range(1, 64)),
          "apply": set(range(1, 64))}
# A routine or lambda that returns a reference that is not const: `short& F(`, `-> short&`.
RETURNS_REFERENCE = re.compile(r"^(?!.*\bconst\b)[\w:<>, ]*[\w>]\s*&\s*(?:[\w:]+::)?\w+\s*\(|"
                               r"->\s*(?!const\b)[\w:<>]+\s*&(?!&)")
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


# A declaration or definition of a routine: its name and its parameters.
SIGNATURE = re.compile(r"\b([A-Za-z_]\w*)\s*\(([^()]*)\)\s*(?:const\s*)?(?:override\s*)?(?:noexcept\s*)?[;{:]")
# A parameter that is a reference that is not const: a type, one `&`, a name or none.
REF_PARAM = re.compile(r"^(?!const\b)(?:[\w:]+(?:<[^<>]*(?:<[^<>]*>[^<>]*)*>)?)(?:\s+const)?\s*&(?!&)\s*\w*\s*(?:=.*)?$")
NOT_ROUTINES = {"if", "for", "while", "switch", "return", "catch", "sizeof", "decltype",
                "static_assert", "alignof", "defined"}


def split_top(text: str):
    """The comma-separated parts of an argument or parameter list, at its top level."""
    parts, depth, start = [], 0, 0
    for i, c in enumerate(text):
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth = max(depth - 1, 0)
        elif c == "," and depth == 0:
            parts.append(text[start:i].strip())
            start = i + 1
    parts.append(text[start:].strip())
    return parts


def reference_parameters(files):
    """{routine name: {index of a parameter that is a reference that is not const}} of every
    routine declared in the tree (any overload of the name counts)."""
    refs = {}
    for _, path in files:
        text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
        for m in list(SIGNATURE.finditer(text)) + list(LAMBDA.finditer(text)):
            if m.group(1) in NOT_ROUTINES or "&" not in m.group(2):
                continue
            for i, param in enumerate(split_top(" ".join(m.group(2).split()))):
                if REF_PARAM.match(param):
                    refs.setdefault(m.group(1), set()).add(i)
    return refs


# A lambda given a name (`auto set = [](bool& b) {`): its parameters are a routine's.
LAMBDA = re.compile(r"\b(\w+)\s*(?:=|\{|\()\s*\[[^\]]*\]\s*\(([^()]*)\)")


def logical_lines(lines):
    """The lines joined into statements: a line that does not end a statement, a block's
    opening or its close runs on into the next (an assignment or a reference bound over
    two lines). (number of the first line, joined text) of each."""
    out, start, parts = [], 1, []
    for number, line in enumerate(lines, 1):
        if not parts:
            start = number
        parts.append(line.strip() if parts else line)
        end = line.rstrip()
        if (not end or end.endswith((";", "{", "}")) or end.lstrip().startswith("#") or
                len(parts) >= 8):
            out.append((start, " ".join(parts)))
            parts = []
    if parts:
        out.append((start, " ".join(parts)))
    return out


def call_arguments(line: str, open_paren: int):
    """The arguments of the call whose "(" is at open_paren, or None when it does not close."""
    depth = 0
    for i in range(open_paren, len(line)):
        if line[i] in "([{":
            depth += 1
        elif line[i] in ")]}":
            depth -= 1
            if depth == 0:
                inner = line[open_paren + 1:i]
                return split_top(inner)
    return None


def writes_in(path: pathlib.Path, owners, ref_params=None):
    """(line, struct, field, routine) for each write of a shared value in one file; field "*"
    for a write of the whole struct."""
    ref_params = ref_params or {}
    text = strip_comments(path.read_text(encoding="utf-8", errors="replace"))
    # Names that stand for a struct in this file: its accessor and local references to it
    # (const ones too: only a const_cast writes through those).
    names = {}
    for struct, accessor in STRUCTS.items():
        names[rf"(?:core::)?\b{accessor}\(\)"] = struct
        for m in re.finditer(rf"(?:(?:auto|(?:core::)?{struct})\s*&&?|[\[,]\s*&)\s*(\w+)\s*"
                             rf"(?:=|\{{|\()\s*(?:core::)?{accessor}\(\)", text):
            names[rf"\b{m.group(1)}\b"] = struct
        for m in re.finditer(rf"(?:auto|(?:core::)?{struct})\s*\*\s*(\w+)\s*=\s*"
                             rf"&\s*(?:core::)?{accessor}\(\)", text):
            names[rf"\b{m.group(1)}\b"] = struct
        for m in re.finditer(rf"(?:core::)?\b{struct}\s*&&?\s*(\w+)\s*[,)]", text):
            names[rf"\b{m.group(1)}\b"] = struct
    found = []
    lines = text.splitlines()
    routines = []  # the routine each line is in
    returns_ref = []  # whether that routine returns a reference that is not const
    routine, by_ref = "", False
    for line in lines:
        d = DEFINITION.match(line)
        if d:
            routine, by_ref = d.group(1), bool(RETURNS_REFERENCE.search(line))
        routines.append(routine)
        returns_ref.append(by_ref)

    def handed_out(number, before, after):
        """Whether the value between `before` and `after` is returned as a reference that is
        not const, by the routine around it or a lambda on its line."""
        if not re.search(r"\breturn\s*$", before) or not re.match(r"\s*(?:\[[^\]]*\])?\s*;",
                                                                   after):
            return False
        return returns_ref[number - 1] or bool(RETURNS_REFERENCE.search(before))

    # A value handed to one of std's routines that give a way to write it.
    for m in HANDING_CALLS.finditer(text):
        args = call_arguments(text, m.end() - 1) or []
        number = text.count("\n", 0, m.start()) + 1
        for i, arg in enumerate(args):
            if i not in HANDED.get(m.group(1), {i}):
                continue
            arg = " ".join(arg.split())
            for name, struct in names.items():
                a = re.match(rf"&?\s*{name}\s*(?:\.|->)\s*(\w+)\s*(?:\[[^\]]*\])?$", arg)
                if a and a.group(1) in owners[struct]:
                    found.append((number, struct, a.group(1), routines[number - 1]))
                elif re.fullmatch(rf"&?\s*{name}", arg):
                    found.append((number, struct, "*", routines[number - 1]))
    # A value handed to a parameter that is a reference that is not const (the call may
    # span lines).
    for m in re.finditer(r"\b(\w+)\s*\(", text):
        indexes = ref_params.get(m.group(1))
        args = indexes and call_arguments(text, m.end() - 1)
        if not args:
            continue
        number = text.count("\n", 0, m.start()) + 1
        for i in indexes:
            if i >= len(args):
                continue
            arg = " ".join(args[i].split())
            for name, struct in names.items():
                a = re.match(rf"{name}\s*(?:\.|->)\s*(\w+)\s*(?:\[[^\]]*\])?$", arg)
                if a and a.group(1) in owners[struct]:
                    found.append((number, struct, a.group(1), routines[number - 1]))
                elif re.fullmatch(name, arg):
                    found.append((number, struct, "*", routines[number - 1]))
    # A value handed to a lambda that takes it by a reference that is not const, called
    # where it is written (`[](short& v) { v = 1; }(core::Settings().X);`).
    for m in re.finditer(r"\[[^\]]*\]\s*\(([^()]*)\)[^{;]*\{", text):
        indexes = [i for i, param in enumerate(split_top(" ".join(m.group(1).split())))
                   if REF_PARAM.match(param)]
        depth, end = 0, None
        for i in range(m.end() - 1, len(text)):
            depth += {"{": 1, "}": -1}.get(text[i], 0)
            if depth == 0:
                end = i + 1
                break
        call = end and re.match(r"\s*\(", text[end:])
        args = indexes and call and call_arguments(text, end + call.end() - 1)
        if not args:
            continue
        number = text.count("\n", 0, end) + 1
        for i in indexes:
            arg = " ".join(args[i].split()) if i < len(args) else ""
            for name, struct in names.items():
                a = re.match(rf"{name}\s*(?:\.|->)\s*(\w+)\s*(?:\[[^\]]*\])?$", arg)
                if a and a.group(1) in owners[struct]:
                    found.append((number, struct, a.group(1), routines[number - 1]))
                elif arg and re.fullmatch(name, arg):
                    found.append((number, struct, "*", routines[number - 1]))
    for number, line in logical_lines(lines):
        routine = routines[number - 1]
        for name, struct in names.items():
            for m in re.finditer(rf"{name}\s*(?:\.|->)\s*(\w+)", line):
                field = m.group(1)
                if field not in owners[struct]:
                    continue
                before, after = line[:m.start()], line[m.end():]
                if (ASSIGN.match(after) or MUTATOR.match(after) or
                        re.search(r"(?:\+\+|--|(?<!&)&)\s*$", before) or
                        re.search(r"std::(?:swap|exchange)\(\s*$", before) or
                        binds_reference(before) or handed_out(number, before, after) or
                        re.search(r"const_cast\s*<[^>]*>\s*\(\s*$", before)):
                    found.append((number, struct, field, routine))
            # The whole struct: assigned, swapped, cleared or const_cast. A local name is
            # taken for the struct only when what it is given is one.
            whole = (r"\s*=\s*(?!=)" if name.endswith(r"\(\)") else
                     rf"\s*=\s*(?:\{{|(?:core::)?(?:{struct}\b|{STRUCTS[struct]}\(\)))")
            for m in re.finditer(name, line):
                before, after = line[:m.start()], line[m.end():]
                if re.match(r"\s*(?:\.|->)", after):
                    continue  # one of its fields, seen above
                if ((re.match(whole, after) and not re.search(r"&\s*$", before) and
                     not re.search(r"[\w>]\s+$", before)) or
                        re.search(r"(?:std::(?:swap|exchange)|memset|memcpy|memmove)\(\s*&?\s*$",
                                  before) or
                        re.search(r"const_cast\s*<[^>]*>\s*\(\s*$", before) or
                        handed_out(number, before, after) or
                        re.search(r"\bauto\s*&&?\s*\[[^\]]*\]\s*(?:=|\{|\()\s*$", before) or
                        (re.search(r"(?:^|[=(,{;?:]|\breturn)\s*&\s*$", before) and
                         not re.search(r"\[[^\]]*&\s*$", before) and  # a lambda's capture
                         not re.search(r"\*\s*\w+\s*=\s*&\s*$", before) and
                         not re.search(r"\bconst\b", re.split(r"[;{}(,]", before)[-1]))):
                    found.append((number, struct, "*", routine))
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
    ref_params = reference_parameters(files)
    writers = {}  # (struct, field) -> {folder: [path:line]}
    for layer, path in files:
        rel = str(path.relative_to(root))
        for number, struct, field, routine in writes_in(path, owners, ref_params):
            loads = rel in CORE_LOADERS or routine in CORE_RESETS.get(rel, ())
            writer = "core(load)" if loads else layer
            writers.setdefault((struct, field), {}).setdefault(writer, []).append(
                f"{rel}:{number}")
    bad = 0
    # A write of a whole struct writes each of its fields.
    for (struct, field), seen in list(writers.items()):
        if field != "*":
            continue
        del writers[(struct, field)]
        for each in owners[struct]:
            for writer, places in seen.items():
                writers.setdefault((struct, each), {}).setdefault(writer, []).extend(places)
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
