#include "info/MoviesTableViewCell.h"

#include "info/CardRows.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"

#include <algorithm>

namespace {

// Width to height of a film poster.
constexpr double kPosterAspect = 0.7;

} // namespace

MoviesTableViewCell::MoviesTableViewCell(double screenWidth, double rowWidth)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kReuseIdentifier)
{
    setName("card7");
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    setBackgroundColor(qk::Color::white());
    auto& content = contentView();
    content.setBackgroundColor(qk::Color::white());

    titleLabel = std::make_shared<qk::Label>(qk::Rect { 16, 11, 120, 22 });
    titleLabel->setName("titleLabel");
    titleLabel->setText(CardRows::title("7"));
    titleLabel->setFont(qk::Font::boldSystemFont(15));
    titleLabel->setTextColor(CardRows::titleColor());
    content.addSubview(titleLabel);
    auto more = std::make_shared<qk::ImageView>(qk::Image::named("更多新闻.png"));
    more->setFrame({ screenWidth - 35, 13, 21, 18 });
    content.addSubview(more);
    moreButton = std::make_shared<qk::Button>(qk::Rect { screenWidth - 55, 4, 51, 34 });
    moreButton->setName("moreButton");
    content.addSubview(moreButton);

    double slot = (rowWidth - 20) / 3;
    for (std::size_t k = 0; k < 3; ++k) {
        std::string number = std::to_string(k + 1);
        double x = 10 + slot * double(k);
        auto& poster = filmImageView[k];
        poster = std::make_shared<qk::ImageView>();
        // Posters keep their upright shape on the wide phones, centred in their slot.
        double posterWidth = std::min(slot - 12, MovieImageViewConstraint * kPosterAspect);
        poster->setFrame({ x + (slot - posterWidth) / 2, 42, posterWidth, MovieImageViewConstraint });
        poster->setName("filmImageView" + number);
        poster->setContentMode(qk::ContentMode::AspectFill);
        poster->setClipsToBounds(true);
        content.addSubview(poster);
        auto& name = filmNameLabel[k];
        name = std::make_shared<qk::Label>(qk::Rect { x + 2, 186, slot - 4, 22 });
        name->setName("filmNameLabel" + number);
        name->setFont(qk::Font::systemFont(13));
        name->setTextColor(CardRows::titleColor());
        name->setTextAlignment(qk::TextAlignment::Center);
        content.addSubview(name);
        auto& button = filmButton[k];
        button = std::make_shared<qk::Button>(qk::Rect { x, 42, slot, 166 });
        button->setName("filmButton" + number);
        // The title carries the film's packed page for the tap; it is never shown.
        button->setTitleColor(qk::Color::clear());
        content.addSubview(button);
    }
    lineLabel = std::make_shared<qk::Label>(qk::Rect { 8, kHeight - 1, screenWidth - 30, lineConstraint });
    lineLabel->setName("lineLabel");
    lineLabel->setBackgroundColor(CardRows::separatorColor());
    content.addSubview(lineLabel);
    awakeFromNib();
}

void MoviesTableViewCell::awakeFromNib()
{
    lineConstraint = CardRows::hairline();
    auto frame = lineLabel->frame();
    lineLabel->setFrame({ frame.x(), frame.y(), frame.width(), lineConstraint });
}
