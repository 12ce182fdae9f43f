#include "almanac/DatePicker_Toolbar.h"

#include "almanac/DayAlmanac.h"
#include "almanac/SelectdeDateDelegate.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toolbar.h"

DatePicker_Toolbar::DatePicker_Toolbar(const qk::Rect& frame)
    : View(frame)
{
    initView();
}

void DatePicker_Toolbar::initView()
{
    setName("DatePicker_Toolbar");
    double width = qk::Screen::main().bounds().width();
    toolBar = std::make_shared<qk::Toolbar>(qk::Rect { 0, 0, width, 44 });
    toolBar->setName("toolBar");
    toolBar->setBarStyle(qk::BarStyle::Default);
    auto cancel = std::make_shared<qk::BarButtonItem>(
        qk::BarButtonSystemItem::Cancel, [this](qk::BarButtonItem&) { cancelView(); });
    auto space = std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace);
    auto done = std::make_shared<qk::BarButtonItem>(
        qk::BarButtonSystemItem::Done, [this](qk::BarButtonItem&) { doneView(); });
    toolBar->setItems({ cancel, space, done });
    if (cancel->button())
        cancel->button()->setName("cancelView");
    if (done->button())
        done->button()->setName("doneView");
    addSubview(toolBar);

    datePicker = std::make_shared<qk::DatePicker>(qk::Rect { 0, 44, width, 206 });
    datePicker->setName("datePicker");
    datePicker->setDatePickerMode(qk::DatePickerMode::Date);
    datePicker->setBackgroundColor(qk::Color::white());
    // The almanac is computed for 1901-2100 only; the wheels offer no day outside it.
    datePicker->setMinimumDate(qk::dateFrom(DayAlmanac::kFirstDay));
    datePicker->setMaximumDate(qk::dateFrom(DayAlmanac::kLastDay));
    datePicker->setDate(qk::Date(qk::now()));
    addSubview(datePicker);
}

void DatePicker_Toolbar::didMoveToSuperview()
{
    auto button = [this](const char* name) { return dynamic_cast<qk::Control*>(toolBar->viewNamed(name)); };
    if (superview())
        qk::PopUp::declare(*this, button("cancelView"), button("doneView"));
}

void DatePicker_Toolbar::cancelView()
{
    removeFromSuperview();
}

void DatePicker_Toolbar::doneView()
{
    // Keep this chooser alive while it takes itself off its page.
    auto self = weak_from_this().lock();
    if (m_delegate && datePicker)
        m_delegate->selectDate(*datePicker);
    removeFromSuperview();
}
