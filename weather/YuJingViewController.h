#pragma once

#include "platform/ui/ViewController.h"
#include "weather/getYuJingData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
class RequestQueue;
class TextView;
} // namespace qk

// One weather warning of the current city: its type and level pictures, a short line, the full
// text from the warning feed (asked for again as the page loads) and what the type at that level
// means. It slides in over its opener and slides itself out.
class YuJingViewController : public qk::ViewController {
public:
    // The warning: its position, as a decimal text, among the feed's linked items.
    const std::string& yujing() const { return m_yujing; }
    void setYujing(std::string index) { m_yujing = std::move(index); }

    // Asks for the feed through the page's queue; its answer fills the texts and pictures.
    void onGetResponse();
    void yujingFenLei(const std::string& tail);
    void yujingChengDu(const std::string& tail);
    void pressBack();
    void setViewFrame();

    const std::vector<WarningItem>& dataItems() const { return m_dataItems; }
    const std::vector<std::string>& yujingTitleArr() const { return m_yujingTitleArr; }
    const std::vector<std::string>& yujingDescription() const { return m_yujingDescription; }

    // Outlets.
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::ImageView> imageviewtaitou;
    std::shared_ptr<qk::TextView> yujingTextView;
    std::shared_ptr<qk::TextView> shuomingTextView;
    std::shared_ptr<qk::ImageView> yujingImageView;
    std::shared_ptr<qk::Label> yujingLabel;
    std::shared_ptr<qk::ImageView> yujingfenleiImageView;
    std::shared_ptr<qk::ImageView> zaihaiImageView;
    std::shared_ptr<qk::Label> zaihaiLabel;
    std::shared_ptr<qk::ImageView> imagebeijing;
    std::shared_ptr<qk::ImageView> imageheise;
    std::shared_ptr<qk::Button> btnBack;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void fill(const std::optional<std::vector<WarningItem>>& items);

    std::shared_ptr<qk::RequestQueue> m_feedQueue;
    std::string m_yujing;
    std::vector<WarningItem> m_dataItems;
    std::vector<std::string> m_yujingTitleArr;
    std::vector<std::string> m_yujingDescription;
};
