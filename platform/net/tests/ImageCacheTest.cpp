#include "platform/net/ImageCache.h"

#include "platform/foundation/Sandbox.h"
#include "testing/LocalContentServer.h"
#include "testing/VirtualClock.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace qk {
namespace {

using testing::LocalContentServer;
using testing::VirtualClockGuard;

const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";

class ImageCacheTest : public ::testing::Test {
protected:
    ImageCacheTest() { server.addFile("/images/bg/1.png", png); }

    ImageCache::Result loadAndWait(ImageCache& cache, const std::string& url)
    {
        std::optional<ImageCache::Result> answer;
        cache.load(url, Owner(), [&](const ImageCache::Result& result) { answer = result; });
        clock.runUntil([&] { return answer.has_value(); });
        return answer.value_or(ImageCache::Result { std::nullopt, HTTPError::Transfer, "no answer" });
    }

    VirtualClockGuard clock;
    LocalContentServer server;
    LocalContentServer scratch; // its folder holds the disk cache
    std::string cacheFolder = scratch.folder() + "/Library/Caches/ImageCache";
};

TEST_F(ImageCacheTest, SecondLoadComesFromMemoryAtOnceThenFromDiskInANewCache)
{
    auto url = server.url("/images/bg/1.png");
    ImageCache cache(cacheFolder);
    auto first = loadAndWait(cache, url);
    ASSERT_TRUE(first.image) << first.message;
    EXPECT_EQ(first.image->source, ImageCache::Source::Network);
    EXPECT_EQ(*first.image->bytes, png);
    EXPECT_EQ(files::read(first.image->path), png);

    std::optional<ImageCache::Result> second;
    cache.load(url, Owner(), [&](const ImageCache::Result& result) { second = result; });
    ASSERT_TRUE(second) << "a picture in memory is shown at once";
    EXPECT_EQ(second->image->source, ImageCache::Source::Memory);

    ImageCache reopened(cacheFolder);
    auto third = loadAndWait(reopened, url);
    ASSERT_TRUE(third.image);
    EXPECT_EQ(third.image->source, ImageCache::Source::Disk);
    EXPECT_EQ(*third.image->bytes, png);
    EXPECT_EQ(server.server().requests().size(), 1u) << "cached pictures are not fetched again";
}

TEST_F(ImageCacheTest, FailuresAndNonPicturesAreNotKept)
{
    server.setFixture("/error.html", { .status = 200, .body = "<html>busy</html>", .contentType = "text/html" });
    struct Case {
        std::string path;
        HTTPError error;
    };
    const Case cases[] = {
        { "/missing.png", HTTPError::HTTPStatus },
        { "/error.html", HTTPError::None },
    };
    ImageCache cache(cacheFolder);
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto url = server.url(c.path);
        auto result = loadAndWait(cache, url);
        EXPECT_FALSE(result.image);
        EXPECT_EQ(result.error, c.error);
        EXPECT_FALSE(result.message.empty());
        EXPECT_FALSE(cache.cachedImage(url));
        EXPECT_FALSE(files::exists(cache.pathForURL(url)));
    }
}

TEST_F(ImageCacheTest, CancelledLoadNeverAnswers)
{
    ImageCache cache(cacheFolder);
    bool answered = false;
    auto id = cache.load(server.url("/images/bg/1.png"), Owner(), [&](const ImageCache::Result&) { answered = true; });
    cache.cancel(id);
    // A second load of another picture shows the first had its chance to come back.
    server.addFile("/images/bg/2.png", png);
    auto other = loadAndWait(cache, server.url("/images/bg/2.png"));
    ASSERT_TRUE(other.image);
    clock.advance(HTTPRequest::defaultTimeout + Seconds(1));
    EXPECT_FALSE(answered);
}

TEST(ImageCacheSignatureTest, RecognisesPictureFiles)
{
    const std::pair<std::string, bool> cases[] = {
        { png, true },
        { std::string("\xFF\xD8\xFF\xE0", 4), true },
        { "GIF89a...", true },
        { std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16), true },
        { "<html>", false },
        { "", false },
        { "\x89PN", false },
    };
    for (auto& [bytes, expected] : cases)
        EXPECT_EQ(looksLikeImage(bytes), expected) << bytes;
}

} // namespace
} // namespace qk
