#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The two ad networks' clients. No network package is linked: these stand-ins record what the
// program asks of a network and answer loads with what `AdNetwork` is told (no ad at all unless
// told), on a later pass of the main loop. Publisher ids, application keys and placement ids stay
// in this process: nothing leaves the machine.
namespace qk {

class View;
class ViewController;

// One advertisement of the first network: its pictures, texts and the page a tap opens.
struct NativeAd {
    std::string mediaURL; // the large picture
    std::string clickURL; // the advertiser's page
    std::string title;
    std::string brief; // the ad's text
    std::string actionText; // the call to action, such as "下载"
    std::string iconURL;
};

class NativeAdDelegate {
public:
    virtual ~NativeAdDelegate() = default;
    virtual void nativeAdLoaded(const NativeAd& ad) = 0;
    virtual void nativeAdFailed(const std::string& error) = 0;
};

// The first network's native-ad client: one ad per load.
class NativeAdClient : public std::enable_shared_from_this<NativeAdClient> {
public:
    static std::shared_ptr<NativeAdClient> create(
        std::string publisherId, std::string placementId, ViewController* presenting, NativeAdDelegate* delegate);

    const std::string& publisherId() const { return m_publisherId; }
    const std::string& placementId() const { return m_placementId; }
    // The screen the network's pages are shown over.
    ViewController* presentingController() const { return m_presenting; }
    // Not owned; the owner clears it before it goes.
    void setDelegate(NativeAdDelegate* delegate) { m_delegate = delegate; }

    void loadAd();
    // The ad was shown (an impression).
    void attachAd(const NativeAd& ad);
    // The user tapped the ad: the network opens its page.
    void clickAd(const NativeAd& ad);

private:
    NativeAdClient(
        std::string publisherId, std::string placementId, ViewController* presenting, NativeAdDelegate* delegate);

    std::string m_publisherId;
    std::string m_placementId;
    ViewController* m_presenting;
    NativeAdDelegate* m_delegate;
};

// One advertisement of the second network, from its property dictionary.
struct FeedAd {
    std::string img; // the picture's address
    std::string title;
    std::string desc;
    std::string clickURL; // the advertiser's page

    bool operator==(const FeedAd&) const = default;
};

class FeedAdDelegate {
public:
    virtual ~FeedAdDelegate() = default;
    virtual void nativeAdSuccessToLoad(const std::vector<FeedAd>& ads) = 0;
    virtual void nativeAdFailToLoad(const std::string& error) = 0;
};

// The second network's client: loads a list of ads; a view is registered for the ad it shows,
// which counts one impression per ad.
class FeedAdClient : public std::enable_shared_from_this<FeedAdClient> {
public:
    static std::shared_ptr<FeedAdClient> create(
        std::string appKey, std::string placementId, ViewController* controller, FeedAdDelegate* delegate);

    const std::string& appKey() const { return m_appKey; }
    const std::string& placementId() const { return m_placementId; }
    ViewController* controller() const { return m_controller; }
    // Not owned; the owner clears it before it goes.
    void setDelegate(FeedAdDelegate* delegate) { m_delegate = delegate; }

    void loadAd(int count);
    // `view` now shows `ad`; the first registration of an ad is its impression.
    void attachAd(const FeedAd& ad, const View* view);
    // The user tapped the ad: the network opens its page.
    void clickAd(const FeedAd& ad);

private:
    FeedAdClient(std::string appKey, std::string placementId, ViewController* controller, FeedAdDelegate* delegate);

    std::string m_appKey;
    std::string m_placementId;
    ViewController* m_controller;
    FeedAdDelegate* m_delegate;
    std::vector<FeedAd> m_shown;
};

// What the stand-in networks have been asked, and what they answer.
namespace AdNetwork {

struct Request {
    enum class Kind { Load, Impression, Click };
    Kind kind;
    std::string publisherId; // the second network's application key
    std::string placementId;
    std::string url; // the ad's picture (impression) or page (click)

    bool operator==(const Request&) const = default;
};

std::vector<Request> requests();
// Forgets the requests and goes back to answering with no ad.
void reset();
// The first network's next loads deliver this ad; none: they fail with "no ad available".
void setAnswer(std::optional<NativeAd> ad);
// The second network's next loads deliver these ads; none or an empty list: they fail.
void setFeedAnswer(std::vector<FeedAd> ads);

} // namespace AdNetwork

} // namespace qk
