#pragma once

#include "fortune/DreamSearch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "userdata/QKGlobalDatabase.h"

#include <array>
#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
} // namespace qk

// Dream reading: a typed word or one of eleven categories lists the matching dream names, three
// to a row; a name opens its reading.
class QKJieMengViewController : public qk::ViewController,
                                private qk::TableViewDataSource,
                                private qk::TableViewDelegate,
                                private qk::TextFieldDelegate {
public:
    QKJieMengViewController() = default;
    ~QKJieMengViewController() override;

    const QKGlobal::Rows& dreamArray() const { return m_dreamArray; }

    // Actions.
    void searchBtnPressed();
    void textFiledReturnEditing();
    void textFieldTouch();
    void selectDream(qk::Button& sender);
    void back();
    void getDreamInfoDescription(qk::Button& sender);

    int selectDreamFlag = 0;
    int selectBtnPressedFlag = 0;

    // Outlets.
    std::shared_ptr<qk::ImageView> searchImageView;
    std::shared_ptr<qk::TextField> searchTextField;
    std::shared_ptr<qk::Button> searchButton;
    std::array<std::shared_ptr<qk::Button>, 11> btns; // btn1 … btn11
    std::shared_ptr<qk::TableView> dreamTableView;
    std::shared_ptr<qk::TextField> queryTextField; // the same field as searchTextField
    std::shared_ptr<qk::Label> statusBarLabel;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    int numberOfRowsInSection(qk::TableView&, int) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 44; }
    bool textFieldShouldReturn(qk::TextField&) override;

    // The category view (buttons) or the list view.
    void showList(bool list);
    // Logs the statement as "sql===>…" and runs it; four fields a row.
    static QKGlobal::Rows run(const DreamSearch::Statement& statement);

    QKGlobal::Rows m_dreamArray;
};
