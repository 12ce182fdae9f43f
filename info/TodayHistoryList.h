#pragma once

#include "userdata/QKGlobalDatabase.h"

#include <optional>
#include <string>
#include <vector>

// What the today-in-history list shows: every entry of table HistoryDataBase, day by day, the
// weightiest entry of a day first, one section per day.
class TodayHistoryList {
public:
    // Reads both queries afresh (getHtmlHistoryFromNet:); a table that does not exist yet, before
    // the first download, reads as empty.
    void load();

    // Every row, seven fields: ID, dataTime, title, content, URL, ImageTitle, importantSign.
    const QKGlobal::Rows& dataHistoryArray() const { return m_rows; }
    // One pair a day, in ascending day order: the day "MMdd" and its entry count.
    const QKGlobal::Rows& queryGroupArray() const { return m_groups; }

    int numberOfSections() const { return int(m_groups.size()); }
    int numberOfRowsInSection(int section) const;
    // The day "MMdd" of the section; empty outside the list.
    std::string dayOfSection(int section) const;
    // Each section's day read as a number (0101 → 101), -1 for a day text that is no number.
    std::vector<long long> sectionValues() const;
    // Where section's rows start in dataHistoryArray: the counts of the earlier days added up.
    int returnDataIndexqueryGroupArray(int section) const;
    // The row of the section's row, none outside the list.
    const QKGlobal::Row* entry(int section, int row) const;

private:
    QKGlobal::Rows m_rows;
    QKGlobal::Rows m_groups;
    std::vector<int> m_firsts; // returnDataIndexqueryGroupArray of each section
    std::vector<int> m_counts; // rows of each section, as far as dataHistoryArray holds them
};
