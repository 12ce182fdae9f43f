#include "tools/QKRiQiTuiSuanViewController.h"

#include "engine/DateCalculations.h"
#include "engine/IDJChineseCalendar.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalTheme.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "pages/arguments/ExNongLiViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"

namespace {

// Ideographic spaces between a date button's caption and its date.
const std::string kSolarGap = "　　　　　　";
const std::string kLunarGap = "　　　　";
const qk::Color kBlue { 0.16, 0.45, 0.75, 1 };
const qk::Color kDark { 0.2, 0.2, 0.2, 1 };

qk::CivilDate today()
{
    return qk::components(qk::Date(qk::now())).civilDate();
}

} // namespace

QKRiQiTuiSuanViewController::~QKRiQiTuiSuanViewController()
{
    if (numTextField)
        numTextField->setDelegate(nullptr);
}

std::shared_ptr<qk::Button> QKRiQiTuiSuanViewController::makeButton(
    const std::string& name, const qk::Rect& frame, std::function<void()> pressed)
{
    auto button = ViewKit::button(*m_frame.view, name, frame, m_frame.owner, std::move(pressed));
    button->setTitleColor(kDark);
    return button;
}

void QKRiQiTuiSuanViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKRiQiTuiSuanView" }, qk::Owner(weak_from_this()));
    titlelabel = m_frame.titleLabel;
    m_frame.addBackBarButton("PressBack", "返回", { 5, 22, 50, 30 }, [this] { PressBack(); });
    double width = m_frame.view->bounds().width();
    double left = (width - 280) / 2;

    gongliButton = makeButton("gongliSelected", { width / 2 - 100, 70, 100, 32 }, [this] { gongliSelected(); });
    gongliButton->setTitle("公历");
    nongliButton = makeButton("nongliSelected", { width / 2, 70, 100, 32 }, [this] { nongliSelected(); });
    nongliButton->setTitle("农历");

    for (int tag : { 21, 22 }) {
        auto button = makeButton(tag == 21 ? "gongliDateShowButton" : "nongliDateShowButton",
            { left, tag == 21 ? 118.0 : 166.0, 280, 40 }, [this, tag] { selectStart(tag); });
        button->setTag(tag);
        button->setBackgroundColor(qk::Color::white());
        button->setBorderWidth(1);
        button->setBorderColor(qk::Color { 0.75, 0.75, 0.75, 1 });
        button->setCornerRadius(5);
        button->setTitleFont(qk::Font::systemFont(15));
        (tag == 21 ? gongliDateShowButton : nongliDateShowButton) = button;
    }

    btnSelectCount = makeButton("getDateCount", { width / 2 - 60, 226, 120, 36 }, [this] { getDateCount(); });
    btnSelectCount->setTitle("计    算");
    btnSelectCount->setTitleColor(qk::Color::white());
    btnSelectCount->setBackgroundColor(kBlue);
    btnSelectCount->setCornerRadius(5);

    chaxunImageview = ViewKit::picture(*m_frame.view, "chaxunImageview", { left, 280, 280, 48 });
    chaxunImageview->setBackgroundColor(qk::Color::white());
    chaxunImageview->setCornerRadius(5);
    textButton = makeButton("textButton", { left, 280, 280, 48 }, [] {});
    textButton->setTitleFont(qk::Font::boldSystemFont(16));
    textButton->setTitleColor(kBlue);

    riqiTuiSuanImageView = std::make_shared<qk::ImageView>();
    riqiTuiSuanImageView->setName("riqiTuiSuanImageView");
    double height = m_frame.view->bounds().height();
    double modeY = height - 80;
    riqijisuanButton = makeButton("riqijisuanButton", { 25, modeY, 108, 34 }, [this] { viewControllerSwitch(31); });
    riqijisuanButton->setTag(31);
    riqituisuanButton
        = makeButton("riqituisuanButton", { width - 148, modeY, 108, 34 }, [this] { viewControllerSwitch(32); });
    riqituisuanButton->setTag(32);
    for (auto* button : { riqijisuanButton.get(), riqituisuanButton.get() })
        button->setCornerRadius(5);
    setView(m_frame.view);
}

void QKRiQiTuiSuanViewController::viewDidLoad()
{
    riqiFlag = 0;
    gongNongFlag = 0;
    dateButtonInfo();
    changeBackground();
    getDateCount();
    riqijisuanButton->setTitle("日期计算");
    riqituisuanButton->setTitle("日期推算");
    viewControllerSwitch(31);

    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBack(); });
}

void QKRiQiTuiSuanViewController::dateButtonInfo()
{
    qk::CivilDate now = today();
    qk::CivilDate week = qk::addDays(now, 7);
    m_solarStart = now;
    m_solarEnd = week;
    if (gongNongFlag == 0) {
        gongliDateShowButton->setTitle("开始时间" + kSolarGap + DateCalculations::formatDate(now));
        nongliDateShowButton->setTitle("结束时间" + kSolarGap + DateCalculations::formatDate(week));
    } else {
        gongliDateShowButton->setTitle("开始时间" + kLunarGap + DateCalculations::lunarDateText(now));
        nongliDateShowButton->setTitle("结束时间" + kLunarGap + DateCalculations::lunarDateText(week));
    }
    if (riqiFlag == 0)
        nongliDateShowButton->setHidden(false);
}

void QKRiQiTuiSuanViewController::changeBackground()
{
    auto mark = [](qk::Button& button, bool chosen) {
        button.setBackgroundColor(chosen ? kBlue : qk::Color { 1, 1, 1, 0.9 });
        button.setTitleColor(chosen ? qk::Color::white() : qk::Color::black());
    };
    mark(*gongliButton, gongNongFlag == 0);
    mark(*nongliButton, gongNongFlag == 1);
}

void QKRiQiTuiSuanViewController::gongliSelected()
{
    gongNongFlag = 0;
    toolbarItemCancelPressed1();
    changeBackground();
    dateButtonInfo();
}

void QKRiQiTuiSuanViewController::nongliSelected()
{
    gongNongFlag = 1;
    toolbarItemCancelPressed1();
    // The shown dates go back to today and a week later, so earlier picks go too.
    startNL.clear();
    endNL.clear();
    StringTemp.clear();
    changeBackground();
    dateButtonInfo();
}

void QKRiQiTuiSuanViewController::toolbarItemCancelPressed1()
{
    toolbarItemCancelPressed();
}

qk::CivilDate QKRiQiTuiSuanViewController::startDate()
{
    if (gongNongFlag == 0)
        return m_solarStart;
    if (startNL.empty())
        startNL = DateCalculations::formatDate(today());
    return DateCalculations::parseDate(startNL).value_or(today());
}

qk::CivilDate QKRiQiTuiSuanViewController::endDate()
{
    if (gongNongFlag == 0)
        return m_solarEnd;
    if (endNL.empty())
        endNL = DateCalculations::formatDate(qk::addDays(today(), 7));
    return DateCalculations::parseDate(endNL).value_or(today());
}

void QKRiQiTuiSuanViewController::getDateCount()
{
    textButton->setTitle(DateCalculations::intervalText(DateCalculations::interval(startDate(), endDate())));
}

void QKRiQiTuiSuanViewController::getDateNongLiOrGongLi()
{
    toolbarItemCancelPressed();
    long long count = DateCalculations::readCount(numTextField->text());
    auto moved = DateCalculations::move(startDate(), count,
        afertFlag == 1 ? DateCalculations::Direction::Forward : DateCalculations::Direction::Backward,
        weekFlag == 1 ? DateCalculations::Unit::WorkingDays : DateCalculations::Unit::CalendarDays);
    ContentLabel->setText(DateCalculations::movedText(moved));
}

void QKRiQiTuiSuanViewController::getInitInfo()
{
    long long count = DateCalculations::readCount(numTextField->text());
    ContentLabel->setText(DateCalculations::movedText(DateCalculations::move(
        startDate(), count, DateCalculations::Direction::Forward, DateCalculations::Unit::CalendarDays)));
}

void QKRiQiTuiSuanViewController::viewControllerSwitch(int tag)
{
    auto modeLook = [](qk::Button& button, bool chosen) {
        button.setBackgroundImage(qk::Image::named(chosen ? "白色.png" : "灰色.png"));
        button.setTitleColor(chosen ? qk::Color::black() : qk::Color::white());
    };
    if (tag == 31) {
        dateButtonInfo();
        riqiFlag = 0;
        showMovingControls(false);
        for (auto* shown : std::initializer_list<qk::View*> {
                 nongliDateShowButton.get(), btnSelectCount.get(), textButton.get(), chaxunImageview.get() })
            shown->setHidden(false);
        titlelabel->setText("日期间隔");
        modeLook(*riqijisuanButton, true);
        modeLook(*riqituisuanButton, false);
    } else if (tag == 32) {
        toolbarItemCancelPressed();
        afertFlag = 1;
        riqiFlag = 1;
        weekFlag = 0;
        weekImageFlag = 0;
        for (auto* hidden : std::initializer_list<qk::View*> {
                 nongliDateShowButton.get(), btnSelectCount.get(), textButton.get(), chaxunImageview.get() })
            hidden->setHidden(true);
        titlelabel->setText("日期计算");
        modeLook(*riqijisuanButton, false);
        modeLook(*riqituisuanButton, true);
        if (!numTextField) {
            makeMovingControls();
        } else {
            backImageView->setImage(qk::Image::named("蓝色点.png"));
            frontImageView->setImage(qk::Image::named("白色点.png"));
            weekButton->setImage(qk::Image::named("选中2.png"));
            showMovingControls(true);
        }
        getInitInfo();
    }
}

void QKRiQiTuiSuanViewController::makeMovingControls()
{
    double width = m_frame.view->bounds().width();
    double left = (width - 280) / 2;
    auto& page = *m_frame.view;
    auto label = [&page](const char* name, const std::string& text, const qk::Rect& frame) {
        auto view = ViewKit::label(page, name, frame, qk::Font::systemFont(16), kDark);
        view->setText(text);
        return view;
    };
    double y = 170;
    frontImageView = ViewKit::picture(page, "frontImageView", { left + 4, y + 8, 18, 18 }, "白色点.png");
    forButton = makeButton("forButton", { left, y, 80, 34 }, [this] { frontOREnd(41); });
    forButton->setTag(41);
    frontLabel = label("frontLabel", "向前", { left + 28, y + 5, 50, 24 });
    backImageView = ViewKit::picture(page, "backImageView", { left + 88, y + 8, 18, 18 }, "蓝色点.png");
    backButton = makeButton("backButton", { left + 84, y, 80, 34 }, [this] { frontOREnd(42); });
    backButton->setTag(42);
    backLabel = label("backLabel", "向后", { left + 112, y + 5, 50, 24 });
    numtextImageView = ViewKit::picture(page, "numtextImageView", { left + 180, y, 100, 34 }, "灰色框.png");
    numTextField = std::make_shared<qk::TextField>(qk::Rect { left + 188, y + 2, 86, 30 });
    numTextField->setName("numTextField");
    numTextField->setText("1");
    numTextField->setFont(qk::Font::systemFont(16));
    numTextField->setBorderStyle(qk::TextBorderStyle::None);
    numTextField->setTextAlignment(qk::TextAlignment::Left);
    numTextField->setKeyboardType(qk::KeyboardType::NumberPad);
    numTextField->setReturnKeyType(qk::ReturnKeyType::Done);
    numTextField->setDelegate(this);
    m_frame.view->addSubview(numTextField);
    weekFlagLabel = label("weekFlagLabel", "包含周末", { left + 28, y + 47, 90, 24 });
    weekButton = makeButton("weekButton", { left, y + 44, 26, 30 }, [this] { frontOREnd(43); });
    weekButton->setTag(43);
    weekButton->setImage(qk::Image::named("选中2.png"));
    queryButton = makeButton("queryButton", { width / 2 - 60, 266, 120, 36 }, [this] { getDateNongLiOrGongLi(); });
    queryButton->setBackgroundImage(qk::Image::named("查询.png"));
    buttonTitle = label("buttonTitle", "查    询", { width / 2 - 60, 266, 120, 36 });
    buttonTitle->setTextAlignment(qk::TextAlignment::Center);
    buttonTitle->setTextColor(qk::Color::white());
    buttonTitle->setUserInteractionEnabled(false);
    ContentLabel = label("ContentLabel", "公历 2013年11月二十一", { 8, 318, width - 16, 44 });
    ContentLabel->setTextAlignment(qk::TextAlignment::Center);
    ContentLabel->setBackgroundColor(qk::Color::white());
    ContentLabel->setTextColor(kBlue);
    ContentLabel->setFont(qk::Font::boldSystemFont(15));
    ContentLabel->setCornerRadius(5);
}

void QKRiQiTuiSuanViewController::showMovingControls(bool shown)
{
    if (!numTextField)
        return;
    for (auto* view : std::initializer_list<qk::View*> { numtextImageView.get(), weekButton.get(), forButton.get(),
             frontImageView.get(), backImageView.get(), frontLabel.get(), backButton.get(), backLabel.get(),
             numTextField.get(), weekFlagLabel.get(), queryButton.get(), ContentLabel.get(), buttonTitle.get() })
        view->setHidden(!shown);
}

void QKRiQiTuiSuanViewController::frontOREnd(int tag)
{
    toolbarItemCancelPressed();
    if (tag == 41) {
        afertFlag = 0;
        frontImageView->setImage(qk::Image::named("蓝色点.png"));
        backImageView->setImage(qk::Image::named("白色点.png"));
    } else if (tag == 42) {
        afertFlag = 1;
        frontImageView->setImage(qk::Image::named("白色点.png"));
        backImageView->setImage(qk::Image::named("蓝色点.png"));
    } else if (tag == 43) {
        if (weekImageFlag) {
            weekFlag = 0;
            weekButton->setImage(qk::Image::named("选中2.png"));
            weekImageFlag = 0;
        } else {
            weekFlag = 1;
            weekButton->setImage(qk::Image::named("选中空.png"));
            weekImageFlag = 1;
        }
    }
}

void QKRiQiTuiSuanViewController::selectStart(int tag)
{
    toolbarItemCancelPressed();
    qk::endEditing(*view());
    endOrStartFlag = tag == 22 ? 1 : 0;
    changeBackground();
    if (gongNongFlag == 0)
        ShowDatePickerVieww(tag);
    else
        ShowDatePickerViewww(tag);
}

std::shared_ptr<qk::Toolbar> QKRiQiTuiSuanViewController::makeToolbar(
    double y, void (QKRiQiTuiSuanViewController::*done)())
{
    auto toolbar = std::make_shared<qk::Toolbar>(qk::Rect { 0, y, view()->bounds().width(), 44 });
    auto cancelItem = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_Cancel"),
        qk::BarButtonItemStyle::Bordered, [this](qk::BarButtonItem&) { toolbarItemCancelPressed(); });
    auto space = std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace);
    auto doneItem = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_OK"),
        qk::BarButtonItemStyle::Done, [this, done](qk::BarButtonItem&) { (this->*done)(); });
    toolbar->setItems({ cancelItem, space, doneItem });
    return toolbar;
}

void QKRiQiTuiSuanViewController::ShowDatePickerVieww(int tag)
{
    TagString = std::to_string(tag);
    qk::Rect bounds = view()->bounds();
    if (selectdateToolbar)
        selectdateToolbar->removeFromSuperview();
    if (selectdatePickerview)
        selectdatePickerview->removeFromSuperview();
    selectdateToolbar = makeToolbar(bounds.height() - 216 - 44, &QKRiQiTuiSuanViewController::toolbarItemDonePressed);
    selectdateToolbar->setName("selectdateToolbar");
    selectdatePickerview = std::make_shared<qk::DatePicker>(qk::Rect { 0, bounds.height() - 216, bounds.width(), 216 });
    selectdatePickerview->setName("selectdatePickerview");
    selectdatePickerview->setDatePickerMode(qk::DatePickerMode::Date);
    selectdatePickerview->setBackgroundColor(qk::Color::white());
    // Local midnights, so the bounds are those days wherever the phone is.
    selectdatePickerview->setMinimumDate(qk::dateFrom(1931, 1, 1));
    selectdatePickerview->setMaximumDate(qk::dateFrom(2099, 12, 31));
    selectdatePickerview->setDate(qk::dateFrom(tag == 22 ? m_solarEnd : m_solarStart));
    view()->addSubview(selectdatePickerview);
    view()->addSubview(selectdateToolbar);
}

void QKRiQiTuiSuanViewController::toolbarItemDonePressed()
{
    if (!selectdatePickerview)
        return;
    qk::CivilDate picked = qk::components(selectdatePickerview->date()).civilDate();
    if (TagString == "21") {
        m_solarStart = picked;
        gongliDateShowButton->setTitle("开始时间" + kSolarGap + DateCalculations::formatDate(picked));
    } else if (TagString == "22") {
        m_solarEnd = picked;
        nongliDateShowButton->setTitle("结束时间" + kSolarGap + DateCalculations::formatDate(picked));
    }
    selectdateToolbar->setHidden(true);
    selectdatePickerview->setHidden(true);
}

void QKRiQiTuiSuanViewController::toolbarItemCancelPressed()
{
    for (auto* picker : std::initializer_list<qk::View*> { selectdateToolbar.get(), selectdatePickerview.get(),
             selectdateToolbarr.get(), selectdatePickervieww.get() }) {
        if (picker)
            picker->setHidden(true);
    }
}

void QKRiQiTuiSuanViewController::ShowDatePickerViewww(int tag)
{
    TagString = std::to_string(tag);
    if (selectdatePickervieww)
        selectdatePickervieww->removeFromSuperview();
    // The wheels open on today's lunar date; their first report comes before this page listens.
    auto lunar = QKGlobal::GetNLDate(today().year, today().month, today().day);
    m_pickYear = lunar ? lunar->year : 0;
    m_pickMonth = lunar ? std::string(lunar->hour ? "b-" : "a-") + std::to_string(lunar->month) : std::string();
    m_pickDay = lunar ? lunar->day : 0;
    StringTemp = DateCalculations::lunarPickText(m_pickYear, m_pickMonth, m_pickDay);
    ExNongLiViewControllerArguments arguments;
    arguments.flag = 0;
    arguments.delegate = this;
    nongliViewController = PageRegistry::make("ExNongLiViewController", *this, arguments);
    if (!nongliViewController)
        return;
    qk::Rect bounds = view()->bounds();
    selectdatePickervieww = nongliViewController->view();
    selectdatePickervieww->setName("selectdatePickervieww");
    selectdatePickervieww->setFrame({ 0, bounds.height() - 216, bounds.width(), 216 });
    selectdatePickervieww->setBackgroundColor(qk::Color::white());
    selectdatePickervieww->setHidden(false);
    view()->addSubview(selectdatePickervieww);
    if (!selectdateToolbarr || selectdateToolbarr->isHidden()) {
        if (selectdateToolbarr)
            selectdateToolbarr->removeFromSuperview();
        selectdateToolbarr
            = makeToolbar(bounds.height() - 216 - 44, &QKRiQiTuiSuanViewController::toolbarItemDonePressedd);
        selectdateToolbarr->setName("selectdateToolbarr");
    }
    view()->addSubview(selectdateToolbarr);
}

void QKRiQiTuiSuanViewController::notifyNewCalendar(IDJCalendar& calendar)
{
    auto* lunar = dynamic_cast<IDJChineseCalendar*>(&calendar);
    if (!lunar) {
        qk::NSLog("date calculator: a solar date from the lunar picker");
        return;
    }
    int year = std::atoi(lunar->year().c_str());
    int day = std::atoi(lunar->day().c_str());
    m_pickYear = year;
    m_pickMonth = lunar->month();
    m_pickDay = day;
    StringTemp = DateCalculations::lunarPickText(year, m_pickMonth, day);
}

void QKRiQiTuiSuanViewController::toolbarItemDonePressedd()
{
    // The pick takes effect here, so the calculations always use the dates the buttons show.
    auto solar = DateCalculations::lunarPickDate(m_pickYear, m_pickMonth, m_pickDay);
    if (StringTemp.empty() || !solar) {
        nongliSelected();
    } else if (TagString == "21") {
        startNL = DateCalculations::formatDate(*solar);
        gongliDateShowButton->setTitle("开始时间" + kLunarGap + StringTemp);
    } else if (TagString == "22") {
        endNL = DateCalculations::formatDate(*solar);
        nongliDateShowButton->setTitle("结束时间" + kLunarGap + StringTemp);
    }
    toolbarItemCancelPressed();
}

bool QKRiQiTuiSuanViewController::shouldChangeCharactersInRange(
    qk::TextField& field, qk::TextRange range, const std::string& replacement)
{
    if (replacement.find_first_not_of("0123456789") != std::string::npos)
        return false;
    std::size_t length = field.text().size() - std::min(range.length, field.text().size()) + replacement.size();
    return length <= DateCalculations::kMaxCountDigits;
}

bool QKRiQiTuiSuanViewController::textFieldShouldReturn(qk::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void QKRiQiTuiSuanViewController::doneButton()
{
    qk::endEditing(*view());
}

void QKRiQiTuiSuanViewController::PressBack()
{
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
