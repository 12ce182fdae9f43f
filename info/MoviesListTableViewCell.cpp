#include "info/MoviesListTableViewCell.h"

#include "info/CardRows.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"

#include <algorithm>

namespace {

constexpr double kMaxSummaryHeight = 80;

} // namespace

MoviesListTableViewCell::MoviesListTableViewCell(double width)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kReuseIdentifier)
{
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    setBackgroundColor(qk::Color::white());
    auto& content = contentView();
    content.setBackgroundColor(qk::Color::white());

    movieImageView = std::make_shared<qk::ImageView>();
    movieImageView->setFrame({ 12, 10, 82, 115 });
    movieImageView->setName("movieImageView");
    movieImageView->setContentMode(qk::ContentMode::AspectFill);
    movieImageView->setClipsToBounds(true);
    movieImageView->setBackgroundColor(qk::Color::rgb255(238, 238, 238));
    content.addSubview(movieImageView);
    double textX = 106;
    titleLabel = std::make_shared<qk::Label>(qk::Rect { textX, 12, width - textX - 12, 24 });
    titleLabel->setName("titleLabel");
    titleLabel->setFont(qk::Font::boldSystemFont(16));
    titleLabel->setTextColor(CardRows::titleColor());
    content.addSubview(titleLabel);
    contentLabel = std::make_shared<qk::Label>(qk::Rect { textX, 42, width - textX - 12, kMaxSummaryHeight });
    contentLabel->setName("contentLabel");
    contentLabel->setFont(qk::Font::systemFont(14));
    contentLabel->setTextColor(CardRows::bodyColor());
    contentLabel->setNumberOfLines(4);
    content.addSubview(contentLabel);
    lineLabel = std::make_shared<qk::Label>(qk::Rect { 12, kHeight - 1, width - 24, lineConstraint });
    lineLabel->setName("lineLabel");
    lineLabel->setBackgroundColor(qk::Color::rgb255(228, 228, 228));
    content.addSubview(lineLabel);
    touchMovieBtn = std::make_shared<qk::Button>(qk::Rect { 0, 0, width, kHeight });
    touchMovieBtn->setName("touchMovieBtn");
    // The title carries the film's packed page for the tap; it is never shown.
    touchMovieBtn->setTitleColor(qk::Color::clear());
    content.addSubview(touchMovieBtn);
    awakeFromNib();
}

void MoviesListTableViewCell::awakeFromNib()
{
    lineConstraint = CardRows::hairline();
    auto frame = lineLabel->frame();
    lineLabel->setFrame({ frame.x(), frame.y(), frame.width(), lineConstraint });
}

void MoviesListTableViewCell::show(const qk::Plist& movie)
{
    movieImageView->setImageWithURL(movie.get("pic").string(), qk::Image());
    titleLabel->setText(movie.get("title").string());
    contentLabel->setText(movie.get("summary").string());
    // Up to four lines right under the title, however many the description takes.
    auto frame = contentLabel->frame();
    double fitted = contentLabel->sizeThatFits({ frame.width(), kMaxSummaryHeight }).height;
    contentLabel->setFrame({ frame.x(), frame.y(), frame.width(), std::min(fitted, kMaxSummaryHeight) });
    touchMovieBtn->setTitle(CardRows::moviePage(movie));
}
