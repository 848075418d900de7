#!/usr/bin/env python3
"""The checks' own test: each check runs on a small tree with one planted fault and must fail
naming it, and passes on the same tree without it. Run by scripts/test.sh before the build.
Usage: test-checks.py [SCRIPTS_DIR] (default: this script's folder); --count prints, for each
check, how many planted faults it finds, and exits 0.
--build DIR (after the build) tests instead what needs the compiler: each planted snippet is
compiled with the compiler and flags the build gives a library above platform (DIR's
compile_commands.json); an opening of a file by name must be found in the object by
`check-opens.py --objects`, and a box, a running of pending events or a signal's handler by
`check-boxes.py --objects`, a conversion the flags refuse must not compile, and neither must a
number or a bool worked out from one stored into a yes/no value of core/state.h (its deleted
constructor refuses a number, its constructor for constants a bool known only at run time)."""
import concurrent.futures
import importlib.util
import json
import os
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile

here = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 and not sys.argv[1].startswith("-")
                    else pathlib.Path(__file__).resolve().parent)
counting = "--count" in sys.argv
# Plants checked side by side: one a core this process may run on (taskset's cores, not the
# machine's); more would only crowd them.
JOBS = int(os.environ.get("CHECK_JOBS", len(os.sched_getaffinity(0))))

STATE_H = """#pragma once
namespace core {
enum class Effect : short { FromTop, None };
Effect EffectOfNumber(int number);
struct ShowSettings {
  // Owner: core/.
  short RepeatOff = 0;
  Effect Shown = Effect::None;
  OnOff Fixed = false;
  // Owner: engine/.
  short DisplayEffectSpeed = 0;
};
struct SoundState {
  // Owner: core/.
  QString CdReply;
};
ShowSettings& Settings();
SoundState& Sound();
}  // namespace core
"""
CHOOSE_H = "#pragma once\nnamespace core {\nvoid Choose(int menu, short& value, int index);\n}\n"

# (check, name, {path: text}) of each planted fault; a check's tree also holds the files
# above. A name is also the line the check must report.
LAYERS = [
    ("layers", "quoted include", {"sound/a.cpp": '#include "engine/b.h"\n'}),
    ("layers", "angled include", {"sound/a.cpp": "#include <engine/b.h>\n"}),
    ("layers", "relative include", {"sound/a.cpp": '#include "../engine/b.h"\n'}),
    ("layers", "relative include from a subfolder",
     {"sound/deep/a.cpp": '#include "../../macro/b.h"\n'}),
    ("layers", "include climbing out of its own folder",
     {"sound/a.cpp": '#include "sound/../engine/b.h"\n'}),
    ("layers", "include climbing to its own layer", {"sound/a.cpp": '#include "../sound/s.h"\n'}),
]
W = '#include "core/state.h"\n#include "core/choose.h"\nnamespace sound {\nvoid F() {\n'
OWNERS = [
    ("layers", "assignment", {"sound/w.cpp": W + "  core::Settings().RepeatOff = 1;\n}\n}\n"}),
    ("layers", "reference", {"sound/w.cpp": W + "  QString& b = core::Sound().CdReply;\n"
                             "  b = QString();\n}\n}\n"}),
    ("layers", "pointer to the value", {"sound/w.cpp": W + "  short* p = &core::Settings()"
                                        ".RepeatOff;\n  *p = 1;\n}\n}\n"}),
    ("layers", "pointer to the struct", {"sound/w.cpp": W + "  core::ShowSettings* s = "
                                         "&core::Settings();\n  s->RepeatOff = 1;\n}\n}\n"}),
    ("layers", "whole struct", {"sound/w.cpp": W + "  core::Settings() = core::ShowSettings{};"
                                "\n}\n}\n"}),
    ("layers", "const_cast", {"sound/w.cpp": W + "  const core::ShowSettings& s = "
                              "core::Settings();\n  const_cast<short&>(s.RepeatOff) = 1;\n}\n}\n"}),
    ("layers", "reference parameter", {"sound/w.cpp": W + "  core::Choose(0, core::Settings()"
                                       ".RepeatOff, 1);\n}\n}\n"}),
    ("layers", "reference parameter over two lines",
     {"sound/w.cpp": W + "  core::Choose(0,\n               core::Settings().RepeatOff, 1);\n"
      "}\n}\n"}),
    ("layers", "engine's value from macro",
     {"macro/w.cpp": W.replace("sound", "macro") + "  core::Choose(0, core::Settings()"
      ".DisplayEffectSpeed, 1);\n}\n}\n"}),
]
E = "}\n}\n"
# Conversions of a number into a typed value outside the readers (core/state.*), in the
# owner's own folder.
C2 = W.replace("sound", "core")
OWNERS += [("layers", name, {"core/v.cpp": C2 + body + E}) for name, body in [
    ("number cast to an enum of the state", "  core::Settings().Shown = static_cast<core::Effect>(v);\n"),
    ("number cast to an enum of the state, C's cast", "  core::Effect e = (core::Effect)v;\n"),
    ("number made an enum of the state", "  auto e = core::Effect(v);\n"),
    ("yes/no value of the state compared with a number",
     "  if (core::Settings().Fixed == 1) v = 2;\n"),
    ("yes/no value of the state given a number", "  core::Settings().Fixed = 1;\n"),
    ("yes/no value of the state compared with a number over two lines",
     "  if (core::Settings().Fixed\n      != 0) v = 2;\n"),
    ("number cast to an enum of the state through an alias",
     "  using Shown = core::Effect;\n  core::Settings().Shown = static_cast<Shown>(v);\n"),
    ("number cast to an enum of the state through a typedef",
     "  typedef core::Effect Shown;\n  core::Settings().Shown = Shown(v);\n"),
    ("number cast to an enum of the state through decltype",
     "  core::Settings().Shown = static_cast<decltype(core::Settings().Shown)>(v);\n"),
    ("number made an enum of the state through decltype",
     "  core::Settings().Shown = decltype(core::Effect::None)(v);\n"),
    ("number cast to an enum of the state through a type trait",
     "  core::Settings().Shown = static_cast<std::remove_cvref_t<core::Effect>>(v);\n"),
    ("number's bytes taken for a yes/no value",
     "  core::Settings().Fixed = std::bit_cast<core::OnOff>(static_cast<char>(v));\n"),
    ("number cast to an enum of the state by a template",
     "}\ntemplate <class T>\nT Of(int v) {\n  return static_cast<T>(v);\n}\nvoid G(short v) {\n"
     "  core::Settings().Shown = Of<core::Effect>(v);\n"),
    ("number cast to an enum of the state by a deduced template",
     "}\ntemplate <typename Mode>\nvoid Take(Mode& m, int v) {\n  m = (Mode)v;\n}\n"
     "void G(short v) {\n  Take(core::Settings().Shown, v);\n"),
    ("number compared made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(v == 1);\n"),
    ("number compared over two lines made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(\n      0 != v);\n"),
    ("number made a condition of a yes/no value by !!",
     "  core::Settings().Fixed = core::OnOff::When(!!v);\n"),
    ("number cast to bool made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(static_cast<bool>(v));\n"),
    ("number made bool functionally, a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(bool(v));\n"),
    ("number given to a helper returning bool, a condition of a yes/no value",
     "}\nbool IsOne(short v) {\n  return v == 1;\n}\nvoid G(short v) {\n"
     "  core::Settings().Fixed = core::OnOff::When(IsOne(v));\n"),
    ("number given to a lambda returning bool, a condition of a yes/no value",
     "  auto yes = [](int n) -> bool { return n == 0; };\n"
     "  core::Settings().Fixed = core::OnOff::When(yes(v));\n"),
    ("number negated made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(!v);\n"),
    ("number ordered made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(v > 0);\n"),
    ("number ordered unspaced made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(v>=1);\n"),
    ("number ordered after a literal made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(0 < v);\n"),
    ("number compared with a named constant made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(v == kYes);\n"),
    ("named constant compared with a number made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(core::kYes != v);\n"),
    ("number compared by std made a condition of a yes/no value",
     "  core::Settings().Fixed = core::OnOff::When(std::cmp_less(v, 1));\n"),
    ("number made a bool of its own name, a condition of a yes/no value",
     "  const bool positive = v > 0;\n  core::Settings().Fixed = core::OnOff::When(positive);\n"),
    ("number made a bool in braces, a condition of a yes/no value",
     "  bool yes{v == kYes};\n  core::Settings().Fixed = core::OnOff::When(yes);\n"),
]]
# A yes/no value of the state declared a plain bool, which the compiler lets take any number.
OWNERS += [("layers", "yes/no value of the state declared bool",
            {"core/state.h": STATE_H.replace("OnOff Fixed", "bool Fixed")})]
# Writes through a way the assignment does not show: each is also a planted fault.
OWNERS += [("layers", name, {"sound/w.cpp": W + body + E}) for name, body in [
    ("helper returning a reference to the value",
     "}\nshort& Repeat() {\n  return core::Settings().RepeatOff;\n}\nvoid G() {\n"
     "  Repeat() = 1;\n"),
    ("helper returning a reference to the struct",
     "}\ncore::ShowSettings& Show() {\n  return core::Settings();\n}\nvoid G() {\n"
     "  Show().RepeatOff = 1;\n"),
    ("lambda returning a reference",
     "  auto r = []() -> short& { return core::Settings().RepeatOff; };\n  r() = 1;\n"),
    ("lambda capture by reference",
     "  auto l = [&r = core::Settings().RepeatOff] { r = 1; };\n  l();\n"),
    ("lambda capture of the struct by reference",
     "  auto l = [v = 0, &s = core::Settings()] { s.RepeatOff = v; };\n  l();\n"),
    ("std::ref", "  auto w = std::ref(core::Settings().RepeatOff);\n  w.get() = 1;\n"),
    ("std::ref of the struct",
     "  auto w = std::ref(core::Settings());\n  w.get().RepeatOff = 1;\n"),
    ("std::addressof", "  short* p = std::addressof(core::Settings().RepeatOff);\n  *p = 1;\n"),
    ("auto&& to the value", "  auto&& r = core::Settings().RepeatOff;\n  r = 1;\n"),
    ("auto&& to the struct", "  auto&& s = core::Settings();\n  s.RepeatOff = 1;\n"),
    ("brace-initialised reference", "  short& r{core::Settings().RepeatOff};\n  r = 1;\n"),
    ("brace-initialised reference to the struct",
     "  core::ShowSettings& s{core::Settings()};\n  s.RepeatOff = 1;\n"),
    ("paren-initialised reference", "  short& r(core::Settings().RepeatOff);\n  r = 1;\n"),
    ("paren-initialised reference to the struct",
     "  auto& s(core::Settings());\n  s.RepeatOff = 1;\n"),
    ("std::tie", "  std::tie(core::Settings().RepeatOff, v) = std::make_tuple(1, 2);\n"),
    ("std::ranges::swap", "  std::ranges::swap(core::Settings().RepeatOff, v);\n"),
    ("std::swap, second argument", "  std::swap(v, core::Settings().RepeatOff);\n"),
    ("structured binding", "  auto& [a, b] = core::Settings();\n  a = 1;\n"),
    ("named lambda taking a reference",
     "  auto set = [](short& v) { v = 1; };\n  set(core::Settings().RepeatOff);\n"),
    ("lambda taking a reference, called at once",
     "  [](short& v) {\n    v = 1;\n  }(core::Settings().RepeatOff);\n"),
    ("reference bound over two lines",
     "  short& r =\n      core::Settings().RepeatOff;\n  r = 1;\n"),
    ("std::invoke", "  std::invoke([](short& v) { v = 1; }, core::Settings().RepeatOff);\n"),
    ("assignment over two lines", "  core::Settings().RepeatOff\n      = 1;\n"),
    ("assignment over two lines, the field on the second",
     "  core::Settings()\n      .RepeatOff += 1;\n"),
]]
NAMES = [("names", name, {"core/n.cpp": f"int {name} = 0;\n"}) for name in
         ["Form3", "Image1", "Drive1", "Dir1", "File1", "HScroll1", "Calendar1", "Lead1",
          "f1", "f4", "KeepPlayer" "2Running", "PlayLinkedWavOnPlayer" "2", "check1_",
          "set_cal", "Command7_Click", "Do" "Events", "Start" "Gdiplus", "Mci" "Return",
          "kMci" "ReturnLength", "OLE" "DragDrop", "SetOLE" "DropMode", "CopyFile" "A",
          "Search" "WindowsDir", "v" "b", "v" "bDefaultButton2", "Main" "Hwnd", "h" "wnd",
          "By" "Val", "kSnd" "Loop",
          # The families: designer types and prefixes, form locals, the other runtime's
          # conversions, handles and calls, a player's number.
          "CI" "nt", "CL" "ng", "CS" "tr", "f" "2", "f" "3", "fr" "m1", "Sha" "pe1", "Li" "ne1",
          "CommonDia" "log1", "cm" "dOK", "tx" "tName", "ls" "tFiles", "h" "DC", "HW" "ND",
          "snd" "PlaySound", "Pla" "yer2Volume", "fr" "mMain"]]
L = '#include "platform/program_error.h"\nvoid F() {\n'
SWALLOWED = [
    ("swallowed", "label given twice",
     {"core/s.cpp": L + '  TryStep(SwallowLabel{"read"}, [] {});\n'
      '  TryStep(SwallowLabel{"read"}, [] {});\n}\n'}),
    ("swallowed", "a label that is no plain text",
     {"core/s.cpp": L + "  TryStep(SwallowLabel{name}, [] {});\n}\n"}),
    ("swallowed", "a place named by its line",
     {"tests/swallowed_expected.txt": "# list\nA.B core/s.cpp:3 5\n"}),
    ("swallowed", "a label the file does not give",
     {"tests/swallowed_expected.txt": "# list\nA.B core/s.cpp#write 5\n"}),
]
O = "void Read(const QString& path, const char* name) {\n"
OPENS = [("opens", what, {"sound/o.cpp": O + body + "}\n"}) for what, body in [
    ("QFile open", "  QFile file(path);\n  file.open(QIODevice::ReadOnly);\n"),
    ("QFile open through a pointer",
     "  auto file = std::make_unique<QFile>(path);\n  file->open(QIODevice::ReadOnly);\n"),
    ("C++ stream", "  std::ifstream in(name);\n"),
    ("output stream", "  std::ofstream out(name);\n"),
    ("fopen", '  FILE* f = fopen(name, "rb");\n'),
    ("std::fopen", '  std::FILE* f = std::fopen(name, "rb");\n'),
    ("system call", "  int fd = ::open(name, O_RDONLY);\n"),
    ("bare system call", "  int fd = open(name, O_RDONLY);\n"),
    ("openat", "  int fd = openat(AT_FDCWD, name, O_RDONLY);\n"),
    ("image reader of a name", "  QImageReader reader(path);\n"),
    ("image reader's format of a name", "  QImageReader::imageFormat(path);\n"),
    ("picture made from a name", "  QImage image(path);\n"),
    ("pixmap made from a name", "  QPixmap pixmap{path};\n"),
    ("picture loaded", "  QImage image;\n  image.load(path);\n"),
    ("file copied", "  QFile::copy(path, path + \".bak\");\n"),
    ("media player given a name", "  player->setSource(QUrl::fromLocalFile(path));\n"),
    ("playbin given a name", '  g_object_set(pipeline, "uri", name, nullptr);\n'),
    ("file source given a name", '  g_object_set(src,\n               "location", name, nullptr);\n'),
    ("ImageMagick read", "  Magick::Image image;\n  image.read(name);\n"),
    ("libtiff", '  TIFF* tif = TIFFOpen(name, "r");\n'),
    ("libtiff with options", '  TIFF* tif = TIFFOpenExt(name, "r", options);\n'),
    ("a QFile beside a QSaveFile of the same name",
     "  {\n    QSaveFile file(path);\n    file.open(QIODevice::WriteOnly);\n  }\n"
     "  QFile file(path);\n  file.open(QIODevice::ReadOnly);\n"),
]] + [("opens", "an allowed place that is gone",
       {"platform/processlock.cpp": "int Lock() { return 0; }\n"})]
# Writes of the program's own files past their gate, core's SaveListFile.
SETTINGS_CPP = ("QString SettingsFilePath() { return AppDataFolder() + QLatin1String(kSettingsFileName); }\n"
                "bool SaveSettingsFile() { return SaveListFile(SettingsFilePath(), WriteLines); }\n"
                "void ReadSettingsFile() {\n  const QString path = SettingsFilePath();\n"
                "  platform::TextFile file(path, platform::FileMode::Input);\n")
S = "void Keep(const QString& folder, const QString& other, QString* why) {\n"
SAVES = [("saves", what, {"sound/p.cpp": S + body + "}\n"}) for what, body in [
    ("text file written directly",
     "  platform::TextFile f(core::SettingsFilePath(), platform::FileMode::Output);\n"),
    ("text file appended to over two lines",
     "  platform::TextFile f(core::SoundListFilePath(),\n"
     "                       platform::FileMode::Append);\n"),
    ("QSaveFile", "  QSaveFile s(core::SoundListFilePath());\n  s.open(QIODevice::WriteOnly);\n"),
    ("copied over", "  platform::CopyFileReplacing(other, core::SettingsFilePath(), why);\n"),
    ("removed", "  QFile::remove(core::SettingsFilePath());\n"),
    ("C++ stream", "  std::ofstream out(core::SettingsFilePath().toStdString());\n"),
    ("the path handed to a helper", "  WriteAll(core::SettingsFilePath());\n"),
    ("the name spelled with /./",
     '  platform::TextFile f(folder + "/./autstart.dat", platform::FileMode::Output);\n'),
    ("the name spelled with //", '  QSaveFile s(folder + "//wavlist.dat");\n'),
    ("the name joined again from its constant",
     "  QSaveFile s(core::AppDataFolder() + QLatin1String(core::kSoundListFileName));\n"),
]] + [
    ("saves", "a writer beside the reader's path",
     {"core/settings_file.cpp": SETTINGS_CPP +
      "  platform::TextFile out(path, platform::FileMode::Output);\n}\n"}),
    ("saves", "the gate's call given a path of its own",
     {"core/settings_file.cpp": SETTINGS_CPP + "}\nvoid Again(const QString& f) {\n"
      "  SaveListFile(f + \"/./autstart.dat\", WriteLines);\n}\n"}),
    ("saves", "an allowed place that is gone",
     {"core/settings_file.cpp": SETTINGS_CPP.replace("const QString path = SettingsFilePath();",
                                                     "const QString path = Path();") + "}\n"}),
]
# Handlers that swallow an error without a label and a log.
C = '#include "platform/program_error.h"\nvoid G() {\n  try {\n    F();\n  } '
SWALLOWED += [("swallowed", name, {"core/c.cpp": C + body + "\n}\n"}) for name, body in [
    ("bare catch of any error", "catch (...) {\n  }"),
    ("catch that only returns", "catch (...) {\n    return 1;\n  }"),
    ("catch with only a comment", "catch (const platform::ProgramError&) {\n    // gone\n  }"),
    ("catch of std's error", "catch (const std::bad_alloc&) {\n    n = 0;\n  }"),
    ("catch logged without a label",
     "catch (const std::exception& e) {\n    platform::LogSwallowed(\"x\", e);\n  }"),
    ("catch whose inner handler hands on",
     "catch (const std::exception&) {\n    try {\n      F();\n    } catch (...) {\n"
     "      throw;\n    }\n  }"),
]]
# The same trees without a fault, and what a check must let be.
CLEAN = {
    "cmake/layers.txt": (here.parent / "cmake" / "layers.txt").read_text(encoding="utf-8"),
    "core/state.h": STATE_H, "core/choose.h": CHOOSE_H,
    "engine/b.h": "#pragma once\n", "macro/b.h": "#pragma once\n",
    "engine/e.cpp": '#include "sound/s.h"\n#include <vector>\n#include "b.h"\n'
                    "void G() { core::Settings().DisplayEffectSpeed = 1; }\n",
    "core/v.cpp": W.replace("sound", "core") + "  core::Settings().Shown = core::EffectOfNumber(v);\n"
                  "  core::Settings().Fixed = core::OnOff::When(core::Settings().Shown == "
                  "core::Effect::None);\n  core::Effect e = core::Effect{};\n"
                  "  core::Settings().Fixed = !core::OnOff::When(list.isEmpty());\n"
                  "  const bool fixed = core::Settings().Fixed;\n"
                  "  core::Settings().Fixed = core::OnOff::When(fixed);\n"
                  "  core::Settings().Fixed = core::OnOff::When(kind != core::Effect::None &&\n"
                  "                                             name == QStringLiteral(\"k\"));\n"
                  "  std::vector<core::Effect> shown(2);\n  (void)static_cast<int>(e);\n"
                  "  (void)static_cast<std::underlying_type_t<core::Effect>>(e);\n"
                  "  (void)static_cast<int>(core::Settings().Shown);\n"
                  "  Effect (*of)(int) = core::EffectOfNumber;\n"
                  "  if (core::Settings().Fixed == true) v = static_cast<short>(e);\n}\n}\n",
    "sound/s.h": "#pragma once\n",
    "sound/r.cpp": W + "  const QString& b = core::Sound().CdReply;\n"
                   "  const core::ShowSettings& s = core::Settings();\n"
                   "  auto l = [&s] { return s.RepeatOff; };\n"
                   "  const short& c =\n      core::Settings().RepeatOff;\n"
                   "  auto get = [](const short& v) { return v; };\n"
                   "  get(core::Settings().RepeatOff);\n"
                   "  [](short v) { return v; }(core::Settings().RepeatOff);\n"
                   "  std::invoke([](short v) { return v; }, v);\n"
                   "  bool same = core::Settings().RepeatOff\n      == 1;\n"
                   "  short v = core::Settings().RepeatOff;\n}\n}\n",
    "core/q.cpp": 'const char* k = "menu1";  // a macro keyword\nint myImage1 = 0;\n'
                  "std::optional<int> picButtons, commandLineMode, f2a;\n",
    "scripts/x.sh": "cut -d' ' -f1-3 /proc/loadavg\n",
    "core/s.cpp": L + '  TryStep(SwallowLabel{"read"}, [] {});\n  TryStep([] {});\n}\n',
    "core/h.cpp": C + "catch (const LeaveRun&) {\n    Close();\n  }\n  try {\n    F();\n  } "
                  "catch (const std::exception& e) {\n    if (e.what()) throw;\n  } catch (...) {\n"
                  "    kept = std::current_exception();\n  }\n  try {\n    F();\n  } catch "
                  "(const platform::ProgramError& e) {\n    platform::LogSwallowed(platform::"
                  "SwallowLabel{\"step\"}, \"step\", e);\n  } catch (...) {\n    platform::"
                  "LogSwallowed(platform::SwallowLabel{\"any\"}, \"any\");\n  }\n  try {\n"
                  "    F();\n  } catch (const std::exception& e) {\n    qCWarning(lc) << e.what();"
                  "\n  }\n  const char* t = \"catch (...) {}\";  // catch (...) {}\n}\n",
    "tests/swallowed_expected.txt": "# list\nA.B core/s.cpp#read 5\n",
    "core/settings_file.h": 'inline constexpr char kSettingsFileName[] = "autstart.dat";\n'
                            "QString SettingsFilePath();\n",
    "core/soundlist_file.h": 'inline constexpr char kSoundListFileName[] = "wavlist.dat";\n'
                             "QString SoundListFilePath();\n",
    "core/settings_file.cpp": SETTINGS_CPP + "}\n",
    "core/soundlist_file.cpp": "QString SoundListFilePath() { return AppDataFolder() + "
                               "QLatin1String(kSoundListFileName); }\nvoid Read() {\n"
                               "  const QString path = SoundListFilePath();\n}\n",
    "core/list_file.cpp": "bool SaveListFile(const QString& path, const Lines& lines) {\n"
                          "  platform::CopyFileReplacing(path, path + \".damaged\", nullptr);\n"
                          "  platform::TextFile file(path, platform::FileMode::Output);\n}\n",
    "sound/q.cpp": "void SaveSounds() {\n  core::SaveListFile(core::SoundListFilePath(), Lines);\n}\n",
    "platform/readguard.cpp": 'int OpenRegular(const char* name) { return ::open(name, 0); }\n',
    "core/w.cpp": "// fopen(name) and QFile::open in a comment\n"
                  "QImage Scaled(const QImage& image, int width);\n"
                  "QIcon FolderIcon(bool open);\n"
                  'const char* kHint = "file.open( in a text";\n'
                  "bool Save(const QString& path, const QByteArray& bytes) {\n"
                  "  QSaveFile file(path);\n  if (!file.open(QIODevice::WriteOnly)) return false;\n"
                  "  auto out = std::make_unique<QSaveFile>(path);\n  out->open(QIODevice::WriteOnly);\n"
                  "  QBuffer buffer;\n  buffer.open(QIODevice::ReadWrite);\n"
                  "  QTemporaryFile probe(path + \"XXXXXX\");\n  probe.open();\n"
                  "  QImageReader reader(&buffer);\n  QImage copy = QImage();\n"
                  '  QPixmap icon(":/icons/a.png");\n  return file.commit();\n}\n',
}
COMMANDS = {
    "layers": ["python3", "scripts/check-layers.py"],
    "names": ["python3", "scripts/check-names.py"],
    "swallowed": ["python3", "scripts/check-swallowed.py"],
    "opens": ["python3", "scripts/check-opens.py"],
    "saves": ["python3", "scripts/check-saves.py"],
}


def plant(root, files):
    """Writes the clean tree with `files` laid over it."""
    for path, text in {**CLEAN, **files}.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text(text, encoding="utf-8")


def run(check, files):
    """The check's exit code and output on the clean tree with `files` laid over it."""
    with tempfile.TemporaryDirectory() as d:
        root = pathlib.Path(d)
        plant(root, files)
        (root / "scripts").mkdir(exist_ok=True)
        for script in ("layers.py", "check-layers.py", "state_writers.py", "check-names.py",
                       "check-swallowed.py", "check-opens.py", "check-saves.py", "linked.py"):
            if (here / script).exists():
                shutil.copy(here / script, root / "scripts" / script)
        subprocess.run(["git", "init", "-q"], cwd=root, check=True)
        subprocess.run(["git", "add", "-A"], cwd=root, check=True)
        if not (root / COMMANDS[check][1]).exists():
            return 0, "(no such check)"
        r = subprocess.run(COMMANDS[check], cwd=root, capture_output=True, text=True)
        return r.returncode, r.stdout + r.stderr


# The forms of an upward include that a compiler given the whole tree as include root
# accepts: the quick check names each, and the layer's own include root
# (cmake/layer_roots.cmake) makes each a compile error. The same file in the layer it names
# compiles.
UPWARD = [
    ("from the folder", '#include "./engine/b.h"\n'),
    ("through a macro", '#define B "engine/b.h"\n#include B\n'),
    ("after a comment", '/**/ #include "engine/b.h"\n'),
    ("by #import", '#import "engine/b.h"\n'),
]


def compiles(root, layer, path):
    """The compiler's exit code and output for `path`, built as the layer's library is: against
    the layer's include root, made by the build's own script."""
    spec = importlib.util.spec_from_file_location("layers", here / "layers.py")
    layers = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(layers)
    roots = root / "layers"
    subprocess.run(["cmake", f"-DSOURCE={root}", f"-DOUT={roots}",
                    f"-DLAYERS={';'.join(layers.layers(root))}", "-P",
                    str(here.parent / "cmake" / "layer_roots.cmake")], check=True)
    r = subprocess.run([os.environ.get("CXX", "c++"), "-std=c++20", "-fsyntax-only",
                        f"-I{roots / layer}", path], cwd=root, capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def include_roots():
    """(faults found, faults planted, failures) of the upward includes: each must fail both
    the quick check and the compiler."""
    found, failures = 0, []
    for name, text in UPWARD:
        code, out = run("layers", {"sound/a.cpp": text})
        with tempfile.TemporaryDirectory() as d:
            root = pathlib.Path(d)
            plant(root, {"sound/a.cpp": text, "engine/a.cpp": text})
            built, built_out = compiles(root, "sound", "sound/a.cpp")
            own, own_out = compiles(root, "engine", "engine/a.cpp")
        if own != 0:
            failures.append(f"include root: engine/ does not compile its own include "
                            f"{name}:\n{own_out}")
        if code != 0 and "sound/a.cpp" in out and built != 0 and "engine/b.h" in built_out:
            found += 1
        else:
            failures.append(f"include root: an upward include {name} passes:\n{out}"
                            f"{built_out}")
    return found, len(UPWARD), failures


# Openings of a file by name that the objects show, each compiled alone: (name, headers,
# pkg-config packages, body of `void Planted(const QString& p, const QStringList& list,
# const char* name)`).
LINKED_OPENS = [
    ("picture made from a joined name", ["QImage"], [],
     '  QImage img(p + "/" + p);\n  (void)img;\n'),
    ("picture made from a name and a format", ["QImage"], [],
     '  (void)QImage(p, "PNG");\n'),
    ("image reader given a name later", ["QImageReader"], [],
     "  QImageReader r;\n  r.setFileName(p);\n"),
    ("pixmap made from a list's name", ["QPixmap"], [], "  (void)QPixmap(list.at(0));\n"),
    ("ImageMagick picture made from a name", ["Magick++.h"], ["Magick++"],
     "  Magick::Image img(name);\n  (void)img;\n"),
    ("ImageMagick under using namespace", ["Magick++.h"], ["Magick++"],
     "  using namespace Magick;\n  Image img;\n  img.read(name);\n"),
    ("settings file of a name", ["QSettings"], [],
     "  QSettings s(p, QSettings::IniFormat);\n  (void)s;\n"),
    ("movie given a name later", ["QMovie"], [], "  QMovie m;\n  m.setFileName(p);\n"),
    ("libjpeg-turbo's loader", ["turbojpeg.h"], ["libturbojpeg"],
     "  int w = 0, h = 0, f = TJPF_RGB;\n  tjFree(tjLoadImage(name, &w, 1, &h, &f, 0));\n"),
    ("GStreamer file source", ["gst/gst.h"], ["gstreamer-1.0"],
     '  GstElement* src = gst_element_factory_make("filesrc", nullptr);\n'
     '  (void)src;\n'),
    ("file copied by std::filesystem", ["filesystem"], [],
     "  std::filesystem::copy_file(name, std::string(name) + \".bak\");\n"),
    ("font file added", ["QFontDatabase"], [], "  QFontDatabase::addApplicationFont(p);\n"),
    ("open() over two lines", ["fcntl.h"], [], "  int fd = ::open(\n      name, O_RDONLY);\n"
     "  (void)fd;\n"),
    ("QFile open", ["QFile"], [], "  QFile f(p);\n  (void)f.open(QIODevice::ReadOnly);\n"),
    ("C++ stream", ["fstream"], [], "  std::ifstream in(name);\n"),
    ("fopen", ["cstdio"], [], '  std::fclose(std::fopen(name, "rb"));\n'),
    ("picture loaded", ["QImage"], [], "  QImage img;\n  (void)img.load(p);\n"),
    ("file copied", ["QFile"], [], '  QFile::copy(p, p + ".bak");\n'),
    ("libtiff", ["tiffio.h"], ["libtiff-4"], '  TIFFClose(TIFFOpen(name, "r"));\n'),
    ("libtiff with options", ["tiffio.h"], ["libtiff-4"],
     '  TIFFClose(TIFFOpenExt(name, "r", nullptr));\n'),
    ("a QFile beside a QSaveFile of the same name", ["QFile", "QSaveFile"], [],
     "  {\n    QSaveFile s(p);\n    (void)s.open(QIODevice::WriteOnly);\n  }\n"
     "  QFile f(p);\n  (void)f.open(QIODevice::ReadOnly);\n"),
]
# Each opening is planted above platform, and in a new source of platform, which links only
# what check-opens.py's LINKED_ALLOWED gives it; and one in app/, whose batched object the
# build keeps under a folder of no layer. (as source, where).
OPENS_AS = [("sound/planted.cpp", "above platform"), ("platform/new_decoder.cpp",
            "in a new source of platform"), ("app/main.cpp", "in the program's own folder")]
# What a source of platform may link, it links in its own place only: (source it is compiled
# as, headers, packages, body); the first of each pair passes, the second fails.
OPENS_PLACED = [
    ("platform/imaging.cpp", "platform/imaging_raster.cpp", ["QImageReader"], [],
     "  QImageReader r(p);\n  (void)r.size();\n"),
    ("platform/modules/tiff_module.cpp", "platform/imaging_tiff.cpp", ["tiffio.h"],
     ["libtiff-4"], '  TIFFClose(TIFFOpen(name, "r"));\n'),
]
# Boxes and event loops of their own, which hold the program's end until its alarm: each
# shape is planted above platform and in a new source of platform, and must be found in the
# object by check-boxes.py (header, body of the same Planted()).
BOX_HEADERS = ["QMessageBox", "QDialog", "QInputDialog", "QFileDialog", "QEventLoop", "QTimer",
               "QMenu", "QDrag", "QProgressDialog", "QColorDialog", "QApplication", "QCursor"]
BOXES = [
    ("message box made and run", "  QMessageBox box;\n  box.setText(p);\n  box.exec();\n"),
    ("message box made with new, run by its base's exec()",
     "  QDialog* box = new QMessageBox(QMessageBox::Warning, p, p);\n  box->exec();\n"
     "  delete box;\n"),
    ("static message box", "  QMessageBox::warning(nullptr, p, p);\n"),
    ("static question", "  (void)QMessageBox::question(nullptr, p, p);\n"),
    ("about box", "  QMessageBox::about(nullptr, p, p);\n"),
    ("dialog of its own run", "  QDialog d;\n  d.exec();\n"),
    ("dialog of its own run through a pointer", "  QDialog* d = new QDialog;\n  d->open();\n"
     "  d->exec();\n  delete d;\n"),
    ("input box", "  (void)QInputDialog::getText(nullptr, p, p);\n"),
    ("number box", "  (void)QInputDialog::getInt(nullptr, p, p);\n"),
    ("file chooser", "  (void)QFileDialog::getOpenFileName(nullptr, p);\n"),
    ("folder chooser", "  (void)QFileDialog::getExistingDirectory(nullptr, p);\n"),
    ("colour chooser", "  (void)QColorDialog::getColor();\n"),
    ("nested event loop", "  QEventLoop loop;\n  QTimer::singleShot(0, &loop, &QEventLoop::quit);\n"
     "  loop.exec();\n"),
    ("menu run", "  QMenu m;\n  m.addAction(p);\n  (void)m.exec(QCursor::pos());\n"),
    ("drag run", "  QDrag* drag = new QDrag(nullptr);\n  (void)drag->exec();\n"),
    ("progress box", "  QProgressDialog d(p, p, 0, 10);\n  d.setValue(5);\n"),
    ("the application's loop run again", "  (void)QApplication::exec();\n"),
    ("box reached through a helper",
     "  struct Ask {\n    static int Now(const QString& t) {\n"
     "      return QMessageBox::critical(nullptr, t, t);\n    }\n  };\n  (void)Ask::Now(p);\n"),
    ("box reached through a lambda",
     "  auto ask = [&] { QMessageBox::information(nullptr, p, p); };\n  ask();\n"),
    ("event loop reached through a lambda",
     "  auto wait = [] {\n    QEventLoop loop;\n    return loop.exec();\n  };\n  (void)wait();\n"),
]
BOXES_AS = [("engine/planted.cpp", "above platform"),
            ("platform/new_decoder.cpp", "in a new source of platform")]
# What the program may do with windows, menus and signals: none of it waits, or takes a
# signal from the program's end.
BOXES_CLEAN = ("  QWidget w;\n  w.setWindowModality(Qt::ApplicationModal);\n  w.show();\n"
               "  QMenu m;\n  m.popup(QCursor::pos());\n  platform::ProcessPendingEvents();\n"
               "  (void)qobject_cast<QDialog*>(&w);\n  sigset_t mask;\n  sigemptyset(&mask);\n"
               "  (void)::kill(::getpid(), 0);\n  (void)list;\n  (void)name;\n")
# The box's own place passes, and the application's loop in the program's entry.
BOXES_PLACED = [("platform/dialogs.cpp", "  QMessageBox box;\n  box.setText(p);\n  box.exec();\n"
                 "  (void)QInputDialog::getText(nullptr, p, p);\n  (void)list;\n  (void)name;\n"),
                ("platform/form.cpp", "  QEventLoop loop;\n  loop.exec();\n  (void)p;\n"
                 "  (void)list;\n  (void)name;\n"),
                ("app/main.cpp", "  (void)QApplication::exec();\n  (void)p;\n  (void)list;\n"
                 "  (void)name;\n")]
# Pending events run inside a handler by a loop of its own, which neither runs the program's
# end nor closes a modal window while the program ends: each is planted above platform and in
# a new source of platform ((name, headers, body of the same Planted())).
WAITS = [
    ("pending events run for a time", ["QCoreApplication"],
     "  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);\n"),
    ("pending events run by a loop object", ["QEventLoop"],
     "  QEventLoop loop;\n  (void)loop.processEvents();\n"),
    ("pending events run by the event dispatcher", ["QAbstractEventDispatcher"],
     "  (void)QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);\n"),
    ("the thread's event dispatcher reached", ["QThread", "QAbstractEventDispatcher"],
     "  (void)QThread::currentThread()->eventDispatcher()->processEvents({});\n"),
    # The exit's plant: a modal window waited by a loop of its own.
    ("a modal window waited with pending events run", ["QApplication", "QWidget"],
     "  QWidget w;\n  w.setWindowModality(Qt::ApplicationModal);\n  w.show();\n"
     "  while (w.isVisible()) qApp->processEvents();\n"),
]
# A signal's handler installed or changed, a signal taken another way, or the alarm set,
# outside the program's end (body of `void Planted()`, compiled without Qt).
SIGNAL_HEADERS = ["csignal", "signal.h", "unistd.h", "sys/time.h", "sys/signalfd.h"]
SIGNALS = [
    ("the default handler put back", "  (void)signal(SIGTERM, SIG_DFL);\n"),
    ("std::signal", "  (void)std::signal(SIGTERM, SIG_IGN);\n"),
    ("sigaction", "  struct sigaction a {};\n  a.sa_handler = SIG_DFL;\n"
     "  (void)::sigaction(SIGTERM, &a, nullptr);\n"),
    ("sigset", "  (void)sigset(SIGHUP, SIG_DFL);\n"),
    ("sysv_signal", "  (void)sysv_signal(SIGINT, SIG_DFL);\n"),
    ("sigignore", "  (void)sigignore(SIGTERM);\n"),
    ("siginterrupt", "  (void)siginterrupt(SIGTERM, 1);\n"),
    ("the alarm cancelled", "  (void)alarm(0);\n"),
    ("the alarm set by ualarm", "  (void)ualarm(0, 0);\n"),
    ("an interval timer", "  itimerval t {};\n  (void)setitimer(ITIMER_REAL, &t, nullptr);\n"),
    ("a signal taken as a file",
     "  sigset_t s;\n  sigemptyset(&s);\n  sigaddset(&s, SIGTERM);\n"
     "  (void)signalfd(-1, &s, 0);\n"),
    ("a signal waited for",
     "  sigset_t s;\n  sigemptyset(&s);\n  int n = 0;\n  (void)sigwait(&s, &n);\n"),
]
# What each allowed place may link it links in its own place only: (group, source it is
# compiled as, another source of platform, headers, body); the first of each pair passes,
# the second fails.
WAIT_AND_SIGNAL_PLACES = [
    ("waits (linked)", "platform/events.cpp", "platform/form.cpp", ["QCoreApplication"],
     "  QCoreApplication::processEvents(QEventLoop::AllEvents, 10);\n"
     "  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);\n"),
    ("signals (linked)", "platform/ending.cpp", "platform/events.cpp", SIGNAL_HEADERS,
     "  struct sigaction a {};\n  a.sa_handler = SIG_DFL;\n"
     "  (void)::sigaction(SIGTERM, &a, nullptr);\n  (void)alarm(10);\n"),
]
# What a library above platform may do with a name: none of it opens one.
LINKED_CLEAN = (["QFile", "QSaveFile", "QImage", "QFileInfo"], [],
                "  QFile f(p);\n  (void)QFile::exists(p);\n  QSaveFile s(p);\n"
                "  (void)s.open(QIODevice::WriteOnly);\n  (void)s.commit();\n"
                "  QImage img(4, 4, QImage::Format_RGB32);\n  (void)QFileInfo(p).size();\n"
                "  (void)list;\n  (void)name;\n")
# Conversions the build's flags refuse: (name, body of `int Planted(bool b, short s)`).
REFUSED = [
    ("bool compared with a number it cannot equal", "  return b == 2;\n"),
    ("bool compared with a negative number", "  return (s > 0) != -1;\n"),
    ("number shifted where a yes/no is wanted", "  if (s << 1) return 1;\n  return 0;\n"),
    ("yes/no of two numbers neither 0 nor 1", "  bool r = b ? 2 : 3;\n  return r;\n"),
]
REFUSED_CLEAN = "  return (b == true) + (s == 1) + (s != 0 ? 1 : 0);\n"
# Numbers that a yes/no value of the shared state refuses (core::OnOff): only the readers turn
# a number into yes or no. (name, body of `int Planted(bool b, short s, int n)`).
YES_NO_HEAD = ('#include "core/core_values.h"\n#include "core/state.h"\n'
               "int Planted(bool b, short s, int n) {\n")
YES_NO_REFUSED = [
    ("short variable stored into a yes/no setting", "  core::Settings().Repeat = s;\n"),
    ("int variable stored into a yes/no setting", "  core::Settings().TextOriginScreen = n;\n"),
    ("number literal stored into a yes/no setting", "  core::Settings().Repeat = 1;\n"),
    ("int passed where a yes/no value is made", "  core::OnOff on(n);\n  return on;\n"),
    ("int passed to a yes/no parameter",
     "  auto take = [](core::OnOff on) { return on; };\n  return take(n);\n"),
    ("yes/no settings given in braces from numbers",
     "  core::ShowSettings t{n, s};\n  return t.Repeat;\n"),
    ("enum value assigned to a yes/no setting",
     "  core::Settings().Repeat = core::Effect::Mosaic;\n"),
    ("unscoped enum value assigned to a yes/no setting",
     "  enum Answer { No, Yes };\n  core::Settings().Repeat = Yes;\n"),
    ("pointer stored into a yes/no setting", "  core::Settings().Repeat = &s;\n"),
    ("short stored through a reference to a yes/no setting",
     "  core::OnOff& r = core::Flags().ShowRunning;\n  r = s;\n"),
    ("fraction stored into a yes/no setting", "  core::Settings().WavSync = 0.5;\n"),
    # A bool worked out from a number at run time: only a constant bool is taken as it is.
    ("number compared stored into a yes/no setting",
     "  core::Settings().EffectSpeedFixed = n == 1;\n"),
    ("number negated twice stored into a yes/no setting", "  core::Settings().Repeat = !!n;\n"),
    ("number cast to bool stored into a yes/no setting",
     "  core::Settings().Repeat = static_cast<bool>(n);\n"),
    ("number made bool by a helper, stored into a yes/no setting",
     "  auto yes = [](int v) -> bool { return v == 0; };\n  core::Settings().Repeat = yes(n);\n"),
    ("number compared given to a yes/no setter", "  core::SetWavSync(s == 1);\n"),
    ("number compared given to a yes/no parameter",
     "  auto take = [](core::OnOff on) { return on; };\n  return take(n != 0);\n"),
    ("number chosen between yes and no", "  core::OnOff on = n ? true : false;\n  return on;\n"),
    ("number given as a condition", "  core::Settings().Repeat = core::OnOff::When(n);\n"),
    ("pointer given as a condition", "  core::Settings().Repeat = core::OnOff::When(&s);\n"),
    ("yes/no settings given in braces from compared numbers",
     "  core::ShowSettings t{n, s == 0};\n  return t.Repeat;\n"),
]
YES_NO_CLEAN = ("  core::ShowSettings& t = core::Settings();\n  t.Repeat = core::OnOff::When(b);\n"
                "  t.TextOriginScreen = core::OnOffOfNumber(s);\n  t.WavSync = !t.WavSync;\n"
                "  t.AutoStart = core::YesNoOfNumber(n);\n  t.ControlBox = t.AutoStart;\n"
                "  t.Borderless = core::NonZeroOfNumber(n);\n  core::SetWavSync(false);\n"
                "  core::OnOff on = true;\n  core::Flags().ShowRunning = core::OnOff::When(on && !b);\n"
                "  bool read = t.Repeat;\n  if (!t.Repeat || read) return 2;\n"
                "  return core::YesNoNumber(t.Repeat) + (t.Repeat == 1);\n")


def library_command(build: pathlib.Path):
    """The compile command (as a list, without its source, output and dependency file) and
    folder of a source of the lowest layer above platform. Its precompiled header stays: the
    snippets then parse Qt's headers in a third of the time."""
    spec = importlib.util.spec_from_file_location("layers", here / "layers.py")
    layers = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(layers)
    root = here.parent.resolve()
    layer = layers.layers(root)[1]
    for entry in json.loads((build / "compile_commands.json").read_text(encoding="utf-8")):
        if layers.layer_of_compile(entry, root, [layer]) == layer:
            words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
            kept, skip = [], 0
            for w in words:
                if skip:
                    skip -= 1
                elif w in ("-o", "-c", "-MT", "-MF"):
                    skip = 1
                elif w not in ("-MD", "-MMD"):
                    kept.append(w)
            return kept, entry["directory"]
    raise SystemExit(f"{build}/compile_commands.json names no source of {layer}/")


def compile_snippet(command, directory, text, packages, obj):
    """The compiler's exit code and output for `text` compiled into `obj`."""
    extra = shlex.split(subprocess.run(["pkg-config", "--cflags", *packages], check=True,
                                       capture_output=True, text=True).stdout) if packages else []
    src = obj.with_suffix(".cpp")
    src.write_text(text, encoding="utf-8")
    r = subprocess.run(command + extra + ["-c", str(src), "-o", str(obj)], cwd=directory,
                       capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def built_faults(build: pathlib.Path) -> int:
    """The planted faults that need the compiler (see the top), compiled side by side."""
    command, directory = library_command(build)
    failures, counts = [], {"opens (linked)": [0, 0], "boxes (linked)": [0, 0],
                            "waits (linked)": [0, 0], "signals (linked)": [0, 0], "flags": [0, 0],
                            "yes/no values": [0, 0]}
    checks = {"opens (linked)": "check-opens.py", "boxes (linked)": "check-boxes.py",
              "waits (linked)": "check-boxes.py", "signals (linked)": "check-boxes.py"}
    # What the check's report must say of a fault of each group.
    said = {"opens (linked)": "opens a file", "boxes (linked)": "a box or an event loop",
            "waits (linked)": "pending events run outside ProcessPendingEvents",
            "signals (linked)": "a signal's handler or the alarm"}
    head = "void Planted(const QString& p, const QStringList& list, const char* name) {\n"
    # (group, name, text, packages, [(name, source it is checked as, a fault?)]): each
    # snippet is compiled once, and an object's check is run as each source it names.
    jobs = []

    def linked_job(group, name, headers, packages, body, placed):
        text = "".join(f"#include <{h}>\n" for h in ["QString", "QStringList", *headers])
        jobs.append((group, name, text + head + body + "}\n", packages, placed))

    def plain_job(group, name, headers, body, placed):
        # Without Qt's headers, which take most of a small file's compile time.
        text = "".join(f"#include <{h}>\n" for h in headers)
        jobs.append((group, name, text + "void Planted() {\n" + body + "}\n", [], placed))

    for name, headers, packages, body in LINKED_OPENS:
        linked_job("opens (linked)", name, headers, packages, body,
                   [(f"{name} {where}", source, True) for source, where in OPENS_AS])
    linked_job("opens (linked)", "no opening", *LINKED_CLEAN,
               [(f"no opening {where}", source, False) for source, where in OPENS_AS])
    for own, other, headers, packages, body in OPENS_PLACED:
        linked_job("opens (linked)", own, headers, packages, body + "  (void)list;\n",
                   [(f"an opening allowed in {own}", own, False),
                    (f"the opening allowed in {own} in {other}", other, True)])
    for name, body in BOXES:
        linked_job("boxes (linked)", name, BOX_HEADERS, [], body,
                   [(f"{name} {where}", source, True) for source, where in BOXES_AS])
    linked_job("boxes (linked)", "no box", BOX_HEADERS + ["QWidget", "platform/events.h",
                                                          *SIGNAL_HEADERS], [], BOXES_CLEAN,
               [(f"no box {where}", source, False) for source, where in BOXES_AS])
    for name, headers, body in WAITS:
        linked_job("waits (linked)", name, headers, [], body,
                   [(f"{name} {where}", source, True) for source, where in BOXES_AS])
    for name, body in SIGNALS:
        plain_job("signals (linked)", name, SIGNAL_HEADERS, body,
                  [(f"{name} {where}", source, True) for source, where in BOXES_AS])
    for group, own, other, headers, body in WAIT_AND_SIGNAL_PLACES:
        job = linked_job if group == "waits (linked)" else \
            lambda g, n, h, _, b, pl: plain_job(g, n, h, b, pl)
        job(group, own, headers, [], body,
            [(f"what {own} may link, in its own place", own, False),
             (f"what {own} may link, in {other}", other, True)])
    for source, body in BOXES_PLACED:
        linked_job("boxes (linked)", source, BOX_HEADERS, [], body,
                   [(f"a box in its own place, {source}", source, False)])
    for name, body in REFUSED + [("no refused conversion", REFUSED_CLEAN)]:
        jobs.append(("flags", name, "int Planted(bool b, short s) {\n" + body + "}\n", [],
                     [(name, None, not name.startswith("no "))]))
    for name, body in YES_NO_REFUSED + [("no number made a yes/no value", YES_NO_CLEAN)]:
        jobs.append(("yes/no values", name, YES_NO_HEAD + body + "  return 0;\n}\n", [],
                     [(name, None, not name.startswith("no "))]))

    def compile_and_check(job, obj):
        group, _, text, packages, placed = job
        code, out = compile_snippet(command, directory, text, packages, obj)
        if code != 0 or group not in checks:
            return code, out, [None] * len(placed)
        return code, out, [subprocess.run([sys.executable, str(here / checks[group]),
                                           "--objects", "--as", source, str(obj)],
                                          capture_output=True, text=True)
                           for _, source, _ in placed]

    with tempfile.TemporaryDirectory() as d, \
            concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        objs = [pathlib.Path(d) / f"planted{i}.o" for i in range(len(jobs))]
        results = list(pool.map(compile_and_check, jobs, objs))
    for (group, _, _, _, placed), (code, out, runs) in zip(jobs, results):
        for (name, _, fault), r in zip(placed, runs):
            if fault:
                counts[group][1] += 1
            if group in ("flags", "yes/no values"):
                if not fault and code != 0:
                    failures.append(f"{group}: refuse a conversion they should let be:\n{out}")
                elif fault and code != 0 and (group == "flags" or any(
                        why in out for why in ("deleted", "not a constant expression",
                                               "not usable in a constant expression"))):
                    # A yes/no value refuses a number by its deleted constructor, and a bool
                    # worked out at run time by its constructor that takes constants only.
                    counts[group][0] += 1
                elif fault and not counting:
                    failures.append(f"{group}: a refused conversion compiles: {name}")
                continue
            if code != 0:
                failures.append(f"{group}: {name} does not compile:\n{out}")
                continue
            if not fault and r.returncode != 0:
                failures.append(f"{group}: fails on an object without a fault ({name}):\n"
                                f"{r.stdout}{r.stderr}")
            elif fault and r.returncode != 0 and "links" in r.stdout and said[group] in r.stdout:
                counts[group][0] += 1
            elif fault and not counting:
                failures.append(f"{group}: passes a planted fault: {name}\n{r.stdout}")
    if counting:
        for group, (found, planted) in counts.items():
            print(f"{group}: {found} of {planted} planted faults found")
        return 0
    if failures:
        print("\n".join(failures))
        return 1
    print(f"the objects' checks, the flags and the yes/no type fail on each of their "
          f"{sum(p for _, p in counts.values())} planted faults")
    return 0


def main() -> int:
    if "--build" in sys.argv:
        return built_faults(pathlib.Path(sys.argv[sys.argv.index("--build") + 1]).resolve())
    failures = []
    counts = {}
    for check in COMMANDS:
        code, out = run(check, {})
        if code != 0:
            failures.append(f"{check}: fails on the tree without a fault:\n{out}")
    plants = LAYERS + OWNERS + NAMES + SWALLOWED + OPENS + SAVES
    with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
        results = list(pool.map(lambda plant: run(plant[0], plant[2]), plants))
    for (check, name, files), (code, out) in zip(plants, results):
        group = {"layers": "owner" if (check, name, files) in OWNERS else "layer"}.get(
            check, check)
        counts.setdefault(group, [0, 0])[1] += 1
        named = any(path in out for path in files)
        if code != 0 and named:
            counts[group][0] += 1
        elif not counting:
            failures.append(f"{check}: passes a planted fault: {name}\n{out}")
    found, planted, more = include_roots()
    counts["include root"] = [found, planted]
    failures += more
    if counting:
        for group, (found, planted) in counts.items():
            print(f"{group}: {found} of {planted} planted faults found")
        return 0
    if failures:
        print("\n".join(failures))
        return 1
    print(f"every check fails on each of its {sum(p for _, p in counts.values())} planted faults")
    return 0


if __name__ == "__main__":
    sys.exit(main())
