#include "memo/PopupView.h"

#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

PopupView::PopupView(const qk::Rect& frame)
    : qk::View(frame)
{
    setBackgroundColor(qk::Color::black().withAlpha(0.75));
    setCornerRadius(5);
    _textLabel = std::make_shared<qk::Label>(qk::Rect { 0, 10, 100, 10 });
    _textLabel->setNumberOfLines(0);
    _textLabel->setFont(qk::Font::systemFont(17));
    _textLabel->setTextColor(qk::Color::white());
    _textLabel->setTextAlignment(qk::TextAlignment::Center);
    _textLabel->setBackgroundColor(qk::Color::clear());
    addSubview(_textLabel);
}

const std::string& PopupView::text() const
{
    return _textLabel->text();
}

void PopupView::setText(const std::string& text)
{
    _textLabel->setFrame({ 0, 10, 100, 10 });
    ++_queueCount;
    setAlpha(1);
    _textLabel->setText(text);
    _textLabel->sizeToFit();
    auto fitted = _textLabel->frame().size;
    _textLabel->setFrame({ 5, 10, fitted.width, fitted.height });
    double parentWidth = m_parentView ? m_parentView->bounds().width() : fitted.width + 10;
    setFrame({ (parentWidth - fitted.width) / 2, frame().y(), fitted.width + 10, fitted.height + 20 });

    qk::AnimationOptions options;
    options.duration = 3.0;
    options.curve = qk::AnimationCurve::EaseIn;
    auto self = std::static_pointer_cast<PopupView>(shared_from_this());
    std::weak_ptr<PopupView> weak = self;
    qk::animate(
        options, [this] { setAlpha(0); },
        [weak](bool) {
            auto view = weak.lock();
            if (!view)
                return;
            if (view->_queueCount == 1)
                view->removeFromSuperview();
            --view->_queueCount;
        });
}
