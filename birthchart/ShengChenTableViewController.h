#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "userdata/ShengChenTable.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Label;
}

class QkSetSCBZvViewController;

// A saved person's row: the name over the birth date and time.
class ShengChenTableViewCell : public qk::TableViewCell {
public:
    ShengChenTableViewCell();

    std::shared_ptr<qk::Label> upLabel, titleLable, contentLable;
};

// The people whose charts were saved. Mode 1 (from the birth-time input page): a tapped person
// opens a new chart. Mode 0 (from a chart page): the person is loaded into that chart and the list
// closes. A swipe to the left deletes a person.
class ShengChenTableViewController : public qk::ViewController,
                                     public qk::TableViewDataSource,
                                     public qk::TableViewDelegate {
public:
    ShengChenTableViewController() = default;
    ~ShengChenTableViewController() override;

    void setShengChenFlag(int flag) { ShengChenFlag = flag; }
    void setQkSetSCBZViewController(std::shared_ptr<QkSetSCBZvViewController> chart)
    {
        qkSetSCBZViewController = std::move(chart);
    }

    void loadData();
    void pressBack();

    // The table's data source and delegate.
    int numberOfRowsInSection(qk::TableView&, int) override { return int(MutableArray.size()); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    bool canEditRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return true; }
    void commitEditingStyle(qk::TableView&, qk::TableViewCellEditingStyle style, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 44; }
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    std::vector<ShengChenTable::Saved> shengChenMutableArray;
    std::vector<std::string> MutableArray; // each record's date text
    int ShengChenFlag = 0;
    std::shared_ptr<QkSetSCBZvViewController> qkSetSCBZViewController;
    std::shared_ptr<qk::TableView> shengChenTable;
    std::shared_ptr<qk::Label> emptyLabel; // "暂无数据"

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    PageFrame m_frame;
};
