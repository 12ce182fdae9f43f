// The recommended backgrounds reached the way a user reaches them: 设置 on the main screen, the
// tools page's entry 118, the appearance page's first row. The content server's list comes from
// the stage's server; the album from the device folder's photo library.
#include "MainScreenStage.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "pages/Subsystems.h"
#include "platform/net/NetworkProbe.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "settings/QKXingTongTuiJianViewController.h"
#include "testing/FolderContents.h"
#include "testing/device/DeviceFixtures.h"

#include <gtest/gtest.h>

using namespace mainscreen;

namespace {

struct BackgroundsStage : MainScreenStage {
    explicit BackgroundsStage(qk::DeviceClass device = qk::DeviceClass::Phone4, std::function<void()> before = {})
        : MainScreenStage({ .device = device, .dateTime = "2026-05-23 10:00:00", .before = std::move(before) })
    {
        registerToolsPages();
        registerSettingsPages();
        qk::fixtures::JpegOptions picture;
        picture.width = 320;
        picture.height = 480;
        for (const char* name : { "a", "b", "c", "d" })
            server.addFile(std::string("/images/bg/") + name + ".jpg", qk::fixtures::jpegPicture(picture));
    }
    void serveList(const std::string& light, const std::string& heavy = "[]")
    {
        server.addFile("/images/bg/bgs.txt", "{\"light\": " + light + ", \"heavy\": " + heavy + "}");
    }
    std::string item(const std::string& path) { return "{\"url\": \"" + server.url(path) + "\"}"; }

    // 设置, entry 118, the opaque style (unless it is stored already), the backgrounds row.
    void openPage(bool tapStyle = true)
    {
        if (!harness->find("QKToolsView")) {
            ASSERT_TRUE(harness->tap("btnshezhi"));
            harness->advance(1);
        }
        ASSERT_TRUE(harness->tap("entry118"));
        harness->advance(1);
        if (tapStyle) {
            ASSERT_TRUE(harness->tap("style.0"));
            harness->advance(1);
        }
        ASSERT_TRUE(harness->tap("list.backgrounds"));
        harness->advance(1);
        ASSERT_NE(harness->find("QKXingTongTuiJianView"), nullptr);
    }
    void tap(const std::string& name, double seconds = 1)
    {
        ASSERT_TRUE(harness->tap(name)) << name;
        harness->advance(seconds);
    }
    qk::TableView& list() { return *harness->find<qk::TableView>("listView"); }
    APPThemeTableViewCell* row(int index)
    {
        return dynamic_cast<APPThemeTableViewCell*>(list().cellForRowAtIndexPath({ 0, index }));
    }
    std::string background(int element) { return QKGlobal::GetQKSettingsValue("QKSettings_JMFG").at(element).string(); }
    std::size_t requestsFor(const std::string& path)
    {
        std::size_t count = 0;
        for (const auto& request : server.server().requests())
            count += request.path == path ? 1 : 0;
        return count;
    }
};

TEST(BackgroundsFlow, PictureNamesStayInsideDocuments)
{
    struct Case {
        const char* url;
        std::optional<std::string> name;
    } cases[] = {
        { "http://127.0.0.1:8417/images/bg/abc.jpg", "abc.jpg" },
        { "http://h/images/bg/Sky.PNG", "Sky.PNG" },
        { "http://h/images/bg/x/y.jpeg", "y.jpeg" },
        { "http://h/images/bg/../QKSettings.plist", std::nullopt },
        { "http://h/images/bg/x/vazodezad.db", std::nullopt },
        { "http://h/images/bg/a.txt", std::nullopt },
        { "http://h/images/abc.jpg", std::nullopt },
        { "http://h/images/bg/", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(QKXingTongTuiJianViewController::returnStringFormSubString(c.url), c.name) << c.url;
}

TEST(BackgroundsFlow, ADownloadIsKeptAndChosenTheNextVisitNeedsNoRequestAndTheAlbumWorks)
{
    BackgroundsStage stage(qk::DeviceClass::Phone4, [] {
        qk::fixtures::JpegOptions photo;
        photo.width = 1000;
        photo.height = 800;
        qk::fixtures::writeDeviceFile("Photos/Camera Roll/IMG_0001.JPG", qk::fixtures::jpegPicture(photo));
    });
    stage.serveList("[" + stage.item("/images/bg/a.jpg") + "," + stage.item("/images/bg/b.jpg") + ","
        + stage.item("/images/bg/c.jpg") + "," + stage.item("/images/bg/d.jpg") + "]");
    ASSERT_TRUE(stage.launch());
    stage.openPage();
    // Four pictures and the built-in one: two rows, the second without its third slot.
    ASSERT_EQ(stage.list().numberOfRowsInSection(0), 2);
    ASSERT_NE(stage.row(1), nullptr);
    EXPECT_TRUE(stage.row(1)->slots[2].urlImageView->isHidden());
    EXPECT_FALSE(stage.row(1)->slots[1].urlImageView->isHidden());
    EXPECT_FALSE(stage.row(1)->slots[1].downloadImageView->isHidden()); // not downloaded yet
    stage.harness->saveScreenshot("backgrounds-list-320x568");

    // Item 4 lies in row 1, slot 2: its spinner turns until the picture is in.
    stage.row(1)->slots[1].touchButton->sendActions(qk::ControlEvent::TouchUpInside);
    EXPECT_TRUE(stage.row(1)->slots[1].activityView->isAnimating());
    stage.harness->advance(1);
    EXPECT_TRUE(qk::files::exists(QKGlobal::FileDictoryPath("d.jpg")));
    EXPECT_EQ(QKGlobal::SelectVireCalendarBySql("select imgeUrl from ThemeTable", 1),
        (std::vector<std::vector<std::string>> { { "d.jpg" } }));
    EXPECT_EQ(stage.background(1), "d.jpg");
    EXPECT_FALSE(stage.row(1)->slots[1].activityView->isAnimating());
    std::size_t fetched = stage.requestsFor("/images/bg/d.jpg");
    stage.harness->saveScreenshot("backgrounds-downloaded-320x568");

    // Back to the main screen, which shows it.
    stage.tap("PressBack");
    stage.tap("pressActionFroBack");
    stage.tap("pressBack");
    EXPECT_EQ(
        QKGlobal::setBackGroundImageView().size(), qk::Image::fromFile(QKGlobal::FileDictoryPath("d.jpg")).size());

    // The next visit (the opaque style stored) knows it as downloaded and asks for nothing.
    stage.openPage(false);
    EXPECT_EQ(stage.requestsFor("/images/bg/d.jpg"), fetched);
    EXPECT_FALSE(stage.row(1)->slots[1].downloadImageView->isHidden()); // the selected mark

    // An album photo of 1000 × 800: stored 640 × 512 under the time's name.
    stage.tap("setThemeImageFromAlblm");
    stage.harness->saveScreenshot("backgrounds-album-320x568");
    stage.tap("album:Camera Roll");
    stage.tap("photo:0");
    std::string album = stage.background(2);
    ASSERT_FALSE(album.empty());
    EXPECT_EQ(stage.background(1), "0");
    EXPECT_EQ(qk::Image::fromFile(QKGlobal::FileDictoryPath(album)).size(), (qk::Size { 640, 512 }));
    // The built-in picture afterwards: the album file goes.
    stage.tap("theme.0");
    EXPECT_FALSE(qk::files::exists(QKGlobal::FileDictoryPath(album)));
    EXPECT_EQ(stage.background(2), "");
    EXPECT_EQ(stage.background(1), "优雅兰花.jpg");
}

TEST(BackgroundsFlow, OfflineTheListIsEmptyAndHostileNamesChangeNothing)
{
    BackgroundsStage stage(qk::DeviceClass::Phone55);
    stage.serveList("[" + stage.item("/images/bg/../QKSettings.plist") + "," + stage.item("/images/bg/x/vazodezad.db")
        + "," + stage.item("/images/bg/a.txt") + "]");
    stage.server.addFile("/images/QKSettings.plist", "<plist>evil</plist>");
    stage.server.addFile("/images/bg/a.txt", "evil");
    ASSERT_TRUE(stage.launch());
    stage.openPage();
    // Only the built-in picture is offered; nothing the list names reaches Documents.
    EXPECT_EQ(stage.list().numberOfRowsInSection(0), 1);
    EXPECT_EQ(stage.harness->find("theme.1"), nullptr);
    auto after = qk::testing::folderContents(qk::Sandbox::documents());
    for (const char* name : { "QKSettings.plist", "vazodezad.db", "a.txt" })
        EXPECT_EQ(after.count(name) ? after[name].find("evil") : std::string::npos, std::string::npos) << name;
    EXPECT_EQ(after.count("a.txt"), 0u);
    stage.harness->saveScreenshot("backgrounds-list-414x736");
    stage.tap("PressBack");

    ASSERT_TRUE(qk::NetworkProbe::setStatusBarNetworkType(qk::Sandbox::device(), 0));
    ASSERT_TRUE(stage.harness->tap("list.backgrounds"));
    stage.harness->advance(1);
    EXPECT_EQ(stage.list().numberOfRowsInSection(0), 0);
    stage.tap("setThemeImageFromAlblm");
    EXPECT_NE(stage.harness->find("photoPicker.albums"), nullptr);
    stage.harness->saveScreenshot("backgrounds-album-414x736");
}

} // namespace
