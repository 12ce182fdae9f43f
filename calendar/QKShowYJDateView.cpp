/*
 * Opens the page's date picker when a touch ends on the day number of the header, and passes other
 * touches on to the plain view.
 */
#include "calendar/QKShowYJDateView.h"

#include "calendar/QKShowYJViewController.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Touch.h"

QKShowYJDateView::QKShowYJDateView(const qk::Rect& frame)
    : qk::View(frame)
{
    setBackgroundColor(qk::Color::clear());
}

void QKShowYJDateView::drawDropDownButton(qk::GraphicsContext& context)
{
    context.setFillColor(qk::Color { 0.31, 0.35, 0.25, 1 });
    context.beginPath();
    context.moveTo({ 205, 10 });
    context.addLineTo({ 215, 10 });
    context.addLineTo({ 210, 15 });
    context.closePath();
    context.fillPath();
}

void QKShowYJDateView::touchesEnded(const qk::Touches& touches)
{
    // The page's destructor clears m_page, so a header that outlives its page falls through to the
    // base handling.
    if (!touches.empty() && m_page && opensPicker(touches.front().locationInView(this))) {
        m_page->ShowDatePickerView();
        return;
    }
    qk::View::touchesEnded(touches);
}
