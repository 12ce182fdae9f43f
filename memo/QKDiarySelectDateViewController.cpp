/*
 * Runs one picker in three modes, fixed in viewDidLoad from the settings flag and the client's
 * answer. Wheel changes go into dateStart and dateEnd through SetStartDateText and SetEndDateText,
 * which also refill the eight texts in mData, and reload then redraws the rows from those texts.
 * The one-row modes read the four columns back as a NoticeTime choice instead. PressDone hands the
 * result to the client or the settings and then closes through PressBack, which is also the Cancel
 * path.
 */
#include "memo/QKDiarySelectDateViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "memo/MemoPickerFrame.h"
#include "pages/DiarySelectDateClient.h"
#include "pages/SettingsPageTable.h"
#include "pages/arguments/QKDiarySelectDateViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace {

const qk::Color kOtherRowValue { 0.38, 0.51, 0.91, 1 };

struct Fields {
    int year, month, day, hour, minute;
};

Fields fieldsOf(qk::Date date)
{
    return { QKGlobal::getYear(date), QKGlobal::getMonth(date), QKGlobal::getDay(date), QKGlobal::getHour(date),
        QKGlobal::getMinute(date) };
}

qk::CivilDate dayOf(qk::Date date)
{
    auto f = fieldsOf(date);
    return { f.year, f.month, f.day };
}

// The minute a date falls in.
std::int64_t minuteOf(qk::Date date)
{
    // Floor, not a plain cast, keeps dates before 1970 in the right minute: -30 seconds gives -1,
    // where a cast would give 0.
    return static_cast<std::int64_t>(std::floor(date.timeIntervalSince1970() / 60));
}

} // namespace

QKDiarySelectDateViewController::QKDiarySelectDateViewController()
{
    // Adding an hour and then dropping the minutes gives the next full hour: 9:20 becomes 10:20
    // and then 10:00, and exactly 10:00 becomes 11:00. If the text can't be read back as a date,
    // the time one hour from now is used with its minutes.
    auto later = qk::Date(qk::now()).dateByAddingTimeInterval(3600);
    auto f = fieldsOf(later);
    auto hour = QKGlobal::NSStringConvertToNSDate(std::to_string(f.year) + "-" + std::to_string(f.month) + "-"
        + std::to_string(f.day) + " " + std::to_string(f.hour) + ":00");
    dateStart = dateEnd = hour.value_or(later);
}

QKDiarySelectDateViewController::~QKDiarySelectDateViewController()
{
    // The table and the wheel were given a raw this, and others may still share them, so both are
    // detached before the object goes. Either can be null: neither exists before viewDidLoad, and
    // the columns exist only in the one-row modes.
    if (tView) {
        tView->setDataSource(nullptr);
        tView->setDelegate(nullptr);
    }
    if (tiQianPickerView) {
        tiQianPickerView->setDataSource(nullptr);
        tiQianPickerView->setDelegate(nullptr);
    }
}

std::shared_ptr<QKDiarySelectDateViewController> QKDiarySelectDateViewController::initWithDate(
    qk::Date start, qk::Date end)
{
    auto picker = std::make_shared<QKDiarySelectDateViewController>();
    picker->dateStart = start;
    picker->dateEnd = end;
    return picker;
}

std::shared_ptr<QKDiarySelectDateViewController> QKDiarySelectDateViewController::make(
    qk::ViewController& opener, const QKDiarySelectDateViewControllerArguments& arguments)
{
    // A start without an end gives an end equal to the start. An end without a start is ignored,
    // and the constructor's full hour is used.
    auto picker = arguments.dateStart
        ? initWithDate(*arguments.dateStart, arguments.dateEnd.value_or(*arguments.dateStart))
        : std::make_shared<QKDiarySelectDateViewController>();
    picker->setSettingsFlag(arguments.settingsFlag);
    // The two casts are independent, so an opener can be the client, the settings page, both or
    // neither. Both links are weak and have to be locked at each use.
    if (dynamic_cast<DiarySelectDateClient*>(&opener))
        picker->setClient(opener.weak_from_this());
    if (dynamic_cast<SettingsPageTable*>(&opener))
        picker->setQksettingsViewController(opener.weak_from_this());
    return picker;
}

// Building the views.

void QKDiarySelectDateViewController::loadView()
{
    qk::Owner owner(weak_from_this());
    auto chrome = MemoPickerFrame::build(
        "QKDiarySelectDateViewController", owner, [this] { PressBack(); }, [this] { PressDone(); });
    labelHint = chrome.hint;
    setView(chrome.root);
}

void QKDiarySelectDateViewController::viewDidLoad()
{
    auto bounds = qk::Screen::main().bounds();
    // The texts are filled while bStartEndSame is still false. Were it already true, setting the
    // start would overwrite dateEnd before the two dates are compared below.
    SetStartDateText(dateStart);
    SetEndDateText(dateEnd);
    bStartEndSame = dateStart.timeIntervalSince1970() == dateEnd.timeIntervalSince1970();

    auto client = std::dynamic_pointer_cast<DiarySelectDateClient>(m_client.lock());
    int shengri = client ? client->shengri() : 0;
    // The settings flag wins over the client. With no client shengri counts as 0, which leads to
    // the start and end mode.
    if (settingsFlag == 2)
        m_mode = Mode::NoticeTime;
    else if (shengri > 1)
        m_mode = Mode::ReminderTime;
    else
        m_mode = Mode::StartEnd;

    bool oneRow = m_mode != Mode::StartEnd;
    double extra = bounds.width() - 320;
    // The heights are the 50-point header plus 44 for each row: 94 for one row, 138 for two. The
    // one-row table moves right by half of the width beyond 320, so at 375 points its left edge is
    // 87.5.
    qk::Rect tableFrame
        = oneRow ? qk::Rect { 60 + extra / 2, 80, 180, 94 } : qk::Rect { 10, 70, bounds.width() - 20, 138 };
    tView = std::make_shared<qk::TableView>(tableFrame);
    tView->setName("tView");
    tView->setBackgroundColor(qk::Color::clear());
    tView->setScrollEnabled(false);
    tView->setDataSource(this);
    tView->setDelegate(this);
    view()->addSubview(tView);

    datePickerruredur = std::make_shared<qk::DatePicker>(qk::Rect { 0, bounds.height() - 236, bounds.width(), 216 });
    datePickerruredur->setName("datePickerruredur");
    datePickerruredur->setDatePickerMode(qk::DatePickerMode::DateAndTime);
    datePickerruredur->setMinuteInterval(1);
    datePickerruredur->setBackgroundColor(qk::Color::white());
    datePickerruredur->addTarget(qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()),
        [this](qk::Control&) { DatePickerValueChanged(); });
    view()->addSubview(datePickerruredur);
    if (oneRow) {
        // Needs m_mode and mData[3], so it has to come after the mode choice and SetStartDateText.
        // The final reload in turn reads the columns selected here.
        pickerviewCreate();
        datePickerruredur->setHidden(true);
    } else {
        datePickerruredur->setDate(dateStart);
    }
    labelHint->setText(QKGlobal::GetCaptionByKey("QKDIARY_SETTIME"));
    nSelectRowIndex = 0;
    reload();
}

void QKDiarySelectDateViewController::pickerviewCreate()
{
    auto bounds = qk::Screen::main().bounds();
    // Above 480 points the wheel keeps its distance from the bottom edge: with a version of 7 or
    // more, y is 351 on a 568-point screen and 450 on a 667-point one.
    double y = bounds.height() <= 480 ? 243 : (QKGlobal::isDeviceVersion() >= 7 ? 351 : 331) + bounds.height() - 568;
    tiQianPickerView = std::make_shared<qk::PickerView>(qk::Rect { 0, y, bounds.width(), 216 });
    tiQianPickerView->setName("tiQianPickerView");
    tiQianPickerView->setBackgroundColor(qk::Color::white());
    tiQianPickerView->setDataSource(this);
    tiQianPickerView->setDelegate(this);
    tiQianPickerView->setShowsSelectionIndicator(true);
    view()->addSubview(tiQianPickerView);

    NoticeTime::Choice choice;
    choice.lead = 1;
    if (m_mode == Mode::NoticeTime) {
        auto stored = NoticeTime::parse(QKGlobal::GetQKSettingsValue("QKSETTINGS_JRTXTIME").string());
        if (stored)
            choice = *stored;
    } else {
        // The start's time as the time texts write it: "上午9:05".
        const std::string& time = mData[3];
        // A text that doesn't begin with the first half-day's name counts as the second half-day.
        // From "9:05" the rest gives hour 9 and minute 5. A missing colon means minute 0, and the
        // clamps keep odd numbers on rows the wheel has.
        choice.halfDay = qk::utf8::substring(time, 0, 2) == NoticeTime::kHalfDays[0] ? 0 : 1;
        std::string rest = qk::utf8::substring(time, 2);
        auto colon = rest.find(':');
        choice.hour = std::clamp(int(qk::intValue(rest.substr(0, colon))), 1, 12);
        choice.minute = colon == std::string::npos ? 0 : std::clamp(int(qk::intValue(rest.substr(colon + 1))), 0, 59);
    }
    // The hour column starts at 1, so hour 9 is row 8; columns() adds the 1 back.
    selectColumns({ choice.lead, choice.halfDay, choice.hour - 1, choice.minute });
}

// The texts.

void QKDiarySelectDateViewController::SetStartDateText(qk::Date date)
{
    auto f = fieldsOf(date);
    mData[0] = QKGlobal::GetCaptionByKey("QKDIARY_DATESTART");
    mData[1] = QKGlobal::FormatGLDateTextEx(f.year, f.month, f.day);
    mData[2] = QKGlobal::FormatWeekText(QKGlobal::getWeekday(f.year, f.month, f.day));
    mData[3] = QKGlobal::FormatChineseTimeText(f.hour, f.minute);
    timeStringContent = mData[3];
    dateStart = date;
    // While the two are linked, moving the start moves the end with it. SetEndDateText doesn't
    // call back, so the link runs one way only.
    if (bStartEndSame)
        SetEndDateText(date);
}

void QKDiarySelectDateViewController::SetEndDateText(qk::Date date)
{
    auto f = fieldsOf(date);
    mData[4] = QKGlobal::GetCaptionByKey("QKDIARY_DATEEND");
    mData[5] = QKGlobal::FormatGLDateTextEx(f.year, f.month, f.day);
    mData[6] = QKGlobal::FormatWeekText(QKGlobal::getWeekday(f.year, f.month, f.day));
    mData[7] = QKGlobal::FormatChineseTimeText(f.hour, f.minute);
    dateEnd = date;
}

std::array<std::string, 4> QKDiarySelectDateViewController::rowTexts(int row) const
{
    if (m_mode != Mode::StartEnd)
        return { turnbackContent, "", "", "" };
    if (row == 0)
        return { mData[0], mData[1], mData[2], mData[3] };
    // The end row leaves out its date and weekday when they would repeat the start row's. A start
    // on 5 March at 9:00 with an end that day at 17:30 shows just caption and time; an end on 6
    // March shows all four texts.
    bool sameMinute = minuteOf(dateStart) == minuteOf(dateEnd);
    bool otherDay = dayOf(dateStart) != dayOf(dateEnd);
    if (bStartEndSame || sameMinute || !otherDay)
        return { mData[4], "", "", mData[7] };
    return { mData[4], mData[5], mData[6], mData[7] };
}

NoticeTime::Choice QKDiarySelectDateViewController::columns() const
{
    auto rows = columnRows();
    return { rows[0], rows[1], rows[2] + 1, rows[3] };
}

std::array<int, 4> QKDiarySelectDateViewController::columnRows() const
{
    // Without the wheel every row is 0, which columns() turns into hour 1, not hour 0.
    if (!tiQianPickerView)
        return { 0, 0, 0, 0 };
    return { tiQianPickerView->selectedRowInComponent(0), tiQianPickerView->selectedRowInComponent(1),
        tiQianPickerView->selectedRowInComponent(2), tiQianPickerView->selectedRowInComponent(3) };
}

void QKDiarySelectDateViewController::selectColumns(const std::array<int, 4>& rows)
{
    if (!tiQianPickerView)
        return;
    for (int component = 0; component < 4; ++component)
        tiQianPickerView->selectRow(rows[component], component);
}

std::string QKDiarySelectDateViewController::oneRowText()
{
    if (m_mode == Mode::NoticeTime) {
        // The stored text is shown as it stands the first time, and later calls build it from the
        // columns. Calling this therefore changes what the next call returns.
        if (first == 0) {
            first = 1;
            return QKGlobal::GetQKSettingsValue("QKSETTINGS_JRTXTIME").string();
        }
        return NoticeTime::text(columns());
    }
    auto choice = columns();
    // Until a column has been turned, the time comes from the start's own text, so opening the
    // picker alone doesn't rewrite it.
    std::string time = m_columnsTouched ? NoticeTime::timeText(choice) : mData[3];
    return std::string(NoticeTime::kLeads[choice.lead]) + " " + time;
}

void QKDiarySelectDateViewController::reload()
{
    // Must precede reloadData, because rowTexts reads turnbackContent while the cells are built.
    // PressDone also passes this text to the client.
    if (m_mode != Mode::StartEnd)
        turnbackContent = oneRowText();
    tView->reloadData();
    tView->selectRowAtIndexPath(qk::IndexPath { 0, m_mode == Mode::StartEnd ? nSelectRowIndex : 0 }, qk::Animated::No,
        qk::TableViewScrollPosition::None);
}

// The table.

int QKDiarySelectDateViewController::numberOfRowsInSection(qk::TableView&, int)
{
    return m_mode == Mode::StartEnd ? 2 : 1;
}

std::shared_ptr<qk::TableViewCell> QKDiarySelectDateViewController::cellForRowAtIndexPath(
    qk::TableView&, qk::IndexPath indexPath)
{
    auto cell = std::make_shared<qk::TableViewCell>();
    cell->setBackgroundColor(qk::Color::clear());
    auto texts = rowTexts(indexPath.row);
    if (m_mode != Mode::StartEnd) {
        auto label = std::make_shared<qk::Label>(qk::Rect { 10, 0, 170, 44 });
        label->setName("rowText");
        label->setFont(qk::Font::systemFont(16));
        label->setTextColor(qk::Color::black());
        label->setText(texts[0]);
        cell->contentView().addSubview(label);
        return cell;
    }
    bool edited = indexPath.row == nSelectRowIndex;
    // Wide enough on a 320-point screen for the longest texts: "2026年12月12日", "星期三",
    // "下午10:00".
    const double xs[] = { 6, 44, 172, 222 };
    // Each column begins where the one before ends (6 + 38 = 44, 44 + 128 = 172), and the last
    // ends at 300, the table's width on a 320-point screen. Change a width and the later positions
    // must follow.
    const double widths[] = { 38, 128, 50, 78 };
    for (int i = 0; i < 4; ++i) {
        auto label = std::make_shared<qk::Label>(qk::Rect { xs[i], 0, widths[i], 44 });
        label->setName(i == 0 ? "rowCaption" : "rowValue");
        label->setFont(i == 0 ? qk::Font::boldSystemFont(16) : qk::Font::systemFont(15));
        label->setTextColor(edited ? qk::Color::white() : (i == 0 ? qk::Color::black() : kOtherRowValue));
        label->setText(texts[i]);
        cell->contentView().addSubview(label);
    }
    return cell;
}

void QKDiarySelectDateViewController::selectRow(int row)
{
    // Only which row the wheel edits changes; the wheel keeps its place.
    if (m_mode == Mode::StartEnd)
        nSelectRowIndex = std::clamp(row, 0, 1);
    reload();
}

// The wheels.

void QKDiarySelectDateViewController::DatePickerValueChanged()
{
    auto date = datePickerruredur->date();
    if (nSelectRowIndex == 0) {
        SetStartDateText(date);
    } else {
        // The first change of the end breaks the link for good, as nothing sets the flag again
        // after viewDidLoad. The end may be earlier than the start at this point; PressDone
        // settles that.
        bStartEndSame = false;
        SetEndDateText(date);
    }
    reload();
}

int QKDiarySelectDateViewController::numberOfRowsInComponent(qk::PickerView&, int component)
{
    // Leads, half-days, hours and minutes. The first two counts go with the clamps in titleForRow
    // and with the NoticeTime tables it reads.
    static constexpr int kRows[] = { 4, 2, 12, 60 };
    return kRows[std::clamp(component, 0, 3)];
}

double QKDiarySelectDateViewController::widthForComponent(qk::PickerView&, int component)
{
    static constexpr double kWidths[] = { 120, 70, 50, 50 };
    return kWidths[std::clamp(component, 0, 3)];
}

qk::Text QKDiarySelectDateViewController::titleForRow(qk::PickerView&, int row, int component)
{
    switch (component) {
    case 0:
        return NoticeTime::kLeads[std::clamp(row, 0, 3)];
    case 1:
        return NoticeTime::kHalfDays[std::clamp(row, 0, 1)];
    case 2:
        return std::to_string(row + 1);
    default:
        return (row < 10 ? "0" : "") + std::to_string(row);
    }
}

void QKDiarySelectDateViewController::didSelectRow(qk::PickerView&, int, int)
{
    // Set before reload, so that oneRowText takes the time from the columns from now on.
    m_columnsTouched = true;
    auto choice = columns();
    timeStringContent = NoticeTime::timeText(choice);
    auto f = fieldsOf(dateStart);
    // Keeps the start's day and replaces its time with the columns' time, changed to a 24-hour
    // clock. The lead doesn't move the date; it appears only in the text. If the conversion fails,
    // dateStart stays as it was.
    auto moved = QKGlobal::NSStringConvertToNSDate(std::to_string(f.year) + "-" + std::to_string(f.month) + "-"
        + std::to_string(f.day) + " " + std::to_string(NoticeTime::hourOfDay(choice.halfDay == 1, choice.hour)) + ":"
        + std::to_string(choice.minute));
    if (moved)
        SetStartDateText(*moved);
    reload();
}

// Done and Cancel.

void QKDiarySelectDateViewController::PressDone()
{
    if (m_mode == Mode::NoticeTime) {
        // The order matters: the value is set, then the settings are saved, and only then is the
        // settings table redrawn, if that page still exists.
        QKGlobal::SetQKSettingsValue("QKSETTINGS_JRTXTIME", qk::Plist(NoticeTime::text(columns())));
        QKGlobal::SaveGlobalDictQKSettings();
        if (auto settings = std::dynamic_pointer_cast<SettingsPageTable>(m_settings.lock())) {
            if (auto* table = settings->tView())
                table->reloadData();
        }
    }
    // An end before the start is pulled up to it, so a start at 10:00 and an end at 9:00 both
    // reach the client as 10:00.
    if (dateEnd < dateStart)
        dateEnd = dateStart;
    if (auto client = std::dynamic_pointer_cast<DiarySelectDateClient>(m_client.lock())) {
        // The lead-and-time text goes only with the reminder-time mode; other modes pass an empty
        // optional. dateTimeChosen comes last, when the client already has the text and both
        // dates.
        client->setGetBackContent(m_mode == Mode::ReminderTime ? std::optional(turnbackContent) : std::nullopt);
        client->setTiXingTmpDate(dateStart);
        client->SetTime(dateStart, dateEnd);
        client->dateTimeChosen();
    }
    PressBack();
}

void QKDiarySelectDateViewController::PressBack()
{
    if (auto client = std::dynamic_pointer_cast<DiarySelectDateClient>(m_client.lock()))
        client->setTapFlag(0);
    // The callback holds a shared pointer to the controller, which keeps it alive until the
    // closing is over and the table has been detached.
    auto self = std::static_pointer_cast<QKDiarySelectDateViewController>(shared_from_this());
    MemoPickerFrame::close(view(), [self] {
        if (self->tView) {
            self->tView->setDataSource(nullptr);
            self->tView->setDelegate(nullptr);
            self->tView->removeFromSuperview();
        }
    });
}
