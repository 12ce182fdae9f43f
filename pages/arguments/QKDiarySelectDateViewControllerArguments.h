#pragma once

#include "platform/foundation/Dates.h"

#include <optional>

// The date-time picker of the memo editor, the birthday and anniversary editor and the settings
// page. The opener is its back pointer: an editor that answers DiarySelectDateClient, or the
// settings page (SettingsPageTable).
struct QKDiarySelectDateViewControllerArguments {
    // initWithDate:endDate: the start and end to edit; none makes `init`, whose start and end are
    // the next full hour.
    std::optional<qk::Date> dateStart;
    std::optional<qk::Date> dateEnd;
    // setSettingsFlag: 2 edits the festival-notice time of the settings.
    int settingsFlag = 0;
};
