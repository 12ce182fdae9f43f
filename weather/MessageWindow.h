#pragma once

#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Label;
struct Notification;
} // namespace qk

// A strip above every other window that shows short notices, orange on black: each
// "MessageSendNotification" (user info {"message": text}) shows its text and hides it again
// 4.5 s later; a touch on the shown notice goes back to the one before it. Elsewhere the strip
// takes no touch: what lies beneath (a page's 保存 at the top right) answers as if it were not there.
class MessageWindow : public qk::Window {
public:
    static constexpr const char* notificationName = "MessageSendNotification";
    static constexpr double showSeconds = 4.5;

    static std::shared_ptr<MessageWindow> initWithFrame(const qk::Rect& frame);
    explicit MessageWindow(const qk::Rect& frame);

    void messageReceived(const qk::Notification& notification);
    void hidden();
    void touchesBegan(const qk::Touches& touches) override;
    qk::View* hitTest(qk::Point point) override;

    const std::vector<std::string>& messageArray() const { return m_messageArray; }
    const std::shared_ptr<qk::Label>& messageLabel() const { return m_messageLabel; }

    std::string className() const override { return "MessageWindow"; }

private:
    void observe();

    std::vector<std::string> m_messageArray;
    std::shared_ptr<qk::Label> m_messageLabel;
};
