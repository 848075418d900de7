#include "platform/decode_gate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <cerrno>

namespace platform {

void WaitAtDecodeGate() {
  static const QByteArray gate = qgetenv("SLIDESHOW_TEST_DECODE_GATE");
  if (gate.isEmpty()) return;
  // A folder, made whole at once: the test sees the decode has come here.
  const QByteArray reached = gate + ".reached";
  if (::mkdir(reached.constData(), 0700) != 0 && errno != EEXIST)
    qWarning("the decode gate's mark %s could not be made", reached.constData());
  struct stat st {};
  while (::stat(gate.constData(), &st) != 0) ::usleep(20000);
}

}  // namespace platform
