#include "info/newsWithoutNoImageTableViewCell.h"

#include "engine/QKGlobalDevice.h"
#include "pages/ViewKit.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

newsWithoutNoImageTableViewCell::newsWithoutNoImageTableViewCell()
    : newsWithoutNoImageTableViewCell(kIdentifier, 10)
{
}

newsWithoutNoImageTableViewCell::newsWithoutNoImageTableViewCell(std::string reuseIdentifier, double textX)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    setBackgroundColor(qk::Color::white());
    contentView().setBackgroundColor(qk::Color::white());
    auto& contentArea = contentView();
    title = ViewKit::label(contentArea, "title", { textX, 8, 310 - textX, 22 }, qk::Font::boldSystemFont(15),
        qk::Color::rgb255(54, 53, 53));
    title->setLineBreakMode(qk::LineBreak::TruncateTail);
    content = ViewKit::label(contentArea, "content", { textX, 32, 310 - textX, kContentHeight },
        qk::Font::systemFont(13), qk::Color::rgb255(112, 111, 111));
    content->setTextAlignment(qk::TextAlignment::Left);
    content->setNumberOfLines(3);
    content->setLineBreakMode(qk::LineBreak::TruncateTail);
    // The packed text in the title is data for the tap, never shown.
    button = ViewKit::button(contentArea, "button", { 0, 0, 320, kHeight });
    button->setTitleColor(qk::Color::clear());
    lineLabel = contentArea.add<qk::Label>(qk::Rect { 10, kHeight - 1, 300, 1 });
    lineLabel->setName("lineLabel");
    lineLabel->setBackgroundColor(qk::Color::rgb255(220, 220, 220));
    awakeFromNib();
}

void newsWithoutNoImageTableViewCell::awakeFromNib()
{
    if (!lineLabel)
        return;
    qk::Rect line = lineLabel->frame();
    lineLabel->setFrame({ line.x(), line.y(), line.width(), QKGlobal::isIPhone6Plus() ? 1.0 / 3 : 0.5 });
    double extra = qk::Screen::main().bounds().width() - 320;
    for (qk::View* view : { static_cast<qk::View*>(title.get()), static_cast<qk::View*>(content.get()),
             static_cast<qk::View*>(button.get()), static_cast<qk::View*>(lineLabel.get()) }) {
        qk::Rect frame = view->frame();
        view->setFrame({ frame.x(), frame.y(), frame.width() + extra, frame.height() });
    }
}

void newsWithoutNoImageTableViewCell::setContentText(const std::string& text)
{
    content->setText(text);
    qk::Rect frame = content->frame();
    double fits = content->sizeThatFits({ frame.width(), kContentHeight }).height;
    content->setFrame({ frame.x(), frame.y(), frame.width(), std::min(kContentHeight, std::ceil(fits)) });
}
