#pragma once

#include "calendar/DayRowLook.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

namespace qk {
class ImageView;
class Label;
} // namespace qk

// A row of the day's list: a colour strip of the row's kind, its text, the memo icons and the
// time, hairlines above and below, and the selection marker (tag 401).
class YiJiDataTableViewCell : public qk::TableViewCell {
public:
    static constexpr const char* kIdentifier = "YiJiDataTableViewCell";
    static constexpr int kSelectionMarkerTag = 401;

    explicit YiJiDataTableViewCell(double width);

    // Paints the decided look; `firstRow` keeps the hairline above.
    void apply(const DayRowLook& look, bool firstRow);
    void setMarked(bool marked);

    std::string className() const override { return "YiJiDataTableViewCell"; }

    std::shared_ptr<qk::View> colorView;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::ImageView> imgImageView, danGaoImageView, txImageView, cfImageView;
    std::shared_ptr<qk::Label> timeLabel;
    std::shared_ptr<qk::Label> firstlineLabel, lineLabel;

private:
    std::shared_ptr<qk::View> m_marker;
};
