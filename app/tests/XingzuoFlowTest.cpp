// The star-sign hub reached from the tools page, and opened by an information page whose
// star-sign card it rewrites when it is left.
#include "MainScreenStage.h"
#include "fortune/QKXingzuotanmiViewController.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "pages/XingzuoCardRefresh.h"
#include "pages/arguments/QKXingzuotanmiViewControllerArguments.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"

#include <gtest/gtest.h>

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
        stage.server.server().record(100);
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
        ASSERT_TRUE(run.tap("showXingZuo"));
        hub->selectdatePickerview->selectRow(11, 0);
        hub->toolbarItemDonePressed();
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
    XingzuoRun run;
    ASSERT_TRUE(run.stage.launch());
    ASSERT_TRUE(run.tap("btnshezhi"));
    ASSERT_TRUE(run.tap("entry113"));
    auto* hub = run.hub();
    ASSERT_TRUE(hub);
    // Pisces is chosen before aries' answer is taken in.
    hub->ShowDatePickerView();
    hub->selectdatePickerview->selectRow(11, 0);
    hub->toolbarItemDonePressed();
    run.settle();
    EXPECT_EQ(hub->titleLabel->text(), "双鱼座");
    EXPECT_EQ(hub->colorLabel->text(), "蓝色");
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

} // namespace
