#pragma once

#include "pages/Draft.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "userdata/MemoCategories.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class TextField;
} // namespace qk

// The memo categories, two to a row: "全部" first, each with its cover and the number of its
// started memos. A cover opens the category's memos; its button opens the category's manager;
// the new-category box adds one category per visit.
class QKSettingsFIlesRenameViewController : public qk::ViewController,
                                            public qk::TableViewDataSource,
                                            public qk::TableViewDelegate {
public:
    QKSettingsFIlesRenameViewController() = default;
    ~QKSettingsFIlesRenameViewController() override;

    // Documents/<name>, written with the default categories when missing (other subsystems
    // call MemoCategories::creatFilePath, which this is).
    static std::string creatFilePath(const std::string& name) { return MemoCategories::creatFilePath(name); }

    // The notes list that opened the categories, handed on to the manager. It refreshes itself
    // from the store's change notification.
    void setVarirView(std::weak_ptr<qk::ViewController> notes) { m_varirView = std::move(notes); }
    const std::weak_ptr<qk::ViewController>& varirView() const { return m_varirView; }
    void setClock(std::shared_ptr<const qk::Clock> clock) { m_clock = std::move(clock); }

    // Reads the categories and their memos again and redraws the grid.
    void reloadCategories();
    void getAllType();
    void getBmemoDictionary();

    void backlastView();
    void fileRenameView();
    void sureAction();
    void cancelAction();
    void clickAction(int index);
    void operationAction(int index);
    // A category name typed into the new-category box asks before the program ends.
    bool askBeforeEnding(std::function<void()> end) override;

    const std::vector<MemoCategories::Category>& typeArray() const { return m_typeArray; }
    const std::vector<std::vector<BmemoRow>>& allInfoArray() const { return m_allInfoArray; }

    int numberOfRowsInSection(qk::TableView&, int) override { return int((m_typeArray.size() + 1) / 2); }
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 160; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::TableView> filesTableView;
    std::shared_ptr<qk::ImageView> backgroundImageVIew;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::ImageView> imageviewtouming;
    std::shared_ptr<qk::View> grayView;
    std::shared_ptr<qk::View> createView;
    std::shared_ptr<qk::TextField> nameTextField;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::int64_t now() const;

    std::weak_ptr<qk::ViewController> m_varirView;
    std::shared_ptr<const qk::Clock> m_clock;
    std::vector<MemoCategories::Category> m_typeArray;
    std::vector<std::vector<BmemoRow>> m_allInfoArray;
    std::shared_ptr<qk::AlertView> m_alert;
    // The new category's name, empty as the box opens.
    Draft m_nameDraft;
    DraftQuestion m_leaveQuestion;
};
