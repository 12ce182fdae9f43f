// The lock as a user meets it: the real delegate over a sandbox whose settings hold a code, with the
// real memo book, settings, tools and calendar pages. At launch, over every page a user can be on
// when the program comes back, and with the links that open a page (the widget's add link, a
// tapped reminder) while it is up or not.
#include "DailyMemo.h"
#include "LockStage.h"
#include "LoopbackCurl.h"
#include "MainScreenStage.h"
#include "app/QKCalendarAppDelegate.h"
#include "app/QKRootViewController.h"
#include "calendar/QKShowYJViewController.h"
#include "calendar/TdCalendarView.h"
#include "engine/QKGlobalCaptions.h"
#include "memo/QKDiaryListViewController.h"
#include "memo/QKGlobalReminders.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/device/NetworkInterfaces.h"
#include "platform/host/DesktopInput.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CoverView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "settings/QKPasswordSetUpViewController.h"
#include "settings/QKSetBackupViewController.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

using lockstage::kCode;
using lockstage::LockStage;
constexpr const char* kAddLink = "QKCalendarRurEdurExtension://ExtensionRurEdur";

qk::Point rowOf(qk::TableView& table, qk::IndexPath row)
{
    qk::Rect rect = table.rectForRowAtIndexPath(row);
    return table.convertPointTo(rect.center(), nullptr);
}

// A page a user can be on when the program comes back, reached from the main screen the way a
// user reaches it: its view, and where a tap would reach into it (a row, else its back control).
struct Reached {
    qk::View* page = nullptr;
    qk::Point row;
};

Reached memoList(LockStage& stage)
{
    addDailyMemo("晨跑", qk::dateFrom(2026, 5, 1, 8, 0), 1779000001);
    stage.harness->tap("btnruredur");
    stage.harness->advance(1);
    auto* list = dynamic_cast<QKDiaryListViewController*>(stage.topPage());
    if (!list || list->listView->numberOfSections() == 0)
        return {};
    return { list->view().get(), rowOf(*list->listView, { 0, 0 }) };
}

Reached settingsList(LockStage& stage)
{
    stage.harness->tap("btnshezhi");
    stage.harness->advance(1);
    stage.harness->tap("settingBtn");
    stage.harness->advance(1);
    auto* table = stage.harness->find<qk::TableView>("tView");
    if (!table)
        return {};
    return { stage.topPage()->view().get(), rowOf(*table, { 0, 0 }) };
}

Reached backupPage(LockStage& stage)
{
    if (!settingsList(stage).page)
        return {};
    stage.harness->tapRow(*stage.harness->find<qk::TableView>("tView"), { 0, 0 });
    auto* backup = dynamic_cast<QKSetBackupViewController*>(stage.topPage());
    if (!backup)
        return {};
    return { backup->view().get(), rowOf(*backup->backupTableView, { 0, 0 }) };
}

Reached wifiRestorePage(LockStage& stage)
{
    if (!backupPage(stage).page)
        return {};
    auto* backup = dynamic_cast<QKSetBackupViewController*>(stage.topPage());
    stage.harness->tapRow(*backup->backupTableView, { 2, 0 });
    stage.harness->advance(1);
    qk::View* page = stage.harness->find("QKBackUpRestoreView");
    qk::View* back = stage.harness->find("PressBack");
    if (!page || !back)
        return {};
    return { page, back->convertPointTo(back->bounds().center(), nullptr) };
}

Reached dayPage(LockStage& stage)
{
    stage.app->window->paint();
    auto& grid = *stage.app->rootController()->tdCalendarView;
    stage.harness->tap(grid.convertPointTo({ grid.frame().width() / 2, 105 + 90 }, nullptr));
    stage.harness->advance(1);
    auto* day = dynamic_cast<QKShowYJViewController*>(stage.topPage());
    if (!day || day->riziTableView->numberOfSections() == 0)
        return {};
    return { day->view().get(), rowOf(*day->riziTableView, { 0, 0 }) };
}

TEST(PasscodeLockFlow, TheLockAtLaunchOpensOnlyForTheStoredCode)
{
    LockStage stage;
    ASSERT_TRUE(stage.launch());
    stage.expectPadInFront();
    EXPECT_TRUE(stage.harness->find("fanhui") == nullptr); // hidden: nothing lies behind the lock
    stage.harness->saveScreenshot("passcode-lock-launch");

    stage.typeCode("9999");
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), QKGlobal::GetCaptionByKey("QKSETTINGS_PWDERROR"));
    // The alert lies over the pad and its keyboard, and takes the tap.
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKApp_OK")));
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
    stage.harness->swipe({ 40, 200 }, { 280, 200 });
    stage.harness->advance(1);
    stage.harness->press(qk::Key::Escape);
    stage.harness->advance(1);
    EXPECT_NE(stage.pad(), nullptr);
    // Putting the keypad away does not lock the user out: it comes back.
    ASSERT_TRUE(stage.harness->tap("key-done"));
    stage.harness->advance(1);
    stage.expectPadInFront();
    for (int trip = 0; trip < 2; ++trip) {
        stage.harness->background();
        stage.harness->advance(5);
        stage.harness->foreground();
        stage.harness->advance(1);
        stage.expectPadInFront();
        auto covers = std::count_if(stage.window().subviews().begin(), stage.window().subviews().end(),
            [](const auto& view) { return dynamic_cast<qk::CoverView*>(view.get()) != nullptr; });
        EXPECT_EQ(covers, 1); // one lock, never two
    }

    stage.typeCode();
    EXPECT_EQ(stage.pad(), nullptr);
    EXPECT_EQ(qk::CoverView::shown(), nullptr);
    EXPECT_FALSE(qk::Keyboard::shared().isVisible()); // the pad took its keyboard with it
    ASSERT_TRUE(stage.harness->tap("btnruredur"));
    stage.harness->advance(1);
    EXPECT_NE(dynamic_cast<QKDiaryListViewController*>(stage.topPage()), nullptr);
}

// A settings file that cannot be read is kept aside and the defaults are used, but the lock does not
// go with it unseen: the passcode pair is kept when it can still be read out of the file whole, a
// code the pad can type (and written at once, so the next launch keeps it too), and else the launch
// says on screen that the lock is off. It used to open the program without a lock and without a word.
TEST(PasscodeLockFlow, ADamagedSettingsFileKeepsTheLockOrSaysItIsOff)
{
    const std::string kTold = "设置文件已损坏";
    struct Case {
        const char* name;
        bool lockOn; // as stored before the damage
        std::string (*damage)(std::string xml, std::size_t pairEnd); // pairEnd: just after the pair
        bool locked;
        bool told;
    };
    const Case cases[] {
        { "cut short after the pair", true, [](std::string xml, std::size_t end) { return xml.substr(0, end + 5); },
            true, false },
        { "zeros after the pair", true,
            [](std::string xml, std::size_t end) {
                std::fill(xml.begin() + std::ptrdiff_t(end), xml.end() - 10, '\0');
                return xml;
            },
            true, false },
        { "cut short before the pair", true,
            [](std::string xml, std::size_t) { return xml.substr(0, xml.find("<key>QKSETTINGS_PWDGL")); }, false,
            true },
        { "lock off, cut short after the pair", false,
            [](std::string xml, std::size_t end) { return xml.substr(0, end + 5); }, false, false },
        // A code cut to "12" locked the program for good: the pad takes four digits.
        { "cut short inside the code", true,
            [](std::string xml, std::size_t end) { return xml.substr(0, xml.rfind(std::string(kCode), end) + 2); },
            false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockStage stage;
        const std::string path = QKGlobal::filePath("QKSettings.plist");
        qk::Plist stored = qk::Plist::readFile(path);
        ASSERT_EQ(stored.type(), qk::Plist::Type::Dictionary);
        if (!c.lockOn)
            stored.set("QKSETTINGS_PWDGL", qk::Plist::array({ qk::Plist("0"), qk::Plist("") }));
        std::string xml = stored.serialize(qk::Plist::Format::Xml);
        std::size_t pairEnd = xml.find("</array>", xml.find("<key>QKSETTINGS_PWDGL")) + 8;
        ASSERT_NE(xml.find("<key>QKSETTINGS_PWDGL"), std::string::npos);
        ASSERT_TRUE(qk::files::write(path, c.damage(xml, pairEnd)));

        ASSERT_TRUE(stage.harness->launch());
        stage.harness->advance(1);
        EXPECT_EQ(stage.pad() != nullptr, c.locked);
        auto alerts = qk::AlertView::visibleAlerts();
        bool told = std::any_of(alerts.begin(), alerts.end(), [&](auto* alert) { return alert->title() == kTold; });
        EXPECT_EQ(told, c.told);
        if (c.locked) {
            stage.expectPadInFront();
            EXPECT_EQ(qk::Plist::readFile(path).get("QKSETTINGS_PWDGL").at(1).string(), kCode);
            stage.typeCode();
            EXPECT_EQ(stage.pad(), nullptr);
        }
    }
}

TEST(PasscodeLockFlow, TheLockCoversWhateverPageIsOnTopWhenTheProgramComesBack)
{
    struct Case {
        const char* name;
        Reached (*open)(LockStage&);
        qk::DeviceClass device;
        const char* screenshot; // null: none
    } cases[] = {
        { "memo list from 提醒", memoList, qk::DeviceClass::Phone4, "passcode-lock-over-memo-list-320x568" },
        { "memo list from 提醒", memoList, qk::DeviceClass::Phone55, "passcode-lock-over-memo-list-414x736" },
        { "settings list", settingsList, qk::DeviceClass::Phone4, nullptr },
        { "backup page", backupPage, qk::DeviceClass::Phone4, nullptr },
        { "Wi-Fi restore page", wifiRestorePage, qk::DeviceClass::Phone4, "passcode-lock-over-wifi-page-320x568" },
        { "Wi-Fi restore page", wifiRestorePage, qk::DeviceClass::Phone55, "passcode-lock-over-wifi-page-414x736" },
        { "day page", dayPage, qk::DeviceClass::Phone4, nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LockStage stage(c.device);
        ASSERT_TRUE(stage.launch());
        stage.typeCode();
        ASSERT_EQ(stage.pad(), nullptr);
        Reached reached = c.open(stage);
        ASSERT_NE(reached.page, nullptr);
        ASSERT_TRUE(reached.page->window());

        stage.harness->background();
        stage.harness->advance(30);
        stage.harness->foreground();
        stage.harness->advance(1);
        stage.expectPadInFront();
        if (c.screenshot)
            stage.harness->saveScreenshot(c.screenshot);

        // A tap where the page's row lies, a wheel turn and Escape reach nothing under the pad.
        auto stack = stage.app->navigationController()->viewControllers();
        std::size_t windowViews = stage.window().subviews().size();
        stage.harness->tap(reached.row);
        stage.harness->wheel(reached.row, 3);
        stage.harness->press(qk::Key::Escape);
        stage.harness->advance(1);
        EXPECT_EQ(stage.app->navigationController()->viewControllers(), stack);
        EXPECT_EQ(stage.window().subviews().size(), windowViews);
        EXPECT_TRUE(reached.page->window());
        EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
        stage.expectPadInFront();

        // The right code shows the page again, and only the page.
        stage.typeCode();
        EXPECT_EQ(stage.pad(), nullptr);
        qk::View* hit = stage.frontmostAtCentre();
        EXPECT_TRUE(hit && hit->isDescendantOf(reached.page));
        EXPECT_FALSE(qk::Keyboard::shared().isVisible());
    }
}

TEST(PasscodeLockFlow, TheWidgetsAddLinkOpensTheEditorBehindTheLockOrOverThePageOnTop)
{
    LockStage stage;
    ASSERT_TRUE(stage.launch());

    // Locked: the editor opens behind the pad, which keeps its keyboard and the taps.
    EXPECT_TRUE(stage.harness->openURL(kAddLink));
    stage.harness->advance(1);
    stage.expectPadInFront();
    qk::View* editor = stage.window().viewNamed("QKDiaryEditViewRurEdur");
    ASSERT_NE(editor, nullptr);
    qk::View* title = editor->viewNamed("textFieldTitle");
    ASSERT_NE(title, nullptr);
    stage.harness->tap(title->convertPointTo(title->bounds().center(), nullptr));
    stage.expectPadInFront();
    stage.typeCode();
    EXPECT_EQ(stage.pad(), nullptr);
    qk::View* hit = stage.frontmostAtCentre();
    EXPECT_TRUE(hit && hit->isDescendantOf(editor));

    // Escape leaves the editor, and the main screen answers again.
    EXPECT_TRUE(stage.harness->press(qk::Key::Escape));
    stage.harness->advance(1);
    EXPECT_EQ(stage.window().viewNamed("QKDiaryEditViewRurEdur"), nullptr);
    ASSERT_TRUE(stage.harness->tap("btnruredur"));
    stage.harness->advance(1);
    auto* list = dynamic_cast<QKDiaryListViewController*>(stage.topPage());
    ASSERT_NE(list, nullptr);

    // Unlocked, on the pushed memo list: the editor goes over the list, and saves.
    EXPECT_TRUE(stage.harness->openURL(kAddLink));
    stage.harness->advance(1);
    editor = list->view()->viewNamed("QKDiaryEditViewRurEdur");
    ASSERT_NE(editor, nullptr);
    hit = stage.frontmostAtCentre();
    EXPECT_TRUE(hit && hit->isDescendantOf(editor));
    ASSERT_TRUE(stage.harness->tap("textFieldTitle"));
    stage.harness->type("取快递");
    ASSERT_TRUE(stage.harness->tap("btnDone"));
    stage.harness->advance(2);
    EXPECT_EQ(stage.window().viewNamed("QKDiaryEditViewRurEdur"), nullptr);
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select title from bmemo where title = '取快递'", 1).size(), 1u);
    EXPECT_EQ(stage.topPage(), list);
}

// A memo being written when the program goes away: once the code is typed, the field the user was
// in has the keyboard again with the caret where they left it, and the next keys go on there.
TEST(PasscodeLockFlow, TheFieldBeingWrittenKeepsItsCaretAcrossTheLock)
{
    struct Case {
        const char* field;
        std::string (*text)(qk::View&);
    } cases[] = {
        { "textFieldTitle", [](qk::View& view) { return dynamic_cast<qk::TextField&>(view).text(); } },
        { "textViewContent", [](qk::View& view) { return dynamic_cast<qk::TextView&>(view).text(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        LockStage stage;
        ASSERT_TRUE(stage.launch());
        stage.typeCode();
        ASSERT_TRUE(stage.harness->tap("AddActrionButton"));
        stage.harness->advance(1);
        qk::View* field = stage.harness->find(c.field);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(stage.harness->tap(c.field));
        stage.harness->type("买菜");
        EXPECT_TRUE(stage.harness->press(qk::Key::Left));

        for (int trip = 0; trip < 2; ++trip) {
            stage.harness->background();
            stage.harness->advance(30);
            stage.harness->foreground();
            stage.harness->advance(1);
            stage.expectPadInFront();
            stage.typeCode();
            ASSERT_EQ(stage.pad(), nullptr);
            EXPECT_EQ(qk::Responder::firstResponder(), field);
            EXPECT_TRUE(qk::Keyboard::shared().isVisible());
            stage.harness->type(trip == 0 ? "和" : "、");
        }
        EXPECT_EQ(c.text(*field), "买和、菜");
        if (c.field == std::string("textViewContent"))
            stage.harness->saveScreenshot("passcode-lock-after-memo-content-320x568");
    }
}

// The reminder's banner tapped while the program lies in the background on the memo list: its
// memo opens over the list, behind the lock that comes up, and shows after the code.
TEST(PasscodeLockFlow, ATappedReminderOpensItsMemoBehindTheLockOverThePageOnTop)
{
    LockStage stage(qk::DeviceClass::Phone4, "2026-05-23 07:58:00");
    ASSERT_TRUE(stage.launch());
    stage.typeCode();
    addDailyMemo("喝水", qk::dateFrom(2026, 5, 23, 8, 0), 1779000002);
    ASSERT_TRUE(stage.harness->tap("btnruredur"));
    stage.harness->advance(1);
    auto* list = dynamic_cast<QKDiaryListViewController*>(stage.topPage());
    ASSERT_NE(list, nullptr);

    stage.harness->background();
    stage.harness->advance(180);
    ASSERT_TRUE(stage.harness->tap("notificationBanner"));
    stage.harness->advance(1);
    stage.expectPadInFront();
    qk::View* editor = list->view()->viewNamed("QKDiaryEditViewRurEdur");
    ASSERT_NE(editor, nullptr);

    stage.typeCode();
    EXPECT_EQ(stage.pad(), nullptr);
    qk::View* hit = stage.frontmostAtCentre();
    EXPECT_TRUE(hit && hit->isDescendantOf(editor));
    EXPECT_EQ(stage.topPage(), list);
}

// Anyone in the network can reach the Wi-Fi pages' address. In the background and back from it under
// the lock, neither page gives out the archive (every memo, and the settings with the code in them) or
// takes an upload; after the right code both serve again, at the address the page shows.
TEST(PasscodeLockFlow, TheWiFiPagesServeNothingWhileTheLockIsUp)
{
    for (int section : { 0, 2 }) {
        SCOPED_TRACE(section);
        LockStage stage;
        ASSERT_TRUE(stage.launch());
        stage.typeCode();
        ASSERT_TRUE(backupPage(stage).page);
        auto* backup = dynamic_cast<QKSetBackupViewController*>(stage.topPage());
        stage.harness->tapRow(*backup->backupTableView, { section, 0 });
        stage.harness->advance(1);
        auto* shown = stage.harness->find<qk::Label>("labelURL");
        ASSERT_NE(shown, nullptr);
        std::string base = shown->text().substr(0, shown->text().find('\n'));
        ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
        std::string archive = base + "/quillfen_data.zip";
        std::string upload = qk::files::join(qk::Sandbox::tmp(), "upload.zip");
        ASSERT_TRUE(qk::files::write(upload, "PK\x05\x06" + std::string(18, '\0')));
        std::string sendUpload = "-F 'file=@" + upload + ";filename=quillfen_data.zip'";
        if (section == 0) {
            ASSERT_TRUE(stage.harness->tap("btnProcess"));
            stage.harness->advance(1);
            ASSERT_EQ(curl("", archive).status, 200);
        } else {
            ASSERT_EQ(curl("", base + "/").status, 200);
        }
        auto memos = QKGlobal::SelectVireCalendarBySql("select createtime, title from bmemo", 2);

        stage.harness->background();
        stage.harness->advance(30);
        EXPECT_EQ(curl("", archive).status, 0) << "while the program is away";
        EXPECT_EQ(curl(sendUpload, base + "/").status, 0) << "while the program is away";
        stage.harness->foreground();
        stage.harness->advance(1);
        stage.expectPadInFront();
        EXPECT_EQ(curl("", archive).status, 0);
        EXPECT_EQ(curl("", base + "/").status, 0);
        EXPECT_EQ(curl(sendUpload, base + "/").status, 0);
        stage.harness->advance(1);
        EXPECT_TRUE(qk::AlertView::visibleAlerts().empty()); // no restore ran
        EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select createtime, title from bmemo", 2), memos);

        stage.typeCode();
        ASSERT_EQ(stage.pad(), nullptr);
        EXPECT_EQ(shown->text().substr(0, shown->text().find('\n')), base);
        if (section == 0) {
            auto served = curl("", archive);
            EXPECT_EQ(served.status, 200);
            EXPECT_EQ(served.body, qk::files::read(qk::files::join(qk::Sandbox::documents(), "quillfen_data.zip")));
        } else {
            EXPECT_NE(curl("", base + "/").body.find("<input type=\"file\""), std::string::npos);
            EXPECT_EQ(curl(sendUpload, base + "/").status, 200);
            stage.harness->advance(2);
            EXPECT_EQ(qk::AlertView::visibleAlerts().size(), 1u); // the restore's outcome
        }
    }
}

// A reminder that falls due while the lock is up says that one is due, and nothing of the memo;
// its own alert shows after the right code.
TEST(PasscodeLockFlow, AReminderDueUnderTheLockShowsItsTextOnlyAfterTheCode)
{
    LockStage stage(qk::DeviceClass::Phone4, "2026-05-23 07:58:00");
    // The memo book's tick, as the program sets it; taken off again after the test.
    QKRootViewController::setOnTimer([](QKRootViewController& root) { QKGlobal::onTimer(root); });
    std::shared_ptr<void> tickOff(nullptr, [](void*) { QKRootViewController::setOnTimer({}); });
    addDailyMemo("看牙医", qk::dateFrom(2026, 5, 1, 8, 0), 1779000003);
    ASSERT_TRUE(stage.launch());
    stage.harness->advance(150);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message().find("看牙医"), std::string::npos) << alerts[0]->message();
    EXPECT_EQ(alerts[0]->title().find("看牙医"), std::string::npos);
    EXPECT_NE(stage.pad(), nullptr);
    stage.harness->saveScreenshot("passcode-lock-reminder-due");
    ASSERT_TRUE(stage.harness->tap(QKGlobal::GetCaptionByKey("QKAPP_Close")));
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());

    stage.typeCode();
    EXPECT_EQ(stage.pad(), nullptr);
    // The reminder's own alert, once, among whatever else the return shows.
    alerts = qk::AlertView::visibleAlerts();
    std::string shown;
    for (const auto& alert : alerts)
        shown += alert->title() + "|" + alert->message() + "\n";
    EXPECT_EQ(std::count_if(alerts.begin(), alerts.end(),
                  [](const auto& alert) { return alert->message().find("看牙医") != std::string::npos; }),
        1)
        << shown;
}

} // namespace

// The alert of a wrong code takes the keys: the right code typed under it opens nothing, and the
// alert's key (Return its button, or Escape) closes it over the pad, which then takes the code.
TEST(PasscodeLockFlow, TheWrongCodeAlertTakesTheKeysUntilItIsAnswered)
{
    for (qk::Key answer : { qk::Key::Return, qk::Key::Escape }) {
        SCOPED_TRACE(answer == qk::Key::Return ? "return" : "escape");
        LockStage stage;
        ASSERT_TRUE(stage.launch());
        stage.harness->type("0000");
        stage.harness->advance(1);
        ASSERT_EQ(qk::AlertView::visibleAlerts().size(), 1u);

        stage.harness->type(kCode);
        stage.harness->advance(1);
        EXPECT_TRUE(stage.harness->press(qk::Key::Backspace));
        EXPECT_NE(stage.pad(), nullptr) << "still locked";
        EXPECT_EQ(qk::AlertView::visibleAlerts().size(), 1u);
        if (answer == qk::Key::Return)
            stage.harness->saveScreenshot("passcode-wrong-code-alert-keeps-the-keys-320x568");

        EXPECT_TRUE(stage.harness->press(answer));
        stage.harness->advance(1);
        EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
        stage.expectPadInFront();
        stage.harness->type(kCode);
        stage.harness->advance(1);
        EXPECT_EQ(stage.pad(), nullptr);
        EXPECT_TRUE(qk::AlertView::visibleAlerts().empty()) << "nothing stays over the main screen";
    }
}

namespace {

SDL_Event desktopEvent(Uint32 type)
{
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    return event;
}

} // namespace

// A memo typed and not saved when the program went away, with the lock up since it came back: a
// close asks the editor's question in front of the lock, where it takes the keys until answered.
// 取消 goes back to the lock, which takes the code; 放弃 ends the program.
TEST(PasscodeLockFlow, AClosesQuestionShowsInFrontOfTheLock)
{
    SDL_Event close = desktopEvent(SDL_WINDOWEVENT), controlQ = desktopEvent(SDL_KEYDOWN);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    controlQ.key.keysym = { .sym = SDLK_q, .mod = KMOD_LCTRL };
    const std::pair<qk::DeviceClass, const char*> devices[] { { qk::DeviceClass::Phone35, "320x480" },
        { qk::DeviceClass::Phone47, "375x667" }, { qk::DeviceClass::Phone55, "414x736" } };
    for (const auto& [device, size] : devices) {
        SCOPED_TRACE(size);
        LockStage stage(device);
        ASSERT_TRUE(stage.launch());
        stage.typeCode();
        ASSERT_TRUE(stage.harness->tap("AddActrionButton"));
        stage.harness->advance(1);
        auto* content = stage.harness->find<qk::TextView>("textViewContent");
        ASSERT_NE(content, nullptr);
        ASSERT_TRUE(stage.harness->tap("textViewContent"));
        stage.harness->type("买菜");
        stage.harness->background();
        stage.harness->advance(30);
        stage.harness->foreground();
        stage.harness->advance(1);
        stage.expectPadInFront();

        qk::Size screen = qk::Screen::main().bounds().size;
        qk::Viewport viewport = qk::Viewport::fit(screen, screen.width, screen.height);
        qk::DesktopInput input(qk::Clipboard {});
        EXPECT_EQ(input.handle(close, viewport), qk::DesktopInput::Outcome::None);
        stage.harness->advance(0.5);
        qk::View* sheet = stage.harness->find("leaveSheet");
        ASSERT_NE(sheet, nullptr);
        qk::View* hit = stage.frontmostAtCentre();
        EXPECT_TRUE(hit && hit->isDescendantOf(sheet)) << (hit ? hit->className() + " " + hit->name() : "nothing");
        EXPECT_EQ(stage.app->window->messageInFront(), sheet);
        stage.harness->saveScreenshot(std::string("passcode-lock-close-asks-") + size);

        // The question takes the keys: the code typed now opens nothing, and another close or
        // Ctrl+Q waits for the same answer.
        stage.typeCode();
        EXPECT_NE(stage.pad(), nullptr);
        input.handle(controlQ, viewport);
        input.handle(close, viewport);
        stage.harness->advance(0.5);
        EXPECT_EQ(stage.harness->find("leaveSheet"), sheet);
        EXPECT_FALSE(input.ended());

        // Escape is its 取消: back to the lock, which takes the code; the memo is as it was typed.
        EXPECT_TRUE(stage.harness->press(qk::Key::Escape));
        stage.harness->advance(0.5);
        EXPECT_EQ(stage.harness->find("leaveSheet"), nullptr);
        stage.expectPadInFront();
        EXPECT_FALSE(input.ended());
        EXPECT_EQ(qk::Application::shared().state(), qk::Application::State::Active);
        stage.typeCode();
        EXPECT_EQ(stage.pad(), nullptr);
        EXPECT_EQ(content->text(), "买菜");

        // Locked again, 放弃 ends the program as the close asked.
        stage.harness->background();
        stage.harness->advance(30);
        stage.harness->foreground();
        stage.harness->advance(1);
        ASSERT_NE(stage.pad(), nullptr);
        input.handle(close, viewport);
        stage.harness->advance(0.5);
        ASSERT_TRUE(stage.harness->find("leaveSheet"));
        EXPECT_TRUE(stage.harness->tap("放弃"));
        stage.harness->advance(1);
        EXPECT_TRUE(input.ended());
        EXPECT_EQ(qk::Application::shared().state(), qk::Application::State::Background);
    }
}

namespace {

// What the window host hands over in one pass: each digit's press and its text, then the release.
std::vector<SDL_Event> keysOfOnePass(const std::string& digits)
{
    std::vector<SDL_Event> events;
    for (char digit : digits) {
        SDL_Event press = desktopEvent(SDL_KEYDOWN);
        press.key.keysym.sym = SDL_Keycode(digit);
        events.push_back(press);
        SDL_Event text = desktopEvent(SDL_TEXTINPUT);
        text.text.text[0] = digit;
        events.push_back(text);
    }
    events.push_back(desktopEvent(SDL_KEYUP));
    return events;
}

SDL_Event controlKey(SDL_Keycode key)
{
    SDL_Event press = desktopEvent(SDL_KEYDOWN);
    press.key.keysym = { .sym = key, .mod = KMOD_LCTRL };
    return press;
}

std::string boxesOf(const QKPasswordSetUpViewController& lock)
{
    std::string shown;
    for (auto* box : { lock.textViewPwdNum1.get(), lock.textViewPwdNum2.get(), lock.textViewPwdNum3.get(),
             lock.textViewPwdNum4.get() })
        shown += box->text().empty() ? "_" : "*";
    return shown;
}

} // namespace

// Digits that come together reach the lock as single keys would: the keys of one pass of the
// window's loop (quick typing, a key that bounces), and a text of several digits (an input
// method's commit in a window, a script's `type 25801`). The fourth is checked at once, and what
// follows a wrong code goes to its alert, not to the boxes. Five digits in one text used to be
// dropped without a word.
TEST(PasscodeLockFlow, DigitsThatComeTogetherReachTheLockOneAtATime)
{
    enum class Way { KeysOfOnePass, OneTextInAWindow, OneTextInAScript };
    struct Case {
        const char* what;
        std::string digits;
        bool unlocked;
    } cases[] = {
        { "the code", kCode, true },
        { "the code and one more", "12345", true },
        { "a wrong code", "0000", false },
        { "a wrong code and more", "25801", false },
    };
    for (Way way : { Way::KeysOfOnePass, Way::OneTextInAWindow, Way::OneTextInAScript }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " as way " + std::to_string(int(way)));
            LockStage stage;
            ASSERT_TRUE(stage.launch());
            qk::Size screen = qk::Screen::main().bounds().size;
            qk::Viewport viewport = qk::Viewport::fit(screen, screen.width, screen.height);
            qk::DesktopInput input(qk::Clipboard {});
            auto send = [&](const std::string& digits) {
                if (way == Way::KeysOfOnePass) {
                    auto events = keysOfOnePass(digits);
                    input.handle(events, [&] { return viewport; });
                } else if (way == Way::OneTextInAWindow) {
                    SDL_Event committed = desktopEvent(SDL_TEXTINPUT);
                    std::strncpy(committed.text.text, digits.c_str(), sizeof committed.text.text - 1);
                    input.handle(committed, viewport);
                } else {
                    stage.harness->type(digits);
                }
                stage.harness->advance(1);
            };
            send(c.digits);
            EXPECT_EQ(stage.pad() == nullptr, c.unlocked);
            if (c.unlocked)
                continue;
            auto alerts = qk::AlertView::visibleAlerts();
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0]->message(), QKGlobal::GetCaptionByKey("QKSETTINGS_PWDERROR"));
            EXPECT_TRUE(stage.harness->press(qk::Key::Return));
            stage.harness->advance(1);
            auto* lock = dynamic_cast<QKPasswordSetUpViewController*>(stage.pad()->viewController());
            ASSERT_NE(lock, nullptr);
            EXPECT_EQ(boxesOf(*lock), "____") << "the digits after the wrong code went to its alert";
            send(kCode);
            EXPECT_EQ(stage.pad(), nullptr);
        }
    }
}

// The lock's field is a secret: select all, copy and cut hand nothing to the clipboard or the
// primary selection, and cut takes nothing out; Backspace clears the box of the digit it takes. A
// paste is taken when it makes the four digits (and checked), refused with a word when it would
// make more.
TEST(PasscodeLockFlow, TheLocksFieldIsASecret)
{
    LockStage stage;
    ASSERT_TRUE(stage.launch());
    auto* lock = dynamic_cast<QKPasswordSetUpViewController*>(stage.pad()->viewController());
    ASSERT_NE(lock, nullptr);
    qk::Size screen = qk::Screen::main().bounds().size;
    qk::Viewport viewport = qk::Viewport::fit(screen, screen.width, screen.height);
    std::vector<std::string> handedOut;
    std::string pasteboard = "12345";
    qk::DesktopInput input(qk::Clipboard {
        .text = [&] { return pasteboard; },
        .selection = [] { return std::string(); },
        .setText = [&](const std::string& text) { handedOut.push_back("clipboard " + text); },
        .setSelection = [&](const std::string& text) { handedOut.push_back("selection " + text); },
    });
    auto events = keysOfOnePass("12");
    input.handle(events, [&] { return viewport; });
    EXPECT_EQ(boxesOf(*lock), "**__");
    for (SDL_Keycode key : { SDLK_a, SDLK_c, SDLK_x })
        input.handle(controlKey(key), viewport);
    EXPECT_EQ(handedOut, std::vector<std::string> {});
    EXPECT_EQ(lock->textViewMain->text(), "12") << "cut takes nothing out";

    EXPECT_TRUE(stage.harness->press(qk::Key::End));
    EXPECT_TRUE(stage.harness->press(qk::Key::Backspace));
    EXPECT_EQ(boxesOf(*lock), "*___");

    input.handle(controlKey(SDLK_v), viewport);
    stage.harness->advance(0.5);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), qk::TextView::pasteRefusedMessage);
    EXPECT_TRUE(stage.harness->press(qk::Key::Return));
    stage.harness->advance(0.5);
    EXPECT_EQ(lock->textViewMain->text(), "1");
    EXPECT_EQ(boxesOf(*lock), "*___");

    pasteboard = "234";
    input.handle(controlKey(SDLK_v), viewport);
    stage.harness->advance(1);
    EXPECT_EQ(stage.pad(), nullptr) << "the pasted digits made the code";
}

// A memo's own question, raised by its Escape, that the lock covered when the program came back:
// every end (the window's close, Ctrl+Q, Ctrl+W) takes that same question up in front of the lock
// instead of waiting unseen for its answer, and its 放弃 ends the program.
TEST(PasscodeLockFlow, AnEndTakesUpTheQuestionTheLockCovers)
{
    SDL_Event close = desktopEvent(SDL_WINDOWEVENT), controlQ = desktopEvent(SDL_KEYDOWN),
              controlW = desktopEvent(SDL_KEYDOWN);
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    controlQ.key.keysym = { .sym = SDLK_q, .mod = KMOD_LCTRL };
    controlW.key.keysym = { .sym = SDLK_w, .mod = KMOD_LCTRL };
    const std::pair<const SDL_Event*, const char*> ends[] { { &close, "the window's close" }, { &controlQ, "Ctrl+Q" },
        { &controlW, "Ctrl+W" } };
    for (const auto& [end, name] : ends) {
        SCOPED_TRACE(name);
        LockStage stage;
        ASSERT_TRUE(stage.launch());
        stage.typeCode();
        ASSERT_TRUE(stage.harness->tap("AddActrionButton"));
        stage.harness->advance(1);
        ASSERT_TRUE(stage.harness->tap("textViewContent"));
        stage.harness->type("买菜");
        EXPECT_TRUE(stage.harness->press(qk::Key::Escape));
        stage.harness->advance(1);
        qk::View* sheet = stage.harness->find("leaveSheet");
        ASSERT_NE(sheet, nullptr);
        stage.harness->background();
        stage.harness->advance(30);
        stage.harness->foreground();
        stage.harness->advance(1);
        stage.expectPadInFront();

        qk::Size screen = qk::Screen::main().bounds().size;
        qk::DesktopInput input(qk::Clipboard {});
        input.handle(*end, qk::Viewport::fit(screen, screen.width, screen.height));
        stage.harness->advance(0.5);
        EXPECT_EQ(stage.harness->find("leaveSheet"), sheet) << "the question already up";
        qk::View* hit = stage.frontmostAtCentre();
        EXPECT_TRUE(hit && hit->isDescendantOf(sheet)) << (hit ? hit->className() + " " + hit->name() : "nothing");
        EXPECT_EQ(stage.app->window->messageInFront(), sheet);
        EXPECT_FALSE(input.ended());
        EXPECT_TRUE(stage.harness->tap("放弃"));
        stage.harness->advance(1);
        EXPECT_TRUE(input.ended());
        EXPECT_EQ(qk::Application::shared().state(), qk::Application::State::Background);
    }
}
