#include "platform/net/ImageCache.h"

#include "platform/foundation/Sandbox.h"
#include "testing/LocalContentServer.h"
#include "testing/VirtualClock.h"

#include <algorithm>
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

// A list shows one picture in several rows: the rows' loads of it wait for one download.
TEST_F(ImageCacheTest, LoadsOfOneAddressUnderWayShareOneDownload)
{
    server.server().record(100);
    const auto url = server.url("/images/bg/1.png");
    struct Case {
        const char* name;
        int loads;
        std::vector<int> cancelled; // which loads are cancelled before the answer
    };
    const Case cases[] = {
        { "three loads", 3, {} },
        { "the first cancelled", 3, { 0 } },
        { "all but the last cancelled", 3, { 0, 1 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageCache cache(cacheFolder);
        cache.clearDisk();
        const auto before = server.server().requests().size();
        std::vector<std::optional<ImageCache::Result>> answers(std::size_t(c.loads));
        std::vector<ImageCache::LoadID> ids;
        for (auto& answer : answers)
            ids.push_back(cache.load(url, Owner(), [&answer](const ImageCache::Result& result) { answer = result; }));
        for (int i : c.cancelled)
            cache.cancel(ids[std::size_t(i)]);
        clock.runUntil([&] { return answers.back().has_value(); });
        for (std::size_t i = 0; i < answers.size(); ++i) {
            bool cancelled = std::ranges::count(c.cancelled, int(i)) > 0;
            ASSERT_EQ(answers[i].has_value(), !cancelled) << i;
            if (!cancelled) {
                ASSERT_TRUE(answers[i]->image) << answers[i]->message;
                EXPECT_EQ(*answers[i]->image->bytes, png);
                EXPECT_EQ(answers[i]->image->source, ImageCache::Source::Network);
            }
        }
        EXPECT_EQ(server.server().requests().size() - before, 1u);
    }
    // Every load cancelled takes the download with it; a later load fetches again and is answered.
    ImageCache cache(cacheFolder);
    cache.clearDisk();
    bool answered = false;
    auto first = cache.load(url, Owner(), [&](const ImageCache::Result&) { answered = true; });
    auto second = cache.load(url, Owner(), [&](const ImageCache::Result&) { answered = true; });
    cache.cancel(first);
    cache.cancel(second);
    auto again = loadAndWait(cache, url);
    ASSERT_TRUE(again.image) << again.message;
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
