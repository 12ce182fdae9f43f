#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Text.h"
#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class Timer;
} // namespace qk

class MyAlertView;

class MyAlertViewDelegate {
public:
    virtual ~MyAlertViewDelegate() = default;
    // buttonIndex counts from 1. Optional: a delegate that does not override it hears nothing.
    virtual void myAlertViewClickButtonIndex(MyAlertView&, int buttonIndex) { }
};

// Where the parts of a notice go, from the measured sizes of its texts.
struct MyAlertLayout {
    qk::Rect titleFrame;
    qk::Rect messageFrame;
    std::vector<qk::Rect> buttonFrames;
    qk::Size boxSize;

    static MyAlertLayout make(qk::Size titleSize, qk::Size messageSize, double width, std::size_t buttonCount);
};

// The short notice over the whole window: a dark rounded box with a title and a message that
// pops in, and without buttons fades away by itself after a second.
class MyAlertView : public qk::View {
public:
    // `backGroundImage` is accepted and not used. No button titles (none or an empty list)
    // starts the one-second dismissal. The caller adds the notice to the key window.
    static std::shared_ptr<MyAlertView> initBackGroundImage(const qk::Image& backGroundImage,
        MyAlertViewDelegate* delegate, const qk::Text& title, const qk::Text& message, double width,
        const std::optional<std::vector<qk::Text>>& buttons, const qk::Image& buttonimage);

    // Fades out over 0.7 s, then leaves its superview.
    void dismissMyAlertView();

    MyAlertViewDelegate* m_delegate = nullptr; // non-owning

    qk::View* box() const { return m_box.get(); }
    qk::Label* titleLabel() const { return m_title.get(); }
    qk::Label* messageLabel() const { return m_message.get(); }
    const std::vector<std::shared_ptr<qk::Button>>& buttons() const { return m_buttons; }

    std::string className() const override { return "MyAlertView"; }

    static constexpr double kDismissDelay = 1.0;
    static constexpr double kFadeDuration = 0.7;

    MyAlertView();

private:
    void build(const qk::Text& title, const qk::Text& message, double width, const std::vector<qk::Text>& buttons,
        const qk::Image& buttonimage);
    void popIn(std::size_t step);
    void buttonPressed(int tag);

    std::shared_ptr<qk::View> m_box;
    std::shared_ptr<qk::Label> m_title;
    std::shared_ptr<qk::Label> m_message;
    std::vector<std::shared_ptr<qk::Button>> m_buttons;
    std::shared_ptr<qk::Timer> m_dismissTimer;
};
