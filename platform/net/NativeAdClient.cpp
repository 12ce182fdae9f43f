#include "platform/net/NativeAdClient.h"

#include "platform/foundation/Timer.h"

#include <algorithm>
#include <mutex>

namespace qk {

namespace AdNetwork {

namespace {

struct State {
    std::mutex lock;
    std::vector<Request> requests;
    std::optional<NativeAd> answer;
    std::vector<FeedAd> feedAnswer;
};

State& state()
{
    static State network;
    return network;
}

void record(Request request)
{
    std::lock_guard guard(state().lock);
    state().requests.push_back(std::move(request));
}

std::optional<NativeAd> answer()
{
    std::lock_guard guard(state().lock);
    return state().answer;
}

std::vector<FeedAd> feedAnswer()
{
    std::lock_guard guard(state().lock);
    return state().feedAnswer;
}

} // namespace

std::vector<Request> requests()
{
    std::lock_guard guard(state().lock);
    return state().requests;
}

void reset()
{
    std::lock_guard guard(state().lock);
    state().requests.clear();
    state().answer.reset();
    state().feedAnswer.clear();
}

void setAnswer(std::optional<NativeAd> ad)
{
    std::lock_guard guard(state().lock);
    state().answer = std::move(ad);
}

void setFeedAnswer(std::vector<FeedAd> ads)
{
    std::lock_guard guard(state().lock);
    state().feedAnswer = std::move(ads);
}

} // namespace AdNetwork

std::shared_ptr<NativeAdClient> NativeAdClient::create(
    std::string publisherId, std::string placementId, ViewController* presenting, NativeAdDelegate* delegate)
{
    return std::shared_ptr<NativeAdClient>(
        new NativeAdClient(std::move(publisherId), std::move(placementId), presenting, delegate));
}

NativeAdClient::NativeAdClient(
    std::string publisherId, std::string placementId, ViewController* presenting, NativeAdDelegate* delegate)
    : m_publisherId(std::move(publisherId))
    , m_placementId(std::move(placementId))
    , m_presenting(presenting)
    , m_delegate(delegate)
{
}

void NativeAdClient::loadAd()
{
    AdNetwork::record({ AdNetwork::Request::Kind::Load, m_publisherId, m_placementId, {} });
    // The network answers later, never inside the request, as a real client would.
    performAfterDelay(Owner(weak_from_this()), Seconds(0), [this, ad = AdNetwork::answer()] {
        if (!m_delegate)
            return;
        if (ad)
            m_delegate->nativeAdLoaded(*ad);
        else
            m_delegate->nativeAdFailed("no ad available");
    });
}

void NativeAdClient::attachAd(const NativeAd& ad)
{
    AdNetwork::record({ AdNetwork::Request::Kind::Impression, m_publisherId, m_placementId,
        ad.mediaURL.empty() ? ad.iconURL : ad.mediaURL });
}

void NativeAdClient::clickAd(const NativeAd& ad)
{
    AdNetwork::record({ AdNetwork::Request::Kind::Click, m_publisherId, m_placementId, ad.clickURL });
}

std::shared_ptr<FeedAdClient> FeedAdClient::create(
    std::string appKey, std::string placementId, ViewController* controller, FeedAdDelegate* delegate)
{
    return std::shared_ptr<FeedAdClient>(
        new FeedAdClient(std::move(appKey), std::move(placementId), controller, delegate));
}

FeedAdClient::FeedAdClient(
    std::string appKey, std::string placementId, ViewController* controller, FeedAdDelegate* delegate)
    : m_appKey(std::move(appKey))
    , m_placementId(std::move(placementId))
    , m_controller(controller)
    , m_delegate(delegate)
{
}

void FeedAdClient::loadAd(int count)
{
    AdNetwork::record({ AdNetwork::Request::Kind::Load, m_appKey, m_placementId, {} });
    auto ads = AdNetwork::feedAnswer();
    if (ads.size() > size_t(std::max(count, 0)))
        ads.resize(size_t(std::max(count, 0)));
    performAfterDelay(Owner(weak_from_this()), Seconds(0), [this, ads = std::move(ads)] {
        if (!m_delegate)
            return;
        if (ads.empty())
            m_delegate->nativeAdFailToLoad("no ad available");
        else
            m_delegate->nativeAdSuccessToLoad(ads);
    });
}

void FeedAdClient::attachAd(const FeedAd& ad, const View* view)
{
    if (!view || std::find(m_shown.begin(), m_shown.end(), ad) != m_shown.end())
        return;
    m_shown.push_back(ad);
    AdNetwork::record({ AdNetwork::Request::Kind::Impression, m_appKey, m_placementId, ad.img });
}

void FeedAdClient::clickAd(const FeedAd& ad)
{
    AdNetwork::record({ AdNetwork::Request::Kind::Click, m_appKey, m_placementId, ad.clickURL });
}

} // namespace qk
