// Times the conversion copy of 24 distinct detailed photographs of 6000 x 4000 (quality 90,
// half of them progressive; shapes and edges of every size under camera-like grain, which
// the coders cannot smooth away) to JPEGs that fit 1920 x 1080, as the conversion copy
// window runs it ("JPG", "縮小（1920×1080）", "すべて上書き"), and next to it the same work
// on the same files in the same run by ImageMagick, `convert -define jpeg:size=1920x1080 IN
// -resize 1920x1080 -quality 90 -sampling-factor 2x2,1x1,1x1 -interlace none OUT`, and, where
// libvips-tools is installed, by `vipsthumbnail IN --size 1920x1080 -o
// OUT[Q=90,subsample-mode=on]`, one process a file as a user would run them (both decode at the
// smallest reduced scale that still covers the box, 1/2 here). Each is told to write what the
// program writes (4:2:0, quality 90): every output's size, quantization tables and sampling factors
// are compared, and the benchmark fails when they differ. Prints the time per picture of each and
// the ratios, for the first round and the second (steady) one; target: at most 1 x convert in both
// (the vipsthumbnail ratio is printed beside it, with no target). Exits 2 when an input is not
// written or not read.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "bench/inputs.h"
#include "core/state.h"
#include "listeditor/conversion_copy_window.h"
#include "listeditor/slide_list_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "tests/support/timing.h"

namespace {

constexpr int kPictures = 24;
constexpr int kRounds = 2;

// The scene every picture shares: a gradient under thousands of shapes of every size, so
// that edges and fine detail run all over it.
QImage DetailedScene(int w, int h) {
  QImage scene(w, h, QImage::Format_RGB32);
  QLinearGradient sky(0, 0, w, h);
  sky.setColorAt(0, QColor(40, 90, 160));
  sky.setColorAt(1, QColor(200, 170, 90));
  QPainter p(&scene);
  p.fillRect(scene.rect(), sky);
  p.setRenderHint(QPainter::Antialiasing);
  QRandomGenerator random(7);
  for (int i = 0; i < 6000; ++i) {
    const int size = 4 + static_cast<int>(random.bounded(i < 300 ? 800 : 120));
    const QRect r(static_cast<int>(random.bounded(w)) - size / 2,
                  static_cast<int>(random.bounded(h)) - size / 2, size,
                  size / 2 + static_cast<int>(random.bounded(size)));
    const QColor c(static_cast<int>(random.bounded(256)), static_cast<int>(random.bounded(256)),
                   static_cast<int>(random.bounded(256)));
    p.setPen(QPen(c.darker(150), 1 + random.bounded(4)));
    p.setBrush(c);
    switch (i % 3) {
      case 0:
        p.drawEllipse(r);
        break;
      case 1:
        p.drawRect(r);
        break;
      default:
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    }
  }
  return scene;
}

// Picture `n` of the scene: its colours turned by n, and grain of its own as a camera's
// sensor gives it (light and colour noise, independent from pixel to pixel).
QImage DetailedPhoto(const QImage& scene, int n) {
  QImage picture(scene.size(), QImage::Format_RGB32);
  quint32 state = 2463534242u + 977u * static_cast<quint32>(n);
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  };
  for (int y = 0; y < scene.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(scene.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
    for (int x = 0; x < scene.width(); ++x) {
      const quint32 r = next();
      // Light noise of about +-12 (two dice), colour noise of about +-4 a channel.
      const int light = static_cast<int>((r & 15) + ((r >> 4) & 15)) - 15;
      const int cr = static_cast<int>((r >> 8) & 7) - 4, cb = static_cast<int>((r >> 11) & 7) - 4;
      const QRgb c = in[x];
      out[x] = qRgb(std::clamp(((qRed(c) + 5 * n) & 255) + light + cr, 0, 255),
                    std::clamp(qGreen(c) + light, 0, 255),
                    std::clamp(((qBlue(c) + 11 * n) & 255) + light + cb, 0, 255));
    }
  }
  return picture;
}

// The parts of a JPEG file that decide its encoding's cost and quality: the quantization
// tables and the frame header's sampling factors.
QByteArray EncodingOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray d = f.readAll();
  QByteArray out;
  int i = 2;
  while (i + 4 <= d.size() && uchar(d[i]) == 0xFF) {
    const uchar marker = uchar(d[i + 1]);
    const int length = (uchar(d[i + 2]) << 8) | uchar(d[i + 3]);
    if (marker == 0xDA) break;  // the scan: headers end
    if (marker == 0xDB) out += "DQT" + d.mid(i + 4, length - 2);
    if (marker >= 0xC0 && marker <= 0xC2 && i + 10 < d.size()) {
      const int components = uchar(d[i + 9]);
      out += marker == 0xC2 ? "SOFP" : "SOFB";
      for (int c = 0; c < components; ++c) out += d.mid(i + 10 + 3 * c, 2);
    }
    i += 2 + length;
  }
  return out;
}

// The file's frame is progressive (SOF2 marker).
bool ProgressiveJpeg(const QString& path) { return EncodingOf(path).contains("SOFP"); }

QString SamplingOf(const QByteArray& encoding) {
  const int at = encoding.indexOf("SOF");
  if (at < 0) return QStringLiteral("?");
  QStringList parts;
  for (int c = at + 4; c + 1 < encoding.size() && c < at + 10; c += 2) {
    const uchar hv = uchar(encoding[c + 1]);
    parts << QStringLiteral("%1x%2").arg(hv >> 4).arg(hv & 15);
  }
  return parts.join(QLatin1Char(','));
}

double SecondsOf(const std::function<void()>& work) {
  const auto t0 = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir dir;
  test_support::UseOneOffscreenMonitor(dir);
  qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
  QApplication app(argc, argv);
  mainwindow::Register();
  platform::ScriptedDialogs dialogs;  // a question would be a failure: counted below

  std::printf(
      "making %d distinct detailed photographs of 6000 x 4000 with grain (JPEG, quality 90, "
      "every other one progressive)...\n",
      kPictures);
  std::fflush(stdout);
  const QString in = dir.filePath(QStringLiteral("in"));
  const QString ours = dir.filePath(QStringLiteral("ours"));
  const QString theirs = dir.filePath(QStringLiteral("theirs"));
  const QString vips = dir.filePath(QStringLiteral("vips"));
  for (const QString& folder : {in, ours, theirs, vips}) {
    if (!dir.isValid() || !bench::InputFolder(folder)) return bench::kInputMissing;
  }
  const QImage scene = DetailedScene(6000, 4000);
  QStringList files;
  int progressive = 0;
  for (int i = 1; i <= kPictures; ++i) {
    const QString path =
        QDir(in).filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QChar(u'0')));
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(i % 2 == 0);
    if (!writer.write(DetailedPhoto(scene, i))) {
      bench::InputFault(QStringLiteral("could not be written"), path);
      return bench::kInputMissing;
    }
    if (!bench::PictureInputThere(path, QSize(6000, 4000))) return bench::kInputMissing;
    progressive += ProgressiveJpeg(path) ? 1 : 0;
    files << path;
  }
  qint64 inputBytes = 0;
  for (const QString& file : files) inputBytes += QFileInfo(file).size();
  std::printf("inputs: %d files, %d progressive, %.1f MB each on average\n", kPictures, progressive,
              inputBytes / 1e6 / kPictures);
  if (progressive != kPictures / 2) {
    std::printf("the inputs are not half progressive\n");
    return bench::kInputMissing;
  }

  // The slide list with every picture selected, and the window set as a user sets it.
  listeditor::SlideListWindow& editor = listeditor::slideListWindow();
  for (int i = 0; i < files.size(); ++i) {
    editor.slideList.AddItem(files[i]);
    editor.scheduleList.AddItem(QString(30, u' '));
    editor.slideList.SetSelected(i, true);
  }
  listeditor::ConversionCopyWindow& window = listeditor::conversionCopyWindow();
  window.jpegOption.SetValue(true);
  window.shrinkChecks(1).SetValue(1);
  window.overwriteAllCheck.SetValue(1);
  window.destinationBox.SetText(ours);

  const QString vipsthumbnail = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
  auto vipsAll = [&] {
    for (const QString& file : files) {
      QProcess::execute(vipsthumbnail, {file, QStringLiteral("--size"), QStringLiteral("1920x1080"),
                                        QStringLiteral("-o"),
                                        QDir(vips).filePath(QFileInfo(file).fileName()) +
                                            QStringLiteral("[Q=90,subsample-mode=on]")});
    }
  };
  auto convertAll = [&] {
    for (const QString& file : files) {
      QProcess::execute(
          QStringLiteral("convert"),
          {QStringLiteral("-define"), QStringLiteral("jpeg:size=1920x1080"), file,
           QStringLiteral("-resize"), QStringLiteral("1920x1080"), QStringLiteral("-quality"),
           QStringLiteral("90"), QStringLiteral("-sampling-factor"), QStringLiteral("2x2,1x1,1x1"),
           QStringLiteral("-interlace"), QStringLiteral("none"),
           QDir(theirs).filePath(QFileInfo(file).fileName())});
    }
  };

  // Per picture, ms: the first round, then the steady one (the last).
  double oursMs[kRounds], theirsMs[kRounds], vipsMs[kRounds];
  for (int round = 0; round < kRounds; ++round) {
    oursMs[round] = SecondsOf([&] { window.onConvertClicked(); }) * 1000 / kPictures;
    theirsMs[round] = SecondsOf(convertAll) * 1000 / kPictures;
    vipsMs[round] = vipsthumbnail.isEmpty() ? 0 : SecondsOf(vipsAll) * 1000 / kPictures;
  }

  // Every output: there, of the same size, coded alike.
  struct Tool {
    const char* name;
    QString folder;
  };
  std::vector<Tool> tools = {{"conversion copy", ours}, {"convert", theirs}};
  if (!vipsthumbnail.isEmpty()) tools.push_back({"vipsthumbnail", vips});
  bool alike = true;
  int written = 0;
  QSize size;
  QByteArray encoding;
  for (const QString& file : files) {
    const QString name = QFileInfo(file).fileName();
    for (const Tool& tool : tools) {
      const QString out = QDir(tool.folder).filePath(name);
      const QSize outSize = QImageReader(out).size();
      const QByteArray outEncoding = EncodingOf(out);
      if (tool.folder == ours && outSize.isValid()) ++written;
      if (size.isEmpty()) {
        size = outSize;
        encoding = outEncoding;
      }
      if (outSize != size || outEncoding.isEmpty() || outEncoding != encoding) {
        alike = false;
        std::printf("%s: %s's output %dx%d, sampling %s, differs from the program's %dx%d, %s\n",
                    qPrintable(name), tool.name, outSize.width(), outSize.height(),
                    qPrintable(SamplingOf(outEncoding)), size.width(), size.height(),
                    qPrintable(SamplingOf(encoding)));
      }
    }
  }
  std::printf("written %d of %d, %d x %d, sampling %s, questions asked: %zu\n", written, kPictures,
              size.width(), size.height(), qPrintable(SamplingOf(encoding)),
              dialogs.Calls().size());
  std::printf(
      "outputs of %s: %s\n", vipsthumbnail.isEmpty() ? "convert" : "convert and vipsthumbnail",
      alike ? "the same size, sampling and quantization tables" : "DIFFER: not like with like");
  if (vipsthumbnail.isEmpty())
    std::printf("vipsthumbnail not installed (libvips-tools): left out\n");
  std::printf("%-40s %10s %10s\n", "per picture, ms", "first", "steady");
  std::printf("%-40s %10.1f %10.1f\n", "conversion copy", oursMs[0], oursMs[kRounds - 1]);
  std::printf("%-40s %10.1f %10.1f\n", "convert -define jpeg:size", theirsMs[0],
              theirsMs[kRounds - 1]);
  if (!vipsthumbnail.isEmpty())
    std::printf("%-40s %10.1f %10.1f\n", "vipsthumbnail", vipsMs[0], vipsMs[kRounds - 1]);
  std::printf("%-40s %10.2f %10.2f   (target <= 1)\n", "ratio to convert", oursMs[0] / theirsMs[0],
              oursMs[kRounds - 1] / theirsMs[kRounds - 1]);
  if (!vipsthumbnail.isEmpty())
    std::printf("%-40s %10.2f %10.2f   (no target)\n", "ratio to vipsthumbnail",
                oursMs[0] / vipsMs[0], oursMs[kRounds - 1] / vipsMs[kRounds - 1]);
  bool ok = written == kPictures && dialogs.Calls().empty() && alike;
  for (int round = 0; round < kRounds; ++round) ok = ok && oursMs[round] <= theirsMs[round];
  std::printf("%s\n", ok ? "target met" : "TARGET MISSED");
  if (written != kPictures || !alike) return bench::kInputMissing;
  return ok ? 0 : 1;
}
