#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/ViewController.h"

namespace qk {
}

// The page that describes the maker's other applications, with a store button for two of them.
class QKOpenProductDescViewController : public qk::ViewController {
public:
    void PressOpenZYB();
    void PressOpenTXB();
    // Slides the page out and takes its view away.
    void PressBack();

    std::shared_ptr<qk::ImageView> beijing;

protected:
    void loadView() override;
    void viewDidLoad() override;
};
