#pragma once

#include "info/DayListPager.h"
#include "info/TodayHistoryList.h"

#include <memory>
#include <string>

namespace qk {
class Button;
}

// Every day of history of today that table HistoryDataBase holds, one section a day under the
// week strip, opened at today. A row opens the entry's page on the content server; the button of
// a day's header opens the history partner's page of that day.
class TodayOFHistoryViewController : public DayListPager {
public:
    TodayOFHistoryViewController() = default;

    using DayListPager::touchAtWeekView;
    void touchAtWeekView(qk::CivilDate date, int index) override;
    // The bar's 今天: the page rebuilt around today.
    void refrshToday();
    // A header's button: the partner's page of the day "MMdd".
    void webViewHistoryToday(const std::string& dayText);
    // A row's button, whose hidden title is the row's index in dataHistoryArray.
    void touchOpenHistory(qk::Button& sender);

    const TodayHistoryList& list() const { return m_list; }

    int numberOfSectionsInTableView(qk::TableView&) override { return m_list.numberOfSections(); }
    int numberOfRowsInSection(qk::TableView&, int section) override { return m_list.numberOfRowsInSection(section); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override;

protected:
    std::string pageName() const override { return "TodayOFHistoryViewController"; }
    void readList() override;
    std::vector<long long> sectionValues() const override { return m_list.sectionValues(); }
    long long valueOfDate(qk::CivilDate date) const override { return DayListWeeks::monthDayNumber(date); }
    std::optional<qk::CivilDate> dateOfSection(int section) const override;
    void headerCameIntoView(int section) override;
    void headerLeft(int section) override;
    std::string headerText(int section) const override;
    void decorateHeader(qk::View& header, int section) override;
    void addBarButtons(PaneFrame& frame) override;
    void viewDidLoad() override;

private:
    void open(const std::shared_ptr<qk::ViewController>& page);

    TodayHistoryList m_list;
};
