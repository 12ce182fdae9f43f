/*
 * Declares the page that connects the wall client, the loading view and the list view. It is the
 * delegate of the client, the loading view and the scroll view, and keeps the last good answer for
 * showing again. The outlets made in loadView are null until the view loads; the loading view, the
 * containers and the list view are null until the content is built, so code that may run earlier
 * tests them.
 */
#pragma once

#include "app/AWLoadingView.h"
#include "app/AWWallClient.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
} // namespace qk

class AWDataModelView;

// The recommended-apps wall: a banner carousel over the list of recommended apps, asked of the
// wall client once per visit. Taps are reported to the client; the page stays on the list.
class AWTableViewController : public qk::ViewController,
                              public AWWallClientDelegate,
                              public AWLoadingViewDelegate,
                              public qk::ScrollViewDelegate {
public:
    AWTableViewController();
    ~AWTableViewController() override;
    // Builds the client and the content at once.
    static std::shared_ptr<AWTableViewController> initWithPublisherId(
        const std::string& publisherId, const std::string& placementId);

    // Read in viewWillAppear, so it has to be set before the page appears: "2" presents the wall,
    // "1" hides the list.
    const std::string& ruKouFlag() const { return m_ruKouFlag; }
    void setRuKouFlag(std::string flag) { m_ruKouFlag = std::move(flag); }

    // Shows the kept list, or asks for a new one if it is empty or stale. The argument has no
    // effect.
    void presentAppWallWith(int unused);
    void loadWallData();
    void back();

    // The loading view's tap in the failed state.
    void reloadData() override;
    // The client's answers.
    void didReceiveDataModels(const std::vector<AWAdItem>& ads, const AWControlInfo& controlInfo,
        const std::vector<AWAdItem>& banners, const std::vector<AWAdItem>& extends) override;
    void didFailToReceiveDataWithError(const std::string& error) override;

    bool isRequesting() const { return m_isRequesting; }
    // Empty before the first good answer and after one without ads.
    const std::vector<AWAdItem>& adDataModels() const { return m_adDataModels; }

    // Used when the page has to make its client itself, not through initWithPublisherId.
    static constexpr const char* kPublisherId = "Qr7vTnY2kxEw9pLsHd";
    static constexpr const char* kPlacementId = "8kPw3RvXbJmGtQehS-oK7vuy";

    // Outlets.
    std::shared_ptr<qk::ImageView> imagesxTop, imagesxMiddle, imageviewyoumengtaitou, imageView, toumingimageView;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::Button> backbutton1, backbutton2;
    std::shared_ptr<qk::View> jingpin, youxi, jinpinButton, tuijianButton, tuijianLabel, jingpinLabel;
    std::shared_ptr<qk::View> viewtemp;
    std::shared_ptr<qk::ScrollView> containerView;
    std::shared_ptr<AWLoadingView> loadingView;
    std::shared_ptr<AWDataModelView> allModelsView;
    // Shared with allModelsView, so it can live longer than this page.
    std::shared_ptr<AWWallClient> dataModelManager;
    // "0" once the view has loaded, "1" after the wall was presented.
    std::string titleflag;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(qk::Animated animated) override;

private:
    void buildClientAndContent(const std::string& publisherId, const std::string& placementId);
    void createClient(const std::string& publisherId, const std::string& placementId);
    void viewDidLoadNext();
    void showList(const std::vector<AWAdItem>& ads);

    std::string m_ruKouFlag;
    AWControlInfo m_dataModelControlInfo;
    // In seconds; 0 means nothing was requested yet, and the list then can't count as stale.
    double m_lastRequestTime = 0;
    bool m_isRequesting = false;
    // Replaced together by a good answer; a failure leaves all three as they were.
    std::vector<AWAdItem> m_adDataModels, m_bannerDataModels, m_extendDataModels;
};
