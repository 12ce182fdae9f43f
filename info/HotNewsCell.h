#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>

namespace qk {
class Label;
}

// A row of the hot-news page: the rank ("HOT1" …) and the headline over a hairline.
class HotNewsCell : public qk::TableViewCell {
public:
    static constexpr const char* kIdentifier = "hotNewsCell";
    static constexpr double kHeight = 44;

    HotNewsCell();

    void awakeFromNib();

    std::shared_ptr<qk::Label> lineLabel;
    std::shared_ptr<qk::Label> txtLabel;
    std::shared_ptr<qk::Label> numlabel;
};
