#include "platform/graphics/Image.h"
#include "platform/graphics/GraphicsContext.h"
#include "testing/SandboxGuard.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <libexif/exif-data.h>

using namespace qk;

namespace {

// A 4×2 picture: red on the left half, blue on the right.
Image redBlue()
{
    return Image::render({ 40, 20 }, 1, [](GraphicsContext& context) {
        context.setFillColor(Color::red());
        context.fillRect({ 0, 0, 20, 20 });
        context.setFillColor(Color::blue());
        context.fillRect({ 20, 0, 20, 20 });
    });
}

// Puts an EXIF segment with the orientation tag right after the JPEG's start marker.
std::string withOrientation(const std::string& jpeg, int orientation)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, ExifShort(orientation));
    unsigned char* data = nullptr;
    unsigned int length = 0;
    exif_data_save_data(exif, &data, &length);
    std::string segment = "\xff\xe1";
    segment += char((length + 2) >> 8);
    segment += char((length + 2) & 0xff);
    segment.append(reinterpret_cast<char*>(data), length);
    free(data);
    exif_entry_unref(entry);
    exif_data_unref(exif);
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

bool reddish(const Color& c)
{
    return c.r > 0.7 && c.b < 0.3;
}
bool bluish(const Color& c)
{
    return c.b > 0.7 && c.r < 0.3;
}

} // namespace

TEST(Image, JpegWithExifRotationShowsUpright)
{
    std::string jpeg = redBlue().encodeJPEG(0.9);
    struct Case {
        int orientation;
        int width, height;
        bool (*topLeft)(const Color&);
        bool (*bottomRight)(const Color&);
    } cases[] = {
        { 1, 40, 20, reddish, bluish }, { 3, 40, 20, bluish, reddish }, // turned half round
        { 6, 20, 40, reddish, bluish }, // stored lying on its side: red ends up on top
        { 8, 20, 40, bluish, reddish }, { 2, 40, 20, bluish, reddish }, // mirrored
    };
    for (const auto& c : cases) {
        Image image = Image::fromData(withOrientation(jpeg, c.orientation));
        ASSERT_TRUE(image) << c.orientation;
        EXPECT_EQ(image.pixelWidth(), c.width) << c.orientation;
        EXPECT_EQ(image.pixelHeight(), c.height) << c.orientation;
        EXPECT_TRUE(c.topLeft(image.pixel(2, 2))) << c.orientation;
        EXPECT_TRUE(c.bottomRight(image.pixel(c.width - 3, c.height - 3))) << c.orientation;
    }
}

TEST(Image, EncodesAndLoadsPngAndJpegFiles)
{
    qk::SandboxGuard sandbox; // a folder of its own, so parallel runs never share files
    auto folder = std::filesystem::path(sandbox.home());
    std::filesystem::create_directories(folder);
    Image source = redBlue();

    auto png = (folder / "pair@2x.png").string();
    ASSERT_TRUE(source.writePNG(png));
    Image loaded = Image::fromFile(png);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded.scale(), 2);
    EXPECT_EQ(loaded.size(), (Size { 20, 10 }));
    EXPECT_EQ(loaded.pixel(5, 5), Color::red());

    std::string low = source.encodeJPEG(0.1), high = source.encodeJPEG(1.0);
    EXPECT_LT(low.size(), high.size());
    std::ofstream((folder / "pair.jpg").string(), std::ios::binary) << high;
    Image jpeg = Image::fromFile((folder / "pair.jpg").string());
    ASSERT_TRUE(jpeg);
    EXPECT_TRUE(bluish(jpeg.pixel(35, 10)));

    EXPECT_FALSE(Image::fromFile((folder / "missing.png").string()));
    EXPECT_FALSE(Image::fromData("not a picture"));
    EXPECT_FALSE(Image::fromData(high.substr(0, 40))); // cut-off JPEG: no crash, no picture
    std::filesystem::remove_all(folder);
}

TEST(Image, ScalesAndCropsInPoints)
{
    Image source = redBlue();
    Image half = source.scaled({ 20, 10 }, 2);
    EXPECT_EQ(half.size(), (Size { 20, 10 }));
    EXPECT_EQ(half.pixelWidth(), 40);
    EXPECT_TRUE(reddish(half.pixel(5, 10)));
    EXPECT_TRUE(bluish(half.pixel(35, 10)));

    Image right = source.cropped({ 20, 0, 20, 20 });
    EXPECT_EQ(right.size(), (Size { 20, 20 }));
    EXPECT_TRUE(bluish(right.pixel(1, 1)));
}

TEST(Image, FindsBundlePicturesByTheNamesTheScreensUse)
{
    SandboxGuard sandbox;
    auto write = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(std::filesystem::path(sandbox.bundle()) / name, std::ios::binary) << bytes;
    };
    std::string png = redBlue().encodePNG();
    write("pointJqImage@2x.png", png);
    write("pointJqImage.png", png);
    write("Default.png", png);
    write("假.jpg", redBlue().encodeJPEG(0.9));
    struct Case {
        const char* name;
        double scale; // 0: not found
    } cases[] = {
        { "pointJqImage", 2 }, // the sharper picture wins
        { "Default.png", 1 },
        { "假", 1 },
        { "zyimpx", 0 },
        { "", 0 },
    };
    for (auto& c : cases) {
        Image image = Image::named(c.name);
        EXPECT_EQ(bool(image), c.scale > 0) << c.name;
        if (image) {
            EXPECT_EQ(image.scale(), c.scale) << c.name;
        }
    }
}
