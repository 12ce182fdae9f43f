#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Control.h"

#include <memory>
#include <string>

namespace qk {
class ImageView;
class Label;
} // namespace qk

// A menu button of the wall's toolkit: picture and title centred together, a strip at the left
// edge and another background while selected, a separator line at the bottom while not.
class AWButton : public qk::Control {
public:
    static std::shared_ptr<AWButton> initWithFrame(const qk::Rect& frame);
    static std::shared_ptr<AWButton> initWithTitle(const std::string& title, qk::Image image, qk::Image selectedImage);
    static std::shared_ptr<AWButton> initWithTitle(const std::string& title, qk::Image image, qk::Image selectedImage,
        const qk::Color& indicatorColor, double indicatorWidth);
    explicit AWButton(const qk::Rect& frame);

    bool hasIndicator() const { return m_hasIndicator; }
    void setHasIndicator(bool has) { m_hasIndicator = has; }
    double indicatorWidth() const { return m_indicatorWidth; }
    void setIndicatorWidth(double width) { m_indicatorWidth = width; }
    const qk::Color& indicatorColor() const { return m_indicatorColor; }
    void setIndicatorColor(const qk::Color& color) { m_indicatorColor = color; }
    const qk::Image& image() const { return m_image; }
    void setImage(qk::Image image) { m_image = std::move(image); }
    const qk::Image& selectedImage() const { return m_selectedImage; }
    void setSelectedImage(qk::Image image) { m_selectedImage = std::move(image); }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const qk::Color& titleColor() const { return m_titleColor; }
    void setTitleColor(const qk::Color& color) { m_titleColor = color; }
    const qk::Color& selectedTitleColor() const { return m_selectedTitleColor; }
    void setSelectedTitleColor(const qk::Color& color) { m_selectedTitleColor = color; }
    const qk::Color& buttonBackgroundColor() const { return m_buttonBackgroundColor; }
    void setButtonBackgroundColor(const qk::Color& color) { m_buttonBackgroundColor = color; }
    const qk::Color& selectedButtonBackgroundColor() const { return m_selectedButtonBackgroundColor; }
    void setSelectedButtonBackgroundColor(const qk::Color& color) { m_selectedButtonBackgroundColor = color; }

    void setSelected(bool selected);
    void setButtonSelected(bool selected) { setSelected(selected); }

    std::string className() const override { return "AWButton"; }

    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::View> indicator;
    std::shared_ptr<qk::View> separator;

private:
    enum class Look { Unselected, Selected };
    static std::shared_ptr<AWButton> withTitle(const std::string& title, qk::Image image, qk::Image selectedImage);
    void centre(double pictureWidth, double stripWidth);
    std::shared_ptr<qk::View> line(const qk::Rect& frame, const qk::Color& color);

    bool m_hasIndicator = false;
    double m_indicatorWidth = 3;
    qk::Color m_indicatorColor;
    qk::Image m_image;
    qk::Image m_selectedImage;
    std::string m_title;
    qk::Color m_titleColor;
    qk::Color m_selectedTitleColor;
    qk::Color m_buttonBackgroundColor = qk::Color::clear();
    qk::Color m_selectedButtonBackgroundColor;
};
