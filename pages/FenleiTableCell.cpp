#include "pages/FenleiTableCell.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ShownText.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "userdata/BmemoRow.h"

namespace {

qk::Font titleFont()
{
    return qk::Font::systemFont(16);
}
qk::Font longTitleFont()
{
    return qk::Font::systemFont(13);
}

} // namespace

FenleiRow FenleiRow::of(const BmemoRow& row, std::int64_t now)
{
    FenleiRow shown;
    // A memo without a title is listed by the start of its content.
    const qk::UsersText& title = row.title;
    shown.title = !title.empty() ? title : qk::UsersText(qk::utf8::substring(row.content.str(), 0, 3));
    shown.important = row.memoType >= MemoType::ImportantMemo;
    // A memo that keeps no start is listed at its creation.
    auto start = qk::components(qk::Date(static_cast<double>(row.startOrCreateSecond())));
    shown.time = QKGlobal::FormatChineseTimeText(start.hour, start.minute) + " "
        + QKGlobal::FormatZhouText(QKGlobal::getWeekday(start.year, start.month, start.day));
    shown.date = QKGlobal::FormatGLMonthDayTextEx(start.month, start.day);
    shown.repeatShown = row.cycle != MemoCycle::Once;
    shown.pictureShown = !row.pictures.empty();
    shown.year = std::to_string(start.year);
    shown.yearShown = start.year < qk::components(qk::Date(static_cast<double>(now))).year;
    return shown;
}

FenleiTableCell::FenleiTableCell(double screenWidth)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kIdentifier)
{
    double wider = screenWidth - 320;
    setFrame({ 0, 0, screenWidth, 50 });
    auto& content = contentView();
    // Positions on a 320-point screen; everything right of the title keeps to the right edge.
    // The date and the time have room for their longest texts, "12月31日" and "下午10:00 周四".
    // The list finds each part by its tag, tests by the name "tag<N>".
    auto tagged = [](auto view, int tag) {
        view->setTag(tag);
        return view;
    };
    const qk::Color dark = qk::Color::rgb255(60, 60, 60);
    tagged(ViewKit::label(content, "tag1", { 20, 8, 92 + wider, 34 }, titleFont(), qk::Color::black()), 1);
    tagged(ViewKit::picture(content, "tag4", { 112 + wider, 18, 14, 14 }, "yj_tixing.png"), 4)->setHidden(true);
    tagged(ViewKit::picture(content, "tag5", { 132 + wider, 18, 14, 14 }, "yj_chongfu.png"), 5);
    tagged(ViewKit::picture(content, "tag6", { 152 + wider, 18, 14, 14 }, "yj_tupian.png"), 6);
    tagged(ViewKit::label(content, "tag3", { 168 + wider, 8, 56, 34 }, qk::Font::systemFont(12), dark), 3);
    tagged(ViewKit::label(content, "tag2", { 224 + wider, 8, 86, 34 }, qk::Font::systemFont(11), dark), 2);
    tagged(
        ViewKit::label(content, "tag7", { 262 + wider, 30, 44, 16 }, qk::Font::systemFont(10), qk::Color::gray()), 7);
    tagged(ViewKit::picture(content, "tag8", { 0, 0, 1, 1 }, "cf.png"), 8)->setHidden(true);
    tagged(ViewKit::picture(content, "tag9", { 2, 17, 16, 16 }, "cf.png"), 9)->setHidden(true);
    auto line = std::make_shared<qk::View>(qk::Rect { 20, 48, 2 * screenWidth - 320, 0.5 });
    line->setBackgroundColor(qk::Color::rgb255(206, 206, 206));
    content.addSubview(line);
    setBackgroundColor(qk::Color::clear());
    setBackgroundView(std::make_shared<qk::View>(qk::Rect {}));
    if (auto* label = textLabel())
        label->setBackgroundColor(qk::Color::clear());
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
}

qk::View* FenleiTableCell::part(int tag)
{
    for (const auto& child : contentView().subviews()) {
        if (child->tag() == tag)
            return child.get();
    }
    return nullptr;
}

void FenleiTableCell::show(const FenleiRow& row)
{
    auto* title = dynamic_cast<qk::Label*>(part(1));
    title->setText(row.title);
    title->setTextColor(row.important ? qk::Color::red() : qk::Color::black());
    dynamic_cast<qk::Label*>(part(2))->setText(row.time);
    dynamic_cast<qk::Label*>(part(3))->setText(row.date);
    part(5)->setHidden(!row.repeatShown);
    part(6)->setHidden(!row.pictureShown);
    // The title reaches up to the first mark shown, or the date; one too long for its line takes
    // two lines of a smaller font, so that titles of one search that begin alike still differ.
    double right = part(3)->frame().x();
    for (int mark : { 4, 5, 6 })
        if (!part(mark)->isHidden()) {
            right = part(mark)->frame().x();
            break;
        }
    const qk::Rect room { 20, 4, right - 2 - 20, 42 };
    bool oneLine = qk::TextLayout::measure(row.title, titleFont()).width <= room.width();
    title->setFont(oneLine ? titleFont() : longTitleFont());
    title->setNumberOfLines(oneLine ? 1 : 2);
    title->setLineBreakMode(oneLine ? qk::LineBreak::TruncateTail : qk::LineBreak::CharWrap);
    title->setFrame(room);
    auto* year = dynamic_cast<qk::Label*>(part(7));
    year->setText(row.year);
    year->setHidden(!row.yearShown);
}

void FenleiTableCell::setSelection(Selection selection)
{
    m_selection = selection;
    auto* mark = dynamic_cast<qk::ImageView*>(part(9));
    mark->setHidden(selection == Selection::Hidden);
    mark->setImage(qk::Image::named(selection == Selection::Chosen ? "删除选中.png" : "删除不选中.png"));
    if (selection == Selection::Hidden)
        mark->setImage(qk::Image::named("cf.png"));
}
