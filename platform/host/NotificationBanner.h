#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {

// The strip a host slides over the top of the screen when a notification arrives while the
// application is in the background: its body, and a tap that opens it.
class NotificationBanner : public View {
public:
    NotificationBanner(double screenWidth, const std::string& body, std::function<void()> open);

    const std::string& body() const;

    void touchesBegan(const Touches&) override { }
    void touchesMoved(const Touches&) override { }
    void touchesCancelled(const Touches&) override { }
    void touchesEnded(const Touches& touches) override;
    std::string className() const override { return "NotificationBanner"; }
    // The system's banner lies over everything the application shows, a lock included.
    bool keepsInFront() const override { return true; }

    static constexpr double height = 64;

private:
    std::shared_ptr<Label> m_body;
    std::function<void()> m_open;
};

} // namespace qk
