#pragma once

#include "pages/PageFrame.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// Every festival, solar term and seasonal day of one day, one per section, for days with more
// names than the caller has room for. A row opens that name's description.
class QKJieriGengduoViewController : public qk::ViewController,
                                     public qk::TableViewDataSource,
                                     public qk::TableViewDelegate {
public:
    QKJieriGengduoViewController() = default;
    ~QKJieriGengduoViewController() override;

    const qk::CFGregorianDate& currentDate() const { return m_currentDate; }
    void setCurrentDate(const qk::CFGregorianDate& date) { m_currentDate = date; }
    int fanhui() const { return m_fanhui; }
    // 2: shown over the main screen; otherwise pushed.
    void setFanhui(int fanhui) { m_fanhui = fanhui; }

    void PressBack();
    enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
    bool shouldAutorotateToInterfaceOrientation(Orientation orientation) const
    {
        return orientation == Orientation::Portrait;
    }

    int numberOfSectionsInTableView(qk::TableView&) override { return int(dayNames().size()); }
    int numberOfRowsInSection(qk::TableView&, int) override { return 1; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::TableView> tableview;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Asked afresh each time: the user's festival rows may change while the page is up.
    std::vector<std::string> dayNames() const;

    qk::CFGregorianDate m_currentDate {};
    int m_fanhui = 0;
    PageFrame m_frame;
};
