#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace qk {
class ActivityIndicatorView;
class Label;
} // namespace qk

// The shell's busy box: a spinner beside a text on a dark rounded box, centred in its parent.
class AlertView : public qk::View {
public:
    explicit AlertView(const qk::Rect& frame);

    // Sizes the box around the text and centres it horizontally in ParentView.
    void setText(const std::string& text);
    void dismissModalView();

    const std::shared_ptr<qk::View>& ParentView() const { return m_parentView; }
    void setParentView(std::shared_ptr<qk::View> view) { m_parentView = std::move(view); }
    const std::shared_ptr<qk::Label>& textLabel() const { return _textLabel; }
    const std::shared_ptr<qk::ActivityIndicatorView>& aiv() const { return _aiv; }

    std::string className() const override { return "BusyAlertView"; }

private:
    std::shared_ptr<qk::Label> _textLabel;
    std::shared_ptr<qk::ActivityIndicatorView> _aiv;
    int _queueCount = 0;
    std::shared_ptr<qk::View> m_parentView;
};
