#pragma once

#include "pages/UnreadableBookNote.h"
#include "platform/foundation/Dates.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "userdata/BmemoRow.h"

#include <memory>
#include <vector>

namespace qk {
class ImageView;
class Label;
} // namespace qk

class QKDiaryEditViewController;

// One row of the birthday list: the photo, the name and the age.
class BirthdaysTableViewCell : public qk::TableViewCell {
public:
    static constexpr const char* kIdentifier = "BirthdaysTableViewCell";
    BirthdaysTableViewCell();

    std::shared_ptr<qk::ImageView> iconImageView;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::Label> yearsLabel;
    std::shared_ptr<qk::Label> lineLabel;
};

// Every birthday the user keeps, in the order they are stored; a chosen one goes back to the
// record editor, which loads it into its form, and the list slides away.
class ShowBirthdaysListViewController : public qk::ViewController,
                                        public qk::TableViewDataSource,
                                        public qk::TableViewDelegate {
public:
    static constexpr double kRowHeight = 72;

    void setQkdiaryeditViewController(std::weak_ptr<QKDiaryEditViewController> editor) { m_editor = std::move(editor); }
    // The stored birthdays.
    const std::vector<BmemoRow>& birthdayArray() const { return m_birthdayArray; }

    void pressBackPreView();
    // Completed years up to today.
    int getNianLing(qk::Date birth) const;

    int numberOfRowsInSection(qk::TableView&, int) override { return int(m_birthdayArray.size()); }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath path) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath path) override;

    std::shared_ptr<qk::TableView> BirthdayTableView;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Reads the birthdays and shows them, or that the book cannot be read now.
    void readBirthdays();

    std::vector<BmemoRow> m_birthdayArray;
    UnreadableBookNote m_unreadable;
    std::weak_ptr<QKDiaryEditViewController> m_editor;
};
