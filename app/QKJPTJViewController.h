#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/ViewController.h"

namespace qk {
}

// Recommended applications: one picture of four of them with a store button on each.
class QKJPTJViewController : public qk::ViewController {
public:
    void PressZYB();
    void PressBWL();
    void PressLS();
    void PressJLYS();
    // Slides the page out and takes its view away.
    void PressBack();

    std::shared_ptr<qk::ImageView> imageViewAd;

protected:
    void loadView() override;
    void viewDidLoad() override;
};
