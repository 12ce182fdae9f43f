// The settings detail page reached the way a user reaches it: 设置 on the main screen, the tools
// page's settings button, then a row of the settings list. Save writes every setting it edits,
// reschedules the festival notices and, after a script change, shows the new script.
#include "MainScreenStage.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/device/AudioOutput.h"
#include "platform/device/Outbox.h"
#include "platform/device/SoundBuffer.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "settings/QKSettingsDetailViewController.h"
#include "settings/SettingsRows.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

struct DetailStage : MainScreenStage {
    explicit DetailStage(qk::DeviceClass device = qk::DeviceClass::Phone4)
        : MainScreenStage({ .device = device, .dateTime = "2026-05-23 10:00:00" })
    {
        registerToolsPages();
        registerSettingsPages();
        SubsystemCalls::registerCall(SubsystemCall::setbackGroundReminder, [this] { ++reminders; });
    }
    ~DetailStage() { SubsystemCalls::registerCall(SubsystemCall::setbackGroundReminder, {}); }

    void openList()
    {
        ASSERT_TRUE(harness->tap("btnshezhi"));
        harness->advance(1);
        ASSERT_TRUE(harness->tap("settingBtn"));
        harness->advance(1);
        ASSERT_NE(harness->find("QKSettingsView"), nullptr);
    }
    qk::TableView& table(const char* page)
    {
        return *static_cast<qk::TableView*>(harness->find(page)->viewNamed("tView"));
    }
    // A row of the settings list; the detail page slides in.
    void openRow(std::string_view key)
    {
        auto at = std::find(SettingsRows::kKeys.begin(), SettingsRows::kKeys.end(), key) - SettingsRows::kKeys.begin();
        for (int section = 0, first = 0; section < int(SettingsRows::kSectionSizes.size()); ++section) {
            if (at < first + SettingsRows::kSectionSizes[section]) {
                harness->tapRow(table("QKSettingsView"), { section, int(at) - first });
                harness->advance(1);
                ASSERT_NE(harness->find("QKSettingsDetailView"), nullptr) << key;
                return;
            }
            first += SettingsRows::kSectionSizes[section];
        }
        FAIL() << key;
    }
    void tapOption(int row) { harness->tapRow(table("QKSettingsDetailView"), { 0, row }); }
    qk::TableViewCell* option(int row)
    {
        return static_cast<qk::TableViewCell*>(
            harness->find("QKSettingsDetailView")->viewNamed("option." + std::to_string(row)));
    }
    void press(const char* button)
    {
        ASSERT_TRUE(harness->tap(button));
        harness->advance(1);
    }
    qk::Plist stored() const
    {
        return qk::Plist::readFile(qk::files::join(qk::Sandbox::documents(), "QKSettings.plist"));
    }
    int reminders = 0;
};

TEST(SettingsDetailFlow, EachListRowOpensItsKindAndSavesEveryKey)
{
    DetailStage stage;
    ASSERT_TRUE(stage.launch());
    stage.openList();
    struct Case {
        std::string_view row;
        int option; // the option tapped
        const char* key;
        std::int64_t stored;
    } cases[] = { { "QKSETTINGS_HQTP", 1, "QKSETTINGS_HQTP", 1 }, { "QKSETTINGS_LSSZ", 2, "QKSETTINGS_LSSZ", 2 },
        { "QKSETTINGS_WEATHERLS", 4, "QKSETTINGS_WEATHERLS", 4 }, { "QKSETTINGS_ZSR", 1, "QKSETTINGS_ZSR", 1 },
        { "QKSETTINGS_ZTSIZE", 1, "QKSETTINGS_ZTSIZE", 1 }, { "QKSettings_RLJRXSYX", 10, "QKSettings_RLJRXSYX", -1 } };
    const char* eighteen[] = { "QKSettings_ZT", "QKSETTINGS_LSSZ", "QKSETTINGS_ZSR", "QKSETTINGS_HQTP",
        "QKSETTINGS_ZTSIZE", "QKSettings_RLJRXSYX", "QKSETTINGS_RLJRYX", "QKSettings_RLJRXS", "QKSettings_RLJRXSTQ",
        "QKSETTINGS_WLBWXS", "QKDIARY_RLSHBS", "QKSETTINGS_MRBWSZ", "QKSETTINGS_TBHZRQXS", "QKSETTINGS_PWDGL",
        "QKSETTINGS_WJJGL", "QKSettings_JMFG", "QKSettings_ZTColor", "QKSETTINGS_WEATHERLS" };
    std::uint64_t captions = QKGlobal::CaptionGeneration();
    int saves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        stage.openRow(c.row);
        EXPECT_EQ(
            static_cast<qk::Label*>(stage.harness->find("QKSettingsDetailView")->viewNamed("navigationItem1"))->text(),
            QKGlobal::GetCaptionByKey(std::string(c.row)));
        stage.tapOption(c.option);
        stage.press("barButtonItemOK");
        ++saves;
        EXPECT_EQ(stage.harness->find("QKSettingsDetailView"), nullptr);
        qk::Plist file = stage.stored();
        EXPECT_EQ(file.get(c.key).integer(), c.stored);
        for (const char* key : eighteen)
            EXPECT_TRUE(file.contains(key)) << key;
        EXPECT_EQ(stage.reminders, saves);
    }
    EXPECT_EQ(QKGlobal::CaptionGeneration(), captions); // the script never changed

    // Cancel stores nothing; the page is gone.
    stage.openRow("QKSETTINGS_ZSR");
    stage.tapOption(0);
    stage.press("barButtonItemCancel");
    EXPECT_EQ(stage.harness->find("QKSettingsDetailView"), nullptr);
    EXPECT_EQ(stage.stored().get("QKSETTINGS_ZSR").integer(), 1);
    EXPECT_EQ(stage.reminders, saves);
}

TEST(SettingsDetailFlow, TraditionalScriptShowsOnTheMainScreenAfterSave)
{
    DetailStage stage;
    ASSERT_TRUE(stage.launch());
    stage.openList();
    for (int script : { 1, 0 }) {
        SCOPED_TRACE(script);
        stage.openRow("QKSettings_ZT");
        stage.harness->saveScreenshot("settings-detail-script-" + std::to_string(script));
        std::uint64_t captions = QKGlobal::CaptionGeneration();
        stage.tapOption(script);
        EXPECT_EQ(stage.option(script)->accessoryType(), qk::TableViewCellAccessory::Checkmark);
        stage.press("barButtonItemOK");
        EXPECT_EQ(stage.stored().get("QKSettings_ZT").integer(), script);
        EXPECT_GT(QKGlobal::CaptionGeneration(), captions);
        EXPECT_EQ(QKGlobal::GetCaptionByKey("QKSETTINGS_GXSZ"), script == 1 ? "個性設置" : "个性设置");
    }
}

TEST(SettingsDetailFlow, FirstRegionOnlyAmongShownRegionsAndNoneTakesTheFirstShown)
{
    DetailStage stage;
    ASSERT_TRUE(stage.launch());
    QKGlobal::SetQKSettingsValue("QKSettings_RLJRXS", qk::Plist::array({ qk::Plist(3), qk::Plist(0) }));
    stage.openList();
    stage.openRow("QKSETTINGS_RLJRYX");
    auto& rows = stage.table("QKSettingsDetailView");
    rows.setContentOffset({ 0, std::max(0.0, rows.contentSize().height - rows.bounds().height()) });
    stage.harness->advance(0.5);
    EXPECT_NE(stage.harness->find<qk::Label>("textViewHint"), nullptr);
    stage.harness->saveScreenshot("settings-detail-first-region-end");
    stage.tapOption(5); // not shown
    ASSERT_EQ(qk::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(qk::AlertView::visibleAlerts()[0]->message(), QKGlobal::GetCaptionByKey("QKAPP_SETHINT"));
    qk::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
    EXPECT_EQ(stage.option(5)->accessoryType(), qk::TableViewCellAccessory::None);
    stage.tapOption(12); // none
    EXPECT_EQ(stage.option(12)->accessoryType(), qk::TableViewCellAccessory::Checkmark);
    stage.press("barButtonItemOK");
    EXPECT_EQ(stage.stored().get("QKSETTINGS_RLJRYX").integer(), 3);

    // No region shown: none of them is first.
    stage.openRow("QKSettings_RLJRXS");
    stage.tapOption(13);
    stage.press("barButtonItemOK");
    EXPECT_EQ(stage.stored().get("QKSettings_RLJRXS").size(), 0u);
    stage.openRow("QKSETTINGS_RLJRYX");
    stage.harness->swipe({ 40, 300 }, { 250, 300 }); // a right swipe saves
    stage.harness->advance(1);
    EXPECT_EQ(stage.harness->find("QKSettingsDetailView"), nullptr);
    EXPECT_EQ(stage.stored().get("QKSETTINGS_RLJRYX").integer(), -1);
}

TEST(SettingsDetailFlow, PasscodeSwitchSetsACodeAndTheForgottenCodeIsMailed)
{
    DetailStage stage;
    ASSERT_TRUE(stage.launch());
    QKGlobal::SetQKSettingsValue("QKSETTINGS_PWDGL", qk::Plist::array({ qk::Plist("0"), qk::Plist("") }));
    stage.openList();
    stage.openRow("QKSETTINGS_PWDGL");
    auto* toggle = static_cast<qk::Switch*>(stage.option(0)->viewWithTag(10001));
    ASSERT_FALSE(toggle->isHidden());
    stage.harness->tap(
        toggle->convertPointTo({ toggle->bounds().width() / 2, toggle->bounds().height() / 2 }, nullptr));
    stage.harness->advance(1);
    ASSERT_NE(stage.harness->find("textViewMain"), nullptr); // the pad, in mode 0
    for (int twice = 0; twice < 2; ++twice) {
        for (char c : std::string("2468"))
            stage.harness->type(std::string(1, c));
        stage.harness->advance(1);
    }
    EXPECT_EQ(stage.harness->find("textViewMain"), nullptr);
    stage.press("barButtonItemOK");
    qk::Plist pair = stage.stored().get("QKSETTINGS_PWDGL");
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair.at(0).string(), "1");
    EXPECT_EQ(pair.at(1).string(), "2468");

    stage.openRow("QKSETTINGS_PWDGL");
    stage.harness->saveScreenshot("settings-detail-passcode");
    stage.tapOption(2);
    ASSERT_TRUE(stage.harness->tap("mailComposer.send"));
    stage.harness->advance(1);
    std::string mail = qk::files::read(qk::files::join(qk::Outbox::folder(), "mail-1.txt")).value_or("");
    EXPECT_NE(mail.find("密码:2468"), std::string::npos) << mail;

    ASSERT_TRUE(qk::files::write(qk::files::join(qk::Sandbox::device(), "no-mail"), ""));
    stage.tapOption(2);
    ASSERT_FALSE(qk::Outbox::openedURLs().empty());
    EXPECT_EQ(qk::Outbox::openedURLs().back().rfind("mailto:", 0), 0u);
}

TEST(SettingsDetailFlow, ChangingTheCodeAsksForTheOldOneFirst)
{
    DetailStage stage;
    ASSERT_TRUE(stage.launch());
    QKGlobal::SetQKSettingsValue("QKSETTINGS_PWDGL", qk::Plist::array({ qk::Plist("1"), qk::Plist("2468") }));
    stage.openList();
    stage.openRow("QKSETTINGS_PWDGL");
    stage.tapOption(1);
    stage.harness->advance(1);
    ASSERT_NE(stage.harness->find("textViewMain"), nullptr);
    auto hint = [&] { return stage.harness->find<qk::Label>("labelHint")->text(); };
    EXPECT_EQ(hint(), QKGlobal::GetCaptionByKey("QKSETTINGS_QSRYMM")); // mode 2: the old code
    auto enter = [&](const std::string& code) {
        for (char c : code)
            stage.harness->type(std::string(1, c));
        stage.harness->advance(1);
    };
    enter("1111");
    ASSERT_EQ(qk::AlertView::visibleAlerts().size(), 1u);
    EXPECT_EQ(qk::AlertView::visibleAlerts()[0]->message(), QKGlobal::GetCaptionByKey("QKSETTINGS_PWDOLDERROR"));
    qk::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
    EXPECT_EQ(hint(), QKGlobal::GetCaptionByKey("QKSETTINGS_QSRYMM"));
    enter("2468");
    EXPECT_EQ(hint(), QKGlobal::GetCaptionByKey("QKSETTINGS_QSRXMM"));
    enter("1357");
    enter("1357");
    EXPECT_EQ(stage.harness->find("textViewMain"), nullptr);
    stage.press("barButtonItemOK");
    qk::Plist pair = stage.stored().get("QKSETTINGS_PWDGL");
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair.at(0).string(), "1");
    EXPECT_EQ(pair.at(1).string(), "1357");
}

TEST(SettingsDetailFlow, WorksWithTheContentServerDownAndOnBothScreens)
{
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        DetailStage stage(device);
        qk::ServiceURLs::setBase(qk::Service::Content, "http://127.0.0.1:9");
        ASSERT_TRUE(stage.launch());
        stage.openList();
        std::string size = device == qk::DeviceClass::Phone4 ? "320x568" : "414x736";
        for (std::string_view row :
            { "QKSettings_RLJRXS", "QKSETTINGS_TBHZRQXS", "QKSETTINGS_PWDGL", "QKSETTINGS_LSSZ" }) {
            stage.openRow(row);
            stage.harness->saveScreenshot("settings-detail-" + std::string(row) + "-" + size);
            stage.press("barButtonItemCancel");
        }
    }
}

TEST(SettingsDetailFlow, EveryReachableKindOpensTwiceOnBothScreens)
{
    // The list rows that open the detail page; the others open their own pages.
    const std::string_view rows[] = { "QKSETTINGS_PWDGL", "QKSETTINGS_HQTP", "QKSETTINGS_LSSZ", "QKSETTINGS_WEATHERLS",
        "QKSETTINGS_ZSR", "QKSETTINGS_JRTX", "QKSettings_RLJRXS", "QKSETTINGS_RLJRYX", "QKSettings_RLJRXSYX",
        "QKDIARY_RLSHBS", "QKSETTINGS_TBHZRQXS", "QKSettings_ZT", "QKSETTINGS_ZTSIZE" };
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        DetailStage stage(device);
        ASSERT_TRUE(stage.launch());
        stage.openList();
        std::string size = device == qk::DeviceClass::Phone4 ? "320x568" : "414x736";
        for (std::string_view row : rows) {
            SCOPED_TRACE(row);
            for (int open = 0; open < 2; ++open) {
                stage.openRow(row);
                auto* page = stage.harness->find("QKSettingsDetailView");
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(static_cast<qk::Label*>(page->viewNamed("navigationItem1"))->text(),
                    QKGlobal::GetCaptionByKey(std::string(row)));
                EXPECT_NE(stage.option(0), nullptr);
                if (open == 0)
                    stage.harness->saveScreenshot("settings-detail-kind-" + std::string(row) + "-" + size);
                stage.press("barButtonItemCancel");
                EXPECT_EQ(stage.harness->find("QKSettingsDetailView"), nullptr);
                EXPECT_NE(stage.harness->find("QKSettingsView"), nullptr); // back on the list
            }
        }
        EXPECT_EQ(stage.reminders, 0); // nothing was saved
    }
}

TEST(SettingsDetailFlow, ChoosingAToneStopsThePreviousPreviewAndPlaysTheNew)
{
    DetailStage stage;
    ASSERT_TRUE(stage.launch());
    QKGlobal::SetQKSettingsValue("QKSETTINGS_LSSZ", qk::Plist(0));
    qk::AudioOutput::install(nullptr);
    stage.openList();
    stage.openRow("QKSETTINGS_LSSZ");
    stage.tapOption(2);
    stage.tapOption(7);
    auto played = qk::AudioOutput::nullSink()->played();
    ASSERT_EQ(played.size(), 2u);
    auto tone = [](const std::string& name, const std::string& type) {
        auto decoded = qk::SoundBuffer::decodeFile(QKGlobal::GetResourcesFilePath(name, type));
        EXPECT_TRUE(decoded) << name;
        return decoded ? decoded->samples : std::vector<float> {};
    };
    EXPECT_EQ(played[0].sound->samples, tone("2", "aiff"));
    EXPECT_EQ(played[1].sound->samples, tone("Ascending", "acf"));
    EXPECT_TRUE(played[0].stopped);
    EXPECT_LE(*played[0].stopped, played[1].started);
    EXPECT_EQ(stage.option(7)->accessoryType(), qk::TableViewCellAccessory::Checkmark);

    stage.tapOption(7); // the chosen tone again: no second preview
    EXPECT_EQ(qk::AudioOutput::nullSink()->played().size(), 2u);
    stage.press("barButtonItemOK");
    EXPECT_EQ(stage.stored().get("QKSETTINGS_LSSZ").integer(), 7);
}

TEST(SettingsDetailFlow, BadgeRegionsAndMemoMarks)
{
    DetailStage stage;
    ASSERT_TRUE(stage.launch());
    QKGlobal::SetQKSettingsValue("QKSETTINGS_TBHZRQXS", qk::Plist(0));
    stage.openList();
    // Badge off: its rows do nothing; the switch on chooses row 1.
    stage.openRow("QKSETTINGS_TBHZRQXS");
    stage.tapOption(2);
    EXPECT_EQ(stage.option(2)->accessoryType(), qk::TableViewCellAccessory::None);
    auto* toggle = static_cast<qk::Switch*>(stage.option(0)->viewWithTag(188));
    stage.harness->tap(
        toggle->convertPointTo({ toggle->bounds().width() / 2, toggle->bounds().height() / 2 }, nullptr));
    EXPECT_EQ(stage.option(1)->accessoryType(), qk::TableViewCellAccessory::Checkmark);
    stage.tapOption(2);
    stage.press("barButtonItemOK");
    EXPECT_EQ(stage.stored().get("QKSETTINGS_TBHZRQXS").integer(), 2);

    // Reminded regions and memo marks toggle their indexes; Cancel keeps the edit in memory only.
    QKGlobal::SetQKSettingsValue("QKSettings_RLJRXSTQ", qk::Plist::array({ qk::Plist(0) }));
    stage.openRow("QKSETTINGS_JRTX");
    stage.tapOption(4);
    stage.tapOption(0);
    stage.press("barButtonItemCancel");
    EXPECT_EQ(stage.stored().get("QKSettings_RLJRXSTQ").size(), 1u);
    qk::Plist inMemory = QKGlobal::GetQKSettingsValue("QKSettings_RLJRXSTQ");
    ASSERT_EQ(inMemory.size(), 1u);
    EXPECT_EQ(inMemory.at(0).integer(), 4);
    stage.openRow("QKDIARY_RLSHBS");
    stage.tapOption(1);
    stage.press("barButtonItemOK");
    EXPECT_TRUE(stage.stored().get("QKDIARY_RLSHBS").size() >= 1u);
    EXPECT_EQ(stage.stored().get("QKSettings_RLJRXSTQ").at(0).integer(), 4);
}

} // namespace

TEST(SettingsDetailPage, FestivalNoticeValueDecodes)
{
    EXPECT_EQ(QKSettingsDetailViewController::GetWLBWXSSetting("12"),
        QKGlobal::GetCaptionByKey("QKSETTINGS_WLEN") + " " + QKGlobal::GetCaptionByKey("QKSETTINGS_ZXST"));
    for (const char* value : { "1", "0", "123", "" })
        EXPECT_EQ(QKSettingsDetailViewController::GetWLBWXSSetting(value), "") << value;
}
