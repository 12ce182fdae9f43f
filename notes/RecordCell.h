#pragma once

#include "platform/graphics/UsersText.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
} // namespace qk

// One recording as a table row: the speaker picture, the recording's file name and a delete
// button placed after the name. No page lists recordings with it yet (the memo editor has its own
// rows); it deletes its file as they do.
class RecordCell : public qk::TableViewCell {
public:
    RecordCell();

    // The recording's file name inside Documents/RecordFiles; setting it shows it. (The property
    // is `name`; views already use that word for their test names.)
    const qk::UsersText& recordName() const { return m_name; }
    void setRecordName(qk::UsersText name);

    // 25 by 25 points, 3 from the top, 60 right of the name's width in the 14-point system font.
    void setDelButton();
    // Removes the file. False when it could not be removed; a file already gone shows the
    // "文件出错" alert and counts as removed.
    bool deletefile();

    std::shared_ptr<qk::Label> nameLabel;
    std::shared_ptr<qk::ImageView> ImageView;
    std::shared_ptr<qk::Button> delButton;

    std::string className() const override { return "RecordCell"; }

private:
    qk::UsersText m_name;
};
