#include "app/AlertView.h"

#include "platform/graphics/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

std::shared_ptr<AlertView> AlertView::initWithFrame(const qk::Rect& frame)
{
    return std::make_shared<AlertView>(frame);
}

AlertView::AlertView(const qk::Rect& frame)
    : View(frame)
{
    setBackgroundColor(qk::Color { 0, 0, 0, 0.75 });
    setCornerRadius(5);
    _textLabel = std::make_shared<qk::Label>(qk::Rect { 0, 10, 100, 10 });
    _textLabel->setName("AlertViewText");
    _textLabel->setTextColor(qk::Color::white());
    _textLabel->setTextAlignment(qk::TextAlignment::Center);
    _textLabel->setNumberOfLines(0);
    _textLabel->setLineBreakMode(qk::LineBreak::WordWrap);
    _textLabel->setFont(qk::Font::systemFont(17));
    _textLabel->setBackgroundColor(qk::Color::clear());
    addSubview(_textLabel);
    _aiv = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::WhiteLarge);
    _aiv->setName("AlertViewSpinner");
    addSubview(_aiv);
    _aiv->startAnimating();
}

void AlertView::setText(const std::string& text)
{
    setAlpha(1);
    _textLabel->setText(text);
    _textLabel->sizeToFit();
    qk::Size textSize = _textLabel->frame().size;
    _textLabel->setFrame({ 45, 10, textSize.width, textSize.height });
    _aiv->setCenter({ 25, textSize.height });
    qk::Rect box = frame();
    double width = textSize.width + 55;
    double x = box.x();
    if (qk::View* parent = ParentView())
        x = (parent->frame().width() - width) / 2;
    setFrame({ x, box.y(), width, textSize.height + 20 });
}

void AlertView::dismissModalView()
{
    removeFromSuperview();
}
