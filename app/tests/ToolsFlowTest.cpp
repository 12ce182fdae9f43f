// The tools page reached the way a user reaches it: 设置 on the main screen's bottom bar, then
// its entries, the travel partner's pages, a new birthday and the settings button; the compass
// from a day's almanac.
#include "MainScreenStage.h"
#include "almanac/YJAlgorithmViewController.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalSettings.h"
#include "notes/QKDiaryEditViewController.h"
#include "pages/Subsystems.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PeoplePickerController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/WebView.h"
#include "testing/device/DeviceFixtures.h"
#include "tools/CaiPiaoBaoViewController.h"
#include "tools/CompassViewController.h"
#include "tools/QKRiQiTuiSuanViewController.h"
#include "tools/QKToolsViewController.h"
#include "tools/QKUnitConversionViewController.h"
#include "userdata/BmemoRow.h"
#include "userdata/DatabaseUpgrades.h"

#include <gtest/gtest.h>

#include <numbers>

using namespace mainscreen;

namespace {

constexpr double kPi = std::numbers::pi;

// Gives the main screen's size in whole points, such as "320x568". It goes into screenshot names,
// so that a test looping over two devices saves pictures with different names.
std::string sizeName()
{
    auto bounds = qk::Screen::main().bounds();
    return std::to_string(int(bounds.width())) + "x" + std::to_string(int(bounds.height()));
}

// The main screen with the real tools pages over stand-ins for the pages they open; the partners'
// pages come from the stage's server.
struct ToolsRun {
    // Sets up the server and the addresses but launches nothing. That leaves a test room to
    // register more pages, write device files or stop the server before open() or stage.launch().
    explicit ToolsRun(MainScreenStage::Options options = {})
        : stage(std::move(options))
    {
        registerToolsPages();
        // The tests tell the two pages apart by their titles, "flight" and "hotel". The files are
        // index pages, so a request for the folder, /outside/partners/h5/flight/, is answered with
        // them.
        stage.server.addFile("/outside/partners/h5/flight/index.html",
            "<html><head><title>flight</title></head><body><p>机票</p>"
            "<a href=\"/outside/partners/h5/hotel/?bd_source=zqhlt\">hotel</a></body></html>");
        stage.server.addFile("/outside/partners/h5/hotel/index.html",
            "<html><head><title>hotel</title></head><body><p>酒店</p></body></html>");
        // The travel pages build their addresses on this base, so their requests reach the stage's
        // server.
        qk::ServiceURLs::setBase(qk::Service::Partners, stage.server.url("/outside/partners"));
        // Recording starts before a page can load, because asked() reads back what was recorded.
        stage.server.server().record(100);
    }
    // The base address is shared state that would outlive this run. The destructor's body runs
    // before the stage member is destroyed, so the address is dropped while the server it names
    // still exists.
    ~ToolsRun() { qk::ServiceURLs::reset(); }

    // Launches with the recommended-apps switch and taps 设置.
    QKToolsViewController* open(int wall = 2)
    {
        // EXPECT is used here because gtest's ASSERT macros return without a value and so need a
        // void function. After a failure this runs on, and the callers' ASSERT_TRUE on the
        // returned pointer stops the test.
        EXPECT_TRUE(stage.launch());
        // Set before the tap, because the tools page decides what to show when that tap opens it.
        stage.app->wall = wall;
        EXPECT_TRUE(stage.harness->tap("btnshezhi"));
        stage.harness->advance(1);
        return tools();
    }
    // Null when another page is on top, so a call to it also checks that the tools page is the one
    // showing.
    QKToolsViewController* tools() { return dynamic_cast<QKToolsViewController*>(top()); }
    qk::ViewController* top() { return stage.app->navigation->topViewController(); }
    bool tap(const std::string& name)
    {
        // The result tells whether the name was found and tapped, not what the tap led to. The
        // second that then passes lets a page change finish, so that the next lookup sees the new
        // page.
        bool tapped = stage.harness->tap(name);
        stage.harness->advance(1);
        return tapped;
    }
    std::vector<std::string> asked()
    {
        // The paths come without the query: the flight page's address ends in ?bd_source=zqhlt,
        // yet it is looked up as /outside/partners/h5/flight/.
        std::vector<std::string> paths;
        for (const auto& request : stage.server.server().requests())
            paths.push_back(request.path);
        return paths;
    }

    MainScreenStage stage;
};

// Looks for the text as a part of a line, anywhere in the sandbox's log. Where the line stands and
// how often it occurs make no difference.
bool logged(MainScreenStage& stage, const std::string& text)
{
    auto log = stage.m_sandbox.logLines();
    return std::any_of(
        log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

TEST(ToolsFlow, EveryEntryOpensItsPageOrSaysItIsNotBuiltAndComesBack)
{
    // standIn picks what is checked: true expects a controller recorded in stage.opened and shown
    // on top, false expects a log line and the tools page left in place.
    struct Case {
        int tag;
        std::string page; // the stand-in made, else the class logged as missing
        bool standIn;
    };
    // Entries 105, 110, 111 and 115 are tried after the loop, since they are not of either kind;
    // 103 and 117 are covered by tests further down.
    const std::vector<Case> cases {
        { 101, "QkSetScvViewController", false },
        { 102, "YJAlgorithmViewController", true },
        { 104, "QKJieMengViewController", false },
        { 106, "QKHaoyunViewController", false },
        { 107, "SMSTableViewController", false },
        { 108, "QKFestivalSearchViewController", true },
        { 109, "QKSetXXViewController", false },
        { 112, "BearBoyGirlViewController", false },
        { 113, "QKXingzuotanmiViewController", false },
        { 114, "QKXingzuotanmiViewController", false },
        { 116, "AWTableViewController", true },
        { 118, "QKThemeViewController", false },
    };
    // Each device gets a run of its own, with its own stored flags. The dots that the first pass
    // puts out are expected to be lit again at the start of the second.
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        ToolsRun run({ .device = device, .dateTime = "2020-05-21 10:00:00" });
        auto& opened = run.stage.opened;
        auto* tools = run.open();
        ASSERT_TRUE(tools);
        run.stage.harness->saveScreenshot("tools-" + sizeName() + "-badges");
        EXPECT_EQ(tools->gongjuxiangTitle->text(), "工具箱");
        EXPECT_FALSE(tools->yunShiDotImageView->isHidden());
        for (const auto& c : cases) {
            SCOPED_TRACE(c.tag);
            // Emptied before the tap, so that the one record expected below can only come from
            // this entry.
            opened.clear();
            ASSERT_TRUE(run.tap("entry" + std::to_string(c.tag)));
            if (!c.standIn) {
                EXPECT_TRUE(logged(run.stage, c.page + " is not built yet"));
                // Nothing was pushed, so there is nothing to pop before the next entry.
                EXPECT_EQ(run.top(), tools);
                continue;
            }
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].page, c.page);
            // The recorded controller must be the very object on the navigation stack, not just
            // one made for the same page.
            EXPECT_EQ(run.top(), opened[0].controller.get());
            // The almanac page gets its day from the stage's clock, 2020-05-21, hence 21. It
            // refers to the main screen weakly, so the reference has to be locked before it can be
            // compared.
            if (c.tag == 102) {
                const auto& arguments = opened[0].as<YJAlgorithmViewControllerArguments>();
                EXPECT_EQ(arguments.myCurrentDate.day, 21);
                EXPECT_EQ(arguments.rootviewcontroller.lock(), run.stage.app->root);
            }
            if (c.tag == 116) {
                EXPECT_EQ(opened[0].as<AWTableViewControllerArguments>().ruKouFlag, "2");
            }
            // The next entry can be tapped only once the tools page is on top again.
            run.stage.app->navigation->popViewController(qk::Animated::Yes);
            run.stage.harness->advance(1);
            EXPECT_EQ(run.top(), tools);
        }
        // The flight page on this screen.
        ASSERT_TRUE(run.tap("entry115"));
        auto* travel = dynamic_cast<CaiPiaoBaoViewController*>(run.top());
        ASSERT_TRUE(travel);
        // The load ends when the stage's server has answered, so the test waits for that condition
        // and not for a fixed time.
        ASSERT_TRUE(run.stage.waitFor([&] { return !travel->newsWebView->isLoading(); }));
        run.stage.harness->advance(0.5);
        run.stage.harness->saveScreenshot("travel-" + sizeName());
        ASSERT_TRUE(run.tap("backBtn"));
        // The date calculator and the converters are this library's own.
        ASSERT_TRUE(run.tap("entry111"));
        EXPECT_TRUE(dynamic_cast<QKRiQiTuiSuanViewController*>(run.top()));
        ASSERT_TRUE(run.tap("PressBack"));
        EXPECT_EQ(run.top(), tools);
        ASSERT_TRUE(run.tap("entry110"));
        EXPECT_TRUE(dynamic_cast<QKUnitConversionViewController*>(run.top()));
        ASSERT_TRUE(run.tap("back"));
        EXPECT_EQ(run.top(), tools);
        // Entry 105 does nothing.
        tools->detailSetAction(105);
        run.stage.harness->advance(1);
        EXPECT_EQ(run.top(), tools);
        // The opened badged entries lose their dots.
        EXPECT_TRUE(tools->yunShiDotImageView->isHidden());
        EXPECT_TRUE(tools->redDotImageView->isHidden());
        EXPECT_TRUE(tools->ThemeDotImageView->isHidden());
        run.stage.harness->saveScreenshot("tools-" + sizeName() + "-no-badges");

        // The settings button opens the settings list, with this page as its holder of the main screen.
        opened.clear();
        ASSERT_TRUE(run.tap("settingBtn"));
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].page, "QKSettingsViewController");
        // Popped without animation, so no time has to pass before the next step. The tools page
        // lay underneath the whole time, which keeps the tools pointer good for the cast that
        // follows.
        run.stage.app->navigation->popViewController(qk::Animated::No);
        auto* holder = dynamic_cast<MainScreenHolder*>(tools);
        ASSERT_TRUE(holder);
        EXPECT_EQ(holder->qkrootviewController(), run.stage.app->root);

        // A swipe to the right goes back; 设置 opens the page afresh, the dots of today staying off.
        run.stage.harness->swipe({ 40, 300 }, { 260, 300 });
        run.stage.harness->advance(1);
        EXPECT_EQ(run.top(), run.stage.app->root.get());
        ASSERT_TRUE(run.tap("btnshezhi"));
        ASSERT_TRUE(run.tools());
        EXPECT_TRUE(run.tools()->yunShiDotImageView->isHidden());
        EXPECT_TRUE(run.tap("pressBack"));
        EXPECT_EQ(run.top(), run.stage.app->root.get());
    }
}

// The script chosen in the settings, opened from this page, shows on this page as it comes back.
TEST(ToolsFlow, TheEntryNamesFollowAScriptChosenInTheSettings)
{
    ToolsRun run;
    auto* tools = run.open();
    ASSERT_TRUE(tools);
    EXPECT_EQ(tools->jiericidian->text(), "名词解释");
    ASSERT_TRUE(run.tap("settingBtn"));
    // What the settings' script row does when traditional is chosen.
    QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(1));
    // The order matters: the new script is set first, so captions fetched after the clearing are
    // made with it.
    QKGlobal::ClearCaption();
    run.stage.app->navigation->popViewController(qk::Animated::No);
    run.stage.harness->advance(1);
    // The same page object has come back, so the new names below were put on a page that already
    // existed, not on one built after the change.
    ASSERT_EQ(run.tools(), tools);
    EXPECT_EQ(tools->jiericidian->text(), "名詞解釋");
    EXPECT_EQ(tools->duanweihuansuan->text(), "單位換算");
    EXPECT_EQ(tools->settingBtn->title(), "設置");
}

TEST(ToolsFlow, TheFortuneEntryMarksTheSettingAndItsDotComesBackTheNextDay)
{
    // An hour before midnight: the taps use up a few seconds, and the 3600 seconds added later
    // carry the clock just past midnight into 2020-05-22.
    ToolsRun run({ .dateTime = "2020-05-21 23:00:00" });
    auto* tools = run.open();
    ASSERT_TRUE(tools);
    EXPECT_FALSE(tools->yunShiDotImageView->isHidden());
    ASSERT_TRUE(run.tap("entry106"));
    // The flag keeps the day on which the entry was opened, not a yes or no. That is how the dot
    // can stay off for the rest of the day and return on the next.
    EXPECT_EQ(qk::UserDefaults::standard().stringForKey("yunshiFlag"), "2020-05-21");
    // Read back from the file, which proves that the setting was saved and not just changed in
    // memory.
    auto saved = qk::Plist::readFile(QKGlobal::filePath("QKSettings.plist"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved.get("QKSETTINGS_NEWSZ").integer(), 1);

    // The fortune page is not built, so the tools page is still on top and this leads to the main
    // screen. The page opened next is a new one and knows of the visit only through the stored
    // day.
    ASSERT_TRUE(run.tap("pressBack"));
    ASSERT_TRUE(run.tap("btnshezhi"));
    ASSERT_TRUE(run.tools());
    EXPECT_TRUE(run.tools()->yunShiDotImageView->isHidden());
    ASSERT_TRUE(run.tap("pressBack"));

    // Time passes while the main screen shows, so the dot's return is decided by the page opened
    // afterwards, which compares the stored 2020-05-21 with the new day.
    run.stage.harness->advance(3600);
    ASSERT_TRUE(run.tap("btnshezhi"));
    ASSERT_TRUE(run.tools());
    EXPECT_FALSE(run.tools()->yunShiDotImageView->isHidden());
}

TEST(ToolsFlow, TheRecommendedAppsSwitchHidesItsEntryOrOpensTheList)
{
    // wall is the value of the recommended-apps switch: 0 hides the entry, while 1 and 2 behave
    // alike.
    struct Case {
        int wall;
        bool shown;
        bool opens;
    } cases[] = { { 0, false, false }, { 1, true, true }, { 2, true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wall);
        ToolsRun run;
        auto& opened = run.stage.opened;
        auto* tools = run.open(c.wall);
        ASSERT_TRUE(tools);
        // One entry is made of three views with related tags: 116, 1160 (ten times the tag) and
        // 216 (a hundred more). They have to be hidden or shown together.
        for (int tag : { 116, 1160, 216 })
            EXPECT_EQ(tools->view()->viewWithTag(tag)->isHidden(), !c.shown) << tag;
        EXPECT_EQ(tools->redDotImageView->isHidden(), !c.shown);
        // The neighbouring entry, tagged by the same pattern, must stay visible whatever the
        // switch says.
        for (int tag : { 115, 1150, 215 })
            EXPECT_FALSE(tools->view()->viewWithTag(tag)->isHidden()) << tag;
        if (!c.shown)
            continue;
        opened.clear();
        ASSERT_TRUE(run.tap("entry116"));
        EXPECT_TRUE(tools->redDotImageView->isHidden());
        // No dateTime was given to this run, so the stored day is the stage's default date.
        EXPECT_EQ(qk::UserDefaults::standard().stringForKey("jinpinFlag"), "2020-05-23");
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
    }
}

// Walks through the flight page's life: first load, back with no history, a second address, back
// and forward, closing. The hotel entry then opens the same class of page at another address and
// is sent to one that does not exist.
TEST(ToolsFlow, TheTravelPagesLoadFromThePartnerAndFollowTheirHistory)
{
    ToolsRun run;
    ASSERT_TRUE(run.open());
    ASSERT_TRUE(run.tap("entry115"));
    auto* page = dynamic_cast<CaiPiaoBaoViewController*>(run.top());
    ASSERT_TRUE(page);
    ASSERT_TRUE(run.stage.waitFor([&] { return !page->newsWebView->isLoading(); }));
    run.stage.harness->advance(0.5);
    EXPECT_EQ(page->urlString(), run.stage.server.url("/outside/partners/h5/flight/?bd_source=zqhlt"));
    EXPECT_EQ(page->newsWebView->title(), "flight");
    EXPECT_FALSE(page->activityIndicator->isAnimating());
    // Shows that the page really came from the server: the title alone would not tell which
    // requests were made.
    auto asked = run.asked();
    EXPECT_NE(std::find(asked.begin(), asked.end(), "/outside/partners/h5/flight/"), asked.end());

    // Back before any navigation does nothing; a link, then back and forward.
    ASSERT_TRUE(run.tap("goBack"));
    EXPECT_EQ(page->newsWebView->title(), "flight");
    // Loads the address that the flight page's link carries, without tapping the link. This gives
    // the web view a second history entry for the back and forward buttons to move between.
    page->newsWebView->loadRequest(run.stage.server.url("/outside/partners/h5/hotel/?bd_source=zqhlt"));
    // This wait works because a load counts as running from the moment it is asked for. Otherwise
    // it would end at once and the title read next could still be the old page's.
    ASSERT_TRUE(run.stage.waitFor([&] { return !page->newsWebView->isLoading(); }));
    EXPECT_EQ(page->newsWebView->title(), "hotel");
    ASSERT_TRUE(run.tap("goBack"));
    ASSERT_TRUE(run.stage.waitFor([&] { return !page->newsWebView->isLoading(); }));
    EXPECT_EQ(page->newsWebView->title(), "flight");
    ASSERT_TRUE(run.tap("goForward"));
    ASSERT_TRUE(run.stage.waitFor([&] { return !page->newsWebView->isLoading(); }));
    EXPECT_EQ(page->newsWebView->title(), "hotel");
    ASSERT_TRUE(run.tap("backBtn"));
    EXPECT_TRUE(run.tools());

    // The hotel entry; a page the partner does not have only stops the spinner.
    ASSERT_TRUE(run.tap("entry117"));
    // The earlier page was closed by its back button, so the pointer has to be taken anew before
    // it is used.
    page = dynamic_cast<CaiPiaoBaoViewController*>(run.top());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->urlString(), run.stage.server.url("/outside/partners/h5/hotel/?bd_source=zqhlt"));
    page->newsWebView->loadRequest(run.stage.server.url("/outside/partners/h5/missing/"));
    // Checked straight after the request, with no time advanced and no waiting, while the answer
    // is still outstanding.
    EXPECT_TRUE(page->activityIndicator->isAnimating());
    ASSERT_TRUE(run.stage.waitFor([&] { return !page->newsWebView->isLoading(); }));
    EXPECT_FALSE(page->activityIndicator->isAnimating());
    EXPECT_EQ(run.top(), page);
    // A swipe to the right closes it like the close button.
    run.stage.harness->swipe({ 40, 300 }, { 260, 300 });
    run.stage.harness->advance(1);
    EXPECT_TRUE(run.tools());
}

TEST(ToolsFlow, WithTheServerDownTheTravelPageStaysUsable)
{
    ToolsRun run;
    // Stopped before the launch while the partners' address still points at it, so the request
    // gets no answer whatever. That differs from the missing page in the test above, where a
    // running server does answer.
    run.stage.server.server().stop();
    ASSERT_TRUE(run.open());
    ASSERT_TRUE(run.tap("entry115"));
    auto* page = dynamic_cast<CaiPiaoBaoViewController*>(run.top());
    ASSERT_TRUE(page);
    // A failed load ends the loading state too, so this wait finishes without a page having
    // arrived.
    ASSERT_TRUE(run.stage.waitFor([&] { return !page->newsWebView->isLoading(); }));
    run.stage.harness->advance(1);
    EXPECT_FALSE(page->activityIndicator->isAnimating());
    // Not a white page: it says why and how to try again.
    EXPECT_FALSE(page->loadFailedLabel->isHidden());
    EXPECT_EQ(page->loadFailedLabel->text(), "页面暂时无法加载，点“刷新”重试");
    // The message tells the user what to do, so it must fit its label without being cut off.
    EXPECT_TRUE(qk::testing::AppHarness::showsWholeText(*page->loadFailedLabel));
    ASSERT_TRUE(run.tap("refreshBtn"));
    // The server is still down, so the retry fails as well, and the message must be showing once
    // it has ended.
    ASSERT_TRUE(run.stage.waitFor([&] { return !page->newsWebView->isLoading(); }));
    EXPECT_FALSE(page->loadFailedLabel->isHidden());
    ASSERT_TRUE(run.tap("backBtn"));
    EXPECT_TRUE(run.tools());
}

TEST(ToolsFlow, ANewBirthdayAnniversaryAndOwnFestivalFromTheBirthdayEntry)
{
    ToolsRun run;
    // Entry 103 needs the real editor from the notes pages. Both the registration and the column
    // repair come before open(), which launches the program.
    registerNotesPages();
    ASSERT_NE(DatabaseUpgrades::repairColumns(), DatabaseUpgrades::ColumnRepair::Failed);
    ASSERT_TRUE(run.open());
    // type is the memo_type expected in the stored row, written as text because the query returns
    // its values as strings.
    struct Case {
        const char* tab; // null: the birthday form it opens with
        const char* title;
        const char* type;
    } cases[] = { { nullptr, "O'Neil", "2" }, { "changeClass.1002", "结婚纪念", "3" },
        { "changeClass.1003", "家族节", "4" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Each pass starts from the tools page, so the save at the end of one pass must also have
        // closed its editor for the next tap to work.
        ASSERT_TRUE(run.tap("entry103"));
        auto* tools = run.tools();
        ASSERT_TRUE(tools);
        ASSERT_TRUE(tools->diaryEditor());
        // The editor's view sits inside the tools page and is not pushed as a page of its own.
        // That is why run.tools() still finds the tools page while the editor is open.
        EXPECT_EQ(tools->diaryEditor()->view()->superview(), tools->view().get());
        if (c.tab) {
            ASSERT_TRUE(run.tap(c.tab));
        }
        ASSERT_TRUE(run.stage.harness->tap("textFieldTitle"));
        run.stage.harness->type(c.title);
        if (!c.tab)
            run.stage.harness->saveScreenshot("tools-birthday-editor");
        ASSERT_TRUE(run.tap("pressButtonDone"));
        // A quote inside an SQL string is written twice, so O'Neil is looked up as 'O''Neil'. The
        // title is wrapped in std::string because comparing two char pointers would compare
        // addresses, not letters.
        auto rows = QKGlobal::SelectVireCalendarBySql("select * from bmemo where title = '"
                + std::string(c.title == std::string("O'Neil") ? "O''Neil" : c.title) + "'",
            BmemoColumn::Count);
        // Exactly one row: the title was stored as typed, its quote included, and was saved once.
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0][BmemoColumn::memo_type], c.type);
    }
}

// The birthday entry's 通讯录 lists each name under its surname's reading (曾国藩 under Z, not C;
// 尉迟恭 under Y), ordered by it within the letter, and its search finds a name by that reading.
TEST(ToolsFlow, TheBirthdayEntrysPeoplePickerFilesAndFindsNamesByTheirSurnamesReading)
{
    ToolsRun run;
    registerNotesPages();
    // Each card is a surname and a given name. Several surnames have a reading that differs from
    // the character's usual one: 单 is Shan and not Dan, 区 Ou and not Qu, 解 Xie and not Jie, 万俟
    // Moqi. They are written out of order, so a sorted list cannot come about by chance.
    qk::fixtures::writeDeviceFile("Contacts/people.vcf",
        qk::fixtures::contactCards(
            { { "曾", "国藩" }, { "张", "三" }, { "单", "田芳" }, { "邵", "逸夫" }, { "区", "家麟" }, { "解", "缙" },
                { "尉迟", "恭" }, { "万俟", "卨" }, { "Smith", "Anna" }, { "曹", "操" } }));
    ASSERT_TRUE(run.open());
    ASSERT_TRUE(run.tap("entry103"));
    auto* tools = run.tools();
    ASSERT_TRUE(tools && tools->diaryEditor());
    auto* editor = dynamic_cast<QKDiaryEditViewController*>(tools->diaryEditor().get());
    ASSERT_TRUE(editor);
    ASSERT_TRUE(run.tap("selectFromAddressBook"));
    auto* picker = dynamic_cast<qk::PeoplePickerController*>(editor->presentedViewController());
    ASSERT_TRUE(picker);
    // Flattens the sections into one list, the letter in brackets followed by its people. It reads
    // the picker anew on each call, so the same lambda serves before and after the search.
    auto listed = [&] {
        std::vector<std::string> names;
        for (const auto& section : picker->shownSections()) {
            names.push_back("[" + section.title + "]");
            for (const auto& person : section.people)
                names.push_back(person.compositeName().str());
        }
        return names;
    };
    // Inside S the order is Shan, Shao, Smith, and inside Z it is Zeng before Zhang. Anna Smith is
    // filed by her surname although her name is shown given name first.
    EXPECT_EQ(listed(),
        (std::vector<std::string> { "[C]", "曹操", "[M]", "万俟卨", "[O]", "区家麟", "[S]", "单田芳", "邵逸夫",
            "Anna Smith", "[X]", "解缙", "[Y]", "尉迟恭", "[Z]", "曾国藩", "张三" }));
    run.stage.harness->saveScreenshot("tools-birthday-people-picker");

    ASSERT_TRUE(run.stage.harness->tap("peoplePicker.search.field"));
    run.stage.harness->type("zeng");
    EXPECT_EQ(listed(), (std::vector<std::string> { "[Z]", "曾国藩" }));
    // 张三 is also under Z, but Zhang does not match "zeng", so its row must be gone and not merely
    // moved.
    EXPECT_FALSE(run.stage.harness->find("person:张三"));
    ASSERT_TRUE(run.tap("person:曾国藩"));
    // The picked name ends up in the editor's title field, which links the picker back to the form
    // that presented it.
    EXPECT_EQ(editor->textFieldTitle->text(), "曾国藩");
}

// A 甲 day: wealth in the north-east, joy in the north-east, fortune in the south-east.
TEST(CompassFlow, FromADaysAlmanacTheGodsStandOnTheDialAndItTurnsWithTheHeading)
{
    // Four runs: two screens, each with and without a heading. Without the heading file the dial
    // is expected to stay unturned.
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        for (bool heading : { true, false }) {
            SCOPED_TRACE(heading);
            ToolsRun run({ .device = device, .dateTime = "2020-05-21 10:00:00", .before = [heading] {
                              if (heading)
                                  qk::files::write(qk::files::join(qk::Sandbox::device(), "heading.txt"), "90\n");
                          } });
            registerCalendarPages();
            registerAlmanacPages();
            // Launches directly and not through open(), because this path starts at the calendar
            // and does not pass the tools page.
            ASSERT_TRUE(run.stage.launch());
            run.stage.app->window->paint();
            auto& grid = *run.stage.root().tdCalendarView;
            // Which day this hits does not matter, as long as it opens a day page; the swipes
            // below go on to the 21st.
            run.stage.harness->tap(grid.convertPointTo({ grid.frame().width() / 2, 105 + 90 }, nullptr));
            run.stage.harness->advance(1);
            auto* day = dynamic_cast<QKShowYJViewController*>(run.top());
            ASSERT_TRUE(day);
            // To the 21st by the day page's swipes.
            qk::Rect screen = qk::Screen::main().bounds();
            // A swipe to the left goes to the next day and one to the right to the day before, so
            // from the 18th it takes three to the left. The limit of 40 ends the loop if the page
            // stops following, and the assertion after it then fails.
            for (int i = 0; i < 40 && day->currentDate.day != 21; ++i) {
                if (day->currentDate.day < 21)
                    run.stage.harness->swipe({ screen.width() - 40, 300 }, { 60, 300 });
                else
                    run.stage.harness->swipe({ 100, 300 }, { screen.width() - 20, 300 });
                run.stage.harness->advance(1);
            }
            ASSERT_EQ(day->currentDate.day, 21);
            ASSERT_TRUE(run.tap("yiJiShowView"));
            auto* almanac = dynamic_cast<YJAlgorithmViewController*>(run.top());
            ASSERT_TRUE(almanac);
            // The directions the compass will use: wealth and joy share the north-east, so those
            // two cannot show a mix-up between them, but fortune's south-east stands apart.
            EXPECT_EQ(almanac->luoPanArray(), (std::vector<std::string> { "东北", "东北", "东南" }));
            ASSERT_TRUE(run.tap("compassButton"));
            auto* compass = dynamic_cast<CompassViewController*>(run.top());
            ASSERT_TRUE(compass);
            auto& dial = *compass->arrowImageView;
            // Bounds are the view's own size, which a turn leaves alone, so the same value is
            // expected with and without a heading.
            EXPECT_EQ(dial.bounds().size, (qk::Size { 210, 207 }));
            // Before any button no god shows, and the heading only turns the dial.
            for (auto* icon : { compass->caiImageView.get(), compass->fuImageView.get(), compass->xiImageView.get() })
                EXPECT_TRUE(icon->isHidden());
            // The dial turns against the heading: 90 degrees east gives -π/2, so a is about 0 and
            // b is -1. Unturned, a is 1 and b is 0. The angle passes through float, hence the
            // looser tolerance of 1e-6 below.
            auto expectedDial
                = heading ? qk::AffineTransform::rotation(double(float(-kPi / 2))) : qk::AffineTransform::identity();
            EXPECT_NEAR(dial.transform().a, expectedDial.a, 1e-6);
            EXPECT_NEAR(dial.transform().b, expectedDial.b, 1e-6);
            if (heading)
                run.stage.harness->saveScreenshot("compass-" + sizeName() + "-east");

            ASSERT_TRUE(run.tap("caiShenButton"));
            EXPECT_FALSE(compass->caiImageView->isHidden());
            // On a dial of 210 by 207 points with north at the top, (200, 15) is the upper right
            // corner, the north-east. The icon is turned by the same direction, 45 degrees.
            EXPECT_EQ(compass->caiImageView->center(), (qk::Point { 200, 15 }));
            EXPECT_NEAR(compass->caiImageView->transform().b, std::sin(kPi / 4), 1e-9);
            ASSERT_TRUE(run.tap("fuShenButton"));
            // One god shows at a time: choosing another hides the one before.
            EXPECT_TRUE(compass->caiImageView->isHidden());
            EXPECT_FALSE(compass->fuImageView->isHidden());
            EXPECT_EQ(compass->fuImageView->center(), (qk::Point { 200, 193 }));
            EXPECT_NEAR(compass->fuImageView->transform().b, std::sin(3 * kPi / 4), 1e-9);
            // The sine alone would not do: it is about 0.707 for 45 and for 135 degrees. The
            // cosine, here about -0.707, tells south-east from north-east.
            EXPECT_NEAR(compass->fuImageView->transform().a, std::cos(3 * kPi / 4), 1e-9);
            EXPECT_EQ(compass->fuImageView->bounds().size, (qk::Size { 39, 55 }));
            // Wealth again: the same place, turned once only.
            ASSERT_TRUE(run.tap("caiShenButton"));
            EXPECT_EQ(compass->caiImageView->center(), (qk::Point { 200, 15 }));
            // The turn must be set and not added to the last one: a second 45 degrees on top would
            // make b equal to 1 and not 0.707.
            EXPECT_NEAR(compass->caiImageView->transform().b, std::sin(kPi / 4), 1e-9);
            EXPECT_NEAR(compass->caiImageView->transform().a, std::cos(kPi / 4), 1e-9);
            if (!heading)
                run.stage.harness->saveScreenshot("compass-" + sizeName() + "-wealth");
            ASSERT_TRUE(run.tap("pressBack"));
            EXPECT_EQ(run.top(), almanac);
        }
    }
}

// Checks the lookup by itself, with no stage or page, since placeForDirection is called on the
// class.
TEST(Compass, TraditionalNamesPlaceLikeSimplifiedOnesAndOtherNamesNowhere)
{
    for (auto [simplified, traditional] :
        { std::pair { "东南", "東南" }, std::pair { "正东", "正東" }, std::pair { "东北", "東北" } }) {
        auto a = CompassViewController::placeForDirection(simplified);
        auto b = CompassViewController::placeForDirection(traditional);
        ASSERT_TRUE(a && b);
        // Compared exactly, without a tolerance, because both spellings have to lead to the same
        // place.
        EXPECT_EQ(a->center, b->center);
        EXPECT_EQ(a->angle, b->angle);
    }
    auto west = CompassViewController::placeForDirection("正西");
    ASSERT_TRUE(west);
    // West is 270 degrees clockwise from north, 3π/2, and its centre lies 20 points outside the
    // dial's left edge. 正西 is written alike in both scripts, so it has no pair in the loop above.
    EXPECT_EQ(west->center, (qk::Point { -20, 105 }));
    EXPECT_DOUBLE_EQ(west->angle, 3 * kPi / 2);
    // The whole name has to match: 东 without 正 is no direction here, and the space at the end of
    // "東南 " is not trimmed away.
    for (const char* other : { "", "东", "north", "東南 " })
        EXPECT_FALSE(CompassViewController::placeForDirection(other)) << other;
}

} // namespace
