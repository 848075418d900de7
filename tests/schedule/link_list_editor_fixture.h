#pragma once
// A fixture for the link-list editor: the main window loaded, the editor fresh for every
// case with the browser on a folder of slideshow files made by the test, dialogs answered
// by a script.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include "core/state.h"
#include "platform/events.h"
#include "schedule/link_list_editor.h"
#include "tests/support/program_files.h"

namespace link_list_editor_test {

class LinkEditorTest : public test_support::ProgramFilesTest {
 protected:
  void SetUp() override {
    core::Flags().LinkEditorShown = false;
    ProgramFilesTest::SetUp();
    dialogs_.ClearCalls();
  }
  void TearDown() override {
    core::Flags().LinkEditorShown = false;
    if (auto* w = schedule::LinkListEditorIfLoaded()) w->Unload();
    platform::DestroyPendingNow();
    ProgramFilesTest::TearDown();
  }

  static schedule::LinkListEditor& Editor() { return schedule::linkListEditor(); }

  // Empty files with the given names in the case's folder; the browser shows the folder.
  void MakeFiles(const QStringList& names) {
    for (const QString& name : names) {
      QFile f(PathOf(name));
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Editor().folderList.SetPath(dir_.path());
    Editor().fileList.Refresh();
  }

  // A click on a file of the browser.
  static void ClickFile(const QString& name) {
    schedule::LinkListEditor& e = Editor();
    for (int i = 0; i < e.fileList.ListCount(); ++i) {
      if (e.fileList.List(i) != name) continue;
      e.fileList.SetListIndex(-1);
      e.fileList.SetListIndex(i);
      return;
    }
    ADD_FAILURE() << "no file " << name.toStdString() << " in the browser";
  }

  static QStringList Entries() { return Editor().linkList.Items(); }

  static QList<int> SelectedRows() {
    QList<int> rows;
    for (int i = 0; i < Editor().linkList.ListCount(); ++i)
      if (Editor().linkList.Selected(i)) rows << i;
    return rows;
  }

  // Exactly the given rows selected, the first of them current.
  static void Select(const QList<int>& rows) {
    platform::ListBox& list = Editor().linkList;
    list.SetListIndex(-1);
    for (int i = 0; i < list.ListCount(); ++i) list.SetSelected(i, false);
    if (!rows.isEmpty()) list.SetListIndex(rows[0]);
    for (int r : rows) list.SetSelected(r, true);
  }

  // n entries "/shows/nnn.kvz".
  static QStringList Numbered(int n) {
    QStringList out;
    for (int i = 0; i < n; ++i)
      out << QStringLiteral("/shows/%1.kvz").arg(i, 3, 10, QLatin1Char('0'));
    return out;
  }
};

}  // namespace link_list_editor_test
