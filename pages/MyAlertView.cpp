#include "pages/MyAlertView.h"

#include "pages/ViewKit.h"
#include "platform/foundation/Timer.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <array>

namespace {

constexpr double kTitleFontSize = 17;
constexpr double kMessageFontSize = 15;
constexpr double kPopDuration = 0.3;
// The pop-in passes through these scales in equal steps.
constexpr std::array kPopScales { 0.1, 1.2, 0.9, 1.0 };

qk::Size measure(const qk::Text& text, double fontSize, double width)
{
    return qk::TextLayout::measure(text.shown(), qk::Font::systemFont(fontSize), width, qk::LineBreak::WordWrap);
}

// The title and the message: white, centred, on as many lines as they need.
ViewKit::TextStyle alertText(double fontSize)
{
    return { qk::Font::systemFont(fontSize), qk::Color::white(), qk::TextAlignment::Center };
}

void wrapLines(qk::Label& label, const qk::Text& text)
{
    label.setText(text);
    label.setNumberOfLines(0);
    label.setLineBreakMode(qk::LineBreak::WordWrap);
}

} // namespace

MyAlertLayout MyAlertLayout::make(qk::Size titleSize, qk::Size messageSize, double width, std::size_t buttonCount)
{
    MyAlertLayout layout;
    double inner = width - 20;
    layout.titleFrame = { 10, 10, std::max(inner, titleSize.width), titleSize.height };
    layout.messageFrame = { 10, titleSize.height + 20, std::max(inner, messageSize.width), messageSize.height };
    double below = layout.messageFrame.y() + layout.messageFrame.height() + 20;
    double bottomSpace = 10;
    if (buttonCount == 2) {
        double half = (width - 30) / 2;
        for (std::size_t i = 0; i < 2; ++i)
            layout.buttonFrames.push_back({ 10 + double(i) * (10 + half), below, half, 30 });
        bottomSpace = 50;
    } else {
        for (std::size_t i = 0; i < buttonCount; ++i)
            layout.buttonFrames.push_back({ 10, below + 45 * double(i), inner, 30 });
        bottomSpace = 45 * double(buttonCount) + 10;
    }
    layout.boxSize = { width, titleSize.height + messageSize.height + bottomSpace + 25 };
    return layout;
}

MyAlertView::MyAlertView()
    : View(qk::Rect { 0, 0, 320, 480 })
{
    setBackgroundColor(qk::Color::clear());
}

std::shared_ptr<MyAlertView> MyAlertView::initBackGroundImage(const qk::Image&, MyAlertViewDelegate* delegate,
    const qk::Text& title, const qk::Text& message, double width, const std::optional<std::vector<qk::Text>>& buttons,
    const qk::Image& buttonimage)
{
    auto notice = std::make_shared<MyAlertView>();
    notice->m_delegate = delegate;
    std::vector<qk::Text> titles = buttons.value_or(std::vector<qk::Text> {});
    if (titles.empty()) {
        MyAlertView* self = notice.get();
        notice->m_dismissTimer = qk::performAfterDelay(
            std::weak_ptr<MyAlertView>(notice), qk::Seconds(kDismissDelay), [self] { self->dismissMyAlertView(); });
    }
    notice->build(title, message, width, titles, buttonimage);
    return notice;
}

void MyAlertView::build(const qk::Text& title, const qk::Text& message, double width,
    const std::vector<qk::Text>& buttons, const qk::Image& buttonimage)
{
    m_box = std::make_shared<qk::View>(qk::Rect { 0, 0, width, 100 });
    m_box->setName("MyAlertViewBox");
    MyAlertLayout layout = MyAlertLayout::make(measure(title, kTitleFontSize, width - 20),
        measure(message, kMessageFontSize, width - 20), width, buttons.size());

    m_title = ViewKit::label(*m_box, "MyAlertViewTitle", layout.titleFrame, alertText(kTitleFontSize));
    wrapLines(*m_title, title);
    m_message = ViewKit::label(*m_box, "MyAlertViewMessage", layout.messageFrame, alertText(kMessageFontSize));
    wrapLines(*m_message, message);

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        int tag = int(i) + 1;
        auto button = ViewKit::button(*m_box, "MyAlertViewButton" + std::to_string(tag), layout.buttonFrames[i],
            qk::Owner(weak_from_this()), [this, tag] { buttonPressed(tag); });
        button->setBackgroundImage(buttonimage, qk::Normal);
        button->setTitle(buttons[i], qk::Normal);
        button->setTag(tag);
        m_buttons.push_back(button);
    }

    m_box->setBackgroundColor(qk::Color::rgb255(31, 31, 30, 0.8));
    m_box->setCornerRadius(8);
    m_box->setBorderWidth(2);
    m_box->setBorderColor(qk::Color { 2.0 / 3, 2.0 / 3, 2.0 / 3, 1 });
    m_box->setClipsToBounds(true);

    addSubview(m_box);
    m_box->setFrame({ 0, 0, layout.boxSize.width, layout.boxSize.height });
    m_box->setCenter(center());
    popIn(0);
}

void MyAlertView::popIn(std::size_t step)
{
    if (step + 1 >= kPopScales.size())
        return;
    qk::KeyedAnimation pop;
    pop.property = qk::KeyedAnimation::Property::Transform;
    pop.fromTransform = qk::AffineTransform::scale(kPopScales[step], kPopScales[step]);
    pop.toTransform = qk::AffineTransform::scale(kPopScales[step + 1], kPopScales[step + 1]);
    pop.duration = kPopDuration / double(kPopScales.size() - 1);
    std::weak_ptr<qk::View> self = weak_from_this();
    pop.onStop = [self, step](bool finished) {
        if (auto view = std::static_pointer_cast<MyAlertView>(self.lock()); view && finished)
            view->popIn(step + 1);
    };
    qk::addAnimation(*m_box, std::move(pop), "transform");
}

void MyAlertView::dismissMyAlertView()
{
    if (m_dismissTimer)
        m_dismissTimer->invalidate();
    auto self = std::static_pointer_cast<MyAlertView>(shared_from_this());
    qk::animate(
        kFadeDuration, [self] { self->setAlpha(0); }, [self](bool) { self->removeFromSuperview(); });
}

void MyAlertView::buttonPressed(int tag)
{
    if (m_delegate)
        m_delegate->myAlertViewClickButtonIndex(*this, tag);
}
