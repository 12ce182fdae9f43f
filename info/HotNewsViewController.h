#pragma once

#include "pages/PaneFrame.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace qk {
class Label;
}

// The day's headlines, numbered HOT1 on; a tap opens the article in the browser.
class HotNewsViewController : public qk::ViewController, public qk::TableViewDataSource, public qk::TableViewDelegate {
public:
    HotNewsViewController() = default;
    ~HotNewsViewController() override;

    // The information page's hot-news card: "8", then the items.
    const qk::Plist& hotNewArray() const { return m_hotNewArray; }
    void setHotNewArray(qk::Plist array) { m_hotNewArray = std::move(array); }

    void loadView() override;
    void viewDidLoad() override;

    void pressBack();

    // Table.
    int numberOfRowsInSection(qk::TableView&, int) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 44; }
    void didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::TableView> tview;
    std::shared_ptr<qk::Label> titleLine;
    std::shared_ptr<qk::Label> statusLabel;

private:
    void setViewFrame();

    qk::Plist m_hotNewArray;
    PaneFrame m_frame;
};
