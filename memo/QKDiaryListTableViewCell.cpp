#include "memo/QKDiaryListTableViewCell.h"

#include "pages/PageLayout.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Dispatch.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <array>

namespace {

// The row of the 320-point list; the list is as wide as the screen less 10 points.
constexpr double kWidth = 310;
constexpr const char* kRedBar = "红色条.png";
constexpr const char* kBlueBar = "蓝色条.png";
// The marks of a memo with pictures, a repeat, a reminder and a birthday, in a row.
constexpr std::array<const char*, 4> kMarks { "yj_tupian.png", "yj_chongfu.png", "yj_tixing.png", "yj_dangao.png" };

} // namespace

QKDiaryListTableViewCell::QKDiaryListTableViewCell()
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kIdentifier)
{
    const PageLayout& layout = PageLayout::current();
    setFrame(layout.across({ 0, 0, kWidth, rowHeight() }));
    auto& content = contentView();
    imageViewBackGround = std::make_shared<qk::ImageView>(layout.across({ 0, 0, kWidth, 54 }));
    imageViewBackGround->setName("imageViewBackGround");
    imageViewBackGround->setBackgroundColor(qk::Color { 1, 1, 1, 0.8 });
    content.addSubview(imageViewBackGround);
    const qk::Color dark = qk::Color::rgb255(60, 60, 60);
    const qk::Color red = qk::Color::rgb255(199, 60, 22);
    const qk::Color grey = qk::Color::gray();
    auto font = qk::Font::systemFont;
    // The texts widen with the screen; the countdown and the marks keep to the right edge.
    labelDate = ViewKit::label(content, "labelDate", { 10, 3, 64, 17 }, { font(13), dark });
    labelWeek = ViewKit::label(content, "labelWeek", { 10, 19, 64, 15 }, { font(11), grey });
    labelTime = ViewKit::label(content, "labelTime", { 10, 34, 72, 15 }, { font(11), grey });
    labelTitle = ViewKit::label(content, "labelTitle", layout.across({ 84, 5, 166, 22 }), { font(15), red });
    labelContent = ViewKit::label(content, "labelContent", layout.across({ 84, 30, 110, 18 }), { font(11), grey });
    labelShiJianCha = ViewKit::label(
        content, "labelShiJianCha", layout.fromRight({ 252, 8, 50, 28 }), { font(22), red, qk::TextAlignment::Center });
    labelTian = ViewKit::label(
        content, "labelTian", layout.fromRight({ 252, 34, 50, 14 }), { font(10), grey, qk::TextAlignment::Center });
    imageViewTP = ViewKit::picture(content, "imageViewTP", layout.fromRight({ 196, 35, 14, 14 }), kMarks[0]);
    imageViewCF = ViewKit::picture(content, "imageViewCF", layout.fromRight({ 210, 35, 14, 14 }), kMarks[1]);
    imageViewTX = ViewKit::picture(content, "imageViewTX", layout.fromRight({ 224, 35, 14, 14 }), kMarks[2]);
    imageViewSR = ViewKit::picture(content, "imageViewSR", layout.fromRight({ 238, 35, 14, 14 }), kMarks[3]);
    selectionMark = std::make_shared<qk::View>(qk::Rect { 0, 0, 3, 54 });
    selectionMark->setName("selectionMark");
    selectionMark->setTag(113);
    selectionMark->setBackgroundColor(red);
    selectionMark->setHidden(true);
    content.addSubview(selectionMark);
    m_designedWidth = content.bounds().width();
    m_titleWidth = labelTitle->frame().width();
    m_contentWidth = labelContent->frame().width();
    awakeFromNib();
}

void QKDiaryListTableViewCell::layoutSubviews()
{
    qk::TableViewCell::layoutSubviews();
    if (!labelShiJianCha)
        return; // the base lays out before the row's views are made
    // Editing narrows the content (the delete control on the left, the delete button on the
    // right): the countdown and the marks move with its right edge, the texts give up the width.
    double shift = contentView().bounds().width() - m_designedWidth;
    if (shift == m_shift)
        return;
    for (qk::View* view : std::initializer_list<qk::View*> { labelShiJianCha.get(), labelTian.get(), imageViewTP.get(),
             imageViewCF.get(), imageViewTX.get(), imageViewSR.get() })
        view->setFrame(view->frame().offsetBy(shift - m_shift, 0));
    m_shift = shift;
    auto narrow = [shift](qk::View& view, double designed) {
        qk::Rect frame = view.frame();
        frame.size.width = std::max(0.0, designed + shift);
        view.setFrame(frame);
    };
    narrow(*labelTitle, m_titleWidth);
    narrow(*labelContent, m_contentWidth);
}

double QKDiaryListTableViewCell::rowHeight()
{
    return PageLayout::current().device == qk::DeviceClass::Phone55 ? 60 : 54;
}

void QKDiaryListTableViewCell::preparePictures()
{
    qk::dispatchGlobal([] {
        for (const char* name : { kRedBar, kBlueBar })
            qk::Image::named(name);
        for (const char* name : kMarks)
            qk::Image::named(name);
    });
}

void QKDiaryListTableViewCell::awakeFromNib()
{
    // The larger screens give the three lines of the row a little more room.
    const qk::DeviceClass device = PageLayout::current().device;
    double line = device == qk::DeviceClass::Phone55 ? 7 : device == qk::DeviceClass::Phone47 ? 4 : 0;
    if (line == m_lineConstraint)
        return;
    double shift = line - m_lineConstraint;
    m_lineConstraint = line;
    for (qk::View* view : std::initializer_list<qk::View*> { labelWeek.get(), labelContent.get(), labelTian.get() })
        view->setFrame(view->frame().offsetBy(0, shift / 2));
    for (qk::View* view : std::initializer_list<qk::View*> {
             labelTime.get(), imageViewTP.get(), imageViewCF.get(), imageViewTX.get(), imageViewSR.get() })
        view->setFrame(view->frame().offsetBy(0, shift));
}

void QKDiaryListTableViewCell::prepareForReuse()
{
    setBackgroundView(nullptr);
    imageViewBackGround->setHidden(false);
    labelDate->setText("");
    labelTime->setText("");
    labelWeek->setText("");
    selectionMark->setHidden(true);
}

void QKDiaryListTableViewCell::show(const DiaryListRow& row)
{
    auto bar = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, frame().width(), rowHeight() });
    bar->setName(row.bar == DiaryListRow::Bar::Red ? "红色条" : "蓝色条");
    bar->setImage(qk::Image::named(row.bar == DiaryListRow::Bar::Red ? kRedBar : kBlueBar));
    setBackgroundView(bar);
    imageViewBackGround->setHidden(true);

    imageViewTP->setHidden(!row.picturesShown);
    imageViewCF->setHidden(!row.repeatShown);
    imageViewTX->setHidden(!row.reminderShown);
    imageViewSR->setHidden(!row.birthdayMarkShown);

    labelDate->setText(row.date);
    labelTime->setText(row.time);
    labelWeek->setText(row.week);
    labelTitle->setText(row.title);
    if (row.titleInBlack)
        labelTitle->setTextColor(qk::Color::black());
    else
        labelTitle->setTextColor(qk::Color::rgb255(199, 60, 22));
    labelShiJianCha->setText(row.shiJianCha);
    labelContent->setText(row.content);
    labelContent->setHidden(row.contentHidden);

    setBackgroundColor(qk::Color::clear());
    if (auto* label = textLabel())
        label->setBackgroundColor(qk::Color::clear());
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
}
