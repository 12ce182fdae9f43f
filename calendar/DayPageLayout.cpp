#include "calendar/DayPageLayout.h"

#include "pages/PageLayout.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/TextLayout.h"

namespace DayPageLayout {

Device currentDevice()
{
    switch (PageLayout::current().device) {
    case qk::DeviceClass::Phone55:
        return Device::FivePointFive;
    case qk::DeviceClass::Phone47:
        return Device::FourPointSeven;
    case qk::DeviceClass::Phone4:
        return Device::Four;
    case qk::DeviceClass::Phone35:
        break;
    }
    return Device::ThreePointFive;
}

Frames frames(Device device, qk::Size screen)
{
    const double W = screen.width;
    const double H = screen.height;
    const double delta = W - 320;
    bool wide = device == Device::FivePointFive || device == Device::FourPointSeven;
    Frames f;

    // The layout of the 320-point classes: a header of the date texts, the activity panel below
    // it, then the day's list; back, new memo and information page in a bar at the bottom.
    f.qkShowYJDateView = { 0, 0, 320, 100 };
    f.yiJiShowView = { 0, 100, 320, 100 };
    f.labelGLDate = { 8, 6, 105, 25 };
    f.dayLabel = { 8, 28, 90, 70 };
    f.labelWeek = { 115, 6, 50, 25 };
    f.labelJQ = { 164, 9, 84, 20 };
    f.jujin = { 250, 6, 62, 25 };
    f.dailyWordsLabel = { 115, 40, 169, 21 };
    f.fenXiangbtn = { 286, 35, 30, 30 };
    f.labelNLDate = { 8, 6, 125, 21 };
    f.labelTGDate = { 138, 5, 174, 21 };
    // The activity lines take two lines each; the avoided one leaves room for the detail link.
    f.labelYHint = { 8, 31, 30, 30 };
    f.labelJHint = { 8, 64, 30, 30 };
    f.yLabel = { 46, 30, 271, 32 };
    f.jLabel = { 46, 63, 271, 32 };
    f.imageyi = { 22, 73, 276, 100 };
    f.imageji = { 22, 178, 276, 100 };
    f.yView = { 46, 134, 271, 30 };
    f.jView = { 46, 167, 271, 30 };
    f.imagelishi = { 22, 389, 276, 38 };
    f.btnxiaohuadatubiao = { 235, 285, 82, 53 };
    f.grayLineLabel1 = { 0, 99, 320, 0.5 };

    switch (device) {
    case Device::FivePointFive:
        f.qkShowYJDateView = { 0, 5, W, 135 };
        f.yiJiShowView = { 0, 136, W, 115 };
        f.labelGLDate = { 8, 6, 112, 25 };
        f.glFont = 18;
        f.dayLabel = { f.dayLabel.x(), 28, 90, 90 };
        f.dayFont = 73;
        f.labelWeek = { 115, 6, 50, 25 };
        f.weekFont = 15;
        f.jujin = { f.jujin.x() + delta, f.jujin.y() + 5, f.jujin.width(), f.jujin.height() };
        f.jujinFont = 14;
        f.dailyWordsLabel = { 115, f.dailyWordsLabel.y() + 20, f.dailyWordsLabel.width() + delta - 20, 21 };
        f.dailyFont = 13;
        f.labelNLDate = { 13, 6, 120, 21 };
        f.nlFont = 16;
        f.tgFont = 13;
        f.labelYHint = { 8, 34, 30, 30 };
        f.labelJHint = { 8, 73, 30, 30 };
        f.hintFont = 19;
        f.yLabel = { 46, 32, 271 + delta, 38 };
        f.jLabel = { 46, 71, 271 + delta, 38 };
        f.activityFont = 14;
        f.yView = { 46, 172, 271 + delta, 30 };
        f.jView = { 46, 205, 271 + delta, 30 };
        f.grayLineLabel1 = { 0, 129, 320 + delta, 1.0 / 3 };
        f.hairline = 1.0 / 3;
        break;
    case Device::FourPointSeven:
        f.jujin = { f.jujin.x() + delta, f.jujin.y(), f.jujin.width(), f.jujin.height() };
        f.dailyWordsLabel = { f.dailyWordsLabel.x(), f.dailyWordsLabel.y(), f.dailyWordsLabel.width() + delta,
            f.dailyWordsLabel.height() };
        f.yView = { 46, 134, 271 + delta, 30 };
        f.jView = { 46, 167, 271 + delta, 30 };
        f.grayLineLabel1 = { 0, 99, 320 + delta, 0.5 };
        break;
    case Device::Four:
        f.imageyi = { 22, 73, 281, 100 };
        f.imageji = { 22, 178, 281, 100 };
        f.yView = { 55, 77, 242, 85 };
        f.jView = { 55, 175, 242, 85 };
        break;
    case Device::ThreePointFive:
        break;
    }
    if (wide) {
        f.view = { 0, 0, W, H };
        f.transformView = { 0, 0, W, H - 58 };
        f.imageyi = { 22, 73, 281 + delta, 100 };
        f.imageji = { 22, 178, 281 + delta, 100 };
        f.imageView = f.imagebeijing = { 0, 0, W, H };
        f.imagesxTop = { 0, 0, W, 58 };
        f.imagesxMiddle = { 0, 58, W, H - 514 };
        f.fenXiangbtn.origin.x += delta;
    } else if (device == Device::Four) {
        f.view = { 0, 0, 320, 568 };
        f.transformView = { 0, 0, 320, 510 };
        f.imageView = f.imagebeijing = { 0, 0, 320, 568 };
        f.imagesxTop = { 0, 0, 320, 58 };
        f.imagesxMiddle = { 0, 58, 320, 540 };
    } else {
        f.view = { 0, 0, 320, 480 };
        f.transformView = { 0, 0, 320, 442 };
        f.imageView = f.imagebeijing = { 0, 0, 320, 480 };
        f.imagesxTop = { 0, 0, 320, 58 };
        f.imagesxMiddle = { 0, 58, 320, 442 };
    }
    f.bottomBar = { 0, f.transformView.maxY(), f.view.width(), f.view.height() - f.transformView.maxY() };
    f.PressButtonReturn = { 6, 6, 60, f.bottomBar.height() - 12 };
    f.btnxiaohua = { 150 + (wide ? delta : 0), 6, 80, f.bottomBar.height() - 12 };
    f.AddButton = { 250 + (wide ? delta : 0), 6, 64, f.bottomBar.height() - 12 };
    f.AddImageView = f.AddButton;
    return f;
}

double labelTGDateX(double screenWidth)
{
    return screenWidth - 320 + 138;
}

double xiangXiX(double screenWidth)
{
    return screenWidth - 320 + 268;
}

double xiangXiY(Device device)
{
    return device == Device::FivePointFive ? 96 : 76;
}

double activityWidth(double screenWidth)
{
    return 271 + (screenWidth - 320);
}

double contentHeight(Device device, double listBottom, double transformHeight)
{
    // The list's end with room below it, once it passes the bottom of the visible content.
    double edge = device == Device::Four ? 518 : 430;
    return listBottom + 20 < edge ? transformHeight : listBottom + 70;
}

qk::Rect pickerToolbar(Device device, qk::Size screen)
{
    if (device == Device::ThreePointFive)
        return { 0, 244, 320, 44 };
    return { 0, screen.height - 568 + 314, screen.width, 44 };
}

qk::Rect pickerWheels(Device device, qk::Size screen)
{
    if (device == Device::ThreePointFive)
        return { 0, 284, 320, 100 };
    return { 0, screen.height - 568 + 354, screen.width, 100 };
}

std::string activityLines(std::string_view words, const qk::Font& font, double width, int maxLines)
{
    auto lines = qk::split(qk::TextLayout::wrapAtBlanks(words, font, width), "\n");
    if (maxLines <= 0 || int(lines.size()) <= maxLines)
        return qk::join(lines, "\n");
    lines.resize(std::size_t(maxLines));
    std::string& last = lines.back();
    const std::string ellipsis = "…";
    // Whole words go until the mark fits; a single word too long for the line is cut instead.
    while (qk::TextLayout::measure(last + ellipsis, font).width > width) {
        if (auto blank = last.rfind(' '); blank != std::string::npos) {
            last.erase(blank);
            continue;
        }
        std::size_t length = qk::utf8::length(last);
        if (length <= 1)
            break;
        last = qk::utf8::substring(last, 0, length - 1);
    }
    last += ellipsis;
    return qk::join(lines, "\n");
}

} // namespace DayPageLayout
