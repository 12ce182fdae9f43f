/*
 * Shows the almanac page of one day: its dates, its activities and a list of history, festival and
 * memo rows. The page hangs on currentDate: swipes, drags and the picker change it, and
 * GetYJAllData then gathers the day's data and refills the views. loadView only creates views;
 * applyLayout must place them before the first load, because the reload methods calculate from the
 * frames it keeps. The history row may come later through a callback that rebuilds the list. Other
 * pages are made by name through PageRegistry and are pushed or slid in over this one.
 */
#include "calendar/QKShowYJViewController.h"

#include "calendar/QKShowYJDateView.h"
#include "calendar/QKShowYJYView.h"
#include "calendar/UIQKLabel.h"
#include "calendar/YiJiDataTableViewCell.h"
#include "engine/DateCalculations.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDayFestivals.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "engine/QKGlobalYearFestivals.h"
#include "engine/Sexagenary.h"
#include "pages/DelegateSwitches.h"
#include "pages/MyAlertView.h"
#include "pages/PageClosed.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/ViewKit.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKHistoryViewControllerArguments.h"
#include "pages/arguments/QKJieriGengduoViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "pages/arguments/YJAlgorithmViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/TextLayout.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "userdata/BmemoStore.h"
#include "userdata/HistoryDataBase.h"

#include <fstream>
#include <sstream>

namespace {

// Lower limit of the picker's wheels. MovePreDay stops on this day too.
constexpr qk::CivilDate kFirstPickerDay { 1931, 1, 1 };
constexpr qk::CivilDate kLastDay { 2099, 12, 31 };
// The solar-term table, which every name of the day needs, starts here.
constexpr qk::CivilDate kFirstTableDay { 1901, 1, 1 };
// Tells the share sheet from the sheet that confirms removing a day mark, as both report to
// clickedButtonAtIndex.
constexpr int kShareSheetTag = 7;
// Where the share sheet's application picture and store page come from.
constexpr const char* kStorePage = "https://apps.example.com/app/qkcalendar";

const qk::Color kInk = qk::Color::rgb255(51, 51, 51);
const qk::Color kRed = qk::Color::rgb255(200, 40, 40);

// The page's texts: the system font in ink unless another colour is given; applyLayout sizes
// them per device.
ViewKit::TextStyle inked(double fontSize, const qk::Color& colour = kInk)
{
    return { qk::Font::systemFont(fontSize), colour };
}

qk::CivilDate today()
{
    return qk::components(qk::Date(qk::now())).civilDate();
}

std::string monthDay(qk::CivilDate day)
{
    return QKGlobal::FormatMonthOrDay(day.month) + QKGlobal::FormatMonthOrDay(day.day);
}

} // namespace

QKShowYJViewController::QKShowYJViewController() = default;

// The header, the table and the history loader hold bare pointers to this page and are shared
// objects that may outlive it, so the pointers are cleared here. Each is tested first, because a
// page whose view was never loaded has none of them.
QKShowYJViewController::~QKShowYJViewController()
{
    if (qkShowYJDateView)
        qkShowYJDateView->setQkshowYjViewController(nullptr);
    if (riziTableView) {
        riziTableView->setDataSource(nullptr);
        riziTableView->setDelegate(nullptr);
    }
    if (m_getHtmlHistoryObj)
        m_getHtmlHistoryObj->setDelegate(nullptr);
}

// Building the views.

void QKShowYJViewController::loadView()
{
    auto root = std::make_shared<qk::View>(qk::Screen::main().bounds());
    root->setName("QKShowYJViewController");
    root->setClipsToBounds(true);
    root->setBackgroundColor(qk::Color::rgb255(40, 62, 92));
    imageView = ViewKit::picture(*root, "imageView", root->bounds());
    imagebeijing = ViewKit::picture(*root, "imagebeijing", root->bounds());
    imagesxTop = ViewKit::picture(*root, "imagesxTop", root->bounds(), "sx_top.png");
    imagesxMiddle = ViewKit::picture(*root, "imagesxMiddle", root->bounds());
    for (const auto& band : { imageView, imagebeijing, imagesxTop, imagesxMiddle })
        band->setContentMode(qk::ContentMode::AspectFill);

    transformView = std::make_shared<qk::ScrollView>(root->bounds());
    transformView->setName("transformView");
    transformView->setAlwaysBounceVertical(true);
    root->addSubview(transformView);
    backWhiteView = std::make_shared<qk::View>(root->bounds());
    backWhiteView->setName("backWhiteView");
    backWhiteView->setBackgroundColor(qk::Color::white());
    transformView->addSubview(backWhiteView);
    jsView = std::make_shared<qk::View>(qk::Rect { 0, 0, 10, 10 });
    transformView->addSubview(jsView);

    // The root must be set before the build steps, because buildBottomBar adds its bar to view().
    setView(root);
    buildHeader();
    buildActivityPanel();
    buildList();
    buildBottomBar();

    // Added last, so that the picture of the outgoing day lies above the scroll view while the two
    // slide. It stays hidden until UpdateViewControls fills it.
    viewImageView = ViewKit::picture(*root, "viewImageView", root->bounds());
    viewImageView->setHidden(true);
}

void QKShowYJViewController::buildHeader()
{
    // weak_from_this gives an empty pointer unless a shared_ptr already holds the page, so the
    // page has to be created through one before its views are built.
    qk::Owner owner(weak_from_this());
    // Pictures behind the activity lines and the history area; tap areas under everything else.
    imageyi = ViewKit::picture(*transformView, qk::Rect {});
    imageji = ViewKit::picture(*transformView, "imageji", {});
    imagelishi = ViewKit::picture(*transformView, qk::Rect {});
    btnxiaohuadatubiao
        = ViewKit::button(*transformView, "btnxiaohuadatubiao", {}, owner, [this] { PressButtonXiaoHuajint(); });

    qkShowYJDateView = std::make_shared<QKShowYJDateView>(qk::Rect {});
    qkShowYJDateView->setName("qkShowYJDateView");
    transformView->addSubview(qkShowYJDateView);
    auto& dateView = *qkShowYJDateView;
    labelGLDate = ViewKit::label(dateView, "labelGLDate", {}, inked(16));
    dayLabel = ViewKit::label(dateView, "dayLabel", {}, { qk::Font::systemFont(60), kRed, qk::TextAlignment::Center });
    labelWeek = ViewKit::label(dateView, "labelWeek", {}, inked(14));
    labelJQ = ViewKit::label(dateView, "labelJQ", {}, inked(13, qk::Color::rgb255(30, 120, 200)));
    jujin = ViewKit::label(dateView, "jujin", {}, { qk::Font::systemFont(13), kInk, qk::TextAlignment::Right });
    dailyWordsLabel = ViewKit::label(dateView, "dailyWordsLabel", {}, inked(12, qk::Color::rgb255(110, 110, 110)));
    fenXiangbtn = ViewKit::button(dateView, "fenXiangbtn", {}, owner, [this] { testSNSActionSheet(); });
    fenXiangbtn->setImage(qk::Image::named("yj_fenxiang.png"));

    // The buttons of the day's first three festivals and the "more" button; the page keeps them
    // hidden.
    labelJR = ViewKit::button(dateView, "labelJR", {}, owner, [] {});
    btnShowJRSM = ViewKit::button(dateView, "btnShowJRSM", {}, owner, [this] { PressButtonJRSM(); });
    labelJRFL = ViewKit::button(dateView, "labelJRFL", {}, owner, [] {});
    btnShowJRSMFL = ViewKit::button(dateView, "btnShowJRSMFL", {}, owner, [this] { PressButtonJRSMFL(); });
    btnJrFFL = ViewKit::button(dateView, "btnJrFFL", {}, owner, [] {});
    btnShowJRSMFFL = ViewKit::button(dateView, "btnShowJRSMFFL", {}, owner, [this] { PressButtonJRSMFFL(); });
    labelGengduo = ViewKit::button(dateView, "labelGengduo", {}, owner, [this] { PressButtonGengduo(); });
    labelJieRiDW = ViewKit::label(dateView, "labelJieRiDW", {}, inked(12));
    for (const std::shared_ptr<qk::View>& view : std::initializer_list<std::shared_ptr<qk::View>> {
             labelJR, btnShowJRSM, labelJRFL, btnShowJRSMFL, btnJrFFL, btnShowJRSMFFL, labelGengduo, labelJieRiDW })
        view->setHidden(true);
    imagegengduo = ViewKit::picture(dateView, qk::Rect {});

    grayLineLabel1 = ViewKit::label(*transformView, "grayLineLabel1", {}, inked(10));
    grayLineLabel1->setBackgroundColor(qk::Color::rgb255(210, 210, 210));
}

void QKShowYJViewController::buildActivityPanel()
{
    yiJiShowView = std::make_shared<qk::View>(qk::Rect {});
    yiJiShowView->setName("yiJiShowView");
    transformView->addSubview(yiJiShowView);
    auto& panel = *yiJiShowView;
    labelNLDate = ViewKit::label(panel, "labelNLDate", {}, inked(14, kRed));
    labelTGDate
        = ViewKit::label(panel, "labelTGDate", {}, { qk::Font::systemFont(12), kInk, qk::TextAlignment::Right });
    labelYHint = ViewKit::label(panel, "labelYHint", {}, inked(17, qk::Color::rgb255(20, 150, 60)));
    labelJHint = ViewKit::label(panel, "labelJHint", {}, inked(17, kRed));
    yLabel = ViewKit::label(panel, "yLabel", {}, inked(13));
    jLabel = ViewKit::label(panel, "jLabel", {}, inked(13));
    xiangXiLabel = ViewKit::label(panel, "xiangXiLabel", {},
        { qk::Font::systemFont(12), qk::Color::rgb255(30, 120, 200), qk::TextAlignment::Right });
    grayLineLabel = ViewKit::label(panel, "grayLineLabel", {}, inked(10));
    grayLineLabel->setBackgroundColor(qk::Color::rgb255(210, 210, 210));
    labelTJBS = ViewKit::label(panel, "labelTJBS", {}, inked(12, kRed));
    btnTJBS = ViewKit::button(panel, "btnTJBS", {}, qk::Owner(weak_from_this()), [this] { PressButtonTJBS(); });

    // Both views are children of the scroll view, not of the panel, so their frames count from the
    // scroll view's origin.
    yView = std::make_shared<QKShowYJYView>(qk::Rect {});
    yView->setName("yView");
    jView = std::make_shared<QKShowYJYView>(qk::Rect {});
    jView->setName("jView");
    transformView->addSubview(yView);
    transformView->addSubview(jView);
}

void QKShowYJViewController::buildList()
{
    // The frame is provisional: reloadList puts the table below the panel and makes it as tall as
    // its rows.
    riziTableView = std::make_shared<qk::TableView>(qk::Rect { 0, 0, 320, 10 });
    riziTableView->setName("riziTableView");
    riziTableView->setDataSource(this);
    riziTableView->setDelegate(this);
    transformView->addSubview(riziTableView);
}

void QKShowYJViewController::buildBottomBar()
{
    bottomBar = std::make_shared<qk::View>(qk::Rect {});
    bottomBar->setName("bottomBar");
    bottomBar->setBackgroundColor(qk::Color { 0, 0, 0, 0.25 });
    view()->addSubview(bottomBar);
    qk::Owner owner(weak_from_this());
    auto& bar = *bottomBar;
    btnReturn = ViewKit::button(
        bar, "PressButtonReturn", {}, "返回", inked(15, qk::Color::white()), owner, [this] { PressButtonReturn(); });
    btnReturn->markAsWayBack();
    btnxiaohua = ViewKit::button(
        bar, "btnxiaohua", {}, "资讯", inked(15, qk::Color::white()), owner, [this] { PressButtonXiaoHuajint(); });
    AddImageView = ViewKit::picture(bar, qk::Rect {}, qk::Image::named("add_memo.png"));
    AddImageView->setContentMode(qk::ContentMode::Center);
    AddButton = ViewKit::button(bar, "AddButton", {}, owner, [this] { PressButtonInfo(); });
}

void QKShowYJViewController::applyLayout()
{
    // Device and frames are kept in members because reloadTexts, reloadList and ShowDatePickerView
    // calculate from them long after this call.
    m_device = DayPageLayout::currentDevice();
    m_frames = DayPageLayout::frames(m_device, qk::Screen::main().bounds().size);
    const auto& f = m_frames;
    view()->setFrame(f.view);
    transformView->setFrame(f.transformView);
    backWhiteView->setFrame({ 0, 0, f.transformView.width(), 2000 });
    bottomBar->setFrame(f.bottomBar);
    qkShowYJDateView->setFrame(f.qkShowYJDateView);
    yiJiShowView->setFrame(f.yiJiShowView);
    auto place = [](qk::Label& view, const qk::Rect& frame, double fontSize) {
        view.setFrame(frame);
        view.setFont(qk::Font::systemFont(fontSize));
    };
    place(*labelGLDate, f.labelGLDate, f.glFont);
    place(*dayLabel, f.dayLabel, f.dayFont);
    place(*labelWeek, f.labelWeek, f.weekFont);
    place(*labelJQ, f.labelJQ, f.jqFont);
    place(*jujin, f.jujin, f.jujinFont);
    place(*dailyWordsLabel, f.dailyWordsLabel, f.dailyFont);
    place(*labelNLDate, f.labelNLDate, f.nlFont);
    place(*labelTGDate, f.labelTGDate, f.tgFont);
    place(*labelYHint, f.labelYHint, f.hintFont);
    place(*labelJHint, f.labelJHint, f.hintFont);
    place(*yLabel, f.yLabel, f.activityFont);
    place(*jLabel, f.jLabel, f.activityFont);
    xiangXiLabel->setFrame({ DayPageLayout::xiangXiX(f.view.width()), DayPageLayout::xiangXiY(m_device), 44, 20 });
    labelTJBS->setFrame({ 138, 76, 80, 20 });
    // The button covers the label exactly: the label shows the words and the button takes the tap.
    btnTJBS->setFrame(labelTJBS->frame());
    fenXiangbtn->setFrame(f.fenXiangbtn);
    btnReturn->setFrame(f.PressButtonReturn);
    btnxiaohua->setFrame(f.btnxiaohua);
    AddButton->setFrame(f.AddButton);
    AddImageView->setFrame(f.AddImageView);
    imageyi->setFrame(f.imageyi);
    imageji->setFrame(f.imageji);
    yView->setFrame(f.yView);
    jView->setFrame(f.jView);
    imagelishi->setFrame(f.imagelishi);
    btnxiaohuadatubiao->setFrame(f.btnxiaohuadatubiao);
    imageView->setFrame(f.imageView);
    imagebeijing->setFrame(f.imagebeijing);
    imagesxTop->setFrame(f.imagesxTop);
    imagesxMiddle->setFrame(f.imagesxMiddle);
    imagesxMiddle->setHidden(true);
    // One flag chooses between the top strip and the full background, so just one of the two is
    // visible.
    imagesxTop->setHidden(!f.showsTopStrip);
    imagebeijing->setHidden(f.showsTopStrip);
    viewImageView->setFrame(f.transformView);
    // moveTo folds the panel to a height of 60; reloadTexts brings it back to the frame saved
    // here.
    YiJiShowViewFrame = yiJiShowView->frame();
    grayLineLabel1->setFrame(f.grayLineLabel1);
}

void QKShowYJViewController::viewDidLoad()
{
    // The layout comes first: GetYJAllData below places views from m_frames and YiJiShowViewFrame,
    // which hold nothing useful until it has run.
    applyLayout();
    yiJiTableDataSourceArray.reserve(10);
    imageView->setImage(QKGlobal::setBackGroundImageView());
    labelGengduo->setHidden(true);
    imagegengduo->setHidden(true);
    qkShowYJDateView->setQkshowYjViewController(this);
    jsView->setBackgroundColor(qk::Color::clear());
    jsView->setHidden(true);
    transformView->setBackgroundColor(qk::Color::white());

    GetYJAllData(false);
    // What counts as today moves on at midnight while the page stays open.
    qk::performEachNewDay(qk::Owner(weak_from_this()), [this] { reloadInfoButtons(); });
    // A memo written anywhere, also in an editor opened from this page, shows in the day's list.
    qk::NotificationCenter::defaultCenter().addObserver(qk::Owner(weak_from_this()), BmemoStore::kDidChangeNotification,
        [this](const qk::Notification&) { RefreshListData(0); });
    if (zrKey.empty()) {
        labelTJBS->setHidden(true);
        btnTJBS->setHidden(true);
    }
    btnxiaohua->setTitle(DayCycle::currentScript() == DayCycle::Script::Traditional ? "資訊" : "资讯");
    labelYHint->setText(QKGlobal::GetCaptionByKey("QKShowYJDlg_Y"));
    labelJHint->setText(QKGlobal::GetCaptionByKey("QKShowYJDlg_J"));
    riziTableView->setBackgroundColor(qk::Color::clear());
    riziTableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    reloadWeekText();

    for (const auto& target :
        std::initializer_list<qk::View*> { yiJiShowView.get(), imageji.get(), yView.get(), jView.get() }) {
        auto tap = std::make_shared<qk::TapGestureRecognizer>(
            qk::Owner(weak_from_this()), [this](qk::GestureRecognizer&) { SingleTap(); });
        target->addGestureRecognizer(tap);
    }
    // The banner is requested when the switch is 0 and also when the application's delegate offers
    // no such switches.
    auto* switches = dynamic_cast<DelegateSwitches*>(qk::Application::shared().delegate());
    if (!switches || switches->appleAdID() == 0)
        getAD();
    // A drag that has already moved the day is the same gesture as the swipe that ends it.
    auto right = std::make_shared<qk::SwipeGestureRecognizer>(
        qk::Owner(weak_from_this()), [this](qk::GestureRecognizer& swipe) {
            // std::exchange reads and clears the flag in one step. After a drag has moved the day,
            // the swipe that ends it finds true, does nothing and leaves false for the next
            // gesture; without this one gesture would move two days.
            if (!std::exchange(bIsActioned, false))
                panHandle(swipe.locationInView(view().get()));
        });
    right->setDirection(qk::SwipeGestureRecognizer::Right);
    view()->addGestureRecognizer(right);
    auto left
        = std::make_shared<qk::SwipeGestureRecognizer>(qk::Owner(weak_from_this()), [this](qk::GestureRecognizer&) {
              if (!std::exchange(bIsActioned, false))
                  MoveNextDay();
          });
    left->setDirection(qk::SwipeGestureRecognizer::Left);
    view()->addGestureRecognizer(left);
}

// Reloading the views of the shown day.

DayPageData::SystemEvents QKShowYJViewController::systemEvents() const
{
    // System events are listed only for a switch value of 1; any other value, or a delegate
    // without switches, hides them.
    auto* switches = dynamic_cast<DelegateSwitches*>(qk::Application::shared().delegate());
    return switches && switches->isSystemCalNum() == 1 ? DayPageData::SystemEvents::Listed
                                                       : DayPageData::SystemEvents::Hidden;
}

void QKShowYJViewController::reloadInfoButtons()
{
    // The answer depends on today as well as on the shown day, which is why this runs after each
    // load and again when a new day begins.
    bool infoButtons = DayPageData::showsInfoButtons(today(), shownDay());
    btnxiaohua->setHidden(!infoButtons);
    btnxiaohuadatubiao->setHidden(!infoButtons);
}

// Refills the whole page from the shown day. The texts are set while m_data is complete; then the
// rows are moved out of it, and what stays is still read later: the script by the cells, the
// saying by the share sheet.
void QKShowYJViewController::GetYJAllData(bool)
{
    m_data = DayPageData::GetYJAllData(shownDay(), systemEvents());
    reloadTexts();
    reloadDayMarks();
    reloadInfoButtons();
    reloadWeekText();
    // The page keeps its own lists of the day's rows; the data keeps the texts.
    rurEdurMArray = std::move(m_data.rurEdurMArray);
    yiJiTableDataSourceArray = std::move(m_data.rows);
    // History comes before the list: a row read from a fresh store goes in at once, and reloadList
    // must count it in the table's height.
    reloadHistory();
    reloadList();
}

void QKShowYJViewController::reloadTexts()
{
    const double W = m_frames.view.width();
    labelGLDate->setText(m_data.labelGLDate);
    dayLabel->setText(m_data.dayLabel);
    labelNLDate->setText(m_data.labelNLDate);
    labelWeek->setText(m_data.labelWeek);
    labelJQ->setText(m_data.labelJQ);
    labelTGDate->setText(m_data.labelTGDate);
    // The saying comes from the list of the page's script; converted again, a reviewed word of the
    // traditional list would change (鄰里 to 鄰裏).
    dailyWordsLabel->setText(m_data.script == DayCycle::Script::Traditional ? qk::shownAsIs(m_data.dailyWords)
                                                                            : qk::Text(m_data.dailyWords));
    xiangXiLabel->setText(m_data.xiangXi);

    qk::Rect tg = labelTGDate->frame();
    labelTGDate->setFrame({ DayPageLayout::labelTGDateX(W), tg.y(), tg.width(), tg.height() });
    // Undoes the fold made by moveTo. The grey line further down takes its position from this
    // height, so the frame is restored first.
    yiJiShowView->setFrame(YiJiShowViewFrame);
    qk::Rect words = m_frames.dailyWordsLabel;
    // Measured at size 12 in a width of 169. A height of 30 gives a label 40 high with no limit on
    // its lines; a result of 21 keeps the planned frame and a single line.
    double height = heightForDailyWords(m_data.dailyWords, 12, 169);
    if (height > 21) {
        words.size.height = height + 10;
        dailyWordsLabel->setNumberOfLines(0);
    } else {
        dailyWordsLabel->setNumberOfLines(1);
    }
    dailyWordsLabel->setFrame(words);
    // Centring follows setFrame, which would otherwise put the label back at its planned height on
    // the page. The share button then lines up with the label, so it is moved last.
    dailyWordsLabel->setCenter({ dailyWordsLabel->center().x, dayLabel->center().y });
    fenXiangbtn->setCenter({ fenXiangbtn->center().x, dailyWordsLabel->center().y });
    for (const auto& line : { yLabel, jLabel }) {
        qk::Rect frame = line->frame();
        // jLabel leaves room for the detail link on its right. The same width goes to
        // activityLines, so the breaks it chooses fit the label.
        double width = DayPageLayout::activityWidth(W) - (line == jLabel ? DayPageLayout::kDetailLinkRoom : 0);
        line->setFrame({ frame.x(), frame.y(), width, frame.height() });
        line->setNumberOfLines(2);
        line->setLineBreakMode(qk::LineBreak::WordWrap);
        // Lines break between activities, so the part the line shows ends on a whole word, and
        // a list longer than its two lines says so.
        line->setText(DayPageLayout::activityLines(
            line == yLabel ? m_data.yText : m_data.jText, line->font(), width, line->numberOfLines()));
    }
    // The width comes to W itself: for 375 it is 320 + 55.
    grayLineLabel->setFrame({ 0, yiJiShowView->frame().height(), 320 + (W - 320), m_frames.hairline });
    xiangXiLabel->setFrame({ DayPageLayout::xiangXiX(W), DayPageLayout::xiangXiY(m_device), 44, 20 });
}

void QKShowYJViewController::reloadWeekText()
{
    jujin->setText("第" + std::to_string(QKGlobal::getWeekyear(currentDate)) + "周");
}

void QKShowYJViewController::reloadDayMarks()
{
    // The activity views get no words, so the key's activity is never found among them and the
    // mark controls stay hidden.
    std::string zrText = QKGlobal::GetCaptionByKey(zrKey);
    for (const auto& line : { yView, jView }) {
        line->setAllItems({});
        line->setZrkey(zrKey);
        line->setZrText(zrText);
        line->ShowView();
    }
    const auto& items = yView->allItems();
    bool found = !zrKey.empty() && std::find(items.begin(), items.end(), zrText) != items.end();
    labelTJBS->setHidden(!found);
    btnTJBS->setHidden(!found);
    if (!found)
        return;
    std::string dayKey = std::to_string(currentDate.year) + QKGlobal::FormatMonthOrDay(currentDate.month)
        + QKGlobal::FormatMonthOrDay(currentDate.day);
    auto marks = QKGlobal::GetGlobalJRBS();
    bool marked = marks && marks.get(dayKey).type() == qk::Plist::Type::String && marks.get(dayKey).string() == zrKey;
    bIsAddTag = !marked;
    labelTJBS->setText(QKGlobal::GetCaptionByKey(marked ? "QKYJ_SCBS" : "QKYJ_TJBS"));
}

void QKShowYJViewController::reloadHistory()
{
    // With a fresh store the row is there before this returns. Otherwise the loader, made once and
    // used again for later days, is asked for the day and answers through sendHtmlHistoryValue,
    // which rebuilds the list itself.
    if (HistoryDataBase::isFresh()) {
        getHistoryDateFromDataBase();
        return;
    }
    if (!m_getHtmlHistoryObj)
        m_getHtmlHistoryObj = std::make_shared<GetHtmlHistroy>();
    m_getHtmlHistoryObj->setDelegate(this);
    m_getHtmlHistoryObj->getHtmlHistory(currentDate.month, currentDate.day);
}

void QKShowYJViewController::reloadList()
{
    double rows = double(yiJiTableDataSourceArray.size());
    // The table starts 15 points below the panel, so the panel must have its full height by now.
    // Three rows make the table 3 * kListRowHeight + 10 high. It does not scroll by itself; the
    // scroll view around it takes its content height from the table's lower edge.
    qk::Rect panel = yiJiShowView->frame();
    // As tall as its rows: a taller table would leave a busy day's page scrolling on into white.
    riziTableView->setFrame(
        { 0, panel.y() + panel.height() + 15, m_frames.transformView.width(), rows * kListRowHeight + 10 });
    riziTableView->setScrollEnabled(false);
    double bottom = riziTableView->frame().maxY();
    transformView->setContentSize({ transformView->frame().width(),
        DayPageLayout::contentHeight(m_device, bottom, transformView->frame().height()) });
    // After a reload the same row number can mean another row, so the mark is dropped before the
    // cells are made again.
    m_markedRow.reset();
    riziTableView->reloadData();
}

// The model's operations.

void QKShowYJViewController::RefreshListData(long)
{
    // Only the rows are refreshed, starting from the present ones. The day's texts and the history
    // request of GetYJAllData are not repeated, so saving a memo does not ask for the history
    // again. The database is closed before the rows are rebuilt.
    QKGlobal::CloseDataBase();
    yiJiTableDataSourceArray = DayPageData::refreshedRows(yiJiTableDataSourceArray, shownDay());
    reloadList();
}

QKGlobal::Rows QKShowYJViewController::getArray(QKGlobal::Rows rows) const
{
    return DayPageData::getArray(std::move(rows), shownDay());
}

long long QKShowYJViewController::daysWithinEraFromDate(qk::CivilDate from, qk::CivilDate to)
{
    return DateCalculations::daysWithinEraFromDate(from, to);
}

int QKShowYJViewController::yearsWithinEraFromDate(qk::CivilDate from, qk::CivilDate to)
{
    // A result of 0 can mean no full years or no value from Sexagenary; a caller cannot tell the
    // two apart. The months below behave the same way.
    return Sexagenary::yearsWithinEra(from, to).value_or(0);
}

int QKShowYJViewController::monthsWithinEraFromDate(qk::CivilDate from, qk::CivilDate to)
{
    return Sexagenary::monthsWithinEra(from, to).value_or(0);
}

int QKShowYJViewController::getZhengYueDiZhi(qk::CivilDate, int years)
{
    // The date plays no part: the result depends on the year count alone.
    return Sexagenary::getZhengYueDiZhi(years);
}

int QKShowYJViewController::getMonthWeekday(const qk::CFGregorianDate& date)
{
    return qk::weekdayMondayFirst({ date.year, date.month, date.day });
}

qk::Date QKShowYJViewController::getDateFromCFGregorianDate() const
{
    return qk::dateFrom(shownDay());
}

double QKShowYJViewController::heightForDailyWords(const std::string& text, double fontSize, double width)
{
    double height
        = qk::TextLayout::measure(text, qk::Font::systemFont(fontSize), width, qk::LineBreak::WordWrap).height;
    // The floor of 21 is also the limit reloadTexts tests: a measured height of 15 comes back as
    // 21 and keeps one line, while 30 comes back as 30 and lets the label grow.
    return std::max(height, 21.0);
}

double QKShowYJViewController::heightForString(const std::string& text, double fontSize, double width)
{
    double height
        = qk::TextLayout::measure(text, qk::Font::systemFont(fontSize), width, qk::LineBreak::WordWrap).height;
    return std::max(height, 25.0);
}

// History of today.

void QKShowYJViewController::getHistoryDateFromDataBase()
{
    // The history row goes in front of all others, and sendHtmlHistoryValue looks for it only
    // there. A day without stored history leaves the list as it is.
    if (auto row = HistoryDataBase::historyRow(currentDate.month, currentDate.day))
        yiJiTableDataSourceArray.insert(yiJiTableDataSourceArray.begin(), DayRow::history(std::move(*row)));
}

void QKShowYJViewController::sendHtmlHistoryValue(const std::vector<HistoryEntry>& entries)
{
    // An answer may arrive when the list already starts with a history row; this test keeps a
    // second one out. The check of the store stands first in the condition, so it runs even then.
    // The row is read for currentDate as it is now, so it fits the page even if the day has moved
    // on since the request.
    bool hasHistoryRow = !yiJiTableDataSourceArray.empty() && yiJiTableDataSourceArray.front().isHistory();
    if (checkHistoryDataBaseExisitORDataIsNew(entries) && !hasHistoryRow)
        getHistoryDateFromDataBase();
    reloadList();
}

bool QKShowYJViewController::checkHistoryDataBaseExisitORDataIsNew(const std::vector<HistoryEntry>& entries)
{
    return HistoryDataBase::checkHistoryDataBaseExisitORDataIsNew(entries);
}

QKGlobal::Row QKShowYJViewController::lishiMonth(int month, int day)
{
    return HistoryDataBase::lishiMonth(month, day);
}

// Moves and gestures.

void QKShowYJViewController::MovePreDay()
{
    // A page opened on a day before 1931 can still go back, day by day, until 1901-01-01; one that
    // comes down from a later day stops at 1931-01-01.
    qk::CivilDate day = shownDay();
    // The move stops at the first day of the picker's range and never leaves the tables.
    if (day == kFirstPickerDay || day <= kFirstTableDay)
        return;
    moveTo(qk::addDays(day, -1), true);
}

void QKShowYJViewController::MoveNextDay()
{
    // The last day itself does not move on, and neither does a day beyond it.
    qk::CivilDate day = shownDay();
    if (day >= kLastDay)
        return;
    moveTo(qk::addDays(day, 1), false);
}

void QKShowYJViewController::moveTo(qk::CivilDate day, bool isPrev)
{
    // The page that slides out is the page as it was shown, before the panel folds for the
    // next day's texts.
    m_outgoing = transformView->snapshot();
    // The panel folds to 60 and the grey line moves up to its new lower edge; reloadTexts restores
    // both during the load that follows.
    qk::Rect panel = yiJiShowView->frame();
    yiJiShowView->setFrame({ panel.x(), panel.y(), panel.width(), 60 });
    qk::Rect line = grayLineLabel->frame();
    grayLineLabel->setFrame({ line.x(), 60, line.width(), line.height() });
    // Only the day changes and the time fields keep their values. Month and day are narrowed to 8
    // bits, which holds their largest values, 12 and 31.
    currentDate.year = day.year;
    currentDate.month = std::int8_t(day.month);
    currentDate.day = std::int8_t(day.day);
    // The new date must be in place before this call, because the load inside it reads the shown
    // day.
    UpdateViewControls(false, isPrev);
    reloadWeekText();
}

void QKShowYJViewController::UpdateViewControls(bool, bool isPrev)
{
    // A picture left by moveTo shows the page before its panel folded; without one the page is
    // taken as it stands. It is cleared after use, so a later call cannot slide out an older day.
    qk::Image snapshot = m_outgoing ? std::move(*m_outgoing) : transformView->snapshot();
    m_outgoing.reset();
    // The swap happens at once, not as an animation: the old day's picture takes the place of the
    // scroll view, which is refilled while hidden. The plain transform removes the shift left by
    // the previous slide.
    qk::performWithoutAnimation([&] {
        viewImageView->setImage(snapshot);
        viewImageView->setTransform({});
        viewImageView->setHidden(false);
        transformView->setHidden(true);
    });
    GetYJAllData(false);
    double width = view()->frame().width();
    qk::performWithoutAnimation([&] {
        // On a page 320 wide, going to the previous day places the new page at -320 and sends the
        // picture to +320, so both travel right. Going to the next day mirrors this.
        transformView->setTransform(qk::AffineTransform::translation(isPrev ? -width : width, 0));
        transformView->setHidden(false);
    });
    qk::animate(0.5, [&] {
        transformView->setTransform({});
        viewImageView->setTransform(qk::AffineTransform::translation(isPrev ? width : -width, 0));
    });
}

void QKShowYJViewController::panHandle(qk::Point location)
{
    // A swipe to the right that lies within the left 50 points closes the page; further in, it
    // goes to the previous day.
    if (location.x < 50)
        PressButtonReturn();
    else
        MovePreDay();
}

void QKShowYJViewController::touchesBegan(const qk::Touches& touches)
{
    // The start is measured in backWhiteView, and touchesMoved must use the same view for the
    // difference to make sense.
    if (!touches.empty())
        gestureStartPoint = touches.front().locationInView(backWhiteView.get());
    // A drag may end without a swipe to clear the flag, so each new touch starts with it off.
    bIsActioned = false;
}

void QKShowYJViewController::touchesMoved(const qk::Touches& touches)
{
    if (bIsActioned || touches.empty())
        return;
    // Start minus present, so a drag to the left is positive. From 200 to 175 gives 25 and the
    // next day; from 200 to 225 gives -25 and the previous one. A drag that starts within 20
    // points of the left edge can only close the page: from 10 to 26 gives -16, which is enough.
    double delta = gestureStartPoint.x - touches.front().locationInView(backWhiteView.get()).x;
    if (gestureStartPoint.x < 20) {
        if (delta < -15) {
            bIsActioned = true;
            PressButtonReturn();
        }
    } else if (delta > 20) {
        // Set before the move, so the remaining touches of this drag are ignored and one drag
        // moves one day.
        bIsActioned = true;
        MoveNextDay();
    } else if (delta < -20) {
        bIsActioned = true;
        MovePreDay();
    }
}

void QKShowYJViewController::SingleTap()
{
    YJAlgorithmViewControllerArguments arguments;
    arguments.myCurrentDate = currentDate;
    // The almanac's search hands its result to the main screen, never to this page.
    arguments.rootviewcontroller = qkrootviewController;
    // The duration has no effect here: open uses it only for pages that slide in.
    open(PageRegistry::make("YJAlgorithmViewController", *this, arguments), Presentation::Push, 0);
}

// The date picker.

void QKShowYJViewController::ShowDatePickerView()
{
    if (selectdateToolbar && !selectdateToolbar->isHidden())
        return;
    // A hidden toolbar is left from an earlier use. It goes together with its wheels, and both are
    // built anew so that they start on the day now shown. The two are created as a pair, so
    // testing the toolbar covers both.
    if (selectdateToolbar) {
        selectdateToolbar->removeFromSuperview();
        selectdatePickerview->removeFromSuperview();
    }
    qk::Size screen = qk::Screen::main().bounds().size;
    selectdateToolbar = std::make_shared<qk::Toolbar>(DayPageLayout::pickerToolbar(m_device, screen));
    selectdateToolbar->setName("selectdateToolbar");
    auto cancel = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_Cancel"),
        qk::BarButtonItemStyle::Bordered, [this](qk::BarButtonItem&) { toolbarItemCancelPressed(); });
    auto done = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_OK"), qk::BarButtonItemStyle::Done,
        [this](qk::BarButtonItem&) { toolbarItemDonePressed(); });
    selectdateToolbar->setItems(
        { cancel, std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace), done });
    selectdatePickerview = std::make_shared<qk::DatePicker>(DayPageLayout::pickerWheels(m_device, screen));
    selectdatePickerview->setName("selectdatePickerview");
    selectdatePickerview->setDatePickerMode(qk::DatePickerMode::Date);
    selectdatePickerview->setBackgroundColor(qk::Color::white());
    // A fixed zone of 8 hours, 28800 seconds, east of UTC. The limits and the starting day are
    // made in the same zone, so they compare alike whatever zone the device is set to.
    const auto beijing = qk::TimeZone::fixed(8 * 3600);
    selectdatePickerview->setMinimumDate(qk::dateFrom(kFirstPickerDay, beijing));
    selectdatePickerview->setMaximumDate(qk::dateFrom(kLastDay, beijing));
    selectdatePickerview->setDate(qk::dateFrom(shownDay(), beijing));
    view()->addSubview(selectdateToolbar);
    view()->addSubview(selectdatePickerview);
    view()->bringSubviewToFront(selectdateToolbar.get());
    view()->bringSubviewToFront(selectdatePickerview.get());
}

void QKShowYJViewController::toolbarItemDonePressed()
{
    if (!selectdatePickerview)
        return;
    currentDate = qk::gregorianDate(selectdatePickerview->date());
    // The picker's date brings a time of day with it; the page keeps the day alone.
    currentDate.hour = currentDate.minute = 0;
    currentDate.second = 0;
    GetYJAllData(false);
    reloadWeekText();
    // Closing takes the same path as Cancel. By then the day has been taken over and the page
    // reloaded, without the slide that moveTo gives.
    toolbarItemCancelPressed();
}

void QKShowYJViewController::toolbarItemCancelPressed()
{
    // The views are hidden, not removed: ShowDatePickerView reads a hidden toolbar as closed and
    // replaces it.
    if (selectdateToolbar)
        selectdateToolbar->setHidden(true);
    if (selectdatePickerview)
        selectdatePickerview->setHidden(true);
}

// Buttons.

qk::NavigationController* QKShowYJViewController::navigationOrOpeners() const
{
    // Slid in over the main screen by the month grid, the page has no navigation of its own.
    if (auto* navigation = navigationController())
        return navigation;
    // Pages opened from here then land on the main screen's stack. The result is null once the
    // main screen is gone or has no navigation itself, so callers test it before pushing.
    auto opener = qkrootviewController.lock();
    return opener ? opener->navigationController() : nullptr;
}

void QKShowYJViewController::open(std::shared_ptr<qk::ViewController> page, Presentation presentation, double duration)
{
    // A null page is dropped here, so callers can pass on what PageRegistry::make returns without
    // testing it.
    if (!page)
        return;
    if (presentation == Presentation::Push) {
        if (auto* navigation = navigationOrOpeners())
            navigation->pushViewController(page, qk::Animated::Yes);
        return;
    }
    // No navigation stack holds a page that slides in, so m_coveringPages keeps it alive. Pages
    // whose view has left the screen are released when the next one opens. isViewLoaded is tested
    // first, so view() is asked only of pages that have one.
    std::erase_if(
        m_coveringPages, [](const auto& shown) { return !shown->isViewLoaded() || !shown->view()->superview(); });
    m_coveringPages.push_back(page);
    // The new page starts one page width to the right and ends at 0.
    Presentations::slideIn(*view(), page->view(), view()->frame().width(), 0, duration);
}

void QKShowYJViewController::PressButtonReturn()
{
    qk::Transition reveal;
    reveal.type = qk::TransitionType::Reveal;
    reveal.subtype = qk::TransitionSubtype::FromLeft;
    reveal.duration = 0.3;
    qk::addTransition(*view(), std::move(reveal), "slideanimation");
    // The main screen is told before the view goes away, whichever of the two ways out below is
    // taken.
    PageClosed::announce(qkrootviewController);
    auto* navigation = navigationController();
    // The page pops only when it is on top of the stack; otherwise a pop would close some other
    // page.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
    else if (view()->superview())
        view()->removeFromSuperview(); // slid in over the main screen by the month grid
}

void QKShowYJViewController::PressButtonReturnDown()
{
    // A page move leaves the old day's picture shifted aside but not hidden; this hides it.
    viewImageView->setHidden(true);
}

void QKShowYJViewController::PressButtonInfo()
{
    // The limit includes 1970: 1970-12-31 brings up the notice, 1971-01-01 opens the editor.
    if (currentDate.year <= 1970) {
        auto alert = std::make_shared<qk::AlertView>("提示", "备忘时间超出限制，请重新选择！", nullptr, "确定");
        alert->show();
        return;
    }
    auto now = qk::components(qk::Date(qk::now()));
    QKDiaryEditViewRurEdurArguments arguments;
    // The memo starts on the shown day at the present time of day. The parts are not padded: 5
    // March 2024 at 09:07 becomes "2024-3-5 9:7".
    arguments.startAlreadyDate = QKGlobal::NSStringConvertToNSDate(std::to_string(currentDate.year) + "-"
        + std::to_string(currentDate.month) + "-" + std::to_string(currentDate.day) + " " + std::to_string(now.hour)
        + ":" + std::to_string(now.minute));
    open(PageRegistry::make("QKDiaryEditViewRurEdur", *this, arguments), Presentation::SlideIn, 0.5);
}

void QKShowYJViewController::openFestival(std::size_t index, Presentation presentation)
{
    auto keys = QKGlobal::GetJrRi(currentDate.year, currentDate.month, currentDate.day,
        QKGlobal::getMonthWeekday(currentDate.year, currentDate.month));
    // The index counts the day's festivals from 0 in the order GetJrRi gives them. On a day with
    // two, index 2 opens nothing.
    if (keys.size() <= index)
        return;
    QKFestivalDescViewControllerArguments arguments;
    arguments.bISShowDarkInfo = true;
    arguments.strKey = keys[index];
    auto descriptions = QKGlobal::GetJieRiDescaption();
    // Without a table of descriptions the page still opens, with an empty entry.
    arguments.dataAry = descriptions ? descriptions.get(keys[index]) : qk::Plist();
    open(PageRegistry::make("QKFestivalDescViewController", *this, arguments), presentation, 0.5);
}

void QKShowYJViewController::openHistoryPage(std::string pageName, std::string dateString)
{
    // The server may have no page for the day: opening it anyway would show an empty web view,
    // so the page opens only once the server has answered with it, and the tap otherwise says
    // that it is not available. Taps while the server is asked change nothing.
    if (m_historyPageCheck)
        return;
    std::string url = qk::ServiceURLs::url(qk::Service::Content, GetHtmlHistroy::pagePath(dateString, pageName));
    // The names and the address are captured by copy, because the answer can come after this call
    // has returned and its arguments are gone.
    m_historyPageCheck = qk::HTTPClient::shared().send(qk::HTTPRequest::get(url), qk::Owner(weak_from_this()),
        [this, pageName, dateString, url](qk::HTTPResult result) {
            // Zero means no request is under way. It is set before the answer is looked at, so
            // that after a failure the next tap can ask again.
            m_historyPageCheck = 0;
            // Only status 200 opens the page. ok() is tested first, as the status means something
            // only when the request itself went through.
            if (result.ok() && result.response.status == 200) {
                QKNewsFromHtmlViewControllerArguments arguments;
                arguments.pageName = pageName;
                arguments.dateString = dateString;
                arguments.classFlag = 1;
                open(PageRegistry::make("QKNewsFromHtmlViewController", *this, arguments), Presentation::Push, 0);
                return;
            }
            qk::NSLog("history of today: no page " + url + " ("
                + (result.ok() ? std::to_string(result.response.status) : result.message) + ")");
            // The notice is placed on the key window; when there is none, the log line is all that
            // remains of the failure.
            auto* window = qk::Window::keyWindow();
            if (!window)
                return;
            bool traditional = QKGlobal::GetJTType() != 0;
            auto notice = MyAlertView::initBackGroundImage(qk::Image(), nullptr, "提示",
                traditional ? "這一天的歷史頁面暫不可用" : "这一天的历史页面暂不可用", 250, std::nullopt, qk::Image());
            notice->setName("historyPageUnavailable");
            // Laid out for a 320-point screen: centred on wider ones.
            notice->setFrame(notice->frame().offsetBy((window->bounds().width() - 320) / 2, 0));
            window->addSubview(notice);
        });
}

void QKShowYJViewController::PressButtonLishijint()
{
    auto keys = QKGlobal::GetLiShi(currentDate.year, currentDate.month, currentDate.day);
    if (keys.empty())
        return;
    QKFestivalDescViewControllerArguments arguments;
    arguments.bISShowDarkInfo = true;
    // Only the first of the day's history keys is opened; its text comes from the same table as
    // the festival descriptions.
    arguments.strKey = keys.front();
    auto descriptions = QKGlobal::GetJieRiDescaption();
    arguments.dataAry = descriptions ? descriptions.get(keys.front()) : qk::Plist();
    open(PageRegistry::make("QKFestivalDescViewController", *this, arguments), Presentation::Push, 0);
}

void QKShowYJViewController::PressButtonXiaoHuajint()
{
    QKHistoryViewControllerArguments arguments;
    arguments.currentDate = currentDate;
    auto page = PageRegistry::make("QKHistoryViewController", *this, arguments);
    // The push bypasses open to get its own reveal of 0.6 seconds, so the tests for a missing
    // navigation or page are made here.
    if (auto* navigation = navigationOrOpeners(); navigation && page)
        Presentations::pushWithReveal(*navigation, page, 0.6);
}

void QKShowYJViewController::PressButtonSC(UIQKLabel& sender)
{
    // Each character of the tag is an item code: "ab" lists the captions of YJX_a and YJX_b in one
    // alert. A tag with fewer than two codes shows nothing.
    auto codes = qk::utf8::characters(sender.tagValue());
    if (codes.size() < 2)
        return;
    std::string message;
    for (const auto& code : codes)
        message += QKGlobal::GetCaptionByKey("YJX_" + code) + " ";
    auto alert = std::make_shared<qk::AlertView>(
        QKGlobal::GetCaptionByKey("QKShowYJDlg_Y"), message, nullptr, QKGlobal::GetCaptionByKey("QKAPP_Close"));
    alert->show();
}

void QKShowYJViewController::PressButtonGengduo()
{
    QKJieriGengduoViewControllerArguments arguments;
    arguments.currentDate = currentDate;
    open(PageRegistry::make("QKJieriGengduoViewController", *this, arguments), Presentation::Push, 0);
}

void QKShowYJViewController::PressButtonTJBS()
{
    // The flag is off while the day carries the mark. The tap then only asks for confirmation; the
    // removal itself happens in clickedButtonAtIndex.
    if (!bIsAddTag) {
        auto sheet = std::make_shared<qk::ActionSheet>(QKGlobal::GetCaptionByKey("QKYJ_IsDeleteBS"),
            weakAs<qk::ActionSheetDelegate>(), QKGlobal::GetCaptionByKey("QKApp_Cancel"),
            QKGlobal::GetCaptionByKey("QKApp_OK"));
        sheet->showInView(*view());
        return;
    }
    std::string dayKey = std::to_string(currentDate.year) + QKGlobal::FormatMonthOrDay(currentDate.month)
        + QKGlobal::FormatMonthOrDay(currentDate.day);
    if (auto marks = QKGlobal::GetGlobalJRBS()) {
        marks.set(dayKey, qk::Plist(zrKey));
        if (!QKGlobal::SaveGlobalJRBS())
            qk::NSLog("day mark: saving jrbs.plist failed");
    }
    auto alert = std::make_shared<qk::AlertView>(
        "", QKGlobal::GetCaptionByKey("QKYJ_AddBSOk"), nullptr, QKGlobal::GetCaptionByKey("QKApp_OK"));
    alert->show();
    bIsAddTag = false;
    labelTJBS->setText(QKGlobal::GetCaptionByKey("QKYJ_SCBS"));
}

void QKShowYJViewController::clickedButtonAtIndex(qk::ActionSheet& sheet, int buttonIndex)
{
    if (sheet.tag() == kShareSheetTag) {
        // Cancel is filtered out before anything is read or sent; the other buttons share the same
        // text and picture, and differ only in the log.
        if (buttonIndex == sheet.cancelButtonIndex())
            return;
        // The share service stands in for the platforms: the share goes to the outbox.
        std::ifstream picture(qk::Sandbox::pathForResource("iTunesArtwork", "png"), std::ios::binary);
        std::ostringstream bytes;
        bytes << picture.rdbuf();
        std::string text = "【" + m_data.dailyWords + "】 " + kStorePage;
        bool shared = qk::Outbox::share(text, bytes.str());
        qk::NSLog(std::string("share to ") + sheet.buttonTitleAtIndex(buttonIndex) + (shared ? ": sent" : ": failed"));
        return;
    }
    // Button 0 is the one that confirms; any other leaves the mark in place.
    if (buttonIndex != 0)
        return;
    std::string dayKey = std::to_string(currentDate.year) + QKGlobal::FormatMonthOrDay(currentDate.month)
        + QKGlobal::FormatMonthOrDay(currentDate.day);
    if (auto marks = QKGlobal::GetGlobalJRBS()) {
        marks.remove(dayKey);
        if (!QKGlobal::SaveGlobalJRBS())
            qk::NSLog("day mark: saving jrbs.plist failed");
    }
    // The key goes with the mark. reloadDayMarks needs a key to show the mark controls, so they
    // are hidden from the next load on.
    zrKey.clear();
    yView->setZrkey("");
    yView->setZrText("");
    yView->ShowView();
    bIsAddTag = true;
    labelTJBS->setText(QKGlobal::GetCaptionByKey("QKYJ_TJBS"));
}

void QKShowYJViewController::Richeng()
{
    for (const auto& view :
        std::initializer_list<std::shared_ptr<qk::View>> { btnShowJRSM, btnShowJRSMFL, btnShowJRSMFFL, labelJieRiDW })
        view->setHidden(true);
}

void QKShowYJViewController::Yiji()
{
    // On a day with festivals the buttons are left as they are.
    if (!m_data.festivalKeys.empty())
        return;
    for (const auto& view : std::initializer_list<std::shared_ptr<qk::View>> {
             labelJR, labelJRFL, btnJrFFL, btnShowJRSM, btnShowJRSMFL, btnShowJRSMFFL, labelJieRiDW })
        view->setHidden(true);
}

void QKShowYJViewController::testSNSActionSheet()
{
    auto sheet = std::make_shared<qk::ActionSheet>("", weakAs<qk::ActionSheetDelegate>(), "取消", "",
        std::vector<qk::Text> { "微信好友", "微信朋友圈", "QQ", "QQ空间", "新浪微博", "腾讯微博", "短信", "邮件" });
    sheet->setTag(kShareSheetTag);
    sheet->showInView(*view());
}

void QKShowYJViewController::getAD()
{
    // The advertisement package stands in as an empty banner at its standard size.
    double width = view()->frame().width();
    // Centred along the lower edge: a view 375 wide puts the banner at x 27.5.
    banner = std::make_shared<qk::View>(qk::Rect { (width - 320) / 2, view()->frame().height() - 50, 320, 50 });
    banner->setName("banner");
    banner->setHidden(true);
    view()->addSubview(banner);
    qk::NSLog("banner ad: ca-app-pub-3920857146301659/4086193752 requested");
}

std::string QKShowYJViewController::FileDictoryPath(const std::string& name)
{
    return qk::Sandbox::documents() + "/" + name;
}

void QKShowYJViewController::updateFenlei()
{
    if (auto notes = PageRegistry::make("QKVaRirViewController", *this))
        notes->view();
}

void QKShowYJViewController::sortDeliver(long key)
{
    // Finds the category whose list holds the key, written as text, and stores its name under
    // "fenleiName". The first match ends the search. Without a match, or without a readable
    // dictionary, the name stored earlier stays.
    auto categories = qk::Plist::readFile(FileDictoryPath("classification.plist"));
    if (categories.type() != qk::Plist::Type::Dictionary)
        return;
    std::string text = std::to_string(key);
    for (const auto& name : categories.keys()) {
        // This entry is passed over, so a memo listed both here and in another category gets the
        // other one's name.
        if (name == "全部")
            continue;
        auto keys = categories.get(name);
        if (keys.type() != qk::Plist::Type::Array)
            continue;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys.at(i).string() == text) {
                // A line break goes in after the first character: "工作" is stored as 工, a break and
                // 作. An empty name is stored unchanged, as it has no first character.
                auto characters = qk::utf8::characters(name);
                std::string shown
                    = characters.empty() ? name : characters.front() + "\n" + qk::utf8::substring(name, 1);
                qk::UserDefaults::standard().setObject("fenleiName", qk::Plist(shown));
                return;
            }
        }
    }
}

// The list.

int QKShowYJViewController::numberOfRowsInSection(qk::TableView&, int)
{
    return int(yiJiTableDataSourceArray.size());
}

std::shared_ptr<qk::TableViewCell> QKShowYJViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath path)
{
    // The cast also covers an empty queue: a null result stays null and a new cell is made below.
    auto cell = std::dynamic_pointer_cast<YiJiDataTableViewCell>(
        table.dequeueReusableCellWithIdentifier(YiJiDataTableViewCell::kIdentifier));
    double width = qk::Screen::main().bounds().width();
    if (!cell)
        cell = std::make_shared<YiJiDataTableViewCell>(width);
    const auto& row = yiJiTableDataSourceArray.at(std::size_t(path.row));
    cell->apply(DayRowLook::lookOfRow(row, width, m_data.script), path.row == 0);
    // Set for marked and unmarked rows alike, because a reused cell may still carry another row's
    // mark. An empty m_markedRow equals no row number.
    cell->setMarked(m_markedRow == path.row);
    return cell;
}

std::optional<qk::IndexPath> QKShowYJViewController::willSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath path)
{
    // The old row is unmarked before the new one is marked, so tapping the same row twice leaves
    // it marked. A null cell fails the cast and is skipped; its look comes from m_markedRow when
    // cellForRowAtIndexPath next prepares it.
    if (auto* old = dynamic_cast<YiJiDataTableViewCell*>(table.cellForRowAtIndexPath({ 0, nSelectIndex })))
        old->setMarked(false);
    nSelectIndex = path.row;
    m_markedRow = path.row;
    if (auto* cell = dynamic_cast<YiJiDataTableViewCell*>(table.cellForRowAtIndexPath(path)))
        cell->setMarked(true);
    return path;
}

void QKShowYJViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath path)
{
    // The marking is repeated here, so the row is also marked when this is called without
    // willSelectRowAtIndexPath.
    nSelectIndex = path.row;
    m_markedRow = path.row;
    if (auto* cell = dynamic_cast<YiJiDataTableViewCell*>(table.cellForRowAtIndexPath(path)))
        cell->setMarked(true);
    if (std::size_t(path.row) >= yiJiTableDataSourceArray.size())
        return;
    // A copy, not a reference: RefreshListData replaces the whole list when a memo changes, and
    // the row must stay valid while its page is being opened.
    const DayRow row = yiJiTableDataSourceArray[std::size_t(path.row)];
    if (row.isFestival()) {
        const std::string key = row.text(1);
        std::string caption = QKGlobal::GetCaptionByKey(key);
        int pageNumber = QKGlobal::retunJieRiIDWithName(caption);
        // -1 means that the caption has no page number. The festival then opens with its
        // description from the table; otherwise the number and the caption go to the web page.
        if (pageNumber == -1) {
            QKFestivalDescViewControllerArguments arguments;
            arguments.bISShowDarkInfo = true;
            arguments.strKey = key;
            auto descriptions = QKGlobal::GetJieRiDescaption();
            arguments.dataAry = descriptions ? descriptions.get(key) : qk::Plist();
            open(PageRegistry::make("QKFestivalDescViewController", *this, arguments), Presentation::Push, 0);
        } else {
            QKNewsFromHtmlViewControllerArguments arguments;
            arguments.jieRiPage = pageNumber;
            arguments.jieRiName = caption;
            open(PageRegistry::make("QKNewsFromHtmlViewController", *this, arguments), Presentation::Push, 0);
        }
        return;
    }
    // The page name is text(4) of the history row at the front; the tapped row's own is used when
    // the front row is of another kind.
    if (row.isHistory()) {
        const DayRow& first = yiJiTableDataSourceArray.front();
        openHistoryPage(first.isHistory() ? first.text(4) : row.text(4), monthDay(shownDay()));
        return;
    }
    long key = long(row.editorKey());
    long itemKey = long(row.editorItemKey());
    int type = int(row.memo.memoType);
    std::shared_ptr<qk::ViewController> editor;
    // Two choices are made from the type. Types up to 1 and type 6 open QKDiaryEditViewRurEdur,
    // the others QKDiaryEditViewController. Types 6 and 7 pass their key as arraySystemDataKey
    // along with the title, the others as arrayDataKey. So type 1 gets the first editor with
    // arrayDataKey, and type 7 the second with arraySystemDataKey.
    if (type <= 1 || type == 6) {
        QKDiaryEditViewRurEdurArguments arguments;
        (type == 6 ? arguments.arraySystemDataKey : arguments.arrayDataKey) = key;
        if (type == 6)
            arguments.arraySystemDataTitle = row.memo.title.str();
        arguments.lDisItemKey = itemKey;
        editor = PageRegistry::make("QKDiaryEditViewRurEdur", *this, arguments);
    } else {
        QKDiaryEditViewControllerArguments arguments;
        (type == 7 ? arguments.arraySystemDataKey : arguments.arrayDataKey) = key;
        if (type == 7)
            arguments.arraySystemDataTitle = row.memo.title.str();
        arguments.lDisItemKey = itemKey;
        editor = PageRegistry::make("QKDiaryEditViewController", *this, arguments);
    }
    // The category name is stored before open asks for the editor's view and slides it in. This
    // happens even if no editor could be made, in which case open does nothing.
    sortDeliver(key);
    open(editor, Presentation::SlideIn, QKGlobal::GetAnimationTime());
}
