#pragma once

#include "platform/graphics/Color.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <string>

namespace qk {
class Label;
}

// A text view that shows a gray placeholder while it is empty. It listens to the text changes of
// every text view, as the platform posts them, and sets its placeholder's look by its own text.
class UIPlaceHolderTextView : public qk::TextView {
public:
    static constexpr int kPlaceholderTag = 999;

    explicit UIPlaceHolderTextView(const qk::Rect& frame);
    ~UIPlaceHolderTextView() override;
    // The view, registered for the text changes.
    static std::shared_ptr<UIPlaceHolderTextView> initWithFrame(const qk::Rect& frame);

    const qk::Text& placeholder() const { return m_placeholder; }
    void setPlaceholder(qk::Text placeholder);
    const qk::Color& placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(const qk::Color& color);
    qk::Label* placeHolderLabel() const { return m_placeHolderLabel.get(); }

    // Sets the text, then the placeholder's look.
    void setText(qk::Text text);
    // The text of some text view changed.
    void textChanged();

    std::string className() const override { return "UIPlaceHolderTextView"; }

private:
    // Makes the label on first use and lays it out behind the text.
    void showPlaceholder();

    qk::Text m_placeholder;
    qk::Color m_placeholderColor = qk::Color::lightGray();
    std::shared_ptr<qk::Label> m_placeHolderLabel;
};
