// The link-list editor's part in core's tables: the window the files' readers load and
// name, and the option boxes that show their settings.
#include "core/mirrors.h"
#include "core/services.h"
#include "core/state.h"
#include "schedule/link_list_editor.h"
#include "schedule/register.h"

namespace schedule {
namespace {

void Mirror(QObject* window, platform::CheckBox& box, short& setting) {
  core::JoinMirror(window, &setting, [&box, &setting] { box.SetValue(setting == 1 ? 1 : 0); });
}

}  // namespace

void LinkListEditor::JoinSettingMirrors() {
  core::ShowSettings& s = core::Settings();
  Mirror(this, autoStartCheck, s.LinkAutoStart);
  Mirror(this, repeatCheck, s.LinkRepeat);
  Mirror(this, keepAtEndCheck, s.LinkKeepAtEnd);
}

void RegisterWindowCalls() {
  core::WindowCalls& e = core::Windows();
  e.LoadLinkList = [] { linkListEditor(); };
  e.ShowLinkList = [] { linkListEditor().Show(); };
  e.NameLinkListFile = [](const QString& path) {
    linkListEditor().SetCaption(LinkEditorCaption(path));
  };
  e.NewLinkList = [] {
    linkListEditor().onClearAllClicked();
    linkListEditor().onCloseClicked();
  };
}

}  // namespace schedule
