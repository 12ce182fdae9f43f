#pragma once

#include "app/AWWallAnswer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class ViewController;
}

class AWWallClientDelegate {
public:
    virtual ~AWWallClientDelegate() = default;
    virtual void didReceiveDataModels(const std::vector<AWAdItem>& ads, const AWControlInfo& controlInfo,
        const std::vector<AWAdItem>& banners, const std::vector<AWAdItem>& extends)
        = 0;
    virtual void didFailToReceiveDataWithError(const std::string& error) = 0;
};

// The client of the recommended-apps service. The list is the JSON file "/apk/wall/list.json" of
// the content server; what the service would be told (activity, impressions, clicks) is recorded
// in the device outbox, one line each in "app-wall.txt", and nothing is sent. Answers arrive on
// the main loop; none arrives once the client is gone.
class AWWallClient : public std::enable_shared_from_this<AWWallClient> {
public:
    enum class ClickKind { Banner = 1, ListRow = 2 };

    static std::shared_ptr<AWWallClient> create(
        std::string publisherId, std::string placementId, qk::ViewController* rootViewController);
    ~AWWallClient();

    const std::string& publisherId() const { return m_publisherId; }
    const std::string& placementId() const { return m_placementId; }
    qk::ViewController* rootViewController() const { return m_root; }
    // Not owned; the owner clears it before it goes.
    AWWallClientDelegate* delegate() const { return m_delegate; }
    void setDelegate(AWWallClientDelegate* delegate) { m_delegate = delegate; }

    void requestDataModels();
    // 1: the wall was presented; 2: the user left it.
    void reportActivity(int code);
    void reportImpression(const std::vector<AWAdItem>& items);
    // The click is recorded, and the item's link handed to the phone's URL opener.
    void reportClick(const AWAdItem& item, ClickKind kind, int position);

    static constexpr const char* listPath = "/apk/wall/list.json";
    // The report lines recorded so far, oldest first ("impression app-1", "click app-1 kind 2
    // position 1", "activity 1").
    static std::vector<std::string> recordedReports();

private:
    AWWallClient(std::string publisherId, std::string placementId, qk::ViewController* root);
    void record(const std::string& line);

    std::string m_publisherId;
    std::string m_placementId;
    qk::ViewController* m_root;
    AWWallClientDelegate* m_delegate = nullptr;
    std::optional<std::uint64_t> m_request;
};
