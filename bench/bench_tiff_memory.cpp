// The real program's whole peak memory (VmHWM) while its show shows one large TIFF: 96
// megapixels (12000 x 8000) and 300 (20000 x 15000), RGB in every layout a writer gives them:
// strips of 16 rows (as ImageMagick writes them), one strip of every row, tiles of 256 x 256,
// and strips of 16 rows stored plane by plane; 8 bits a sample uncompressed, deflated and
// JPEG, 16 bits uncompressed and deflated. Each picture is the only slide of a full-screen
// show on a 1920 x 1080 virtual X server, in a fresh program; it counts as shown when the
// screen's centre has its colour. The reference, in the same run, is the same program
// showing a TIFF of one megapixel; the figures before, where known, are those of the build
// that read uncompressed tiles mapped (650 MiB and 971 MB).
//
//   target: peak < 400 MB (400,000 kB) for every picture shown; a picture the imaging control
//   refuses as unreadable from its header (a strip or tile of more stored bytes than a decode
//   may hold, docs/limits.md) is listed as such and not shown.
//
//   build/bench/bench_tiff_memory [96|300|all] [layout]
//     layout: part of a layout's name ("tiles", "16-zip", ...) to run those alone
// BENCH_DIR keeps the pictures between runs (made when missing: 300 megapixels of 16 bits
// are 1.8 GB); without it each is made in a temporary folder and removed once measured.
#include <tiffio.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/inputs.h"
#include "core/settings_file.h"
#include "core/state.h"
#include "platform/imaging.h"
#include "platform/program_error.h"
#include "tests/support/earlier_run.h"
#include "tests/support/timing.h"
#include "tests/support/virtual_display.h"

// Last: Xlib's macros (None, Bool, Status) would clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr int kScreenW = 1920;
constexpr int kScreenH = 1080;
constexpr long long kTargetKb = 400 * 1000;
// The picture's mean colour: what the show's reduction of it gives.
constexpr int kRed = 180, kGreen = 90, kBlue = 40;

struct Layout {
  const char* name;
  int bits;
  int compression;
  int rowsPerStrip;  // 0: tiles of 256 x 256; -1: one strip
  bool planes;
};

const Layout kLayouts[] = {
    {"strips-8-none", 8, COMPRESSION_NONE, 16, false},
    {"strips-8-zip", 8, COMPRESSION_ADOBE_DEFLATE, 16, false},
    {"strips-8-jpeg", 8, COMPRESSION_JPEG, 16, false},
    {"strips-16-none", 16, COMPRESSION_NONE, 16, false},
    {"strips-16-zip", 16, COMPRESSION_ADOBE_DEFLATE, 16, false},
    {"one-strip-8-none", 8, COMPRESSION_NONE, -1, false},
    {"one-strip-8-zip", 8, COMPRESSION_ADOBE_DEFLATE, -1, false},
    {"one-strip-8-jpeg", 8, COMPRESSION_JPEG, -1, false},
    {"one-strip-16-none", 16, COMPRESSION_NONE, -1, false},
    {"one-strip-16-zip", 16, COMPRESSION_ADOBE_DEFLATE, -1, false},
    {"tiles-8-none", 8, COMPRESSION_NONE, 0, false},
    {"tiles-8-zip", 8, COMPRESSION_ADOBE_DEFLATE, 0, false},
    {"tiles-8-jpeg", 8, COMPRESSION_JPEG, 0, false},
    {"tiles-16-none", 16, COMPRESSION_NONE, 0, false},
    {"tiles-16-zip", 16, COMPRESSION_ADOBE_DEFLATE, 0, false},
    {"planes-8-zip", 8, COMPRESSION_ADOBE_DEFLATE, 16, true},
    {"planes-16-none", 16, COMPRESSION_NONE, 16, true},
};

struct Size {
  int megapixels, width, height;
};
const Size kSizes[] = {{96, 12000, 8000}, {300, 20000, 15000}};

// The peak of the build that read uncompressed tiles mapped, where it was measured (MB of
// 1000 kB); 0 where it was not.
double BeforeMb(const Size& size, const Layout& layout) {
  if (layout.rowsPerStrip == 0 && layout.compression == COMPRESSION_NONE && !layout.planes) {
    if (size.megapixels == 96 && layout.bits == 16) return 650 * 1.048576;  // 650 MiB
    if (size.megapixels == 300 && layout.bits == 8) return 971;
  }
  return 0;
}

// Sample `s` of a pixel: the mean colour, a gentle slope and a few levels of grain, as a
// photograph compresses; 16-bit samples carry grain in their low byte too.
class Grain {
 public:
  uint16_t Next(int s, int x, int y, int bits) {
    state_ = state_ * 1664525u + 1013904223u;
    const int base = s == 0 ? kRed : s == 1 ? kGreen : kBlue;
    const int slope = ((x >> 9) + (y >> 9)) % 9 - 4;
    const int level = base + slope + int(state_ >> 29) - 4;
    if (bits == 8) return uint16_t(level);
    return uint16_t(level * 257 + int(state_ >> 24 & 63) - 32);
  }

 private:
  uint32_t state_ = 2024;
};

// The picture written in `layout` through libtiff, or false.
bool WritePicture(const QString& path, const Size& size, const Layout& l) {
  TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
  if (!tif) return false;
  const int w = size.width, h = size.height;
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, w);
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, h);
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, l.bits);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tif, TIFFTAG_PLANARCONFIG, l.planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
  if (l.compression == COMPRESSION_JPEG) {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 90);
    TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);  // given RGB, stored YCbCr
  } else {
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  }
  if (l.compression == COMPRESSION_ADOBE_DEFLATE) {
    TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);  // quick to make; a photograph's ratio
  }
  Grain grain;
  const int bytes = l.bits / 8;
  bool ok = true;
  const auto put = [&](uint8_t* at, uint16_t v) {
    if (bytes == 1) {
      *at = uint8_t(v);
    } else {
      std::memcpy(at, &v, 2);
    }
  };
  if (l.rowsPerStrip == 0) {
    constexpr int kSide = 256;
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, kSide);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, kSide);
    std::vector<uint8_t> band(size_t(w + kSide) * kSide * 3 * bytes, 0);
    std::vector<uint8_t> tile(size_t(kSide) * kSide * 3 * bytes);
    const size_t stride = size_t(w + kSide) * 3 * bytes;
    for (int y0 = 0; y0 < h && ok; y0 += kSide) {
      for (int r = 0; r < kSide && y0 + r < h; ++r)
        for (int x = 0; x < w; ++x)
          for (int s = 0; s < 3; ++s)
            put(&band[r * stride + (size_t(x) * 3 + s) * bytes], grain.Next(s, x, y0 + r, l.bits));
      for (int x0 = 0; x0 < w && ok; x0 += kSide) {
        for (int r = 0; r < kSide; ++r)
          std::memcpy(&tile[size_t(r) * kSide * 3 * bytes],
                      &band[r * stride + size_t(x0) * 3 * bytes], size_t(kSide) * 3 * bytes);
        ok = TIFFWriteTile(tif, tile.data(), uint32_t(x0), uint32_t(y0), 0, 0) >= 0;
      }
    }
  } else {
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip < 0 ? h : l.rowsPerStrip);
    const int planes = l.planes ? 3 : 1;
    std::vector<uint8_t> row(size_t(w) * 3 * bytes);
    for (int p = 0; p < planes && ok; ++p)
      for (int y = 0; y < h && ok; ++y) {
        for (int x = 0; x < w; ++x)
          for (int s = 0; s < 3; ++s) {
            const uint16_t v = grain.Next(s, x, y, l.bits);
            if (!l.planes) {
              put(&row[(size_t(x) * 3 + s) * bytes], v);
            } else if (s == p) {
              put(&row[size_t(x) * bytes], v);
            }
          }
        ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), uint16_t(p)) >= 0;
      }
  }
  TIFFClose(tif);
  return ok;
}

// The mean of the screen's centre, 32 x 32 pixels, is the picture's colour.
bool CentreShowsThePicture(::Display* display) {
  XImage* image = XGetImage(display, DefaultRootWindow(display), kScreenW / 2 - 16,
                            kScreenH / 2 - 16, 32, 32, AllPlanes, ZPixmap);
  if (!image) return false;
  long sum[3] = {0, 0, 0};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      sum[0] += long(p >> 16 & 255);
      sum[1] += long(p >> 8 & 255);
      sum[2] += long(p & 255);
    }
  XDestroyImage(image);
  const int mean[3] = {int(sum[0] / 1024), int(sum[1] / 1024), int(sum[2] / 1024)};
  return std::abs(mean[0] - kRed) < 12 && std::abs(mean[1] - kGreen) < 12 &&
         std::abs(mean[2] - kBlue) < 12;
}

long long PeakKb(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong();
  return -1;
}

struct Shown {
  long long peakKb = -1;
  bool shown = false;
  bool refused = false;  // unreadable: its header declares more than a decode may hold
};

// The program's show of `picture` alone, until its colour is at the screen's centre. A
// picture the imaging control refuses from its header is not shown.
Shown ShowAlone(const QString& picture, const QString& display, ::Display* probe) {
  Shown out;
  try {
    platform::ImagingControl().QueryImageFile(picture);
  } catch (const platform::ProgramError& e) {
    out.refused = e.Number() == platform::kErrImageFormat;
    return out;
  }
  QTemporaryDir dataHome;
  const QString appFolder = test_support::AppFolderIn(dataHome);
  core::ShowSettings& s = test_support::EarlierRunSettings(appFolder);
  s.SlideIntervalSeconds = 60;
  s.AlwaysFullScreen = true;
  s.PictureSizeMode = core::PictureSize::WholeScreen;
  s.SizeAdjustMode = core::SizeAdjust::ShrinkToFit;
  s.ErrorEntryAutoRemove = true;
  s.Repeat = true;  // the show prepares the slide's next round meanwhile, as with more slides
  if (!core::SaveSettingsFile()) return out;
  const QString show =
      test_support::SaveShowOf(dataHome.filePath(QStringLiteral("tiff.kvz")), {picture});
  QProcess program;
  if (!test_support::StartProgram(program, QStringLiteral(SLIDESHOW_BIN),
                                  test_support::ProgramEnvironment(display, dataHome.path()),
                                  {show}))
    return out;
  // Polled without events: the wait takes note of the program's end.
  out.shown = test_support::PollUntil(
      [&] { return CentreShowsThePicture(probe) || program.waitForFinished(0); }, 300000);
  out.shown = out.shown && program.state() == QProcess::Running && CentreShowsThePicture(probe);
  out.peakKb = PeakKb(program.processId());
  program.terminate();
  if (!program.waitForFinished(60000)) program.kill();
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::PrepareBenchProcess(dir);
  QApplication app(argc, argv);
  const std::string which = argc > 1 ? argv[1] : "all";
  const std::string only = argc > 2 ? argv[2] : "";
  const bool keep = !qEnvironmentVariableIsEmpty("BENCH_DIR");
  const QString work = qEnvironmentVariable("BENCH_DIR", dir.filePath(QStringLiteral("inputs")));
  if (!bench::InputFolder(work)) return bench::kInputMissing;

  test_support::VirtualDisplay x(kScreenW, kScreenH);
  if (!x.Start()) {
    std::printf("Xvfb did not start\n");
    return bench::kInputMissing;
  }
  ::Display* probe = XOpenDisplay(x.Display().toLatin1().constData());
  if (!probe) return bench::kInputMissing;

  // The reference: one megapixel, the same program and screen.
  const Layout small{"strips-8-zip", 8, COMPRESSION_ADOBE_DEFLATE, 16, false};
  const QString smallPath = work + QStringLiteral("/reference-1mp.tif");
  if (!WritePicture(smallPath, {1, 1200, 800}, small)) {
    bench::InputFault(QStringLiteral("could not be written"), smallPath);
    return bench::kInputMissing;
  }
  const Shown reference = ShowAlone(smallPath, x.Display(), probe);
  if (!reference.shown) {
    std::printf("the reference picture was not shown\n");
    return bench::kInputMissing;
  }
  std::printf("reference: 1 megapixel, peak %.1f MB\n\n", reference.peakKb / 1000.0);
  std::printf("%-4s %-18s %8s %10s %10s %10s %8s\n", "MP", "layout", "file MB", "peak MB",
              "over ref", "before MB", "ratio");
  std::fflush(stdout);

  bool ok = true;
  for (const Size& size : kSizes) {
    if (which != "all" && std::stoi(which) != size.megapixels) continue;
    for (const Layout& layout : kLayouts) {
      if (!only.empty() && std::string(layout.name).find(only) == std::string::npos) continue;
      const QString path =
          work +
          QStringLiteral("/%1mp-%2.tif").arg(size.megapixels).arg(QString::fromLatin1(layout.name));
      if (!QFileInfo::exists(path) && !WritePicture(path, size, layout)) {
        QFile::remove(path);
        bench::InputFault(QStringLiteral("could not be written"), path);
        return bench::kInputMissing;
      }
      const double fileMb = QFileInfo(path).size() / 1e6;
      const Shown run = ShowAlone(path, x.Display(), probe);
      if (!keep) QFile::remove(path);
      const double before = BeforeMb(size, layout);
      if (run.refused) {
        std::printf("%-4d %-18s %8.1f %10s %10s %10s %8s  refused as unreadable\n", size.megapixels,
                    layout.name, fileMb, "-", "-", "-", "-");
        std::fflush(stdout);
        continue;
      }
      const bool within = run.peakKb > 0 && run.peakKb < kTargetKb;
      ok = ok && within && run.shown;
      std::printf("%-4d %-18s %8.1f %10.1f %10.1f %10s %8.2f%s\n", size.megapixels, layout.name,
                  fileMb, run.peakKb / 1000.0, (run.peakKb - reference.peakKb) / 1000.0,
                  before > 0 ? qPrintable(QString::number(before, 'f', 0)) : "-",
                  run.peakKb / double(kTargetKb),
                  !run.shown ? "  NOT SHOWN"
                  : within   ? ""
                             : "  MISSED");
      std::fflush(stdout);
    }
  }
  XCloseDisplay(probe);
  std::printf("%s\n", ok ? "targets met" : "TARGETS MISSED");
  return ok ? 0 : 1;
}
