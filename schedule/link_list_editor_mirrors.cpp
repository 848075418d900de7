// The link-list editor's part in core's tables: the window the files' readers load and
// name, and the option boxes that show their settings.
#include "core/mirrors.h"
#include "core/services.h"
#include "core/state.h"
#include "schedule/link_list_editor.h"
#include "schedule/register.h"

namespace schedule {
void LinkListEditor::JoinSettingMirrors() {
  core::ShowSettings& s = core::Settings();
  core::JoinBoxMirror(this, autoStartCheck, s.LinkAutoStart);
  core::JoinBoxMirror(this, repeatCheck, s.LinkRepeat);
  core::JoinBoxMirror(this, keepAtEndCheck, s.LinkKeepAtEnd);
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
