#pragma once

#include "pages/PageFrame.h"

namespace qk {
enum class MailComposeResult;
class ScrollView;
class TableView;
class TableViewDataSource;
class TableViewDelegate;
} // namespace qk

// The frame of the backup, Wi-Fi and passcode pages: the pane frame with the body reaching 28
// points past the bottom edge, as those pages lay it out on every device class.
PageFrame buildSettingsPageSkeleton(const std::string& viewName, qk::Owner owner);

// The backdrop the settings pages keep over their background, hidden on every phone they lay out
// for: added just above the background picture.
std::shared_ptr<qk::ImageView> addHiddenBackdrop(PageFrame& frame);

// The grouped list of the settings list and the detail page: a clipping scroll view over the whole
// page ("scrollViewBottom") holding the table ("tView"), with the bar and its title kept above it.
struct SettingsListBody {
    std::shared_ptr<qk::ScrollView> scrollView;
    std::shared_ptr<qk::TableView> table;
};
SettingsListBody addSettingsList(
    PageFrame& frame, qk::TableViewDataSource* dataSource, qk::TableViewDelegate* delegate);

// The log line of a mail composer's outcome, as the settings pages that send mail write it.
void logMailResult(qk::MailComposeResult result);
