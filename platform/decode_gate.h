#pragma once
// For tests: a picture's decode on the workers can be held, so that a test knows one is
// under way when it acts (a log-off while a preview is made, a file cut while it is read)
// and decides when it goes on. Nothing is held unless a variable below is set.
#include <QByteArray>
#include <QString>

namespace platform {

// Makes the folder `mark` (made whole at once, so a test that sees it sees all of it): a sign
// a test waits for that the program has come to some point. A failure is logged.
void LeaveTestMark(const QByteArray& mark);

// With SLIDESHOW_TEST_DECODE_GATE set: leaves the folder "<gate>.reached", then waits until
// the file named <gate> exists. Without it, returns at once.
void WaitAtDecodeGate();

// With SLIDESHOW_TEST_READ_GATE naming the picture file `picture`: a reader of it, once it
// has the file open and before it decodes the pixels, leaves the folder "<picture>.opened",
// then waits until the file "<picture>.go" exists. Any other file goes on at once.
void WaitAtReadGate(const QString& picture);

}  // namespace platform
