#pragma once

#include "fortune/XingzuoViews.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace qk {
class ImageView;
class Label;
class ScrollView;
class TextView;
class View;
} // namespace qk

class QKXingzuotanmiViewController;

// The best match of the user's sign, the next best and the signs that take patience, from table
// `character`; it has its own sign chooser. The hub slides it in over itself.
class QKXingzuozuijiaViewController : public qk::ViewController {
public:
    QKXingzuozuijiaViewController() = default;
    ~QKXingzuozuijiaViewController() override;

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
    // Fills the page from the sign's row; a sign without a row leaves the texts empty.
    void LoadData();

    std::string strKey;
    long year = 0;
    // selectdateToolbar and selectdatePickerview.
    XingzuoViews::Chooser chooser;

    // Outlets.
    std::shared_ptr<qk::Label> labeltaitou;
    std::shared_ptr<qk::TextView> txtviewContentfirst, txtviewContentsecond, txtviewContentthird;
    std::shared_ptr<qk::Label> linesecond, linethird, labelsecond, labelthird;
    std::shared_ptr<qk::ImageView> imgaviewsecond, imgaviewthird;
    std::shared_ptr<qk::ScrollView> scrollImageView;
    std::shared_ptr<qk::Label> statusLabel;
    std::shared_ptr<qk::View> headView;
    std::shared_ptr<qk::Label> titleLabel;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::weak_ptr<QKXingzuotanmiViewController> m_qkxingzuotanmiViewController;
};
