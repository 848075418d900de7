#!/usr/bin/env python3
"""Writes the seed files of fuzz/corpus/: small valid files of every layout the program
reads, and the inputs that once found a fault (named for what they found).

Run from the repository's top folder: python3 fuzz/make_seeds.py. Files the fuzzer added
to the corpus folders are left alone; the seeds are written again."""
import os
import struct
import subprocess
import tempfile
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
RECORD1 = "2024/01/0209:302024/12/3118:00"
RECORD2 = " " * 30


def put(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def lines(items):
    return ("\r\n".join(items) + "\r\n").encode("cp932")


# ---- slideshow files, one per layout ------------------------------------------------------

def slideshow_lines(tag, key, sound_mode, tail):
    has = key.startswith
    l = [tag, "/昔の/場所/show.kvz", " 4000 ", " 1 ", " %d " % sound_mode, "既定.wav"]
    if has("pic3"):
        l += ["くり返し.wav", " 5 ", " 3 ", " 4 ", "-7 ", " 12 ", " 13 ", " 0 ", "4"]
    if has("pic31"):
        l += [" 20 ", " 30 "]
    if has("pic316"):
        l += [" 0 "]
    if has("pic3167"):
        l += ["曲.mid", " 0 "]
    if has("pic31678"):
        l += [" 0 ", "0", " 2 ", " 1 ", "/連動/a,b"]
    l += [" 2 ", "写真1.jpg", "/絶対/写真2.png"]
    if tail:
        l += ["480", " 0 ", " 3 ", " 1 ", "7", " 1 ", " 0 ", " 1 ", " 2 ", " 1 ", " 0 ", " 1 ",
              "loop.mp3", " 0 ", " 0 ", " 0 ", " 1 ", " 1 ", " 1 ", "-" + RECORD1, "-" + RECORD2]
    return l


for tag, key, mode in [("21pic3167893", "pic3167893", 6), ("21pic316789", "pic316789", 6),
                       ("21pic31678", "pic31678", 6), ("pic3167", "pic3167", 4),
                       ("pic316", "pic316", 4), ("pic31", "pic31", 3), ("pic3", "pic3", 2),
                       ("pic2", "pic2", 3)]:
    put("slideshow_file", "layout-%s" % tag, lines(slideshow_lines(tag, key, mode, False)))
    put("slideshow_file", "layout-%s-tail" % tag, lines(slideshow_lines(tag, key, mode, True)))

# Today's layout with the sound list carried, a CD programme and an AVI entry.
put("slideshow_file", "current-with-sound-list", lines([
    "21pic3167893", "/写真/旅行.kvz", " 7000 ", " 1 ", " 6 ", "*.wav", "", " 4 ", "-120 ", " 11 ",
    " 8 ", " 17 ", " 23 ", " 0 ", "5", " 31 ", " 42 ", " 0 ", "/音/曲.mid", " 0 ", " 0 ", " 1 ",
    " 2 ", " 1 ", "/連動/フォルダ, その2", " 3 ", "/写真/春/桜.jpg", "/写真/動画.avi",
    "秋 紅葉.jpg", "480", " 3 ", " 5 ", " 3 ", "3", "11", "2", " 1 ", " 0 ", " 1 ", " 8 ", " 1 ",
    " 1 ", " 2 ", "/音/一.wav", "/音/二.mp3", " 1 ", " 0 ", " 1 ", "/音/ループ.mp3", " 0 ",
    " 1 ", " 0 ", " 0 ", " 0 ", " 0 ", " 1 ", " 1 ", "-" + RECORD1, "-" + RECORD2,
    "-2025/03/04     2025/03/05     "]))
put("slideshow_file", "empty-show", lines([
    "21pic3167893", "", " 3000 ", " 0 ", " 7 ", "*.wav", "", " 0 ", " 0 ", " 0 ", " 0 ", " 10 ",
    " 10 ", " 1 ", "1", " 20 ", " 20 ", " 1 ", "", " 1 ", " 1 ", " 1 ", " 0 ", " 0 ", "", " 0 ",
    "480", " 0 ", " 0 ", " 0 ", " 0 ", " 1 ", " 0 ", " 0 ", " 0 ", " 0 "]))

# ---- settings files, one per layout -------------------------------------------------------

def settings_lines(tag, tail):
    has = tag.startswith
    l = [tag]
    if has("V2"):
        if has("V2.1a3567893"):
            l += [" 0 ", " 1 ", " 1 ", "/連動", " 1 ", " 4 ", " 2 ", " 3 "]
        l += [" 0 "]
        if has("V2.1a356789"):
            l += [" 0 ", " 0 ", " 2 ", " 1 ", " 1 "]
        l += [" 5 ", " 2 ", " 6 ", "-4 ", " 12 ", " 14 ", " 3 ", "くり返し.wav", " 0 ", "2"]
    if has("V2.1"):
        l += [" 20 ", " 30 ", " 0 "]
    if has("V2.1a"):
        l += [" 7 "]
    if has("V2.1a3"):
        l += [" 1 "]
    if has("V2.1a35"):
        l += [" 1 "]
    if has("V2.1a356"):
        l += [" 1 ", " 0 "]
    if has("V2.1a3567"):
        l += ["曲.mid", "", " 0 "]
    l += ["", " 4000 ", " 1 ", " 3 ", "*.wav", " 2 ", "写真1.jpg", "/絶対/写真2.png"]
    if tail:
        l += [" 1 ", "5", " 1 ", " 0 ", " 1 ", " 1 ", " 1 ", " 4 ", " 1 ", " 1 ", " 1 ",
              "loop.mp3", " 0 ", " 0 ", " 0 ", " 1 ", " 1 ", " 1 ", " 1 ", " 1 ", "-" + RECORD1,
              "-" + RECORD2, " 0 ", " 1 ", " 250 "]
    return l


for tag in ["0", "V2", "V2.1", "V2.1a", "V2.1a3", "V2.1a35", "V2.1a356", "V2.1a3567",
            "V2.1a356789", "V2.1a3567893", "V2.1a3567893sp6"]:
    put("settings_file", "layout-%s" % tag, lines(settings_lines(tag, False)))
put("settings_file", "layout-V2.1a3567893sp6-tail", lines(settings_lines("V2.1a3567893sp6", True)))

# ---- link lists, link settings, sound lists -------------------------------------------------

put("linklist_file", "current", lines(["1pic3167", "/リンク/旅行.usl", " 3 ", "/写真/春.kvz",
                                       "夏.kvz", "/写真/秋, 冬.kvz"]))
put("linklist_file", "old-tag", lines(["pic2", "/x.usl", " 1 ", "a.kvz"]))
put("linklist_file", "quoted-tag", lines(['"1pic3167",more', "/x.usl", " 0 "]))
put("linklist_file", "empty-entry", lines(["1pic3167", "配布.usl", " 3 ", "春.kvz", "夏.kvz", ""]))

put("link_settings_file", "current", lines(["KVZV3", " 1 ", " 0 ", " 1 ", "/リンク/いつもの.usl",
                                            " 2 ", "/写真/春.kvz", "名前だけ.kvz"]))
put("link_settings_file", "empty", lines(["KVZV3", " 0 ", " 0 ", " 0 ", "", " 0 "]))

put("soundlist_file", "current", lines(["WAV3.4", " 3 ", "/音/一.wav", "二.mid", "/音/三 ,四.mp3"]))
put("soundlist_file", "ends-early", lines(["WAV3.4", " 5 ", "/音/一.wav"]))
put("soundlist_file", "tag-with-more", lines(["WAV3.4 and more", " 0 "]))

# ---- text files in code page 932 ------------------------------------------------------------

put("textfile", "list-lines", lines(["21pic3167893", " 3000 ", "-30 ", "写真,一.jpg", '"引用",2',
                                   "-" + RECORD1, "12abc", "1e3", "&H1F"]))
put("textfile", "mixed-line-ends", b"one\r\ntwo\nthree\rfour")
put("textfile", "half-width-katakana", "ｽﾗｲﾄﾞ ｼｮｰ\r\n".encode("cp932"))
# A lead byte followed by a byte that is no trail byte: carried through unchanged.
put("textfile", "lead-byte-then-blank-0x81-0x20", b"\x81\x20abc\r\n\x81")
put("textfile", "lead-byte-at-end", b"abc\x82")
put("textfile", "ibm-extension-duplicates", b"\xfa\x54\x81\xca\x87\x9a\x81\xe6\r\n")
# Found by fuzz_textfile: a carried lead byte before an IBM extension character read in its
# second code paired, when written back, with the first code's lead byte.
put("textfile", "found-carried-lead-byte-pairs-with-recoded-character", b"\x81\xfa\x54\r\n")

# ---- pictures -------------------------------------------------------------------------------

SUFFIXES = ["jpg", "png", "bmp", "gif", "tif", "tga", "pcx", "psd", "ras", "pct", "wpg", "pcd",
            "cal", "mac", "dcx", "jpeg", "tiff", "ico", "ppm", "pgm", "pbm", "xpm", "webp", "msp",
            "img", "cmp"]


def picture(name, suffix, data):
    put("picture", name, bytes([SUFFIXES.index(suffix)]) + data)


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def png(width, height, rows):
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) +
            png_chunk(b"IDAT", zlib.compress(rows)) + png_chunk(b"IEND", b""))


def exif_app1(orientation, big_endian=False):
    if big_endian:
        tiff = b"MM\x00\x2a" + struct.pack(">I", 8) + struct.pack(">H", 1) + \
            struct.pack(">HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack(">I", 0)
    else:
        tiff = b"II\x2a\x00" + struct.pack("<I", 8) + struct.pack("<H", 1) + \
            struct.pack("<HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack("<I", 0)
    body = b"Exif\x00\x00" + tiff
    return b"\xff\xe1" + struct.pack(">H", len(body) + 2) + body


def converted(fmt, size="4x3", options=()):
    with tempfile.TemporaryDirectory() as d:
        out = os.path.join(d, "out." + fmt)
        subprocess.run(["convert", "-size", size, "gradient:red-blue", *options, "-depth", "8", out],
                       check=True, capture_output=True)
        with open(out, "rb") as f:
            return f.read()


jpeg = converted("jpg", "6x4")
picture("jpeg-small", "jpg", jpeg)
picture("jpeg-exif-orientation-6", "jpg", jpeg[:2] + exif_app1(6) + jpeg[2:])
picture("jpeg-exif-orientation-8-big-endian", "jpg", jpeg[:2] + exif_app1(8, True) + jpeg[2:])
picture("jpeg-large-for-scaled-decode", "jpg", converted("jpg", "400x300"))
# Progressive files are decoded through the packed coefficient store.
picture("jpeg-progressive-for-scaled-decode", "jpg",
        converted("jpg", "400x300", ["-interlace", "JPEG"]))
picture("jpeg-progressive-444-odd-size", "jpg",
        converted("jpg", "301x203", ["-interlace", "JPEG", "-sampling-factor", "1x1"]))
picture("png-small", "png", png(3, 2, b"\x00" + b"\x10" * 9 + b"\x00" + b"\x80" * 9))
# An interlaced picture large enough to be averaged down pass by pass.
picture("png-interlaced-for-reduced-decode", "png",
        converted("png", "1600x1200", ["-interlace", "PNG"]))
# A few hundred bytes that declare a picture of nine thousand pixels square.
picture("png-tiny-file-huge-declared-size", "png", png(9000, 9000, b"\x00" * 64))
picture("png-declared-size-beyond-bound", "png", png(100000, 100000, b"\x00" * 64))
# 19 bytes of a little-endian TIFF whose first directory is cut off.
picture("tiff-19-bytes-cut-off-directory", "tif",
        b"II*\x00\x08\x00\x00\x00\x01\x00\x00\x01\x03\x00\x01\x00\x00\x00\x10")
picture("tiff-19-bytes-as-cals", "cal",
        b"II*\x00\x08\x00\x00\x00\x01\x00\x00\x01\x03\x00\x01\x00\x00\x00\x10")
# Parts claiming more bytes than the file has left, and walks made long by many parts (the
# tests make the full-sized files; these are the same layouts, small).
png_head = b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 2, 0, 0, 0))
for kind in [b"tEXt", b"zTXt", b"iTXt", b"pCAL", b"sCAL", b"sPLT"]:
    picture("png-%s-chunk-beyond-end" % kind.decode(), "png",
            png_head + struct.pack(">I", 1 << 30) + kind + b"a\x00" + b"\x00" * 6 + b" " * 8)
picture("png-many-empty-chunks-then-text", "png",
        png_head + png_chunk(b"prVt", b"") * 1000 +
        png_chunk(b"zTXt", b"k\x00\x00" + zlib.compress(b" " * 200000, 9)) * 2 +
        png_chunk(b"IDAT", zlib.compress(b"\x00" * 200)) + png_chunk(b"IEND", b""))
icon_png = png(7800, 7800, b"\x00" * 64)
picture("ico-entry-inside-its-directory", "ico",
        b"\x00\x00\x01\x00\x02\x00" + b"\x00" * 4 + struct.pack("<HHII", 1, 32, len(icon_png), 22) +
        icon_png)
picture("jpeg-comments-before-huge-frame", "jpg",
        jpeg[:2] + b"\xff\xfe\x00\x02" * 300 + jpeg[2:].replace(
            b"\xff\xc0\x00\x11\x08\x00\x04\x00\x06", b"\xff\xc0\x00\x11\x08\x4e\x20\x4e\x20", 1))


def tiny_tiff(tile_side, strip_bytes=16):
    entries = [(256, 4, 64), (257, 4, 64), (258, 3, 8), (259, 3, 1), (262, 3, 1), (277, 3, 1)]
    data = 8 + 2 + 10 * 12 + 4
    if tile_side:
        entries += [(322, 4, tile_side), (323, 4, tile_side), (324, 4, data), (325, 4, 16)]
    else:
        entries.insert(5, (273, 4, data))
        entries += [(278, 4, 64), (279, 4, strip_bytes), (284, 3, 1)]
    out = b"II*\x00" + struct.pack("<IH", 8, len(entries))
    for tag, kind, value in entries:
        out += struct.pack("<HHI", tag, kind, 1) + (struct.pack("<HH", value, 0) if kind == 3
                                                    else struct.pack("<I", value))
    return out + struct.pack("<I", 0) + b"\x40" * 16


picture("tiff-tile-far-beyond-its-page", "tif", tiny_tiff(65520))
picture("tiff-strip-beyond-end", "tif", tiny_tiff(0, 0x7FFFFFF0))
picture("gif-many-sub-blocks-then-huge-frame", "gif",
        b"GIF89a" + struct.pack("<HH", 16, 16) + b"\x00\x00\x00!\xfe" + b"\x01x" * 2000 + b"\x00" +
        b"," + struct.pack("<HHHH", 0, 0, 12000, 12000) + b"\x00\x02\x02\x44\x01\x00;")
for fmt, suffix in [("bmp", "bmp"), ("gif", "gif"), ("tiff", "tif"), ("tga", "tga"),
                    ("pcx", "pcx"), ("psd", "psd"), ("sun", "ras"), ("pict", "pct"),
                    ("ico", "ico"), ("ppm", "ppm"), ("pgm", "pgm"), ("pbm", "pbm"),
                    ("xpm", "xpm"), ("webp", "webp")]:
    try:
        picture("%s-small" % fmt, suffix, converted(fmt))
    except subprocess.CalledProcessError:
        pass

# Layouts Qt's readers get wrong or refuse, and the formats read by the program's own readers.


def be16(v):
    return struct.pack(">H", v)


def le16(v):
    return struct.pack("<H", v)


def le32(v):
    return struct.pack("<I", v)


def bmp(header_size, width, height, bits, compression, colours, after_header, pixels):
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bits, compression,
                       len(pixels), 2835, 2835, colours, 0)
    info += b"\0" * (header_size - len(info))
    offset = 14 + header_size + len(after_header)
    return b"BM" + le32(offset + len(pixels)) + le32(0) + le32(offset) + info + after_header + pixels


def deep_png(colour_type, transparent, rows):
    ihdr = struct.pack(">IIBBBBB", len(rows[0]) // (6 if colour_type == 2 else 2), len(rows), 16,
                       colour_type, 0, 0, 0)
    data = b"".join(b"\0" + r for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr) + png_chunk(b"tRNS", transparent) +
            png_chunk(b"IDAT", zlib.compress(data)) + png_chunk(b"IEND", b""))


clear = be16(0x1234) + be16(0x5678) + be16(0x9ABC)
picture("png-16-bit-rgb-transparent-colour", "png", deep_png(2, clear, [
    clear + be16(0x1212) + be16(0x5656) + be16(0x9A9A), be16(0) * 3 + clear]))
picture("png-16-bit-grey-transparent-colour", "png", deep_png(0, be16(0x4321), [
    be16(0x4321) + be16(0x4343), be16(0) + be16(0x4321)]))
picture("bmp-rle8-skipped-pixels-and-early-end", "bmp", bmp(
    40, 4, 3, 8, 1, 3, b"\x1e\x14\x0a\0\0\0\xc8\0\0\xc8\0\0",
    b"\x02\x01\x00\x00\x00\x02\x01\x00\x03\x02\x00\x00\x00\x01"))
picture("bmp-rle4-delta", "bmp", bmp(
    40, 8, 2, 4, 2, 2, b"\0\0\0\0\xff\xff\xff\0", b"\x04\x10\x00\x02\x02\x01\x02\x01\x00\x01"))
picture("bmp-cut-after-two-rows", "bmp", bmp(40, 4, 4, 24, 0, 0, b"", b"\x40\x80\xc0" * 8 + b"\0" * 24)[:-24])
picture("bmp-32-bit-fields-11-11-10", "bmp", bmp(
    40, 3, 1, 32, 3, 0, le32(0xFFE00000) + le32(0x001FFC00) + le32(0x000003FF),
    le32(2047 << 21 | 1023) + le32(2047 << 10) + le32(1023 << 21 | 1023 << 10 | 511)))
picture("bmp-header-52-16-colours", "bmp", bmp(
    52, 4, 2, 4, 0, 16, b"".join(bytes([i * 16, 255 - i * 16, i * 8, 0]) for i in range(16)),
    b"\x45\x67\0\0\x01\x23\0\0"))
picture("bmp-header-56-32-bits", "bmp", bmp(
    56, 2, 2, 32, 0, 0, b"", b"\x10\x20\x30\0\x40\x50\x60\0\x70\x80\x90\0\xa0\xb0\xc0\0"))
tga_footer = le32(0) + le32(0) + b"TRUEVISION-XFILE.\0"


def tga16(r, g, b, opaque):
    return le16((0x8000 if opaque else 0) | r << 10 | g << 5 | b)


def tga_head(kind, width, height):
    return b"\0\0" + bytes([kind]) + b"\0" * 5 + le16(0) + le16(0) + le16(width) + le16(height) + \
        b"\x10\x21"


picture("tga-16-bit-alpha-bit", "tga",
        tga_head(2, 2, 1) + tga16(21, 0, 31, True) + tga16(0, 31, 10, False) + tga_footer)
picture("tga-16-bit-run-length", "tga",
        tga_head(10, 3, 2) + b"\x83" + tga16(21, 0, 31, True) + b"\x01" +
        tga16(0, 31, 10, False) + tga16(31, 31, 31, True) + tga_footer)


def tga_full(id_length, map_type, kind, map_length, bits, descriptor, width, height):
    return bytes([id_length, map_type, kind]) + le16(0) + le16(map_length) + \
        bytes([24 if map_type else 0]) + le16(0) + le16(0) + le16(width) + le16(height) + \
        bytes([bits, descriptor]) + bytes(range(65, 65 + id_length)) + b"\x7f" * (3 * map_length)


def tga_extension(data, attributes):
    return data + le16(495) + b"\0" * 492 + bytes([attributes]) + le32(len(data)) + le32(0) + \
        b"TRUEVISION-XFILE.\0"


picture("tga-24-bit-identifier-field", "tga",
        tga_full(26, 0, 2, 0, 24, 0, 2, 2) + b"\x00\x00\xff\x00\xff\x00" * 2 + tga_footer)
picture("tga-grey-alpha-run-length", "tga",
        tga_full(0, 0, 11, 0, 16, 0x28, 3, 2) + b"\x82\x80\xff\x02\x10\x00\x20\x80\xff\x00")
picture("tga-16-bit-unused-colour-map", "tga",
        tga_full(0, 1, 2, 5, 16, 0x21, 2, 1) + tga16(21, 0, 31, True) + tga16(0, 31, 10, True))
picture("tga-32-bit-attributes-no-alpha", "tga", tga_extension(
    tga_full(0, 0, 10, 0, 32, 0x08, 2, 2) + b"\x83\x10\x20\x30\x00", 0))


def tiff(width, height, entries, data):
    """A little-endian TIFF: the strip right after the header, then the directory."""
    strip_at = 8
    ifd_at = strip_at + len(data) + (len(data) & 1)
    entries = sorted(entries + [(273, 4, 1, strip_at), (279, 4, 1, len(data)),
                                (256, 4, 1, width), (257, 4, 1, height)])
    ifd = le16(len(entries))
    for tag, kind, count, value in entries:
        ifd += struct.pack("<HHI", tag, kind, count) + (
            struct.pack("<HH", value, 0) if kind == 3 else le32(value))
    return b"II*\0" + le32(ifd_at) + data + b"\0" * (len(data) & 1) + ifd + le32(0)


picture("tiff-12-bit-grey", "tif", tiff(4, 1, [(258, 3, 1, 12), (262, 3, 1, 1), (277, 3, 1, 1),
                                               (278, 4, 1, 1)], b"\x00\x03\x33\xcc\xcf\xff"))
picture("tiff-16-bit-cmyk", "tif", tiff(2, 1, [(258, 3, 1, 16), (262, 3, 1, 5), (277, 3, 1, 4),
                                               (278, 4, 1, 1)], le16(0xFFFF) + b"\0" * 14))
picture("tiff-rows-per-strip-all-ones", "tif", tiff(2, 2, [
    (258, 3, 1, 8), (262, 3, 1, 1), (277, 3, 1, 1), (278, 4, 1, 0xFFFFFFFF)], b"\x00\x40\x80\xff"))


def msp_head(second, width, height):
    words = [0x694C if second else 0x6144, 0x536E if second else 0x4D6E, width, height, 1, 1, 1, 1,
             width, height, 0, 0]
    check = 0
    for w in words:
        check ^= w
    return b"".join(le16(w) for w in words) + le16(check) + b"\0" * 6


picture("msp-version-1", "msp", msp_head(False, 10, 2) + b"\x7f\xbf\x80\x00")
picture("msp-version-2", "msp", msp_head(True, 10, 2) + le16(3) + le16(6) +
        b"\x02\x7f\xbf\x00\x01\x80\x00\x01\x00")
picture("msp-version-2-cut", "msp", msp_head(True, 64, 8) + le16(40) * 8 + b"\x00\x08\x0f")


def gem_head(words, planes, pattern, width, height):
    return b"".join(be16(v) for v in [1, words, planes, pattern, 85, 85, width, height])


picture("gem-img-one-plane", "img", gem_head(8, 1, 1, 16, 3) +
        b"\x00\x02\xf0\x00\x00\xff\x02\x81\x80\x01\x0f")
ximg = b"XIMG" + be16(0) + b"".join(be16(v) for c in [(1000, 1000, 1000), (1000, 0, 0),
                                                     (0, 1000, 0), (0, 0, 1000)] for v in c)
picture("gem-img-two-planes-ximg", "img", gem_head(8 + len(ximg) // 2, 2, 1, 8, 1) + ximg +
        b"\x80\x01\x55\x80\x01\x33")
picture("gem-img-four-planes-pattern-2", "img", gem_head(8, 4, 2, 24, 2) +
        b"\x00\x03\xf0\x0f\x83\x05\x80\x02\xaa\x55" * 2)
# A file under a name the program lists (a format of its own, not read here) holding a PNG.
picture("cmp-holding-a-png", "cmp", png(3, 2, b"\x00" + b"\x10" * 9 + b"\x00" + b"\x80" * 9))

# ---- EXIF -----------------------------------------------------------------------------------

put("exif", "jpeg-orientation-6", jpeg[:2] + exif_app1(6) + jpeg[2:])
put("exif", "jpeg-orientation-3-big-endian", jpeg[:2] + exif_app1(3, True) + jpeg[2:])
put("exif", "tiff-orientation-8", exif_app1(8)[10:])
put("exif", "tiff-19-bytes-cut-off-directory",
    b"II*\x00\x08\x00\x00\x00\x01\x00\x00\x01\x03\x00\x01\x00\x00\x00\x10")

# ---- picture macros -------------------------------------------------------------------------

macros = {
    "text-styles": ["FontSize=24", "FontBold=1", "QBColor=14", "RGB(255,0,0)", "Kage=2",
                    "ZureX=3", "ZureY=-2", "BorderColor=15", "LineSpace=4", "[テキスト]",
                    "春の　写真", "Kage=1", "二行目"],
    "tabs-and-positions": ["Tab=4", "CurrentX=10", "CurrentY=-5", "[テキスト]", "a\tb\tc",
                           "\t\t長い行", "CLS", "FontNo=2", "最後"],
    "fonts": ['FontName="ＭＳ 明朝"', "FontItalic=1", "FontUnderline=1", "FontSize=10.5",
              "[テキスト]", "文字", 'FontName="No Such Face 42"', "x"],
    "odd-values": ["KAGE 3", "QBColor=-1", "RGB(300,-5,128)", "RGB(,,)", "FontSize=200",
                   "LineSpace=99999", "ZureX=50", "//[コメント]", "[テキスト]", " Table",
                   "Interval=5", "Position=1.5"],
}
for name, items in macros.items():
    put("macro", name, lines(items))
put("macro", "lf-only-and-lead-byte-at-end", "[テキスト]\nあ\nい".encode("cp932") + b"\x82")

# ---- cut-out point files --------------------------------------------------------------------

point_files = {
    "written-by-the-window": ["KVZ_PICTYPE_DATA", " 120, 45", " 0,-3", "-7, 0", " 30, 300"],
    "tag-with-blanks-and-blank-lines": ["  KVZ_PICTYPE_DATA  ", "", " 10, 20", "", "12.5,13.5",
                                        " 60, 5"],
    "one-number-lines-and-quotes": ["KVZ_PICTYPE_DATA", " 40", " 50", '"7","8"', "1e3,-2e2"],
    "out-of-range-numbers": ["KVZ_PICTYPE_DATA", " 40000, 5", " 5,-40000", " 1,2,3"],
}
for name, items in point_files.items():
    put("point_file", name, lines(items))
put("point_file", "wrong-tag", lines(["kvz_pictype_data", " 1, 1"]))
