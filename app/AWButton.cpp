#include "app/AWButton.h"

#include "app/AWCategories.h"
#include "platform/foundation/DeviceInfo.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double buttonHeight = 50;
constexpr double gap = 15;

double buttonWidth()
{
    auto info = qk::deviceInfo();
    return info.modeWidth() == 640 && info.modeHeight() == 1136 ? 144 : 124;
}

} // namespace

std::shared_ptr<AWButton> AWButton::initWithFrame(const qk::Rect& frame)
{
    return std::make_shared<AWButton>(frame);
}

AWButton::AWButton(const qk::Rect& frame)
    : qk::Control(frame)
    , m_indicatorColor(AWCategories::hexColor("#5db620"))
    , m_titleColor(AWCategories::hexColor("#d0d0d0"))
    , m_selectedTitleColor(m_indicatorColor)
    , m_selectedButtonBackgroundColor(AWCategories::hexColor("#eaeaea"))
{
}

std::shared_ptr<qk::View> AWButton::line(const qk::Rect& frame, const qk::Color& color)
{
    auto view = std::make_shared<qk::View>(frame);
    view->setBackgroundColor(color);
    addSubview(view);
    return view;
}

std::shared_ptr<AWButton> AWButton::withTitle(const std::string& title, qk::Image image, qk::Image selectedImage)
{
    auto button = std::make_shared<AWButton>(qk::Rect { 0, 0, buttonWidth(), buttonHeight });
    button->m_title = title;
    button->m_image = std::move(image);
    button->m_selectedImage = std::move(selectedImage);
    qk::Size picture = button->m_image.size();
    button->imageView = std::make_shared<qk::ImageView>(
        qk::Rect { 36, (buttonHeight - picture.height) / 2, picture.width, picture.height });
    button->addSubview(button->imageView);
    qk::Size text = qk::TextLayout::measure(title, qk::Font::systemFont(16));
    button->titleLabel = AWCategories::labelWithRect(
        { 73, (buttonHeight - text.height) / 2, text.width, text.height }, 16, button->m_titleColor);
    button->titleLabel->setText(title);
    button->addSubview(button->titleLabel);
    return button;
}

std::shared_ptr<AWButton> AWButton::initWithTitle(const std::string& title, qk::Image image, qk::Image selectedImage)
{
    auto button = withTitle(title, std::move(image), std::move(selectedImage));
    button->imageView->setImage(button->m_image);
    button->titleLabel->setTextColor(AWCategories::hexColor("#d0d0d0"));
    button->separator
        = button->line({ 0, buttonHeight - 1, button->bounds().width(), 1 }, AWCategories::hexColor("#3f3f3f"));
    button->centre(button->m_image.size().width, 3);
    return button;
}

std::shared_ptr<AWButton> AWButton::initWithTitle(const std::string& title, qk::Image image, qk::Image selectedImage,
    const qk::Color& indicatorColor, double indicatorWidth)
{
    auto button = withTitle(title, std::move(image), std::move(selectedImage));
    button->setBackgroundColor(AWCategories::hexColor("#eaeaea"));
    button->indicator = button->line({ 0, 0, indicatorWidth, buttonHeight }, indicatorColor);
    qk::Size picture = button->m_selectedImage.size();
    button->imageView->setImage(button->m_selectedImage);
    qk::Rect frame = button->imageView->frame();
    button->imageView->setFrame({ frame.x(), frame.y(), picture.width, picture.height });
    button->titleLabel->setTextColor(indicatorColor);
    button->centre(button->m_image.size().width, indicatorWidth);
    qk::Control& control = *button;
    control.setSelected(true);
    return button;
}

void AWButton::centre(double pictureWidth, double stripWidth)
{
    qk::Rect picture = imageView->frame(), text = titleLabel->frame();
    double x = (bounds().width() - pictureWidth - text.width() - gap - stripWidth) / 2;
    imageView->setFrame({ x, picture.y(), picture.width(), picture.height() });
    titleLabel->setFrame({ x + picture.width() + gap, text.y(), text.width(), text.height() });
}

void AWButton::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    double height = bounds().height();
    if (selected) {
        setBackgroundColor(m_selectedButtonBackgroundColor);
        indicator = line({ 0, 0, m_indicatorWidth, height }, m_indicatorColor);
        separator = line({ 0, height - 1, bounds().width(), 1 }, AWCategories::hexColor("#3f3f3f"));
        if (imageView)
            imageView->setImage(m_selectedImage);
        if (titleLabel)
            titleLabel->setTextColor(m_selectedTitleColor);
    } else {
        setBackgroundColor(m_buttonBackgroundColor);
        if (imageView)
            imageView->setImage(m_image);
        if (titleLabel)
            titleLabel->setTextColor(m_titleColor);
        for (auto* view : { &indicator, &separator }) {
            if (*view) {
                (*view)->removeFromSuperview();
                view->reset();
            }
        }
    }
    qk::Control::setSelected(selected);
}
