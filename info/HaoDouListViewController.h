#pragma once

#include "info/DayListPager.h"
#include "info/RecipeDays.h"
#include "platform/foundation/PropertyList.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace qk {
class Button;
}

// Every recipe list the phone has stored, one section per day under the week strip, which pages
// only over the stored days. A row opens the recipe in the browser; its heart keeps the recipe
// as a favourite or takes it out; the bar's button opens the favourites.
class HaoDouListViewController : public DayListPager {
public:
    HaoDouListViewController() = default;

    using DayListPager::touchAtWeekView;
    void touchAtWeekView(qk::CivilDate date, int index) override;
    // The favourites page closed: the hearts follow the store again.
    void returnFromShouCangViewController();
    void openMovie(qk::Button& sender);
    void addShouCang(qk::Button& sender);
    void openShouCangViewController();

    const qk::Plist& haoDouMutDic() const { return m_store; }
    const std::vector<std::string>& haoDouAllKeysArray() const { return m_list.keys(); }
    const std::set<std::string>& shouCangHaoDouAllKeysArray() const { return m_favourites; }

    int numberOfSectionsInTableView(qk::TableView&) override { return int(m_list.keys().size()); }
    int numberOfRowsInSection(qk::TableView&, int section) override { return m_list.numberOfRows(section); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override;

protected:
    std::string pageName() const override { return "HaoDouListViewController"; }
    int weekViewFlag() const override { return 1; }
    std::vector<long long> sectionValues() const override;
    long long valueOfDate(qk::CivilDate date) const override;
    std::optional<qk::CivilDate> dateOfSection(int section) const override;
    bool mayShowWeek(const DayListWeeks::Week& week) const override;
    void headerCameIntoView(int section) override;
    void headerLeft(int section) override;
    std::string headerText(int section) const override;
    void addBarButtons(PaneFrame& frame) override;
    void viewDidLoad() override;

private:
    qk::Plist m_store;
    RecipeDays::List m_list;
    std::set<std::string> m_favourites;
};
