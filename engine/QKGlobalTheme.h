#pragma once

#include "platform/graphics/Image.h"

// The current theme background and the pane-transparency reset that the built-in background
// brings with it.
namespace QKGlobal {

// The picture of QKSettings_JMFG's element 1 (element 2 when that is "0"): a built-in one, or a file of the Documents
// folder; null when that file cannot be read. The settings are left as they are.
qk::Image setBackGroundImageView();
// Documents/jmyy.plist (copied from the bundle when missing) with only "全透" chosen.
void setClearTheme();

} // namespace QKGlobal
