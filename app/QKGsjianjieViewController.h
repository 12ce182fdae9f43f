#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/ViewController.h"

#include <string>

// About the maker: an introduction with contact details over the theme background.
class QKGsjianjieViewController : public qk::ViewController {
public:
    static std::shared_ptr<QKGsjianjieViewController> initWithNibName(
        const std::string& nibName, const std::string& bundle);

    // Slides the page out; its view stays, hidden, in the screen that opened it.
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
