#pragma once

#include "platform/ui/ViewController.h"

#include <memory>

namespace qk {
class ImageView;
}

// The page that describes two other applications of the same maker, each with a store button.
class QKOpenProductDescViewController : public qk::ViewController {
public:
    void PressOpenZYB();
    void PressOpenTXB();
    void PressBack();

    std::shared_ptr<qk::ImageView> beijing;

protected:
    void loadView() override;
    void viewDidLoad() override;
};
