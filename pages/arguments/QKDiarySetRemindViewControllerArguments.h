#pragma once

// The reminder lead picker of the memo editor, which is its opener.
struct QKDiarySetRemindViewControllerArguments {
    // setReminderIndex: the memo's reminder row, 0-12.
    int reminderIndex = 1;
};
