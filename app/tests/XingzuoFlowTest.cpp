// The star-sign hub reached from the tools page, its character, pairing and best-match pages,
// and the hub opened by an information page whose star-sign card it rewrites when it is left.
#include "MainScreenStage.h"
#include "fortune/QKXingxuopeiduineirongViewController.h"
#include "fortune/QKXingzuosupeiViewController.h"
#include "fortune/QKXingzuotanmiViewController.h"
#include "fortune/QKXingzuoxinggeViewController.h"
#include "fortune/QKXingzuozuijiaViewController.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "pages/XingzuoCardRefresh.h"
#include "pages/arguments/QKXingzuotanmiViewControllerArguments.h"
#include "pages/arguments/QKXingzuoxinggeViewControllerArguments.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace mainscreen;

namespace {

std::string dayFile(const std::string& fortune, const std::string& love, int work, int money, const char* color)
{
    return "[\r\n\t{\"fortune\":" + fortune + ",\"love\":" + love + ",\"work\":" + std::to_string(work)
        + ",\"money\":" + std::to_string(money) + ",\"color\":\"" + color
        + "\",\"number\":\"7\",\"helth\":\"80\",\"xz\":\"狮子座\",\n\"result_zongj\":\"平稳的一天。\"}]";
}

struct XingzuoRun {
    explicit XingzuoRun(MainScreenStage::Options options = {})
        : stage(std::move(options))
    {
        registerToolsPages();
        registerFortunePages();
        stage.server.addFile("/Constellation/aries/1.txt", dayFile("5", "\"0\"", 3, 1, "红色"));
        stage.server.addFile("/Constellation/pisces/1.txt", dayFile("100000", "2", 1, 0, "蓝色"));
        stage.server.addFile("/Constellation/pisces/2.txt", dayFile("1", "1", 1, 1, "白色"));
        stage.server.addFile("/Constellation/scorpio/1.txt", dayFile("2", "2", 2, 2, "黑色"));
        stage.server.server().record(100);
    }
    // The hub from launch: 设置, then entry 113 of the tools page.
    QKXingzuotanmiViewController* openHub()
    {
        if (!stage.launch() || !tap("btnshezhi") || !tap("entry113"))
            return nullptr;
        settle();
        return hub();
    }
    // A tap at the centre of a view, where a finger would land.
    void tapView(qk::View& view)
    {
        stage.harness->tap(view.convertPointTo(view.bounds().center(), nullptr));
        stage.harness->advance(1);
    }
    // Opens a page's sign chooser by its title button, turns the wheel and presses OK.
    bool chooseSign(XingzuoViews::Chooser& chooser, const std::string& opener, int row)
    {
        if (!tap(opener) || !chooser.selectdatePickerview)
            return false;
        chooser.selectdatePickerview->selectRow(row, 0);
        tapView(*chooser.selectdateToolbar->items().back()->button());
        return chooser.selectdatePickerview->isHidden();
    }
    std::string storedSign()
    {
        return qk::Plist::readFile(qk::files::join(qk::Sandbox::documents(), "myXinZuo.plist"))
            .get("myXinZuo")
            .string();
    }
    static bool shows(const std::shared_ptr<qk::ViewController>& page)
    {
        return page && page->isViewLoaded() && !page->view()->isHidden();
    }
    bool tap(const std::string& name)
    {
        bool tapped = stage.harness->tap(name);
        stage.harness->advance(1);
        return tapped;
    }
    qk::ViewController* top() { return stage.app->navigation->topViewController(); }
    QKXingzuotanmiViewController* hub() { return dynamic_cast<QKXingzuotanmiViewController*>(top()); }
    bool asked(const std::string& path)
    {
        for (const auto& request : stage.server.server().requests())
            if (request.path == path)
                return true;
        return false;
    }
    void settle()
    {
        stage.waitFor([&] { return qk::HTTPClient::shared().requestsInFlight() == 0; });
        stage.harness->advance(1);
    }

    MainScreenStage stage;
};

std::vector<int> stars(QKXingzuotanmiViewController& hub)
{
    return { hub.starsShown(11), hub.starsShown(12), hub.starsShown(13), hub.starsShown(14) };
}

TEST(XingzuoFlow, FromTheToolsPageTheHubShowsAriesAndTheChooserStoresPisces)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        XingzuoRun run({ .device = device });
        ASSERT_TRUE(run.stage.launch());
        ASSERT_TRUE(run.tap("btnshezhi"));
        ASSERT_TRUE(run.tap("entry113"));
        auto* hub = run.hub();
        ASSERT_TRUE(hub);
        run.settle();
        EXPECT_TRUE(run.asked("/Constellation/aries/1.txt"));
        EXPECT_TRUE(run.asked("/Constellation/aries/2.txt"));
        EXPECT_EQ(hub->titleLabel->text(), "白羊座");
        EXPECT_EQ(stars(*hub), (std::vector<int> { 5, 0, 3, 1 }));
        EXPECT_EQ(hub->colorLabel->text(), "红色");
        auto bounds = qk::Screen::main().bounds();
        run.stage.harness->saveScreenshot(
            "xingzuo-hub-" + std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height())));

        // No tomorrow for aries: the alert, and today stays.
        ASSERT_TRUE(run.tap("tomorrowAction"));
        auto alerts = qk::AlertView::visibleAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0]->title(), "星座提示");
        EXPECT_EQ(alerts[0]->message(), "明日数据暂未更新，请稍后再试。");
        alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
        EXPECT_EQ(hub->buttonTag, 1);

        // The chooser: row 11 is 双鱼座, stored as "11"; a huge value still draws five stars.
        ASSERT_TRUE(run.chooseSign(hub->chooser, "showXingZuo", 11));
        run.settle();
        EXPECT_EQ(hub->titleLabel->text(), "双鱼座");
        EXPECT_TRUE(run.asked("/Constellation/pisces/1.txt"));
        EXPECT_EQ(stars(*hub), (std::vector<int> { 5, 2, 1, 0 }));
        auto stored = qk::Plist::readFile(qk::files::join(qk::Sandbox::documents(), "myXinZuo.plist"));
        EXPECT_EQ(stored.get("myXinZuo").string(), "11");
        EXPECT_EQ(stored.get("showFlag").string(), "1");
        ASSERT_TRUE(run.tap("tomorrowAction"));
        EXPECT_EQ(hub->buttonTag, 2);
        EXPECT_EQ(stars(*hub), (std::vector<int> { 1, 1, 1, 1 }));
        ASSERT_TRUE(run.tap("todayAction"));
        EXPECT_EQ(stars(*hub), (std::vector<int> { 5, 2, 1, 0 }));

        // Leaving from the tools page only pops.
        ASSERT_TRUE(run.tap("PressBackk"));
        EXPECT_FALSE(run.hub());
    }
}

TEST(XingzuoFlow, AnAnswerForASignNoLongerChosenIsDropped)
{
    XingzuoRun run({ .awaitNetwork = false });
    // Aries' answer comes late, after pisces was chosen and its own answer came.
    run.stage.server.setFixture("/Constellation/aries/1.txt",
        { .body = dayFile("5", "0", 3, 1, "红色"), .delay = std::chrono::milliseconds(300) });
    ASSERT_TRUE(run.stage.launch());
    ASSERT_TRUE(run.tap("btnshezhi"));
    ASSERT_TRUE(run.tap("entry113"));
    auto* hub = run.hub();
    ASSERT_TRUE(hub);
    ASSERT_TRUE(run.chooseSign(hub->chooser, "showXingZuo", 11));
    run.settle();
    EXPECT_TRUE(run.asked("/Constellation/aries/1.txt"));
    EXPECT_EQ(hub->titleLabel->text(), "双鱼座");
    EXPECT_EQ(hub->colorLabel->text(), "蓝色");
    EXPECT_EQ(stars(*hub), (std::vector<int> { 5, 2, 1, 0 }));
}

// An information page that hands over its card dictionary.
class InformationStandIn : public qk::ViewController, public XingzuoCardRefresh {
public:
    void reloadTableAfterXingzuo() override { ++reloads; }
    int reloads = 0;
};

TEST(XingzuoFlow, LeavingRewritesTheInformationPagesCardAndReloadsItsTable)
{
    struct Case {
        std::vector<std::string> card;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        { { "5", "0" }, { "5", "0", "5", "0", "3", "1", "红色", "7" } },
        { { "4", "0" }, { "4", "0" } },
    };
    for (const auto& c : cases) {
        XingzuoRun run;
        ASSERT_TRUE(run.stage.launch());
        auto information = std::make_shared<InformationStandIn>();
        run.stage.app->navigation->pushViewController(information, qk::Animated::No);
        auto cards = qk::Plist::dictionary();
        auto card = qk::Plist::array();
        for (const auto& item : c.card)
            card.append(qk::Plist(item));
        cards.set("5", card);
        auto page = PageRegistry::make(
            "QKXingzuotanmiViewController", *information, QKXingzuotanmiViewControllerArguments { cards });
        ASSERT_TRUE(page);
        run.stage.app->navigation->pushViewController(page, qk::Animated::Yes);
        run.settle();
        ASSERT_TRUE(run.tap("PressBackk"));
        EXPECT_EQ(run.top(), information.get());
        EXPECT_EQ(information->reloads, 1);
        std::vector<std::string> after;
        for (const auto& item : cards.get("5").items())
            after.push_back(item.string());
        EXPECT_EQ(after, c.after);
    }
}

// Leaving asks for the card's file through the hub's own queue, so the clock sees it in flight:
// the hub stays, untouchable, until the answer (or the time-out, on the clock) rewrites the card
// and leaves; a hub closed before the answer leaves nothing in flight and runs nothing.
TEST(XingzuoFlow, LeavingWaitsForTheCardsFileAndAHubClosedBeforeItRunsNothing)
{
    enum class Then { Answer, TimeOut, Close };
    for (auto then : { Then::Answer, Then::TimeOut, Then::Close }) {
        SCOPED_TRACE(int(then));
        XingzuoRun run({ .awaitNetwork = false });
        ASSERT_TRUE(run.stage.launch());
        auto& navigation = *run.stage.app->navigation;
        auto information = std::make_shared<InformationStandIn>();
        navigation.pushViewController(information, qk::Animated::No);
        auto cards = qk::Plist::dictionary();
        cards.set("5", qk::Plist::array({ qk::Plist("5"), qk::Plist("0") }));
        auto page = PageRegistry::make(
            "QKXingzuotanmiViewController", *information, QKXingzuotanmiViewControllerArguments { cards });
        ASSERT_TRUE(page);
        navigation.pushViewController(page, qk::Animated::No);
        run.settle();
        // The answer is held long enough that the checks right after the tap run before it lands,
        // also on a busy machine; settling waits for it.
        run.stage.server.setFixture("/Constellation/aries/1.txt",
            { .body = dayFile("5", "0", 3, 1, "红色"),
                .delay = then == Then::Answer ? std::chrono::milliseconds(4000) : std::chrono::milliseconds(60000) });

        ASSERT_TRUE(run.tap("PressBackk"));
        EXPECT_EQ(run.top(), page.get());
        EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 1u);
        EXPECT_FALSE(page->view()->isUserInteractionEnabled());
        // A second try while the file is out asks for nothing more.
        static_cast<QKXingzuotanmiViewController&>(*page).PressBackk();
        EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 1u);
        EXPECT_EQ(information->reloads, 0);

        std::vector<std::string> card = { "5", "0" };
        if (then == Then::Answer) {
            run.settle();
            card = { "5", "0", "5", "0", "3", "1", "红色", "7" };
        } else if (then == Then::TimeOut) {
            run.stage.harness->advance(21);
        } else {
            navigation.popToViewController(information.get(), qk::Animated::No);
            std::weak_ptr<qk::ViewController> gone = page;
            page.reset();
            run.stage.harness->advance(1);
            EXPECT_TRUE(gone.expired());
            EXPECT_EQ(qk::HTTPClient::shared().requestsInFlight(), 0u);
            run.stage.harness->advance(30);
        }
        EXPECT_EQ(run.top(), information.get());
        EXPECT_EQ(information->reloads, then == Then::Close ? 0 : 1);
        std::vector<std::string> after;
        for (const auto& item : cards.get("5").items())
            after.push_back(item.string());
        EXPECT_EQ(after, card);
    }
}

std::string sizeName()
{
    auto bounds = qk::Screen::main().bounds();
    return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
}

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

TEST(XingzuoFlow, TheTabsOpenTheCharacterPairingAndBestMatchPages)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        SCOPED_TRACE(int(device));
        XingzuoRun run({ .device = device });
        auto* hub = run.openHub();
        ASSERT_TRUE(hub);

        // 性格: the stored sign (none yet: 白羊座) with its picture and texts.
        ASSERT_TRUE(run.tap("tab2"));
        auto xingge = hub->qkxinggeController;
        ASSERT_TRUE(run.shows(xingge));
        EXPECT_EQ(xingge->labelname->text(), "白羊座");
        EXPECT_EQ(xingge->labeltime->text(), "3月21日－4月19日");
        EXPECT_EQ(xingge->labelsupei->text(), "狮子座、射手座");
        EXPECT_TRUE(startsWith(xingge->txtviewContent->text(), "白羊座（3月21日－4月19日）是火象星座"));
        EXPECT_TRUE(bool(xingge->imagexingzuo->image()));
        for (auto* label : { xingge->labelname.get(), xingge->labeltime.get(), xingge->labelcolor.get(),
                 xingge->labelnumber.get(), xingge->labelsupei.get() })
            EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*label)) << label->text();
        EXPECT_LE(xingge->txtviewContent->contentSize().height, xingge->txtviewContent->frame().height());
        run.stage.harness->saveScreenshot("xingzuo-xingge-" + sizeName());

        // Its chooser makes 双鱼座 the user's sign; closing reloads the hub with it.
        ASSERT_TRUE(run.chooseSign(xingge->chooser, "xinggeShowxingzuo", 11));
        EXPECT_EQ(xingge->labelname->text(), "双鱼座");
        EXPECT_EQ(run.storedSign(), "11");
        ASSERT_TRUE(run.tap("xinggePressBackk"));
        run.settle();
        EXPECT_FALSE(run.shows(xingge));
        EXPECT_EQ(hub->titleLabel->text(), "双鱼座");
        EXPECT_TRUE(run.asked("/Constellation/pisces/1.txt"));

        // 速配: both wheels open on 处女座.
        ASSERT_TRUE(run.tap("tab3"));
        auto supei = hub->qksupeiController;
        ASSERT_TRUE(run.shows(supei));
        run.stage.harness->saveScreenshot("xingzuo-supei-" + sizeName());
        ASSERT_TRUE(run.tap("presssupei"));
        auto pairing = supei->pairing;
        ASSERT_TRUE(run.shows(pairing));
        EXPECT_EQ(pairing->strKey(), "处女男和处女女");
        EXPECT_TRUE(startsWith(pairing->labeltaitou->text(), "处女男和处女女"));
        EXPECT_FALSE(pairing->txtviewContent->text().empty());
        EXPECT_FALSE(pairing->txtviewContentzhuyi->text().empty());
        EXPECT_GE(pairing->txtviewContentzhuyi->frame().y(), pairing->txtviewContent->frame().maxY());
        run.stage.harness->saveScreenshot("xingzuo-peidui-" + sizeName());
        ASSERT_TRUE(run.tap("peiduiPressBackk"));
        EXPECT_FALSE(run.shows(pairing));
        supei->selectdatePickerview->selectRow(0, 0);
        supei->selectdatePickerview->selectRow(1, 1);
        ASSERT_TRUE(run.tap("presssupei"));
        EXPECT_EQ(supei->pairing->strKey(), "白羊男和金牛女");
        EXPECT_TRUE(startsWith(supei->pairing->labeltaitou->text(), "白羊男和金牛女"));
        ASSERT_TRUE(run.tap("peiduiPressBackk"));
        ASSERT_TRUE(run.tap("supeiPressBackk"));
        EXPECT_FALSE(run.shows(supei));

        // 最佳: the user's sign (双鱼座); its chooser stores 天蝎座 as "7", and the hub reloads it.
        ASSERT_TRUE(run.tap("tab4"));
        auto zuijia = hub->qkzuijiaController;
        ASSERT_TRUE(run.shows(zuijia));
        EXPECT_EQ(zuijia->labeltaitou->text(), "双鱼座的佳配");
        run.stage.harness->saveScreenshot("xingzuo-zuijia-" + sizeName());
        ASSERT_TRUE(run.chooseSign(zuijia->chooser, "zuijiaShowxingzuo", 7));
        EXPECT_EQ(zuijia->labeltaitou->text(), "天蝎座的佳配");
        EXPECT_NE(zuijia->txtviewContentfirst->text().find("巨蟹座、双鱼座"), std::string::npos);
        EXPECT_EQ(run.storedSign(), "7");
        for (auto* text : { zuijia->txtviewContentsecond.get(), zuijia->txtviewContentthird.get() })
            EXPECT_FALSE(text->text().empty());
        EXPECT_GE(zuijia->txtviewContentthird->frame().y(), zuijia->txtviewContentsecond->frame().maxY());
        ASSERT_TRUE(run.tap("zuijiaPressBackk"));
        run.settle();
        EXPECT_EQ(hub->titleLabel->text(), "天蝎座");
        EXPECT_TRUE(run.asked("/Constellation/scorpio/1.txt"));
        EXPECT_EQ(stars(*hub), (std::vector<int> { 2, 2, 2, 2 }));

        // A second visit shows the same page with the sign it showed last.
        ASSERT_TRUE(run.tap("tab2"));
        EXPECT_EQ(hub->qkxinggeController, xingge);
        EXPECT_TRUE(run.shows(xingge));
        EXPECT_EQ(xingge->labelname->text(), "双鱼座");
        ASSERT_TRUE(run.tap("xinggePressBackk"));
        run.settle();
        ASSERT_TRUE(run.tap("PressBackk"));
        EXPECT_FALSE(run.hub());
    }
}

// A stored index of 0, none, or one outside the table shows 白羊座 on both reading pages.
TEST(XingzuoFlow, AStoredIndexOutsideTheTableShowsAries)
{
    for (const char* stored : { "0", "", "12", "-1" }) {
        SCOPED_TRACE(stored);
        XingzuoRun run({ .before = [stored] {
            auto file = qk::Plist::dictionary();
            file.set("myXinZuo", qk::Plist(std::string(stored)));
            file.set("showFlag", qk::Plist(std::string("1")));
            file.writeFile(qk::files::join(qk::Sandbox::documents(), "myXinZuo.plist"), qk::Plist::Atomically::Yes);
        } });
        auto* hub = run.openHub();
        ASSERT_TRUE(hub);
        ASSERT_TRUE(run.tap("tab2"));
        EXPECT_EQ(hub->qkxinggeController->labelname->text(), "白羊座");
        ASSERT_TRUE(run.tap("xinggePressBackk"));
        run.settle();
        ASSERT_TRUE(run.tap("tab4"));
        EXPECT_EQ(hub->qkzuijiaController->labeltaitou->text(), "白羊座的佳配");
    }
}

// The look-ups bind their key: a key that spliced into the statement would match every row finds
// none, and the page shows empty texts instead of another sign's.
TEST(XingzuoFlow, AKeyWithoutARowShowsEmptyTexts)
{
    XingzuoRun run;
    auto* hub = run.openHub();
    ASSERT_TRUE(hub);
    const std::string hostile = "x' or '1'='1";
    ASSERT_TRUE(run.tap("tab3"));
    ASSERT_TRUE(run.tap("presssupei"));
    auto pairing = hub->qksupeiController->pairing;
    pairing->setStrKey(hostile);
    pairing->peidui();
    for (auto* label : { pairing->labeltaitou.get(), pairing->labelpingfen.get(), pairing->labelbizhong.get() })
        EXPECT_EQ(label->text(), "");
    EXPECT_EQ(pairing->txtviewContent->text(), "");
    EXPECT_EQ(pairing->txtviewContentzhuyi->text(), "");
    ASSERT_TRUE(run.tap("peiduiPressBackk"));
    ASSERT_TRUE(run.tap("supeiPressBackk"));

    ASSERT_TRUE(run.tap("tab4"));
    auto zuijia = hub->qkzuijiaController;
    zuijia->strKey = hostile;
    zuijia->LoadData();
    EXPECT_EQ(zuijia->labeltaitou->text(), "");
    for (auto* text :
        { zuijia->txtviewContentfirst.get(), zuijia->txtviewContentsecond.get(), zuijia->txtviewContentthird.get() })
        EXPECT_EQ(text->text(), "");
}

// An opener that pushes the character page for a chart's sign, as the birth-chart page does.
class BirthChartStandIn : public qk::ViewController { };

TEST(XingzuoFlow, ThePushedCharacterPageShowsItsSignAndPopsOnBack)
{
    struct Case {
        const char* sign;
        const char* name; // shown in labelname
        bool picture;
    };
    const Case cases[] = { { "双鱼座", "双鱼座", true }, { "天鹅座", "", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sign);
        XingzuoRun run;
        ASSERT_TRUE(run.stage.launch());
        auto chart = std::make_shared<BirthChartStandIn>();
        run.stage.app->navigation->pushViewController(chart, qk::Animated::No);
        auto page = PageRegistry::make(
            "QKXingzuoxinggeViewController", *chart, QKXingzuoxinggeViewControllerArguments { c.sign });
        ASSERT_TRUE(page);
        run.stage.app->navigation->pushViewController(page, qk::Animated::Yes);
        run.stage.harness->advance(1);
        auto& xingge = dynamic_cast<QKXingzuoxinggeViewController&>(*page);
        EXPECT_EQ(xingge.labelname->text(), c.name);
        EXPECT_EQ(bool(xingge.imagexingzuo->image()), c.picture);
        EXPECT_EQ(xingge.txtviewContent->text().empty(), !c.picture);
        ASSERT_TRUE(run.tap("xinggePressBackk"));
        EXPECT_EQ(run.top(), chart.get());
        // The user's own sign is not touched.
        EXPECT_EQ(run.storedSign(), "");
    }
}

// The same taps as a headless script from launch, with the content server up and down: the reading
// pages need no download.
TEST(XingzuoFlow, AHeadlessScriptReachesEveryTab)
{
    for (bool serverDown : { false, true }) {
        SCOPED_TRACE(serverDown ? "server down" : "server up");
        XingzuoRun run;
        if (serverDown)
            run.stage.server.server().stop();
        std::istringstream script("launch\nadvance 1\n"
                                  "tap btnshezhi\nadvance 1\n"
                                  "tap entry113\nadvance 1\n"
                                  "tap tab2\nadvance 1\ndump\n"
                                  "tap xinggePressBackk\nadvance 1\n"
                                  "tap tab3\nadvance 1\n"
                                  "tap presssupei\nadvance 1\ndump\n"
                                  "tap peiduiPressBackk\nadvance 1\n"
                                  "tap supeiPressBackk\nadvance 1\n"
                                  "tap tab4\nadvance 1\ndump\n"
                                  "tap zuijiaPressBackk\nadvance 1\n"
                                  "dump\n"
                                  "tap PressBackk\nadvance 1\n");
        std::ostringstream out;
        ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
        for (const char* shown : { "白羊座（3月21日－4月19日）", "处女男和处女女", "白羊座的佳配" })
            EXPECT_NE(out.str().find(shown), std::string::npos) << shown << "\n" << out.str();
        // The hub's fortune only with the server up.
        EXPECT_EQ(out.str().find("平稳的一天") != std::string::npos, !serverDown);
        EXPECT_FALSE(run.hub());
    }
}

// With the content server down the hub still names the sign it is for.
TEST(XingzuoFlow, WithTheServerDownTheHubNamesTheChosenSign)
{
    XingzuoRun run;
    run.stage.server.server().stop();
    auto* hub = run.openHub();
    ASSERT_TRUE(hub);
    run.stage.harness->advance(1);
    EXPECT_EQ(hub->titleLabel->text(), "白羊座");
    // It says why it has no reading, and shows no caption without its value.
    EXPECT_EQ(hub->contantText->text(), "内容暂时无法加载，请稍后再试");
    for (const char* caption : { "fortuneCaption", "loveCaption", "colorLabelCaption", "supeiLabelCaption" }) {
        EXPECT_FALSE(run.stage.harness->find(caption)) << caption;
    }
}

} // namespace
