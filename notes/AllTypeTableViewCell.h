#pragma once

#include "platform/graphics/Text.h"
#include "platform/ui/TableViewCell.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Image;
} // namespace qk

// A row of the category grid: two categories side by side, each with its cover, name, memo
// count, a cover button that opens its memos and a button that manages it. Parts by tag: left
// 1 cover, 3 name, 4 count, 5 cover button, 6 manage button; right 7, 9, 10, 11, 12, with the
// right half's extras 8 and 14.
class AllTypeTableViewCell : public qk::TableViewCell {
public:
    explicit AllTypeTableViewCell(double width);

    enum class Side { Left, Right };
    // Shows a category in one half; its buttons get the tags 100 + index and 200 + index.
    void show(Side side, const qk::DeclaredText& name, int count, const qk::Image& cover, int index);
    // A last row with one category: the right half shows nothing and does nothing.
    void hideRight();

    std::function<void(int index)> clickAction;
    std::function<void(int index)> operationAction;

    qk::View* part(int tag);
};
