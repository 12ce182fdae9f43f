#include "notes/AllTypeTableViewCell.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

constexpr int kLeft[] = { 1, 3, 4, 5, 6 };
constexpr int kRight[] = { 7, 9, 10, 11, 12 };

} // namespace

AllTypeTableViewCell::AllTypeTableViewCell(double width)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, "AllTypeTableViewCell")
{
    setFrame({ 0, 0, width, 160 });
    // The two halves sit closer to the middle on the smaller screens.
    double margin = width >= 414 ? 24 : width >= 375 ? 30 : 18;
    double side = (width - 3 * margin) / 2;
    double coverSide = std::min(side, 118.0);
    auto& content = contentView();
    for (int half = 0; half < 2; ++half) {
        const int* tags = half == 0 ? kLeft : kRight;
        double x = margin + half * (side + margin) + (side - coverSide) / 2;
        auto cover = std::make_shared<qk::ImageView>(qk::Rect { x, 8, coverSide, coverSide });
        cover->setTag(tags[0]);
        cover->setName("cover" + std::to_string(half));
        cover->setCornerRadius(13);
        cover->setClipsToBounds(true);
        cover->setContentMode(qk::ContentMode::AspectFill);
        content.addSubview(cover);
        auto name = std::make_shared<qk::Label>(qk::Rect { x, 130, coverSide - 36, 22 });
        name->setTag(tags[1]);
        name->setName("name" + std::to_string(half));
        name->setFont(qk::Font::systemFont(14));
        content.addSubview(name);
        auto count = std::make_shared<qk::Label>(qk::Rect { x + coverSide - 36, 130, 36, 22 });
        count->setTag(tags[2]);
        count->setName("count" + std::to_string(half));
        count->setFont(qk::Font::systemFont(13));
        count->setTextColor(qk::Color::gray());
        count->setTextAlignment(qk::TextAlignment::Right);
        content.addSubview(count);
        auto open = std::make_shared<qk::Button>(qk::Rect { x, 8, coverSide, coverSide });
        open->setTag(tags[3]);
        open->addTarget(qk::ControlEvent::TouchUpInside, {}, [this](qk::Control& sender) {
            if (clickAction)
                clickAction(sender.tag() - 100);
        });
        content.addSubview(open);
        auto manage = std::make_shared<qk::Button>(qk::Rect { x + coverSide - 30, 8, 30, 30 });
        manage->setTag(tags[4]);
        manage->setTitle("…");
        manage->setTitleColor(qk::Color::white());
        manage->setTitleFont(qk::Font::boldSystemFont(18));
        manage->addTarget(qk::ControlEvent::TouchUpInside, {}, [this](qk::Control& sender) {
            if (operationAction)
                operationAction(sender.tag() - 200);
        });
        content.addSubview(manage);
    }
    for (int tag : { 8, 14 }) {
        auto extra = std::make_shared<qk::View>(qk::Rect { width / 2, 4, 0.5, 150 });
        extra->setTag(tag);
        extra->setBackgroundColor(qk::Color::rgb255(206, 206, 206));
        content.addSubview(extra);
    }
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
}

qk::View* AllTypeTableViewCell::part(int tag)
{
    for (const auto& child : contentView().subviews()) {
        if (child->tag() == tag)
            return child.get();
    }
    return nullptr;
}

void AllTypeTableViewCell::show(Side side, const qk::DeclaredText& name, int count, const qk::Image& cover, int index)
{
    const int* tags = side == Side::Left ? kLeft : kRight;
    dynamic_cast<qk::ImageView*>(part(tags[0]))->setImage(cover);
    dynamic_cast<qk::Label*>(part(tags[1]))->setText(name);
    dynamic_cast<qk::Label*>(part(tags[2]))->setText(std::to_string(count));
    // The buttons are found by their old tags first; they then take the category's.
    auto* open = part(tags[3]);
    auto* manage = part(tags[4]);
    open->setTag(100 + index);
    open->setName("clickAction." + std::to_string(index));
    manage->setTag(200 + index);
    manage->setName("operationAction." + std::to_string(index));
}

void AllTypeTableViewCell::hideRight()
{
    for (int tag : { 7, 8, 9, 10, 11, 12, 14 }) {
        if (auto* view = part(tag))
            view->setHidden(true);
    }
}
