// The in-app web browser reached from the main screen: 资讯, then a card of the information page,
// over a local content server; its bar's buttons, a second visit and a visit with the server down.
#include "InformationSteps.h"
#include "MainScreenStage.h"
#include "info/QKHistoryViewController.h"
#include "info/TabTable.h"
#include "info/WebBrowserViewController.h"
#include "pages/Subsystems.h"
#include "pages/arguments/MJTableViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

using namespace mainscreen;

namespace {

qk::Image bluePicture()
{
    return qk::Image::render({ 60, 40 }, 1, [](qk::GraphicsContext& context) {
        context.setFillColor(qk::Color::blue());
        context.fillRect({ 0, 0, 60, 40 });
    });
}

struct BrowserRun {
    explicit BrowserRun(qk::DeviceClass device)
        : stage({ .device = device, .dateTime = "2024-06-11 10:00:00", .before = [] { followCards(); } })
    {
        registerInfoPages();
        registerStandIn<MJTableViewControllerArguments>(
            "MJTableViewController", [this](const Opened& page) { stage.opened.push_back(page); });
        auto& server = stage.server;
        server.addFile("news/1.html",
            "<html><head><title>样例新闻</title></head><body><h1>样例新闻：城市公园开放</h1>"
            "<p>这是一条样例新闻的正文，用来检查浏览器能否显示本地内容服务器上的页面。</p>"
            "<p><a href=\"2.html\">下一条新闻</a></p></body></html>");
        server.addFile("news/2.html", "<title>第二条</title><p>第二条样例新闻。</p>");
        server.addFile("news/1.png", bluePicture().encodePNG());
        server.addFile("movie/view.shtml", "<title>样例电影1</title><p>电影简介。</p>");
        server.addFile("hot/热点.html", "<title>样例热点</title><p>热点新闻的正文。</p>");
        // The news partner's feed with one item, so the card shows that one.
        server.addFile("outside/news/zaker/daily_hot_telecom.php",
            R"({"data":{"list":[{"title":"样例新闻：城市公园开放","url":")" + server.url("/news/1.html")
                + R"(","content":"<p>这是一条样例新闻的正文。</p>","thumbnail_pic_s":")" + server.url("/news/1.png")
                + R"("}]}})");
        server.server().record(500);
        qk::ServiceURLs::setBase(qk::Service::Partners, server.url("/movie"));
        qk::ServiceURLs::setBase(qk::Service::News, server.url("/outside/news"));
    }
    ~BrowserRun() { qk::ServiceURLs::reset(); }

    // The default cards and the movie card, whose list comes from its cache.
    static void followCards()
    {
        TabTable::selectTabForArray();
        mainscreen::writeMovieCard([](int) { return std::string(); });
        // Hot news whose first item lies under a Chinese file name, which its opener percent-escapes.
        qk::Plist hot = qk::Plist::dictionary();
        hot.set("hotNewsJson",
            R"([{"title":"样例热点","url":")" + qk::ServiceURLs::url(qk::Service::Content, "hot/热点.html") + "\"}]");
        hot.writeFile(qk::files::join(qk::Sandbox::documents(), "HotNewsList.plist"), qk::Plist::Atomically::Yes);
    }

    qk::ViewController* top() { return stage.app->navigation->topViewController(); }
    WebBrowserViewController* browser() { return dynamic_cast<WebBrowserViewController*>(top()); }
    void settle() { settleNetwork(stage); }
    QKHistoryViewController* openInformation()
    {
        if (!stage.harness->tap("btntianqi"))
            return nullptr;
        settle();
        return dynamic_cast<QKHistoryViewController*>(top());
    }
    bool tapInCard(QKHistoryViewController& information, const std::string& id, const std::string& control)
    {
        return mainscreen::tapInCard(stage, information, id, control);
    }
    std::string screenshot(const std::string& what)
    {
        auto bounds = qk::Screen::main().bounds();
        return stage.harness->saveScreenshot(
            "browser-" + what + "-" + std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height())));
    }

    MainScreenStage stage;
};

TEST(WebBrowserFlow, TheNewsCardOpensTheArticleToReadShareAndGoOn)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        BrowserRun run(device);
        ASSERT_TRUE(run.stage.launch());
        auto* information = run.openInformation();
        ASSERT_TRUE(information);
        ASSERT_TRUE(run.tapInCard(*information, "4", "newsInfoDescription"));
        auto* browser = run.browser();
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->turnFlag(), 1);
        EXPECT_EQ(browser->newsWebView->title(), "样例新闻");
        EXPECT_FALSE(browser->activityIndicator->isAnimating());
        EXPECT_TRUE(browser->activityIndicator->isHidden());
        EXPECT_FALSE(browser->shuanxinButton->isHidden());
        run.screenshot("news");

        // A link in the article opens in the browser, whose web view walks its history.
        auto& blocks = browser->newsWebView->document().blocks();
        ASSERT_GE(blocks.size(), 3u);
        qk::Rect link = browser->newsWebView->convertRectTo(blocks[2].frame, nullptr);
        run.stage.harness->tap({ link.x() + 20, link.midY() });
        run.settle();
        EXPECT_EQ(browser->newsWebView->title(), "第二条");
        browser->newsWebView->goBack();
        run.settle();
        EXPECT_EQ(browser->newsWebView->title(), "样例新闻");
        browser->newsWebView->goForward();
        run.settle();
        EXPECT_EQ(browser->newsWebView->title(), "第二条");

        // Share: the news picture goes to Documents and, with title and address, to the outbox.
        ASSERT_TRUE(run.stage.harness->tap("shuanxinButton"));
        run.settle();
        auto text = qk::files::read(qk::files::join(qk::Outbox::folder(), "share-1.txt"));
        ASSERT_TRUE(text);
        EXPECT_EQ(*text, "样例新闻：城市公园开放 " + run.stage.server.url("/news/1.html"));
        auto picture = qk::Image::fromFile(qk::files::join(qk::Outbox::folder(), "share-1.png"));
        EXPECT_EQ(picture.size(), (qk::Size { 60, 40 }));
        EXPECT_TRUE(qk::files::exists(qk::files::join(qk::Sandbox::documents(), "share分享.png")));

        // "More" pushes the news list over the browser; back there returns to the browser.
        ASSERT_TRUE(run.stage.harness->tap("xiazaiZakerButton"));
        run.settle();
        ASSERT_FALSE(run.stage.opened.empty());
        EXPECT_EQ(run.stage.opened.back().page, "MJTableViewController");
        auto& stack = run.stage.app->navigation->viewControllers();
        ASSERT_EQ(stack.size(), 4u);
        EXPECT_EQ(stack[2].get(), browser);
        run.stage.app->navigation->popViewController(qk::Animated::No);
        run.stage.harness->advance(1);

        // Back leaves the browser; a second visit loads the article again.
        ASSERT_TRUE(run.stage.harness->tap("fanhuiButton"));
        run.settle();
        EXPECT_EQ(run.top(), information);
        ASSERT_TRUE(run.tapInCard(*information, "4", "newsInfoDescription"));
        ASSERT_TRUE(run.browser());
        EXPECT_EQ(run.browser()->newsWebView->title(), "样例新闻");

        // A swipe to the right leaves it too.
        auto bounds = qk::Screen::main().bounds();
        run.stage.harness->swipe({ 40, bounds.height() / 2 }, { 260, bounds.height() / 2 });
        run.settle();
        EXPECT_EQ(run.top(), information);
    }
}

TEST(WebBrowserFlow, MoviesAndHotNewsOpenWithTheirOwnButtons)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        BrowserRun run(device);
        ASSERT_TRUE(run.stage.launch());
        auto* information = run.openInformation();
        ASSERT_TRUE(information);

        // A movie: no share button, and "more" stays.
        ASSERT_TRUE(run.tapInCard(*information, "7", "filmButton1"));
        auto* browser = run.browser();
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->turnFlag(), 0);
        EXPECT_EQ(browser->newsTitle(), "样例电影1");
        EXPECT_EQ(browser->newsWebView->title(), "样例电影1");
        EXPECT_TRUE(browser->shuanxinButton->isHidden());
        run.screenshot("movie");
        ASSERT_TRUE(run.stage.harness->tap("xiazaiZakerButton"));
        run.settle();
        EXPECT_EQ(run.browser(), browser);
        ASSERT_TRUE(run.stage.harness->tap("fanhuiButton"));
        run.settle();
        EXPECT_EQ(run.top(), information);

        // A hot-news item: its address loads as escaped, with share, and "more" goes back.
        ASSERT_TRUE(run.tapInCard(*information, "8", "hotAction1"));
        browser = run.browser();
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->turnFlag(), 3);
        EXPECT_EQ(browser->urlString(), run.stage.server.url("/hot/%E7%83%AD%E7%82%B9.html"));
        EXPECT_EQ(browser->newsWebView->title(), "样例热点");
        EXPECT_FALSE(browser->shuanxinButton->isHidden());
        run.screenshot("hot-news");
        // Without a title the share is a blank and the address, with the application's icon.
        ASSERT_TRUE(run.stage.harness->tap("shuanxinButton"));
        run.settle();
        EXPECT_EQ(qk::files::read(qk::files::join(qk::Outbox::folder(), "share-1.txt")), " " + browser->urlString());
        EXPECT_EQ(qk::files::read(qk::files::join(qk::Outbox::folder(), "share-1.png")),
            qk::files::read(qk::Sandbox::pathForResource("iTunesArtwork", "png")));
        ASSERT_TRUE(run.stage.harness->tap("xiazaiZakerButton"));
        run.settle();
        EXPECT_EQ(run.top(), information);
    }
}

// The same road as a headless script: 资讯, the news row, the browser, share, back and the
// article again.
TEST(WebBrowserFlow, AHeadlessScriptReadsAndSharesTheNews)
{
    BrowserRun run(qk::DeviceClass::Phone4);
    std::ostringstream out;
    std::istringstream script("launch\nadvance 1\ntap btntianqi\nadvance 2\n"
                              "tap newsInfoDescription\nadvance 2\ndump\n"
                              "tap shuanxinButton\nadvance 1\n"
                              "tap fanhuiButton\nadvance 1\ndump\n"
                              "tap newsInfoDescription\nadvance 2\ndump\n"
                              "tap fanhuiButton\nadvance 1\n");
    ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
    std::string dump = out.str();
    auto first = dump.find("title=\"样例新闻\"");
    ASSERT_NE(first, std::string::npos) << dump;
    EXPECT_NE(dump.find("title=\"样例新闻\"", first + 1), std::string::npos) << "the second visit";
    EXPECT_EQ(qk::files::read(qk::files::join(qk::Outbox::folder(), "share-1.txt")),
        "样例新闻：城市公园开放 " + run.stage.server.url("/news/1.html"));
    EXPECT_TRUE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.png")));
    EXPECT_TRUE(dynamic_cast<QKHistoryViewController*>(run.top()));
}

TEST(WebBrowserFlow, WithTheServerDownThePageSaysWhyAndNothingIsShared)
{
    BrowserRun run(qk::DeviceClass::Phone4);
    ASSERT_TRUE(run.stage.launch());
    auto* information = run.openInformation();
    ASSERT_TRUE(information);
    run.stage.harness->swipe({ 40, 300 }, { 260, 300 });
    run.settle();
    // A second visit with nothing answering: the news card comes from its cache.
    run.stage.server.server().stop();
    information = run.openInformation();
    ASSERT_TRUE(information);
    ASSERT_TRUE(run.tapInCard(*information, "4", "newsInfoDescription"));
    auto* browser = run.browser();
    ASSERT_TRUE(browser);
    EXPECT_FALSE(browser->activityIndicator->isAnimating());
    EXPECT_EQ(browser->newsWebView->title(), "");
    // Not a blank page: it says why, and offers to try again.
    EXPECT_FALSE(browser->loadFailedView->isHidden());
    EXPECT_EQ(browser->loadFailedLabel->text(), "页面暂时无法加载");
    EXPECT_FALSE(browser->retryButton->isHidden());
    run.screenshot("server-down");

    ASSERT_TRUE(run.stage.harness->tap("shuanxinButton"));
    run.settle();
    EXPECT_TRUE(qk::Outbox::openedURLs().empty());
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.txt")));
    EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Sandbox::documents(), "share分享.png")));
    ASSERT_TRUE(run.stage.harness->tap("fanhuiButton"));
    run.settle();
    EXPECT_EQ(run.top(), information);
}

// A page the server refuses says so; trying again once it is there shows it. Links of schemes a
// feed should not open here are not opened anywhere; a phone number goes to the phone.
TEST(WebBrowserFlow, AFailedPageCanBeTriedAgainAndOnlyWebLinksOpen)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        BrowserRun run(device);
        ASSERT_TRUE(run.stage.launch());
        auto* information = run.openInformation();
        ASSERT_TRUE(information);
        run.stage.server.setFixture("/news/1.html", { 404, "Not Found", "text/html" });
        ASSERT_TRUE(run.tapInCard(*information, "4", "newsInfoDescription"));
        run.settle();
        auto* browser = run.browser();
        ASSERT_TRUE(browser);
        EXPECT_FALSE(browser->loadFailedView->isHidden());
        EXPECT_EQ(browser->loadFailedLabel->text(), "页面暂时无法加载");
        run.screenshot("failed");

        run.stage.server.server().removeFixture("/news/1.html");
        ASSERT_TRUE(run.stage.harness->tap("retry"));
        run.settle();
        EXPECT_TRUE(browser->loadFailedView->isHidden());
        EXPECT_EQ(browser->newsWebView->title(), "样例新闻");

        const std::string article = browser->newsWebView->url();
        for (const char* link : { "javascript:alert(1)", "file:///etc/passwd", "JavaScript:alert(2)", "sms:10086" }) {
            browser->newsWebView->loadRequest(link);
            run.settle();
            EXPECT_EQ(browser->newsWebView->url(), article) << link;
            EXPECT_TRUE(browser->loadFailedView->isHidden()) << link;
        }
        EXPECT_TRUE(qk::Outbox::openedURLs().empty());
        auto log = run.stage.m_sandbox.logLines();
        EXPECT_NE(std::find_if(log.begin(), log.end(),
                      [](const std::string& line) {
                          return line.find("browser: not opening javascript:alert(1)") != std::string::npos;
                      }),
            log.end());
        browser->newsWebView->loadRequest("tel:10086");
        run.settle();
        EXPECT_EQ(qk::Outbox::openedURLs(), std::vector<std::string> { "tel:10086" });
        EXPECT_EQ(browser->newsWebView->url(), article);
    }
}

// A feed item that is only a phone number or a mail address goes to the phone or the mail page,
// and the browser it opened closes again instead of standing empty.
TEST(WebBrowserFlow, APhoneOrMailLinkLeavesNoEmptyPage)
{
    for (const std::string link : { "tel:10086", "mailto:reader@example.com" }) {
        BrowserRun run(qk::DeviceClass::Phone47);
        auto& server = run.stage.server;
        server.addFile("outside/news/zaker/daily_hot_telecom.php",
            R"({"data":{"list":[{"title":"样例新闻：城市公园开放","url":")" + link
                + R"(","content":"<p>这是一条样例新闻的正文。</p>","thumbnail_pic_s":")" + server.url("/news/1.png")
                + R"("}]}})");
        ASSERT_TRUE(run.stage.launch());
        auto* information = run.openInformation();
        ASSERT_TRUE(information);
        ASSERT_TRUE(run.tapInCard(*information, "4", "newsInfoDescription"));
        run.settle();
        run.stage.harness->advance(1);
        EXPECT_EQ(qk::Outbox::openedURLs(), std::vector<std::string> { link });
        EXPECT_EQ(run.top(), information) << link;
    }
}

} // namespace
