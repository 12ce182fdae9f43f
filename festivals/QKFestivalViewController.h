#pragma once

#include "engine/QKGlobalYearFestivals.h"
#include "festivals/FestivalListing.h"
#include "pages/PageFrame.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class Label;
class SegmentedControl;
} // namespace qk

class FestivalTabMemory;

// The festivals of one region in the current year, or its public-holiday periods year by year.
// Two region controls of five regions each (each with a segment that slides the other in), and
// a mode switch. A row opens its festival's web page, else its description over the list.
class QKFestivalViewController : public qk::ViewController,
                                 public qk::TableViewDataSource,
                                 public qk::TableViewDelegate {
public:
    QKFestivalViewController() = default;
    ~QKFestivalViewController() override;

    const std::string& showGlCode() const { return m_showGlCode; }
    void setShowGlCode(std::string key) { m_showGlCode = std::move(key); }
    bool bIsFestival() const { return m_bIsFestival; }
    void setBIsFestival(bool festival) { m_bIsFestival = festival; }
    const std::string& titleName() const { return m_titleName; }
    void setTitleName(std::string title) { m_titleName = std::move(title); }
    unsigned selectIndex() const { return m_selectIndex; }
    void setSelectIndex(unsigned index) { m_selectIndex = index; }
    // Non-owning: the main screen that opened the page, told each chosen region tab.
    void setQkrootviewController(std::weak_ptr<qk::ViewController> root) { m_root = std::move(root); }

    int nowYear() const { return m_nowYear; }
    // The year the holiday mode shows, kept over region changes, and its position among the
    // region's years (-1 when the region has no list for it).
    int shownYear() const { return m_shownYear; }
    int sectionIndex() const { return m_sectionIndex; }
    const std::vector<std::string>& dictTmpKeys() const { return m_dictTmpKeys; }
    // The shown year's key; none when the region's holiday list does not hold it.
    std::optional<std::string> shownHolidayYear() const;

    // Actions.
    void PressReturn();
    void PressButtonInfo();
    void preYear();
    void nextYear();
    void segmentAction();
    void segedSelectedSencondCtrlAction();
    void selectFestivalHolidayChanged();

    // Table.
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 44; }
    std::optional<qk::IndexPath> willSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::TableView> tView;
    std::shared_ptr<qk::SegmentedControl> segedSelectedCtrl;
    std::shared_ptr<qk::SegmentedControl> segedSelectedSencondCtrl;
    std::shared_ptr<qk::SegmentedControl> segedSelectFestivalOrHoliday;
    std::shared_ptr<qk::Button> preButton;
    std::shared_ptr<qk::Button> nextButton;
    std::shared_ptr<qk::Button> returnItem;
    std::shared_ptr<qk::Label> holidayNotice;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    const QKGlobal::JRInfos& festivalsOf(int year);
    void loadHolidays();
    std::vector<qk::Plist> shownHolidayEntries() const;
    std::string regionTitle(const std::string& key) const;
    void markShownRegion();
    void showTitle();
    void stepYear(int step);
    void chooseRegion(const std::string& key);
    void moveControls(bool showSecond);
    void open(const FestivalListing::Opening& opening);

    std::string m_showGlCode;
    bool m_bIsFestival = true;
    std::string m_titleName;
    unsigned m_selectIndex = 0;
    std::weak_ptr<qk::ViewController> m_root;

    PageFrame m_frame;
    int m_nowYear = 0;
    std::map<int, QKGlobal::JRInfos> m_dataDict;
    qk::Plist m_dataHolidayArray;
    std::vector<std::string> m_dictTmpKeys;
    int m_shownYear = 0;
    int m_sectionIndex = -1;
    qk::IndexPath m_selectedFestival { -1, -1 };
    qk::IndexPath m_selectedHoliday { -1, -1 };
    // Pages shown over this one, kept while their views are up.
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
};
