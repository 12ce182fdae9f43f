/*
 * Builds a hot-news row in code: a rank label, a headline label and a separator, laid out from the
 * screen's width. The constructor makes the labels and then calls awakeFromNib, which gives the
 * separator its final thickness.
 */
#include "info/HotNewsCell.h"

#include "engine/QKGlobalDevice.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

HotNewsCell::HotNewsCell()
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kIdentifier)
{
    double W = qk::Screen::main().bounds().width();
    setBackgroundColor(qk::Color::white());
    contentView().setBackgroundColor(qk::Color::white());
    numlabel = std::make_shared<qk::Label>(qk::Rect { 12, 7, 54, 30 });
    numlabel->setName("numlabel");
    numlabel->setTextColor(qk::Color::rgb255(197, 28, 59));
    contentView().addSubview(numlabel);
    // Starts at 70 and leaves 8 points at the right: on a 375 wide screen it is 297 wide and ends
    // at 367.
    txtLabel = std::make_shared<qk::Label>(qk::Rect { 70, 7, W - 78, 30 });
    txtLabel->setName("txtLabel");
    txtLabel->setTextColor(qk::Color::rgb255(51, 51, 51));
    // A headline longer than the row ends in an ellipsis.
    txtLabel->setLineBreakMode(qk::LineBreak::TruncateTail);
    contentView().addSubview(txtLabel);
    lineLabel = std::make_shared<qk::Label>(qk::Rect { 0, 43, W, 1 });
    lineLabel->setName("lineLabel");
    lineLabel->setBackgroundColor(qk::Color::rgb255(220, 220, 220));
    contentView().addSubview(lineLabel);
    // Must come last, because it uses lineLabel, which has to exist by then.
    awakeFromNib();
}

void HotNewsCell::awakeFromNib()
{
    // Replaces the 1 point height with a single pixel: a third of a point at three pixels per
    // point, half a point at two.
    lineLabel->setFrame({ 0, 43, qk::Screen::main().bounds().width(), QKGlobal::isIPhone6Plus() ? 1.0 / 3 : 0.5 });
}
