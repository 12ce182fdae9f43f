#pragma once

#include "calendar/DayCycle.h"
#include "calendar/DayPageData.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Text.h"

#include <optional>
#include <string>

// How one row of the day's list looks, decided from the row alone: the strip colour of its kind,
// its text, which icons show where and the time it shows.
struct DayRowLook {
    // The icons' own places on a 320-point row, right to left; a missing icon lets the next one
    // take its place.
    static constexpr double kPictureX = 260, kCakeX = 241, kReminderX = 222;
    static constexpr double kTextX = 12, kTimeX = 279, kTimeWidth = 38;

    qk::Color strip;
    qk::DeclaredText text;
    std::optional<double> textWidth; // history and festival rows use the row's width less 30
    std::optional<double> picture, cake, reminder, repeat; // x of the shown icons
    std::optional<std::string> time;

    static DayRowLook lookOfRow(const DayRow& row, double screenWidth, DayCycle::Script script);
};
