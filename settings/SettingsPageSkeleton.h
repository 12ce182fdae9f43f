#pragma once

#include "pages/PaneFrame.h"

// The frame of the backup, Wi-Fi and passcode pages: the pane frame with the body reaching 28
// points past the bottom edge, as those pages lay it out on every device class.
PaneFrame buildSettingsPageSkeleton(const std::string& viewName, qk::Owner owner);

// The backdrop the settings pages keep over their background, hidden on every phone they lay out
// for: added just above the background picture.
std::shared_ptr<qk::ImageView> addHiddenBackdrop(PaneFrame& frame);
