#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// A busy box: a spinner beside a text, centred across its parent view.
class AlertView : public qk::View {
public:
    static std::shared_ptr<AlertView> initWithFrame(const qk::Rect& frame);

    // Shows the box with `text`, sized around it and centred across ParentView (kept where it
    // is across when there is none).
    void setText(const std::string& text);
    // Takes the box off the screen.
    void dismissModalView();

    // The view across which the box is centred; non-owning, as the box lives inside it.
    qk::View* ParentView() const { return m_parentView.lock().get(); }
    void setParentView(const std::shared_ptr<qk::View>& view) { m_parentView = view; }

    std::string className() const override { return "AlertView"; }

    explicit AlertView(const qk::Rect& frame);

    std::shared_ptr<qk::Label> _textLabel;
    std::shared_ptr<qk::ActivityIndicatorView> _aiv;
    int _queueCount = 0;

private:
    std::weak_ptr<qk::View> m_parentView;
};
