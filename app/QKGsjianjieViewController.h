#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace qk {
class ImageView;
class TextView;
} // namespace qk

// The about-the-maker page: the maker's introduction and contact details over the theme background.
class QKGsjianjieViewController : public qk::ViewController {
public:
    void PressBack();

    std::shared_ptr<qk::ImageView> beijing;
    std::shared_ptr<qk::ImageView> touming;
    std::shared_ptr<qk::TextView> jianjieTextView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;

protected:
    void loadView() override;
    void viewDidLoad() override;
};
