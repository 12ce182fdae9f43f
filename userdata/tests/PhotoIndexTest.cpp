#include "userdata/PhotoIndex.h"

#include "AppDatabaseFixture.h"
#include "platform/device/PhotoLibrary.h"
#include "testing/device/DeviceFixtures.h"

#include <gmock/gmock.h>

namespace qk {
namespace {

using QKGlobal::Rows;

class PhotoIndexTest : public AppDatabaseTest {
protected:
    static Rows album() { return QKGlobal::SelectVireCalendarBySql("select * from AlbumTable order by ID", 3); }

    static std::vector<std::string> urlsOfTheCameraRoll()
    {
        std::vector<std::string> urls;
        auto groups = std::get<std::vector<PhotoGroup>>(PhotoLibrary().groups());
        for (const auto& asset : groups[0].assets) {
            if (asset.type == AssetType::Photo)
                urls.push_back(asset.url);
        }
        return urls;
    }

    // Three photos around a video in the camera roll, and an album that is not indexed.
    void takePictures()
    {
        fixtures::writeDeviceFile(
            "Photos/Camera Roll/IMG_0001.JPG", fixtures::jpegPicture({ .dateTimeOriginal = "2016:03:05 09:30:00" }));
        fixtures::setModificationTime(
            fixtures::writeDeviceFile("Photos/Camera Roll/IMG_0002.MOV", "movie"), 1500000000);
        fixtures::setModificationTime(
            fixtures::writeDeviceFile("Photos/Camera Roll/IMG_0003.PNG", fixtures::pngPicture()), 1500000100);
        fixtures::writeDeviceFile(
            "Photos/Camera Roll/IMG_0004.jpg", fixtures::jpegPicture({ .dateTimeOriginal = "2017:01:02 03:04:05" }));
        fixtures::writeDeviceFile("Photos/Holiday/beach.jpg", fixtures::jpegPicture());
    }
};

TEST_F(PhotoIndexTest, ListsTheCameraRollsPhotosInLibraryOrder)
{
    takePictures();
    EXPECT_TRUE(PhotoIndex::getImagesFromIphoneAlbum());

    auto urls = urlsOfTheCameraRoll();
    ASSERT_EQ(urls.size(), 3u);
    auto seconds = [](Date date) { return std::to_string(static_cast<long long>(date.timeIntervalSince1970())); };
    EXPECT_EQ(album(),
        (Rows { { "0", urls[0], seconds(dateFrom(2016, 3, 5, 9, 30)) }, { "1", urls[1], "1500000100" },
            { "2", urls[2], seconds(dateFrom(2017, 1, 2, 3, 4, 5)) } }));
}

TEST_F(PhotoIndexTest, ANewLaunchReplacesEveryRow)
{
    takePictures();
    ASSERT_TRUE(PhotoIndex::getImagesFromIphoneAlbum());
    files::remove(files::join(Sandbox::device(), "Photos/Camera Roll/IMG_0001.JPG"));
    EXPECT_TRUE(PhotoIndex::getImagesFromIphoneAlbum());

    auto urls = urlsOfTheCameraRoll();
    ASSERT_EQ(urls.size(), 2u);
    auto rows = album();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "0");
    EXPECT_EQ(rows[0][1], urls[0]);
    EXPECT_EQ(rows[1][1], urls[1]);
}

TEST_F(PhotoIndexTest, KeepsTheLastListWhenThisLaunchHasNone)
{
    takePictures();
    ASSERT_TRUE(PhotoIndex::getImagesFromIphoneAlbum());
    const Rows before = album();

    struct Case {
        const char* name;
        std::function<void()> arrange;
        const char* logged;
    };
    const Case cases[] = {
        // The insert refuses every row: the delete before it must be undone too.
        { "failed insert",
            [] { run("CREATE TRIGGER refuse BEFORE INSERT ON AlbumTable BEGIN SELECT RAISE(ABORT, 'full'); END;"); },
            "相册列表保存失败" },
        { "access denied", [] { fixtures::writeDeviceFile("permissions", "photos denied\n"); },
            "无法访问相册.请在'设置->定位服务'设置为打开状态." },
        { "no photos",
            [] {
                files::remove(files::join(Sandbox::device(), "Photos/Camera Roll"));
                fixtures::writeDeviceFile("Photos/Camera Roll/clip.mov", "movie");
            },
            nullptr },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        EXPECT_FALSE(PhotoIndex::getImagesFromIphoneAlbum());
        EXPECT_EQ(album(), before);
        if (c.logged) {
            EXPECT_THAT(sandbox.logLines(), ::testing::Contains(c.logged));
        }
    }
}

TEST_F(PhotoIndexTest, CreatesTheTableOnce)
{
    EXPECT_TRUE(PhotoIndex::selectTableExist());
    run("INSERT INTO AlbumTable VALUES (0, 'x', 1)");
    EXPECT_TRUE(PhotoIndex::selectTableExist());
    EXPECT_EQ(album(), (Rows { { "0", "x", "1" } }));

    // Without a user database there is nowhere to keep the list.
    files::remove(QKGlobal::UserDatabasePath());
    EXPECT_FALSE(PhotoIndex::selectTableExist());
    takePictures();
    EXPECT_FALSE(PhotoIndex::getImagesFromIphoneAlbum());
}

} // namespace
} // namespace qk
