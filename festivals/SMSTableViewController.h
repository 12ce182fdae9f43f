#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The greeting categories: the birthday and the festivals of the greeting library, each opening
// its greeting texts.
class SMSTableViewController : public qk::ViewController,
                               private qk::TableViewDataSource,
                               private qk::TableViewDelegate {
public:
    ~SMSTableViewController() override;

    const std::vector<std::string>& smsArray() const { return m_smsArray; }

    void backSettingsView();

    std::shared_ptr<qk::TableView> smsTable;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int numberOfRowsInSection(qk::TableView&, int section) override { return int(m_smsArray.size()); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    PageFrame m_frame;
    std::vector<std::string> m_smsArray;
};
