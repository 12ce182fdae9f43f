#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace qk {
class Label;
}

// A short notice in a dark rounded box that fades out over three seconds. A second notice shown
// while the first fades restarts the fade; the box leaves its parent when the last fade ends.
class PopupView : public qk::View {
public:
    explicit PopupView(const qk::Rect& frame);

    // The view it is centred in horizontally; not owned.
    qk::View* ParentView() const { return m_parentView; }
    void setParentView(qk::View* parent) { m_parentView = parent; }

    // Shows the text; the caller adds the view to its parent first.
    void setText(const std::string& text);

    const std::string& text() const;
    int queueCount() const { return _queueCount; }
    std::string className() const override { return "PopupView"; }

private:
    std::shared_ptr<qk::Label> _textLabel;
    int _queueCount = 0;
    qk::View* m_parentView = nullptr;
};
