#include "platform/device/PhotoLibrary.h"

#include "testing/SandboxTest.h"
#include "testing/device/DeviceFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace qk {
namespace {

class PhotoLibraryTest : public SandboxTest {
protected:
    std::vector<PhotoGroup> groups() const
    {
        auto result = PhotoLibrary().groups();
        EXPECT_TRUE(std::holds_alternative<std::vector<PhotoGroup>>(result));
        return std::get<std::vector<PhotoGroup>>(result);
    }
};

TEST_F(PhotoLibraryTest, ListsTheCameraRollFirstThenAlbums)
{
    EXPECT_EQ(groups().size(), 1u); // a phone always has a camera roll, empty or not
    fixtures::writeDeviceFile("Photos/Travel/x.png", fixtures::pngPicture());
    fixtures::writeDeviceFile("Photos/Camera Roll/IMG_0002.mov", "movie");
    fixtures::writeDeviceFile("Photos/Camera Roll/IMG_0001.JPG", fixtures::jpegPicture());
    fixtures::writeDeviceFile("Photos/Camera Roll/IMG_0003.png", fixtures::pngPicture());
    fixtures::writeDeviceFile("Photos/Camera Roll/IMG_0003.AAE", "edits");
    fixtures::writeDeviceFile("Photos/Animals/cat.jpeg", fixtures::jpegPicture());

    auto all = groups();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].type, PhotoGroupType::SavedPhotos);
    EXPECT_EQ(all[1].name, "Animals");
    EXPECT_EQ(all[2].name, "Travel");
    EXPECT_EQ(all[2].type, PhotoGroupType::Album);

    std::vector<std::pair<AssetType, std::string>> roll;
    for (const auto& asset : all[0].assets)
        roll.emplace_back(asset.type, asset.url.substr(0, asset.url.find('?')));
    using A = std::pair<AssetType, std::string>;
    EXPECT_THAT(roll,
        ::testing::ElementsAre(A { AssetType::Photo, "assets-library://asset/asset.JPG" },
            A { AssetType::Video, "assets-library://asset/asset.MOV" },
            A { AssetType::Photo, "assets-library://asset/asset.PNG" }));
    EXPECT_THAT(all[1].assets[0].url,
        ::testing::MatchesRegex("assets-library://asset/asset\\.JPG\\?id=[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-"
                                "[0-9A-F]{4}-[0-9A-F]{12}&ext=JPG"));
}

TEST_F(PhotoLibraryTest, AddressesStayTheSameAndFindTheirAsset)
{
    fixtures::writeDeviceFile("Photos/Camera Roll/a.jpg", fixtures::jpegPicture());
    fixtures::writeDeviceFile("Photos/Camera Roll/b.jpg", fixtures::jpegPicture());
    fixtures::writeDeviceFile("Photos/Trip/a.jpg", fixtures::jpegPicture());
    auto first = groups();
    auto second = groups();
    ASSERT_EQ(first[0].assets.size(), 2u);
    EXPECT_EQ(first[0].assets[1].url, second[0].assets[1].url);
    EXPECT_NE(first[0].assets[0].url, first[0].assets[1].url);
    EXPECT_NE(first[0].assets[0].url, first[1].assets[0].url); // same file name, other album

    auto found = PhotoLibrary().assetForURL(first[1].assets[0].url);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->path, first[1].assets[0].path);
    EXPECT_FALSE(PhotoLibrary().assetForURL("assets-library://asset/asset.JPG?id=nothing&ext=JPG"));
}

TEST_F(PhotoLibraryTest, DatesComeFromExifElseFromTheFile)
{
    auto withExif = fixtures::writeDeviceFile(
        "Photos/Camera Roll/1.jpg", fixtures::jpegPicture({ .dateTimeOriginal = "2016:03:05 09:30:00" }));
    auto badExif = fixtures::writeDeviceFile(
        "Photos/Camera Roll/2.jpg", fixtures::jpegPicture({ .dateTimeOriginal = "0000:00:00 00:00:00" }));
    auto png = fixtures::writeDeviceFile("Photos/Camera Roll/3.png", fixtures::pngPicture());
    auto movie = fixtures::writeDeviceFile("Photos/Camera Roll/4.mov", "movie");
    for (const auto& path : { withExif, badExif, png, movie })
        fixtures::setModificationTime(path, 1500000000);

    auto roll = groups()[0].assets;
    ASSERT_EQ(roll.size(), 4u);
    EXPECT_EQ(roll[0].date, dateFrom(2016, 3, 5, 9, 30));
    EXPECT_EQ(roll[1].date, Date(1500000000));
    EXPECT_EQ(roll[2].date, Date(1500000000));
    EXPECT_EQ(roll[3].date, Date(1500000000));
}

TEST_F(PhotoLibraryTest, GivesPicturesAndThumbnails)
{
    std::string plain = fixtures::jpegPicture();
    std::string withThumbnail
        = fixtures::jpegPicture({ .width = 64, .height = 48, .dateTimeOriginal = {}, .withThumbnail = true });
    fixtures::writeDeviceFile("Photos/Camera Roll/a.jpg", plain);
    fixtures::writeDeviceFile("Photos/Camera Roll/b.jpg", withThumbnail);
    auto roll = groups()[0].assets;
    ASSERT_EQ(roll.size(), 2u);

    EXPECT_EQ(PhotoLibrary::fullResolutionImage(roll[0]), plain);
    EXPECT_EQ(PhotoLibrary::thumbnail(roll[0]), plain);
    EXPECT_EQ(PhotoLibrary::fullResolutionImage(roll[1]), withThumbnail);
    auto thumbnail = PhotoLibrary::thumbnail(roll[1]);
    ASSERT_TRUE(thumbnail);
    EXPECT_LT(thumbnail->size(), withThumbnail.size());
    EXPECT_EQ(thumbnail->substr(0, 2), "\xFF\xD8"); // a JPEG of its own
}

TEST_F(PhotoLibraryTest, RefusesWithoutAccess)
{
    fixtures::writeDeviceFile("Photos/Camera Roll/a.jpg", fixtures::jpegPicture());
    auto url = groups()[0].assets[0].url;
    fixtures::writeDeviceFile("permissions", "photos denied\n");
    auto result = PhotoLibrary().groups();
    ASSERT_TRUE(std::holds_alternative<PhotoLibraryError>(result));
    EXPECT_EQ(std::get<PhotoLibraryError>(result), PhotoLibraryError::AccessDenied);
    EXPECT_FALSE(PhotoLibrary().assetForURL(url));
}

} // namespace
} // namespace qk
