// The in-app web browser: what a packed page string opens, and the bar's buttons per opener.
#include "info/WebBrowserViewController.h"
#include "pages/NewsListOpening.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "pages/arguments/WebBrowserViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "testing/AppHarness.h"
#include "testing/LocalContentServer.h"
#include "testing/PageHost.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

using Page = WebBrowserViewController::Page;

TEST(WebBrowserPage, APackedStringOpensItsAddressTitleAndPicture)
{
    struct Case {
        const char* packed;
        Page page;
    } cases[] = {
        // News form first, whatever follows it.
        { "A&|&B$*$C#*#D", { "A", "B$*$C#*#D", "arg" } },
        { "http://n/1&|&标题", { "http://n/1", "标题", "arg" } },
        { "A&|&", { "A", "", "arg" } },
        // Picture form: address, picture, title.
        { "http://r/1$*$http://r/1.png#*#番茄炒蛋", { "http://r/1", "番茄炒蛋", "http://r/1.png" } },
        { "A$*$#*#T", { "A", "T", "" } },
        { "A$*$P#*#T#*#U", { "A", "T#*#U", "P" } },
        // Anything else is a bare address.
        { "A$*$B", { "A$*$B", "", "arg" } },
        { "A#*#B", { "A#*#B", "", "arg" } },
        { "A#*#T$*$P", { "A#*#T$*$P", "", "arg" } }, // "#*#" before "$*$": no picture form
        { "http://h/%E7%83%AD", { "http://h/%E7%83%AD", "", "arg" } },
        { "", { "", "", "arg" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebBrowserViewController::unpack(c.packed, "arg"), c.page) << c.packed;
}

// An information page stand-in: it offers the news list.
class NewsListOpener : public qk::ViewController, public NewsListOpening {
public:
    void DoNewsList() override
    {
        ++asked;
        auto page = std::make_shared<qk::ViewController>();
        navigationController()->pushViewController(page, qk::Animated::No);
    }
    int asked = 0;
};

class InformationHost : public qk::testing::PageHost {
public:
    bool didFinishLaunching(qk::Application& application) override
    {
        PageHost::didFinishLaunching(application);
        information = std::make_shared<NewsListOpener>();
        navigation->pushViewController(information, qk::Animated::No);
        return true;
    }
    std::shared_ptr<NewsListOpener> information;
};

struct BrowserStage {
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    InformationHost* host = nullptr;
    qk::testing::AppHarness harness;

    explicit BrowserStage(qk::DeviceClass device = qk::DeviceClass::Phone4)
        : harness(
            [this] {
                auto made = std::make_unique<InformationHost>();
                host = made.get();
                return made;
            },
            { .device = device })
    {
        registerInfoPages();
        harness.launch();
    }
    ~BrowserStage() { PageRegistry::forgetAll(); }

    WebBrowserViewController* open(int turnFlag, const std::string& packed = "http://127.0.0.1:1/a&|&标题")
    {
        WebBrowserViewControllerArguments arguments;
        arguments.url = packed;
        arguments.imageUrl = "";
        arguments.turnFlag = turnFlag;
        auto page = PageRegistry::make("WebBrowserViewController", *host->information, arguments);
        host->navigation->pushViewController(page, qk::Animated::No);
        harness.advance(1);
        return dynamic_cast<WebBrowserViewController*>(host->navigation->topViewController());
    }
    qk::ViewController* top() { return host->navigation->topViewController(); }
};

// The share's picture is asked for through the page's queue, so the clock sees it in flight: the
// share follows its answer, and a page closed before the answer shares nothing.
TEST(WebBrowserPage, TheSharePictureIsARequestInFlightThatDiesWithThePage)
{
    for (bool closed : { false, true }) {
        SCOPED_TRACE(closed);
        BrowserStage stage;
        qk::testing::LocalContentServer server;
        server.addFile("/a.html", "<title>标题</title><p>正文</p>");
        server.addFile("/p.png", qk::Image::render({ 20, 10 }, 1, [](qk::GraphicsContext&) {}).encodePNG());
        auto* browser = stage.open(1, server.url("/a.html") + "$*$" + server.url("/p.png") + "#*#标题");
        ASSERT_TRUE(browser);
        browser->reloadDidPush();
        EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 1u);
        EXPECT_FALSE(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.txt")));
        if (closed) {
            stage.host->navigation->popViewController(qk::Animated::No);
            EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 0u);
        }
        stage.harness.advance(30);
        EXPECT_EQ(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.txt")), !closed);
        EXPECT_EQ(qk::files::exists(qk::files::join(qk::Outbox::folder(), "share-1.png")), !closed);
    }
}

TEST(WebBrowserPage, EachOpenerGetsItsShareAndMoreButtons)
{
    struct Case {
        int turnFlag;
        bool shareShown;
        enum { Nothing, NewsList, Back } more;
    } cases[] = {
        { 0, false, Case::Nothing },
        { 1, true, Case::NewsList },
        { 2, true, Case::Back },
        { 3, true, Case::Back },
    };
    for (const auto& c : cases) {
        BrowserStage stage;
        auto* browser = stage.open(c.turnFlag);
        ASSERT_TRUE(browser) << c.turnFlag;
        EXPECT_EQ(browser->shuanxinButton->isHidden(), !c.shareShown) << c.turnFlag;
        ASSERT_TRUE(stage.harness.tap("xiazaiZakerButton"));
        stage.harness.advance(1);
        switch (c.more) {
        case Case::Nothing:
            EXPECT_EQ(stage.top(), browser);
            break;
        case Case::NewsList:
            // The news list goes on top of the browser, which stays where it is.
            EXPECT_EQ(stage.host->information->asked, 1);
            ASSERT_EQ(stage.host->navigation->viewControllers().size(), 4u);
            EXPECT_EQ(stage.host->navigation->viewControllers()[2].get(), browser);
            break;
        case Case::Back:
            EXPECT_EQ(stage.top(), stage.host->information.get());
            break;
        }
    }
}

// Web view above, bar at the bottom, the buttons inside the bar on every screen class.
TEST(WebBrowserPage, TheBarSitsAtTheBottomOfEveryScreenClass)
{
    for (auto device :
        { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        BrowserStage stage(device);
        auto* browser = stage.open(2);
        ASSERT_TRUE(browser);
        qk::Rect screen = qk::Screen::main().bounds();
        std::string size = std::to_string(int(screen.width())) + "x" + std::to_string(int(screen.height()));
        qk::Rect web = browser->newsWebView->frame();
        qk::Rect bar = browser->zixunxiamianImageview->frame();
        EXPECT_EQ(web.y(), 20) << size;
        EXPECT_EQ(web.width(), screen.width()) << size;
        // The web view runs on under the bar, and its page scrolls clear of it.
        EXPECT_EQ(web.maxY() - browser->newsWebView->contentInset().bottom, bar.y()) << size;
        EXPECT_GE(bar.maxY(), screen.height()) << size;
        EXPECT_FALSE(browser->statusLabel->isHidden());
        for (const auto& button : { browser->shuanxinButton, browser->fanhuiButton, browser->xiazaiZakerButton }) {
            qk::Rect frame = button->frame();
            EXPECT_GE(frame.y(), bar.y()) << size << " " << button->name();
            EXPECT_LE(frame.maxY(), screen.height()) << size << " " << button->name();
            EXPECT_GE(frame.x(), 0) << size << " " << button->name();
            EXPECT_LE(frame.maxX(), screen.width()) << size << " " << button->name();
        }
        EXPECT_FALSE(browser->shuanxinButton->frame().intersects(browser->fanhuiButton->frame()));
        EXPECT_FALSE(browser->shuanxinButton->frame().intersects(browser->xiazaiZakerButton->frame()));
        EXPECT_NEAR(browser->shuanxinButton->frame().midX(), screen.width() / 2, 1) << size;
        if (device == qk::DeviceClass::Phone4 || device == qk::DeviceClass::Phone55)
            stage.harness.saveScreenshot("browser-news-list-" + size);
    }
}

} // namespace
