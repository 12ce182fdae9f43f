#include "almanac/AlmanacLayout.h"

#include "engine/QKGlobalDevice.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {
// The page's content starts below the status bar.
constexpr double kStatusBar = 20;
} // namespace

AlmanacLayout::AlmanacLayout(Device device, qk::Size screen)
    : m_device(device)
    , m_screen(screen)
{
}

AlmanacLayout AlmanacLayout::current()
{
    qk::Size screen = qk::Screen::main().bounds().size;
    if (QKGlobal::isIPhone5())
        return { Device::FourInch, screen };
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus())
        return { Device::Wide, screen };
    return { Device::ThreePointFiveInch, screen };
}

double AlmanacLayout::top(double fourInch, double threePointFive, double wideStep) const
{
    switch (m_device) {
    case Device::FourInch:
        return fourInch;
    case Device::ThreePointFiveInch:
        return threePointFive;
    case Device::Wide:
        return fourInch + dy() + wideStep;
    }
    return fourInch;
}

qk::Rect AlmanacLayout::writeView() const
{
    return { 0, kStatusBar, m_screen.width, m_screen.height - kStatusBar };
}

qk::Rect AlmanacLayout::monthTitle() const
{
    return { 100 + dx(), 5, 121, 33 };
}

qk::Rect AlmanacLayout::dayNumber() const
{
    // The CJK font's line is taller than the 80-point box, so the digits hang low in it: the box
    // sits 70 points above the lunar line, which keeps the digits' foot clear of that line.
    return { 110 + dx(), lunarDate().origin.y - 70, 95, 80 };
}

qk::Rect AlmanacLayout::lunarDate() const
{
    return { 85 + dx(), top(110, 100, 0), 80, 21 };
}

qk::Rect AlmanacLayout::weekday() const
{
    return { 175 + dx(), top(110, 100, 0), 31, 21 };
}

qk::Rect AlmanacLayout::ninesLabel() const
{
    // Above the frame's top border on every phone.
    return { 20, top(150, 117, 0), 70, 21 };
}

// The week and the star sign stand inside the frame's first block, right of the pillar line; on
// the wide phones their larger font moves them a little left of the corner ornament.
qk::Rect AlmanacLayout::weekOfYear() const
{
    return { 253 + 2 * dx() - (wide() ? 4 : 0), top(170, 140, 0), 46, 21 };
}

qk::Rect AlmanacLayout::starSign() const
{
    return { 253 + 2 * dx() - (wide() ? 4 : 0), top(185, 155, 0), 46, 21 };
}

qk::Rect AlmanacLayout::pillarLine() const
{
    // On the wide phones the larger font needs the room up to the week. Three points lower than
    // its button, the line's first character clears the corner ornament.
    return { 30 + dx(), top(181, 151, 0), 220 + (wide() ? dx() : 0), 21 };
}

qk::Rect AlmanacLayout::pillarButton() const
{
    return { 38 + dx(), top(178, 148, 0), 250, 21 };
}

AlmanacLayout::Frame AlmanacLayout::frame() const
{
    // The rules lie between the blocks; their 4-inch places, the 3.5-inch ones, and the wide steps
    // of the blocks below them.
    constexpr std::array<double, 5> fourInch { 228, 349, 388, 441, 493 };
    // The short phone gives the Pengzu block room for its two lines; the god and hour rows below
    // it are packed closer.
    constexpr std::array<double, 5> threePointFive { 198, 314, 343, 395, 437 };
    constexpr std::array<double, 5> wideStep { 10, 35, 45, 55, 65 };
    double width = 292 + (wide() ? m_screen.width - 320 : 0);
    double left = 14, right = left + width;
    double topY = top(188, 158, 0);
    double bottomY = top(544, 476, 75);
    double height = bottomY - topY;
    Frame frame;
    frame.topLine = { left, topY, width, 0.5 };
    frame.dowmLine = { left, bottomY, width, 0.5 };
    frame.leftLine = { left, topY, 0.5, height };
    frame.leftLine2 = { left + 3, topY, 0.5, height };
    frame.rightLine = { right, topY, 0.5, height };
    frame.rightLine2 = { right - 3, topY, 0.5, height };
    for (std::size_t i = 0; i < frame.lines.size(); ++i)
        frame.lines[i] = { left + 4, top(fourInch[i], threePointFive[i], wideStep[i]), width - 7, 0.5 };
    double rowTop = frame.lines[2].origin.y + 1;
    frame.sevenLine = { 160 + dx(), rowTop, 0.5, frame.lines[3].origin.y - rowTop };
    double activities = activitiesTop() + kStatusBar;
    frame.yiButton = { 20, activities + 4, 25, 25 };
    frame.jiButton = { 20, activities + 60, 25, 25 };
    frame.corners = { qk::Rect { left + 4, topY + 2, 15, 16 }, qk::Rect { right - 18, topY + 2, 15, 16 },
        qk::Rect { left + 4, bottomY - 18, 15, 16 }, qk::Rect { right - 18, bottomY - 18, 15, 16 } };
    return frame;
}

double AlmanacLayout::activitiesTop() const
{
    return top(210, 180, 10);
}

double AlmanacLayout::activitiesWidth() const
{
    return 256 + (wide() ? m_screen.width - 320 : 0);
}

double AlmanacLayout::activitiesThreshold() const
{
    return wide() ? 265 + dy() : 250;
}

double AlmanacLayout::avoidedLine() const
{
    return top(262, 236, 15);
}

qk::Rect AlmanacLayout::activitiesButton() const
{
    return { 20, activitiesTop(), 280 + (wide() ? m_screen.width - 320 : 0), wide() ? 138.0 : 118.0 };
}

std::array<qk::Rect, 3> AlmanacLayout::clashLabels() const
{
    double y = top(309, 274, 25);
    return { qk::Rect { 100 + dx(), y, 33, 21 }, qk::Rect { 148 + dx(), y, 38, 21 },
        qk::Rect { 196 + dx(), y, 38, 21 } };
}

std::array<qk::Rect, 3> AlmanacLayout::officerLabels(bool yangGong) const
{
    double y = top(338, 303, 35);
    double x = 100 + dx() - (yangGong ? 40 : 0);
    return { qk::Rect { x, y, 84, 21 }, qk::Rect { x + 80, y, 34, 21 }, qk::Rect { x + 125, y, 84, 21 } };
}

qk::Rect AlmanacLayout::officerButton() const
{
    return { 20, top(338, 303, 35), 280 + (wide() ? m_screen.width - 320 : 0), 21 };
}

// The Pengzu and mansion captions sit high in their block: the two sayings below need two lines.
qk::Rect AlmanacLayout::pengzuCaption() const
{
    return { 37 + (wide() ? (m_screen.width - 320) / 3 : 0), top(370, 324, 42), 61, 21 };
}

qk::Rect AlmanacLayout::pengzuValue() const
{
    // Two sayings do not fit one line of the block: the branch's wraps onto a second.
    return { 37 + (wide() ? (m_screen.width - 320) / 3 : 0), top(388, 342, 48), 118, 30 };
}

qk::Rect AlmanacLayout::pengzuButton() const
{
    if (wide())
        return { 20, 410 + dy(), 138 + (m_screen.width - 320) / 2, 55 };
    return { 20, top(372, 326, 0), 138, 50 };
}

qk::Rect AlmanacLayout::mansionCaption() const
{
    if (wide())
        return { (m_screen.width - 320) / 1.5 + 192, 415 + dy(), 75, 21 };
    return { 192, top(370, 324, 0), 65, 21 };
}

qk::Rect AlmanacLayout::mansionValue() const
{
    if (wide())
        return { (m_screen.width - 320) / 1.5 + 192, 436 + dy(), 75, 21 };
    return { 192, top(391, 345, 0), 61, 21 };
}

qk::Rect AlmanacLayout::mansionButton() const
{
    if (wide())
        return { dx() + 163, 410 + dy(), (m_screen.width - 320) / 3 + 138, 55 };
    return { 163, top(372, 326, 0), 138, 50 };
}

// The traditional rows stand where the simplified ones do: 15 points lower, their directions
// would cross the rule under the block.
qk::Rect AlmanacLayout::godCaption(int i, bool) const
{
    double step = wide() ? (m_screen.width - 320) / 4 + 50 : 50;
    double y = wide() ? 481 + dy() : top(426, 377, 0);
    // The wide phones' larger font needs more than 45 points for "男贵人 ".
    return { 40 + i * step, y, std::max(45.0, step - 5), 21 };
}

qk::Rect AlmanacLayout::godDirection(int i, bool traditional) const
{
    qk::Rect caption = godCaption(i, traditional);
    return { caption.origin.x, caption.origin.y + (m_device == Device::ThreePointFiveInch ? 19 : 21),
        caption.size.width, 21 };
}

qk::Rect AlmanacLayout::godButton(bool) const
{
    if (wide())
        return { 20, 475 + dy(), m_screen.width - 40, 53 };
    return { 20, top(430, 378, 0), 280, 38 };
}

qk::Rect AlmanacLayout::hourCell(int i) const
{
    double w = wide() ? 20 + (m_screen.width - 320) / 10 : 20;
    return { 40 + i * w, top(482, 420, 65), 20, 33 };
}

qk::Rect AlmanacLayout::hoursButton() const
{
    double w = wide() ? 20 + (m_screen.width - 320) / 10 : 20;
    return { 40, top(482, 420, 65), 12 * w + (wide() ? m_screen.width - 320 : 0), wide() ? 53.0 : 33.0 };
}
