#pragma once

#include "platform/ui/View.h"

#include <memory>

class SelectdeDateDelegate;

namespace qk {
class DatePicker;
class Toolbar;
} // namespace qk

// A date chooser laid over the lower part of a page: a date wheel under a bar with Cancel and
// Done. Done hands the wheel to the delegate; both buttons take the chooser away.
class DatePicker_Toolbar : public qk::View {
public:
    explicit DatePicker_Toolbar(const qk::Rect& frame);

    // Non-owning: the page that shows the chooser outlives it.
    SelectdeDateDelegate* delegate() const { return m_delegate; }
    void setDelegate(SelectdeDateDelegate* delegate) { m_delegate = delegate; }

    void cancelView();
    void doneView();

    std::shared_ptr<qk::DatePicker> datePicker;
    std::shared_ptr<qk::Toolbar> toolBar;

    std::string className() const override { return "DatePicker_Toolbar"; }

protected:
    // Shown, it is a pop-up over its page: Escape presses Cancel, Return Done.
    void didMoveToSuperview() override;

private:
    void initView();

    SelectdeDateDelegate* m_delegate = nullptr;
};
