#pragma once

namespace qk {
class TableView;
}

// What the date-time picker asks of the settings page that opened it for the festival-notice
// time, found with dynamic_cast on its opener: the list to reload once the time is stored.
class SettingsPageTable {
public:
    virtual ~SettingsPageTable() = default;
    virtual qk::TableView* tView() = 0;
};
