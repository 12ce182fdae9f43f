#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Forward.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/TextLayout.h"

#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace qk {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
// As seen on screen (y grows downwards): clockwise is the direction of growing angles.
enum class ArcDirection { Clockwise, CounterClockwise };

// A drawing context over Cairo, in points. Fill and stroke colours are kept apart, as the
// application's drawing code sets them apart; save() and restore() cover both.
class GraphicsContext {
public:
    explicit GraphicsContext(cairo_t* cr); // takes a reference
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    void save();
    void restore();

    void setFillColor(const Color& color) { m_state.fill = color; }
    void setStrokeColor(const Color& color) { m_state.stroke = color; }
    const Color& fillColor() const { return m_state.fill; }
    const Color& strokeColor() const { return m_state.stroke; }
    void setLineWidth(double width);
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    // Dash lengths in points starting at `phase`; an empty list draws solid lines.
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setAlpha(double alpha) { m_state.alpha = alpha; }

    void translate(double dx, double dy);
    void rotate(double radians);
    void scale(double sx, double sy);
    void concat(const AffineTransform& transform);
    void clipToRect(const Rect& rect);
    // What the clip lets through, in user coordinates.
    Rect clipBounds() const;

    // Paths.
    void beginPath();
    void moveTo(Point p);
    void addLineTo(Point p);
    void addLines(const std::vector<Point>& points);
    void addRect(const Rect& rect);
    void addRoundedRect(const Rect& rect, double radius);
    void addEllipseInRect(const Rect& rect);
    void addArc(Point centre, double radius, double startAngle, double endAngle, ArcDirection direction);
    void addCurveTo(Point control1, Point control2, Point end);
    void closePath();
    void fillPath();
    void strokePath();
    void fillAndStrokePath();

    // Shapes in one call.
    void fillRect(const Rect& rect);
    void strokeRect(const Rect& rect);
    void clearRect(const Rect& rect);
    void fillEllipseInRect(const Rect& rect);
    void strokeEllipseInRect(const Rect& rect);
    void strokeLine(Point from, Point to);

    // Pictures, stretched to the rectangle.
    void drawImage(const Image& image, const Rect& rect);

    // Texts in the fill colour. At a point: one line per paragraph, the first line's top-left at
    // the point. In a box: wrapped at the box's width, lines past its bottom left out.
    Size drawText(const Text& text, Point point, const Font& font);
    Size drawText(const Text& text, const Rect& box, const Font& font, LineBreak lineBreak = LineBreak::WordWrap,
        TextAlignment alignment = TextAlignment::Left);
    // A text laid out already, as an input keeps its text's layout for placing the caret too.
    void drawText(const TextLayout& layout, Point origin);
    void drawText(const ParagraphsLayout& layout, Point origin);
    void drawText(const LineLayout& layout, Point origin);

    cairo_t* cairo() const { return m_cr; }

private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double alpha = 1;
    };

    void setSource(const Color& color);

    cairo_t* m_cr = nullptr;
    State m_state;
    std::vector<State> m_saved;
};

} // namespace qk
