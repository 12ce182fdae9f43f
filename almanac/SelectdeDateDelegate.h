#pragma once

namespace qk {
class DatePicker;
}

// Hears the day a date chooser's user settled on.
class SelectdeDateDelegate {
public:
    virtual ~SelectdeDateDelegate() = default;
    virtual void selectDate(qk::DatePicker& datePicker) = 0;
};
