// An image view's pictures from the network, through the program's image cache.
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/net/HTTPClient.h"
#include "platform/ui/ImageView.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

using namespace qk;

namespace {

Image solid(Color color)
{
    return Image::render({ 20, 20 }, 1, [&](GraphicsContext& context) {
        context.setFillColor(color);
        context.fillRect({ 0, 0, 20, 20 });
    });
}

// Near enough for a JPEG's colours.
bool near(const Color& a, const Color& b)
{
    return std::abs(a.r - b.r) < 0.05 && std::abs(a.g - b.g) < 0.05 && std::abs(a.b - b.b) < 0.05
        && std::abs(a.a - b.a) < 0.05;
}

class ImageViewLoad : public ::testing::Test {
protected:
    ImageViewLoad() { server.server().record(100); }

    // Lets the cache's reads, the downloads and the decodes all land.
    void settle()
    {
        clock.advance(0);
        clock.runUntil([] { return HTTPClient::shared().requestsInFlight() == 0; });
        clock.advance(0.1);
    }
    Color shown() const { return view->image() ? view->image().pixel(1, 1) : Color::clear(); }

    SandboxGuard sandbox;
    qk::testing::VirtualClockGuard clock;
    qk::testing::LocalContentServer server;
    std::shared_ptr<ImageView> view = std::make_shared<ImageView>(Rect { 0, 0, 20, 20 });
};

// A kept picture cut short by a crash, or damaged on the disk, showed a hole for ever: the cache
// took it for a hit and it never decoded. It is dropped and fetched again, and the fresh copy kept.
TEST_F(ImageViewLoad, AKeptPictureThatDoesNotDecodeIsFetchedAgain)
{
    const std::string png = solid(Color::red()).encodePNG();
    const std::string jpeg = solid(Color::red()).encodeJPEG(0.9);
    std::string damaged = png;
    damaged[damaged.find("IDAT") + 6] ^= 0x55; // inside the pixels; the file still ends whole
    ASSERT_FALSE(Image::fromData(damaged));
    struct Case {
        const char* what;
        std::string path;
        std::string whole;
        std::string kept;
    };
    const Case cases[] = {
        { "a PNG damaged inside", "/damaged.png", png, damaged },
        { "a PNG cut short", "/cut.png", png, png.substr(0, png.size() / 2) },
        { "a JPEG cut short", "/cut.jpg", jpeg, jpeg.substr(0, jpeg.size() / 2) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.addFile(c.path, c.whole);
        const std::string url = server.url(c.path);
        const std::string path = ImageCache::shared().pathForURL(url);
        ASSERT_TRUE(files::createDirectories(std::filesystem::path(path).parent_path().string()));
        ASSERT_TRUE(files::write(path, c.kept));
        std::vector<ImageView::WebImageAnswer> answers;
        view->setImage({});
        view->setImageWithURL(
            url, {}, ImageView::WebImageOptions::None, {}, [&](const auto& answer) { answers.push_back(answer); });
        settle();
        EXPECT_TRUE(near(shown(), Color::red()));
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].error, "");
        EXPECT_EQ(server.requestsFor(c.path), 1u);
        EXPECT_EQ(files::read(path), c.whole);
    }
}

// The newest picture set wins: a load still on its way when another picture is set is cancelled,
// so neither its picture nor, when it fails, its placeholder covers the newer one.
TEST_F(ImageViewLoad, APictureSetWhileALoadIsOnItsWayWins)
{
    server.addFile("/red.png", solid(Color::red()).encodePNG());
    struct Case {
        const char* what;
        std::string path;
        ImageView::WebImageOptions options;
    };
    const Case cases[] = {
        { "the load brings a picture", "/red.png", ImageView::WebImageOptions::None },
        { "the load fails, its placeholder kept for then", "/missing.png",
            ImageView::WebImageOptions::DelayPlaceholder },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageCache::shared().clearMemory();
        ImageCache::shared().clearDisk();
        view->setImageWithURL(server.url(c.path), solid(Color::green()), c.options);
        view->setImage(solid(Color::blue()));
        settle();
        EXPECT_TRUE(near(shown(), Color::blue()));
    }
}

} // namespace
