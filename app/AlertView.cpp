#include "app/AlertView.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"

AlertView::AlertView(const qk::Rect& frame)
    : qk::View(frame)
{
    setBackgroundColor(qk::Color { 0, 0, 0, 0.75 });
    setCornerRadius(5);
    _textLabel = std::make_shared<qk::Label>(qk::Rect { 0, 10, 100, 10 });
    _textLabel->setTextColor(qk::Color::white());
    _textLabel->setTextAlignment(qk::TextAlignment::Center);
    _textLabel->setNumberOfLines(0);
    _textLabel->setFont(qk::Font::systemFont(17));
    _textLabel->setBackgroundColor(qk::Color::clear());
    addSubview(_textLabel);
    _aiv = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::WhiteLarge);
    addSubview(_aiv);
    _aiv->startAnimating();
}

void AlertView::setText(const std::string& text)
{
    setAlpha(1);
    _textLabel->setText(text);
    _textLabel->sizeToFit();
    qk::Size size = _textLabel->frame().size;
    _textLabel->setFrame({ 45, 10, size.width, size.height });
    _aiv->setCenter({ 25, size.height });
    double parentWidth = m_parentView ? m_parentView->frame().width() : frame().width();
    double width = size.width + 55;
    setFrame({ (parentWidth - width) / 2, frame().y(), width, size.height + 20 });
}

void AlertView::dismissModalView()
{
    // The spinner's endless animation would outlive the box.
    _aiv->stopAnimating();
    removeFromSuperview();
}
