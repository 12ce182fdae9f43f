#include "platform/ui/SegmentedControl.h"

#include "platform/graphics/GraphicsContext.h"

#include <algorithm>

namespace qk {

SegmentedControl::SegmentedControl(std::vector<std::string> titles)
    : SegmentedControl(Rect { 0, 0, 60.0 * double(std::max<std::size_t>(titles.size(), 1)), 29 }, std::move(titles))
{
}

SegmentedControl::SegmentedControl(const Rect& frame, std::vector<std::string> titles)
    : Control(frame)
    , m_titles(std::move(titles))
{
}

std::string SegmentedControl::titleForSegmentAtIndex(int index) const
{
    return index >= 0 && index < numberOfSegments() ? m_titles[std::size_t(index)] : std::string {};
}

void SegmentedControl::setTitle(std::string title, int index)
{
    if (index < 0 || index >= numberOfSegments() || m_titles[std::size_t(index)] == title)
        return;
    m_titles[std::size_t(index)] = std::move(title);
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithTitle(std::string title, int index)
{
    index = std::clamp(index, 0, numberOfSegments());
    m_titles.insert(m_titles.begin() + index, std::move(title));
    if (m_selected >= index)
        ++m_selected;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments()
{
    m_titles.clear();
    m_selected = -1;
    setNeedsDisplay();
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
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

int SegmentedControl::segmentAt(Point point) const
{
    if (m_titles.empty() || !bounds().contains(point))
        return -1;
    double width = bounds().width() / double(m_titles.size());
    return std::clamp(int(point.x / width), 0, numberOfSegments() - 1);
}

void SegmentedControl::touchesEnded(const Touches& touches)
{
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
    m_selected = segment;
    setNeedsDisplay();
    sendActions(ControlEvent::ValueChanged);
}

void SegmentedControl::drawRect(GraphicsContext& context, const Rect& rect)
{
    if (m_titles.empty())
        return;
    double width = rect.width() / double(m_titles.size());
    context.setStrokeColor(m_tint);
    context.setLineWidth(1);
    context.beginPath();
    context.addRoundedRect(rect.insetBy(0.5, 0.5), 4);
    context.strokePath();
    for (std::size_t i = 0; i < m_titles.size(); ++i) {
        Rect segment { rect.x() + width * double(i), rect.y(), width, rect.height() };
        bool selected = int(i) == m_selected;
        if (selected) {
            context.setFillColor(m_tint);
            context.fillRect(segment.insetBy(1, 1));
        }
        if (i > 0)
            context.strokeLine({ segment.x(), rect.y() }, { segment.x(), rect.maxY() });
        Size size = TextLayout::measure(m_titles[i], m_font);
        context.setFillColor(selected ? Color::white() : m_tint);
        context.drawText(m_titles[i],
            Rect { segment.x() + 2, segment.midY() - size.height / 2, segment.width() - 4, size.height }, m_font,
            LineBreak::TruncateTail, TextAlignment::Center);
    }
}

std::string SegmentedControl::dumpDetails() const
{
    std::string out = "selected=" + std::to_string(m_selected);
    for (auto& title : m_titles)
        out += " \"" + title + "\"";
    return out;
}

} // namespace qk
