#!/usr/bin/env python3
"""Fails on any box, chooser or nested event loop outside the places that implement the
program's own (platform/dialogs.cpp, Form::ShowModal in platform/form.cpp): those answer at
once when the program is ending, so a log-off never waits on a user; any other box holds the
end until its alarm, and the files the end saves are lost.

Kept by what the objects link: with --build DIR (after the build) no object of the layers'
sources (`nm -C --undefined-only`, the objects compile_commands.json names, app's and
platform's included) may reference any of BOX_SYMBOLS (a message box made or run, its static
boxes, a QDialog made or run, the input, file, colour, font and progress dialogs, a nested
QEventLoop, QMenu::exec, QDrag::exec, the application's own loop), but what ALLOWED gives the
object's source, each with the reason (a batch may link what any of its files may; the
checked build compiles each file alone). A dialog run through its base class's virtual
exec() names no exec, but making one names its constructor, which is in the list.
--objects [--as SOURCE] FILE... checks the given objects alone, as compiled from SOURCE (the
checks' own test plants faults in one).
"""
import re
import sys

import linked

# The functions that show a box or turn a nested event loop, as `nm -C` names them: each a
# pattern the whole symbol must match.
BOX_SYMBOLS = [
    r"QMessageBox::.*", r"QDialog::QDialog\(.*", r"QDialog::exec\(.*",
    r"QInputDialog::.*", r"QFileDialog::.*", r"QColorDialog::.*", r"QFontDialog::.*",
    r"QProgressDialog::.*", r"QErrorMessage::.*", r"QWizard::.*",
    r"QEventLoop::exec\(.*", r"QMenu::exec\(.*", r"QDrag::exec\(.*",
    r"Q(?:Core|Gui)?Application::exec\(.*",
]
BOXES = re.compile("|".join(f"(?:{s})" for s in BOX_SYMBOLS))

# (source, symbol pattern, why it may link it).
ALLOWED = [
    ("platform/dialogs.cpp",
     r"QMessageBox::.*|QInputDialog::.*|QFileDialog::.*|QDialog::exec\(.*",
     "the program's boxes and choosers: each answers at once when the program is ending"),
    ("platform/form.cpp", r"QEventLoop::exec\(.*",
     "Form::ShowModal's loop, which the end closes"),
    ("app/main.cpp", r"QApplication::exec\(\)", "the program's own event loop, not a nested one"),
]


def linked_boxes(objects):
    """Prints each box or loop an object references that its sources may not; returns 1 when
    there is one or an object cannot be read."""
    found, unread = linked.refused_links(objects, BOXES, ALLOWED,
                                         "a box or an event loop of its own")
    if found:
        print(f"{found} box(es) or nested event loop(s) outside platform's dialogs: show a box "
              "with platform::MsgBox, InputBox or the choosers of platform/dialogs.h, and a "
              "window modally with Form::ShowModal, which answer at once when the program is "
              "ending", file=sys.stderr)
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
