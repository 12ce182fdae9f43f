#pragma once

class IDJCalendar;

// Hears every change of a lunar date picker. The argument is the picker's own model, the same
// object on every call, changed in place: an IDJChineseCalendar whose year is the lunar year, month
// a month key ("a-N", or "b-N" for the leap month after month N) and day the lunar day. Receivers
// check its class before they read it; a plain IDJCalendar carries a Gregorian date.
class IDNLDelegate {
public:
    virtual ~IDNLDelegate() = default;
    virtual void notifyNewCalendar(IDJCalendar& calendar) = 0;
};
