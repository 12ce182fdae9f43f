#pragma once

#include "pages/PageFrame.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class SegmentedControl;
} // namespace qk

// The public holidays of one region, one section per year from the earliest: each holiday's
// name, period, days off and make-up working days. Five tabs choose the region; a row opens the
// holiday's description.
class QKHolidayViewController : public qk::ViewController,
                                public qk::TableViewDataSource,
                                public qk::TableViewDelegate {
public:
    QKHolidayViewController() = default;
    ~QKHolidayViewController() override;

    const std::string& showGjKey() const { return m_showGjKey; }
    const std::vector<std::string>& yearKeys() const { return m_yearKeys; }

    void PressReturn();
    void segmentAction();
    void PressButtonInfo();

    int numberOfSectionsInTableView(qk::TableView&) override { return int(m_yearKeys.size()); }
    qk::Text titleForHeaderInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::View> viewForHeaderInSection(qk::TableView&, int section) override;
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::SegmentedControl> segedSelectedCtrl;
    std::shared_ptr<qk::TableView> tView;
    std::shared_ptr<qk::Button> btnReturn;
    double subRowHeight = 20;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void showRegion(const std::string& key);
    std::vector<qk::Plist> entriesOf(int section) const;

    PageFrame m_frame;
    std::string m_showGjKey;
    qk::Plist m_dataArray; // the region's year dictionary
    std::vector<std::string> m_yearKeys;
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
};
