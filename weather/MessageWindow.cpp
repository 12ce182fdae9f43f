#include "weather/MessageWindow.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"

std::shared_ptr<MessageWindow> MessageWindow::initWithFrame(const qk::Rect& frame)
{
    auto window = std::make_shared<MessageWindow>(frame);
    window->observe();
    return window;
}

MessageWindow::MessageWindow(const qk::Rect& frame)
    : qk::Window(frame)
    // The notice stands at the right end of the status strip, however wide the screen.
    , m_messageLabel(std::make_shared<qk::Label>(qk::Rect { frame.width() - 120, 0, 120, 20 }))
{
    setName("MessageWindow");
    setWindowLevel(levelAlert);
    setBackgroundColor(qk::Color::clear());
    m_messageLabel->setName("messageLabel");
    m_messageLabel->setBackgroundColor(qk::Color::black());
    m_messageLabel->setTextColor(qk::Color::rgb255(255, 165, 0));
    m_messageLabel->setTextAlignment(qk::TextAlignment::Center);
    m_messageLabel->setFont(qk::Font::systemFont(13));
    m_messageLabel->setHidden(true);
    m_messageLabel->setUserInteractionEnabled(true);
    addSubview(m_messageLabel);
}

void MessageWindow::observe()
{
    // The observation dies with the window.
    qk::NotificationCenter::defaultCenter().addObserver(qk::Owner(weak_from_this()), notificationName,
        [this](const qk::Notification& notification) { messageReceived(notification); });
}

void MessageWindow::messageReceived(const qk::Notification& notification)
{
    m_messageArray.push_back(notification.userInfo.get("message").string());
    m_messageLabel->setHidden(false);
    qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(showSeconds), [this] { hidden(); });
    m_messageLabel->setText(m_messageArray.back());
}

void MessageWindow::hidden()
{
    m_messageLabel->setHidden(true);
}

qk::View* MessageWindow::hitTest(qk::Point point)
{
    qk::View* hit = qk::Window::hitTest(point);
    return hit == m_messageLabel.get() ? hit : nullptr;
}

void MessageWindow::touchesBegan(const qk::Touches& touches)
{
    qk::Window::touchesBegan(touches);
    if (touches.empty())
        return;
    qk::Point location = touches.front().locationInView(this);
    // Only a notice that shows can be dismissed, and only while one is kept.
    if (m_messageLabel->isHidden() || m_messageArray.empty() || !m_messageLabel->frame().contains(location))
        return;
    m_messageArray.pop_back();
    if (m_messageArray.empty())
        m_messageLabel->setHidden(true);
    else
        m_messageLabel->setText(m_messageArray.back());
}
