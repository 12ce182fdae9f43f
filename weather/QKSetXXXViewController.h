#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Label;
class TextView;
} // namespace qk

// The car-plate restriction city choice (flag 0: a tick on the city of QKSETTINGS_XX, stored at
// the tap) or policy list (flag 1: a tap opens that city's policy page). Opened from the
// information page (infomationFlag 10) the choice has no "无" row.
class QKSetXXXViewController : public qk::ViewController, public qk::TableViewDataSource, public qk::TableViewDelegate {
public:
    ~QKSetXXXViewController() override;

    void setFlag(unsigned flag) { m_flag = flag; }
    unsigned flag() const { return m_flag; }
    void setInfomationFlag(int value) { infomationFlag = value; }
    void setQkhistoryViewController(std::weak_ptr<qk::ViewController> page) { m_qkhistoryViewController = page; }
    const std::vector<std::string>& cityArray() const { return m_cityArray; }
    unsigned selected() const { return m_selected; }

    void back();

    // The rows and title for a flag and an opener.
    static std::vector<std::string> rowsFor(unsigned flag, int infomationFlag);
    // The QKSETTINGS_XX value a tap on a section of the city choice stores, and back.
    static unsigned settingForSection(int section, int infomationFlag);
    static int sectionForSetting(unsigned setting, int infomationFlag);

    // Table.
    int numberOfSectionsInTableView(qk::TableView&) override;
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::Label> xxname;
    std::shared_ptr<qk::ImageView> backgroundImageVIew;
    std::shared_ptr<qk::TableView> cityTable;
    std::shared_ptr<qk::TextView> zxText;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    PageFrame m_frame;
    unsigned m_flag = 0;
    int infomationFlag = 0;
    std::weak_ptr<qk::ViewController> m_qkhistoryViewController;
    std::vector<std::string> m_cityArray;
    unsigned m_selected = 0;
};
