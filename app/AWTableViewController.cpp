/*
 * Runs the wall page: it builds the views, asks the client for the list and hands the answer to
 * the list view. The client and content are built either at once by initWithPublisherId, or by
 * presentAppWallWith when the page appears with flag "2" and has no client yet. loadWallData
 * raises m_isRequesting and both answer methods lower it, so one request is open at a time. The
 * last good answer is kept and shown again until it is older than the service's timeout.
 */
#include "app/AWTableViewController.h"

#include "app/AWCategories.h"
#include "app/AWDataModelView.h"
#include "app/AWUtil.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

using qk::Rect;

namespace {

constexpr double statusBarHeight = 20;
constexpr double navigationBarHeight = 44;

double secondsSince1970()
{
    return qk::now().time_since_epoch().count();
}

} // namespace

// Construction.

AWTableViewController::AWTableViewController() = default;

// The client, loading view and scroll view hold this page as a delegate without owning it, and
// being shared they may outlive it; the client, for one, is also handed to allModelsView. Clearing
// the delegates keeps them from calling a destroyed page.
AWTableViewController::~AWTableViewController()
{
    if (dataModelManager)
        dataModelManager->setDelegate(nullptr);
    if (loadingView)
        loadingView->setDelegate(nullptr);
    if (containerView)
        containerView->setDelegate(nullptr);
}

std::shared_ptr<AWTableViewController> AWTableViewController::initWithPublisherId(
    const std::string& publisherId, const std::string& placementId)
{
    // The page must already belong to a shared_ptr when its content is built, because loadView and
    // viewDidLoad call weak_from_this, which gives an empty pointer before that. This work can't
    // move into the constructor.
    auto page = std::make_shared<AWTableViewController>();
    page->buildClientAndContent(publisherId, placementId);
    return page;
}

void AWTableViewController::createClient(const std::string& publisherId, const std::string& placementId)
{
    // The client keeps plain pointers to this page, here as the root controller and below as the
    // delegate, so it does not keep the page alive.
    dataModelManager = AWWallClient::create(publisherId, placementId, this);
    dataModelManager->setDelegate(this);
}

void AWTableViewController::buildClientAndContent(const std::string& publisherId, const std::string& placementId)
{
    // The client comes first because viewDidLoadNext, at the end, hands it to the list view.
    createClient(publisherId, placementId);
    Rect page = view()->bounds();
    Rect frame;
    // The test means "at least this version", so the newest must be asked first: 7.0 would also
    // pass the test for 6.0. For a page 480 high the frames are y 60 and height 480, then y 40 and
    // height 500, then y 40 and height 480.
    if (AWUtil::supportiOSVerson(7.0))
        frame = { 0, 60, page.width(), page.height() };
    else if (AWUtil::supportiOSVerson(6.0))
        frame = { 0, 40, page.width(), page.height() + 20 };
    else
        frame = { 0, 40, page.width(), page.height() };
    // Must exist before viewDidLoadNext, which calls showDataLoading on it without a null test.
    loadingView = AWLoadingView::initWithFrame(frame);
    loadingView->setDelegate(this);
    view()->addSubview(loadingView);
    viewDidLoadNext();
}

// Building the views.

void AWTableViewController::loadView()
{
    auto root = std::make_shared<qk::View>(qk::Screen::main().bounds());
    root->setName("AWTableViewControllerView");
    root->setBackgroundColor(qk::Color::white());
    root->setClipsToBounds(true);
    imageView = ViewKit::picture(*root, "imageView", root->bounds());
    imageView->setContentMode(qk::ContentMode::AspectFill);
    toumingimageView = ViewKit::picture(*root, "toumingimageView", root->bounds());
    toumingimageView->setBackgroundColor(qk::Color::white().withAlpha(0.3));
    // These fixed frames fit a screen 320 points wide; viewDidLoad adjusts the ones that matter
    // for the device at hand.
    imagesxTop = ViewKit::picture(*root, "imagesxTop", { 0, 0, 320, 58 });
    imagesxMiddle = ViewKit::picture(*root, "imagesxMiddle", { 0, 58, 320, 442 });
    imageviewyoumengtaitou = ViewKit::picture(*root, "imageviewyoumengtaitou", { 0, 0, 320, 60 });
    imageviewyoumengtaitou->setBackgroundColor(AWCategories::hexColor("#5db620"));

    titleLabel = ViewKit::label(*root, "titleLabel", { 88, 22, 144, 36 }, qk::Font::systemFont(18), qk::Color::white());
    titleLabel->setText("精品推荐");
    titleLabel->setTextAlignment(qk::TextAlignment::Center);

    // Six tab controls of an older wall with categories; the wall shows one list.
    for (auto* tab : { &jingpin, &youxi, &jinpinButton, &tuijianButton, &tuijianLabel, &jingpinLabel })
        *tab = root->add<qk::View>(Rect { 0, 0, 1, 1 });

    backbutton1
        = ViewKit::button(*root, "backbutton1", { 5, 22, 50, 36 }, qk::Owner(weak_from_this()), [this] { back(); });
    backbutton1->setTitle("返回");
    backbutton1->markAsWayBack();
    backbutton1->setTitleColor(qk::Color::white());
    backbutton2
        = ViewKit::button(*root, "backbutton2", { 276, 26, 28, 28 }, qk::Owner(weak_from_this()), [this] { back(); });
    backbutton2->setTitleColor(qk::Color::white());
    backbutton2->setImage(AWUtil::getUIImageFromAWBundleWithImageName("dm_NavBtn_close"));
    setView(root);
}

void AWTableViewController::viewDidLoad()
{
    // The loop copies the pointers, not the views, so the placeholders themselves are hidden.
    for (auto& tab : { jingpin, youxi, jinpinButton, tuijianButton, tuijianLabel, jingpinLabel })
        tab->setHidden(true);
    bool modern = AWUtil::supportiOSVerson(7.0);
    Rect screen = qk::Screen::main().bounds();
    auto& page = *view();
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        page.setFrame(screen);
        toumingimageView->setFrame(screen);
        toumingimageView->setHidden(true);
        imageviewyoumengtaitou->setFrame({ 0, 0, screen.width(), 60 });
        // Shifts the title by half the extra width to keep it centred: at width 375 it starts at
        // 88 + 27.5 = 115.5, and its middle is 115.5 + 72 = 187.5.
        titleLabel->setFrame({ 88 + (screen.width() - 320) / 2, 22, 144, 36 });
        // Keeps the distance to the right edge that the button has at width 320, where 276 + 44 =
        // 320.
        backbutton2->setFrame({ screen.width() - 44, 26, 28, 28 });
    } else {
        // Before 7.0 the page is 20 points shorter, the height of the status bar: 548 instead of
        // 568, or 460 instead of 480.
        double height = QKGlobal::isIPhone5() ? (modern ? 568 : 548) : (modern ? 480 : 460);
        page.setFrame({ 0, 0, 320, height });
        if (QKGlobal::isIPhone5())
            imageView->setFrame({ 0, 0, 320, height });
        toumingimageView->setFrame({ 0, 0, 320, height });
        toumingimageView->setHidden(modern);
        if (modern) {
            imageviewyoumengtaitou->setFrame({ 0, 0, 320, 60 });
            titleLabel->setFrame({ 88, 22, 144, 36 });
            imagesxTop->setFrame({ 0, 0, 320, 58 });
            // Reaches below the page, as 58 + 442 = 500 against a height of 480; the root view
            // clips the rest.
            imagesxMiddle->setFrame({ 0, 58, 320, QKGlobal::isIPhone5() ? 540.0 : 442.0 });
        } else {
            imagesxTop->setHidden(true);
            imagesxMiddle->setHidden(true);
        }
    }
    // "0" means the wall has not been presented since the view loaded; viewWillAppear changes it
    // to "1" after presenting.
    titleflag = "0";
    imageView->setImage(QKGlobal::setBackGroundImageView());
    // The swipe takes the same path as the two buttons, so leaving by it is reported too.
    addSwipeBack(page, qk::Owner(weak_from_this()), [this] { back(); });
}

void AWTableViewController::viewDidLoadNext()
{
    loadingView->showDataLoading();
    Rect page = view()->bounds();
    Rect screen = qk::Screen::main().bounds();
    bool modern = AWUtil::supportiOSVerson(7.0);
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus())
        viewtemp = std::make_shared<qk::View>(Rect { 0, 60, screen.width(), screen.height() - 58 });
    else
        viewtemp
            = std::make_shared<qk::View>(Rect { 0, modern ? 60.0 : 40.0, 320, QKGlobal::isIPhone5() ? 510.0 : 402.0 });
    viewtemp->setName("viewtemp");
    // Both branches agree for the same phone: 480 - 20 - 44 + 17 = 433 from 7.0 on, and 460 - 44 +
    // 17 = 433 before it, where the page is already shorter by the status bar.
    double height = modern ? page.height() - statusBarHeight - navigationBarHeight + 17
                           : page.height() - navigationBarHeight + 17;
    containerView = std::make_shared<qk::ScrollView>(Rect { 0, 0, page.width(), height });
    containerView->setName("containerView");
    containerView->setBackgroundColor(qk::Color::white());
    containerView->setPagingEnabled(true);
    containerView->setDelegate(this);
    // The content is exactly as large as the scroll view, which makes a single page with no
    // distance to scroll.
    containerView->setContentSize(containerView->bounds().size);
    allModelsView = AWDataModelView::initWithFrame(containerView->bounds());
    allModelsView->setBackgroundColor(qk::Color::clear());
    allModelsView->setDataModelManager(dataModelManager);
    containerView->addSubview(allModelsView);
    viewtemp->addSubview(containerView);
    view()->addSubview(viewtemp);
    // The loading view covers the list while it is asked for.
    view()->addSubview(loadingView);
}

// Reloading.

void AWTableViewController::viewWillAppear(qk::Animated)
{
    // Flag "2" shows the list and presents the wall the first time; "1" hides the list and keeps
    // the title. With another value the views stay as they are.
    if (m_ruKouFlag == "2") {
        titleLabel->setHidden(false);
        if (viewtemp)
            viewtemp->setHidden(false);
        if (allModelsView)
            allModelsView->setHidden(false);
        // Without this test, coming back to the page would present the wall and record activity 1
        // again.
        if (titleflag == "0") {
            presentAppWallWith(0);
            titleflag = "1";
        }
    } else if (m_ruKouFlag == "1") {
        titleLabel->setText("精品推荐");
        if (viewtemp)
            viewtemp->setHidden(true);
        if (allModelsView)
            allModelsView->setHidden(true);
    }
}

void AWTableViewController::presentAppWallWith(int)
{
    // Builds the content along with the client, so that showList has a list view to fill.
    if (!dataModelManager)
        buildClientAndContent(kPublisherId, kPlacementId);
    dataModelManager->reportActivity(1);
    double timeout = static_cast<double>(m_dataModelControlInfo.timeoutInterval);
    // The clock is in seconds and the timeout in milliseconds, hence the factor. With a timeout of
    // 60000, a request made 90 seconds ago gives 90000 and is stale, while one made 30 seconds ago
    // gives 30000 and is not. A timeout of 0, which is also the value before the first answer,
    // never makes the list stale.
    bool stale = m_lastRequestTime > 0 && timeout > 0 && (secondsSince1970() - m_lastRequestTime) * 1000 > timeout;
    // An empty list is asked for again whatever its age, be it the first visit or an answer
    // without ads.
    if (stale || m_adDataModels.empty()) {
        loadWallData();
        return;
    }
    showList(m_adDataModels);
}

void AWTableViewController::loadWallData()
{
    // Drops calls made while an answer is awaited, including taps on the loading view. Any new way
    // for a request to end must lower the flag, or no further request can start.
    if (m_isRequesting)
        return;
    m_isRequesting = true;
    // Taken when asking, not when the answer comes, so the list's age includes the time the
    // request took. A request that fails moves it as well.
    m_lastRequestTime = secondsSince1970();
    if (!dataModelManager)
        createClient(kPublisherId, kPlacementId);
    dataModelManager->requestDataModels();
    // Also clears the failure text when this is a second try, since showDataLoading removes both
    // states first.
    if (loadingView)
        loadingView->showDataLoading();
}

void AWTableViewController::reloadData()
{
    loadWallData();
}

void AWTableViewController::didReceiveDataModels(const std::vector<AWAdItem>& ads, const AWControlInfo& controlInfo,
    const std::vector<AWAdItem>& banners, const std::vector<AWAdItem>& extends)
{
    // Hides the cover, so the list below becomes visible.
    if (loadingView)
        loadingView->removeDataLoading();
    m_isRequesting = false;
    // Stored before showList runs, because it reads the control info and the banners from these
    // members and not from its arguments.
    m_dataModelControlInfo = controlInfo;
    m_adDataModels = ads;
    m_bannerDataModels = banners;
    m_extendDataModels = extends;
    showList(ads);
}

// The banner row shows the kept banners only when the service allows banners and some came.
void AWTableViewController::showList(const std::vector<AWAdItem>& ads)
{
    // Null until viewDidLoadNext has run; the answer is then kept in the members and not drawn.
    if (!allModelsView)
        return;
    allModelsView->setDataModels(ads);
    if (m_dataModelControlInfo.showBanner && !m_bannerDataModels.empty()) {
        allModelsView->setHasBanner(true);
        allModelsView->setBannerDataModels(m_bannerDataModels);
    }
    // Comes last so that the table is rebuilt from the new rows and banners together.
    allModelsView->tableView->reloadData();
}

void AWTableViewController::didFailToReceiveDataWithError(const std::string&)
{
    // Replaces the spinner with the request for a tap. The lists of an earlier answer are left
    // untouched.
    if (loadingView)
        loadingView->showNetworkUnreachable();
    // Lets the next tap pass the guard in loadWallData.
    m_isRequesting = false;
}

void AWTableViewController::back()
{
    // Recorded before the pop, which may release this page.
    if (dataModelManager)
        dataModelManager->reportActivity(2);
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}
