/*
 * Gives a toolkit cell its fonts, clear label backgrounds and tinted selection view at
 * construction, and sets the detail label's wrapping again in each layout pass.
 */
#include "app/AWTableViewCell.h"

#include "platform/graphics/Font.h"

std::shared_ptr<AWTableViewCell> AWTableViewCell::initWithStyle(
    qk::TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::make_shared<AWTableViewCell>(style, reuseIdentifier);
}

AWTableViewCell::AWTableViewCell(qk::TableViewCellStyle style, const std::string& reuseIdentifier)
    : qk::TableViewCell(style, reuseIdentifier)
{
    textLabel()->setFont(qk::Font::systemFont(15));
    textLabel()->setBackgroundColor(qk::Color::clear());
    // The detail label can be null, so it is tested here and in layoutSubviews.
    if (auto* detail = detailTextLabel()) {
        detail->setFont(qk::Font::systemFont(12));
        detail->setBackgroundColor(qk::Color::clear());
    }
    auto selected = std::make_shared<qk::View>();
    selected->setBackgroundColor({ 0.4, 0.4, 0.8, 0.4 });
    setSelectedBackgroundView(selected);
}

void AWTableViewCell::layoutSubviews()
{
    qk::TableViewCell::layoutSubviews();
    // Runs after the base layout, so these settings stand when the pass ends.
    if (auto* detail = detailTextLabel()) {
        detail->setNumberOfLines(0);
        detail->setLineBreakMode(qk::LineBreak::WordWrap);
    }
}
