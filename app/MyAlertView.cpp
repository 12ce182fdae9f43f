#include "app/MyAlertView.h"

#include "platform/foundation/Timer.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

std::shared_ptr<qk::Label> noticeLabel(const std::string& text, double size, double width, double y)
{
    qk::Font font = qk::Font::systemFont(size);
    qk::Size measured = qk::TextLayout::measure(text, font, width - 20, qk::LineBreak::WordWrap);
    auto label = std::make_shared<qk::Label>(qk::Rect { 10, y, std::max(width - 20, measured.width), measured.height });
    label->setText(text);
    label->setFont(font);
    label->setTextColor(qk::Color::white());
    label->setTextAlignment(qk::TextAlignment::Center);
    label->setBackgroundColor(qk::Color::clear());
    label->setNumberOfLines(0);
    return label;
}

} // namespace

MyAlertView::MyAlertView(const qk::Rect& frame)
    : qk::View(frame)
{
}

std::shared_ptr<MyAlertView> MyAlertView::initBackGroundImage(const qk::Image&, MyAlertViewDelegate* delegate,
    const std::string& title, const std::string& message, double width, const std::vector<std::string>& buttons,
    const qk::Image& buttonimage)
{
    // The whole screen, so the notice sits in its middle on every device class.
    auto notice = std::make_shared<MyAlertView>(qk::Screen::main().bounds());
    notice->setName("MyAlertView");
    notice->setBackgroundColor(qk::Color::clear());
    notice->m_delegate = delegate;
    notice->build(title, message, width, buttons, buttonimage);
    return notice;
}

void MyAlertView::build(const std::string& title, const std::string& message, double width,
    const std::vector<std::string>& buttonTitles, const qk::Image& buttonimage)
{
    if (buttonTitles.empty()) {
        std::weak_ptr<qk::View> self = weak_from_this();
        m_dismissTimer
            = qk::performAfterDelay(qk::Owner(self), qk::Seconds(kShowTime), [this] { dismissMyAlertView(); });
    }
    m_box = std::make_shared<qk::View>(qk::Rect { 0, 0, width, 100 });
    m_box->setName("myAlertBox");

    m_titleLabel = noticeLabel(title, 17, width, 10);
    m_titleLabel->setName("myAlertTitle");
    m_box->addSubview(m_titleLabel);
    double titleHeight = m_titleLabel->frame().height();
    m_messageLabel = noticeLabel(message, 15, width, titleHeight + 20);
    m_messageLabel->setName("myAlertMessage");
    m_box->addSubview(m_messageLabel);
    double messageHeight = m_messageLabel->frame().height();
    double messageBottom = m_messageLabel->frame().maxY();

    double bottomSpace = 10;
    int count = static_cast<int>(buttonTitles.size());
    for (int i = 0; i < count; ++i) {
        qk::Rect frame;
        if (count == 2) {
            double buttonWidth = (width - 30) / 2;
            frame = { 10 + i * (10 + buttonWidth), messageBottom + 20, buttonWidth, 30 };
        } else {
            frame = { 10, messageBottom + 20 + 45.0 * i, width - 20, 30 };
        }
        auto button = std::make_shared<qk::Button>(frame);
        button->setName("myAlertButton" + std::to_string(i + 1));
        button->setBackgroundImage(buttonimage);
        button->setTitle(buttonTitles[i]);
        button->setTag(i + 1);
        button->addTarget(
            qk::ControlEvent::TouchUpInside, [this](qk::Control& sender) { buttonPressed(sender.tag()); });
        m_box->addSubview(button);
        m_buttons.push_back(button);
    }
    if (count == 2)
        bottomSpace = 50;
    else if (count > 0)
        bottomSpace = 45.0 * count + 10;

    m_box->setBackgroundColor(qk::Color::rgb255(31, 31, 30, 0.8));
    m_box->setCornerRadius(8);
    m_box->setBorderWidth(2);
    m_box->setBorderColor(qk::Color::rgb255(211, 211, 211));
    m_box->setClipsToBounds(true);
    addSubview(m_box);
    m_box->setFrame({ 0, 0, width, titleHeight + messageHeight + bottomSpace + 25 });
    m_box->setCenter({ bounds().width() / 2, bounds().height() / 2 });
    pop();
}

void MyAlertView::pop()
{
    // Key frames 0.1 → 1.2 → 0.9 → 1 over the pop time, one segment after the other.
    struct Step {
        double from, to;
    };
    static constexpr Step steps[] = { { 0.1, 1.2 }, { 1.2, 0.9 }, { 0.9, 1.0 } };
    auto run = std::make_shared<std::function<void(std::size_t)>>();
    std::weak_ptr<qk::View> box = m_box;
    *run = [box, run](std::size_t index) {
        auto view = box.lock();
        if (!view || index >= std::size(steps)) {
            *run = nullptr;
            return;
        }
        qk::KeyedAnimation animation;
        animation.property = qk::KeyedAnimation::Property::Transform;
        animation.fromTransform = qk::AffineTransform::scale(steps[index].from, steps[index].from);
        animation.toTransform = qk::AffineTransform::scale(steps[index].to, steps[index].to);
        animation.duration = kPopTime / std::size(steps);
        animation.onStop = [run, index](bool finished) {
            if (finished && *run)
                (*run)(index + 1);
            else
                *run = nullptr;
        };
        qk::addAnimation(*view, animation, "pop");
    };
    (*run)(0);
}

void MyAlertView::buttonPressed(int tag)
{
    if (m_delegate)
        m_delegate->myAlertViewClickButtonIndex(*this, tag);
}

void MyAlertView::dismissMyAlertView()
{
    std::weak_ptr<qk::View> self = weak_from_this();
    qk::animate(
        kFadeTime, [this] { setAlpha(0); },
        [self](bool) {
            if (auto view = self.lock())
                view->removeFromSuperview();
        });
}
