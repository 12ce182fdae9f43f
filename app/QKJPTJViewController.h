#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace qk {
class ImageView;
}

// The recommended-applications page: one promotion picture and four store buttons.
class QKJPTJViewController : public qk::ViewController {
public:
    void PressZYB();
    void PressBWL();
    void PressLS();
    void PressJLYS();
    void PressBack();

    std::shared_ptr<qk::ImageView> imageViewAd;

protected:
    void loadView() override;
    void viewDidLoad() override;
};
