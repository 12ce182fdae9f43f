// The today widget reached as a user reaches it: the application hands its data over, the widget
// host loads the built plug-in and shows the day (then again the next day with the content server
// down), and the widget's add button opens the application's new-memo editor over the main
// screen, replayed through the real delegate and through a headless script of the program.
#include "MainScreenStage.h"
#include "app/QKCalendarAppDelegate.h"
#include "pages/SubsystemCalls.h"
#include "pages/Subsystems.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/ChildServices.h"
#include "userdata/BmemoRow.h"
#include "userdata/BmemoStore.h"
#include "userdata/WidgetHandOver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/wait.h>

namespace {

const std::string kDate = "2020-05-23 10:00:00";

std::string readAll(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string sample(const std::string& path)
{
    const char* source = std::getenv("QK_SOURCE_DIR");
    using namespace std::chrono;
    return qk::ContentServer::fillSampleDates(
        readAll(std::string(source ? source : ".") + "/resources/sample-content" + path), year { 2020 } / May / 23);
}

std::string outputFolder()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    auto folder
        = std::filesystem::path(build ? build : std::filesystem::temp_directory_path().string()) / "test-output";
    std::filesystem::create_directories(folder);
    return folder.string();
}

std::string shellQuoted(const std::string& text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

// Runs a program headless over the sandbox with a script; its exit status.
int runScript(const std::string& program, const std::string& options, const std::string& script)
{
    std::string folder = qk::Sandbox::home();
    std::string scriptFile = folder + "/script.txt";
    std::ofstream(scriptFile) << script;
    std::string command = "ASAN_OPTIONS=detect_leaks=0 " + qk::childServices() + shellQuoted(program) + " --headless --home "
        + shellQuoted(folder) + " --bundle " + shellQuoted(qk::Sandbox::bundle()) + " " + options + " --script "
        + shellQuoted(scriptFile) + " > " + shellQuoted(folder + "/out.txt") + " 2>&1 </dev/null";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The value the dump shows for the named view.
std::string shown(const std::string& dump, const std::string& name)
{
    auto at = dump.find("\"" + name + "\"");
    if (at == std::string::npos)
        return "<no " + name + ">";
    auto text = dump.find("text=\"", at);
    auto end = dump.find('\n', at);
    if (text == std::string::npos || text > end)
        return "";
    return dump.substr(text + 6, dump.find('"', text + 6) - text - 6);
}

class WidgetFlow : public ::testing::Test {
protected:
    WidgetFlow()
    {
        QKGlobal::ResetGlobalDictionaries();
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        mainscreen::registerStandIns([](const mainscreen::Opened&) {});
        registerMemoBook();
    }
    ~WidgetFlow() override
    {
        PageRegistry::forgetAll();
        SubsystemCalls::forgetAll();
        QKGlobal::ResetGlobalDictionaries();
    }

    std::unique_ptr<qk::testing::AppHarness> launchApplication(qk::DeviceClass device)
    {
        qk::testing::AppHarness::Options options;
        options.device = device;
        options.dateTime = kDate;
        auto harness = std::make_unique<qk::testing::AppHarness>(
            [this] { return app = std::make_shared<QKCalendarAppDelegate>(); }, options);
        EXPECT_TRUE(harness->launch());
        harness->advance(2);
        return harness;
    }

    // The widget host with the built plug-in; the view tree after the script.
    std::string runWidget(double width, const std::string& date, const std::string& picture)
    {
        std::string tree = qk::Sandbox::home() + "/widget-tree.txt";
        std::string options = "--plugin " + shellQuoted(QK_WIDGET_PLUGIN) + " --width " + std::to_string(int(width))
            + " --date " + shellQuoted(date) + " --content-url " + shellQuoted(contentURL);
        EXPECT_EQ(runScript(QK_WIDGET_HOST, options,
                      "launch\nadvance 1\nscreenshot " + outputFolder() + "/" + picture + ".png\ndump " + tree
                          + "\ntap AddButton\nadvance 1\n"),
            0)
            << readAll(qk::Sandbox::home() + "/out.txt");
        return readAll(tree);
    }

    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    std::optional<qk::testing::LocalContentServer> server { std::in_place };
    std::string contentURL = server->baseURL();
    std::shared_ptr<QKCalendarAppDelegate> app;
};

TEST_F(WidgetFlow, TheWidgetShowsTheDayAndItsAddButtonOpensTheNewMemoEditor)
{
    server->addFile("/weather/101010100.txt", sample("/weather/101010100.txt"));
    server->useAsContentServer();
    {
        // The first launch copies the databases into the app group; going to the background writes
        // the suite keys. Then a memo saved as the editor saves one, which the copy follows.
        auto harness = launchApplication(qk::DeviceClass::Phone4);
        harness->background();
        harness->advance(1);
    }
    EXPECT_EQ(qk::UserDefaults::suite(WidgetHandOver::kAppGroup).stringForKey("WeatherCity"), "101010100");
    MemoInput input;
    input.createSecond = 1589000000;
    input.start = input.end = input.savedAt = qk::dateFrom(2020, 5, 1, 7, 0);
    input.cycle = MemoCycle::Daily;
    input.title = "晨跑";
    ASSERT_TRUE(BmemoStore::insert(BmemoRow::derive(input)).saved());
    // The copy follows on the main loop's next pass.
    qk::RunLoop::main().pumpOnce();

    std::string tree = runWidget(320, kDate, "widget-flow-320");
    EXPECT_EQ(shown(tree, "dayLabel"), "23") << tree;
    EXPECT_EQ(shown(tree, "nongLiLabel"), "闰四月初一 ");
    EXPECT_EQ(shown(tree, "timeLabel"), "巳时");
    EXPECT_EQ(shown(tree, "weatherLabel"), "北京  17℃  晴");
    EXPECT_EQ(shown(tree, "contentLabel"), "晨跑  ");
    auto asked = server->server().requests();
    EXPECT_EQ(std::count_if(
                  asked.begin(), asked.end(), [](const auto& each) { return each.path == "/weather/101010100.txt"; }),
        1);

    // The next day with the content server down: the weather line of the cache.
    server.reset();
    tree = runWidget(414, "2020-05-24 08:00:00", "widget-flow-414-offline");
    EXPECT_EQ(shown(tree, "dayLabel"), "24");
    EXPECT_EQ(shown(tree, "weatherLabel"), "北京  17℃  晴");
    EXPECT_NE(tree.find("Label \"contentLabel\" (87 70; 260 27)"), std::string::npos) << tree;

    // Each tap on the add button was recorded as the link it opens.
    auto links = qk::Outbox::openedURLs();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], "QKCalendarRurEdurExtension://ExtensionRurEdur");
    EXPECT_EQ(links[1], links[0]);

    // The application receives the link: the new-memo editor over the main screen.
    for (auto device : { qk::DeviceClass::Phone4, qk::DeviceClass::Phone55 }) {
        auto harness = launchApplication(device);
        EXPECT_TRUE(harness->openURL(links[0]));
        harness->advance(1);
        ASSERT_NE(harness->find("QKDiaryEditViewRurEdur"), nullptr);
        EXPECT_TRUE(app->rootController()->view()->viewNamed("QKDiaryEditViewRurEdur"));
        harness->saveScreenshot(
            std::string("widget-flow-editor-") + (device == qk::DeviceClass::Phone4 ? "320x568" : "414x736"));
    }

    // The same through the program: launch, open the link, look.
    std::string programTree = qk::Sandbox::home() + "/program-tree.txt";
    ASSERT_EQ(runScript(QK_PROGRAM, "--date " + shellQuoted(kDate),
                  "launch\nadvance 2\nopen " + links[0] + "\nadvance 1\nscreenshot " + outputFolder()
                      + "/widget-flow-program.png\ndump " + programTree + "\n"),
        0)
        << readAll(qk::Sandbox::home() + "/out.txt");
    EXPECT_NE(readAll(programTree).find("QKDiaryEditViewRurEdur"), std::string::npos);
}

} // namespace
