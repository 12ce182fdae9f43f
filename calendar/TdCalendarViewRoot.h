#pragma once

#include <string>

namespace qk {
class View;
}

// What the month grid asks of the main screen that hosts it. The main screen implements it; the
// grid finds the main screen's outlets (btnToday, xiala, …) by their names in rootView().
class TdCalendarViewRoot {
public:
    virtual ~TdCalendarViewRoot() = default;

    // Opens the day page on the grid's currentSelectDate, highlighting the activity `key`.
    virtual void ShowYJView(const std::string& key) = 0;
    virtual void OpenSheZhi() = 0;
    virtual qk::View* rootView() = 0;
};
