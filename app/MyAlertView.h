#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class Label;
class Timer;
} // namespace qk

class MyAlertView;

class MyAlertViewDelegate {
public:
    virtual ~MyAlertViewDelegate() = default;
    // A button of the notice, numbered from 1. Optional: a delegate that keeps this does nothing.
    virtual void myAlertViewClickButtonIndex(MyAlertView& alertView, int buttonIndex) { }
};

// The application's short notice: a dark rounded box with a title and a message that pops up over
// the window and, without buttons, fades away by itself after a second.
class MyAlertView : public qk::View {
public:
    // The first picture is accepted and not used; the caller adds the notice to the key window.
    static std::shared_ptr<MyAlertView> initBackGroundImage(const qk::Image& image, MyAlertViewDelegate* delegate,
        const std::string& title, const std::string& message, double width, const std::vector<std::string>& buttons,
        const qk::Image& buttonimage);

    // Fades the notice out over 0.7 s, then removes it.
    void dismissMyAlertView();

    const std::shared_ptr<qk::View>& box() const { return m_box; }
    const std::shared_ptr<qk::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<qk::Label>& messageLabel() const { return m_messageLabel; }
    const std::vector<std::shared_ptr<qk::Button>>& buttons() const { return m_buttons; }

    std::string className() const override { return "MyAlertView"; }

    static constexpr double kShowTime = 1.0;
    static constexpr double kFadeTime = 0.7;
    static constexpr double kPopTime = 0.3;

    // Use initBackGroundImage.
    explicit MyAlertView(const qk::Rect& frame);

private:
    void build(const std::string& title, const std::string& message, double width,
        const std::vector<std::string>& buttons, const qk::Image& buttonimage);
    void pop();
    void buttonPressed(int tag);

    MyAlertViewDelegate* m_delegate = nullptr;
    std::shared_ptr<qk::View> m_box;
    std::shared_ptr<qk::Label> m_titleLabel;
    std::shared_ptr<qk::Label> m_messageLabel;
    std::vector<std::shared_ptr<qk::Button>> m_buttons;
    std::shared_ptr<qk::Timer> m_dismissTimer;
};
