#include "platform/graphics/GraphicsContext.h"

#include "platform/graphics/Image.h"
#include "platform/graphics/LineLayout.h"
#include "platform/graphics/ParagraphsLayout.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace qk {

GraphicsContext::GraphicsContext(cairo_t* cr)
    : m_cr(cairo_reference(cr))
{
    cairo_set_line_width(m_cr, 1);
}

GraphicsContext::~GraphicsContext()
{
    cairo_destroy(m_cr);
}

void GraphicsContext::save()
{
    cairo_save(m_cr);
    m_saved.push_back(m_state);
}

void GraphicsContext::restore()
{
    if (m_saved.empty())
        return;
    cairo_restore(m_cr);
    m_state = m_saved.back();
    m_saved.pop_back();
}

void GraphicsContext::setLineWidth(double width)
{
    cairo_set_line_width(m_cr, width);
}

void GraphicsContext::setLineCap(LineCap cap)
{
    cairo_set_line_cap(m_cr,
        cap == LineCap::Round        ? CAIRO_LINE_CAP_ROUND
            : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                     : CAIRO_LINE_CAP_BUTT);
}

void GraphicsContext::setLineJoin(LineJoin join)
{
    cairo_set_line_join(m_cr,
        join == LineJoin::Round       ? CAIRO_LINE_JOIN_ROUND
            : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                      : CAIRO_LINE_JOIN_MITER);
}

void GraphicsContext::setLineDash(double phase, const std::vector<double>& lengths)
{
    cairo_set_dash(m_cr, lengths.data(), int(lengths.size()), phase);
}

void GraphicsContext::translate(double dx, double dy)
{
    cairo_translate(m_cr, dx, dy);
}
void GraphicsContext::rotate(double radians)
{
    cairo_rotate(m_cr, radians);
}
void GraphicsContext::scale(double sx, double sy)
{
    cairo_scale(m_cr, sx, sy);
}

void GraphicsContext::concat(const AffineTransform& t)
{
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    cairo_transform(m_cr, &m);
}

void GraphicsContext::clipToRect(const Rect& rect)
{
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(m_cr);
}

Rect GraphicsContext::clipBounds() const
{
    double left, top, right, bottom;
    cairo_clip_extents(m_cr, &left, &top, &right, &bottom);
    return { left, top, right - left, bottom - top };
}

void GraphicsContext::beginPath()
{
    cairo_new_path(m_cr);
}
void GraphicsContext::moveTo(Point p)
{
    cairo_move_to(m_cr, p.x, p.y);
}

void GraphicsContext::addLineTo(Point p)
{
    if (cairo_has_current_point(m_cr))
        cairo_line_to(m_cr, p.x, p.y);
    else
        cairo_move_to(m_cr, p.x, p.y);
}

void GraphicsContext::addLines(const std::vector<Point>& points)
{
    for (std::size_t i = 0; i < points.size(); ++i)
        i == 0 ? moveTo(points[i]) : addLineTo(points[i]);
}

void GraphicsContext::addRect(const Rect& rect)
{
    cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
}

void GraphicsContext::addRoundedRect(const Rect& rect, double radius)
{
    double r = std::min({ radius, rect.width() / 2, rect.height() / 2 });
    if (r <= 0) {
        addRect(rect);
        return;
    }
    double x = rect.minX(), y = rect.minY(), right = rect.maxX(), bottom = rect.maxY();
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, right - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(m_cr, right - r, bottom - r, r, 0, M_PI / 2);
    cairo_arc(m_cr, x + r, bottom - r, r, M_PI / 2, M_PI);
    cairo_arc(m_cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cr);
}

void GraphicsContext::addEllipseInRect(const Rect& rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    cairo_save(m_cr);
    cairo_translate(m_cr, rect.midX(), rect.midY());
    cairo_scale(m_cr, rect.width() / 2, rect.height() / 2);
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(m_cr);
    cairo_restore(m_cr);
}

void GraphicsContext::addArc(Point centre, double radius, double startAngle, double endAngle, ArcDirection direction)
{
    if (direction == ArcDirection::Clockwise)
        cairo_arc(m_cr, centre.x, centre.y, radius, startAngle, endAngle);
    else
        cairo_arc_negative(m_cr, centre.x, centre.y, radius, startAngle, endAngle);
}

void GraphicsContext::addCurveTo(Point c1, Point c2, Point end)
{
    cairo_curve_to(m_cr, c1.x, c1.y, c2.x, c2.y, end.x, end.y);
}
void GraphicsContext::closePath()
{
    cairo_close_path(m_cr);
}

void GraphicsContext::setSource(const Color& color)
{
    cairo_set_source_rgba(m_cr, color.r, color.g, color.b, color.a * m_state.alpha);
}

void GraphicsContext::fillPath()
{
    setSource(m_state.fill);
    cairo_fill(m_cr);
}

void GraphicsContext::strokePath()
{
    setSource(m_state.stroke);
    cairo_stroke(m_cr);
}

void GraphicsContext::fillAndStrokePath()
{
    setSource(m_state.fill);
    cairo_fill_preserve(m_cr);
    strokePath();
}

void GraphicsContext::fillRect(const Rect& rect)
{
    cairo_new_path(m_cr);
    addRect(rect);
    setSource(m_state.fill);
    cairo_fill(m_cr);
}

void GraphicsContext::strokeRect(const Rect& rect)
{
    cairo_new_path(m_cr);
    addRect(rect);
    strokePath();
}

void GraphicsContext::clearRect(const Rect& rect)
{
    cairo_save(m_cr);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_CLEAR);
    cairo_new_path(m_cr);
    addRect(rect);
    cairo_fill(m_cr);
    cairo_restore(m_cr);
}

void GraphicsContext::fillEllipseInRect(const Rect& rect)
{
    cairo_new_path(m_cr);
    addEllipseInRect(rect);
    fillPath();
}

void GraphicsContext::strokeEllipseInRect(const Rect& rect)
{
    cairo_new_path(m_cr);
    addEllipseInRect(rect);
    strokePath();
}

void GraphicsContext::strokeLine(Point from, Point to)
{
    cairo_new_path(m_cr);
    moveTo(from);
    addLineTo(to);
    strokePath();
}

void GraphicsContext::drawImage(const Image& image, const Rect& rect)
{
    if (!image || rect.isEmpty())
        return;
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(m_cr);
    cairo_translate(m_cr, rect.x(), rect.y());
    cairo_scale(m_cr, rect.width() / image.pixelWidth(), rect.height() / image.pixelHeight());
    cairo_set_source_surface(m_cr, image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(m_cr), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(m_cr), CAIRO_EXTEND_PAD);
    cairo_paint_with_alpha(m_cr, m_state.alpha);
    cairo_restore(m_cr);
}

Size GraphicsContext::drawText(const Text& text, Point point, const Font& font)
{
    TextLayout layout(text, font);
    setSource(m_state.fill);
    layout.draw(m_cr, point);
    return layout.size();
}

void GraphicsContext::drawText(const TextLayout& layout, Point origin)
{
    setSource(m_state.fill);
    layout.draw(m_cr, origin);
}

void GraphicsContext::drawText(const ParagraphsLayout& layout, Point origin)
{
    setSource(m_state.fill);
    layout.draw(m_cr, origin);
}

void GraphicsContext::drawText(const LineLayout& layout, Point origin)
{
    setSource(m_state.fill);
    layout.draw(m_cr, origin);
}

Size GraphicsContext::drawText(
    const Text& text, const Rect& box, const Font& font, LineBreak lineBreak, TextAlignment alignment)
{
    TextLayout::Options options;
    options.width = box.width();
    options.lineBreak = lineBreak;
    options.alignment = alignment;
    TextLayout full(text, font, options);
    Size fullSize = full.size();
    if (fullSize.height > box.height() && full.lineCount() > 1) {
        // Lines that would only partly show are left out, never cut in half.
        double lineHeight = fullSize.height / full.lineCount();
        options.maxLines = std::max(1, int(std::floor((box.height() + 0.5) / lineHeight)));
    }
    TextLayout layout(text, font, options);
    setSource(m_state.fill);
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, box.x(), box.y(), box.width(), box.height());
    cairo_clip(m_cr);
    layout.draw(m_cr, box.origin);
    cairo_restore(m_cr);
    Size size = layout.size();
    return { size.width, std::min(size.height, box.height()) };
}

} // namespace qk
