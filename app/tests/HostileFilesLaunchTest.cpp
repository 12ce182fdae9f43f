// The whole program launched over files a crash, a full disk or a hostile sender left behind:
// each launch must reach the main screen, keep the damaged file aside and leave the user's
// memos alone.
#include "app/QKCalendarAppDelegate.h"
#include "app/QKRootViewController.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalSettings.h"
#include "pages/MyAlertView.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/HeldBook.h"
#include "testing/HostileFiles.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"
#include "testing/device/DeviceFixtures.h"
#include "userdata/BmemoStore.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/WidgetHandOver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr long long kCanaryCreated = 1589000000000;
const std::string kCanaryTitle = "金丝雀：备忘不可丢";

// One launch of the program in a fresh sandbox that already holds the user database with the
// canary memo; `plant` puts the damaged files in place before the launch.
class LaunchStage {
public:
    explicit LaunchStage(const std::function<void()>& plant, qk::DeviceClass device = qk::DeviceClass::Phone4)
        : m_sandbox(qk::SandboxGuard::Options { qk::builtBundle() })
    {
        QKGlobal::ResetGlobalDictionaries();
        server.useAsContentServer();
        qk::files::copy(qk::builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath());
        EXPECT_TRUE(QKGlobal::SaveTovazodezadDataBase(
            "insert into bmemo(createtime, time, memo_type, title) values(?1, ?2, 1, ?3)",
            { QKGlobal::SqlValue(kCanaryCreated), QKGlobal::SqlValue(kCanaryCreated),
                QKGlobal::SqlValue(kCanaryTitle) }));
        plant();
        qk::testing::AppHarness::Options options;
        options.device = device;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return app = std::make_shared<QKCalendarAppDelegate>(); }, options);
    }
    ~LaunchStage()
    {
        if (app)
            harness->advance(1);
        harness.reset();
        QKGlobal::ResetGlobalDictionaries();
        qk::Screen::main().setDeviceClass(qk::DeviceClass::Phone4);
    }

    bool launch()
    {
        bool launched = harness->launch();
        harness->advance(0.5);
        return launched && app && app->window && app->window->rootViewController();
    }
    bool canaryIntact() const
    {
        auto rows = QKGlobal::SelectVireCalendarBySql(
            "select title from bmemo where createtime = " + std::to_string(kCanaryCreated), 1);
        return rows.size() == 1 && rows[0][0] == kCanaryTitle;
    }
    bool logged(const std::string& text) const
    {
        for (const auto& line : m_sandbox.logLines())
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    qk::SandboxGuard m_sandbox;
    qk::testing::LocalContentServer server;
    std::shared_ptr<QKCalendarAppDelegate> app;
    std::unique_ptr<qk::testing::AppHarness> harness;
};

// A memo on 27 May 2020, then another program's exclusive lock over the user database.
void lockAfterAMemoOn27May(std::unique_ptr<ExclusiveLock>& lock)
{
    MemoInput input;
    input.createSecond = 1590000000;
    input.start = QKGlobal::localDate(2020, 5, 27, 9, 0);
    input.end = input.start;
    input.title = "锁住时也在";
    input.savedAt = input.start;
    ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(input)).saved());
    // As a memo of an earlier run: its widget's copy was made before the other program came.
    ASSERT_TRUE(WidgetHandOver::followPendingChanges());
    lock = std::make_unique<ExclusiveLock>(QKGlobal::UserDatabasePath());
}

// The festival names the grid shows, by day.
std::map<int, std::string> festivalNames(QKCalendarAppDelegate& app)
{
    std::map<int, std::string> names;
    const auto& texts = app.rootController()->tdCalendarView->monthData().texts;
    for (std::size_t day = 1; day <= texts.size(); ++day)
        if (texts[day - 1].ends_with("1"))
            names[int(day)] = texts[day - 1].substr(0, texts[day - 1].size() - 1);
    return names;
}

std::string settingsPath()
{
    return QKGlobal::filePath("QKSettings.plist");
}
std::string standardDefaultsPath()
{
    return qk::files::join(qk::Sandbox::preferences(), qk::Sandbox::bundleIdentifier() + ".plist");
}
std::string suiteDefaultsPath()
{
    return qk::files::join(qk::Sandbox::appGroupContainer(WidgetHandOver::kAppGroup),
        std::string("Library/Preferences/") + WidgetHandOver::kAppGroup + ".plist");
}
std::string notificationStorePath()
{
    return qk::Sandbox::home() + "/Library/LocalNotifications.plist";
}
std::string panePath()
{
    return QKGlobal::filePath("jmyy.plist");
}

TEST(HostileFilesLaunch, DamagedFilesAreKeptAsideAndTheLaunchGoesOn)
{
    struct Case {
        const char* name;
        std::function<std::string()> path; // asked inside the sandbox
        std::function<std::string()> bytes;
    };
    const Case cases[] = {
        { "settings nested 200,000 deep", settingsPath, [] { return qk::HostileFiles::nestedXmlPlist(200000); } },
        { "settings in binary with a NUL in a key", settingsPath, qk::HostileFiles::binaryPlistWithNulKey },
        { "standard defaults of garbage", standardDefaultsPath, [] { return std::string("\x01garbage\xff", 9); } },
        { "suite defaults nested in binary", suiteDefaultsPath,
            [] { return qk::HostileFiles::nestedBinaryPlist(200000); } },
        { "notification store nested", notificationStorePath, [] { return qk::HostileFiles::nestedXmlPlist(200000); } },
        { "pane file nested", panePath, [] { return qk::HostileFiles::nestedXmlPlist(200000); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path;
        std::string bytes;
        LaunchStage stage([&] {
            path = c.path();
            bytes = c.bytes();
            qk::files::createDirectories(std::filesystem::path(path).parent_path().string());
            ASSERT_TRUE(qk::files::write(path, bytes));
        });
        ASSERT_TRUE(stage.launch());
        // The widget hand-over and the upgrades write the defaults and settings again.
        stage.harness->advance(9);
        qk::UserDefaults::flushAll();
        auto kept = qk::keptAside(path);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(qk::files::read(kept[0]), bytes);
        EXPECT_TRUE(stage.logged("kept as " + kept[0]));
        EXPECT_TRUE(stage.canaryIntact());
        if (qk::files::exists(path)) {
            EXPECT_TRUE(qk::Plist::readFile(path)) << "what replaced it reads back";
        }
    }
}

// Zeros over the middle of the file, as a crash of the disk's cache leaves it.
std::string zeroedMiddle(std::string bytes)
{
    std::fill(bytes.begin() + std::ptrdiff_t(bytes.size() / 3), bytes.begin() + std::ptrdiff_t(bytes.size() / 2), '\0');
    return bytes;
}

// A preferences or settings file with a zeroed middle, found at a later launch: it is kept aside
// whole and the defaults are used, as for any other damaged file. It used to be read up to the
// damage without a word and written back with a character cut in two; the first launch's work
// ran again and its inserts printed "UNIQUE constraint failed" on the terminal.
TEST(HostileFilesLaunch, AFileWithAZeroedMiddleIsKeptAsideWholeAndTheDefaultsUsed)
{
    const struct {
        const char* name;
        std::function<std::string()> path;
        const char* key; // one the program writes there at the first launch
        bool settings;
    } cases[] = {
        { "standard defaults", standardDefaultsPath, "updateBaseFlag", false },
        { "settings", settingsPath, "QKSETTINGS_LSSZ", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LaunchStage stage([] {});
        ASSERT_TRUE(stage.launch());
        QKGlobal::SetQKSettingsValue("QKSETTINGS_LSSZ", qk::Plist("3"));
        ASSERT_TRUE(QKGlobal::SaveGlobalDictQKSettings());
        stage.harness->advance(9); // the first launch's upgrades have landed and are recorded
        stage.harness.reset();
        ASSERT_TRUE(qk::UserDefaults::flushAll());
        qk::UserDefaults::resetAll();
        QKGlobal::ResetGlobalDictionaries();

        std::string path = c.path();
        auto whole = qk::files::read(path);
        ASSERT_TRUE(whole && qk::Plist::parse(*whole).get(c.key)) << "written at the first launch";
        std::string damaged = zeroedMiddle(*whole);
        ASSERT_TRUE(qk::files::write(path, damaged));
        auto linesBefore = stage.m_sandbox.logLines().size();
        stage.harness = std::make_unique<qk::testing::AppHarness>(
            [&stage] { return stage.app = std::make_shared<QKCalendarAppDelegate>(); });
        ASSERT_TRUE(stage.launch());
        stage.harness->advance(9);
        ASSERT_TRUE(qk::UserDefaults::flushAll());

        auto kept = qk::keptAside(path);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(qk::files::read(kept[0]), damaged);
        if (c.settings) {
            EXPECT_NE(QKGlobal::GetLSType(), 3) << "the default, not the damaged file's value";
        }
        auto lines = stage.m_sandbox.logLines();
        for (auto line = lines.begin() + std::ptrdiff_t(linesBefore); line != lines.end(); ++line)
            EXPECT_EQ(line->find("constraint failed"), std::string::npos) << *line;
        if (qk::files::exists(path)) {
            auto written = qk::files::read(path);
            ASSERT_TRUE(written);
            EXPECT_TRUE(qk::Plist::parse(*written)) << "what replaced it reads back";
        }
        EXPECT_TRUE(stage.canaryIntact());
    }
}

TEST(HostileFilesLaunch, ALargeSettingsFileIsReadAndKept)
{
    // 47 MB in one entry the program does not know, beside one it does.
    std::string large(47u << 20, 'x');
    LaunchStage stage([&] {
        qk::Plist settings = qk::Plist::dictionary();
        settings.set("QKSETTINGS_LSSZ", qk::Plist(3));
        settings.set("ballast", qk::Plist(large));
        ASSERT_TRUE(settings.writeFile(settingsPath(), qk::Plist::Atomically::Yes));
    });
    ASSERT_TRUE(stage.launch());
    EXPECT_EQ(QKGlobal::GetLSType(), 3);
    EXPECT_TRUE(qk::keptAside(settingsPath()).empty());
    qk::Plist stored = qk::Plist::readFile(settingsPath());
    EXPECT_EQ(stored.get("ballast").string().size(), large.size());
    EXPECT_TRUE(stage.canaryIntact());
}

TEST(HostileFilesLaunch, ACalendarWithAZoneChangingEverySecondImportsItsOtherEvents)
{
    LaunchStage stage([] {
        qk::Plist settings = qk::Plist::dictionary();
        settings.set("QKSETTINGS_SYSTEMCal", qk::Plist(1));
        ASSERT_TRUE(settings.writeFile(settingsPath(), qk::Plist::Atomically::Yes));
        qk::fixtures::writeDeviceFile("Calendar/hostile.ics",
            qk::HostileFiles::perSecondZoneCalendar("BEGIN:VEVENT\r\nUID:ok\r\nDTSTART:20200601T090000\r\n"
                                                    "SUMMARY:dentist\r\nEND:VEVENT\r\n"));
    });
    ASSERT_TRUE(stage.launch());
    auto titles = [] { return QKGlobal::SelectVireCalendarBySql("select title from systemBmemo order by rowid", 1); };
    ASSERT_TRUE(qk::testing::pumpUntil([&] { return stage.logged("eventArray.count"); }));
    EXPECT_EQ(titles(), (QKGlobal::Rows { { "dentist" } }));
    EXPECT_TRUE(stage.logged("time zone changes too often"));
    EXPECT_TRUE(stage.canaryIntact());
}

TEST(HostileFilesLaunch, ADatabaseLockedForTwoMinutesNeitherFreezesTheLaunchNorHidesTheMemosAfterwards)
{
    BusyWaitOnTheVirtualClock busyWait;
    std::unique_ptr<ExclusiveLock> lock;
    LaunchStage stage([&] { lockAfterAMemoOn27May(lock); });
    ASSERT_TRUE(lock->held());
    qk::Time started = qk::now();
    ASSERT_TRUE(stage.harness->launch());
    EXPECT_LT((qk::now() - started).count(), 5.0) << "the first screen";
    auto* notice = stage.harness->find<MyAlertView>("keptDatabaseNotice");
    ASSERT_TRUE(notice);
    EXPECT_NE(notice->messageLabel()->text().find("占用"), std::string::npos);
    stage.harness->saveScreenshot("locked-database-notice");
    auto& grid = *stage.app->rootController()->tdCalendarView;
    ASSERT_EQ(grid.currentMonthDate().month, 5);
    EXPECT_EQ(grid.monthData().memoDays.count(27), 0u);
    ASSERT_TRUE(stage.harness->tap("MyAlertViewButton1"));

    // Two minutes later the lock goes while the program is in the background; coming back reloads.
    stage.harness->advance(60);
    stage.harness->background();
    stage.harness->advance(60);
    lock->release();
    stage.harness->foreground();
    stage.harness->advance(1);
    EXPECT_EQ(grid.monthData().memoDays.count(27), 1u) << "the memos after the lock";
    EXPECT_FALSE(stage.harness->find<MyAlertView>("keptDatabaseNotice")) << "said once";
    EXPECT_TRUE(stage.canaryIntact());
}

// The program stays in front through a lock of two minutes: the launch waits for it only briefly,
// no statement after that waits for it again, on the main loop or on a worker (the headless first
// screen waits for the workers), the notice says that the memos cannot be read and goes with the
// lock, and the memos show soon after it ends.
TEST(HostileFilesLaunch, ALockOfTwoMinutesCostsTheLaunchUnderASecondAndItsEndShowsTheMemos)
{
    BusyWaitOnTheVirtualClock busyWait;
    std::unique_ptr<ExclusiveLock> lock;
    LaunchStage stage([&] { lockAfterAMemoOn27May(lock); });
    ASSERT_TRUE(lock->held());
    qk::Time started = qk::now();
    ASSERT_TRUE(stage.harness->launch());
    EXPECT_LT((qk::now() - started).count(), 2.0) << "the first screen";
    EXPECT_EQ(busyWait.mainLoopWaited(), 0.0) << "seconds the launch's statements waited for a lock its probe found";
    ASSERT_TRUE(stage.harness->find<MyAlertView>("keptDatabaseNotice"));
    auto& grid = *stage.app->rootController()->tdCalendarView;
    ASSERT_EQ(grid.currentMonthDate().month, 5);
    EXPECT_EQ(grid.monthData().memoDays.count(27), 0u);

    for (int second = 0; second < 120; second += 10)
        stage.harness->advance(10);
    EXPECT_EQ(grid.monthData().memoDays.count(27), 0u);
    EXPECT_TRUE(stage.harness->find<MyAlertView>("keptDatabaseNotice")) << "while the lock lasts";
    EXPECT_LT(busyWait.mainLoopWaited(), 1.0) << "seconds the main loop's statements waited through the lock";
    EXPECT_LT(busyWait.workersWaited(), 1.0) << "seconds the workers' statements waited through the lock";
    lock->release();
    stage.harness->advance(QKCalendarAppDelegate::kLockWatchInterval + 1);
    EXPECT_EQ(grid.monthData().memoDays.count(27), 1u) << "the memos after the lock";
    EXPECT_FALSE(stage.harness->find<MyAlertView>("keptDatabaseNotice")) << "gone with the lock";
    stage.harness->advance(QKCalendarAppDelegate::kLockWatchInterval * 3);
    EXPECT_FALSE(stage.harness->find<MyAlertView>("keptDatabaseNotice")) << "said once";
    EXPECT_TRUE(stage.canaryIntact());
}

// Another program holding the user database keeps the memos away, not the festival names, which
// are its built-in rows: the grid reads them from the widget's copy of the database (the user's
// own, as last handed over), else from the seed the bundle ships. A festival row of the user's
// database that the seed lacks, on a day the grid gives to festivals, tells which one was read.
TEST(HostileFilesLaunch, ADatabaseLockedAtLaunchLeavesTheFestivalNamesOnTheGrid)
{
    constexpr int kPoetryDay = 13;
    const std::string kPoetry = "五月诗会";
    // A yearly row of May (smonth counts from 0) of the regions the grid shows by default.
    auto addPoetryDay = [&] {
        ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
            "insert into bmemo(createtime, time, memo_type, title, smonth, sdate, cycle, country) "
            "values(9001, '1', 5, ?1, 4, ?2, 4, 1)",
            { QKGlobal::SqlValue(kPoetry), QKGlobal::SqlValue(std::int64_t { kPoetryDay }) }));
    };
    std::map<int, std::string> unlocked;
    {
        LaunchStage stage([] {});
        ASSERT_TRUE(stage.launch());
        unlocked = festivalNames(*stage.app);
    }
    ASSERT_TRUE(unlocked.count(1) && unlocked.count(4)) << "劳动节 and 青年节 of May 2020";
    ASSERT_EQ(unlocked.count(kPoetryDay), 0u) << "a day without a festival of its own";
    auto withPoetry = unlocked;
    withPoetry[kPoetryDay] = kPoetry;

    struct Case {
        const char* name;
        bool widgetCopy;
        std::map<int, std::string> whileLocked;
    } cases[] = { { "the seed", false, unlocked }, { "the widget's copy", true, withPoetry } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BusyWaitOnTheVirtualClock busyWait;
        std::unique_ptr<ExclusiveLock> lock;
        LaunchStage stage([&] {
            addPoetryDay();
            if (c.widgetCopy) {
                ASSERT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
            }
            lockAfterAMemoOn27May(lock);
            // A home the widget's copy has not reached.
            if (!c.widgetCopy)
                std::filesystem::remove(WidgetHandOver::sharedDatabasePath());
        });
        ASSERT_TRUE(lock->held());
        ASSERT_TRUE(stage.launch());
        ASSERT_TRUE(stage.harness->find<MyAlertView>("keptDatabaseNotice"));
        EXPECT_EQ(festivalNames(*stage.app), c.whileLocked);
        EXPECT_EQ(stage.app->rootController()->tdCalendarView->monthData().memoDays.count(27), 0u);

        // The lock gone, the user database is read again, its memos and festivals alike.
        lock->release();
        stage.harness->advance(QKCalendarAppDelegate::kLockWatchInterval + 1);
        EXPECT_EQ(stage.app->rootController()->tdCalendarView->monthData().memoDays.count(27), 1u);
        EXPECT_EQ(festivalNames(*stage.app), withPoetry);
    }
}

// The day page a tap on the grid opens names the festivals the grid shows for that day, read from
// the same file while another program holds the user database.
TEST(HostileFilesLaunch, ADatabaseLockedAtLaunchLeavesTheDayPageTheFestivalsOfTheGrid)
{
    constexpr int kYouthDay = 4;
    registerCalendarPages();
    struct ForgetPages {
        ~ForgetPages() { PageRegistry::forgetAll(); }
    } forgetPages;
    BusyWaitOnTheVirtualClock busyWait;
    std::unique_ptr<ExclusiveLock> lock;
    LaunchStage stage([&] { lockAfterAMemoOn27May(lock); });
    ASSERT_TRUE(lock->held());
    ASSERT_TRUE(stage.launch());
    ASSERT_TRUE(stage.harness->tap("MyAlertViewButton1"));
    stage.harness->advance(1);
    auto& grid = *stage.app->rootController()->tdCalendarView;
    auto shownOnGrid = festivalNames(*stage.app);
    ASSERT_TRUE(shownOnGrid.count(kYouthDay));

    stage.app->window->paint(); // lays the cells out where a tap finds them
    const auto* cell = grid.model().cell(kYouthDay);
    ASSERT_TRUE(cell);
    stage.harness->tap(grid.convertPointTo(cell->rect.center(), nullptr));
    stage.harness->advance(1);
    auto* page = dynamic_cast<QKShowYJViewController*>(stage.app->navigationController()->topViewController());
    ASSERT_TRUE(page) << stage.harness->dump();
    ASSERT_EQ(page->currentDate.day, kYouthDay);
    std::vector<std::string> onPage;
    for (const auto& row : page->yiJiTableDataSourceArray)
        if (row.isFestival())
            onPage.push_back(QKGlobal::GetCaptionByKey(row.text(1)));
    EXPECT_THAT(onPage, ::testing::Contains(shownOnGrid[kYouthDay]));
}

// The notice of a database that could not be used lies in the middle of the screen on every
// device, and over all of it: the bottom bar under it takes no tap until it is dismissed.
TEST(HostileFilesLaunch, TheDatabaseNoticeIsCentredAndTakesEveryTapOnEachDevice)
{
    for (auto device :
        { qk::DeviceClass::Phone35, qk::DeviceClass::Phone4, qk::DeviceClass::Phone47, qk::DeviceClass::Phone55 }) {
        std::unique_ptr<ExclusiveLock> lock;
        BusyWaitOnTheVirtualClock busyWait;
        LaunchStage stage([&] { lockAfterAMemoOn27May(lock); }, device);
        ASSERT_TRUE(stage.launch());
        qk::Rect screen = stage.app->window->bounds();
        std::string size = std::to_string(int(screen.width())) + "x" + std::to_string(int(screen.height()));
        SCOPED_TRACE(size);
        auto* notice = stage.harness->find<MyAlertView>("keptDatabaseNotice");
        ASSERT_TRUE(notice);
        qk::Rect box = notice->box()->convertRectTo(notice->box()->bounds(), nullptr);
        EXPECT_NEAR(box.midX(), screen.midX(), 0.5);
        EXPECT_NEAR(box.midY(), screen.midY(), 0.5);
        stage.harness->saveScreenshot("locked-database-notice-" + size);

        // The memo button of the bottom bar, under the notice, opens nothing.
        auto* memos = stage.harness->find("btnruredur");
        ASSERT_TRUE(memos);
        qk::Point onMemos = memos->convertPointTo(memos->bounds().center(), nullptr);
        qk::View* hit = stage.app->window->hitTest(onMemos);
        EXPECT_TRUE(hit && hit->isDescendantOf(notice));
        stage.harness->tap(onMemos);
        stage.harness->advance(1);
        EXPECT_EQ(stage.app->navigationController()->viewControllers().size(), 1u);
        ASSERT_TRUE(stage.harness->tap("MyAlertViewButton1"));
        stage.harness->advance(1);
        EXPECT_FALSE(stage.harness->find<MyAlertView>("keptDatabaseNotice"));
    }
}

} // namespace
