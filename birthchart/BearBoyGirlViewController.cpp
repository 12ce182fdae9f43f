#include "birthchart/BearBoyGirlViewController.h"

#include "birthchart/BoyGirlPrediction.h"
#include "birthchart/LunarPick.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalTheme.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"

#include <cstdlib>

namespace {

constexpr double kToolbarHeight = 44;
constexpr double kWheelHeight = 216;
constexpr int kSolarMarker = 101;
constexpr int kLunarMarker = 102;
const qk::Color kBlue { 0.16, 0.45, 0.75, 1 };
const qk::Color kDark { 0.2, 0.2, 0.2, 1 };
const qk::Color kGrey { 0.55, 0.55, 0.55, 1 };

// The first four characters of a date text read as a number: its year.
int leadingYear(const std::string& text)
{
    return std::atoi(qk::utf8::substring(text, 0, 4).c_str());
}

} // namespace

BearBoyGirlViewController::~BearBoyGirlViewController()
{
    if (datePicker) {
        datePicker->setDataSource(nullptr);
        datePicker->setDelegate(nullptr);
    }
}

int BearBoyGirlViewController::resultForsearch(int row, int monthIndex)
{
    qk::NSLog("y=" + std::to_string(row) + "  m=" + std::to_string(monthIndex));
    return BoyGirlPrediction::entry(row, monthIndex).value_or(-1);
}

std::shared_ptr<qk::Label> BearBoyGirlViewController::makeLabel(
    const std::string& name, const std::string& text, const qk::Rect& frame)
{
    auto label = ViewKit::label(*m_frame.view, name, frame, qk::Font::systemFont(16), kDark);
    label->setText(text);
    return label;
}

std::shared_ptr<qk::Button> BearBoyGirlViewController::makeEntry(
    const std::string& name, int tag, const qk::Rect& frame)
{
    auto button = ViewKit::button(*m_frame.view, name, frame, m_frame.owner, [this, tag] { buttonAction(tag); });
    button->setTag(tag);
    return button;
}

void BearBoyGirlViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "BearBoyGirlView" }, qk::Owner(weak_from_this()));
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    m_frame.titleLabel->setText(QKGlobal::GetCaptionByKey("shengNanShengNv"));
    m_frame.addBackBarButton("backLastView", "返回", { 5, 22, 50, 30 }, [this] { backLastView(); });

    qk::Rect bounds = m_frame.view->bounds();
    double left = (bounds.width() - 320) / 2;
    // The blocks keep the 320-point design, centred; their heights follow the screen's.
    double unit = bounds.height() > 480 ? 1.0 : 0.86;
    auto y = [&](double at) { return PageFrame::kBarHeight + at * unit; };
    double row = 44 * unit;

    auto block = [&](const std::string& name, double top, double height) {
        auto view = std::make_shared<qk::View>(qk::Rect { left + 10, top, 300, height });
        view->setName(name);
        view->setBackgroundColor(qk::Color::white());
        view->setCornerRadius(6);
        view->setBorderWidth(0.5);
        view->setBorderColor(qk::Color { 0.75, 0.75, 0.75, 1 });
        view->setUserInteractionEnabled(false);
        m_frame.view->addSubview(view);
        return view;
    };
    bordLabel = makeLabel("bordLabel", "母亲出生日期", { left + 16, y(12), 288, 24 });
    bordView = block("bordView", y(40), 2 * row);
    auto separator = std::make_shared<qk::View>(qk::Rect { left + 10, y(40) + row, 300, 0.5 });
    separator->setBackgroundColor(qk::Color { 0.8, 0.8, 0.8, 1 });
    m_frame.view->addSubview(separator);
    haveMonthLabel = makeLabel("haveMonthLabel", "怀孕农历月份", { left + 16, y(40) + 2 * row + 12 * unit, 288, 24 });
    haveMonthView = block("haveMonthView", haveMonthLabel->frame().maxY() + 4 * unit, row);

    struct Entry {
        const char* name;
        const char* label;
        const char* caption;
        int tag;
        double top;
    };
    const Entry entries[] = {
        { "gButton", "gLabel", "公历", 1, bordView->frame().y() },
        { "nButton", "nLabel", "农历", 2, bordView->frame().y() + row },
        { "bButton", "bLabel", "月份", 3, haveMonthView->frame().y() },
    };
    for (const auto& e : entries) {
        auto caption = makeLabel(std::string(e.label) + "Caption", e.caption, { left + 44, e.top, 50, row });
        caption->setTextColor(kBlue);
        auto value = makeLabel(e.label, e.tag == 3 ? "1月" : "请选择", { left + 96, e.top, 200, row });
        value->setTextColor(e.tag == 3 ? kDark : kGrey);
        auto button = makeEntry(e.name, e.tag, { left + 10, e.top, 300, row });
        (e.tag == 1 ? gButton : e.tag == 2 ? nButton : bButton) = button;
        (e.tag == 1 ? gLabel : e.tag == 2 ? nLabel : bLabel) = value;
        if (e.tag != 3) {
            auto marker = std::make_shared<qk::ImageView>(qk::Image::named("蓝色点.png"));
            marker->setFrame({ left + 20, e.top + (row - 18) / 2, 18, 18 });
            marker->setName(e.tag == 1 ? "marker101" : "marker102");
            marker->setTag(e.tag == 1 ? kSolarMarker : kLunarMarker);
            m_frame.view->addSubview(marker);
        }
    }

    selectButton = std::make_shared<qk::Button>(
        qk::Rect { bounds.width() / 2 - 60, haveMonthView->frame().maxY() + 18 * unit, 120, 38 });
    selectButton->setName("selectAction");
    selectButton->setTitle("查  询");
    selectButton->setTitleColor(qk::Color::white());
    selectButton->setTitleFont(qk::Font::boldSystemFont(17));
    selectButton->setBackgroundColor(kBlue);
    selectButton->setCornerRadius(5);
    selectButton->addTarget(qk::ControlEvent::TouchUpInside, m_frame.owner, [this](qk::Control&) { selectAction(); });
    m_frame.view->addSubview(selectButton);

    imageViewbeijing = std::make_shared<qk::ImageView>(
        qk::Rect { left + 50, selectButton->frame().maxY() + 16 * unit, 220, 56 * unit });
    imageViewbeijing->setName("imageViewbeijing");
    imageViewbeijing->setBackgroundColor(qk::Color::white());
    imageViewbeijing->setCornerRadius(8);
    imageViewbeijing->setBorderWidth(1);
    imageViewbeijing->setBorderColor(kBlue);
    m_frame.view->addSubview(imageViewbeijing);
    showButton = std::make_shared<qk::Button>(imageViewbeijing->frame());
    showButton->setName("showButton");
    showButton->setTitleColor(qk::Color { 0.8, 0.2, 0.2, 1 });
    showButton->setTitleFont(qk::Font::boldSystemFont(24));
    m_frame.view->addSubview(showButton);

    // The month wheel and its toolbar at the bottom.
    datePicker = std::make_shared<qk::PickerView>(
        qk::Rect { 0, bounds.height() - kWheelHeight, bounds.width(), kWheelHeight });
    datePicker->setName("datePicker");
    datePicker->setBackgroundColor(qk::Color::white());
    m_frame.view->addSubview(datePicker);
    dataToolBar = makeToolbar("dataToolBar", bounds.height() - kWheelHeight - kToolbarHeight,
        &BearBoyGirlViewController::cancelAction, &BearBoyGirlViewController::doneAction);
    setView(m_frame.view);
}

void BearBoyGirlViewController::viewDidLoad()
{
    for (int tag : { kSolarMarker, kLunarMarker })
        setShown(view()->viewWithTag(tag), false);
    nowYear = qk::components(qk::Date(qk::now())).year;
    yearNum = nowYear - 30;
    bMonthNum = 0;
    datePicker->setHidden(true);
    dataToolBar->setHidden(true);
    // The answer shown at first is the table's own example, not that of the inputs.
    setAnswer(year, month);
    datePicker->setDataSource(this);
    datePicker->setDelegate(this);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { backLastView(); });
}

void BearBoyGirlViewController::setShown(qk::View* view, bool shown)
{
    if (view)
        view->setHidden(!shown);
}

std::shared_ptr<qk::Toolbar> BearBoyGirlViewController::makeToolbar(const std::string& name, double y,
    void (BearBoyGirlViewController::*cancel)(), void (BearBoyGirlViewController::*done)())
{
    auto toolbar = std::make_shared<qk::Toolbar>(qk::Rect { 0, y, m_frame.view->bounds().width(), kToolbarHeight });
    toolbar->setName(name);
    auto cancelItem = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_Cancel"),
        qk::BarButtonItemStyle::Bordered, [this, cancel](qk::BarButtonItem&) { (this->*cancel)(); });
    auto space = std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace);
    auto doneItem = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_OK"),
        qk::BarButtonItemStyle::Done, [this, done](qk::BarButtonItem&) { (this->*done)(); });
    toolbar->setItems({ cancelItem, space, doneItem });
    m_frame.view->addSubview(toolbar);
    return toolbar;
}

void BearBoyGirlViewController::buttonAction(int tag)
{
    buttonFlag = tag;
    switch (tag) {
    case 1:
        setShown(view()->viewWithTag(kSolarMarker), true);
        setShown(view()->viewWithTag(kLunarMarker), false);
        for (qk::View* hidden : { static_cast<qk::View*>(datePicker.get()), static_cast<qk::View*>(dataToolBar.get()),
                 selectdatePickervieww.get(), static_cast<qk::View*>(selectdateToolbarr.get()) })
            setShown(hidden, false);
        setShown(selectdatePickerview.get(), true);
        setShown(selectdateToolbar.get(), true);
        ShowGLDatePickerView();
        break;
    case 2:
        setShown(view()->viewWithTag(kSolarMarker), false);
        setShown(view()->viewWithTag(kLunarMarker), true);
        for (qk::View* hidden : { static_cast<qk::View*>(datePicker.get()), static_cast<qk::View*>(dataToolBar.get()),
                 static_cast<qk::View*>(selectdatePickerview.get()), static_cast<qk::View*>(selectdateToolbar.get()) })
            setShown(hidden, false);
        setShown(selectdatePickervieww.get(), true);
        setShown(selectdateToolbarr.get(), true);
        ShowNLDatePickerView();
        break;
    case 3:
        for (qk::View* hidden :
            { static_cast<qk::View*>(selectdatePickerview.get()), static_cast<qk::View*>(selectdateToolbar.get()),
                selectdatePickervieww.get(), static_cast<qk::View*>(selectdateToolbarr.get()) })
            setShown(hidden, false);
        datePicker->setHidden(false);
        dataToolBar->setHidden(false);
        datePicker->reloadAllComponents();
        datePicker->selectRow(bMonthNum, 0);
        view()->bringSubviewToFront(datePicker.get());
        view()->bringSubviewToFront(dataToolBar.get());
        break;
    default:
        break;
    }
}

void BearBoyGirlViewController::ShowGLDatePickerView()
{
    if (selectdateToolbar && !selectdateToolbar->isHidden() && selectdatePickerview)
        return;
    qk::Rect bounds = view()->bounds();
    double height = bounds.height() > 480 ? 100 : kWheelHeight;
    selectdatePickerview
        = std::make_shared<qk::DatePicker>(qk::Rect { 0, bounds.height() - height, bounds.width(), height });
    selectdatePickerview->setName("selectdatePickerview");
    selectdatePickerview->setDatePickerMode(qk::DatePickerMode::Date);
    selectdatePickerview->setBackgroundColor(qk::Color::white());
    // Local midnights: every day offered is a birth year the table has a row for.
    auto wheelBounds = BoyGirlPrediction::solarWheelBounds(nowYear);
    selectdatePickerview->setMinimumDate(wheelBounds.minimum);
    selectdatePickerview->setMaximumDate(wheelBounds.maximum);
    selectdatePickerview->setDate(wheelBounds.minimum);
    view()->addSubview(selectdatePickerview);
    selectdateToolbar = makeToolbar("selectdateToolbar", bounds.height() - height - kToolbarHeight,
        &BearBoyGirlViewController::toolbarItemCancelPressed, &BearBoyGirlViewController::toolbarItemDonePressed);
}

void BearBoyGirlViewController::toolbarItemDonePressed()
{
    selectdateToolbar->setHidden(true);
    selectdatePickerview->setHidden(true);
    SetTime(selectdatePickerview->date());
}

void BearBoyGirlViewController::toolbarItemCancelPressed()
{
    setShown(selectdateToolbar.get(), false);
    setShown(selectdatePickerview.get(), false);
}

void BearBoyGirlViewController::SetTime(qk::Date endDate)
{
    auto day = qk::components(endDate);
    std::string solar = QKGlobal::FormatGLDateTextEx(day.year, day.month, day.day);
    gLabel->setText(solar);
    gLabel->setTextColor(kDark);
    yearNum = leadingYear(solar);
    auto lunar = QKGlobal::GetNLDate(day.year, day.month, day.day);
    nLabel->setText(lunar ? QKGlobal::FormatNLDateTextt(lunar->year, lunar->month, lunar->day) : std::string());
    nLabel->setTextColor(kDark);
}

void BearBoyGirlViewController::ShowNLDatePickerView()
{
    if (selectdateToolbarr && !selectdateToolbarr->isHidden() && selectdatePickervieww)
        return;
    qk::Rect bounds = view()->bounds();
    nongliViewController = embedLunarPicker(
        *this, *this, 1, { 0, bounds.height() - kWheelHeight, bounds.width(), kWheelHeight }, "selectdatePickervieww");
    if (!nongliViewController)
        return;
    selectdatePickervieww = nongliViewController->view();
    selectdateToolbarr = makeToolbar("selectdateToolbarr", bounds.height() - kWheelHeight - kToolbarHeight,
        &BearBoyGirlViewController::toolbarItemCancelPressedd, &BearBoyGirlViewController::toolbarItemDonePressedd);
}

void BearBoyGirlViewController::toolbarItemDonePressedd()
{
    toolbarItemCancelPressedd();
}

void BearBoyGirlViewController::toolbarItemCancelPressedd()
{
    setShown(selectdateToolbarr.get(), false);
    setShown(selectdatePickervieww.get(), false);
}

void BearBoyGirlViewController::notifyNewCalendar(IDJCalendar& calendar)
{
    if (selectdatePickerview)
        selectdatePickerview->setDate(qk::Date(qk::now()));
    auto pick = LunarPick::read(calendar);
    if (!pick)
        return;
    std::string lunar = QKGlobal::FormatNLDateTextt(pick->year, pick->month, pick->day);
    nLabel->setText(lunar);
    nLabel->setTextColor(kDark);
    std::string solar = QKGlobal::FormatGLDateText(pick->solar.year, pick->solar.month, pick->solar.day);
    gLabel->setText(solar);
    gLabel->setTextColor(kDark);
    yearNum = leadingYear(pick->leap ? solar : lunar);
}

int BearBoyGirlViewController::numberOfComponentsInPickerView(qk::PickerView&)
{
    return buttonFlag == 3 ? 1 : 3;
}

int BearBoyGirlViewController::numberOfRowsInComponent(qk::PickerView&, int)
{
    return buttonFlag == 3 ? 12 : 0;
}

std::shared_ptr<qk::View> BearBoyGirlViewController::viewForRow(
    qk::PickerView& picker, int row, int, std::shared_ptr<qk::View> reusing)
{
    auto label = std::dynamic_pointer_cast<qk::Label>(reusing);
    if (!label) {
        label = std::make_shared<qk::Label>(qk::Rect { 0, 0, picker.bounds().width(), 20 });
        label->setTextAlignment(qk::TextAlignment::Center);
        label->setBackgroundColor(qk::Color::clear());
        label->setFont(qk::Font::named("Helvetica-Bold", 20));
    }
    label->setText(std::to_string(row + 1) + "月");
    return label;
}

void BearBoyGirlViewController::didSelectRow(qk::PickerView&, int row, int)
{
    if (buttonFlag != 3)
        return;
    bMonthNum = row;
    qk::NSLog("怀孕农历月份row=" + std::to_string(row));
}

void BearBoyGirlViewController::doneAction()
{
    datePicker->setHidden(true);
    dataToolBar->setHidden(true);
    if (buttonFlag == 3)
        bLabel->setText(std::to_string(bMonthNum + 1) + "月");
}

void BearBoyGirlViewController::cancelAction()
{
    datePicker->setHidden(true);
    dataToolBar->setHidden(true);
}

void BearBoyGirlViewController::setAnswer(int row, int monthIndex)
{
    int value = resultForsearch(row, monthIndex);
    if (value < 0) {
        // A leap month late in the youngest lunar year falls in the next solar year: no row.
        qk::NSLog("boy or girl: nominal age " + std::to_string(row + BoyGirlPrediction::kFirstAge)
            + " is outside the table (18-45)");
    }
    showButton->setTitle(std::string(BoyGirlPrediction::answerText(value)));
}

void BearBoyGirlViewController::selectAction()
{
    xsOld = BoyGirlPrediction::nominalAge(nowYear, yearNum);
    qk::AnimationOptions options;
    options.duration = 0.3;
    options.transition = qk::TransitionType::FlipFromLeft;
    options.transitionView = showButton.get();
    qk::animate(options, [this] { setAnswer(xsOld - BoyGirlPrediction::kFirstAge, bMonthNum); });
}

void BearBoyGirlViewController::backLastView()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
