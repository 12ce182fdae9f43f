#include "platform/net/NativeAdClient.h"

#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

using testing::VirtualClockGuard;
using Kind = AdNetwork::Request::Kind;

struct Answers : NativeAdDelegate, FeedAdDelegate {
    std::vector<NativeAd> loaded;
    std::vector<std::vector<FeedAd>> feeds;
    std::vector<std::string> errors;

    void nativeAdLoaded(const NativeAd& ad) override { loaded.push_back(ad); }
    void nativeAdFailed(const std::string& error) override { errors.push_back(error); }
    void nativeAdSuccessToLoad(const std::vector<FeedAd>& ads) override { feeds.push_back(ads); }
    void nativeAdFailToLoad(const std::string& error) override { errors.push_back(error); }
};

class AdNetworkTest : public ::testing::Test {
protected:
    AdNetworkTest() { AdNetwork::reset(); }
    ~AdNetworkTest() override { AdNetwork::reset(); }

    VirtualClockGuard clock;
    Answers answers;
};

const NativeAd kAd { .mediaURL = "http://127.0.0.1:9/m.png",
    .clickURL = "http://127.0.0.1:9/page",
    .title = "标题",
    .brief = "一句话",
    .actionText = "下载",
    .iconURL = "http://127.0.0.1:9/i.png" };

TEST_F(AdNetworkTest, TheFirstNetworkAnswersOnALaterPassAndRecordsWhatItWasAsked)
{
    AdNetwork::setAnswer(kAd);
    auto client = NativeAdClient::create("pub", "place", nullptr, &answers);
    client->loadAd();
    EXPECT_TRUE(answers.loaded.empty()) << "never inside the request";
    clock.advance(0.1);
    ASSERT_EQ(answers.loaded.size(), 1u);
    EXPECT_EQ(answers.loaded[0].title, "标题");
    EXPECT_EQ(answers.loaded[0].actionText, "下载");
    client->attachAd(answers.loaded[0]);
    client->clickAd(answers.loaded[0]);
    EXPECT_EQ(AdNetwork::requests(),
        (std::vector<AdNetwork::Request> { { Kind::Load, "pub", "place", "" },
            { Kind::Impression, "pub", "place", kAd.mediaURL }, { Kind::Click, "pub", "place", kAd.clickURL } }));

    // Told nothing, the network has no ad; a cleared delegate or a client gone hears nothing.
    AdNetwork::setAnswer(std::nullopt);
    client->loadAd();
    clock.advance(0.1);
    EXPECT_EQ(answers.errors, std::vector<std::string> { "no ad available" });
    client->loadAd();
    client->setDelegate(nullptr);
    auto gone = NativeAdClient::create("pub", "place", nullptr, &answers);
    gone->loadAd();
    gone.reset();
    clock.advance(0.1);
    EXPECT_EQ(answers.errors.size(), 1u);
}

TEST_F(AdNetworkTest, TheSecondNetworkDeliversUpToTheCountAndCountsOneImpressionPerAd)
{
    const FeedAd first { "http://127.0.0.1:9/1.png", "一", "甲", "http://127.0.0.1:9/1" };
    const FeedAd second { "http://127.0.0.1:9/2.png", "二", "乙", "http://127.0.0.1:9/2" };
    auto client = FeedAdClient::create("key", "place", nullptr, &answers);
    client->loadAd(1);
    clock.advance(0.1);
    EXPECT_EQ(answers.errors, std::vector<std::string> { "no ad available" });

    AdNetwork::setFeedAnswer({ first, second });
    client->loadAd(1);
    clock.advance(0.1);
    ASSERT_EQ(answers.feeds.size(), 1u);
    EXPECT_EQ(answers.feeds[0], std::vector<FeedAd> { first });

    int view = 0; // any address stands for the view
    auto* shownIn = reinterpret_cast<const View*>(&view);
    client->attachAd(first, nullptr); // no view, nothing shown
    client->attachAd(first, shownIn);
    client->attachAd(first, shownIn); // the row was built again
    client->attachAd(second, shownIn);
    client->clickAd(first);
    EXPECT_EQ(AdNetwork::requests(),
        (std::vector<AdNetwork::Request> { { Kind::Load, "key", "place", "" }, { Kind::Load, "key", "place", "" },
            { Kind::Impression, "key", "place", first.img }, { Kind::Impression, "key", "place", second.img },
            { Kind::Click, "key", "place", first.clickURL } }));
}

} // namespace
} // namespace qk
