#pragma once

#include "platform/ui/Forward.h"
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
}

// One advertisement of the native-ad network: a picture and the page a tap opens.
struct NativeAd {
    std::string mediaURL;
    std::string clickURL;
};

class NativeAdDelegate {
public:
    virtual ~NativeAdDelegate() = default;
    virtual void nativeAdLoaded(const NativeAd& ad) = 0;
    virtual void nativeAdFailed(const std::string& error) = 0;
};

// The client of the native-ad network. No network package is linked: this stand-in records what
// the program asks of the network and answers loads with what `AdNetwork::setAnswer` gives
// (no ad at all unless told), on a later pass of the main loop. Nothing leaves the machine.
class NativeAdClient : public std::enable_shared_from_this<NativeAdClient> {
public:
    static std::shared_ptr<NativeAdClient> create(
        std::string publisherId, std::string placementId, qk::ViewController* presenting, NativeAdDelegate* delegate);

    const std::string& publisherId() const { return m_publisherId; }
    const std::string& placementId() const { return m_placementId; }
    qk::ViewController* presentingController() const { return m_presenting; }
    // Not owned; the owner clears it before it goes.
    void setDelegate(NativeAdDelegate* delegate) { m_delegate = delegate; }

    void loadAd();
    // The ad was shown (an impression).
    void attachAd(const NativeAd& ad);
    // The user tapped the ad: the network opens its page.
    void clickAd(const NativeAd& ad);

private:
    NativeAdClient(
        std::string publisherId, std::string placementId, qk::ViewController* presenting, NativeAdDelegate* delegate);

    std::string m_publisherId;
    std::string m_placementId;
    qk::ViewController* m_presenting;
    NativeAdDelegate* m_delegate;
};

// What the stand-in network has been asked, and what it answers.
namespace AdNetwork {

struct Request {
    enum class Kind { Load, Impression, Click };
    Kind kind;
    std::string publisherId;
    std::string placementId;
    std::string url; // the ad's media URL (impression) or page (click)

    bool operator==(const Request&) const = default;
};

std::vector<Request> requests();
// Forgets the requests and goes back to answering with no ad.
void reset();
// The next loads deliver this ad; none: they fail with "no ad available".
void setAnswer(std::optional<NativeAd> ad);

} // namespace AdNetwork
