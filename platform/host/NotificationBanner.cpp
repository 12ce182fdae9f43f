#include "platform/host/NotificationBanner.h"

#include "platform/ui/Label.h"

namespace qk {

NotificationBanner::NotificationBanner(double screenWidth, const std::string& body, std::function<void()> open)
    : View(Rect { 0, 0, screenWidth, height })
    , m_open(std::move(open))
{
    setName("notificationBanner");
    setBackgroundColor(Color { 0.1, 0.1, 0.1, 0.97 });
    // Below the status bar, two lines at most, as the phone shows it.
    m_body = std::make_shared<Label>(Rect { 15, 20, screenWidth - 30, height - 24 });
    m_body->setName("notificationBannerBody");
    // The system shows what the program handed it, in the script it was written in.
    m_body->setText(shownAsIs(body));
    m_body->setFont(Font::systemFont(14));
    m_body->setTextColor(Color::white());
    m_body->setNumberOfLines(2);
    m_body->setUserInteractionEnabled(false);
    addSubview(m_body);
}

const std::string& NotificationBanner::body() const
{
    return m_body->text();
}

void NotificationBanner::touchesEnded(const Touches& touches)
{
    if (touches.empty() || !bounds().contains(touches.front().locationInView(this)))
        return;
    // Opening takes the banner off the screen, which may drop the last reference to it.
    auto self = shared_from_this();
    if (m_open)
        m_open();
}

} // namespace qk
