/*
 * Builds the rows and section headers of the day lists and opens a recipe's page. The two row
 * classes are laid out alike: make() creates a fixed-height cell for a given width, with clear
 * buttons over its picture and labels. In the recipe row the button titles carry data: show()
 * stores the packed page string and the heart's section and row there, and the tap actions receive
 * the button to read them from. Those actions are bound when dequeue() creates a row, while show()
 * refills the contents on reuse.
 */
#include "info/DayListCells.h"

#include "info/CardRows.h"
#include "info/RecipeDays.h"
#include "info/WebImageLoading.h"
#include "pages/PageRegistry.h"
#include "pages/ViewKit.h"
#include "pages/arguments/WebBrowserViewControllerArguments.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

// A cover picture: filled and clipped, on a light grey until it comes.
std::shared_ptr<qk::ImageView> cover(qk::View& parent, const qk::Rect& frame, const char* name)
{
    // AspectFill can draw past the frame, so the clipping below keeps the picture off the labels
    // beside it.
    auto view = ViewKit::picture(parent, name, frame);
    view->setContentMode(qk::ContentMode::AspectFill);
    view->setClipsToBounds(true);
    view->setBackgroundColor(qk::Color::rgb255(240, 240, 240));
    return view;
}

// A clear button over the row or a part of it; its action is bound when the cell is first dequeued.
std::shared_ptr<qk::Button> invisibleButton(qk::View& parent, const qk::Rect& frame, const char* name)
{
    auto button = ViewKit::button(parent, name, frame);
    // Without the clear colour, the text that show() keeps in the title would be drawn over the
    // row.
    button->setTitleColor(qk::Color::clear());
    return button;
}

// The line is inset 10 points on both sides: in a 414-point row it runs from 10 to 404.
std::shared_ptr<qk::View> separator(qk::View& parent, double y, double width)
{
    // A third of a point on the 414-point phone, half a point elsewhere.
    auto line = parent.add<qk::View>(qk::Rect { 10, y, width - 20, CardRows::hairline() });
    line->setName("lineLabel");
    line->setBackgroundColor(qk::Color::rgb255(228, 228, 228));
    return line;
}

} // namespace

std::shared_ptr<qk::View> dayListHeader(double width, int section, const std::string& text)
{
    constexpr double kHeight = 30;
    auto header = std::make_shared<qk::View>(qk::Rect { 0, 0, width, kHeight });
    header->setName("header" + std::to_string(section));
    header->setBackgroundColor(qk::Color::white());
    auto hairline = [&](double y) {
        auto line = header->add<qk::View>(qk::Rect { 0, y, width, 0.5 });
        line->setBackgroundColor(qk::Color::rgb255(236, 235, 235));
    };
    if (section == 0)
        hairline(0);
    // The line is half a point thick, so it starts at 29.5 to end flush with the 30-point header.
    hairline(kHeight - 0.5);
    ViewKit::label(*header, "", { 0, 0, width, kHeight }, qk::Font::systemFont(15), qk::Color::rgb255(72, 72, 72))
        ->setText(text);
    return header;
}

// The page is pushed when the registry has made one and the opener sits in a navigation
// controller; if either is absent, the tap has no effect.
void openRecipe(qk::ViewController& opener, const std::string& packedPage)
{
    WebBrowserViewControllerArguments arguments;
    arguments.url = packedPage;
    arguments.turnFlag = 0;
    auto page = PageRegistry::make("WebBrowserViewController", opener, arguments);
    if (auto* navigation = opener.navigationController(); navigation && page)
        navigation->pushViewController(page, qk::Animated::Yes);
}

ShowHistoryListTableViewCell::ShowHistoryListTableViewCell()
    : qk::TableViewCell(qk::TableViewCellStyle::Default, "ShowHistoryListTableViewCell")
{
}

std::shared_ptr<ShowHistoryListTableViewCell> ShowHistoryListTableViewCell::make(double width)
{
    auto cell = std::make_shared<ShowHistoryListTableViewCell>();
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    cell->setFrame({ 0, 0, width, kHeight });
    auto& content = cell->contentView();
    // The 350 × 262 picture at a quarter of its size.
    cell->HistoryImageView = cover(content, { 10, 16, 88, 66 }, "HistoryImageView");
    // The picture ends at 98, so the text starts 10 points after it and stops 10 points short of
    // the right edge: in a 414-point row the labels are 296 wide and end at 404.
    cell->titleLabel = ViewKit::label(
        content, "titleLabel", { 108, 12, width - 118, 22 }, qk::Font::boldSystemFont(15), CardRows::titleColor());
    cell->contentLabel = ViewKit::label(
        content, "contentLabel", { 108, 38, width - 118, 50 }, qk::Font::systemFont(13), CardRows::bodyColor());
    cell->contentLabel->setNumberOfLines(3);
    // Added after the picture and labels so that it lies over them and takes the tap; its action
    // is left for the caller to bind.
    cell->touchHistoryBtn = invisibleButton(content, { 0, 0, width, kHeight }, "touchHistoryBtn");
    cell->lineLabel = separator(content, kHeight - 1, width);
    return cell;
}

HaoDouDetailTableViewCell::HaoDouDetailTableViewCell()
    : qk::TableViewCell(qk::TableViewCellStyle::Default, "HaoDouDetailTableViewCell")
{
}

std::shared_ptr<HaoDouDetailTableViewCell> HaoDouDetailTableViewCell::make(double width)
{
    auto cell = std::make_shared<HaoDouDetailTableViewCell>();
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    cell->setFrame({ 0, 0, width, kHeight });
    auto& content = cell->contentView();
    // The 176 × 240 cover at a little over half its size.
    cell->haoDouImageView = cover(content, { 10, 10, 92, 125 }, "haoDouImageView");
    // The cover ends at 102 and the text starts 12 points after it; in a 414-point row the labels
    // are 290 wide and end at 404.
    cell->titleLabel = ViewKit::label(
        content, "titleLabel", { 114, 14, width - 124, 24 }, qk::Font::boldSystemFont(16), CardRows::titleColor());
    cell->contentLabel = ViewKit::label(
        content, "contentLabel", { 114, 44, width - 124, 54 }, qk::Font::systemFont(13), CardRows::bodyColor());
    cell->contentLabel->setNumberOfLines(3);
    cell->touchHaoDouBtn = invisibleButton(content, { 0, 0, width, kHeight }, "touchHaoDouBtn");
    // Over the row's button, so that a tap on the heart does not open the recipe.
    cell->shouCangBtn = invisibleButton(content, { width - 50, kHeight - 46, 40, 40 }, "shouCangBtn");
    cell->lineLabel = separator(content, kHeight - 1, width);
    return cell;
}

// A reused row returns early with the actions it got when it was created, since adding them again
// would make one tap call them twice. The callbacks must therefore not depend on a particular row;
// they learn the row from the button they are given.
std::shared_ptr<HaoDouDetailTableViewCell> HaoDouDetailTableViewCell::dequeue(qk::TableView& table, qk::Owner owner,
    std::function<void(qk::Button&)> openMovie, std::function<void(qk::Button&)> addShouCang)
{
    // The identifier has to match the one the constructor passes, or rows would not be found
    // again. The cast gives null both when no row is free and when the row is of another class,
    // and a new one is then made.
    auto cell = std::dynamic_pointer_cast<HaoDouDetailTableViewCell>(
        table.dequeueReusableCellWithIdentifier("HaoDouDetailTableViewCell"));
    if (cell)
        return cell;
    cell = make(table.frame().width());
    cell->touchHaoDouBtn->addTarget(qk::ControlEvent::TouchUpInside, owner,
        [openMovie = std::move(openMovie)](qk::Control& sender) { openMovie(static_cast<qk::Button&>(sender)); });
    cell->shouCangBtn->addTarget(qk::ControlEvent::TouchUpInside, owner,
        [addShouCang = std::move(addShouCang)](qk::Control& sender) { addShouCang(static_cast<qk::Button&>(sender)); });
    return cell;
}

// Sets everything that differs between recipes, because a reused row still holds the previous one.
// The heart's title comes from the section and row, so a row whose place in the list changes has
// to be shown again.
void HaoDouDetailTableViewCell::show(const qk::Plist& recipe, int section, int row, bool favourite)
{
    sd_setImageWithURLFromFrame(*haoDouImageView, recipe.get("Cover").string(), qk::Image(), kRecipeCoverSize);
    titleLabel->setText(recipe.get("Title").string());
    contentLabel->setText(recipe.get("Ingt").string());
    touchHaoDouBtn->setTitle(CardRows::recipePage(recipe));
    shouCangBtn->setTag(favourite ? 101 : 100);
    shouCangBtn->setImage(qk::Image::named(favourite ? "redmeishi.png" : "graymeishi.png"));
    shouCangBtn->setTitle(RecipeDays::heartTitle(section, row));
}
