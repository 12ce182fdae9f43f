#include "platform/ui/PageControl.h"

#include "platform/graphics/GraphicsContext.h"

#include <algorithm>

namespace qk {

void PageControl::setNumberOfPages(int pages)
{
    pages = std::max(0, pages);
    if (pages == m_pages)
        return;
    m_pages = pages;
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    page = std::clamp(page, 0, std::max(0, m_pages - 1));
    if (page == m_current)
        return;
    m_current = page;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const Color& color)
{
    m_tint = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color)
{
    m_currentTint = color;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(int pages) const
{
    return { pages > 0 ? pages * dotSize + (pages - 1) * dotSpacing : 0, 37 };
}

std::vector<Rect> PageControl::dotFrames() const
{
    std::vector<Rect> dots;
    if (m_pages == 0 || (m_pages == 1 && m_hidesForSinglePage))
        return dots;
    Rect b = bounds();
    double x = b.x() + (b.width() - sizeForNumberOfPages(m_pages).width) / 2;
    double y = b.y() + (b.height() - dotSize) / 2;
    for (int i = 0; i < m_pages; ++i)
        dots.push_back({ x + i * (dotSize + dotSpacing), y, dotSize, dotSize });
    return dots;
}

void PageControl::touchesEnded(const Touches& touches)
{
    Control::touchesEnded(touches);
    auto dots = dotFrames();
    if (touches.empty() || dots.empty() || !isEnabled())
        return;
    Point at = touches.front().locationInView(this);
    if (!bounds().contains(at))
        return;
    int page = m_current + (at.x > dots[size_t(m_current)].midX() ? 1 : -1);
    page = std::clamp(page, 0, m_pages - 1);
    if (page == m_current)
        return;
    setCurrentPage(page);
    sendActions(ControlEvent::ValueChanged);
}

void PageControl::drawRect(GraphicsContext& context, const Rect&)
{
    auto dots = dotFrames();
    for (size_t i = 0; i < dots.size(); ++i) {
        context.setFillColor(int(i) == m_current ? m_currentTint : m_tint);
        context.fillEllipseInRect(dots[i]);
    }
}

std::string PageControl::dumpDetails() const
{
    return "page=" + std::to_string(m_current) + "/" + std::to_string(m_pages);
}

} // namespace qk
