#pragma once
// Values listeditor/ owns (core/state.h) that the link-list editor changes.
#include "core/state.h"

namespace listeditor {

// The link-list editor opened from the file menu was closed.
void NoteLinkEditorClosed();
// The next save of a list file is for distribution (true) or not (false).
void SetDistributionSave(core::OnOff distribution);

}  // namespace listeditor
