#include "info/QKWeekView.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "info/HaoDouList.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Touch.h"

#include <algorithm>

namespace {

qk::Color weekdayColor()
{
    return qk::Color::rgb255(116, 120, 123);
}

std::string dayKey(qk::CivilDate day)
{
    auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
    return std::to_string(day.year) + two(day.month) + two(day.day);
}

} // namespace

std::shared_ptr<QKWeekView> QKWeekView::initWithFrame(const qk::Rect& frame, qk::Date initDate)
{
    return initWithFrame(frame, initDate, 0);
}

std::shared_ptr<QKWeekView> QKWeekView::initWithFrame(const qk::Rect& frame, qk::Date initDate, int flag)
{
    auto strip = std::make_shared<QKWeekView>(frame);
    strip->_flag = flag;
    strip->setInitDate(initDate);
    return strip;
}

QKWeekView::QKWeekView(const qk::Rect& frame)
    : View(frame)
{
    setBackgroundColor(qk::Color::white());
}

void QKWeekView::setInitDate(qk::Date date)
{
    _initDate = date;
    reload();
}

std::array<qk::CivilDate, 7> QKWeekView::weekOf(qk::CivilDate day)
{
    int w = QKGlobal::getWeekday(day.year, day.month, day.day); // 1 Monday … 7 Sunday
    qk::CivilDate first = w == 7 ? day : qk::addDays(day, -w);
    std::array<qk::CivilDate, 7> days;
    for (int k = 0; k < 7; ++k)
        days[std::size_t(k)] = qk::addDays(first, k);
    return days;
}

int QKWeekView::columnAt(double x, double width)
{
    double c = width / 7;
    if (x < c)
        return 1;
    if (x > 6 * c)
        return 7;
    for (int k = 1; k <= 5; ++k) {
        if (k * c < x && x < (k + 1) * c)
            return k + 1;
    }
    return 0;
}

QKWeekView::Picture QKWeekView::picture(const std::array<qk::CivilDate, 7>& days, double width, int flag,
    int cycleOfIndex, const std::vector<std::string>& recipeDays)
{
    Picture picture;
    double c = width / 7;
    auto anchor = [c](int k) { return k * c + (c / 2 - 6); };
    if (cycleOfIndex != 0)
        picture.circle = qk::Point { cycleOfIndex * c - c / 2.1, 36.25 };
    for (int k = 0; k < 7; ++k) {
        const auto& day = days[std::size_t(k)];
        bool weekend = k == 0 || k == 6;
        double x = day.day < 10 ? anchor(k) + 2 : anchor(k) - 4;
        picture.marks.push_back({ Mark::Kind::DayNumber, std::to_string(day.day), { x, 25 }, weekend });
    }
    if (flag == 1) {
        for (int k = 0; k < 7; ++k) {
            if (std::find(recipeDays.begin(), recipeDays.end(), dayKey(days[std::size_t(k)])) != recipeDays.end())
                picture.marks.push_back({ Mark::Kind::Dot, ".", { anchor(k) + 4, 31 } });
        }
    }
    static const char* const kNames[7]
        = { "QKAPP_R", "QKAPP_1", "QKAPP_2", "QKAPP_3", "QKAPP_4", "QKAPP_5", "QKAPP_6" };
    for (int k = 0; k < 7; ++k) {
        picture.marks.push_back(
            { Mark::Kind::WeekdayName, QKGlobal::GetCaptionByKey(kNames[k]), { anchor(k), 6 }, k == 0 || k == 6 });
    }
    return picture;
}

void QKWeekView::reload()
{
    haoDouArray = HaoDouList::stored().keys();
    auto time = qk::components(_initDate);
    m_days = weekOf(time.civilDate());
    for (std::size_t k = 0; k < 7; ++k) {
        m_weekDateArray[k]
            = qk::dateFrom(m_days[k].year, m_days[k].month, m_days[k].day, time.hour, time.minute, time.second);
    }
    m_picture = picture(m_days, bounds().width(), _flag, _cycleOfIndex, haoDouArray);
    setNeedsDisplay();
}

void QKWeekView::boundsSizeDidChange()
{
    m_picture = picture(m_days, bounds().width(), _flag, _cycleOfIndex, haoDouArray);
    setNeedsDisplay();
}

void QKWeekView::drawRect(qk::GraphicsContext& context, const qk::Rect&)
{
    if (m_picture.circle) {
        context.setFillColor(qk::Color::rgb255(228, 246, 251));
        context.fillEllipseInRect({ m_picture.circle->x - 15, m_picture.circle->y - 15, 30, 30 });
    }
    for (const auto& mark : m_picture.marks) {
        qk::Font font = mark.kind == Mark::Kind::WeekdayName ? qk::Font::boldSystemFont(13) : qk::Font::systemFont(18);
        context.setFillColor(mark.kind == Mark::Kind::Dot ? qk::Color::gray()
                : mark.weekend                            ? qk::Color::red()
                                                          : weekdayColor());
        context.drawText(mark.text, mark.at, font);
    }
}

void QKWeekView::touchesBegan(const qk::Touches& touches)
{
    if (!touches.empty())
        gestureStartPoint = touches.front().locationInView(this);
}

void QKWeekView::touchesEnded(const qk::Touches& touches)
{
    if (touches.empty())
        return;
    int column = columnAt(touches.front().locationInView(this).x, bounds().width());
    if (column == 0)
        return;
    qk::Date day = m_weekDateArray[std::size_t(column - 1)];
    // Both back pointers in turn, today-in-history first; the one not set hears nothing.
    for (const auto& owner : { todayOfHistoryViewController, haoDouListViewController }) {
        if (auto page = owner.lock())
            page->touchAtWeekView(day, column);
    }
}
