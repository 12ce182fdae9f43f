/*
 * Keeps a row of titles with optional fixed widths, draws it and turns taps into a selection.
 * Drawing and hit testing both take their geometry from segmentRects, so a change there moves the
 * two together. m_widths may be shorter than m_titles; a missing entry reads as 0, which means a
 * share of the free width. Code that inserts or clears segments has to keep titles, widths and the
 * selected index in step.
 */
#include "platform/ui/SegmentedControl.h"

#include "platform/graphics/GraphicsContext.h"

#include <algorithm>

namespace qk {

SegmentedControl::SegmentedControl(std::vector<Text> titles)
    : SegmentedControl(Rect { 0, 0, 60.0 * double(std::max<std::size_t>(titles.size(), 1)), 29 }, std::move(titles))
{
}

SegmentedControl::SegmentedControl(const Rect& frame, std::vector<Text> titles)
    : Control(frame)
    , m_titles(std::move(titles))
{
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_titles[std::size_t(index)].string() : std::string {};
}

void SegmentedControl::setTitle(Text title, int index)
{
    if (index < 0 || index >= numberOfSegments() || m_titles[std::size_t(index)] == title)
        return;
    m_titles[std::size_t(index)] = std::move(title);
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitle(Text title, int index)
{
    // An index past the end appends, and a negative one inserts at the front.
    index = std::clamp(index, 0, numberOfSegments());
    m_titles.insert(m_titles.begin() + index, std::move(title));
    // Shifts the later widths along with their titles. Beyond the end of m_widths nothing needs
    // shifting, since a missing entry already means shared.
    if (std::size_t(index) <= m_widths.size())
        m_widths.insert(m_widths.begin() + index, 0);
    // Keeps the same segment selected: with 1 selected, inserting at 0 or 1 makes it 2, while
    // inserting at 2 leaves it. No selection, -1, stays below any clamped index.
    if (m_selected >= index)
        ++m_selected;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments()
{
    m_titles.clear();
    m_widths.clear();
    m_selected = -1;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    // An index out of range clears the selection.
    if (index < -1 || index >= numberOfSegments())
        index = -1;
    if (index == m_selected)
        return;
    m_selected = index;
    setNeedsDisplay();
}

void SegmentedControl::setTintColor(const Color& color)
{
    m_tint = color;
    setNeedsDisplay();
}

void SegmentedControl::setWidth(double width, int segment)
{
    if (segment < 0 || segment >= numberOfSegments())
        return;
    // Grown to one entry per title before the write below, with 0 for segments that have no width
    // yet.
    if (m_widths.size() < m_titles.size())
        m_widths.resize(m_titles.size(), 0);
    m_widths[std::size_t(segment)] = std::max(0.0, width);
    setNeedsDisplay();
}

double SegmentedControl::widthForSegmentAtIndex(int segment) const
{
    return segment >= 0 && std::size_t(segment) < m_widths.size() ? m_widths[std::size_t(segment)] : 0;
}

// Sums the fixed widths first, then divides what is left. In a rect 300 wide with three segments,
// the first fixed at 120, the others get 90 each and start at 120 and 210. If the fixed widths
// exceed the rect, shared segments shrink to 0 and the row runs past its right edge.
std::vector<Rect> SegmentedControl::segmentRects(const Rect& rect) const
{
    double fixed = 0;
    int shared = 0;
    for (int i = 0; i < numberOfSegments(); ++i) {
        double width = widthForSegmentAtIndex(i);
        fixed += width;
        shared += width > 0 ? 0 : 1;
    }
    double sharedWidth = shared ? std::max(0.0, rect.width() - fixed) / shared : 0;
    std::vector<Rect> rects;
    double x = rect.x();
    for (int i = 0; i < numberOfSegments(); ++i) {
        double width = widthForSegmentAtIndex(i) > 0 ? widthForSegmentAtIndex(i) : sharedWidth;
        rects.push_back({ x, rect.y(), width, rect.height() });
        x += width;
    }
    return rects;
}

int SegmentedControl::segmentAt(Point point) const
{
    if (m_titles.empty() || !bounds().contains(point))
        return -1;
    auto rects = segmentRects(bounds());
    for (int i = 0; i < int(rects.size()); ++i) {
        if (point.x < rects[std::size_t(i)].maxX())
            return i;
    }
    // Reached when fixed widths do not fill the bounds: with two segments of 100 in 300, a tap at
    // 250 counts as the last one.
    return numberOfSegments() - 1;
}

void SegmentedControl::touchesEnded(const Touches& touches)
{
    // The segment and the enabled state are read before the base class handles the touch, so the
    // tap is judged by the state it found.
    int segment = touches.empty() ? -1 : segmentAt(touches.front().locationInView(this));
    bool enabled = isEnabled();
    Control::touchesEnded(touches);
    if (!enabled || segment < 0)
        return;
    if (m_momentary) {
        sendActions(ControlEvent::ValueChanged);
        return;
    }
    if (segment == m_selected)
        return;
    // Stored before the action goes out, so a handler reads the new index.
    m_selected = segment;
    setNeedsDisplay();
    sendActions(ControlEvent::ValueChanged);
}

void SegmentedControl::drawRect(GraphicsContext& context, const Rect& rect)
{
    if (m_titles.empty())
        return;
    auto rects = segmentRects(rect);
    context.setStrokeColor(m_tint);
    context.setLineWidth(1);
    context.beginPath();
    // A stroke is centred on its path, so half a point of inset keeps the one-point line inside
    // the rect.
    context.addRoundedRect(rect.insetBy(0.5, 0.5), 4);
    context.strokePath();
    for (std::size_t i = 0; i < m_titles.size(); ++i) {
        const Rect& segment = rects[i];
        bool selected = int(i) == m_selected;
        if (selected) {
            context.setFillColor(m_tint);
            context.fillRect(segment.insetBy(1, 1));
        }
        // Each segment after the first draws the divider at its left edge.
        if (i > 0)
            context.strokeLine({ segment.x(), rect.y() }, { segment.x(), rect.maxY() });
        Size size = TextLayout::measure(m_titles[i], m_font);
        context.setFillColor(selected ? Color::white() : m_tint);
        // Centred vertically by the measured height, with two points kept free at each side.
        context.drawText(m_titles[i],
            Rect { segment.x() + 2, segment.midY() - size.height / 2, segment.width() - 4, size.height }, m_font,
            LineBreak::TruncateTail, TextAlignment::Center);
    }
}

std::string SegmentedControl::dumpDetails() const
{
    std::string out = "selected=" + std::to_string(m_selected);
    for (auto& title : m_titles)
        out += " " + quoted(title.shown());
    return out;
}

} // namespace qk
