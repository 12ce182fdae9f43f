/*
 * Fills a two-column finite wheel with fixed hour and minute texts and writes each picked text to
 * the log, without storing the choice here.
 */
#include "calendar/IDJTimePickerView.h"

#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

IDJTimePickerView::IDJTimePickerView(const qk::Rect& frame)
    : qk::View(frame)
{
    m_picker = IDJPickerView::initWithFrame(bounds(), false);
    m_picker->setName("picker");
    addSubview(m_picker);
    // Builds the wheel at once by calling back into this object; the lists are ready because
    // members are initialised before the constructor's body.
    m_picker->setDelegate(this);
}

std::shared_ptr<IDJTimePickerView> IDJTimePickerView::initWithFrame(const qk::Rect& frame)
{
    return std::make_shared<IDJTimePickerView>(frame);
}

void IDJTimePickerView::viewForCell(unsigned cell, unsigned scroll, qk::TableViewCell& reusingCell)
{
    reusingCell.textLabel()->setFont(qk::Font::systemFont(15));
    reusingCell.textLabel()->setTextAlignment(qk::TextAlignment::Center);
    reusingCell.textLabel()->setText(cell < list(scroll).size() ? list(scroll)[cell] : std::string());
}

void IDJTimePickerView::didSelectCell(unsigned cell, unsigned scroll)
{
    if (cell < list(scroll).size())
        qk::NSLog(list(scroll)[cell]);
}
