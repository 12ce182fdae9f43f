#include "notes/UIPlaceHolderTextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"

UIPlaceHolderTextView::UIPlaceHolderTextView(const qk::Rect& frame)
    : qk::TextView(frame)
{
}

UIPlaceHolderTextView::~UIPlaceHolderTextView()
{
    qk::NotificationCenter::defaultCenter().removeObserver(qk::Owner(weak_from_this()));
}

std::shared_ptr<UIPlaceHolderTextView> UIPlaceHolderTextView::initWithFrame(const qk::Rect& frame)
{
    auto view = std::make_shared<UIPlaceHolderTextView>(frame);
    std::weak_ptr<UIPlaceHolderTextView> weak = view;
    // Every text view's changes, not only this one's.
    qk::NotificationCenter::defaultCenter().addObserver(
        qk::Owner(weak), qk::TextView::textDidChangeNotification, [weak](const qk::Notification&) {
            if (auto self = weak.lock())
                self->textChanged();
        });
    return view;
}

void UIPlaceHolderTextView::setPlaceholder(qk::Text placeholder)
{
    m_placeholder = std::move(placeholder);
    showPlaceholder();
}

void UIPlaceHolderTextView::setPlaceholderColor(const qk::Color& color)
{
    m_placeholderColor = color;
    if (m_placeHolderLabel)
        m_placeHolderLabel->setTextColor(color);
}

void UIPlaceHolderTextView::setText(qk::Text text)
{
    qk::TextView::setText(std::move(text));
    textChanged();
}

void UIPlaceHolderTextView::textChanged()
{
    if (m_placeholder.empty() || !m_placeHolderLabel)
        return;
    m_placeHolderLabel->setAlpha(text().empty() ? 1 : 0);
}

void UIPlaceHolderTextView::showPlaceholder()
{
    if (m_placeholder.empty())
        return;
    if (!m_placeHolderLabel) {
        m_placeHolderLabel = std::make_shared<qk::Label>(qk::Rect { 8, 8, bounds().width() - 16, 0 });
        m_placeHolderLabel->setNumberOfLines(0);
        m_placeHolderLabel->setFont(font());
        m_placeHolderLabel->setBackgroundColor(qk::Color::clear());
        m_placeHolderLabel->setTextColor(m_placeholderColor);
        m_placeHolderLabel->setAlpha(0);
        m_placeHolderLabel->setTag(kPlaceholderTag);
        addSubview(m_placeHolderLabel);
    }
    m_placeHolderLabel->setText(m_placeholder);
    m_placeHolderLabel->sizeToFit();
    sendSubviewToBack(m_placeHolderLabel.get());
    if (text().empty())
        m_placeHolderLabel->setAlpha(1);
}
