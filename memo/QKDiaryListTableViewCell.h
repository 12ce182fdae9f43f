#pragma once

#include "memo/DiaryListRow.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace qk {
class ImageView;
class Label;
} // namespace qk

// One row of the memo list: date, weekday and time on the left, title and content in the middle,
// the days to go on the right, small marks under the title, and a blue or red bar behind it.
class QKDiaryListTableViewCell : public qk::TableViewCell {
public:
    static constexpr const char* kIdentifier = "QKDiaryListTableViewCell";

    QKDiaryListTableViewCell();
    // Decodes on the worker pool the pictures of the rows, the costliest of the list's first
    // visit to decode; the program asks it while the user looks at the main screen.
    static void preparePictures();
    // The row's height on the screen's class.
    static double rowHeight();

    // What the list writes into the row.
    void show(const DiaryListRow& row);
    // Back to the laid-out look before the row is filled again.
    void prepareForReuse() override;
    // The countdown and the marks keep to the right edge of the content, which editing narrows.
    void layoutSubviews() override;

    std::shared_ptr<qk::Label> labelTitle;
    std::shared_ptr<qk::Label> labelContent;
    std::shared_ptr<qk::Label> labelDate;
    std::shared_ptr<qk::Label> labelTime;
    std::shared_ptr<qk::Label> labelWeek;
    std::shared_ptr<qk::Label> labelShiJianCha;
    std::shared_ptr<qk::Label> labelTian;
    std::shared_ptr<qk::ImageView> imageViewTP;
    std::shared_ptr<qk::ImageView> imageViewCF;
    std::shared_ptr<qk::ImageView> imageViewTX;
    std::shared_ptr<qk::ImageView> imageViewSR;
    std::shared_ptr<qk::ImageView> imageViewBackGround;
    // The mark of the chosen row (tag 113).
    std::shared_ptr<qk::View> selectionMark;

    void awakeFromNib();

private:
    double m_lineConstraint = 0;
    double m_designedWidth = 0; // the content width the views' frames were first placed for
    double m_titleWidth = 0, m_contentWidth = 0; // their label's width then
    double m_shift = 0; // how far the right-hand views stand left of where they were placed
};
