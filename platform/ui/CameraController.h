#pragma once

#include "platform/ui/ImagePickerDelegate.h"
#include "platform/ui/ViewController.h"

namespace qk {

// The camera's sheet. The stand-in takes its shot as soon as the sheet is on screen: the next
// picture of the device's camera folder (see Camera), or, with none left, a cancel.
class CameraController : public ViewController {
public:
    ImagePickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ImagePickerDelegate* delegate) { m_delegate = delegate; }

    static bool isCameraAvailable() { return true; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(Animated animated) override;

private:
    ImagePickerDelegate* m_delegate = nullptr;
    bool m_shot = false;
};

} // namespace qk
