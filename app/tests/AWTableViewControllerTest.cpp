#include "app/AWTableViewController.h"
#include "app/AWBannerScrollView.h"
#include "app/AWDataModelView.h"
#include "app/AWLoadingView.h"
#include "app/AWWallClient.h"
#include "app/WallPages.h"
#include "pages/arguments/AWTableViewControllerArguments.h"

#include "pages/PageRegistry.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/PageHost.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using qk::DeviceClass;

namespace {

// The screen the wall is pushed from, in a navigation controller without a bar, as on the phone.
using WallApp = qk::testing::PageHost;

std::string picture(const char* colour)
{
    auto fill = *qk::Color::fromHex(colour);
    return qk::Image::render({ 40, 40 }, 1, [&](qk::GraphicsContext& context) {
        context.setFillColor(fill);
        context.fillRect({ 0, 0, 40, 40 });
    }).encodePNG();
}

const char* listAnswer = R"({
    "control": {"showBanner": true, "timeoutInterval": 600000},
    "ads": [
        {"id": "app-1", "title": "示例应用一", "text": "第一条示例说明，只为看列表的样子。", "logo": "/apk/wall/logo1.png", "link": "http://127.0.0.1:9/app-1"},
        {"id": "app-2", "title": "示例应用二", "text": "第二条示例说明。", "logo": "/apk/wall/logo2.png"}
    ],
    "banners": [
        {"id": "banner-1", "picture": "/apk/wall/banner1.png"},
        {"id": "banner-2", "picture": "/apk/wall/banner2.png"},
        {"id": "banner-3", "picture": "/apk/wall/banner3.png"}
    ]
})";

struct WallStage {
    explicit WallStage(DeviceClass device = DeviceClass::Phone4)
        : sandbox({ .bundle = qk::builtBundle() })
    {
        server.useAsContentServer();
        server.addFile("/apk/wall/logo1.png", picture("#e07a5f"));
        server.addFile("/apk/wall/logo2.png", picture("#3d85c6"));
        server.addFile("/apk/wall/banner1.png", picture("#81b29a"));
        server.addFile("/apk/wall/banner2.png", picture("#f2cc8f"));
        server.addFile("/apk/wall/banner3.png", picture("#9a81b2"));
        registerWallPages();
        qk::testing::AppHarness::Options options;
        options.device = device;
        harness = std::make_unique<qk::testing::AppHarness>([this] { return app; }, options);
        EXPECT_TRUE(harness->launch());
    }
    ~WallStage() { PageRegistry::forgetAll(); }

    void answer(std::string body, int status = 200)
    {
        server.setFixture(AWWallClient::listPath, { status, std::move(body), "application/json" });
    }
    // Without waiting the page is shown at once, before the list's answer can come.
    enum class Wait { No, Yes };
    AWTableViewController& open(Wait wait = Wait::Yes)
    {
        AWTableViewControllerArguments arguments;
        arguments.ruKouFlag = "2";
        auto page = PageRegistry::make("AWTableViewController", *app->opener, arguments);
        app->navigation->pushViewController(page, wait == Wait::Yes ? qk::Animated::Yes : qk::Animated::No);
        if (wait == Wait::Yes)
            harness->advance(1);
        return *std::dynamic_pointer_cast<AWTableViewController>(page);
    }
    bool waitForAnswer(AWTableViewController& page)
    {
        bool answered = qk::testing::pumpUntil([&] { return !page.isRequesting(); });
        harness->advance(0.1);
        return answered;
    }
    // Pictures come on worker threads; wait for them before a screenshot.
    void waitForPictures()
    {
        qk::testing::pumpUntil([] { return false; }, std::chrono::milliseconds(300));
    }
    std::vector<std::string> reports(std::string_view prefix) const
    {
        std::vector<std::string> found;
        for (auto& line : AWWallClient::recordedReports()) {
            if (line.starts_with(prefix))
                found.push_back(line);
        }
        return found;
    }

    qk::SandboxGuard sandbox;
    qk::testing::LocalContentServer server;
    std::shared_ptr<WallApp> app = std::make_shared<WallApp>();
    std::unique_ptr<qk::testing::AppHarness> harness;
};

} // namespace

TEST(AWTableViewController, ShowsLoadingThenTheList)
{
    WallStage stage;
    stage.answer(listAnswer);
    auto& page = stage.open(WallStage::Wait::No);
    EXPECT_TRUE(page.isRequesting());
    ASSERT_TRUE(page.loadingView->loadingLabel);
    EXPECT_FALSE(page.loadingView->isHidden());
    // Painted as it stands: the harness's screenshot would first wait for the answer.
    const char* build = std::getenv("QK_BUILD_DIR");
    auto folder
        = std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) / "test-output";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(stage.app->window->paint(2).writePNG((folder / "wall-loading.png").string()));
    ASSERT_TRUE(stage.waitForAnswer(page));
    EXPECT_TRUE(page.loadingView->isHidden());
    EXPECT_EQ(page.allModelsView->tableView->numberOfRowsInSection(1), 2);
    EXPECT_TRUE(page.allModelsView->hasBanner());
    stage.waitForPictures();
    stage.harness->advance(0.1);
    stage.harness->saveScreenshot("wall-list");
    // One activity report and one request per visit; the first row carries position 1.
    EXPECT_EQ(stage.reports("activity"), std::vector<std::string> { "activity 1" });
    EXPECT_EQ(page.allModelsView->dataModels()[0].position, 1);
    EXPECT_EQ(std::ranges::count_if(
                  stage.server.server().requests(), [](auto& asked) { return asked.path == AWWallClient::listPath; }),
        1);
}

TEST(AWTableViewController, FailedAndMalformedAnswersShowTheFailedState)
{
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool serverDown;
    };
    const Case cases[] = {
        { "wall-failed-server-down", 200, "", true },
        { "wall-failed-not-json", 200, "<html>busy</html>", false },
        { "wall-failed-missing-fields", 200, R"({"control": {}})", false },
        { "wall-failed-wrong-list", 200, R"({"control": {}, "ads": {"id": "app-1"}})", false },
        { "wall-failed-status", 500, listAnswer, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WallStage stage;
        if (c.serverDown)
            qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
        else
            stage.answer(c.body, c.status);
        auto& page = stage.open();
        ASSERT_TRUE(stage.waitForAnswer(page));
        ASSERT_TRUE(page.loadingView->unreachableLabel);
        EXPECT_FALSE(page.loadingView->isHidden());
        EXPECT_FALSE(page.loadingView->loadingIndicator);
        EXPECT_EQ(page.allModelsView->tableView->numberOfRowsInSection(1), 0);
        stage.harness->saveScreenshot(c.name);
        if (c.serverDown)
            continue;
        // A tap on the failed state asks again; a good answer then shows the list.
        stage.answer(listAnswer);
        ASSERT_TRUE(stage.harness->tap("reloadingLabel"));
        ASSERT_TRUE(stage.waitForAnswer(page));
        EXPECT_TRUE(page.loadingView->isHidden());
        EXPECT_EQ(page.allModelsView->tableView->numberOfRowsInSection(1), 2);
    }
}

TEST(AWTableViewController, TapsOnABannerAndARowAreClicksOfTheirEntries)
{
    WallStage stage;
    stage.answer(listAnswer);
    auto& page = stage.open();
    ASSERT_TRUE(stage.waitForAnswer(page));
    ASSERT_TRUE(stage.harness->tap("bannerPage0"));
    ASSERT_TRUE(stage.harness->tap("appRow1"));
    ASSERT_TRUE(stage.harness->tap("appRow0"));
    EXPECT_EQ(stage.reports("click"),
        (std::vector<std::string> {
            "click banner-1 kind 1 position 0", "click app-2 kind 2 position 2", "click app-1 kind 2 position 1" }));
    stage.harness->advance(1);
    EXPECT_EQ(stage.app->navigation->topViewController(), &page);
}

TEST(AWTableViewController, CarouselTurnsOnTheClockAndHoldsWhileDragged)
{
    WallStage stage;
    stage.answer(listAnswer);
    auto& page = stage.open();
    ASSERT_TRUE(stage.waitForAnswer(page));
    auto* carousel = stage.harness->find<AWBannerScrollView>("bannerScrollView");
    ASSERT_TRUE(carousel);
    EXPECT_EQ(carousel->interval(), 5);
    std::vector<int> shown;
    for (int turn = 0; turn < 4; ++turn) {
        stage.harness->advance(5);
        shown.push_back(carousel->currentIndex());
    }
    EXPECT_EQ(shown, (std::vector<int> { 1, 2, 0, 1 }));
    auto impressions = stage.reports("impression banner");
    ASSERT_GE(impressions.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(impressions.end() - 4, impressions.end()),
        (std::vector<std::string> {
            "impression banner-2", "impression banner-3", "impression banner-1", "impression banner-2" }));

    // A finger held on the carousel: no turn, however long; after it lets go the turns go on.
    qk::Rect frame = carousel->scrollView()->frame();
    qk::Point centre = carousel->convertPointTo({ frame.width() / 2, frame.height() / 2 }, nullptr);
    stage.harness->touch(qk::TouchPhase::Began, centre);
    stage.harness->touch(qk::TouchPhase::Moved, { centre.x - 30, centre.y });
    int held = carousel->currentIndex();
    stage.harness->advance(12);
    EXPECT_EQ(carousel->currentIndex(), held);
    stage.harness->saveScreenshot("wall-carousel-dragged");
    stage.harness->touch(qk::TouchPhase::Moved, { centre.x, centre.y });
    stage.harness->touch(qk::TouchPhase::Ended, { centre.x, centre.y });
    stage.harness->advance(1);
    int rest = carousel->currentIndex();
    stage.harness->advance(5);
    EXPECT_NE(carousel->currentIndex(), rest);
}

TEST(AWTableViewController, ClosingThePageStopsTheCarousel)
{
    WallStage stage;
    stage.answer(listAnswer);
    std::weak_ptr<qk::View> carouselLife;
    {
        auto& page = stage.open();
        ASSERT_TRUE(stage.waitForAnswer(page));
        auto* carousel = stage.harness->find<AWBannerScrollView>("bannerScrollView");
        ASSERT_TRUE(carousel);
        carouselLife = carousel->weak_from_this();
        ASSERT_TRUE(stage.harness->tap("backbutton1"));
        stage.harness->advance(1);
    }
    EXPECT_EQ(stage.reports("activity"), (std::vector<std::string> { "activity 1", "activity 2" }));
    EXPECT_EQ(stage.app->navigation->topViewController(), stage.app->opener.get());
    auto before = stage.reports("impression").size();
    stage.harness->advance(30);
    EXPECT_EQ(stage.reports("impression").size(), before);
    EXPECT_TRUE(carouselLife.expired());
}

TEST(AWBannerScrollView, TimerStopsWhenRemovedAndStartsAgainWhenPlaced)
{
    WallStage stage;
    struct Counter : AWBannerScrollVewDelegate {
        std::optional<int> numberOfOptionsInScrollView(AWBannerScrollView&) override { return 1; }
        bool scrollViewCustomizeCell(AWBannerScrollView&, AWBannerCell&, int) override { return true; }
        void scrollViewDidScrollToIndex(AWBannerScrollView&, int index) override { shown.push_back(index); }
        std::vector<int> shown;
    } counter;
    auto carousel = AWBannerScrollView::initWithFrame({ 0, 0, 320, 100 });
    carousel->setDelegate(&counter);
    stage.app->opener->view()->addSubview(carousel);
    stage.harness->advance(2.6);
    // One banner: it is reported on building and again at every turn.
    EXPECT_EQ(counter.shown, (std::vector<int> { 0, 0 }));
    carousel->removeFromSuperview();
    EXPECT_FALSE(carousel->hasTimer());
    stage.harness->advance(10);
    EXPECT_EQ(counter.shown.size(), 2u);
    stage.app->opener->view()->addSubview(carousel);
    stage.harness->advance(2.6);
    EXPECT_EQ(counter.shown.size(), 4u); // built again, then one turn
    carousel->setDelegate(nullptr);
}

TEST(AWLoadingView, EachStateClearsTheOther)
{
    WallStage stage;
    struct Reloads : AWLoadingViewDelegate {
        void reloadData() override { ++count; }
        int count = 0;
    } reloads;
    auto view = AWLoadingView::initWithFrame({ 0, 60, 320, 480 });
    view->setDelegate(&reloads);
    stage.app->opener->view()->addSubview(view);
    stage.harness->tap(qk::Point { 160, 300 });
    EXPECT_EQ(reloads.count, 0); // no tap answered before the first failure
    view->showDataLoading();
    view->showNetworkUnreachable();
    EXPECT_FALSE(view->loadingIndicator);
    EXPECT_FALSE(view->loadingLabel);
    stage.harness->tap(qk::Point { 160, 300 });
    EXPECT_EQ(reloads.count, 1);
    view->showDataLoading();
    EXPECT_FALSE(view->unreachableLabel);
    EXPECT_FALSE(view->reloadingLabel);
    EXPECT_TRUE(view->loadingIndicator->isAnimating());
    view->setDelegate(nullptr);
}

// The main screen keeps one wall made with the ids and never shows it: it asks for nothing.
TEST(AWTableViewController, AWallMadeWithItsIdsWaitsUntilPresented)
{
    WallStage stage;
    stage.answer(listAnswer);
    AWTableViewControllerArguments arguments;
    arguments.publisherId = AWTableViewController::kPublisherId;
    arguments.placementId = AWTableViewController::kPlacementId;
    auto made = PageRegistry::make("AWTableViewController", *stage.app->opener, arguments);
    auto* page = dynamic_cast<AWTableViewController*>(made.get());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->dataModelManager);
    EXPECT_EQ(page->dataModelManager->placementId(), "8kPw3RvXbJmGtQehS-oK7vuy");
    EXPECT_TRUE(page->allModelsView);
    stage.harness->advance(5);
    EXPECT_FALSE(page->isRequesting());
    EXPECT_TRUE(AWWallClient::recordedReports().empty());
    EXPECT_TRUE(std::ranges::none_of(
        stage.server.server().requests(), [](auto& asked) { return asked.path == AWWallClient::listPath; }));
}
