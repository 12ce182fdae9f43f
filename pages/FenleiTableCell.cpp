#include "pages/FenleiTableCell.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "userdata/BmemoRow.h"

std::int64_t FenleiRow::startSecond(const QKGlobal::Row& row)
{
    if (row.size() <= BmemoColumn::time)
        return 0;
    std::int64_t time = qk::intValue(row[BmemoColumn::time]) / 1000;
    return time != 0 ? time : qk::intValue(row[BmemoColumn::createtime]) / 1000;
}

namespace {

// What the cell shows of a memo, whichever form it was read in.
struct Listed {
    const std::string& title;
    const std::string& content;
    bool important;
    std::int64_t startSecond;
    bool repeats;
    bool pictured;
};

FenleiRow shownOf(const Listed& memo, std::int64_t now)
{
    FenleiRow shown;
    shown.title = memo.title;
    if (shown.title.empty())
        shown.title = qk::utf8::length(memo.content) > 3 ? qk::utf8::substring(memo.content, 0, 3) : memo.content;
    shown.important = memo.important;
    auto start = qk::components(qk::Date(static_cast<double>(memo.startSecond)));
    shown.time = QKGlobal::FormatChineseTimeText(start.hour, start.minute) + " "
        + QKGlobal::FormatZhouText(QKGlobal::getWeekday(start.year, start.month, start.day));
    shown.date = QKGlobal::FormatGLMonthDayTextEx(start.month, start.day);
    shown.repeatShown = memo.repeats;
    shown.pictureShown = memo.pictured;
    shown.year = std::to_string(start.year);
    shown.yearShown = start.year < qk::components(qk::Date(static_cast<double>(now))).year;
    return shown;
}

} // namespace

FenleiRow FenleiRow::of(const QKGlobal::Row& row, std::int64_t now)
{
    if (row.size() <= BmemoColumn::cycle)
        return {};
    const std::string& pictures = row[BmemoColumn::pictures];
    return shownOf(
        { row[BmemoColumn::title], row[BmemoColumn::content], qk::intValue(row[BmemoColumn::memo_type]) >= 1,
            startSecond(row), qk::intValue(row[BmemoColumn::cycle]) > 0, !pictures.empty() && pictures.front() != ';' },
        now);
}

FenleiRow FenleiRow::of(const BmemoRow& row, std::int64_t now)
{
    return shownOf({ row.title, row.content, row.memoType >= MemoType::ImportantMemo, startSecond(row),
                       row.cycle != MemoCycle::Once, !row.pictures.empty() },
        now);
}

std::int64_t FenleiRow::startSecond(const BmemoRow& row)
{
    return row.startSecond != 0 ? row.startSecond : row.createSecond;
}

namespace {

std::shared_ptr<qk::Label> addLabel(qk::View& content, int tag, const qk::Rect& frame, double size)
{
    auto label = std::make_shared<qk::Label>(frame);
    label->setTag(tag);
    label->setName("tag" + std::to_string(tag));
    label->setFont(qk::Font::systemFont(size));
    label->setBackgroundColor(qk::Color::clear());
    content.addSubview(label);
    return label;
}

std::shared_ptr<qk::ImageView> addMark(qk::View& content, int tag, const qk::Rect& frame, const char* image)
{
    auto mark = std::make_shared<qk::ImageView>(frame);
    mark->setTag(tag);
    mark->setName("tag" + std::to_string(tag));
    mark->setImage(qk::Image::named(image));
    content.addSubview(mark);
    return mark;
}

} // namespace

FenleiTableCell::FenleiTableCell(double screenWidth)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kIdentifier)
{
    double wider = screenWidth - 320;
    setFrame({ 0, 0, screenWidth, 50 });
    auto& content = contentView();
    // Positions on a 320-point screen; everything right of the title keeps to the right edge.
    // The date and the time have room for their longest texts, "12月31日" and "下午10:00 周四".
    addLabel(content, 1, { 20, 8, 92 + wider, 34 }, 16);
    addMark(content, 4, { 112 + wider, 18, 14, 14 }, "yj_tixing.png")->setHidden(true);
    addMark(content, 5, { 132 + wider, 18, 14, 14 }, "yj_chongfu.png");
    addMark(content, 6, { 152 + wider, 18, 14, 14 }, "yj_tupian.png");
    addLabel(content, 3, { 168 + wider, 8, 56, 34 }, 12)->setTextColor(qk::Color::rgb255(60, 60, 60));
    addLabel(content, 2, { 224 + wider, 8, 86, 34 }, 11)->setTextColor(qk::Color::rgb255(60, 60, 60));
    addLabel(content, 7, { 262 + wider, 30, 44, 16 }, 10)->setTextColor(qk::Color::gray());
    addMark(content, 8, { 0, 0, 1, 1 }, "cf.png")->setHidden(true);
    addMark(content, 9, { 2, 17, 16, 16 }, "cf.png")->setHidden(true);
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
