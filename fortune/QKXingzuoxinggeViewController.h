#pragma once

#include "fortune/XingzuoViews.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
class ScrollView;
class TextView;
class View;
} // namespace qk

class QKXingzuotanmiViewController;

// A sign's character: name, dates, lucky colour and number, best-matching signs and the text.
// The hub slides it in over itself; the birth-chart page pushes it for a sign (pushed mode).
class QKXingzuoxinggeViewController : public qk::ViewController {
public:
    QKXingzuoxinggeViewController() = default;
    ~QKXingzuoxinggeViewController() override;

    // A simplified sign name (双鱼座): the page shows it and is pushed.
    const std::string& xingzuo() const { return m_xingzuo; }
    void setXingzuo(std::string name) { m_xingzuo = std::move(name); }
    // The hub, which reloads when this page closes (non-owning).
    void setQkxingzuotanmiViewController(std::weak_ptr<QKXingzuotanmiViewController> hub)
    {
        m_qkxingzuotanmiViewController = std::move(hub);
    }

    // Actions.
    void showxingzuo();
    void toolbarItemCancelPressed();
    void toolbarItemDonePressed();
    void PressBackk();

    void changeXingZuo();
    void LoadData();

    std::string strKey;
    long year = 0;
    std::vector<std::string> dataAry;
    // selectdateToolbar and selectdatePickerview.
    XingzuoViews::Chooser chooser;

    // Outlets.
    std::shared_ptr<qk::ImageView> imagexingzuo;
    std::shared_ptr<qk::Label> labelname, labeltime, labelcolor, labelnumber, labelsupei, luckyColorLabel;
    std::shared_ptr<qk::TextView> txtviewContent;
    std::shared_ptr<qk::ScrollView> scrollImageView;
    std::shared_ptr<qk::Label> statusLabel;
    std::shared_ptr<qk::View> headView;
    std::shared_ptr<qk::Label> titleLabel;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::string m_xingzuo;
    std::weak_ptr<QKXingzuotanmiViewController> m_qkxingzuotanmiViewController;
};
