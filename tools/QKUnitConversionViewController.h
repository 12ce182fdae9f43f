#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/ViewController.h"

#include <array>
#include <memory>

namespace qk {
class Button;
class ImageView;
} // namespace qk

// The converter hub: six entries (tags 11-16), each sliding in a new converter page.
class QKUnitConversionViewController : public qk::ViewController {
public:
    // Opens the converter of the entry tag; other tags do nothing.
    void selectPress(int tag);
    void back();
    void initBackgroundView();

    std::shared_ptr<qk::ImageView> imagesxTop, imagesxMiddle, imageView, imageViewbeijing;
    // imageViewdanwei1 … imageViewdanwei6: the entries' highlight pictures, in entry order.
    std::array<std::shared_ptr<qk::ImageView>, 6> imageViewdanwei;
    std::array<std::shared_ptr<qk::Button>, 6> entries;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    PageFrame m_frame;
};
