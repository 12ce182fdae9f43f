#include "app/QKRootViewController.h"

#include "app/AdSwitches.h"
#include "app/MainScreenRules.h"
#include "calendar/TdCalendarView.h"
#include "engine/PaneLevels.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalStore.h"
#include "engine/QKGlobalTheme.h"
#include "pages/PageClosed.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SubsystemCalls.h"
#include "pages/ViewKit.h"
#include "pages/arguments/AWTableViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/QKFestivalViewControllerArguments.h"
#include "pages/arguments/QKHistoryViewControllerArguments.h"
#include "pages/arguments/QKShowYJViewControllerArguments.h"
#include "pages/arguments/YJAlgorithmViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageTint.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ImageCache.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NextFrame.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Toolbar.h"
#include "userdata/BmemoStore.h"
#include "userdata/DatabaseUpgrades.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserMemoIndex.h"

#include <array>
#include <cmath>

using qk::Rect;

namespace {

QKRootViewController::AlarmTick& alarmTick()
{
    static QKRootViewController::AlarmTick tick;
    return tick;
}

// The bottom bar's four groups, left to right.
enum Group { Ruredur, Huangli, Tianqi, Shezhi };

struct BarColumns {
    std::array<double, 4> picture, caption, button;
};
constexpr BarColumns kColumns320 { { 18, 103, 189, 274 }, { 18, 102, 189, 274 }, { 6, 88, 173, 260 } };
constexpr BarColumns kColumns375 { { 18, 121, 225, 328 }, { 18, 120, 225, 328 }, { 6, 106, 209, 314 } };
constexpr BarColumns kColumns414 { { 18, 134, 251, 367 }, { 18, 133, 251, 367 }, { 6, 119, 235, 353 } };

constexpr qk::Size kPictureSize { 28, 25 };
constexpr qk::Size kCaptionSize { 28, 21 };
constexpr qk::Size kButtonSize { 48, 44 };
// The pull-down hint's picture, whose dark box lies 9 points below its top.
constexpr qk::Size kHintSize { 213, 60 };
constexpr double kHintClearTop = 9;

const qk::Color kTitleColor = qk::Color::white();
// The one-colour controls over the grid's pale pictures (the dark colour theme): the dark green
// of the recommended-apps entry beside them.
const qk::Color kDarkThemeInk = qk::Color::rgb255(11, 61, 46);

// A caption of the bottom bar, under its picture.
std::shared_ptr<qk::Label> caption(qk::View& parent, const std::string& name, Rect frame)
{
    auto label = ViewKit::label(parent, name, frame, qk::Font::systemFont(12), kTitleColor);
    label->setTextAlignment(qk::TextAlignment::Center);
    return label;
}

Rect screenBounds()
{
    return qk::Screen::main().bounds();
}

} // namespace

// Construction.

QKRootViewController::QKRootViewController() = default;

const std::shared_ptr<qk::ViewController>& QKRootViewController::portraitAdWallController()
{
    if (!m_portraitAdWallController)
        makeAdWall();
    return m_portraitAdWallController;
}

void QKRootViewController::makeAdWall()
{
    // The wall page of the recommended apps is made once for the network's bookkeeping and never shown.
    AWTableViewControllerArguments wall;
    wall.publisherId = kPublisherId;
    wall.placementId = kWallPlacementId;
    m_portraitAdWallController = PageRegistry::make("AWTableViewController", *this, wall);
}

QKRootViewController::~QKRootViewController()
{
    if (m_nativeAd)
        m_nativeAd->setDelegate(nullptr);
}

void QKRootViewController::setOnTimer(AlarmTick tick)
{
    alarmTick() = std::move(tick);
}

// Building the views.

void QKRootViewController::loadView()
{
    Rect bounds = screenBounds();
    auto root = std::make_shared<qk::View>(bounds);
    root->setName("QKRootView");
    // Shows where no background picture can be read.
    root->setBackgroundColor(qk::Color::rgb255(46, 125, 90));
    setView(root);

    double w = bounds.width(), h = bounds.height();
    imageView = ViewKit::picture(*root, "imageView", bounds);
    imageView->setContentMode(qk::ContentMode::AspectFill);
    imagebeijing = ViewKit::picture(*root, "imagebeijing", bounds);
    imagebeijing->setContentMode(qk::ContentMode::AspectFill);

    viewMiddle = std::make_shared<qk::View>(Rect { 0, 57, w, h - 103 });
    viewMiddle->setName("viewMiddle");
    root->addSubview(viewMiddle);
    imagesxTop = ViewKit::picture(*root, "imagesxTop", { 0, 0, w, 58 }, "sx_top.png");
    imagesxButtom = ViewKit::picture(*root, "imagesxButtom", { 0, h - 45, w, 62 }, "sx_bottom.png");

    tdCalendarView = TdCalendarView::initWithFrame({ 0, 8, w, h - 76 });
    tdCalendarView->setName("tdCalendarView");
    root->addSubview(tdCalendarView);

    buildHeader(w);
    buildBottomBar(h);
    buildEntries(h);
    setControlPictures();
    bindActions();
}

void QKRootViewController::buildHeader(double w)
{
    auto& root = view();
    // The month title of the grid sits on this plate; the arrows mark the corners that turn the
    // month. Both only decorate: touches go through to the grid beneath.
    imageTaiTou = ViewKit::picture(*root, "imageTaiTou", { w / 2 - 64, 28, 140, 32 }, "taitou.png");
    btnTaiTou1 = ViewKit::button(*root, "btnTaiTou1", { 14, 29, 24, 24 });
    btnTaiTou1->setImage(qk::Image::named("taitou_left.png"));
    btnTaiTou1->setUserInteractionEnabled(false);
    btnTaiTou2 = ViewKit::button(*root, "btnTaiTou2", { w - 38, 29, 24, 24 });
    btnTaiTou2->setImage(qk::Image::named("taitou_right.png"));
    btnTaiTou2->setUserInteractionEnabled(false);

    // The middle of the row under the title belongs to the grid's year line.
    imageRurEdur = ViewKit::picture(*root, "imageRurEdur", { 4, 62, 44, 26 }, "today_plate.png");
    btnToday = ViewKit::button(*root, "btnToday", { 4, 62, 44, 26 });
    btnToday->setTitleColor(kTitleColor);
    btnToday->setTitleFont(qk::Font::boldSystemFont(14));
    itemToday = std::make_shared<qk::BarButtonItem>(btnToday);

    segedSelectedCtrl = std::make_shared<qk::SegmentedControl>(Rect { 52, 61, 70, 28 },
        std::vector<qk::Text> { QKGlobal::GetCaptionByKey("QKYJ_YJ"), QKGlobal::GetCaptionByKey("QKAPP_RUREDUR") });
    segedSelectedCtrl->setName("segedSelectedCtrl");
    root->addSubview(segedSelectedCtrl);

    // The grid draws the sexagenary year line under the month title; this clear button over it
    // opens the almanac page of today (placeYearLineButton).
    btnYearLine = ViewKit::button(*root, "btnYearLine", {});

    // Drawn for a 320-point screen; wider screens move it right (setViewFrame).
    AddImageView = ViewKit::picture(*root, "AddImageView", { 282, 60, 30, 30 }, "add_memo.png");
    AddActrionButton = ViewKit::button(*root, "AddActrionButton", { 282, 60, 30, 30 });
}

void QKRootViewController::buildBottomBar(double h)
{
    auto& root = view();
    static constexpr std::array<const char*, 4> kIcons { "bar_tixing.png", "bar_tianqi.png", "bar_zixun.png",
        "bar_shezhi.png" };
    std::array<std::shared_ptr<qk::ImageView>*, 4> pictures { &imageruredur, &imagehuangli, &imagetianqi,
        &imageshezhi };
    std::array<std::shared_ptr<qk::Label>*, 4> captions { &labruredur, &labhuangli, &labtianqi, &labshezhi };
    std::array<std::shared_ptr<qk::Button>*, 4> buttons { &btnruredur, &btnhuangli, &btntianqi, &btnshezhi };
    static constexpr std::array<const char*, 4> kNames { "ruredur", "huangli", "tianqi", "shezhi" };
    // The short screen keeps these frames; the others get theirs from setViewFrame.
    for (int group = Ruredur; group <= Shezhi; ++group) {
        std::string suffix = kNames[group];
        *pictures[group] = ViewKit::picture(*root, "image" + suffix,
            { kColumns320.picture[group], h - 39, kPictureSize.width, kPictureSize.height }, kIcons[group]);
        *captions[group] = caption(
            *root, "lab" + suffix, { kColumns320.caption[group], h - 21, kCaptionSize.width, kCaptionSize.height });
        *buttons[group] = ViewKit::button(
            *root, "btn" + suffix, { kColumns320.button[group], h - 43, kButtonSize.width, kButtonSize.height });
    }
}

void QKRootViewController::buildEntries(double h)
{
    auto& root = view();
    double w = root->bounds().width();
    xiala = ViewKit::picture(*root, "xiala", { 20, h - 136, 213, 60 }, "xiala.png");
    // Under the grid: on a narrow screen the hint reaches under the search label at the grid's
    // lower right, which must stay readable while the hint is still shown.
    root->insertSubviewBelow(xiala, tdCalendarView.get());
    // A month whose memos could not be read does not pass for one without memos: it says so over
    // the hint, on a band that hides the hint and keeps it readable over any background.
    m_unreadable = UnreadableBookNote::add(*root, { 20, h - 136, 240, UnreadableBookNote::kHeight },
        qk::Owner(weak_from_this()), [this] { tdCalendarView->reload(); });
    m_unreadable.view->setBackgroundColor(qk::Color::rgb255(24, 64, 48));

    // The festival and holiday buttons sit under the grid's last row.
    m_buttonsTop = h - 74;
    btnJR = ViewKit::button(*root, "btnJR", { 12, m_buttonsTop, 42, 26 });
    btnJiaR = ViewKit::button(*root, "btnJiaR", { 60, m_buttonsTop, 42, 26 });

    // Where the search result's label shows; the search hides the strip before it comes back.
    nativeView = std::make_shared<qk::View>(Rect { w - 132, h - 104, 120, 39 });
    nativeView->setName("nativeView");
    nativeView->setClipsToBounds(true);
    nativeView->setHidden(true);
    nativeImageView = ViewKit::picture(*nativeView, "nativeImageView", { 0, 0, 120, 39 });
    nativeImageView->setContentMode(qk::ContentMode::AspectFill);
    nativeButton = ViewKit::button(*nativeView, "nativeButton", { 0, 0, 120, 39 });
    root->addSubview(nativeView);

    douMengListView = std::make_shared<qk::View>(Rect { w - 80, 59, 32, 32 });
    douMengListView->setName("douMengListView");
    douMengListView->setHidden(true);
    ViewKit::picture(*douMengListView, "", { 0, 0, 32, 32 })->setTag(2001);
    ViewKit::button(
        *douMengListView, "jingpinButton", { 0, 0, 32, 32 }, qk::Owner(weak_from_this()), [this] { pressjingpin(); });
    root->addSubview(douMengListView);
    hongsePointImageView = ViewKit::picture(*root, "hongsePointImageView", { w - 54, 57, 10, 10 }, "hongsedian.png");
    hongsePointImageView->setHidden(true);
}

void QKRootViewController::bindActions()
{
    segedSelectedCtrl->addTarget(qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()),
        [this](qk::Control& sender) { segmentAction(static_cast<qk::SegmentedControl&>(sender)); });
    ViewKit::onTap(*btnToday, qk::Owner(weak_from_this()), [this] { buttonPressedTODAY(); });
    ViewKit::onTap(*btnJR, qk::Owner(weak_from_this()), [this] { buttonPressedJR(); });
    ViewKit::onTap(*btnJiaR, qk::Owner(weak_from_this()), [this] { buttonPressedBW(); });
    ViewKit::onTap(*AddActrionButton, qk::Owner(weak_from_this()), [this] { buttonPressedADD(); });
    ViewKit::onTap(*btnruredur, qk::Owner(weak_from_this()), [this] { OpenRuredur(); });
    ViewKit::onTap(*btnhuangli, qk::Owner(weak_from_this()), [this] { pressweather(); });
    ViewKit::onTap(*btntianqi, qk::Owner(weak_from_this()), [this] { presslishi(); });
    ViewKit::onTap(*btnshezhi, qk::Owner(weak_from_this()), [this] { OpenSheZhi(); });
    ViewKit::onTap(*nativeButton, qk::Owner(weak_from_this()), [this] { linkAction(); });
    ViewKit::onTap(*btnYearLine, qk::Owner(weak_from_this()), [this] { presshuangli(); });
}

void QKRootViewController::placeYearLineButton()
{
    // Over the line as the grid places it, a little taller than its 12-point text for a finger.
    const Rect grid = tdCalendarView->frame();
    qk::Point origin = tdCalendarView->model().header(grid.width()).yearLineOrigin;
    btnYearLine->setFrame({ grid.x() + origin.x - 6, grid.y() + origin.y - 4, 100, 24 });
}

void QKRootViewController::setViewFrame()
{
    const PageLayout& layout = PageLayout::current();
    double w = layout.width(), h = layout.height();
    std::array<std::shared_ptr<qk::ImageView>, 4> pictures { imageruredur, imagehuangli, imagetianqi, imageshezhi };
    std::array<std::shared_ptr<qk::Label>, 4> captions { labruredur, labhuangli, labtianqi, labshezhi };
    std::array<std::shared_ptr<qk::Button>, 4> buttons { btnruredur, btnhuangli, btntianqi, btnshezhi };
    auto placeBar = [&](const BarColumns& columns, double pictureY, double captionY, std::array<double, 4> buttonY) {
        for (int group = Ruredur; group <= Shezhi; ++group) {
            pictures[group]->setFrame({ columns.picture[group], pictureY, kPictureSize.width, kPictureSize.height });
            captions[group]->setFrame({ columns.caption[group], captionY, kCaptionSize.width, kCaptionSize.height });
            buttons[group]->setFrame({ columns.button[group], buttonY[group], kButtonSize.width, kButtonSize.height });
        }
    };
    view()->setFrame(layout.bounds());
    imageView->setFrame(layout.bounds());
    imagesxTop->setFrame({ 0, 0, w, 58 });
    switch (layout.device) {
    case qk::DeviceClass::Phone47:
    case qk::DeviceClass::Phone55:
        for (qk::View* shifted : std::array<qk::View*, 2> { AddImageView.get(), AddActrionButton.get() })
            shifted->setFrame(layout.fromRight({ 282, 60, 30, 30 }));
        viewMiddle->setFrame({ 0, 57, w, h - 103 });
        imagesxButtom->setFrame({ 0, h - 45, w, 62 });
        tdCalendarView->setFrame({ 0, 8, w, h - 76 });
        placeBar(layout.device == qk::DeviceClass::Phone47 ? kColumns375 : kColumns414, h - 41, h - 18,
            { h - 43, h - 43, h - 43, h - 43 });
        break;
    case qk::DeviceClass::Phone4:
        xiala->setFrame({ 20, 437, 213, 60 });
        viewMiddle->setFrame({ 0, 57, 320, 465 });
        imagesxButtom->setFrame({ 0, 523, 320, 62 });
        tdCalendarView->setFrame({ 0, 8, 320, 492 });
        placeBar(kColumns320, 527, 550, { 525, 521, 521, 523 });
        break;
    case qk::DeviceClass::Phone35:
        tdCalendarView->setFrame({ 0, 8, 320, 482 });
        viewMiddle->setFrame({ 0, 57, 320, 380 });
        imagesxButtom->setFrame({ 0, 438, 320, 62 });
        break;
    }
    placeYearLineButton();
    placeGridFoot();
}

void QKRootViewController::placeGridFoot()
{
    // A six-row month has its sixth row's days in the first two columns only, and the hint lies
    // over that row: it moves right of them. On the taller screens a five-row month ends above it.
    const Rect grid = tdCalendarView->frame();
    bool sixRows = tdCalendarView->model().rowHeights().size() == 6;
    double besideSixthRow = std::ceil(grid.x() + 2 * grid.width() / 7) + 2;
    // On a short screen that row also reaches down to the festival and holiday buttons, which then
    // stand right of its days too.
    const auto& cells = tdCalendarView->model().cells();
    double gridFoot = cells.empty() ? 0 : grid.y() + cells.back().rect.maxY();
    double buttonsX = sixRows && gridFoot > m_buttonsTop ? besideSixthRow : 12;
    btnJR->setFrame({ buttonsX, m_buttonsTop, btnJR->frame().width(), btnJR->frame().height() });
    btnJiaR->setFrame({ buttonsX + 48, m_buttonsTop, btnJiaR->frame().width(), btnJiaR->frame().height() });
    Rect frame = xiala->frame();
    if (!PageLayout::current().shortScreen) {
        xiala->setFrame(
            clearOfSearchLabel({ sixRows ? besideSixthRow : 20, frame.y(), kHintSize.width, kHintSize.height }));
        return;
    }
    // The short screen's fifth row reaches down to where the hint stands on the others: the hint
    // goes below it, beside the festival and holiday buttons, and beside a sixth row's days it is
    // drawn smaller to fit there.
    double fifthRowFoot = grid.y() + tdCalendarView->model().layout(grid.width()).cellTop();
    for (std::size_t row = 0; row < 5 && row < tdCalendarView->model().rowHeights().size(); ++row)
        fifthRowFoot += tdCalendarView->model().rowHeights()[row];
    double left = btnJiaR->frame().maxX() + 4;
    double shrink = std::min(1.0, (grid.maxX() - left) / kHintSize.width);
    xiala->setFrame(clearOfSearchLabel(
        { left, fifthRowFoot + 1 - kHintClearTop * shrink, kHintSize.width * shrink, kHintSize.height * shrink }));
}

Rect QKRootViewController::clearOfSearchLabel(Rect hint) const
{
    // The bar of a search's days (宜: 嫁娶) stands at the grid's right foot; on a narrow screen the
    // hint would reach under it, and is drawn smaller to end before it, its foot kept.
    const Rect grid = tdCalendarView->frame();
    auto header = tdCalendarView->model().header(grid.width());
    if (header.searchLabel.empty())
        return hint;
    Rect badge = header.searchBadge.offsetBy(grid.x(), grid.y());
    double right = badge.x() - 4;
    if (hint.maxX() <= right || hint.maxY() <= badge.y() || hint.y() >= badge.maxY() || right <= hint.x())
        return hint;
    double shrink = (right - hint.x()) / hint.width();
    return { hint.x(), hint.maxY() - hint.height() * shrink, hint.width() * shrink, hint.height() * shrink };
}

void QKRootViewController::gridReloaded()
{
    placeGridFoot();
    const Rect grid = tdCalendarView->frame();
    double width = std::min(240.0, grid.width() - 20);
    m_unreadable.setFrame(
        { grid.x() + (grid.width() - width) / 2, xiala->frame().y(), width, UnreadableBookNote::kHeight });
    m_unreadable.show(tdCalendarView->monthData().memosUnread, "月历的记事标记");
}

// Loading and appearing.

void QKRootViewController::viewDidLoad()
{
    setBottomCaptions();
    m_zheji = false;
    xiala->setHidden(false);
    imagebeijing->setHidden(true);
    setViewFrame();
    showThemeBackground();
    applyPaneAlpha(
        PaneLevels::paneAlpha(PaneLevels::loadPaneLevelsReplacingIncomplete(), PaneLevels::kPaneAlphaAppearing));
    tdCalendarView->setRootController(std::static_pointer_cast<QKRootViewController>(shared_from_this()));
    ResetSegedSelectedCtrl();
    setCaptions();
    // Always started: the tick may be registered after the view loaded, and it is looked up at
    // every fire.
    m_alarmTimer = qk::Timer::scheduledTimer(
        qk::Seconds(kAlarmInterval), qk::Owner(weak_from_this()),
        [this](qk::Timer&) {
            if (auto& tick = alarmTick())
                tick(*this);
        },
        qk::Repeats::Yes);
    scheduleDatabaseUpgrades();
    // Never shown, so not worth holding the first frame for.
    qk::afterNextFrame(qk::Owner(weak_from_this()), [this] {
        qk::HTTPClient::whenShared(qk::Owner(weak_from_this()), [this] { startParameterFetch(); });
        // The weather button is the main screen's own; its page then opens without decoding.
        SubsystemCalls::run(SubsystemCall::prepareWeatherPage);
        SubsystemCalls::run(SubsystemCall::prepareMemoList);
        // The first frame's grid read its month by itself; the pages after it ask the whole book,
        // read on the worker pool so that the main loop stays free to answer the first taps (a
        // page that asks before the read ends waits for it instead of reading the book again). The
        // grid marks its month from the book at its next reload, the first save's: the first
        // one-off memos of that month's days are read with it, and the statements a save runs
        // are compiled, so that the first 保存 costs no more than the next.
        qk::dispatchGlobal(
            [shown = tdCalendarView->currentMonthDate()] { UserMemoIndex::prepare(shown.year, shown.month); });
        qk::dispatchGlobal([] { BmemoStore::prepareStatements(); });
    });
    // What the information page's first visit needs is made ready on the worker pool a second on:
    // a first tap rarely comes sooner, and the pause right after the first frame stays short.
    qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(1.0),
        [] { SubsystemCalls::run(SubsystemCall::prepareInformationPage); });
    qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(8.0), [this] { showRatingPrompt(); });
    // A screen left open past midnight moves its today mark without being reloaded.
    qk::performEachNewDay(qk::Owner(weak_from_this()), [this] { tdCalendarView->DayChanged(); });
    // A memo written anywhere marks its days at once.
    qk::NotificationCenter::defaultCenter().addObserver(qk::Owner(weak_from_this()), BmemoStore::kDidChangeNotification,
        [this](const qk::Notification&) { tdCalendarView->reload(); });
    // A page slid in over this screen re-applies its look as it leaves.
    qk::NotificationCenter::defaultCenter().addObserver(
        qk::Owner(weak_from_this()), PageClosed::kNotification,
        [this](const qk::Notification&) { RefreshTdCalendarView(); },
        PageClosed::address(static_cast<const qk::ViewController&>(*this)));
}

void QKRootViewController::viewWillAppear(qk::Animated)
{
    setEntryPicture();
    PaneLevels::copyPaneLevelsWhenMissing();
    applyPaneAlpha(PaneLevels::paneAlpha(PaneLevels::readPaneLevels(), PaneLevels::kPaneAlphaAppearing));
    setBottomCaptions();
}

void QKRootViewController::viewDidAppear(qk::Animated)
{
    applyEntryAppearance();
}

void QKRootViewController::RefreshTdCalendarView()
{
    if (!isViewLoaded())
        return;
    setCaptions();
    setControlPictures();
    showThemeBackground();
    PaneLevels::copyPaneLevelsWhenMissing();
    applyPaneAlpha(PaneLevels::paneAlpha(PaneLevels::readPaneLevels(), PaneLevels::kPaneAlphaRefreshing));
    tdCalendarView->reload();
    // Pages that covered the screen call this as they close; they can go now.
    keepWhileShown(nullptr);
}

void QKRootViewController::setCaptions()
{
    std::string today = QKGlobal::GetCaptionByKey("QKAPP_ROOT_TODAY");
    itemToday->setTitle(today);
    btnToday->setTitle(today);
    segedSelectedCtrl->setTitle(QKGlobal::GetCaptionByKey("QKYJ_YJ"), 0);
    segedSelectedCtrl->setTitle(QKGlobal::GetCaptionByKey("QKAPP_RUREDUR"), 1);
}

void QKRootViewController::setControlPictures()
{
    // The one-colour controls over the grid are drawn white, for the white colour theme's dark
    // pictures; the dark theme's pale pictures would hide them, so they take a dark ink there.
    bool white = QKGlobal::GetQKSettingsValue("QKSettings_ZTColor").integer() == 1;
    auto inked
        = [white](const qk::Image& picture) { return white ? picture : qk::tintedImage(picture, kDarkThemeInk); };
    segedSelectedCtrl->setTintColor(white ? kTitleColor : kDarkThemeInk);
    AddImageView->setImage(inked(qk::Image::named("add_memo.png")));
    // The captions name pictures lettered in the chosen script.
    btnJR->setImage(inked(qk::Image::named(QKGlobal::GetCaptionByKey("QKAPP_JRIMAGE_Path") + ".png")));
    btnJiaR->setImage(inked(qk::Image::named(QKGlobal::GetCaptionByKey("QKAPP_JiaRIMAGE_Path") + ".png")));
}

void QKRootViewController::setBottomCaptions()
{
    labruredur->setText(QKGlobal::GetCaptionByKey("QKDIARY_BOTTOMTX"));
    labhuangli->setText(QKGlobal::GetCaptionByKey("LABELTianQi"));
    labtianqi->setText(QKGlobal::GetCaptionByKey("LABELZiXun"));
    labshezhi->setText(QKGlobal::GetCaptionByKey("QKSettings_Title"));
}

void QKRootViewController::applyPaneAlpha(double alpha)
{
    viewMiddle->setBackgroundColor(qk::Color { 1, 1, 1, alpha });
}

void QKRootViewController::showThemeBackground()
{
    // Without a readable picture the view's plain background colour shows.
    imageView->setImage(QKGlobal::setBackGroundImageView());
}

void QKRootViewController::setEntryPicture()
{
    auto* entryPicture = dynamic_cast<qk::ImageView*>(douMengListView->viewWithTag(2001));
    if (!entryPicture)
        return;
    bool white = QKGlobal::GetQKSettingsValue("QKSettings_ZTColor").integer() == 1;
    entryPicture->setImage(qk::Image::named(white ? "精品推荐白色.png" : "精品推荐.png"));
}

// Opening pages.

void QKRootViewController::hideSnapshot()
{
    if (const auto& snapshot = tdCalendarView->viewImageView())
        snapshot->setHidden(true);
}

void QKRootViewController::push(const std::shared_ptr<qk::ViewController>& page)
{
    if (auto* navigation = navigationController(); navigation && page)
        navigation->pushViewController(page, qk::Animated::Yes);
}

void QKRootViewController::slideIn(
    const std::shared_ptr<qk::ViewController>& page, double dx, double dy, double duration)
{
    if (!page)
        return;
    keepWhileShown(page);
    Presentations::slideIn(*view(), page->view(), dx, dy, duration);
}

void QKRootViewController::keepWhileShown(const std::shared_ptr<qk::ViewController>& page)
{
    std::erase_if(
        m_coveringPages, [](const auto& shown) { return !shown->isViewLoaded() || !shown->view()->superview(); });
    if (page)
        m_coveringPages.push_back(page);
}

qk::CFGregorianDate QKRootViewController::today() const
{
    return qk::gregorianDate(qk::Date(qk::now()));
}

void QKRootViewController::segmentAction(qk::SegmentedControl& sender)
{
    int selected = sender.selectedSegmentIndex();
    if (selected == 0 || selected == 1) {
        hideSnapshot();
        double height = view()->frame().height();
        if (selected == 0)
            slideIn(PageRegistry::make("QKVaRirViewController", *this), height, 0, QKGlobal::GetAnimationTime());
        else
            push(PageRegistry::make("QKDiaryListViewController", *this));
    }
    ResetSegedSelectedCtrl();
}

void QKRootViewController::OpenTixing()
{
    hideSnapshot();
    push(PageRegistry::make("QKVaRirViewController", *this));
}

void QKRootViewController::OpenRuredur()
{
    hideSnapshot();
    push(PageRegistry::make("QKDiaryListViewController", *this));
}

void QKRootViewController::OpenSheZhi()
{
    hideSnapshot();
    imagebeijing->setHidden(false);
    push(PageRegistry::make("QKToolsViewController", *this));
}

void QKRootViewController::OpenJRDESC()
{
    hideSnapshot();
    slideIn(PageRegistry::make("QKFestivalSearchViewController", *this), view()->frame().width(), 0,
        QKGlobal::GetAnimationTime());
}

void QKRootViewController::ShowYJView(const std::string& zrKey)
{
    hideSnapshot();
    QKShowYJViewControllerArguments arguments;
    arguments.currentDate = tdCalendarView->currentSelectDate();
    arguments.zrKey = zrKey;
    push(PageRegistry::make("QKShowYJViewController", *this, arguments));
}

void QKRootViewController::OpenRicheng()
{
    hideSnapshot();
    QKShowYJViewControllerArguments arguments;
    arguments.currentDate = tdCalendarView->GetFirstShowDate();
    push(PageRegistry::make("QKShowYJViewController", *this, arguments));
}

void QKRootViewController::presshuangli()
{
    hideSnapshot();
    YJAlgorithmViewControllerArguments arguments;
    arguments.myCurrentDate = today();
    push(PageRegistry::make("YJAlgorithmViewController", *this, arguments));
}

void QKRootViewController::presslishi()
{
    QKHistoryViewControllerArguments arguments;
    arguments.currentDate = today();
    arguments.fromMainScreen = true;
    auto page = PageRegistry::make("QKHistoryViewController", *this, arguments);
    if (auto* navigation = navigationController(); navigation && page)
        Presentations::pushWithReveal(*navigation, page, 0.5);
}

void QKRootViewController::pressweather()
{
    slideIn(
        PageRegistry::make("QKWeatherViewController", *this), view()->frame().width(), 0, QKGlobal::GetAnimationTime());
}

void QKRootViewController::buttonPressedADD()
{
    hideSnapshot();
    QKDiaryEditViewRurEdurArguments arguments;
    arguments.bRootOpen = true;
    slideIn(PageRegistry::make("QKDiaryEditViewRurEdur", *this, arguments), view()->frame().width(), 0,
        QKGlobal::GetAnimationTime());
}

void QKRootViewController::buttonPressedJR()
{
    QKFestivalViewControllerArguments arguments;
    arguments.selectIndex = m_jieriIndex;
    slideIn(PageRegistry::make("QKFestivalViewController", *this, arguments), 0, view()->frame().height(), 0.5);
}

void QKRootViewController::buttonPressedBW()
{
    slideIn(PageRegistry::make("QKHolidayViewController", *this), 0, view()->frame().height(), 0.5);
}

// What the month grid asks.

void QKRootViewController::hideChromeForPicker()
{
    // The picker fills the lower part of the grid: the bottom-bar groups and the ad strip, the
    // pull-down hint and the festival and holiday buttons would lie over its wheels.
    const std::shared_ptr<qk::View> covered[]
        = { imageshezhi, nativeView, imagehuangli, imageruredur, btnshezhi, btnhuangli, btnruredur, imagetianqi,
              btntianqi, labruredur, labhuangli, labtianqi, labshezhi, xiala, btnJR, btnJiaR };
    for (const auto& control : covered) {
        if (!control || control->isHidden())
            continue;
        control->setHidden(true);
        m_hiddenForPicker.push_back(control);
    }
}

void QKRootViewController::showChromeAfterPicker()
{
    for (const auto& control : m_hiddenForPicker)
        control->setHidden(false);
    m_hiddenForPicker.clear();
}

void QKRootViewController::showHeaderAndBar()
{
    const std::shared_ptr<qk::View> controls[] = { btnToday, btnTaiTou1, btnTaiTou2, imageRurEdur, imageTaiTou,
        imageruredur, labruredur, btnruredur, imagehuangli, labhuangli, btnhuangli, imagetianqi, labtianqi, btntianqi,
        imageshezhi, labshezhi, btnshezhi };
    for (const auto& control : controls) {
        if (control)
            control->setHidden(false);
    }
}

void QKRootViewController::dismissSwipeHint()
{
    xiala->setHidden(true);
    // Pulled away while the picker was open: it stays away when the picker closes.
    std::erase(m_hiddenForPicker, std::static_pointer_cast<qk::View>(xiala));
}

void QKRootViewController::slideInDayPage(const qk::CFGregorianDate& date)
{
    QKShowYJViewControllerArguments arguments;
    arguments.currentDate = date;
    arguments.bFirstYJ = true;
    slideIn(PageRegistry::make("QKShowYJViewController", *this, arguments), view()->frame().width(), 0,
        QKGlobal::GetAnimationTime());
}

void QKRootViewController::openDiaryList()
{
    // Pushed like every other opening of the list, so that its back and notes buttons work.
    push(PageRegistry::make("QKDiaryListViewController", *this));
}

void QKRootViewController::buttonPressedSZ()
{
    auto page = PageRegistry::make("QKSettingsViewController", *this);
    if (!page)
        return;
    keepWhileShown(page);
    Presentations::flipIn(*view(), page->view(), 0.8);
}

void QKRootViewController::buttonPressedTODAY()
{
    tdCalendarView->ReSetToday();
    if (jingPinWallAdID() != 0)
        applyEntryAppearance();
}

void QKRootViewController::SetZrResult(std::vector<std::string> dates, std::string item)
{
    if (!isViewLoaded())
        return;
    tdCalendarView->SetZrResult(std::move(dates), std::move(item));
}

void QKRootViewController::UpdateToToday()
{
    // Before the view loads the grid is still to be made, on today's month.
    if (!isViewLoaded())
        return;
    segedSelectedCtrl->setTitle(QKGlobal::GetCaptionByKey("QKYJ_YJ"), 0);
    tdCalendarView->ReSetToday1();
}

void QKRootViewController::ResetSegedSelectedCtrl()
{
    if (!isViewLoaded())
        return;
    segedSelectedCtrl->setSelectedSegmentIndex(-1);
}

// Alerts.

void QKRootViewController::clickedButtonAtIndex(qk::AlertView& alert, int buttonIndex)
{
    if (alert.tag() == kRatingAlertTag) {
        if (buttonIndex == 0) {
            MainScreenRules::storeRatingCounter(MainScreenRules::kRatingCounterDone);
            QKGlobal::OpenBWLPJ();
        }
        return;
    }
    if (buttonIndex == 1)
        openAlarmDetail();
}

std::weak_ptr<qk::AlertViewDelegate> QKRootViewController::alarmAlertDelegate()
{
    return weakAs<qk::AlertViewDelegate>();
}

void QKRootViewController::openAlarmDetail()
{
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "select * from bmemo where createtime=?", 37, { QKGlobal::SqlValue(m_nRemainderIndex) });
    if (rows.empty()) {
        // The memo went away while its alert was up: there is nothing left to show.
        qk::NSLog("alarm: memo " + std::to_string(m_nRemainderIndex) + " is gone");
        return;
    }
    const auto& row = rows.front();
    bool card = qk::Plist(row[2]).integer() > 1;
    std::int64_t arrayDataKey = qk::Plist(row[0]).integer() / 1000;
    std::int64_t lDisItemKey = qk::Plist(row[1]).integer() / 1000;
    std::shared_ptr<qk::ViewController> page;
    if (card) {
        page = PageRegistry::make("QKDiaryEditViewController", *this,
            QKDiaryEditViewControllerArguments { .arrayDataKey = arrayDataKey, .lDisItemKey = lDisItemKey });
    } else {
        page = PageRegistry::make("QKDiaryEditViewRurEdur", *this,
            QKDiaryEditViewRurEdurArguments { .arrayDataKey = arrayDataKey, .lDisItemKey = lDisItemKey });
    }
    slideIn(page, view()->frame().width(), 0, QKGlobal::GetAnimationTime());
}

// Work after loading.

void QKRootViewController::startParameterFetch()
{
    if (!m_netWorkQueue)
        m_netWorkQueue = qk::RequestQueue::create();
    m_netWorkQueue->reset();
    m_netWorkQueue->setOwner(qk::Owner(weak_from_this()));
    m_netWorkQueue->setRequestFinished([this](const qk::HTTPResult& result) { downloadWeatherDataFinished(result); });
    // A failed fetch keeps the settings as they are.
    m_netWorkQueue->setRequestFailed([](const qk::HTTPResult&) {});
    m_netWorkQueue->addRequest(qk::HTTPRequest::get(qk::ServiceURLs::url(qk::Service::Content, "/apk/canshu.txt")));
    m_netWorkQueue->go();
}

void QKRootViewController::downloadWeatherDataFinished(const qk::HTTPResult& result)
{
    m_weatherInfoDic = MainScreenRules::applyServerParameters(result.response.body);
}

void QKRootViewController::scheduleDatabaseUpgrades()
{
    qk::Owner owner(weak_from_this());
    // Each one-time upgrade is recorded as done only once its rows have landed: a program quit
    // before then runs it at the next launch instead of losing it for good. The record is the
    // book's own (UpgradeRecord).
    if (!DatabaseUpgrades::hasRun(DatabaseUpgrades::OneTime::FestivalRows)) {
        qk::performAfterDelay(
            owner, qk::Seconds(2.0), [] { DatabaseUpgrades::runAndRecord(DatabaseUpgrades::OneTime::FestivalRows); });
    }
    if (!DatabaseUpgrades::hasRun(DatabaseUpgrades::OneTime::Row770AndLastTimeSet)) {
        qk::performAfterDelay(owner, qk::Seconds(4.0),
            [] { DatabaseUpgrades::runAndRecord(DatabaseUpgrades::OneTime::Row770AndLastTimeSet); });
    }
    qk::performAfterDelay(owner, qk::Seconds(5.0), [] { DatabaseUpgrades::changeDatabase(); });
    qk::performAfterDelay(owner, qk::Seconds(8.0), [] { DatabaseUpgrades::changeDatabase2bate(); });
}

void QKRootViewController::showRatingPrompt()
{
    if (MainScreenRules::countLaunchForRating() != MainScreenRules::RatingStep::Prompt)
        return;
    auto alert = std::make_shared<qk::AlertView>("请给予评价，您的认可是我们前进的动力！", "",
        weakAs<qk::AlertViewDelegate>(), "现在评价", std::vector<qk::Text> { "下次再说" });
    alert->setTag(kRatingAlertTag);
    // Its cancel button opens the store; Escape leaves the rating for another time.
    alert->setLeavingButtonIndex(1);
    alert->show();
}

// The recommended-apps entry and the native-ad strip.

int QKRootViewController::jingPinWallAdID() const
{
    auto* switches = dynamic_cast<AdSwitches*>(qk::Application::shared().delegate());
    return switches ? switches->jingPinWallAdID() : 0;
}

int QKRootViewController::appleAdID() const
{
    auto* switches = dynamic_cast<AdSwitches*>(qk::Application::shared().delegate());
    return switches ? switches->appleAdID() : 0;
}

std::string QKRootViewController::todayText() const
{
    return qk::DateFormatter("yyyy-MM-dd").stringFromDate(qk::Date(qk::now()));
}

void QKRootViewController::recordEntryVisit()
{
    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject("jinPin", qk::Plist(todayText()));
    defaults.synchronize();
    defaults.setObject("flag", qk::Plist("1"));
    defaults.synchronize();
}

void QKRootViewController::showJingPingWall()
{
    view();
    setEntryPicture();
    switch (jingPinWallAdID()) {
    case 1:
        nativeView->setHidden(true);
        douMengListView->setHidden(false);
        break;
    case 2:
        nativeView->setHidden(false);
        douMengListView->setHidden(true);
        requestNativeAd();
        break;
    default:
        nativeView->setHidden(true);
        douMengListView->setHidden(true);
        break;
    }
}

void QKRootViewController::setDescInfo(bool zheji)
{
    view();
    nativeView->setHidden(true);
    douMengListView->setHidden(true);
    hongsePointImageView->setHidden(true);
    m_zheji = zheji;
}

void QKRootViewController::requestNativeAd()
{
    if (m_nativeAd)
        m_nativeAd->setDelegate(nullptr);
    m_nativeAd = qk::NativeAdClient::create(kPublisherId, kHomePlacementId, this, this);
    m_nativeAd->loadAd();
}

void QKRootViewController::nativeAdLoaded(const qk::NativeAd& ad)
{
    m_shownAd = ad;
    std::weak_ptr<qk::ImageView> target = nativeImageView;
    qk::ImageCache::shared().load(ad.mediaURL, qk::Owner(target), [target](const qk::ImageCache::Result& result) {
        if (auto view = target.lock(); view && result.image && result.image->bytes)
            view->setImage(qk::Image::fromData(*result.image->bytes));
    });
    if (PageLayout::current().is(qk::DeviceClass::Phone55)) {
        Rect frame = nativeView->frame();
        nativeView->setFrame({ frame.x() - 10, frame.y() - 5, 130, 44 });
        nativeView->setCornerRadius(20);
    } else {
        nativeView->setCornerRadius(19);
    }
    nativeView->setClipsToBounds(true);
    m_nativeAd->attachAd(ad);
}

void QKRootViewController::nativeAdFailed(const std::string& error)
{
    qk::logWarning("<Native Ad error = " + error + ">");
}

void QKRootViewController::linkAction()
{
    recordEntryVisit();
    if (m_nativeAd && m_shownAd)
        m_nativeAd->clickAd(*m_shownAd);
}

void QKRootViewController::pressjingpin()
{
    recordEntryVisit();
    // The entry shows with the switch at 1, the value that offers the list: a tap that only
    // noted the visit left the user at a gift that does nothing.
    int wall = jingPinWallAdID();
    if (wall != 1 && wall != 2)
        return;
    hongsePointImageView->setHidden(true);
    AWTableViewControllerArguments arguments;
    arguments.ruKouFlag = "2";
    push(PageRegistry::make("AWTableViewController", *this, arguments));
}

void QKRootViewController::applyEntryAppearance()
{
    auto& defaults = qk::UserDefaults::standard();
    MainScreenRules::EntryInputs inputs;
    inputs.jinPin = defaults.stringForKey("jinPin");
    inputs.flag = defaults.stringForKey("flag");
    inputs.today = todayText();
    inputs.appleAdID = appleAdID();
    // The grid marks the chosen days until it goes back to today: every appearance meanwhile keeps
    // the search's label clear of the strip and the entry.
    inputs.zheji = m_zheji || tdCalendarView->zrDates().has_value();
    auto changes = MainScreenRules::appearanceRule(inputs);
    if (changes.storeToday) {
        defaults.setObject("jinPin", qk::Plist(inputs.today));
        defaults.synchronize();
    }
    if (changes.nativeViewHidden)
        nativeView->setHidden(*changes.nativeViewHidden);
    if (changes.redDotHidden)
        hongsePointImageView->setHidden(*changes.redDotHidden);
    if (changes.entryHidden)
        douMengListView->setHidden(*changes.entryHidden);
    m_zheji = false;
}
