// Times the conversion copy of 50 distinct photographs of 6000 x 4000 (baseline JPEG, quality
// 90) to JPEGs that fit 1920 x 1080, as the conversion copy window runs it ("JPG",
// "縮小（1920×1080）", "すべて上書き"), and next to it ImageMagick doing the same work on the
// same files in the same run: `convert -define jpeg:size=1920x1080 IN -resize 1920x1080
// -quality 90 -sampling-factor 2x2,1x1,1x1 OUT`, one process a file as a user would run it
// (the size hint is the box, so ImageMagick too decodes at the smallest reduced scale that
// still covers it, 1/2 here). ImageMagick writes 4:4:4 at quality 90 unless told; it is told
// to write what the program writes, and the two outputs' quantization tables and sampling
// factors are compared: the benchmark fails when they differ. Prints the time per picture
// of both and the ratio, for the first round and the second (steady) one; target: at most 1
// in both.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "core/state.h"
#include "listeditor/conversion_copy_window.h"
#include "listeditor/slide_list_window.h"
#include "mainwindow/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "tests/support/timing.h"

namespace {

using test_support::MakePhoto;
constexpr int kPictures = 50;
constexpr int kRounds = 2;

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
      out += "SOF";
      for (int c = 0; c < components; ++c) out += d.mid(i + 10 + 3 * c, 2);
    }
    i += 2 + length;
  }
  return out;
}

QString SamplingOf(const QByteArray& encoding) {
  const int at = encoding.indexOf("SOF");
  if (at < 0) return QStringLiteral("?");
  QStringList parts;
  for (int c = at + 3; c + 1 < encoding.size() && c < at + 9; c += 2) {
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

  std::printf("making %d distinct photographs of 6000 x 4000 (JPEG, quality 90)...\n", kPictures);
  std::fflush(stdout);
  const QString in = dir.filePath(QStringLiteral("in"));
  const QString ours = dir.filePath(QStringLiteral("ours"));
  const QString theirs = dir.filePath(QStringLiteral("theirs"));
  for (const QString& folder : {in, ours, theirs}) QDir().mkpath(folder);
  const QImage photo = MakePhoto(6000, 4000);
  QStringList files;
  for (int i = 1; i <= kPictures; ++i) {
    const QString path =
        QDir(in).filePath(QStringLiteral("photo%1.jpg").arg(i, 2, 10, QChar(u'0')));
    // Each its own picture: the colours turned by the picture's number.
    QImage picture = photo.copy();
    for (int y = 0; y < picture.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
      for (int x = 0; x < picture.width(); ++x)
        line[x] =
            qRgb((qRed(line[x]) + 5 * i) & 255, qGreen(line[x]), (qBlue(line[x]) + 11 * i) & 255);
    }
    if (!picture.save(path, "JPEG", 90)) return 2;
    files << path;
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

  auto convertAll = [&] {
    for (const QString& file : files) {
      QProcess::execute(
          QStringLiteral("convert"),
          {QStringLiteral("-define"), QStringLiteral("jpeg:size=1920x1080"), file,
           QStringLiteral("-resize"), QStringLiteral("1920x1080"), QStringLiteral("-quality"),
           QStringLiteral("90"), QStringLiteral("-sampling-factor"), QStringLiteral("2x2,1x1,1x1"),
           QDir(theirs).filePath(QFileInfo(file).fileName())});
    }
  };

  // Per picture, ms: the first round, then the steady one (the last).
  double oursMs[kRounds], theirsMs[kRounds];
  for (int round = 0; round < kRounds; ++round) {
    oursMs[round] = SecondsOf([&] { window.onConvertClicked(); }) * 1000 / kPictures;
    theirsMs[round] = SecondsOf(convertAll) * 1000 / kPictures;
  }

  const QSize oursSize = QImageReader(QDir(ours).filePath(QStringLiteral("photo01.jpg"))).size();
  const QSize theirsSize =
      QImageReader(QDir(theirs).filePath(QStringLiteral("photo01.jpg"))).size();
  const int written = static_cast<int>(QDir(ours).entryList(QDir::Files).size());
  std::printf("written %d of %d, %d x %d (convert: %d x %d), questions asked: %zu\n", written,
              kPictures, oursSize.width(), oursSize.height(), theirsSize.width(),
              theirsSize.height(), dialogs.Calls().size());
  const QByteArray oursEncoding = EncodingOf(QDir(ours).filePath(QStringLiteral("photo01.jpg")));
  const QByteArray theirsEncoding =
      EncodingOf(QDir(theirs).filePath(QStringLiteral("photo01.jpg")));
  const bool alike = !oursEncoding.isEmpty() && oursEncoding == theirsEncoding;
  std::printf("sampling %s (convert: %s), quantization tables %s\n",
              qPrintable(SamplingOf(oursEncoding)), qPrintable(SamplingOf(theirsEncoding)),
              alike ? "the same" : "DIFFER: not like with like");
  std::printf("%-40s %10s %10s\n", "per picture, ms", "first", "steady");
  std::printf("%-40s %10.1f %10.1f\n", "conversion copy", oursMs[0], oursMs[kRounds - 1]);
  std::printf("%-40s %10.1f %10.1f\n", "convert -define jpeg:size", theirsMs[0],
              theirsMs[kRounds - 1]);
  std::printf("%-40s %10.2f %10.2f   (target <= 1)\n", "ratio", oursMs[0] / theirsMs[0],
              oursMs[kRounds - 1] / theirsMs[kRounds - 1]);
  bool ok = written == kPictures && dialogs.Calls().empty() && alike;
  for (int round = 0; round < kRounds; ++round) ok = ok && oursMs[round] <= theirsMs[round];
  std::printf("%s\n", ok ? "target met" : "TARGET MISSED");
  return ok ? 0 : 1;
}
