#!/usr/bin/env python3
"""Fails on any opening of a file by its name outside platform/readguard.*, the one place
that opens a name the user gave: it refuses a FIFO, a device or a socket before anything
waits on one (an open of a FIFO waits for a writer for good, and the whole program with it).

What counts as an opening: a QFile's (or any device's) open(), std::ifstream/ofstream/
fstream, fopen, the open() system call, a QImageReader, QImage, QPixmap, QIcon or QMovie
made from a name, QImage/QPixmap::load, QFile::copy, a media player given a source, a
playbin's "uri", ImageMagick's read or ping, libtiff's TIFFOpen and TIFFOpenExt. Devices of
the kinds that never open a name the user gave are let be (SAFE_TYPES). Every other place
is listed in ALLOWED with the reason it is safe; an entry that no longer matches its file
is reported, so the list does not outlive the code.

That reading of the source is the quick check, run before the build, and the fallback for
what the objects do not show: a property named in a string (a playbin's "uri", a file
source's "location") and a device's open() called through a pointer or reference to its
base class (a virtual call names no symbol). The rule itself is kept by what the objects
link: with --build DIR (after the build) no object of the layers' sources, platform's and
app's included, may reference any of OPENING_SYMBOLS, the one list of the functions that
open a file by its name (`nm -C --undefined-only`; the objects are those
compile_commands.json names for the layers' sources, a batch of them too), but what
LINKED_ALLOWED gives the object's source, each with the reason (a batch may link what any of
its files may; the checked build compiles each file alone). --objects [--as SOURCE] FILE...
checks the given objects alone, as compiled from SOURCE (the checks' own test plants faults
in one).
"""
import pathlib
import re
import sys

import layers
import linked

GUARD = ("platform/readguard.h", "platform/readguard.cpp")

# Devices whose open() never opens an existing name for reading: QSaveFile writes a new
# file beside the name and renames it over it (a FIFO there is replaced, never opened);
# QTemporaryFile creates a new file of its own; QBuffer is memory.
SAFE_TYPES = ("QSaveFile", "QTemporaryFile", "QBuffer")

# (file, text of the line, why it is safe). The text is a piece of the flagged line.
ALLOWED = [
    ("platform/processlock.cpp", "::open(path.constData()",
     "the program's own lock file in its data folder, no name a user gives"),
    ("platform/filelists.cpp", '::open("/proc/self/mounts"',
     "the kernel's mount table, no name a user gives"),
    ("platform/wallpaper.cpp", "comm.open(",
     "/proc/<pid>/comm of a running process, no name a user gives"),
    ("platform/dialogs.cpp", "translator->load(",
     "Qt's own translation file from its install folder"),
    ("platform/mediaplayer.cpp", "s->SetSource(url_)",
     "Play() refuses a name that is no regular file (IsRegularFile) before it starts the "
     "session that is given the name"),
    ("platform/modules/media_module.cpp", 'g_object_set(pipeline_, "uri"',
     "the module's sound and movie sessions, given a name only by MediaPlayer::Play after "
     "the guard"),
    ("platform/modules/magick_module.cpp", "stream.file = std::fopen(",
     "the host opens the same name through the guard (MagickFormatOf) before it asks the "
     "module, and the module cannot link the guard"),
    ("platform/modules/magick_module.cpp", 'image.ping(format.toStdString() + ":")',
     "reads the stream opened above, not a name"),
    ("platform/modules/magick_module.cpp", 'image.read(format.toStdString() + ":")',
     "reads the stream opened above, not a name"),
    ("platform/modules/magick_module.cpp", "image.ping(blob)", "reads bytes in memory"),
    ("platform/modules/magick_module.cpp", "image.read(blob)", "reads bytes in memory"),
    ("platform/modules/tiff_module.cpp", 'TIFFOpenExt(path, "rm", options)',
     "the module's open, given a name only by OpenTiff after the guard"),
    ("platform/imaging_tiff.cpp", "tiff->open(QFile::encodeName(path)",
     "the line above refuses a name that is no regular file (IsRegularFile)"),
    ("platform/imaging.cpp", "QImageReader reader(path)",
     "every reader of a name runs after RequireFile, which refuses a name that is no "
     "regular file (IsRegularFile)"),
]

# The functions that open a file, or a library's file, by its name, as `nm -C` names them:
# each a pattern the whole symbol must match. Only the places LINKED_ALLOWED lists may reference them.
OPENING_SYMBOLS = [
    # The system's and C's opens.
    r"(?:__)?open(?:at)?(?:64)?(?:_2)?", r"creat(?:64)?", r"f(?:re)?open(?:64)?", r"dlopen",
    r"std::basic_(?:i|o)?fstream<.*", r"std::basic_filebuf<.*",
    r"std::filesystem::(?:\w+::)?copy(?:_file)?\(.*",
    # Qt's devices and the classes that open a name themselves.
    r"QFile::open\(.*", r"QFile::copy\(.*",
    r"QImage::QImage\((?:QString const&|char const\*),.*", r"QImage::load\(QString const&.*",
    r"QImage::save\(QString const&.*",
    r"QImageReader::(?:QImageReader|imageFormat)\(QString const&.*",
    r"QImageReader::setFileName\(.*",
    r"QImageWriter::QImageWriter\(QString const&.*", r"QImageWriter::setFileName\(.*",
    r"Q(?:Pixmap|Bitmap)::Q(?:Pixmap|Bitmap)\(QString const&.*",
    r"Q(?:Pixmap|Bitmap)::(?:load|save|fromFile)\(QString const&.*",
    r"QIcon::QIcon\(QString const&.*", r"QIcon::addFile\(.*",
    r"QMovie::QMovie\(QString const&.*", r"QMovie::setFileName\(.*",
    r"QSettings::QSettings\(QString const&.*", r"QFontDatabase::addApplicationFont\(.*",
    r"QTranslator::load\(.*", r"QLibrary::.*", r"QPluginLoader::.*",
    r"Q\w+::setSource\(.*",
    # The picture and sound libraries: every ImageMagick and GStreamer call is platform's.
    r"Magick::.*", r"MagickCore::.*", r"gst_.*", r"g_file_new_for_path", r"g_(?:f)?open",
    r"g_file_get_contents", r"g_mapped_file_new", r"tjLoadImage", r"TIFFOpenW?(?:Ext)?",
    r"png_image_begin_read_from_file",
]
OPENING = re.compile("|".join(f"(?:{s})" for s in OPENING_SYMBOLS))

# (source, symbol pattern, why it may link it): the openings each source of platform links,
# the one list. A new decoder or player of platform links none until it is listed here.
LINKED_ALLOWED = [
    ("platform/readguard.cpp", r"(?:__)?open(?:64)?(?:_2)?|QFile::open\(.*",
     "the read guard: opens a name and refuses a FIFO, a device or a socket"),
    ("platform/processlock.cpp", r"(?:__)?open(?:64)?(?:_2)?",
     "the program's own lock file in its data folder, no name a user gives"),
    ("platform/filelists.cpp", r"(?:__)?open(?:64)?(?:_2)?",
     "the kernel's mount table, no name a user gives"),
    ("platform/wallpaper.cpp", r"QFile::open\(QFlags<.*",
     "/proc/<pid>/comm of a running process, no name a user gives"),
    ("platform/appfolder.cpp", r"QFile::copy\(QString const&\)",
     "copies the files the program ships, from its own resources folder"),
    ("platform/module_loader.cpp", r"dlopen",
     "the program's own modules (libslideshow-*.so) beside it, no name a user gives"),
    ("platform/dialogs.cpp", r"QTranslator::load\(.*",
     "Qt's own translation file from its install folder"),
    ("platform/imaging.cpp", r"QImageReader::QImageReader\(QString const&.*",
     "every reader of a name runs after RequireFile, which refuses a name that is no regular "
     "file (IsRegularFile)"),
    ("platform/modules/media_module.cpp", r"gst_.*|QMediaPlayer::setSource\(.*",
     "the module's sessions, given a name only by MediaPlayer::Play after the guard"),
    ("platform/modules/cdaudio_output.cpp", r"gst_.*",
     "plays the CD's samples it is handed, no file"),
    ("platform/modules/wave_input.cpp", r"gst_.*", "records from the sound input, no file"),
    ("platform/modules/magick_module.cpp", r"Magick::.*|MagickCore::.*|f(?:re)?open(?:64)?",
     "the host opens the same name through the guard (MagickFormatOf) before it asks the "
     "module, and the module cannot link the guard"),
    ("platform/modules/tiff_module.cpp", r"TIFFOpenW?(?:Ext)?",
     "the module's open, given a name only by OpenTiff after the guard"),
]

RULES = [
    ("open() of a file or device", re.compile(r"(\w+(?:\(\))?|\])\s*(?:\.|->)\s*open\s*\(")),
    ("C++ file stream", re.compile(r"\b(?:std::)?(?:i|o)?fstream\b")),
    ("fopen", re.compile(r"(?<![\w.>])(?:std::)?f(?:re)?open(?:64)?\s*\(")),
    ("open() system call", re.compile(r"(?<![\w.>:])(?:::)?open(?:at)?(?:64)?\s*\(")),
    ("QImageReader of a name",
     re.compile(r"\bQImageReader(?:\s+\w+)?\s*[({]\s*(?![&)}])|QImageReader::imageFormat\s*\(")),
    ("picture made from a name",
     re.compile(r"\b(?:QImage|QPixmap|QIcon|QMovie)(?:\s+\w+)?\s*[({]\s*"
                r"(?:\"(?!:/)[^\"]*\"|(?!new\b)[\w.:>\[\]-]+(?:\(\))?)\s*[)}]")),
    # An atomic's load() takes no name: no argument, or a memory order.
    ("load() of a picture",
     re.compile(r"(?:\.|->)\s*load\s*\((?!\s*\)|\s*std::memory_order)")),
    ("QFile::copy", re.compile(r"\bQFile::copy\s*\(")),
    ("media player given a source",
     re.compile(r"(?:\.|->)\s*(?:setSource|SetSource|setMedia)\s*\(|\"(?:uri|location)\"")),
    ("TIFFOpen", re.compile(r"\bTIFFOpenW?(?:Ext)?\s*\(")),
]


def magick_read(text: str):
    """ImageMagick's read or ping of the file's Magick::Image objects."""
    names = set(re.findall(r"\bMagick::Image\b\s*[*&]?\s*(\w+)", text))
    objects = "|".join(sorted(names)) or "(?!)"
    return ("ImageMagick read", re.compile(rf"\b(?:{objects})\s*(?:\.|->)\s*(?:read|ping)\s*\(|"
                                           r"\b(?:readImages|pingImages)\s*\("))


def code_lines(text: str):
    """The file's lines with comments blanked out; string literals are kept."""
    out, in_block = [], False
    for line in text.splitlines():
        kept, i, quote = [], 0, None
        while i < len(line):
            c = line[i]
            if in_block:
                if line.startswith("*/", i):
                    in_block = False
                    i += 2
                else:
                    i += 1
                continue
            if quote:
                kept.append(c)
                if c == "\\" and i + 1 < len(line):
                    kept.append(line[i + 1])
                    i += 2
                    continue
                if c == quote:
                    quote = None
                i += 1
                continue
            if line.startswith("//", i):
                break
            if line.startswith("/*", i):
                in_block = True
                i += 2
                continue
            if c in "\"'":
                quote = c
            kept.append(c)
            i += 1
        out.append("".join(kept))
    return out


def declared_type(lines, number: int, name: str, header: str):
    """The type the nearest declaration of `name` above line `number` gives it (below it, or
    in the file's header, for a member); None when there is none."""
    decl = re.compile(rf"\b([A-Za-z_][\w:]*)\s*[*&]?\s*\b{re.escape(name)}\s*[;({{=]")
    made = re.compile(rf"\b{re.escape(name)}\s*=\s*(?:std::make_(?:unique|shared)<|new\s+)"
                      r"([\w:]+)")
    def find(line):
        m = made.search(line) or decl.search(line)
        return m and m.group(1) not in ("return", "auto", "const") and m.group(1)
    order = list(reversed(lines[:number])) + lines[number:] + header.splitlines()
    for line in order:
        kind = find(line)
        if kind:
            return kind
    return None


def linked_openings(objects):
    """Prints each opening function an object references that its sources may not; returns 1
    when there is one or an object cannot be read."""
    found, unread = linked.refused_links(objects, OPENING, LINKED_ALLOWED,
                                         "which opens a file by its name")
    if found:
        print(f"{found} opening(s) of a file by name linked where LINKED_ALLOWED does not list "
              "them: open it through the guard (platform/readguard.h) or a routine of platform "
              "that does, or list a place of platform in scripts/check-opens.py with why it is "
              "safe", file=sys.stderr)
    return 1 if found or unread else 0


def main() -> int:
    args = sys.argv[1:]
    if "--objects" in args:
        return linked_openings(linked.planted(args[args.index("--objects") + 1:]))
    if "--build" in args:
        objects, root, build = linked.build_objects(args)
        if not objects:
            return 1
        missing = linked.uncompiled(root, objects)
        for source in missing:
            print(f"{source}: compiled by no object of {build}: build it first")
        return linked_openings(objects) or (1 if missing else 0)
    root = pathlib.Path(args[args.index("--root") + 1] if "--root" in args else
                        pathlib.Path(__file__).resolve().parent.parent).resolve()
    found = 0
    used = set()
    for _, path in layers.sources(root):
        name = path.relative_to(root).as_posix()
        if name in GUARD:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        lines = code_lines(text)
        header_path = path.with_suffix(".h")
        header = header_path.read_text(encoding="utf-8", errors="replace") \
            if path.suffix == ".cpp" and header_path.exists() else ""
        rules = RULES + [magick_read(text)]
        for number, line in enumerate(lines, 1):
            for rule, pattern in rules:
                hits = [m for m in pattern.finditer(line)
                        if not (rule == RULES[0][0] and
                                declared_type(lines, number, m.group(1), header) in SAFE_TYPES)]
                if not hits:
                    continue
                allowed = [i for i, (file, piece, _) in enumerate(ALLOWED)
                           if file == name and piece in line]
                if allowed:
                    used.update(allowed)
                    continue
                print(f"{name}:{number}: {rule} outside the read guard: {line.strip()}")
                found += 1
    stale = layers.stale_allowed(ALLOWED, used, root, "check-opens.py", "opening")
    if found:
        print(f"{found} opening(s) of a file by name outside platform/readguard.*: open it "
              "through the guard (OpenForReading, OpenStreamForReading, IsRegularFile), or "
              "list the place in scripts/check-opens.py with the reason it is safe",
              file=sys.stderr)
    return 1 if found or stale else 0


if __name__ == "__main__":
    sys.exit(main())
