#include "platform/events.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <vector>

#include "platform/ending.h"

namespace platform {
namespace {

int g_loopDepth = 0;
bool g_reapPosted = false;

std::vector<QPointer<QObject>>& Graveyard() {
  static std::vector<QPointer<QObject>> objects;
  return objects;
}

void Reap();

void PostReap() {
  if (g_reapPosted || Graveyard().empty() || !QCoreApplication::instance()) return;
  g_reapPosted = true;
  QTimer::singleShot(0, QCoreApplication::instance(), &Reap);
}

// Runs from the event queue; inside a loop of ours a handler may still be on the
// stack, so it waits for that loop to leave (which posts it again).
void Reap() {
  g_reapPosted = false;
  if (g_loopDepth > 0) return;
  DestroyPendingNow();
}

}  // namespace

LoopScope::LoopScope() { ++g_loopDepth; }

LoopScope::~LoopScope() {
  if (--g_loopDepth == 0) PostReap();
}

int LoopDepth() { return g_loopDepth; }

namespace {
// Every nested wait of the program passes here. A log-off's end, when it comes, runs inside
// processEvents and ends the process there. Once the program is ending, nobody answers a
// modal window: those shown since the end began are closed too, as those open then were.
void RunPending(QEventLoop::ProcessEventsFlags flags) {
  LoopScope scope;
  QCoreApplication::processEvents(flags);
  if (ProgramEnding()) CloseModalWindows();
}
}  // namespace

void ProcessPendingEvents() { RunPending(QEventLoop::AllEvents); }

void ProcessPendingEventsButInput() { RunPending(QEventLoop::ExcludeUserInputEvents); }

void Sleep(int ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void DestroyWhenIdle(QObject* obj) {
  if (!obj) return;
  for (const auto& p : Graveyard())
    if (p == obj) return;
  Graveyard().emplace_back(obj);
  PostReap();
}

void DestroyPendingNow() {
  std::vector<QPointer<QObject>> doomed;
  doomed.swap(Graveyard());
  for (auto& p : doomed) delete p.data();
}

}  // namespace platform
