#include "app/NativeAdClient.h"

#include "platform/foundation/Timer.h"

#include <mutex>

namespace AdNetwork {

namespace {

struct State {
    std::mutex lock;
    std::vector<Request> requests;
    std::optional<NativeAd> answer;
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
}

void setAnswer(std::optional<NativeAd> ad)
{
    std::lock_guard guard(state().lock);
    state().answer = std::move(ad);
}

} // namespace AdNetwork

std::shared_ptr<NativeAdClient> NativeAdClient::create(
    std::string publisherId, std::string placementId, qk::ViewController* presenting, NativeAdDelegate* delegate)
{
    return std::shared_ptr<NativeAdClient>(
        new NativeAdClient(std::move(publisherId), std::move(placementId), presenting, delegate));
}

NativeAdClient::NativeAdClient(
    std::string publisherId, std::string placementId, qk::ViewController* presenting, NativeAdDelegate* delegate)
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
    qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(0), [this, ad = AdNetwork::answer()] {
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
    AdNetwork::record({ AdNetwork::Request::Kind::Impression, m_publisherId, m_placementId, ad.mediaURL });
}

void NativeAdClient::clickAd(const NativeAd& ad)
{
    AdNetwork::record({ AdNetwork::Request::Kind::Click, m_publisherId, m_placementId, ad.clickURL });
}
