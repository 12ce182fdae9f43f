#include "engine/QKGlobalScript.h"
#include "engine/QKGlobalSettings.h"
#include "notes/PlayViewController.h"
#include "notes/RecordAndPlay.h"
#include "notes/RecordAndPlyaViewController.h"
#include "notes/RecordCell.h"
#include "notes/VoiceMemoFiles.h"
#include "pages/KeyboardHiding.h"
#include "pages/PageRegistry.h"
#include "pages/Subsystems.h"
#include "pages/arguments/PlayViewControllerArguments.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Window.h"
#include "testing/AppHarness.h"
#include "testing/PageHost.h"
#include "testing/SandboxGuard.h"
#include "testing/device/DeviceFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// The memo editor as the recorder and the player see it.
class EditorStandIn : public qk::ViewController, public KeyboardHiding {
public:
    void HideKeyBoard() override { ++keyboardHidden; }
    int keyboardHidden = 0;
};

class EditorHost : public qk::testing::PageHost {
public:
    bool didFinishLaunching(qk::Application& application) override
    {
        // As the program starts: every text and lettered picture in the script the settings choose.
        QKGlobal::ShowTextsInScript();
        window = std::make_shared<qk::Window>(qk::Screen::main().bounds());
        editor = std::make_shared<EditorStandIn>();
        opener = editor;
        navigation = std::make_shared<qk::NavigationController>(opener);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        (void)application;
        return true;
    }
    std::shared_ptr<EditorStandIn> editor;
};

class VoiceMemoStage {
public:
    VoiceMemoStage()
        : m_sandbox(qk::SandboxGuard::Options { qk::builtBundle(), "Asia/Shanghai" })
    {
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        registerNotesPages();
        qk::testing::AppHarness::Options options;
        options.dateTime = "2026-03-08 09:30:15";
        harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return host = std::make_shared<EditorHost>(); }, options);
        EXPECT_TRUE(harness->launch());
    }
    ~VoiceMemoStage()
    {
        harness.reset();
        PageRegistry::forgetAll();
        QKGlobal::ResetGlobalDictionaries();
    }

    template <typename Page, typename Arguments = PageRegistry::NoArguments>
    std::shared_ptr<Page> present(const std::string& name, const Arguments& arguments = {})
    {
        auto page = PageRegistry::make(name, *host->editor, arguments);
        host->navigation->presentViewController(page, qk::Animated::No);
        harness->advance(1);
        return std::dynamic_pointer_cast<Page>(page);
    }
    bool tap(const std::string& name)
    {
        bool tapped = harness->tap(name);
        harness->advance(0.5);
        return tapped;
    }
    std::string labelText(const std::string& name) const
    {
        auto* label = harness->find<qk::Label>(name);
        return label ? label->text() : "<none>";
    }
    static std::string recordName() { return qk::UserDefaults::standard().stringForKey("recordName"); }
    static std::string nowAsName()
    {
        return qk::DateFormatter("yyyyMMddHHmmss").stringFromDate(qk::Date(qk::now())) + ".caf";
    }

    qk::SandboxGuard m_sandbox;
    std::shared_ptr<EditorHost> host;
    std::unique_ptr<qk::testing::AppHarness> harness;
};

// The alert is what the key window shows in front, at the centre of the screen.
bool alertOnTop(qk::AlertView& alert)
{
    auto* window = qk::Window::keyWindow();
    if (!window || window->subviews().empty() || window->subviews().back().get() != &alert)
        return false;
    auto* hit = window->hitTest(window->bounds().center());
    return hit && (hit == &alert || hit->isDescendantOf(&alert));
}

std::uint32_t bigEndian32(const std::string& bytes, std::size_t at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16
        | std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

std::uint64_t bigEndian64(const std::string& bytes, std::size_t at)
{
    return std::uint64_t(bigEndian32(bytes, at)) << 32 | bigEndian32(bytes, at + 4);
}

// What a Core Audio file says of its sound, read from its chunks.
struct CafFacts {
    double sampleRate = 0;
    std::string formatID;
    std::uint32_t formatFlags = 0;
    std::uint32_t channels = 0;
    std::uint32_t bits = 0;
    std::uint64_t dataBytes = 0;
    std::uint64_t fileBytes = 0;
};

CafFacts readCaf(const std::string& path)
{
    CafFacts facts;
    std::string bytes = qk::files::read(path).value_or("");
    facts.fileBytes = bytes.size();
    if (bytes.size() < 8 || bytes.compare(0, 4, "caff") != 0)
        return facts;
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        std::string type = bytes.substr(at, 4);
        std::uint64_t size = bigEndian64(bytes, at + 4);
        std::size_t body = at + 12;
        if (type == "desc" && body + 32 <= bytes.size()) {
            std::uint64_t rate = bigEndian64(bytes, body);
            std::memcpy(&facts.sampleRate, &rate, sizeof rate);
            facts.formatID = bytes.substr(body + 8, 4);
            facts.formatFlags = bigEndian32(bytes, body + 12);
            facts.channels = bigEndian32(bytes, body + 24);
            facts.bits = bigEndian32(bytes, body + 28);
        }
        if (type == "data") {
            // A data chunk of unknown size (-1) runs to the end of the file; it starts with an
            // edit count.
            facts.dataBytes = (size == ~std::uint64_t(0) ? bytes.size() - body : size) - 4;
            break;
        }
        at = body + size;
    }
    return facts;
}

TEST(VoiceMemoFiles, NamesAreSafeAndNeverTakeAnExistingFile)
{
    qk::SandboxGuard sandbox;
    std::string folder = RecordAndPlay::creatFileDictoryPath("RecordFiles");
    EXPECT_EQ(folder, RecordAndPlay::FileDictoryPath());
    // 2026-03-08 09:30:15 in Asia/Shanghai.
    double now = 1772933415;
    struct Case {
        std::string typed;
        std::string fileName;
    };
    for (const auto& c : std::vector<Case> { { "", "20260308093015.caf" }, { "会议", "会议.caf" },
             { "a/b;c", "abc.caf" }, { "../../etc/x", "etcx.caf" }, { ".hidden", "hidden.caf" },
             { "...", "20260308093015.caf" }, { "/;", "20260308093015.caf" } })
        EXPECT_EQ(VoiceMemoFiles::newFileName(folder, c.typed, now), c.fileName) << c.typed;

    // Two recordings in the same second, or under one typed name, get their own files.
    ASSERT_TRUE(qk::files::write(qk::files::join(folder, "20260308093015.caf"), "x"));
    ASSERT_TRUE(qk::files::write(qk::files::join(folder, "会议.caf"), "x"));
    ASSERT_TRUE(qk::files::write(qk::files::join(folder, "会议-2.caf"), "x"));
    EXPECT_EQ(VoiceMemoFiles::newFileName(folder, "", now), "20260308093015-2.caf");
    EXPECT_EQ(VoiceMemoFiles::newFileName(folder, "会议", now), "会议-3.caf");

    EXPECT_EQ(VoiceMemoFiles::minutesAndSeconds(75), "01:15");
    EXPECT_EQ(VoiceMemoFiles::minutesAndSeconds(0.95), "00:00");
    EXPECT_EQ(VoiceMemoFiles::minutesAndSeconds(3600 + 59.5), "60:59");
}

TEST(RecordAndPlay, PathsInTheDocumentsFolder)
{
    qk::SandboxGuard sandbox;
    EXPECT_EQ(RecordAndPlay::documentsPath(), qk::Sandbox::documents());
    EXPECT_EQ(RecordAndPlay::documentsPath("/elsewhere"), "/elsewhere");
    EXPECT_FALSE(qk::files::exists(RecordAndPlay::FileDictoryPath()));
    std::string file = RecordAndPlay::creatFilePath("memo.txt");
    EXPECT_EQ(qk::files::size(file), 0u);
    ASSERT_TRUE(qk::files::write(file, "kept"));
    RecordAndPlay::creatFilePath("memo.txt");
    EXPECT_EQ(qk::files::read(file), "kept");
    EXPECT_TRUE(qk::files::isDirectory(RecordAndPlay::creatFileDictoryPath("Folder")));
}

TEST(RecordAndPlyaViewController, SeventyFiveSecondsRecordedAndPlayedBack)
{
    VoiceMemoStage stage;
    ASSERT_TRUE(qk::files::createDirectories(qk::files::join(qk::Sandbox::device(), "Microphone")));
    qk::fixtures::writeTone(qk::files::join(qk::Sandbox::device(), "Microphone/voice.wav"),
        { .sampleRate = 22050, .channels = 1, .seconds = 75 });
    auto recorder = stage.present<RecordAndPlyaViewController>("RecordAndPlyaViewController");
    ASSERT_TRUE(recorder);
    EXPECT_TRUE(qk::files::isDirectory(RecordAndPlay::FileDictoryPath()));
    EXPECT_TRUE(recorder->overButton->isHidden());
    EXPECT_EQ(stage.labelText("currentTimeLabel"), "");

    std::string expected = stage.nowAsName();
    ASSERT_TRUE(stage.tap("RecordStartPause"));
    EXPECT_TRUE(recorder->recordPauseButton->isHidden());
    EXPECT_FALSE(recorder->overButton->isHidden());
    stage.harness->advance(75 - 0.5);
    recorder->updateRecordAudioDisplay(); // as its timer does every tenth of a second
    EXPECT_EQ(stage.labelText("currentTimeLabel"), "01:15");
    stage.harness->saveScreenshot("voice-memo-recording");
    ASSERT_TRUE(stage.harness->tap("RecordOvewButtonPressed"));

    EXPECT_EQ(stage.recordName(), expected);
    EXPECT_EQ(stage.host->editor->keyboardHidden, 1);
    CafFacts caf = readCaf(qk::files::join(RecordAndPlay::FileDictoryPath(), expected));
    EXPECT_EQ(caf.dataBytes, 75u * 176400u);
    EXPECT_LE(caf.fileBytes - caf.dataBytes, 4096u);
    EXPECT_EQ(caf.sampleRate, 44100);
    EXPECT_EQ(caf.formatID, "lpcm");
    EXPECT_EQ(caf.formatFlags & 3, 0u); // integer, big-endian
    EXPECT_EQ(caf.channels, 2u);
    EXPECT_EQ(caf.bits, 16u);
    stage.harness->advance(1);
    EXPECT_FALSE(stage.host->navigation->presentedViewController());

    auto player = stage.present<PlayViewController>("PlayViewController", PlayViewControllerArguments { expected });
    ASSERT_TRUE(player);
    EXPECT_EQ(stage.labelText("recordNameLabel"), expected);
    EXPECT_EQ(stage.labelText("durationLabel"), "01:15");
    EXPECT_EQ(stage.labelText("bofangLabel"), "准备播放");
    ASSERT_TRUE(stage.tap("startButtonPressed"));
    EXPECT_EQ(stage.labelText("bofangLabel"), "正在播放");
    EXPECT_TRUE(player->activityIndicatorView->isAnimating());
    EXPECT_EQ(player->activityIndicatorView->frame(), (qk::Rect { 139, 225, 37, 37 }));
    stage.harness->advance(30);
    EXPECT_EQ(stage.labelText("currentTimeLabel"), "00:30");
    stage.harness->saveScreenshot("voice-memo-playing");
    stage.harness->advance(75 - 30 - 0.5);
    EXPECT_EQ(stage.labelText("bofangLabel"), "准备播放");
    EXPECT_FALSE(player->activityIndicatorView->isAnimating());
    EXPECT_FALSE(player->startButton->isHidden());

    player->volumeSlider->setValue(0.4);
    player->volumeSlider->sendActions(qk::ControlEvent::ValueChanged);
    EXPECT_DOUBLE_EQ(player->audioPlayer()->volume(), 0.4);

    ASSERT_TRUE(stage.tap("back"));
    EXPECT_EQ(stage.host->editor->keyboardHidden, 2);
}

TEST(RecordAndPlyaViewController, BackBeforeStartingHandsOverNothingAndBackWhileRecordingLikeFinish)
{
    VoiceMemoStage stage;
    qk::UserDefaults::standard().setObject("recordName", qk::Plist("older.caf"));
    stage.present<RecordAndPlyaViewController>("RecordAndPlyaViewController");
    ASSERT_TRUE(stage.tap("back"));
    EXPECT_FALSE(qk::UserDefaults::standard().objectForKey("recordName"));
    stage.harness->advance(1);

    // Back while recording: in a silent room, two seconds of silence are still a recording.
    auto recorder = stage.present<RecordAndPlyaViewController>("RecordAndPlyaViewController");
    std::string expected = stage.nowAsName();
    ASSERT_TRUE(stage.tap("RecordStartPause"));
    stage.harness->advance(1.5);
    ASSERT_TRUE(recorder->audioRecorder() && recorder->audioRecorder()->isRecording());
    ASSERT_TRUE(stage.tap("back"));
    EXPECT_EQ(stage.recordName(), expected);
    EXPECT_EQ(readCaf(qk::files::join(RecordAndPlay::FileDictoryPath(), expected)).dataBytes, 2u * 176400u);
}

TEST(RecordAndPlyaViewController, WithoutAMicrophoneNothingIsKeptOrHandedOver)
{
    VoiceMemoStage stage;
    qk::fixtures::writeDeviceFile("Microphone/no-input", "");
    qk::UserDefaults::standard().setObject("recordName", qk::Plist("older.caf"));
    stage.present<RecordAndPlyaViewController>("RecordAndPlyaViewController");
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Can't record");
    EXPECT_EQ(alerts[0]->message(), "No audio input hardware is available");
    // Shown while the page loads, the alert still lies over the page presented after it.
    EXPECT_TRUE(alertOnTop(*alerts[0]));
    stage.harness->saveScreenshot("voice-memo-no-microphone");
    alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);

    ASSERT_TRUE(stage.tap("RecordStartPause"));
    EXPECT_EQ(qk::AlertView::visibleAlerts().size(), 1u);
    qk::AlertView::visibleAlerts()[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
    stage.harness->advance(3);
    ASSERT_TRUE(stage.tap("RecordOvewButtonPressed"));
    EXPECT_THAT(qk::files::list(RecordAndPlay::FileDictoryPath()), ::testing::IsEmpty());
    EXPECT_FALSE(qk::UserDefaults::standard().objectForKey("recordName"));
}

TEST(RecordCell, ShowsItsRecordingAndDeletesItsFile)
{
    VoiceMemoStage stage;
    ASSERT_TRUE(qk::files::createDirectories(RecordAndPlay::FileDictoryPath()));
    std::string path = qk::files::join(RecordAndPlay::FileDictoryPath(), "会议.caf");
    ASSERT_TRUE(qk::files::write(path, "caf"));
    RecordCell cell;
    cell.setRecordName("会议.caf");
    cell.setDelButton();
    EXPECT_EQ(cell.nameLabel->text(), "会议.caf");
    // The button sits after the name, as the memo editor's rows place it.
    EXPECT_GT(cell.delButton->frame().x(), 60 + 20);
    EXPECT_EQ(cell.delButton->frame().size.width, 25);
    EXPECT_TRUE(cell.deletefile());
    EXPECT_FALSE(qk::files::exists(path));
    EXPECT_TRUE(qk::AlertView::visibleAlerts().empty());
    // A file already gone is named in an alert and counts as deleted.
    EXPECT_TRUE(cell.deletefile());
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "文件出错");
    EXPECT_EQ(alerts[0]->message(), "会议.caf 不存在");
    alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
}

TEST(PlayViewController, AMissingRecordingCannotPlay)
{
    VoiceMemoStage stage;
    auto player = stage.present<PlayViewController>("PlayViewController", PlayViewControllerArguments { "gone.caf" });
    ASSERT_TRUE(player);
    auto alerts = qk::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Cannot Play gone.caf:");
    EXPECT_TRUE(alertOnTop(*alerts[0]));
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "OK");
    EXPECT_EQ(stage.labelText("durationLabel"), "--:--");
    EXPECT_EQ(stage.labelText("currentTimeLabel"), "--:--");
    alerts[0]->dismissWithClickedButtonIndex(0, qk::Animated::No);
    ASSERT_TRUE(stage.tap("startButtonPressed"));
    EXPECT_EQ(stage.labelText("bofangLabel"), "准备播放");
    EXPECT_FALSE(player->startButton->isHidden());
}

} // namespace
