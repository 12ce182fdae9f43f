#pragma once

// What a feature page asks of the main screen it was opened from, found with dynamic_cast on
// its opener: redraw the month grid after the page changed data.
class MainScreenRefresh {
public:
    virtual ~MainScreenRefresh() = default;
    virtual void RefreshTdCalendarView() = 0;
};
