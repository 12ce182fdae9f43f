#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <functional>

#include <memory>
#include <string>

namespace qk {
class Button;
class ImageView;
class Label;
class Plist;
class ViewController;
} // namespace qk

// A recipe row's tap: the browser with the row's packed page string, as a recipe (no share
// button, "more" does nothing), pushed over `opener`.
void openRecipe(qk::ViewController& opener, const std::string& packedPage);

// A day's header over its section: white, 30 points high, hairlines at its foot and (for the
// first day) at its top, the day's text at the left.
std::shared_ptr<qk::View> dayListHeader(double width, int section, const std::string& text);

// A row of the today-in-history list: the entry's picture, title and text, with an invisible
// button over the row that opens the entry's page. Rows are 98 points high.
class ShowHistoryListTableViewCell : public qk::TableViewCell {
public:
    static constexpr double kHeight = 98;
    static std::shared_ptr<ShowHistoryListTableViewCell> make(double width);

    std::shared_ptr<qk::Label> titleLabel, contentLabel;
    std::shared_ptr<qk::ImageView> HistoryImageView;
    std::shared_ptr<qk::Button> touchHistoryBtn;
    std::shared_ptr<qk::View> lineLabel;

    ShowHistoryListTableViewCell();
};

// A row of the recipe list and of the favourites: the dish's cover, name and ingredients, an
// invisible button over the row that opens the recipe, and the heart. Rows are 145 points high.
class HaoDouDetailTableViewCell : public qk::TableViewCell {
public:
    static constexpr double kHeight = 145;
    static std::shared_ptr<HaoDouDetailTableViewCell> make(double width);
    // A reused row of the table, or a new one whose row button and heart call the page's actions
    // while `owner`, the page, lives.
    static std::shared_ptr<HaoDouDetailTableViewCell> dequeue(qk::TableView& table, qk::Owner owner,
        std::function<void(qk::Button&)> openMovie, std::function<void(qk::Button&)> addShouCang);

    std::shared_ptr<qk::ImageView> haoDouImageView;
    std::shared_ptr<qk::Label> titleLabel, contentLabel;
    std::shared_ptr<qk::Button> touchHaoDouBtn, shouCangBtn;
    std::shared_ptr<qk::View> lineLabel;

    HaoDouDetailTableViewCell();
    // Fills the row with the recipe: its cover, name and ingredients, its packed page string in
    // the row's button, and the heart (red, tag 101, for a favourite; grey, tag 100, otherwise)
    // whose hidden title names the section and the row.
    void show(const qk::Plist& recipe, int section, int row, bool favourite);
};
