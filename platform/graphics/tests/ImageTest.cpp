#include "platform/graphics/Image.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ImageTint.h"
#include "platform/graphics/ShownText.h"
#include "platform/graphics/tests/ExifSegment.h"
#include "testing/SandboxGuard.h"

#include <cairo.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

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

// A white icon tinted dark keeps its shape: covered pixels take the colour with their own
// coverage, clear ones stay clear.
TEST(Image, TintedKeepsTheShapeInTheNewColour)
{
    Image icon = Image::render({ 30, 10 }, 2, [](GraphicsContext& context) {
        context.setFillColor(Color::white());
        context.fillRect({ 0, 0, 10, 10 });
        context.setFillColor(Color { 1, 1, 1, 0.5 });
        context.fillRect({ 10, 0, 10, 10 });
    });
    const Color dark = Color::rgb255(11, 61, 46);
    Image tinted = tintedImage(icon, dark);
    ASSERT_TRUE(tinted);
    EXPECT_EQ(tinted.size(), icon.size());
    EXPECT_EQ(tinted.scale(), 2);
    struct Case {
        int x;
        double alpha;
    } cases[] { { 5, 1 }, { 25, 0.5 }, { 55, 0 } };
    for (const auto& c : cases) {
        Color pixel = tinted.pixel(c.x, 10);
        EXPECT_NEAR(pixel.a, c.alpha, 0.01) << c.x;
        if (c.alpha > 0) {
            EXPECT_NEAR(pixel.r, dark.r, 0.02) << c.x;
            EXPECT_NEAR(pixel.g, dark.g, 0.02) << c.x;
            EXPECT_NEAR(pixel.b, dark.b, 0.02) << c.x;
        }
    }
    EXPECT_FALSE(tintedImage(Image(), dark));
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

// A picture lettered in words is drawn once more for the script the texts are shown in: one
// named in letters has its twin under the suffix the program gives for the script of the moment,
// and serves both scripts without one.
TEST(Image, APictureNamedInLettersHasItsTwinForTheScriptShown)
{
    SandboxGuard sandbox;
    auto write = [&](const std::string& name, const Image& image) {
        std::ofstream(std::filesystem::path(sandbox.bundle()) / name, std::ios::binary) << image.encodePNG();
    };
    Image blue = Image::render({ 10, 10 }, 1, [](GraphicsContext& context) {
        context.setFillColor(Color::rgb255(0, 0, 255));
        context.fillRect({ 0, 0, 10, 10 });
    });
    write("jieqitu@2x.png", redBlue());
    write("jieqitu_ft@2x.png", blue);
    write("plain@2x.png", redBlue());
    std::string suffix;
    setShownPictureSuffix([&] { return suffix; });
    struct Case {
        const char* suffix;
        const char* name;
        bool twin;
    } cases[] = {
        { "", "jieqitu", false },
        { "_ft", "jieqitu", true },
        { "_ft", "jieqitu.png", true },
        { "_ft", "plain", false }, // no twin: the picture serves both
        { "_ft", "plain", false }, // asked again
        { "", "jieqitu.png", false },
    };
    for (const auto& c : cases) {
        suffix = c.suffix;
        Image image = Image::named(c.name);
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(image.pixelWidth() == 10, c.twin) << c.suffix << " " << c.name;
    }
    setShownPictureSuffix({});
}

// A bundle picture is decoded once and shared by every page that names it, until its file
// changes: then the new picture shows. A picture added after a failed look-up is found.
TEST(Image, NamedPicturesAreKeptUntilTheirFileChanges)
{
    SandboxGuard sandbox;
    auto write = [&](const std::string& name, const Image& image) {
        std::ofstream(std::filesystem::path(sandbox.bundle()) / name, std::ios::binary) << image.encodePNG();
    };
    EXPECT_FALSE(Image::named("kept"));
    write("kept@2x.png", redBlue());
    Image first = Image::named("kept");
    ASSERT_TRUE(first);
    EXPECT_EQ(Image::named("kept").surface(), first.surface());

    Image blue = Image::render({ 10, 10 }, 1, [](GraphicsContext& context) {
        context.setFillColor(Color::rgb255(0, 0, 255));
        context.fillRect({ 0, 0, 10, 10 });
    });
    write("kept@2x.png", blue);
    Image changed = Image::named("kept");
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed.pixelWidth(), 10);
    EXPECT_TRUE(bluish(changed.pixel(1, 1)));
}

namespace {

// A picture's bytes with the size its header claims replaced; the pixels stay 40×20.
std::string claimingSize(std::string bytes, std::uint32_t width, std::uint32_t height)
{
    if (bytes.substr(1, 3) == "PNG") {
        for (int i = 0; i < 4; ++i) {
            bytes[16 + i] = char(width >> (24 - 8 * i));
            bytes[20 + i] = char(height >> (24 - 8 * i));
        }
        return bytes;
    }
    // JPEG: the baseline frame header (FFC0) holds precision, height and width.
    std::size_t frame = bytes.find("\xff\xc0");
    bytes[frame + 5] = char(height >> 8);
    bytes[frame + 6] = char(height);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width);
    return bytes;
}

} // namespace

TEST(Image, SizesNoSurfaceCanHoldAreAnErrorValue)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason; // empty: decodes
    };
    std::string png = redBlue().encodePNG();
    std::string jpeg = redBlue().encodeJPEG(0.9);
    const Case cases[] = {
        { "40,000×16 JPEG", claimingSize(jpeg, 40000, 16), "larger than a drawing surface" },
        { "16×40,000 PNG", claimingSize(png, 16, 40000), "larger than a drawing surface" },
        { "30,000×30,000 JPEG", claimingSize(jpeg, 30000, 30000), "too many pixels" },
        { "PNG cut after its signature", png.substr(0, 12), "header" },
        { "JPEG cut in half", jpeg.substr(0, jpeg.size() / 2), "damaged JPEG" },
        { "the JPEG as it is", jpeg, "" },
    };
    for (const Case& c : cases) {
        auto decoded = Image::decode(c.bytes);
        if (std::string(c.reason).empty()) {
            EXPECT_TRUE(std::holds_alternative<Image>(decoded)) << c.name;
            continue;
        }
        auto* error = std::get_if<Image::DecodeError>(&decoded);
        ASSERT_TRUE(error) << c.name;
        EXPECT_NE(error->reason.find(c.reason), std::string::npos) << c.name << ": " << error->reason;
        EXPECT_FALSE(Image::fromData(c.bytes)) << c.name;
    }
}

// Pictures of one size drawn one after another may share pixels once nobody holds the earlier
// one: a new picture still starts clear, and one still held keeps its own.
TEST(Image, PicturesOfOneSizeStartClearAndKeepTheirOwnPixels)
{
    auto filled = [](const Color& color) {
        return Image::render({ 300, 280 }, 1, [&](GraphicsContext& context) {
            context.setFillColor(color);
            context.fillRect({ 0, 0, 300, 280 });
        });
    };
    for (int round = 0; round < 4; ++round)
        EXPECT_EQ(filled(Color::red()).pixel(150, 140), Color::red());
    Image blank = Image::render({ 300, 280 }, 1, nullptr);
    for (auto [x, y] : { std::pair { 0, 0 }, { 150, 140 }, { 299, 279 } })
        EXPECT_EQ(blank.pixel(x, y), Color::clear());

    Image held = filled(Color::red());
    Image copy = held;
    held = {};
    for (int round = 0; round < 4; ++round)
        EXPECT_EQ(filled(Color::blue()).pixel(150, 140), Color::blue());
    EXPECT_EQ(copy.pixel(150, 140), Color::red());
}

// A spare picture larger than the one asked for lends it its pixels (a page's snapshot drawn on the
// screen's spare frame): the new picture starts clear however it is laid over the old pixels, the
// lender serves no other picture while the borrower is held, and serves again once it goes.
TEST(Image, APictureOnALargerSparesPixelsStartsClearAndKeepsThemWhileHeld)
{
    auto filled = [](Size size, const Color& color) {
        return Image::render(size, 1, [&](GraphicsContext& context) {
            context.setFillColor(color);
            context.fillRect({ { 0, 0 }, size });
        });
    };
    auto pixelsOf = [](const Image& image) { return cairo_image_surface_get_data(image.surface()); };
    const Size large { 1003, 917 };
    Image lender = filled(large, Color::red());
    const unsigned char* lent = pixelsOf(lender);
    lender = {};

    // Narrower rows than the lender's: each starts at another place of the old pixels.
    Image borrower = Image::render({ 997, 851 }, 1, [](GraphicsContext& context) {
        context.setFillColor(Color::blue());
        context.fillRect({ 0, 0, 10, 10 });
    });
    EXPECT_EQ(pixelsOf(borrower), lent);
    for (auto [x, y] :
        { std::pair { 5, 5 }, { 20, 0 }, { 996, 0 }, { 0, 1 }, { 996, 425 }, { 500, 850 }, { 996, 850 } })
        EXPECT_EQ(borrower.pixel(x, y), x < 10 && y < 10 ? Color::blue() : Color::clear()) << x << "," << y;

    Image other = filled(large, Color::green());
    EXPECT_NE(pixelsOf(other), lent);
    EXPECT_EQ(borrower.pixel(500, 425), Color::clear());

    borrower = {};
    Image again = filled(large, Color::green());
    EXPECT_EQ(pixelsOf(again), lent);
    EXPECT_EQ(again.pixel(1002, 916), Color::green());
}

// A view's recording that drew a picture replays it from the picture's pixels. Once the picture
// goes, a smaller one drawn on its pixels leaves that recording as it was: it shows the picture
// it drew, not the new one's rows laid out at another width.
TEST(Image, ARecordingOfAPictureKeepsItWhenASmallerPictureBorrowsItsPixels)
{
    auto filled = [](Size size, const Color& color) {
        return Image::render(size, 1, [&](GraphicsContext& context) {
            context.setFillColor(color);
            context.fillRect({ { 0, 0 }, size });
        });
    };
    // Larger than the spares the other cases leave, so that the borrower takes this one.
    const Size large { 1400, 1000 };
    Image picture = filled(large, Color::red());
    const unsigned char* pixels = cairo_image_surface_get_data(picture.surface());
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    {
        cairo_t* cr = cairo_create(recording);
        cairo_set_source_surface(cr, picture.surface(), 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    picture = {};

    Image borrower = filled({ 1390, 990 }, Color::blue());
    ASSERT_EQ(cairo_image_surface_get_data(borrower.surface()), pixels) << "the borrower is on the picture's pixels";
    Image replayed = Image::render(large, 1, [&](GraphicsContext& context) {
        cairo_set_source_surface(context.cairo(), recording, 0, 0);
        cairo_paint(context.cairo());
    });
    cairo_surface_destroy(recording);
    for (auto [x, y] : { std::pair { 0, 0 }, { 700, 500 }, { 1395, 10 }, { 10, 995 }, { 1399, 999 } })
        EXPECT_EQ(replayed.pixel(x, y), Color::red()) << x << "," << y;
}

// A picture drawn clear waits with cairo knowing it clear; a smaller picture that borrows its
// pixels writes them past it. Once the borrower goes, the next picture of the lender's own size
// on those pixels starts clear all the same, whatever rows the borrower laid over them.
TEST(Image, APictureOnPixelsASmallerOneBorrowedStartsClear)
{
    auto pixelsOf = [](const Image& image) { return cairo_image_surface_get_data(image.surface()); };
    // The lender and each borrower are larger than the spares the other cases leave, so that the
    // borrowers take the lender.
    const Size large { 1601, 1103 };
    const struct {
        Size borrower;
        const char* rows;
    } cases[] = {
        { { 1590, 1090 }, "narrower rows" },
        { { 1601, 1000 }, "rows of the lender's width, fewer of them" },
        { { 1200, 1400 }, "much narrower rows, more of them" },
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.rows);
        Image lender = Image::render(large, 1, nullptr);
        const unsigned char* pixels = pixelsOf(lender);
        lender = {};
        Image borrower = Image::render(each.borrower, 1, [&](GraphicsContext& context) {
            context.setFillColor(Color::blue());
            context.fillRect({ { 0, 0 }, each.borrower });
        });
        ASSERT_EQ(pixelsOf(borrower), pixels) << "the borrower is on the lender's pixels";
        borrower = {};

        Image next = Image::render(large, 1, nullptr);
        ASSERT_EQ(pixelsOf(next), pixels) << "the next picture of the lender's size is on its pixels again";
        for (auto [x, y] : { std::pair { 0, 0 }, { 800, 0 }, { 1600, 0 }, { 0, 1 }, { 800, 550 }, { 1600, 690 },
                 { 10, 1102 }, { 1600, 1102 } })
            EXPECT_EQ(next.pixel(x, y), Color::clear()) << x << "," << y;
    }
}
