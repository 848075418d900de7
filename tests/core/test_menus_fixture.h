#pragma once
// The main window loaded as start-up loads it, with every dialog answered by a script,
// for driving its menus the way a user would.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/main_window.h"
#include "core/startup.h"
#include "core/state.h"
#include "core/text_settings_window.h"
#include "core/work_window.h"
#include "engine/main_window_menus.h"
#include "engine/show_window.h"
#include "listeditor/main_window_file_menu.h"
#include "listeditor/slide_list_window.h"
#include "platform/appfolder.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "schedule/link_list_editor.h"
#include "sound/cd_program_window.h"
#include "sound/linked_sound_window.h"
#include "sound/main_window_sound_menus.h"
#include "sound/midi_file_chooser.h"
#include "sound/mp3_file_chooser.h"
#include "sound/sound_list_editor.h"
#include "sound/wav_file_chooser.h"
#include "tests/support/wait.h"
#include "tests/support/windows.h"

namespace menus_test {

// One scripted answer: a text for an input box or chooser, Cancel, or a button.
struct Reply {
  enum Kind { kText, kCancel, kButton } kind = kCancel;
  QString text;
  int button = platform::kAnswerOk;
};
inline Reply Text(const QString& t) { return {Reply::kText, t, 0}; }
inline Reply Cancel() { return {Reply::kCancel, {}, 0}; }
inline Reply Button(int b) { return {Reply::kButton, {}, b}; }
inline Reply Yes() { return Button(platform::kAnswerYes); }
inline Reply No() { return Button(platform::kAnswerNo); }
inline Reply Ok() { return Button(platform::kAnswerOk); }

// Lets events run until `done` holds (ten seconds at the most unless told).
using test_support::WaitFor;

using test_support::AppFile;
using test_support::CloseAllWindows;
using test_support::RemoveSettingsFiles;

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::SetProgramEndHandler([](core::ProgramEnd) {});
    CloseAllWindows();
    RemoveSettingsFiles();
    core::ResetAllState();
    core::SetProgramEndHandler([](core::ProgramEnd) {});
    core::TitlePanelTestHooks() = {};
    core::TitlePanelTestHooks().holdSeconds = 0.01;
    core::Main({});
    ASSERT_TRUE(WaitFor([] { return core::Flags().TitlePanelDone; }, 3000));
    ASSERT_NE(core::MainWindowIfLoaded(), nullptr);
    dialogs_.ClearCalls();
  }

  void TearDown() override {
    core::SetProgramEndHandler([](core::ProgramEnd) {});
    CloseAllWindows();
    RemoveSettingsFiles();
    core::ResetAllState();
    core::TitlePanelTestHooks() = {};
    core::SetProgramEndHandler(nullptr);
  }

  core::MainWindow& Main() { return core::mainWindow(); }

  void Script(const std::vector<Reply>& replies) {
    for (const Reply& r : replies) {
      switch (r.kind) {
        case Reply::kText:
          dialogs_.AnswerText(r.text);
          break;
        case Reply::kCancel:
          dialogs_.AnswerCancel();
          break;
        case Reply::kButton:
          dialogs_.Answer(r.button);
          break;
      }
    }
  }

  // The titles of the dialogs shown since the last ClearCalls, in order.
  QStringList Titles() const {
    QStringList titles;
    for (const auto& call : dialogs_.Calls()) titles << call.title;
    return titles;
  }

  static int Ticked(const platform::MenuArray& menu) { return menu.CheckedIndex(); }
  static int TickCount(platform::MenuArray& menu) {
    int n = 0;
    for (int i = 0; i < menu.Count(); ++i) n += menu[i].Checked() ? 1 : 0;
    return n;
  }

  platform::ScriptedDialogs dialogs_;
};

}  // namespace menus_test
