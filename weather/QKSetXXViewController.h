#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/ViewController.h"

#include <memory>

namespace qk {
class Button;
class Label;
class TableView;
class TextView;
} // namespace qk

// The car-plate restriction entry page: one button to the city choice, one to the policy list.
class QKSetXXViewController : public qk::ViewController {
public:
    // The information page that opened it (told when the city changes), or none.
    void setQkhistoryViewController(std::weak_ptr<qk::ViewController> page) { m_qkhistoryViewController = page; }
    std::weak_ptr<qk::ViewController> qkhistoryViewController() const { return m_qkhistoryViewController; }
    void setInfomationFlag(int flag) { infomationFlag = flag; }
    int getInfomationFlag() const { return infomationFlag; }

    // Tag 1 opens the city choice, any other tag the policy list.
    void cityAction(int senderTag);
    void back();

    std::shared_ptr<qk::Label> xxLab;
    std::shared_ptr<qk::ImageView> backgroundImageVIew;
    std::shared_ptr<qk::TableView> cityTable;
    std::shared_ptr<qk::TextView> zcText;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::Button> cityButton;
    std::shared_ptr<qk::Button> policyButton;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    PageFrame m_frame;
    std::weak_ptr<qk::ViewController> m_qkhistoryViewController;
    int infomationFlag = 0;
};
