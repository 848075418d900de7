// The values listeditor/ owns, changed by the link-list editor.
#include "listeditor/editor_flags.h"

#include "core/state.h"

namespace listeditor {

void NoteLinkEditorClosed() { core::Flags().LinkEditorOpen = false; }
void SetDistributionSave(core::OnOff distribution) {
  core::Paths().DistributionSave = distribution;
}

}  // namespace listeditor
