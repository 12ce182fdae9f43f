#include "calendar/YiJiDataTableViewCell.h"

#include "engine/QKGlobalDevice.h"
#include "pages/ViewKit.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kRowHeight = 44;
constexpr double kIconSize = 17;

} // namespace

YiJiDataTableViewCell::YiJiDataTableViewCell(double width)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kIdentifier)
{
    setFrame({ 0, 0, width, kRowHeight });
    setBackgroundColor(qk::Color::clear());
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    qk::View& content = contentView();

    m_marker = std::make_shared<qk::View>(qk::Rect { 0, 0, width, kRowHeight });
    m_marker->setTag(kSelectionMarkerTag);
    m_marker->setBackgroundColor(qk::Color { 0, 0, 0, 0.05 });
    m_marker->setHidden(true);
    content.addSubview(m_marker);

    colorView = std::make_shared<qk::View>(qk::Rect { 0, 8, 4, kRowHeight - 16 });
    content.addSubview(colorView);
    titleLabel = ViewKit::label(content, "titleLabel", { DayRowLook::kTextX, 0, 185, kRowHeight },
        qk::Font::systemFont(15), qk::Color::rgb255(51, 51, 51));
    // The marks start in one place; apply() moves each to its column or hides it.
    qk::Rect mark { DayRowLook::kPictureX, (kRowHeight - kIconSize) / 2, kIconSize, kIconSize };
    imgImageView = ViewKit::picture(content, mark, qk::Image::named("yj_tupian.png"));
    danGaoImageView = ViewKit::picture(content, mark, qk::Image::named("yj_dangao.png"));
    txImageView = ViewKit::picture(content, mark, qk::Image::named("yj_tixing.png"));
    cfImageView = ViewKit::picture(content, mark, qk::Image::named("yj_chongfu.png"));
    timeLabel = std::make_shared<qk::Label>(qk::Rect { DayRowLook::kTimeX, 0, DayRowLook::kTimeWidth, kRowHeight });
    timeLabel->setFont(qk::Font::systemFont(12));
    timeLabel->setTextColor(qk::Color::rgb255(120, 120, 120));
    timeLabel->setTextAlignment(qk::TextAlignment::Right);
    content.addSubview(timeLabel);

    double hairline = QKGlobal::isIPhone6Plus() ? 1.0 / 3 : 0.5;
    auto line = [&](double y) {
        auto label = std::make_shared<qk::Label>(qk::Rect { 0, y, width, hairline });
        label->setBackgroundColor(qk::Color::rgb255(220, 220, 220));
        content.addSubview(label);
        return label;
    };
    firstlineLabel = line(0);
    lineLabel = line(kRowHeight - hairline);
}

void YiJiDataTableViewCell::apply(const DayRowLook& look, bool firstRow)
{
    colorView->setBackgroundColor(look.strip);
    titleLabel->setText(look.text);
    qk::Rect title = titleLabel->frame();
    // Rows without icons or a time use the width of the row.
    double textWidth
        = look.textWidth ? *look.textWidth : DayRowLook::kPictureX - DayRowLook::kTextX - 4 + (frame().width() - 320);
    if (look.repeat || look.reminder || look.cake || look.picture) {
        double leftmost = frame().width();
        for (const auto& x : { look.picture, look.cake, look.reminder, look.repeat }) {
            if (x)
                leftmost = std::min(leftmost, *x);
        }
        textWidth = std::min(textWidth, leftmost - DayRowLook::kTextX - 4);
    }
    titleLabel->setFrame({ title.x(), title.y(), textWidth, title.height() });
    auto place = [](qk::ImageView& view, std::optional<double> x) {
        view.setHidden(!x);
        if (x)
            view.setFrame({ *x, view.frame().y(), view.frame().width(), view.frame().height() });
    };
    place(*imgImageView, look.picture);
    place(*danGaoImageView, look.cake);
    place(*txImageView, look.reminder);
    place(*cfImageView, look.repeat);
    timeLabel->setHidden(!look.time);
    timeLabel->setText(look.time.value_or(""));
    timeLabel->setFrame({ DayRowLook::kTimeX + frame().width() - 320, 0, DayRowLook::kTimeWidth, kRowHeight });
    firstlineLabel->setHidden(!firstRow);
}

void YiJiDataTableViewCell::setMarked(bool marked)
{
    m_marker->setHidden(!marked);
}
