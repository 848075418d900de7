#include "platform/decode_gate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QtGlobal>
#include <cerrno>

namespace platform {

void LeaveTestMark(const QByteArray& mark) {
  if (::mkdir(mark.constData(), 0700) != 0 && errno != EEXIST)
    qWarning("the test mark %s could not be made", mark.constData());
}

namespace {

// The test sees the decode has come here, then decides when it goes on: it makes `go`.
void HoldAt(const QByteArray& mark, const QByteArray& go, int pollMicroseconds) {
  LeaveTestMark(mark);
  struct stat st {};
  while (::stat(go.constData(), &st) != 0) ::usleep(pollMicroseconds);
}

}  // namespace

void WaitAtDecodeGate() {
  static const QByteArray gate = qgetenv("SLIDESHOW_TEST_DECODE_GATE");
  if (gate.isEmpty()) return;
  HoldAt(gate + ".reached", gate, 20000);
}

void WaitAtReadGate(const QString& picture) {
  // Read at each call: a test process holds one file, then another.
  const QByteArray held = qgetenv("SLIDESHOW_TEST_READ_GATE");
  if (held.isEmpty() || picture.isEmpty() || QFile::encodeName(picture) != held) return;
  HoldAt(held + ".opened", held + ".go", 2000);  // a table of reads in turn
}

}  // namespace platform
