#include "app/QKCalendarAppDelegate.h"
#include "app/QKRootViewController.h"
#include "app/ThirdPartyServices.h"
#include "app/tests/MainScreenStage.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalStore.h"
#include "pages/MyAlertView.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LocalNotification.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "testing/AppHarness.h"
#include "testing/HostileFiles.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"
#include "testing/device/DeviceFixtures.h"
#include "userdata/DocumentsRestore.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalUserDatabase.h"
#include "userdata/SQLiteDatabase.h"
#include "userdata/WidgetHandOver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using mainscreen::StandInPage;
using qk::builtBundle;

using mainscreen::Opened;

// The harness's virtual clock as a window's clock looks to the program: its pause counts as real,
// while its time still moves only as the test advances it.
class WindowLikeClock final : public qk::Clock {
public:
    explicit WindowLikeClock(std::shared_ptr<qk::Clock> time)
        : m_time(std::move(time))
    {
    }
    qk::Time now() const override { return m_time->now(); }
    std::chrono::nanoseconds idleUntil(std::optional<qk::Time> deadline) override
    {
        return m_time->idleUntil(deadline);
    }
    void sleep(qk::Seconds seconds) override { m_time->sleep(seconds); }
    bool sleepsInRealTime() const override { return true; }

private:
    std::shared_ptr<qk::Clock> m_time;
};

// The whole program's delegate in a fresh sandbox over the built bundle, the content service on
// a local server with this test's files, and every page and subsystem call replaced by a
// recorder.
class DelegateStage {
public:
    struct Options {
        std::string dateTime = "2020-05-23 10:00:00";
        std::string appVersion = "5.3.0";
        std::function<void(qk::testing::LocalContentServer&)> serve = {};
        std::function<void()> before = {};
        bool windowLikeClock = false; // see WindowLikeClock
    };

    explicit DelegateStage(Options options)
        : m_sandbox(qk::SandboxGuard::Options { builtBundle() })
    {
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        ShareService::reset();
        SpeechService::reset();
        QKCalendarAppDelegate::setPendingMemoKey("");
        server.useAsContentServer();
        if (options.serve)
            options.serve(server);
        mainscreen::registerStandIns([this](const Opened& page) {
            // Only what the page was made with: the pages themselves live as long as the delegate keeps them.
            opened.push_back({ page.page, page.arguments, nullptr });
            everOpened.push_back({ page.page, page.arguments, nullptr });
        });
        for (int call = 0; call <= static_cast<int>(SubsystemCall::setYuJingGroundReminder); ++call) {
            SubsystemCall kind = static_cast<SubsystemCall>(call);
            SubsystemCalls::registerCall(kind, [this, kind] {
                std::lock_guard guard(m_callLock);
                calls.push_back(kind);
            });
        }
        if (options.before)
            options.before();
        qk::testing::AppHarness::Options host;
        host.dateTime = options.dateTime;
        harness = std::make_unique<qk::testing::AppHarness>(
            [this, version = options.appVersion] {
                app = std::make_shared<QKCalendarAppDelegate>();
                app->setAppVersion(version);
                return app;
            },
            host);
        if (options.windowLikeClock)
            m_virtualClock = qk::Clock::install(std::make_shared<WindowLikeClock>(qk::Clock::current()));
    }
    ~DelegateStage()
    {
        if (app)
            harness->advance(1);
        if (m_virtualClock)
            qk::Clock::install(m_virtualClock);
        harness.reset();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        QKCalendarAppDelegate::setPendingMemoKey("");
        QKGlobal::ResetGlobalDictionaries();
    }

    bool launch()
    {
        bool launched = harness->launch();
        harness->advance(0.5);
        // Only what the delegate opens from here on counts (the main screen makes pages too).
        opened.clear();
        return launched;
    }
    std::vector<std::string> log() const { return m_sandbox.logLines(); }
    bool logged(const std::string& text) const
    {
        auto lines = log();
        return std::any_of(
            lines.begin(), lines.end(), [&](const auto& line) { return line.find(text) != std::string::npos; });
    }
    // Index of the first log line holding `text`; -1 when none does.
    int logIndex(const std::string& text) const
    {
        auto lines = log();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    }
    // Settles what is due now, workers included, and looks for `text` in the log.
    bool settledLog(const std::string& text)
    {
        harness->advance(0);
        return logged(text);
    }
    // The HTTP client's answers come from its own thread, which the clock does not wait for: waits
    // in real time, the clock standing still.
    bool waitForAnswerLog(const std::string& text)
    {
        return qk::testing::pumpUntil([&] { return logged(text); });
    }
    int callCount(SubsystemCall call)
    {
        std::lock_guard guard(m_callLock);
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    std::vector<std::string> openedPages() const
    {
        std::vector<std::string> pages;
        for (const auto& page : opened)
            pages.push_back(page.page);
        return pages;
    }

    qk::SandboxGuard m_sandbox;
    qk::testing::LocalContentServer server;
    std::shared_ptr<QKCalendarAppDelegate> app;
    std::unique_ptr<qk::testing::AppHarness> harness;
    std::shared_ptr<qk::Clock> m_virtualClock; // the harness's, under a WindowLikeClock
    std::vector<Opened> opened;
    std::vector<Opened> everOpened; // the launch's pages too
    std::mutex m_callLock;
    std::vector<SubsystemCall> calls;
};

void serveVersions(
    qk::testing::LocalContentServer& server, std::string newVersion, std::string serverVersion, std::string switches)
{
    server.addFile("/apk/varir/newVersion.txt", newVersion);
    server.addFile("/apk/varir/VaRirAppVersion.txt", serverVersion);
    server.addFile("/apk/varir/appleAdID1.txt", switches);
}

qk::LocalNotification notificationWith(const std::string& key, qk::Plist value, std::string body = "提醒")
{
    qk::LocalNotification notification;
    notification.fireDate = qk::Date(qk::now()).dateByAddingTimeInterval(3600);
    notification.alertBody = std::move(body);
    notification.userInfo = qk::Plist::dictionary();
    notification.userInfo.set(key, std::move(value));
    return notification;
}

qk::AlertView* alertWithTag(int tag)
{
    for (auto* alert : qk::AlertView::visibleAlerts())
        if (alert->tag() == tag)
            return alert;
    return nullptr;
}

// A restore killed between its renames (a child process ends itself there) left the restored
// database beside the old settings; the next launch puts every file back before anything reads.
TEST(QKCalendarAppDelegate, LaunchUndoesARestoreKilledHalfway)
{
    DelegateStage stage({ .before = [] {
        std::string documents = qk::Sandbox::documents();
        ASSERT_TRUE(qk::files::copy(builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath()));
        ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
            "insert into bmemo(createtime,time,memo_type,title) values(1779000000000,1779000000000,0,'原有')"));
        QKGlobal::CloseDataBase();
        ASSERT_TRUE(qk::files::write(qk::files::join(documents, "notes.txt"), "today"));
        auto work = DocumentsRestore::begin();
        ASSERT_TRUE(work);
        ASSERT_TRUE(qk::files::copy(builtBundle() + "/vazodezad.db", qk::files::join(work->unpacked, "vazodezad.db")));
        ASSERT_TRUE(qk::files::write(qk::files::join(work->unpacked, "notes.txt"), "older"));
        pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            int renames = 0;
            DocumentsRestore::install(*work,
                { .repair = [] { return true; },
                    .reached =
                        [&](DocumentsRestore::Step step, const std::string&) {
                            if (step == DocumentsRestore::Step::Renamed && ++renames == 1)
                                ::_exit(0);
                        } });
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    } });
    ASSERT_TRUE(stage.launch());
    EXPECT_EQ(qk::files::read(qk::files::join(qk::Sandbox::documents(), "notes.txt")), "today");
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select title from bmemo where title = '原有'", 1).size(), 1u);
    for (const auto& name : qk::files::list(qk::Sandbox::home()))
        EXPECT_NE(name.rfind("restore-", 0), 0u) << name;
}

TEST(QKCalendarAppDelegate, LaunchInAFreshSandboxRunsTheStepsInOrder)
{
    DelegateStage stage({ .serve = [](auto& server) { serveVersions(server, "5.3.0|||x", "5.3.0", "11"); } });
    ASSERT_TRUE(stage.launch());
    auto& application = qk::Application::shared();

    // The services were registered before anything else, with their keys.
    EXPECT_EQ(ShareService::appKey(), "f3e07c2b9d51");
    auto platforms = ShareService::platforms();
    // Both microblogs twice, the two QQ services, the chat service, SMS and mail.
    ASSERT_EQ(platforms.size(), 9u);
    EXPECT_EQ(platforms.front().values.at("appKey"), "5810462037");
    EXPECT_EQ(SpeechService::setup().initParameters, "appid=c9e1a7b4,timeout=200000");
    EXPECT_EQ(SpeechService::setup().logLevel, -1);

    // The window holds the main screen in a navigation controller without a bar.
    EXPECT_EQ(application.statusBarStyle(), qk::StatusBarStyle::LightContent);
    auto* navigation = dynamic_cast<qk::NavigationController*>(stage.app->window->rootViewController());
    ASSERT_TRUE(navigation);
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(navigation->viewControllers().front(), stage.app->rootController());

    // Provisioning came before the main screen could open the database: the seed is in place.
    EXPECT_TRUE(qk::files::exists(QKGlobal::UserDatabasePath()));
    int badge = stage.logIndex("launch: badge number 0");
    int provisioning = stage.logIndex("launch: database provisioning");
    int photos = stage.logIndex("launch: photo index queued");
    EXPECT_GE(badge, 0);
    EXPECT_LT(badge, provisioning);
    EXPECT_LT(provisioning, photos);
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    EXPECT_EQ(stage.app->viewFlag(), 0);

    // The photo index and the column check run on a worker; the flag follows only a stored list.
    EXPECT_TRUE(stage.settledLog("alterImageNameColumn"));
    EXPECT_FALSE(stage.app->AlbumBool());

    // Becoming active rebuilt the reminder lists and went back to today.
    EXPECT_EQ(stage.callCount(SubsystemCall::setReminderBmemoArray), 1);
    EXPECT_EQ(stage.callCount(SubsystemCall::setReminderTiQianBmemoArray), 1);
    EXPECT_TRUE(QKGlobal::ISAppActive());
    EXPECT_EQ(stage.app->mimaflag(), 1);

    // The upgrades the main screen schedules, and the widget hand-over.
    stage.harness->advance(9);
    EXPECT_TRUE(qk::files::exists(qk::files::join(
        qk::Sandbox::appGroupContainer("group.quillfen.QKCanlendarRurEdurExtension"), "Library/Caches/vazodezad.db")));
    EXPECT_TRUE(qk::UserDefaults::standard().objectForKey("updateBaseFlag"));
}

// As a host runs the program: the main loop's first pass paints the main screen before today's
// reminder lists are read; they are there on the pass after it.
TEST(QKCalendarAppDelegate, TodaysReminderListsAreReadAfterTheFirstFrame)
{
    DelegateStage stage({});
    auto& application = qk::Application::shared();
    application.setDelegate(stage.app = std::make_shared<QKCalendarAppDelegate>());
    ASSERT_TRUE(application.launch());
    auto listsRead = [&] {
        return std::pair { stage.callCount(SubsystemCall::setReminderBmemoArray),
            stage.callCount(SubsystemCall::setReminderTiQianBmemoArray) };
    };
    qk::RunLoop::main().pumpOnce(); // the pass that paints the first frame
    EXPECT_EQ(listsRead(), std::pair(0, 0));
    qk::RunLoop::main().pumpOnce();
    EXPECT_EQ(listsRead(), std::pair(1, 1));
}

TEST(QKCalendarAppDelegate, AnUnusableDatabaseIsKeptAndTheUserIsToldWhere)
{
    auto seed = [] { return qk::files::read(builtBundle() + "/vazodezad.db").value_or(""); };
    auto plant = [](const std::string& bytes) {
        qk::files::createDirectories(qk::Sandbox::documents());
        qk::files::write(QKGlobal::UserDatabasePath(), bytes);
    };
    struct Case {
        const char* what;
        std::function<void()> plant;
        bool setAside; // else left where it is
        // That it is there as it was, set aside or left; else the bytes set aside are compared.
        std::function<bool()> unchanged = {};
    };
    // Where the launch sets it aside, in the sandbox of the case being run.
    auto kept = [] { return QKGlobal::UserDatabasePath() + ".unusable-20200523-100000"; };
    auto notAFile = [](qk::HostileFiles::NotAFile kind) {
        return [kind] {
            qk::files::createDirectories(qk::Sandbox::documents());
            ASSERT_TRUE(qk::HostileFiles::putInPlaceOfAFile(QKGlobal::UserDatabasePath(), kind));
        };
    };
    const Case cases[] = {
        { "no database at all", [&] { plant("these bytes are no database"); }, true },
        { "a damaged page among the festivals",
            [&] {
                std::string bytes = seed();
                bytes.replace(bytes.size() - 4 * 4096, 4096, std::string(4096, 'Z'));
                plant(bytes);
            },
            true },
        { "a memo table of another program",
            [&] {
                plant(seed());
                sqlite3* db = nullptr;
                sqlite3_open(QKGlobal::UserDatabasePath().c_str(), &db);
                sqlite3_exec(db, "drop table bmemo; create table bmemo(id integer primary key, note text)", nullptr,
                    nullptr, nullptr);
                sqlite3_close(db);
            },
            true },
        { "a folder", [] { qk::files::createDirectories(QKGlobal::UserDatabasePath() + "/kept"); }, false,
            [] { return qk::files::isDirectory(QKGlobal::UserDatabasePath() + "/kept"); } },
        // SQLite's open of these used to wait for ever, or read without end.
        { "a FIFO", notAFile(qk::HostileFiles::NotAFile::Fifo), true,
            [&] { return std::filesystem::is_fifo(std::filesystem::symlink_status(kept())); } },
        { "a link to /dev/zero", notAFile(qk::HostileFiles::NotAFile::LinkToZeroes), true,
            [&] { return std::filesystem::read_symlink(kept()) == "/dev/zero"; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string planted;
        DelegateStage stage({ .before = [&] {
            c.plant();
            planted = qk::files::read(QKGlobal::UserDatabasePath()).value_or("");
        } });
        ASSERT_TRUE(stage.launch());
        auto* notice = stage.harness->find<MyAlertView>("keptDatabaseNotice");
        ASSERT_TRUE(notice);
        if (c.setAside) {
            if (c.unchanged) {
                EXPECT_TRUE(c.unchanged());
            } else {
                EXPECT_EQ(qk::files::read(kept()), planted);
            }
            EXPECT_NE(notice->messageLabel()->text().find("vazodezad.db.unusable-20200523-100000"), std::string::npos);
        } else {
            EXPECT_FALSE(qk::files::exists(kept()));
            EXPECT_TRUE(c.unchanged());
            EXPECT_NE(notice->messageLabel()->text().find("无法读取"), std::string::npos);
            stage.harness->saveScreenshot("unreadable-database-notice");
        }
        // It waits for the user instead of fading by itself.
        stage.harness->advance(3);
        EXPECT_TRUE(stage.harness->find<MyAlertView>("keptDatabaseNotice"));
    }
}

// What the whole process has read with read() and its kin so far, every thread's included.
std::uint64_t bytesReadByTheProcess()
{
    std::string io = qk::files::read("/proc/self/io").value_or("");
    auto at = io.find("rchar: ");
    return at == std::string::npos ? 0 : std::stoull(io.substr(at + 7));
}

// A 2 GB file of zeros where the user database belongs is no database: the launch sets it aside
// by its name, tells the user, and reads none of it beyond its first page. The launch hashed the
// whole file twice before it found that out, and took twenty seconds to show its notice.
TEST(QKCalendarAppDelegate, AHugeFileInPlaceOfTheDatabaseIsSetAsideWithoutBeingRead)
{
    constexpr std::uint64_t kSize = std::uint64_t(2) << 30;
    DelegateStage stage({ .before = [&] {
        qk::files::createDirectories(qk::Sandbox::documents());
        ASSERT_TRUE(qk::HostileFiles::putSparseFile(QKGlobal::UserDatabasePath(), kSize));
    } });
    std::uint64_t before = bytesReadByTheProcess();
    ASSERT_GT(before, 0u) << "the kernel counts what a process reads";
    ASSERT_TRUE(stage.launch());
    EXPECT_LT(bytesReadByTheProcess() - before, kSize / 16);
    ASSERT_TRUE(stage.harness->find<MyAlertView>("keptDatabaseNotice"));
    EXPECT_EQ(qk::files::size(QKGlobal::UserDatabasePath() + ".unusable-20200523-100000"), kSize);
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select count(*) > 0 from bmemo", 1), (QKGlobal::Rows { { "1" } }))
        << "the seed";
}

// Beside a sound user database lies, as its journal, log or shared memory, a file that SQLite
// never writes and could never play back. The launch sets that file aside, names it, and opens
// the database with its memos: it used to set the whole database aside and start an empty one,
// or leave every statement failing with "unable to open database file".
TEST(QKCalendarAppDelegate, AnOddFileBesideTheDatabaseIsSetAsideAndTheMemosStay)
{
    // Another program's file, which a link beside the database names.
    auto unrelated = [] { return qk::files::join(qk::Sandbox::home(), "unrelated.txt"); };
    const std::string unrelatedBytes = "root:x:0:0:root:/root:/bin/sh\n";
    auto hostile = [](qk::HostileFiles::NotAFile kind) {
        return [kind](const std::string& path) { return qk::HostileFiles::putInPlaceOfAFile(path, kind); };
    };
    struct Kind {
        const char* what;
        std::function<bool(const std::string&)> put;
        // That what was set aside is what was put, untouched.
        std::function<bool(const std::string&)> keptAsItWas;
    };
    const Kind kinds[] = {
        { "a FIFO", hostile(qk::HostileFiles::NotAFile::Fifo),
            [](const std::string& kept) { return std::filesystem::is_fifo(std::filesystem::symlink_status(kept)); } },
        { "a socket", hostile(qk::HostileFiles::NotAFile::Socket),
            [](const std::string& kept) { return std::filesystem::is_socket(std::filesystem::symlink_status(kept)); } },
        { "a folder",
            [](const std::string& path) {
                return qk::files::createDirectories(path) && qk::files::write(path + "/inside", "kept");
            },
            [](const std::string& kept) { return qk::files::read(kept + "/inside") == "kept"; } },
        { "a link to /dev/zero", hostile(qk::HostileFiles::NotAFile::LinkToZeroes),
            [](const std::string& kept) { return std::filesystem::read_symlink(kept) == "/dev/zero"; } },
        { "a link to another program's readable file",
            [&](const std::string& path) {
                return qk::files::write(unrelated(), unrelatedBytes)
                    && ::symlink(unrelated().c_str(), path.c_str()) == 0;
            },
            [&](const std::string& kept) {
                return std::filesystem::read_symlink(kept) == unrelated()
                    && qk::files::read(unrelated()) == unrelatedBytes;
            } },
    };
    auto plantDatabase = [] {
        qk::files::createDirectories(qk::Sandbox::documents());
        ASSERT_TRUE(qk::files::copy(builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath()));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QKGlobal::UserDatabasePath().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db,
                      "insert into bmemo(createtime, time, memo_type, title, syear, smonth, sdate) "
                      "values(1590000000000, 1590195600000, 0, '买菜', 2020, 4, 23)",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    };
    auto knownRow = [] {
        return QKGlobal::SelectVireCalendarBySql("select title from bmemo where createtime = 1590000000000", 1);
    };
    for (const char* side : { "-journal", "-wal", "-shm" }) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.what) + " as " + side);
            DelegateStage stage({ .before = [&] {
                plantDatabase();
                ASSERT_TRUE(kind.put(QKGlobal::UserDatabasePath() + side));
            } });
            ASSERT_TRUE(stage.launch());
            std::string sidePath = QKGlobal::UserDatabasePath() + side;
            std::string kept = sidePath + ".unusable-20200523-100000";
            EXPECT_TRUE(kind.keptAsItWas(kept));
            EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(sidePath)));
            EXPECT_FALSE(qk::files::exists(QKGlobal::UserDatabasePath() + ".unusable-20200523-100000"));
            EXPECT_EQ(knownRow(), (QKGlobal::Rows { { "买菜" } }));
            auto* notice = stage.harness->find<MyAlertView>("keptDatabaseNotice");
            ASSERT_TRUE(notice);
            std::string message = notice->messageLabel()->text();
            EXPECT_NE(message.find("vazodezad.db" + std::string(side) + ".unusable-20200523-100000"), std::string::npos)
                << message;
            EXPECT_EQ(message.find("新的数据库"), std::string::npos) << message;
            EXPECT_TRUE(stage.logged("vazodezad.db" + std::string(side) + ".unusable-20200523-100000"));
            EXPECT_FALSE(stage.logged("unable to open"));
            if (std::string(side) == "-journal" && &kind == &kinds[0])
                stage.harness->saveScreenshot("odd-side-file-notice");
        }
    }

    // A journal that a crash left in the middle of a write is SQLite's own: it is played back, and
    // nothing is set aside.
    DelegateStage stage({ .before = [&] {
        plantDatabase();
        std::string path = QKGlobal::UserDatabasePath();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // A small page cache spills the change into the file before the commit.
        ASSERT_EQ(sqlite3_exec(db,
                      "pragma cache_size = 10; begin; update bmemo set title = 'half written', content = "
                      "hex(randomblob(1500))",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
        std::string database = qk::files::read(path).value_or("");
        std::string journal = qk::files::read(path + "-journal").value_or("");
        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_FALSE(journal.empty());
        ASSERT_TRUE(qk::files::write(path, database));
        ASSERT_TRUE(qk::files::write(path + "-journal", journal));
    } });
    ASSERT_TRUE(stage.launch());
    EXPECT_FALSE(stage.harness->find<MyAlertView>("keptDatabaseNotice"));
    EXPECT_FALSE(qk::files::exists(QKGlobal::UserDatabasePath() + "-journal"));
    EXPECT_EQ(knownRow(), (QKGlobal::Rows { { "买菜" } }));
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select count(*) from bmemo where title = 'half written'", 1),
        (QKGlobal::Rows { { "0" } }));
    for (const auto& name : qk::files::list(qk::Sandbox::documents()))
        EXPECT_EQ(name.find("unusable"), std::string::npos) << name;
}

TEST(QKCalendarAppDelegate, BackgroundAndForegroundFollowTheLifeCycle)
{
    DelegateStage stage({});
    ASSERT_TRUE(stage.launch());
    auto& application = qk::Application::shared();
    application.scheduleLocalNotification(notificationWith("qkcalendar", qk::Plist("1")));

    stage.harness->background();
    EXPECT_FALSE(QKGlobal::ISAppActive());
    EXPECT_EQ(stage.callCount(SubsystemCall::SetBackgroundRemaind), 1);
    stage.harness->advance(0);
    ASSERT_TRUE(stage.app->timer2());
    EXPECT_TRUE(stage.app->timer2()->isValid());
    EXPECT_EQ(stage.app->timer2()->timeInterval().count(), 60.0);
    // The widget keys were written on the way.
    EXPECT_FALSE(qk::UserDefaults::suite("group.quillfen.QKCanlendarRurEdurExtension").stringForKey("JTTYPE").empty());

    auto timer = stage.app->timer2();
    stage.harness->foreground();
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(application.scheduledLocalNotifications().empty());
    EXPECT_TRUE(stage.logged("foreground: cancelled 1 notifications"));
    EXPECT_TRUE(QKGlobal::ISAppActive());
    EXPECT_EQ(stage.callCount(SubsystemCall::setReminderBmemoArray), 2);
}

// A run that ended right after a save left the widget's copy a save behind: the next launch
// catches it up within its first second, and a commit that reached the user database by another
// way is in the copy once the program goes to the background.
TEST(QKCalendarAppDelegate, TheWidgetsCopyCatchesUpAtOnceAndAtTheBackground)
{
    // Read as the widget reads it: opened anew.
    auto copyHolds = [](const std::string& title) {
        auto copy = SQLiteDatabase::open(WidgetHandOver::sharedDatabasePath(), SQLiteDatabase::Access::ReadOnly);
        return copy
            && copy->select("select count(*) from bmemo where title = ?1", 1, { title }).valueOr({})
            == QKGlobal::Rows { { "1" } };
    };
    DelegateStage stage({ .before = [] {
        qk::files::createDirectories(qk::Sandbox::documents());
        ASSERT_TRUE(qk::files::copy(builtBundle() + "/vazodezad.db", QKGlobal::UserDatabasePath()));
        ASSERT_TRUE(QKGlobal::copyDataBaseFromMainBundleToAppGroup());
        ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
            "insert into bmemo(createtime, time, memo_type, title) values(1589000000000, 1589000000000, 1, '买菜')"));
    } });
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(0);
    EXPECT_TRUE(copyHolds("买菜")) << "half a second into the launch";

    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime, time, memo_type, title) values(1589000100000, 1589000100000, 1, '开会')"));
    stage.harness->background();
    EXPECT_TRUE(copyHolds("开会")) << "on the way to the background";
}

// The first launch after the device calendar's import was switched on: the month grid reads the
// imported events' table before the import has read the calendar, and shows their marks once it
// has, with nothing on the terminal.
TEST(QKCalendarAppDelegate, TheFirstImportOfTheDeviceCalendarMarksTheGridOfItsLaunch)
{
    DelegateStage stage({ .before = [] {
        qk::Plist settings = qk::Plist::dictionary();
        settings.set("QKSETTINGS_SYSTEMCal", qk::Plist(1));
        qk::files::createDirectories(qk::Sandbox::documents());
        ASSERT_TRUE(settings.writeFile(QKGlobal::filePath("QKSettings.plist"), qk::Plist::Atomically::Yes));
        qk::fixtures::writeDeviceFile("Calendar/own.ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nX-QK-CALENDAR-KIND:local\r\nBEGIN:VEVENT\r\nUID:1\r\n"
            "DTSTART:20200527T090000\r\nSUMMARY:牙医\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    } });
    ASSERT_TRUE(stage.launch());
    ASSERT_TRUE(stage.settledLog("eventArray.count====1"));
    stage.harness->advance(0);
    const auto& grid = *stage.app->rootController()->tdCalendarView;
    ASSERT_EQ(grid.currentMonthDate().month, 5);
    EXPECT_EQ(grid.monthData().memoDays.count(27), 1u);
    for (const auto& line : stage.log())
        EXPECT_EQ(line.find("no such table"), std::string::npos) << line;
}

TEST(QKCalendarAppDelegate, WarningTickFiresWithinHalfAMinuteOfEight)
{
    qk::TimeZoneGuard zone("Asia/Shanghai");
    struct Case {
        const char* time;
        bool fires;
    } cases[] = {
        { "2020-05-23 07:59:29", false },
        { "2020-05-23 07:59:30", true },
        { "2020-05-23 08:00:00", true },
        { "2020-05-23 08:00:30", true },
        { "2020-05-23 08:00:31", false },
        { "2020-05-23 07:59:29.900", false }, // fractions drop out before comparing
        { "2020-05-23 08:00:30.900", true },
        { "2020-05-23 20:00:00", false },
    };
    qk::DateFormatter format("yyyy-MM-dd HH:mm:ss");
    for (const auto& c : cases) {
        std::string text = c.time;
        double fraction = 0;
        if (auto dot = text.find('.'); dot != std::string::npos) {
            fraction = std::stod("0" + text.substr(dot));
            text = text.substr(0, dot);
        }
        auto date = format.dateFromString(text);
        ASSERT_TRUE(date) << c.time;
        EXPECT_EQ(QKCalendarAppDelegate::isYuJingTime(date->dateByAddingTimeInterval(fraction).timePoint()), c.fires)
            << c.time;
    }
}

TEST(QKCalendarAppDelegate, BackgroundTimerStartsOneWarningRefreshAMorning)
{
    DelegateStage stage({ .dateTime = "2020-05-23 07:57:45" });
    ASSERT_TRUE(stage.launch());
    stage.harness->background();
    stage.harness->advance(0);
    ASSERT_TRUE(stage.app->timer2());
    // Ticks at about 07:57:46, 07:58:46, 07:59:46, 08:00:46: only the third is within 30 s.
    stage.harness->advance(200);
    EXPECT_EQ(stage.callCount(SubsystemCall::setYuJingGroundReminder), 1);
}

TEST(QKCalendarAppDelegate, PasscodeLockShowsOnceAndOnlyWhenSwitchedOn)
{
    struct Case {
        std::vector<std::string> setting;
        bool shown;
    } cases[] = {
        { { "1", "1234" }, true },
        { { "0", "1234" }, false },
        { { "1" }, false },
    };
    for (const auto& c : cases) {
        DelegateStage stage({ .before = [&] {
            qk::Plist setting = qk::Plist::array();
            for (const auto& item : c.setting)
                setting.append(qk::Plist(item));
            QKGlobal::SetQKSettingsValue("QKSETTINGS_PWDGL", setting);
        } });
        ASSERT_TRUE(stage.launch());
        auto pads = [&] {
            std::vector<Opened> found;
            std::copy_if(stage.everOpened.begin(), stage.everOpened.end(), std::back_inserter(found),
                [](const Opened& page) { return page.page == "QKPasswordSetUpViewController"; });
            return found;
        };
        ASSERT_EQ(pads().size(), c.shown ? 1u : 0u) << c.setting.size();
        if (!c.shown)
            continue;
        EXPECT_EQ(pads().front().as<QKPasswordSetUpViewControllerArguments>().strOldPwd, "1234");
        EXPECT_EQ(pads().front().as<QKPasswordSetUpViewControllerArguments>().nPageType, 5);
        EXPECT_TRUE(pads().front().as<QKPasswordSetUpViewControllerArguments>().hideBackButton);
        EXPECT_TRUE(stage.app->isLocked());
        // Coming back while the lock still shows does not stack a second one.
        stage.harness->background();
        stage.harness->foreground();
        EXPECT_EQ(pads().size(), 1u);
    }
}

// A memo row of the user database, as the memo book stores it.
void insertMemo(std::int64_t createtime, int memoType)
{
    ASSERT_TRUE(QKGlobal::SaveTovazodezadDataBase(
        "insert into bmemo(createtime, time, memo_type, title) values(?1, ?2, ?3, 'x')",
        { QKGlobal::SqlValue(createtime), QKGlobal::SqlValue(createtime + 60000),
            QKGlobal::SqlValue(std::int64_t(memoType)) }));
}

TEST(QKCalendarAppDelegate, OpenedMemoReminderOpensItsEditorOnActivation)
{
    struct Case {
        int memoType;
        std::string page;
    } cases[] = {
        { 0, "QKDiaryEditViewRurEdur" },
        { 1, "QKDiaryEditViewRurEdur" },
        { 2, "QKDiaryEditViewController" },
        { 4, "QKDiaryEditViewController" },
    };
    for (const auto& c : cases) {
        DelegateStage stage({});
        ASSERT_TRUE(stage.launch());
        insertMemo(1590200000000, c.memoType);
        stage.harness->background();
        stage.app->didReceiveLocalNotification(
            qk::Application::shared(), notificationWith("qkcalendar", qk::Plist(std::int64_t(1590200000000))));
        EXPECT_EQ(QKCalendarAppDelegate::pendingMemoKey(), "1590200000000");
        stage.harness->foreground();
        ASSERT_FALSE(stage.opened.empty());
        EXPECT_EQ(stage.opened.back().page, c.page) << c.memoType;
        EXPECT_EQ(stage.opened.back().editorKeys(), (std::pair<std::int64_t, std::int64_t> { 1590200000, 1590200060 }));
        EXPECT_EQ(QKCalendarAppDelegate::pendingMemoKey(), "");
    }
}

TEST(QKCalendarAppDelegate, DeletedMemoOpensNothingAndForgetsTheKey)
{
    DelegateStage stage({});
    ASSERT_TRUE(stage.launch());
    stage.harness->background();
    stage.app->didReceiveLocalNotification(
        qk::Application::shared(), notificationWith("qkcalendar", qk::Plist("1590200000000")));
    stage.harness->foreground();
    EXPECT_TRUE(stage.opened.empty());
    EXPECT_EQ(QKCalendarAppDelegate::pendingMemoKey(), "");
}

TEST(QKCalendarAppDelegate, FestivalNoticeWinsOverAPendingMemo)
{
    DelegateStage stage({ .dateTime = "2020-10-01 09:00:00" });
    ASSERT_TRUE(stage.launch());
    insertMemo(1590200000000, 0);
    stage.harness->background();
    auto& application = qk::Application::shared();
    stage.app->didReceiveLocalNotification(application, notificationWith("qkcalendar", qk::Plist("1590200000000")));
    stage.app->didReceiveLocalNotification(application, notificationWith("jieriNotifition", qk::Plist("1")));
    EXPECT_EQ(stage.app->viewFlag(), 2);
    stage.harness->foreground();
    // National Day and the Mid-Autumn festival share the day: the day's list opens.
    ASSERT_EQ(stage.openedPages(), std::vector<std::string> { "QKJieriGengduoViewController" });
    EXPECT_EQ(stage.opened.back().as<QKJieriGengduoViewControllerArguments>().fanhui, 2);
    EXPECT_EQ(stage.app->viewFlag(), 0);
    // The memo waits for the next activation.
    stage.harness->background();
    stage.harness->foreground();
    EXPECT_EQ(stage.opened.back().page, "QKDiaryEditViewRurEdur");
}

// The day's list opened from the notice lies over the main screen, on no stack of its own; a tapped
// row still opens its festival's description.
TEST(QKCalendarAppDelegate, FestivalNoticeListOpensTheTappedFestival)
{
    // The real day list over a stand-in description page.
    auto pages = [] {
        registerFestivalPages();
        mainscreen::registerStandIn<QKFestivalDescViewControllerArguments>(
            "QKFestivalDescViewController", [](const Opened&) {});
    };
    DelegateStage stage({ .dateTime = "2020-10-01 09:00:00", .before = pages });
    ASSERT_TRUE(stage.launch());
    stage.harness->background();
    stage.app->didReceiveLocalNotification(
        qk::Application::shared(), notificationWith("jieriNotifition", qk::Plist("1")));
    stage.harness->foreground();
    stage.harness->advance(1);
    auto* table = stage.harness->find<qk::TableView>("tableview");
    ASSERT_TRUE(table);
    ASSERT_GE(table->numberOfSections(), 2);
    stage.harness->saveScreenshot("festival-notice-day-list");
    std::string second = table->cellForRowAtIndexPath({ 1, 0 })->textLabel()->text();
    stage.harness->tapRow(*table, { 1, 0 });
    stage.harness->advance(1);
    auto* description = dynamic_cast<StandInPage*>(stage.app->navigationController()->topViewController());
    ASSERT_TRUE(description);
    ASSERT_EQ(description->page, "QKFestivalDescViewController");
    const auto& arguments = std::any_cast<const QKFestivalDescViewControllerArguments&>(description->arguments);
    EXPECT_EQ(QKGlobal::GetCaptionByKey(arguments.strKey), second);
    EXPECT_GE(arguments.dataAry.size(), 4u);
}

TEST(QKCalendarAppDelegate, FestivalAlertWhileActiveKeepsTheFlagWhenCancelled)
{
    DelegateStage stage({ .dateTime = "2020-10-01 09:00:00" });
    ASSERT_TRUE(stage.launch());
    stage.app->didReceiveLocalNotification(
        qk::Application::shared(), notificationWith("jieriNotifition", qk::Plist("1"), "国庆节"));
    auto* alert = alertWithTag(QKCalendarAppDelegate::kFestivalAlertTag);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "栎汀节日提醒");
    EXPECT_EQ(alert->message(), "国庆节");
    stage.app->clickedButtonAtIndex(*alert, 0);
    alert->dismissWithClickedButtonIndex(0, qk::Animated::No);
    EXPECT_EQ(stage.app->viewFlag(), 2);
    EXPECT_TRUE(stage.opened.empty());

    stage.harness->background();
    stage.harness->foreground();
    EXPECT_EQ(stage.openedPages(), std::vector<std::string> { "QKJieriGengduoViewController" });
}

TEST(QKCalendarAppDelegate, WarningAlertWhileActiveOpensTheWarningPage)
{
    DelegateStage stage({});
    ASSERT_TRUE(stage.launch());
    auto& application = qk::Application::shared();
    auto warning = notificationWith("yujingNotifition", qk::Plist("1"), "暴雨蓝色预警");
    application.scheduleLocalNotification(warning);
    stage.app->didReceiveLocalNotification(application, warning);
    auto* alert = alertWithTag(QKCalendarAppDelegate::kWarningAlertTag);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "天气预警");
    EXPECT_TRUE(application.scheduledLocalNotifications().empty());
    EXPECT_EQ(application.applicationIconBadgeNumber(), 0);
    // The stored warnings hold one entry: its detail page.
    QKGlobal::SetQKSettingsValue("YuJingArray", qk::Plist::array({ qk::Plist("0") }));
    stage.app->clickedButtonAtIndex(*alert, 1);
    ASSERT_EQ(stage.openedPages(), std::vector<std::string> { "YuJingViewController" });

    // A warning without text shows nothing.
    alert->dismissWithClickedButtonIndex(1, qk::Animated::No);
    stage.app->didReceiveLocalNotification(application, notificationWith("yujingNotifition", qk::Plist("1"), ""));
    EXPECT_FALSE(alertWithTag(QKCalendarAppDelegate::kWarningAlertTag));
}

TEST(QKCalendarAppDelegate, WidgetLinksAreAlwaysAccepted)
{
    struct Case {
        const char* url;
        bool newMemo;
    } cases[] = {
        { "QKCalendarRurEdurExtension://ExtensionRurEdur", true },
        { "QKCalendarRurEdurExtension://ExtensionTouch", false },
        { "QKCalendarRurEdurExtension://somethingElse", false },
    };
    for (const auto& c : cases) {
        DelegateStage stage({});
        ASSERT_TRUE(stage.launch());
        EXPECT_TRUE(stage.harness->openURL(c.url)) << c.url;
        if (!c.newMemo) {
            EXPECT_TRUE(stage.opened.empty()) << c.url;
            continue;
        }
        ASSERT_EQ(stage.openedPages(), std::vector<std::string> { "QKDiaryEditViewRurEdur" });
        EXPECT_TRUE(stage.opened.back().as<QKDiaryEditViewRurEdurArguments>().bRootOpen);
        EXPECT_TRUE(stage.harness->find("QKDiaryEditViewRurEdur"));
    }
}

TEST(QKCalendarAppDelegate, UpdateAlertAppearsForANewerJoinedVersion)
{
    struct Case {
        const char* serverVersion;
        bool alert;
    } cases[] = { { "2.4", false }, { "2.4.0", true } };
    for (const auto& c : cases) {
        DelegateStage stage({ .appVersion = "2.3.1", .serve = [&](auto& server) {
                                 serveVersions(server, std::string(c.serverVersion) + "|||有新版本", "2.3.1", "11");
                             } });
        ASSERT_TRUE(stage.launch());
        ASSERT_TRUE(stage.settledLog("update check:")) << c.serverVersion;
        auto* alert = alertWithTag(QKCalendarAppDelegate::kUpdateAlertTag);
        EXPECT_EQ(alert != nullptr, c.alert) << c.serverVersion;
        EXPECT_EQ(qk::UserDefaults::standard().stringForKey("Version"), "0");
        if (!alert)
            continue;
        EXPECT_EQ(alert->title(), "栎汀提醒");
        EXPECT_EQ(alert->message(), "有新版本");
    }
}

TEST(QKCalendarAppDelegate, UpdateAlertAnswersCountTowardsThreeOffers)
{
    DelegateStage stage({ .appVersion = "2.3.1",
        .serve = [](auto& server) { serveVersions(server, "2.4.0|||有新版本", "2.3.1", "11"); } });
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(0);
    auto* alert = alertWithTag(QKCalendarAppDelegate::kUpdateAlertTag);
    ASSERT_TRUE(alert);
    auto& defaults = qk::UserDefaults::standard();
    stage.app->clickedButtonAtIndex(*alert, alert->cancelButtonIndex());
    EXPECT_EQ(defaults.stringForKey("Version"), "1");
    stage.app->clickedButtonAtIndex(*alert, 1);
    EXPECT_EQ(defaults.stringForKey("Version"), "3");
    auto links = qk::Outbox::openedURLs();
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links.front(), QKGlobal::StorePageURL(QKGlobal::kStoreIdThisApp));
    alert->dismissWithClickedButtonIndex(1, qk::Animated::No);
}

TEST(QKCalendarAppDelegate, NoCheckOnceTheUserAnsweredThreeTimes)
{
    DelegateStage stage({ .appVersion = "2.3.1",
        .serve = [](auto& server) { serveVersions(server, "2.4.0|||有新版本", "2.3.1", "11"); },
        .before = [] { qk::UserDefaults::standard().setObject("Version", qk::Plist("3")); } });
    ASSERT_TRUE(stage.launch());
    ASSERT_TRUE(stage.waitForAnswerLog("remote switches:"));
    for (const auto& asked : stage.server.server().requests())
        EXPECT_NE(asked.path, "/apk/varir/newVersion.txt");
}

// Where the launch's pause holds the main thread in real time (a window's), the switches are asked
// for during it: the recommended-apps entry they choose is in the main screen's first frame, not
// one frame later. A pause on the virtual clock takes no time, and the first frame does not wait
// for their answers: they are asked once it is painted.
TEST(QKCalendarAppDelegate, TheSwitchesAreAskedInThePauseOnlyWhereItIsReal)
{
    struct Case {
        bool realPause;
        const char* switches;
        bool entryInFirstFrame;
        std::size_t askedByFirstFrame;
        bool entryLater;
    } cases[] = {
        { true, "11", true, 1, true },
        { true, "10", false, 1, false },
        { false, "11", false, 0, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.realPause ? "real pause, " : "virtual pause, ") + c.switches);
        DelegateStage stage({ .serve =
                                  [&](auto& server) {
                                      server.addFile("/apk/varir/VaRirAppVersion.txt", "5.3.0");
                                      server.addFile("/apk/varir/appleAdID1.txt", c.switches);
                                  },
            .windowLikeClock = c.realPause });
        std::optional<bool> entryShown;
        std::size_t asked = 0;
        ASSERT_TRUE(stage.harness->launch([&] {
            const auto& root = stage.app->rootController();
            ASSERT_TRUE(root);
            entryShown = !root->douMengListView->isHidden();
            asked = stage.server.requestsFor("/apk/varir/VaRirAppVersion.txt");
        }));
        EXPECT_EQ(entryShown, c.entryInFirstFrame);
        EXPECT_EQ(asked, c.askedByFirstFrame);
        stage.harness->advance(1);
        EXPECT_EQ(!stage.app->rootController()->douMengListView->isHidden(), c.entryLater);
        EXPECT_EQ(stage.server.requestsFor("/apk/varir/VaRirAppVersion.txt"), 1u) << "asked once";
        EXPECT_EQ(stage.server.requestsFor("/apk/varir/appleAdID1.txt"), 1u) << "asked once";
    }
}

TEST(QKCalendarAppDelegate, RemoteSwitchesFollowTheServerFiles)
{
    struct Case {
        const char* name;
        std::string serverVersion;
        std::optional<std::string> switches; // none: 404
        int appleAdID;
        int jingPinWallAdID;
    } cases[] = {
        { "lines", "5.3.0", "1\n2", 1, 2 },
        { "digits", "5.3.0", "12", 1, 2 },
        { "zero", "5.3.0", "0", 0, 0 },
        { "empty", "5.3.0", "", 1, 2 },
        { "missing", "5.3.0", std::nullopt, 1, 2 },
        { "older server", "5.2.0", "12", 0, 0 },
    };
    for (const auto& c : cases) {
        DelegateStage stage({ .serve = [&](auto& server) {
            server.addFile("/apk/varir/newVersion.txt", "5.3.0|||x");
            server.addFile("/apk/varir/VaRirAppVersion.txt", c.serverVersion);
            if (c.switches)
                server.addFile("/apk/varir/appleAdID1.txt", *c.switches);
        } });
        ASSERT_TRUE(stage.launch());
        ASSERT_TRUE(stage.waitForAnswerLog("remote switches:")) << c.name;
        EXPECT_EQ(stage.app->appleAdID(), c.appleAdID) << c.name;
        EXPECT_EQ(stage.app->jingPinWallAdID(), c.jingPinWallAdID) << c.name;
    }
}

} // namespace
