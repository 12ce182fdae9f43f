#pragma once

#include "platform/foundation/Dates.h"

#include <optional>
#include <string>

// What the date-time picker (QKDiarySelectDateViewController) asks of the editor that opened it,
// found with dynamic_cast on its opener: the memo editor and the birthday and anniversary editor.
class DiarySelectDateClient {
public:
    virtual ~DiarySelectDateClient() = default;
    // The kind of entry edited: above 1 (birthdays, anniversaries, own festivals) the picker asks
    // for a reminder time of the day instead of a start and an end.
    virtual int shengri() const { return 0; }
    // Done: the reminder text (lead, a space, the time) of the reminder-time layout, none from
    // the start and end; then the start, then start and end.
    virtual void setGetBackContent(std::optional<std::string> text) { }
    virtual void setTiXingTmpDate(qk::Date start) = 0;
    virtual void SetTime(qk::Date start, qk::Date end) = 0;
    // After Done has handed the dates over (the memo editor gives its title the keyboard).
    virtual void dateTimeChosen() { }
    // The picker closed: 0, taps reach the editor again.
    virtual void setTapFlag(int flag) { }
};
