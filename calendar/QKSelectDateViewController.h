#pragma once

#include "calendar/SelectDatePage.h"

#include <map>
#include <string>
#include <vector>

namespace qk {
class SearchBar;
}

// The first screen of the auspicious-day search: the eight activities. A row opens the list of
// the activity's almanac items.
class QKSelectDateViewController : public SelectDatePage {
public:
    QKSelectDateViewController();

    const std::vector<std::string>& dataArray() const { return m_dataArray; }
    // Activity caption key → its item codes; filled with the activity table when the view loads,
    // unless set before.
    const std::map<std::string, std::string>& dictDetail() const { return m_dictDetail; }
    void setDictDetail(std::map<std::string, std::string> detail) { m_dictDetail = std::move(detail); }

    void buttonPressedCancel() { goBack(); }

    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    // Outlets.
    std::shared_ptr<qk::Button> barButtonItem;
    std::shared_ptr<qk::Label> labelBarTitle;
    std::shared_ptr<qk::SearchBar> seachBar;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void backPressed() override { buttonPressedCancel(); }

private:
    std::vector<std::string> m_dataArray;
    std::map<std::string, std::string> m_dictDetail;
};
