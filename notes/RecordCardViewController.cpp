#include "notes/RecordCardViewController.h"

#include "engine/DateCalculations.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalGanZhi.h"
#include "engine/QKGlobalSettings.h"
#include "notes/QKDiaryEditViewController.h"
#include "notes/RecordCardRules.h"
#include "notes/RecordTexts.h"
#include "pages/PageFrame.h"
#include "pages/PageLayout.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ShownText.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/WebView.h"
#include "userdata/BmemoRow.h"
#include "userdata/YearlyRecord.h"

#include <cmath>

namespace {

using Rule = CardWidthRule;

constexpr double kNarrowWidth = 320;
constexpr double kLeftValueX = 75;
constexpr double kRightCaptionX = 165;
constexpr double kRightValueX = 225;
// The marker sits after the date lines, clear of their text on every width.
constexpr double kMarkerX = 290;
constexpr double kMarkerDY = 8;
// Four-character captions ("出生日期", "创建时间") whole at the caption font.
constexpr double kLongCaptionWidth = 80;

qk::Date now()
{
    return qk::Date(qk::now());
}

std::string formatted(const std::string& format, long value)
{
    auto at = format.find("%d");
    if (at == std::string::npos)
        return format;
    return format.substr(0, at) + std::to_string(value) + format.substr(at + 2);
}

} // namespace

qk::Rect adaptCardFrame(const qk::Rect& frame, CardWidthRule rule, double screenWidth)
{
    double extra = screenWidth - kNarrowWidth;
    if (extra <= 0)
        return frame;
    auto moved = [&](double dx, double dw) {
        return qk::Rect { frame.x() + dx, frame.y(), frame.width() + dw, frame.height() };
    };
    switch (rule) {
    case Rule::FullRow:
        return moved(extra / 4, extra / 2);
    case Rule::LeftItem:
        return moved(extra / 4, extra / 4);
    case Rule::RightCaption:
        return moved(extra * 3 / 8, extra / 4);
    case Rule::RightValue:
        return moved(extra / 2, extra / 4);
    case Rule::Marker:
        return moved(extra / 2, 0);
    case Rule::MailButton:
        return moved(extra, 0);
    case Rule::Photo:
        if (PageLayout::current().is(qk::DeviceClass::Phone55))
            return { frame.x() + extra / 2 - 5, frame.y() - 5, 90, 90 };
        return moved(extra / 2, 0);
    }
    return frame;
}

std::shared_ptr<RecordCardViewController> RecordCardViewController::make(
    const BmemoRow& row, QKDiaryEditViewController& editor)
{
    std::shared_ptr<RecordCardViewController> card;
    switch (row.memoType) {
    case MemoType::Birthday:
    case MemoType::ImportedBirthday:
        card = std::make_shared<BirthdayViewController>(row);
        break;
    case MemoType::Anniversary:
        card = std::make_shared<JiNianRiViewController>(row);
        break;
    case MemoType::OwnFestival:
        return std::make_shared<JIeRiDiyViewController>(row);
    default:
        return nullptr;
    }
    card->setQkdiaryEditViewcontroller(std::static_pointer_cast<QKDiaryEditViewController>(editor.shared_from_this()));
    return card;
}

RecordCardViewController::RecordCardViewController(BmemoRow row)
    : m_bmemoArray(std::move(row))
{
}

qk::Date RecordCardViewController::startOfRow() const
{
    return qk::Date(double(m_bmemoArray.startOrCreateSecond()));
}

std::string RecordCardViewController::yearsText(int years) const
{
    return years < 0 ? std::string() : formatted(look().yearsFormat, years);
}

void RecordCardViewController::showSpan(int years, long days)
{
    nianLingLabel->setText(yearsText(years));
    juJinLabel->setText(DateCalculations::daysSinceText(days));
}

// Building.

void RecordCardViewController::loadView()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    scrollView = std::make_shared<qk::ScrollView>(bounds);
    scrollView->setName("recordCard");
    scrollView->setBackgroundColor(qk::Color::white());
    double width = bounds.width();
    for (const auto& caption : look().captions) {
        auto label = std::make_shared<qk::Label>();
        label->setTag(caption.tag);
        label->setText(caption.simplified);
        label->setTextColor(qk::Color::gray());
        placeView(label, "caption." + std::to_string(caption.tag), caption.frame, caption.rule);
    }
    buildValues(width);
    setView(scrollView);
}

void RecordCardViewController::buildValues(double)
{
    // Anniversary and own festival: the name, the years and days, the phone, the date, the
    // reminder and the note, in the rows their captions give.
    const auto& captions = look().captions;
    auto rowY = [&](int tag) {
        for (const auto& caption : captions) {
            if (caption.tag == tag)
                return caption.frame.y();
        }
        return -1.0;
    };
    bool anniversary = look().actions;
    titleLabel = valueLabel("titleLabel", { kLeftValueX, rowY(1001), 230, 30 }, Rule::FullRow);
    nianLingLabel = valueLabel("nianLingLabel", { kLeftValueX, rowY(1002), 80, 30 }, Rule::LeftItem);
    juJinLabel = valueLabel("juJinLabel", { kRightValueX, rowY(1003), 90, 30 }, Rule::RightValue);
    double dateY = rowY(anniversary ? 1005 : 1004);
    gongLiLabel = valueLabel("gongLiLabel", { kLeftValueX + 20, dateY, 210, 30 }, Rule::FullRow);
    nongLiLabel = valueLabel("nongLiLabel", { kLeftValueX + 20, dateY + 40, 210, 30 }, Rule::FullRow);
    pointImageView = place(
        std::make_shared<qk::ImageView>(), "pointImageView", { kMarkerX, dateY + kMarkerDY, 14, 14 }, Rule::Marker);
    tiXingLabel = valueLabel("tiXingLabel", { kLeftValueX, rowY(anniversary ? 1006 : 1005), 230, 30 }, Rule::FullRow);
    remarkTextView = place(std::make_shared<qk::TextView>(qk::Rect {}), "remarkTextView",
        { kLeftValueX, rowY(anniversary ? 1007 : 1006), 230, 80 }, Rule::FullRow);
    if (anniversary) {
        phoneLabel = valueLabel("phoneLabel", { kLeftValueX, rowY(1004), 170, 30 }, Rule::FullRow);
        auto call
            = place(std::make_shared<qk::Button>(), "openPhone", { kLeftValueX, rowY(1004), 170, 30 }, Rule::FullRow);
        ViewKit::onTap(*call, qk::Owner(weak_from_this()), [this] { openPhone(); });
        mailButton
            = place(std::make_shared<qk::Button>(), "zhufuduanxin", { 250, rowY(1004), 60, 30 }, Rule::MailButton);
    }
}

void RecordCardViewController::placeView(
    const std::shared_ptr<qk::View>& view, const std::string& name, const qk::Rect& frame, CardWidthRule rule)
{
    view->setName(name);
    view->setFrame(frame);
    m_placed.push_back({ view, rule });
    scrollView->addSubview(view);
}

std::shared_ptr<qk::Label> RecordCardViewController::valueLabel(
    const std::string& name, const qk::Rect& frame, CardWidthRule rule)
{
    auto label = std::make_shared<qk::Label>();
    label->setFont(qk::Font::systemFont(15));
    return place(label, name, frame, rule);
}

void RecordCardViewController::setViewFrame()
{
    if (QKGlobal::GetJTType() != 0) {
        for (const auto& caption : look().captions) {
            if (auto* label = dynamic_cast<qk::Label*>(scrollView->viewWithTag(caption.tag)))
                label->setText(caption.traditional);
        }
    }
    double width = qk::Screen::main().bounds().width();
    for (const auto& placed : m_placed)
        placed.view->setFrame(adaptCardFrame(placed.view->frame(), placed.rule, width));
}

void RecordCardViewController::viewDidLoad()
{
    setViewFrame();
    pointImageView->setBackgroundColor(qk::Color::rgb255(197, 32, 3));
    pointImageView->setCornerRadius(7);
    remarkTextView->setEditable(false);
    if (mailButton) {
        mailButton->setTitle("祝福");
        mailButton->setTitleColor(qk::Color::rgb255(197, 32, 3));
        ViewKit::onTap(*mailButton, qk::Owner(weak_from_this()), [this] { zhufuduanxin(); });
    }
    qk::Rect bounds = scrollView->bounds();
    scrollView->setContentSize({ bounds.width(), bounds.height() + look().extraContentHeight });
    scrollView->setShowsVerticalScrollIndicator(false);
    fill();
}

// Filling.

void RecordCardViewController::fill()
{
    const auto& row = m_bmemoArray;
    // The name and the remark are the user's words, shown as written in either script.
    titleLabel->setText(row.title);
    if (phoneLabel)
        phoneLabel->setText(withoutNullMark(row.phoneNum));
    qk::Date start(double(row.startSecond));
    showSpan(getNianLing(start), getJuJinTianShu(row.startSecond));
    qk::Date shown = startOfRow();
    SetTime(shown, shown);
    moveMarkerForLunar();
    remarkTextView->setText(row.content);
}

void RecordCardViewController::moveMarkerForLunar()
{
    if (m_bmemoArray.cycle != MemoCycle::LunarYearly)
        return;
    // The marker goes beside the lunar line, as it sits beside the solar one.
    auto frame = pointImageView->frame();
    pointImageView->setFrame({ frame.x(), nongLiLabel->frame().y() + kMarkerDY, frame.width(), frame.height() });
}

void RecordCardViewController::SetTime(qk::Date date, qk::Date)
{
    tiXingLabel->setText(YearlyRecord::reminderTextOfRow(m_bmemoArray, date));
    gongLiLabel->setText(RecordTexts::solarLine(date));
    nongLiLabel->setText(RecordTexts::lunarLine(date));
}

// Actions.

void RecordCardViewController::openPhone()
{
    std::string phone = phoneLabel ? phoneLabel->text() : std::string();
    if (auto url = RecordCardRules::telURL(phone)) {
        m_callView = std::make_shared<qk::WebView>(qk::Rect {});
        m_callView->setName("callView");
        scrollView->addSubview(m_callView);
        m_callView->loadRequest(*url);
        return;
    }
    m_noPhone = std::make_shared<qk::AlertView>("", "", nullptr, "未添加号码");
    m_noPhone->setName("noPhoneAlert");
    m_noPhone->show();
}

void RecordCardViewController::zhufuduanxin()
{
    if (auto editor = m_editor.lock())
        editor->turnNextViewForShengRiAndJiNianRi();
}

int RecordCardViewController::getNianLing(qk::Date birth) const
{
    return RecordCardRules::getNianLing(birth, now());
}

long RecordCardViewController::getJuJinTianShu(std::int64_t birthSecond) const
{
    return RecordCardRules::getJuJinTianShu(birthSecond, now());
}

std::string RecordCardViewController::getTiQianString(qk::Date startDay, qk::Date reminderDay, qk::Date startDate) const
{
    return YearlyRecord::getTiQianString(startDay, reminderDay, startDate);
}

long RecordCardViewController::dateTuiSuan(qk::Date a, qk::Date b) const
{
    return YearlyRecord::dateTuiSuan(a, b);
}

long BirthdayViewController::getSystemJuJinTianShu(qk::Date birth) const
{
    return getJuJinTianShu(std::int64_t(std::floor(birth.timeIntervalSince1970())));
}

// The birthday card.

RecordCardViewController::Look BirthdayViewController::look() const
{
    Look look;
    look.captions = {
        { 1001, "称呼", "稱呼", { 10, 10, 60, 30 }, Rule::LeftItem },
        { 1002, "年龄", "年齡", { 10, 100, 60, 30 }, Rule::LeftItem },
        { 1004, "虚岁", "虛歲", { kRightCaptionX, 100, 55, 30 }, Rule::RightCaption },
        { 1003, "距今", "距今", { 10, 150, 60, 30 }, Rule::LeftItem },
        { 1005, "生肖", "生肖", { kRightCaptionX, 150, 55, 30 }, Rule::RightCaption },
        { 1006, "星座", "星座", { 10, 200, 60, 30 }, Rule::FullRow },
        { 1007, "电话", "電話", { 10, 250, 60, 30 }, Rule::FullRow },
        { 1008, "出生日期", "出生日期", { 10, 355, kLongCaptionWidth, 30 }, Rule::FullRow },
        { 1009, "提醒", "提醒", { 10, 440, 60, 30 }, Rule::FullRow },
        { 1010, "备注", "備註", { 10, 480, 60, 30 }, Rule::FullRow },
    };
    look.yearsFormat = "%d 岁";
    look.extraContentHeight = 200;
    look.actions = true;
    return look;
}

void BirthdayViewController::buildValues(double)
{
    iconBirthdayImageView
        = place(std::make_shared<qk::ImageView>(), "iconBirthdayImageView", { 220, 5, 80, 80 }, Rule::Photo);
    iconBirthdayImageView->setContentMode(qk::ContentMode::AspectFill);
    iconBirthdayImageView->setBackgroundColor(qk::Color::lightGray());
    titleLabel = valueLabel("titleLabel", { kLeftValueX, 10, 140, 30 }, Rule::LeftItem);
    nianLingLabel = valueLabel("nianLingLabel", { kLeftValueX, 100, 85, 30 }, Rule::LeftItem);
    xuSuiLabel = valueLabel("xuSuiLabel", { kRightValueX, 100, 85, 30 }, Rule::RightValue);
    juJinLabel = valueLabel("juJinLabel", { kLeftValueX, 150, 85, 30 }, Rule::LeftItem);
    shengXiaoLabel = valueLabel("shengXiaoLabel", { kRightValueX, 150, 85, 30 }, Rule::RightValue);
    xingZuoLable = valueLabel("xingZuoLable", { kLeftValueX, 200, 230, 30 }, Rule::FullRow);
    phoneLabel = valueLabel("phoneLabel", { kLeftValueX, 250, 230, 30 }, Rule::FullRow);
    auto call = place(std::make_shared<qk::Button>(), "openPhone", { kLeftValueX, 250, 170, 30 }, Rule::FullRow);
    ViewKit::onTap(*call, qk::Owner(weak_from_this()), [this] { openPhone(); });
    mailButton = place(std::make_shared<qk::Button>(), "zhufuduanxin", { 250, 300, 60, 30 }, Rule::MailButton);
    gongLiLabel = valueLabel("gongLiLabel", { kLeftValueX + 20, 355, 210, 30 }, Rule::FullRow);
    nongLiLabel = valueLabel("nongLiLabel", { kLeftValueX + 20, 395, 210, 30 }, Rule::FullRow);
    pointImageView = place(
        std::make_shared<qk::ImageView>(), "pointImageView", { kMarkerX, 355 + kMarkerDY, 14, 14 }, Rule::Marker);
    tiXingLabel = valueLabel("tiXingLabel", { kLeftValueX, 440, 230, 30 }, Rule::FullRow);
    remarkTextView = place(
        std::make_shared<qk::TextView>(qk::Rect {}), "remarkTextView", { kLeftValueX, 480, 230, 80 }, Rule::FullRow);
}

void BirthdayViewController::fill()
{
    double radius = PageLayout::current().is(qk::DeviceClass::Phone55) ? 45 : 40;
    iconBirthdayImageView->setCornerRadius(radius);
    iconBirthdayImageView->setClipsToBounds(true);
    const auto& row = m_bmemoArray;
    if (!row.icon.empty())
        iconBirthdayImageView->setImage(qk::Image::fromFile(QKGlobal::GetDemainDocFilePath(row.icon)));
    titleLabel->setText(row.title);
    phoneLabel->setText(withoutNullMark(row.phoneNum));
    remarkTextView->setText(withoutNullMark(row.content));
    if (row.memoType == MemoType::ImportedBirthday) {
        fillContactBirthday();
        return;
    }
    std::int64_t birth = row.startSecond;
    showAges(getNianLing(qk::Date(double(birth))), getJuJinTianShu(birth));
    qk::Date shown = startOfRow();
    SetTime(shown, shown);
    moveMarkerForLunar();
    shengXiaoLabel->setText(QKGlobal::GetFormatShu(row.lunarStart.year));
    showStarSign(row.start.month, row.start.day);
}

void BirthdayViewController::fillContactBirthday()
{
    // Imported rows keep the birth year (or 0) in lastTimeSet.
    int month = m_bmemoArray.start.month;
    int day = m_bmemoArray.start.day;
    std::int64_t birthYear = m_bmemoArray.lastTimeSet;
    if (birthYear <= 100) {
        gongLiLabel->setText(RecordCardRules::monthDayText(month, day));
        nongLiLabel->setHidden(true);
        pointImageView->setHidden(true);
        tiXingLabel->setText("全天");
    } else {
        qk::Date birth = qk::dateFrom(int(birthYear), month, day);
        showAges(getNianLing(birth), getSystemJuJinTianShu(birth));
        SetTime(birth, birth);
        moveMarkerForLunar();
        shengXiaoLabel->setText(QKGlobal::GetFormatShu(int(birthYear)));
    }
    showStarSign(month, day);
}

void BirthdayViewController::showAges(int years, long days)
{
    showSpan(years, days);
    xuSuiLabel->setText(yearsText(years < 0 ? years : years + 1));
}

void BirthdayViewController::showStarSign(int month, int day)
{
    if (month < 1 || day < 1)
        return;
    xingZuoLable->setText(RecordCardRules::starSign(month, day));
}

void BirthdayViewController::SetTime(qk::Date date, qk::Date endDate)
{
    RecordCardViewController::SetTime(date, endDate);
    if (m_bmemoArray.memoType == MemoType::ImportedBirthday)
        tiXingLabel->setText("全天");
}

// The anniversary and own-festival cards.

RecordCardViewController::Look JiNianRiViewController::look() const
{
    Look look;
    look.captions = {
        { 1001, "称呼", "稱呼", { 10, 10, 60, 30 }, Rule::FullRow },
        { 1002, "周年", "週年", { 10, 55, 60, 30 }, Rule::LeftItem },
        { 1003, "距今", "距今", { kRightCaptionX, 55, 55, 30 }, Rule::RightCaption },
        { 1004, "电话", "電話", { 10, 100, 60, 30 }, Rule::FullRow },
        { 1005, "日期", "出生日期", { 10, 145, kLongCaptionWidth, 30 }, Rule::FullRow },
        { 1006, "提醒", "提醒", { 10, 230, 60, 30 }, Rule::FullRow },
        { 1007, "备注", "備註", { 10, 270, 60, 30 }, Rule::FullRow },
    };
    look.yearsFormat = "%d 周年";
    look.extraContentHeight = 100;
    look.actions = true;
    return look;
}

RecordCardViewController::Look JIeRiDiyViewController::look() const
{
    Look look;
    look.captions = {
        { 1001, "名字", "名字", { 10, 10, 60, 30 }, Rule::FullRow },
        { 1002, "周年", "週年", { 10, 55, 60, 30 }, Rule::LeftItem },
        { 1003, "距今", "距今", { kRightCaptionX, 55, 55, 30 }, Rule::RightCaption },
        { 1004, "创建时间", "創建時間", { 10, 100, kLongCaptionWidth, 30 }, Rule::FullRow },
        { 1005, "提醒", "提醒", { 10, 185, 60, 30 }, Rule::FullRow },
        { 1006, "备注", "備註", { 10, 225, 60, 30 }, Rule::FullRow },
    };
    look.yearsFormat = "%d 年";
    look.extraContentHeight = 0;
    look.actions = false;
    return look;
}
