// The one reader and the one writer of cut-out point files.
#include "core/point_file.h"

#include <QLoggingCategory>
#include <algorithm>

#include "core/common.h"
#include "core/state.h"
#include "platform/program_error.h"
#include "platform/textfile.h"

namespace core {

namespace {
Q_LOGGING_CATEGORY(lcPointFile, "slideshow.pointfile")
}  // namespace

QString CutoutPointTag() { return QStringLiteral("KVZ_PICTYPE_DATA"); }

CutoutPoints ReadCutoutPointFile(const QString& path, int maxPoints) {
  CutoutPoints result;
  platform::TextFile file;
  try {
    file.Open(path, platform::FileMode::Input);
    // opened is set as soon as Open succeeds, so a caller can tell a file that failed to open from
    // one that is not a point file. tagged stays false until the first line matches the tag.
    result.opened = true;
    if (file.Eof() || file.InputString().trimmed() != CutoutPointTag()) {
      qCInfo(lcPointFile) << "not a cut-out point file:" << path;
      return result;
    }
  } catch (const std::exception& e) {
    qCWarning(lcPointFile) << "cut-out point file not read:" << path << "-" << e.what();
    return result;
  }
  result.tagged = true;
  short x = 0, y = 0;
  // Reading stops at maxPoints points or at the end of the file, whichever comes first. Blank
  // items are skipped and add no point.
  while (result.points.size() < maxPoints && !file.Eof()) {
    QString item;
    try {
      item = file.InputString();
    } catch (const std::exception& e) {
      qCWarning(lcPointFile) << "cut-out point file read stopped:" << path << "-" << e.what();
      break;
    }
    if (item.trimmed().isEmpty()) continue;
    try {
      // A failed conversion is logged and x keeps its previous value, 0 before the first point, so
      // a point is still added.
      x = platform::CheckedShort(SafeVal(item));
    } catch (const std::exception& e) {
      platform::LogSwallowed(platform::SwallowLabel{"point-x"}, "cut-out point x", e);
    }
    try {
      // y likewise keeps its previous value when its read fails.
      y = file.InputInteger();
    } catch (const std::exception& e) {
      platform::LogSwallowed(platform::SwallowLabel{"point-y"}, "cut-out point y", e);
    }
    result.points << QPoint(x, y);
    // The bounds grow with every point added, including points built from a kept value.
    if (x < result.left) result.left = x;
    if (y < result.top) result.top = y;
    if (x > result.right) result.right = x;
    if (y > result.bottom) result.bottom = y;
  }
  return result;
}

QString SignedNumberText(long long value) {
  // Non-negative numbers get a leading space where a minus sign would go: 5 gives " 5" and -5
  // gives "-5".
  return (value < 0 ? QString() : QStringLiteral(" ")) + QString::number(value);
}

QByteArray CutoutPointFileBytes(const QPolygon& points) {
  // The tag line comes first, as ReadCutoutPointFile expects, then one x,y line per point, each
  // ending in CR LF.
  QByteArray bytes = CutoutPointTag().toLatin1() + "\r\n";
  for (const QPoint& p : points) {
    bytes += SignedNumberText(p.x()).toLatin1();
    bytes += ',';
    bytes += SignedNumberText(p.y()).toLatin1();
    bytes += "\r\n";
  }
  return bytes;
}

bool WriteCutoutPointFile(const QString& path, const QPolygon& points) {
  if (platform::SaveFileAtomically(path, CutoutPointFileBytes(points))) return true;
  qCWarning(lcPointFile) << "cut-out point file not saved, the old one kept:" << path;
  return false;
}

QString LinkedPicturePath(const QString& picturePath) {
  const PathState& paths = Paths();
  // Without LinkedFilesInFolder the picture's own path is used. With it, only the file name is
  // kept and placed in LinkedFilesFolder.
  if (!paths.LinkedFilesInFolder) return picturePath;
  return paths.LinkedFilesFolder + u'/' + GetFileNameOfPath(picturePath);
}

QString CutoutPointFilePath(const QString& picturePath, int slot) {
  const QString linked = LinkedPicturePath(picturePath);
  // Drops the last four characters and appends the slot as two digits: folder/a.jpg with slot 3
  // gives folder/a_Pb03.dat. A path of four characters or fewer is dropped entirely.
  return linked.left(std::max<qsizetype>(0, linked.size() - 4)) +
         QStringLiteral("_Pb%1.dat").arg(slot, 2, 10, QChar(u'0'));
}

}  // namespace core
