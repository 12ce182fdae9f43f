#include "weather/CityCellTableViewCell.h"

#include "platform/ui/Button.h"

namespace {
constexpr double kColumn = 80;
} // namespace

CityCellTableViewCell::CityCellTableViewCell(std::string reuseIdentifier)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    setBackgroundColor(qk::Color::clear());
    int tag = 1;
    for (auto* button : { &btn1, &btn2, &btn3, &btn4 }) {
        *button = std::make_shared<qk::Button>(qk::Rect { (tag - 1) * kColumn + 6, 5, kColumn - 12, kHeight - 10 });
        (*button)->setTag(tag++);
        contentView().addSubview(*button);
    }
}

void CityCellTableViewCell::stretchTo(double width)
{
    double extra = width - 320;
    if (extra <= 0)
        return;
    int column = 0;
    for (auto* button : buttons()) {
        auto frame = button->frame();
        button->setFrame({ column * kColumn + 6 + extra * column / 3, frame.y(), frame.width(), frame.height() });
        ++column;
    }
}
