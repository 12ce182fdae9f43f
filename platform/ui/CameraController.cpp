#include "platform/ui/CameraController.h"

#include "platform/device/Camera.h"
#include "platform/ui/Label.h"

namespace qk {

void CameraController::viewDidLoad()
{
    auto& root = view();
    root->setBackgroundColor(Color::black());
    auto label = std::make_shared<Label>(Rect { 0, root->bounds().height() / 2 - 15, root->bounds().width(), 30 });
    label->setName("camera.viewfinder");
    label->setText("相机");
    label->setTextColor(Color::white());
    label->setTextAlignment(TextAlignment::Center);
    root->addSubview(label);
}

void CameraController::viewDidAppear(Animated)
{
    if (m_shot)
        return;
    m_shot = true;
    auto self = shared_from_this();
    auto picture = Camera::takePicture();
    if (!m_delegate)
        return;
    if (!picture) {
        m_delegate->imagePickerDidCancel(*this);
        return;
    }
    m_delegate->didFinishPickingImage(*this, PickedImage { Image::fromData(picture->contents), picture->contents, {} });
}

} // namespace qk
