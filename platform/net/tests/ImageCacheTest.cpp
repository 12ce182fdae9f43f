#include "platform/net/ImageCache.h"

#include "platform/foundation/Sandbox.h"
#include "testing/HostileFiles.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace qk {
namespace {

using testing::LocalContentServer;
using testing::VirtualClockGuard;

// A picture as far as the cache can tell: a PNG's signature, and its closing chunk at the end.
const std::string iend = std::string("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
const std::string png = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels" + iend;
const std::string jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "rows" + "\xFF\xD9";

class ImageCacheTest : public ::testing::Test {
protected:
    ImageCacheTest()
    {
        server.addFile("/images/bg/1.png", png);
        // A home has its caches folder; the cache makes only its own.
        files::createDirectories(scratch.folder() + "/Library/Caches");
    }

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

// A crash may leave a kept picture cut short, since the cache does not wait for the disk; or
// something else may stand in its file's place. The cache reads neither as a picture (a cut JPEG
// would even decode, grey below the cut): it drops it and fetches the picture again, and keeps that.
TEST_F(ImageCacheTest, AKeptCopyCutShortOrNoFileIsFetchedAgain)
{
    server.server().record(100);
    server.addFile("/images/bg/1.jpg", jpeg);
    using HostileFiles::NotAFile;
    struct Case {
        const char* what;
        std::string path;
        std::string whole;
        std::optional<NotAFile> notAFile; // else the first half of the picture
    };
    const Case cases[] = {
        { "a PNG cut short", "/images/bg/1.png", png, {} },
        { "a JPEG cut short", "/images/bg/1.jpg", jpeg, {} },
        { "a FIFO", "/images/bg/1.png", png, NotAFile::Fifo },
        { "a link to /dev/zero", "/images/bg/1.png", png, NotAFile::LinkToZeroes },
        { "a folder", "/images/bg/1.png", png, NotAFile::Folder },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageCache cache(cacheFolder);
        cache.clearDisk();
        ASSERT_TRUE(files::createDirectories(cacheFolder));
        auto url = server.url(c.path);
        auto kept = cache.pathForURL(url);
        ASSERT_TRUE(c.notAFile ? HostileFiles::putInPlaceOfAFile(kept, *c.notAFile)
                               : files::write(kept, c.whole.substr(0, c.whole.size() / 2)));
        const auto before = server.server().requests().size();
        auto result = loadAndWait(cache, url);
        ASSERT_TRUE(result.image) << result.message;
        EXPECT_EQ(result.image->source, ImageCache::Source::Network);
        EXPECT_EQ(*result.image->bytes, c.whole);
        EXPECT_EQ(server.server().requests().size() - before, 1u);
        EXPECT_EQ(files::read(kept), c.whole) << "the picture fetched again is kept";
    }
    // Asked without a load, the cache drops a cut copy all the same.
    ImageCache cache(cacheFolder);
    auto url = server.url("/images/bg/1.png");
    ASSERT_TRUE(files::write(cache.pathForURL(url), png.substr(0, 10)));
    EXPECT_FALSE(cache.cachedImage(url));
    EXPECT_FALSE(files::exists(cache.pathForURL(url)));
}

// Only a picture that a later read would take is kept: one that ends before its format does is
// shown as it came, and fetched again next time.
TEST(ImageCacheSignatureTest, AWholePictureEndsWhereItsFormatDoes)
{
    const std::pair<std::string, bool> cases[] = {
        { png, true },
        { png.substr(0, png.size() - 1), false },
        { std::string("\x89PNG\r\n\x1a\n", 8) + "pixels", false },
        { jpeg, true },
        { jpeg.substr(0, jpeg.size() - 2), false },
        { "GIF89a...;", true },
        { "GIF89a...", false },
        { std::string("BM\x0A\0\0\0....", 10), true },
        { std::string("BM\x0B\0\0\0....", 10), false },
        { std::string("RIFF\x08\x00\x00\x00WEBPVP8 ", 16), true },
        { std::string("RIFF\x10\x00\x00\x00WEBPVP8 ", 16), false },
        { "<html>", false },
    };
    for (auto& [bytes, whole] : cases)
        EXPECT_EQ(isWholeImage(bytes), whole) << bytes;
}

// A picture whose download ends after its home is gone (a test's sandbox removed meanwhile) makes
// that home no more: only the cache's own folder is ever made.
TEST_F(ImageCacheTest, APictureNeverMakesAHomeThatIsGone)
{
    const std::string gone = scratch.folder() + "/gone";
    ImageCache cache(gone + "/Library/Caches/ImageCache");
    auto result = loadAndWait(cache, server.url("/images/bg/1.png"));
    ASSERT_TRUE(result.image) << result.message;
    EXPECT_EQ(*result.image->bytes, png);
    EXPECT_EQ(result.image->path, "") << "it could not be kept";
    EXPECT_FALSE(files::exists(gone));
}

// The program's cache keeps its pictures in the current home's caches: a test's pictures land in
// its own sandbox, never in an earlier test's, which they would make again after it was removed.
TEST_F(ImageCacheTest, TheProgramsCacheFollowsTheHome)
{
    std::string earlier;
    {
        SandboxGuard first;
        earlier = std::filesystem::path(first.home()).parent_path().string();
        ImageCache::shared();
    }
    ASSERT_FALSE(files::exists(earlier));
    SandboxGuard second;
    auto result = loadAndWait(ImageCache::shared(), server.url("/images/bg/1.png"));
    ASSERT_TRUE(result.image) << result.message;
    EXPECT_TRUE(result.image->path.starts_with(Sandbox::caches() + "/")) << result.image->path;
    EXPECT_EQ(files::read(result.image->path), png);
    EXPECT_FALSE(files::exists(earlier));
    EXPECT_TRUE(ImageCache::shared().cachedImage(server.url("/images/bg/1.png")));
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
