#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"

#include <memory>
#include <string>

namespace qk {
class ActivityIndicatorView;
class Button;
class ImageView;
class View;
} // namespace qk

// The history partner's page about one day of the year, found in the reference table
// HistoryTodayBaiDu, with a reload and a back button. Opened from a day header of the
// today-in-history list.
class WebHistoryViewController : public qk::ViewController, private qk::WebViewDelegate {
public:
    // initWithString: the day "MMdd".
    static std::shared_ptr<WebHistoryViewController> initWithString(std::string dataString);
    ~WebHistoryViewController() override;

    const std::string& dataString() const { return m_dataString; }
    // The day's page address: the table's path on the partners' base address; empty when the
    // table has no row for the day.
    static std::string addressOfDay(const std::string& dataString);

    void refreshActton();
    void backActton();

    std::shared_ptr<qk::WebView> historyWebView;
    std::shared_ptr<qk::ActivityIndicatorView> webIndicator;
    std::shared_ptr<qk::ImageView> downImage;
    std::shared_ptr<qk::Button> refreshButton, backButton;
    std::shared_ptr<qk::View> topStatusLabel;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void webViewDidStartLoad(qk::WebView&) override;
    void webViewDidFinishLoad(qk::WebView&) override;
    void didFailLoadWithError(qk::WebView&, const std::string& error) override;

    std::string m_dataString;
};
