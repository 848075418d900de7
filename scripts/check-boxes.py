#!/usr/bin/env python3
"""Fails on any box, chooser or nested wait outside the places that implement the program's
own, and on any taking of the termination signals outside the program's end: a log-off must
never wait on a user, nor be taken from the end that saves the user's files.

- Boxes and nested event loops, but platform/dialogs.cpp's boxes and choosers and
  Form::ShowModal (platform/form.cpp): those answer at once when the program is ending; any
  other box holds the end until its alarm, and the files the end saves are lost.
- Pending events run inside a handler (`processEvents`), but in platform/events.cpp
  (ProcessPendingEvents and its kin): each pass there runs a log-off's end, and while the
  program ends closes the modal windows, so that every loop over it ends; a loop of its own
  would wait on a window nobody closes until the alarm.
- A signal's handler installed or changed (signal, sigaction, sigset, ...), a signal taken
  another way (signalfd, sigwait) or the alarm set (alarm, setitimer), but in
  platform/ending.cpp: anywhere else it may end the program at a log-off without its saves
  (`signal(SIGTERM, SIG_DFL)`) or cancel the alarm that bounds the end.

Kept by what the objects link: with --build DIR (after the build) no object of the layers'
sources (`nm -C --undefined-only`, the objects compile_commands.json names, app's and
platform's included) may reference any of REFUSED's symbols, but what ALLOWED gives the
object's source, each with the reason (a batch may link what any of its files may; the
checked build compiles each file alone). A dialog run through its base class's virtual
exec() names no exec, but making one names its constructor, which is in the list; the event
dispatcher's own processEvents is virtual too, but reaching the dispatcher names it.
--objects [--as SOURCE] FILE... checks the given objects alone, as compiled from SOURCE (the
checks' own test plants faults in one).
"""
import re
import sys

import linked

# (what, the functions as `nm -C` names them: each a pattern the whole symbol must match,
# what to do instead).
REFUSED = [
    ("a box or an event loop of its own", [
        r"QMessageBox::.*", r"QDialog::QDialog\(.*", r"QDialog::exec\(.*",
        r"QInputDialog::.*", r"QFileDialog::.*", r"QColorDialog::.*", r"QFontDialog::.*",
        r"QProgressDialog::.*", r"QErrorMessage::.*", r"QWizard::.*",
        r"QEventLoop::exec\(.*", r"QMenu::exec\(.*", r"QDrag::exec\(.*",
        r"Q(?:Core|Gui)?Application::exec\(.*",
    ], "show a box with platform::MsgBox, InputBox or the choosers of platform/dialogs.h, and "
       "a window modally with Form::ShowModal, which answer at once when the program is "
       "ending"),
    ("pending events run outside ProcessPendingEvents", [
        r"QCoreApplication::processEvents\(.*", r"QEventLoop::processEvents\(.*",
        r"QAbstractEventDispatcher::(?:instance|processEvents)\(.*",
        r"QThread::eventDispatcher\(.*",
    ], "wait with platform::ProcessPendingEvents (platform/events.h), which runs a log-off's "
       "end and closes the modal windows while the program ends"),
    ("a signal's handler or the alarm outside the program's end", [
        r"signal", r"sigaction", r"sigset", r"sigvec", r"bsd_signal", r"sysv_signal",
        r"__sysv_signal", r"ssignal", r"sigignore", r"siginterrupt", r"signalfd",
        r"sigwait", r"sigwaitinfo", r"sigtimedwait", r"alarm", r"ualarm", r"setitimer",
    ], "the termination signals and the alarm belong to platform/ending.cpp "
       "(InstallEndSignals): a handler changed elsewhere ends the program without its saves"),
]
GROUPS = [(what, re.compile("|".join(f"(?:{s})" for s in symbols)), instead)
          for what, symbols, instead in REFUSED]
ANY = re.compile("|".join(f"(?:{g.pattern})" for _, g, _ in GROUPS))

# (source, symbol pattern, why it may link it).
ALLOWED = [
    ("platform/dialogs.cpp",
     r"QMessageBox::.*|QInputDialog::.*|QFileDialog::.*|QDialog::exec\(.*",
     "the program's boxes and choosers: each answers at once when the program is ending"),
    ("platform/form.cpp", r"QEventLoop::exec\(.*",
     "Form::ShowModal's loop, which the end closes"),
    ("app/main.cpp", r"QApplication::exec\(\)", "the program's own event loop, not a nested one"),
    ("platform/events.cpp", r"QCoreApplication::processEvents\(.*",
     "ProcessPendingEvents and its kin: each pass runs a log-off's end and, while the program "
     "ends, closes the modal windows"),
    ("platform/ending.cpp", r"sigaction|alarm",
     "the program's end: the termination signals' handler and the alarm that bounds the end"),
]


def linked_boxes(objects):
    """Prints each refused symbol an object references that its sources may not; returns 1
    when there is one or an object cannot be read."""
    counts = {}

    def what(symbol):
        found = next(what for what, group, _ in GROUPS if group.fullmatch(symbol))
        counts[found] = counts.get(found, 0) + 1
        return found

    found, unread = linked.refused_links(objects, ANY, ALLOWED, what)
    for what, _, instead in GROUPS:
        if counts.get(what):
            print(f"{counts[what]} time(s) {what}: {instead}", file=sys.stderr)
    return 1 if found or unread else 0


def main() -> int:
    args = sys.argv[1:]
    if "--objects" in args:
        return linked_boxes(linked.planted(args[args.index("--objects") + 1:]))
    if "--build" not in args:
        print("usage: check-boxes.py --build DIR | --objects [--as SOURCE] FILE...",
              file=sys.stderr)
        return 2
    objects, _, _ = linked.build_objects(args)
    return linked_boxes(objects) if objects else 1


if __name__ == "__main__":
    sys.exit(main())
