#pragma once

// What the settings pages ask of the main screen they were opened from, found with dynamic_cast on
// their opener: re-apply the look (captions, background, pane transparency) after a change of
// appearance. Pages that only covered the main screen announce their closing instead
// (pages/PageClosed.h), and the grid follows the memo store's own change notification.
class MainScreenRefresh {
public:
    virtual ~MainScreenRefresh() = default;
    virtual void RefreshTdCalendarView() = 0;
};
