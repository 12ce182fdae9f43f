// The zodiac fortunes reached the way a user reaches them: 设置 on the main screen's bottom bar,
// the tools page's fortune entry, an animal, a topic, and back out again.
#include "MainScreenStage.h"
#include "engine/QKGlobalSettings.h"
#include "fortune/QKHaoyunViewController.h"
#include "fortune/ZodiacAnimalPage.h"
#include "pages/Subsystems.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace mainscreen;

namespace {

// Reads the screen's bounds at the moment of the call, cut to whole points, so a screen of 320 by
// 568 gives "320x568". The screenshot names are built from it once the run's device is set up.
std::string sizeName()
{
    auto bounds = qk::Screen::main().bounds();
    return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
}

// Holds one stage with the tools and fortune pages registered. Registration happens in the
// constructor because the launch comes later, from open() or from a script's own launch step.
struct FortuneRun {
    explicit FortuneRun(MainScreenStage::Options options = {})
        : stage(std::move(options))
    {
        registerToolsPages();
        registerFortunePages();
    }
    // The second passes whether or not the tap found its view, so a caller that needs the view
    // must test the result.
    bool tap(const std::string& name)
    {
        bool tapped = stage.harness->tap(name);
        stage.harness->advance(1);
        return tapped;
    }
    qk::ViewController* top() { return stage.app->navigation->topViewController(); }
    // Null whenever another page is on top. The tests use it both ways: to prove arrival, and to
    // prove that Back has left.
    QKHaoyunViewController* chooser() { return dynamic_cast<QKHaoyunViewController*>(top()); }
    // Launch, 设置, the fortune entry.
    QKHaoyunViewController* open()
    {
        // These expectations record a failure but do not stop the run, so the result may be null
        // and callers assert on chooser() before using it.
        EXPECT_TRUE(stage.launch());
        EXPECT_TRUE(tap("btnshezhi"));
        EXPECT_TRUE(tap("entry106"));
        return chooser();
    }

    MainScreenStage stage;
};

// The grid and the animal's list exclude each other: with shown true the grid's views are visible
// and the table and its picture hidden, with false the reverse.
void expectGridShown(QKHaoyunViewController& chooser, bool shown)
{
    for (auto* view : chooser.gridViews())
        EXPECT_EQ(view->isHidden(), !shown) << view->name();
    EXPECT_EQ(chooser.tableview->isHidden(), shown);
    EXPECT_EQ(chooser.ShengXiaoImageView->isHidden(), shown);
}

TEST(FortuneFlow, AnAnimalsTopicsFromTheToolsPageInBothScriptsAndBackOut)
{
    // Script 0 expects simplified text and 1 traditional, so the monkey is 属猴 in one and 屬猴 in the
    // other, while the title 十二生肖 reads the same in both.
    struct Case {
        qk::DeviceClass device;
        int script;
        const char* title;
        const char* monkey;
        const char* topic;
    };
    const Case cases[] = {
        { qk::DeviceClass::Phone4, 0, "十二生肖", "属猴", "地支与时辰" },
        { qk::DeviceClass::Phone55, 0, "十二生肖", "属猴", "地支与时辰" },
        { qk::DeviceClass::Phone35, 1, "十二生肖", "屬猴", "地支與時辰" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(sizeName() + " script " + std::to_string(c.script));
        FortuneRun run({ .device = c.device, .before = [&] {
                            QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(c.script));
                            QKGlobal::SaveGlobalDictQKSettings();
                        } });
        auto* tools = run.open();
        auto* chooser = run.chooser();
        ASSERT_TRUE(chooser) << tools;
        std::string size = sizeName() + (c.script ? "-ft" : "");
        EXPECT_EQ(chooser->labelScbz->text(), c.title);
        expectGridShown(*chooser, true);
        run.stage.harness->saveScreenshot("zodiac-grid-" + size);

        // Twice: the second time the list and the page come afresh.
        for (int pass = 0; pass < 2; ++pass) {
            // One tap swaps the grid for the list within the same chooser, so the pointer taken
            // before the loop stays in use through both passes.
            ASSERT_TRUE(run.tap("itemhou"));
            EXPECT_EQ(chooser->shengxiao, 1);
            EXPECT_EQ(chooser->labelScbz->text(), c.monkey);
            expectGridShown(*chooser, false);
            ASSERT_EQ(chooser->tableview->numberOfRowsInSection(0), 6);
            auto* first = chooser->tableview->cellForRowAtIndexPath({ 0, 0 });
            ASSERT_TRUE(first);
            EXPECT_EQ(first->textLabel()->text(), c.topic);
            // Both passes would use the same file name, so the picture is taken on the first.
            if (pass == 0)
                run.stage.harness->saveScreenshot("zodiac-list-" + size);

            run.stage.harness->tapRow(*chooser->tableview, { 0, 0 });
            auto* pageView = run.stage.harness->find("QKHouViewController");
            ASSERT_TRUE(pageView);
            ASSERT_EQ(chooser->openPages().size(), 1u);
            auto page = chooser->openPages()[0];
            // Compares a whole UTF-8 character, as 申 takes three bytes.
            EXPECT_EQ(qk::utf8::characterAt(page->labelduanxin()->text(), 0), "申");
            EXPECT_TRUE(page->isTimerRunning());
            if (pass == 0)
                run.stage.harness->saveScreenshot("zodiac-page-" + size);
            // The test's own reference goes before the page is closed, so that it cannot keep the
            // page alive while the checks below expect it gone.
            page.reset();
            ASSERT_TRUE(run.tap("backBtn"));
            EXPECT_FALSE(run.stage.harness->find("QKHouViewController"));
            EXPECT_TRUE(chooser->openPages().empty());
            EXPECT_EQ(run.top(), chooser);

            // Back from the list shows the whole grid again; the chosen code stays.
            if (pass == 0)
                ASSERT_TRUE(run.tap("PressBack"));
            else
                run.stage.harness->swipe({ 40, 300 }, { 260, 300 });
            // The swipe, unlike run.tap, lets no time pass by itself; this second lets the grid
            // come back before it is checked.
            run.stage.harness->advance(1);
            expectGridShown(*chooser, true);
            // Back restores the grid and the title but leaves the code at 1, so a visible grid
            // does not mean that no animal is chosen.
            EXPECT_EQ(chooser->shengxiao, 1);
            EXPECT_EQ(chooser->labelScbz->text(), c.title);
        }
        // Back on the grid leaves for the tools page.
        ASSERT_TRUE(run.tap("PressBack"));
        EXPECT_FALSE(run.chooser());
        // Finding the entry again proves that Back landed on the tools page. The chooser then
        // opens on its grid, so a single Back leaves it, where from the list Back would stop at
        // the grid.
        EXPECT_TRUE(run.tap("entry106"));
        ASSERT_TRUE(run.chooser());
        ASSERT_TRUE(run.tap("PressBack"));
        EXPECT_FALSE(run.chooser());
    }
}

// The longest topic's last line stays inside the scrolling area, scrolled to its end.
TEST(FortuneFlow, TheLongestTopicScrollsToItsLastLine)
{
    for (auto device : { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        FortuneRun run({ .device = device });
        run.open();
        auto* chooser = run.chooser();
        ASSERT_TRUE(chooser);
        ASSERT_TRUE(run.tap("itemniu"));
        run.stage.harness->tapRow(*chooser->tableview, { 0, 5 });
        // Stops here if the row opened nothing, since the next line takes the first element
        // unchecked.
        ASSERT_EQ(chooser->openPages().size(), 1u);
        auto page = chooser->openPages()[0];
        auto& scroll = *page->scrollview;
        auto& text = *page->txtviewContent();
        // The text view must be tall enough for all its text, because the outer scroll view does
        // the scrolling; the scroll view in turn must end within the page.
        EXPECT_LE(text.contentSize().height, text.frame().height());
        EXPECT_LE(scroll.frame().maxY(), page->view()->frame().height());
        // The furthest offset is the content height less the visible height: 900 in a frame of 400
        // gives 500. Content shorter than the frame would give a negative offset, so it stays at
        // 0.
        scroll.setContentOffset({ 0, std::max(0.0, scroll.contentSize().height - scroll.frame().height()) });
        run.stage.harness->advance(0.5);
        run.stage.harness->saveScreenshot("zodiac-page-end-" + sizeName());
    }
}

// The same taps as a headless script from launch, with the content server down.
TEST(FortuneFlow, AHeadlessScriptReachesTheTopicWithTheServerDown)
{
    FortuneRun run;
    // Stopped before the script launches the program, so the whole path runs without the server.
    run.stage.server.server().stop();
    // The tap at 160, 208 picks a topic row by position, as rows are not tapped by name here. The
    // dump must come while the topic is open; the three Backs after it close the topic, the list
    // and the grid in turn.
    std::istringstream script("launch\n"
                              "advance 1\n"
                              "tap btnshezhi\n"
                              "advance 1\n"
                              "tap entry106\n"
                              "advance 1\n"
                              "tap itemhou\n"
                              "advance 1\n"
                              "tap 160 208\n"
                              "advance 1\n"
                              "dump\n"
                              "tap backBtn\n"
                              "advance 1\n"
                              "tap PressBack\n"
                              "advance 1\n"
                              "tap PressBack\n"
                              "advance 1\n");
    std::ostringstream out;
    ASSERT_TRUE(run.stage.harness->runScript(script, out)) << out.str();
    EXPECT_NE(out.str().find("QKHouViewController"), std::string::npos) << out.str();
    // The heading joins animal and topic, so it shows that the tap by position hit the intended
    // row.
    EXPECT_NE(out.str().find("申猴：地支与时辰"), std::string::npos);
    EXPECT_FALSE(run.chooser());
}

} // namespace
