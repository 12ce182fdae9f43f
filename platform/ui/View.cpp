#include "platform/ui/View.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ShownText.h"
#include "platform/ui/AnimationRuns.h"
#include "platform/ui/FrontStack.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

namespace qk {

namespace {

// A view's recorded drawing, turned into pixels on the grid of the surface it was last painted
// on. Replaying a recording onto a surface that already holds pixels makes cairo draw it into a
// new scratch picture and blend that in, every paint; the raster is that scratch picture, kept
// while the drawing and its place on the pixel grid stay the same, so an unchanged view costs
// one blend. Kept as user data of the recording, so it goes when the view draws again.
struct Raster {
    Image pixels; // from render(), whose pixels serve the next raster of their size when this goes
    cairo_surface_t* surface = nullptr; // of `pixels`
    cairo_matrix_t grid {}; // bounds coordinates → raster pixels
    Rect part; // of the bounds, in bounds coordinates
    int width = 0;
    int height = 0;
    bool blank = false; // no pixel of the drawing lies in the part: nothing to paint
};

const cairo_user_data_key_t kRasterKey {};

// What a view's recording holds, kept as its user data: the part of the bounds it was drawn for,
// the shown-text filter its texts passed, and whether it is known to leave no pixel (a view that
// draws nothing, or nothing where it can show), which is then never painted.
struct Recorded {
    Rect part; // in bounds coordinates
    // The bounds point the recording's own coordinates start from, near the part: cairo places
    // what it records on a grid of ±2^23 pixels, which a long text's lines far down its bounds
    // (a memo of 200,000 lines) would pass.
    Point origin;
    std::uint64_t generation = 0;
    bool blank = false;
    double scaleX = 1, scaleY = 1; // pixels a point it was recorded at
};

const cairo_user_data_key_t kRecordedKey {};

// The pixels a point that `cr` paints at, when it only scales and moves; 1 for a turned view.
std::pair<double, double> scaleOf(cairo_t* cr)
{
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    if (ctm.xy != 0 || ctm.yx != 0 || ctm.xx <= 0 || ctm.yy <= 0)
        return { 1, 1 };
    return { ctm.xx, ctm.yy };
}

Recorded* recordedOf(cairo_surface_t* recording)
{
    return static_cast<Recorded*>(cairo_surface_get_user_data(recording, &kRecordedKey));
}

// Larger drawings (a long text in a scroll view) are replayed each paint rather than kept.
constexpr double kMaxRasterPixels = 4'000'000;
// A view larger than this many times the part of it that shows keeps only that part's pixels.
constexpr double kPartFactor = 4;

bool sameGrid(const cairo_matrix_t& a, const cairo_matrix_t& b)
{
    return a.xx == b.xx && a.yy == b.yy && a.xy == b.xy && a.yx == b.yx && a.x0 == b.x0 && a.y0 == b.y0;
}

// The pixel box (origin and size) that covers `part` of a view's bounds on the grid of `ctm`.
struct PixelBox {
    double originX = 0, originY = 0;
    int width = 0, height = 0;
};

PixelBox pixelBox(const cairo_matrix_t& ctm, const Rect& part)
{
    double left = ctm.xx * part.minX() + ctm.x0, right = ctm.xx * part.maxX() + ctm.x0;
    double top = ctm.yy * part.minY() + ctm.y0, bottom = ctm.yy * part.maxY() + ctm.y0;
    PixelBox box { std::floor(left), std::floor(top), 0, 0 };
    box.width = int(std::ceil(right) - box.originX);
    box.height = int(std::ceil(bottom) - box.originY);
    return box;
}

// The raster's pixels are the target's, moved by whole pixels: the same samples as the scratch
// picture cairo would draw.
cairo_matrix_t gridOf(const cairo_matrix_t& ctm, const PixelBox& box)
{
    cairo_matrix_t grid = ctm;
    grid.x0 -= box.originX;
    grid.y0 -= box.originY;
    return grid;
}

bool contains(const Rect& outer, const Rect& inner)
{
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX()
        && outer.maxY() >= inner.maxY();
}

// The part of a view's bounds worth drawing and keeping while `shown` of it shows: all of it, or
// for a view far larger than what shows of it (a long page in a scroll view, a sheet reaching
// below the screen) what shows and half as much again on each side, so that a short scroll needs
// no new drawing.
Rect partToKeep(const Rect& bounds, const Rect& shown)
{
    if (bounds.width() * bounds.height() <= kPartFactor * shown.width() * shown.height())
        return bounds;
    return shown.insetBy(-shown.width() / 2, -shown.height() / 2).intersection(bounds);
}

// `box` cut to what `context` can show of it and `margin` points around: cairo places a path on a
// grid of ±2^23 pixels, which the bounds of a long page (a memo of 200,000 lines) pass far away
// from the part that shows. Beyond the margin the cut edges and their corners never show.
Rect inSight(const GraphicsContext& context, const Rect& box, double margin)
{
    const Rect shown = context.clipBounds().insetBy(-margin, -margin);
    return contains(shown, box) ? box : box.intersection(shown);
}

// Whether a raster holds no pixel at all: a view that draws nothing where it shows (an empty
// text) is then not painted, frame after frame. It reads each pixel once, as making it wrote it.
bool isBlank(cairo_surface_t* surface)
{
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t(y) * stride);
        if (std::any_of(row, row + width, [](std::uint32_t pixel) { return pixel != 0; }))
            return false;
    }
    return true;
}

// Paints the recording through its raster when the context only scales and moves, which is how
// every screen paints; false for a turned view, which the caller replays. A raster is made on the
// grid the scratch picture would lie on, so it holds the same samples (curves and resampled
// pictures too), and serves again only on that grid: a move by whole pixels. A view far taller
// or wider than what shows of it (a sheet reaching below the screen) keeps the pixels of the part
// that shows and some room around it.
bool paintRaster(cairo_t* cr, cairo_surface_t* recording, Recorded& recorded, const Rect& bounds)
{
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    if (ctm.xy != 0 || ctm.yx != 0 || ctm.xx <= 0 || ctm.yy <= 0)
        return false;
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const Rect shown = Rect { clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop }.intersection(bounds);
    if (shown.isEmpty())
        return true;
    auto* raster = static_cast<Raster*>(cairo_surface_get_user_data(recording, &kRasterKey));
    if (raster && contains(raster->part, shown)) {
        PixelBox box = pixelBox(ctm, raster->part);
        if (box.width == raster->width && box.height == raster->height && sameGrid(raster->grid, gridOf(ctm, box))) {
            if (raster->blank)
                return true;
            cairo_identity_matrix(cr);
            cairo_set_source_surface(cr, raster->surface, box.originX, box.originY);
            cairo_paint(cr);
            return true;
        }
    }
    const bool whole = contains(recorded.part, bounds);
    // Most views draw nothing of their own (a page's container, a screen's root view): known blank
    // from the recording, they get no raster, which for a full-screen view would be a screen of
    // pixels made only to be found clear. Measuring the recording costs far less than rastering it.
    // A view recorded in part is one far larger than the window, with many operations near what
    // shows: measuring them again at each new part would cost its scrolling, so it is not asked.
    if (whole) {
        double inkX, inkY, inkWidth, inkHeight;
        cairo_recording_surface_ink_extents(recording, &inkX, &inkY, &inkWidth, &inkHeight);
        if (inkWidth <= 0 || inkHeight <= 0) {
            recorded.blank = true;
            return true;
        }
    }
    // A recording of a part keeps the pixels of all it holds.
    Rect part = whole ? partToKeep(bounds, shown) : recorded.part;
    PixelBox box = pixelBox(ctm, part);
    if (box.width <= 0 || box.height <= 0 || double(box.width) * box.height > kMaxRasterPixels)
        return false;
    auto made = std::make_unique<Raster>();
    made->pixels = Image::render({ double(box.width), double(box.height) }, 1, {});
    made->surface = made->pixels.surface();
    if (!made->surface)
        return false;
    made->grid = gridOf(ctm, box);
    made->part = part;
    made->width = box.width;
    made->height = box.height;
    cairo_t* drawing = cairo_create(made->surface);
    cairo_set_matrix(drawing, &made->grid);
    cairo_set_source_surface(drawing, recording, recorded.origin.x, recorded.origin.y);
    cairo_paint(drawing);
    cairo_destroy(drawing);
    cairo_surface_flush(made->surface);
    if (cairo_surface_status(made->surface) != CAIRO_STATUS_SUCCESS)
        return false;
    raster = made.get();
    if (cairo_surface_set_user_data(
            recording, &kRasterKey, made.get(), [](void* kept) { delete static_cast<Raster*>(kept); })
        != CAIRO_STATUS_SUCCESS)
        return false;
    made.release();
    raster->blank = isBlank(raster->surface);
    if (raster->blank) {
        // Its pixels serve the next raster; one that covers all the recording holds knows it
        // blank for good.
        raster->pixels = {};
        raster->surface = nullptr;
        recorded.blank = contains(raster->part, recorded.part);
        return true;
    }
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, raster->surface, box.originX, box.originY);
    cairo_paint(cr);
    return true;
}

// A picture shown pixel for pixel on whole pixels paints straight from its decoded pixels at
// every paint: a recording's raster would only copy them, a page of fresh memory at a time.
bool paintsPictureStraight(const View& view, cairo_t* cr, const View::PresentationValues& values)
{
    auto* picture = dynamic_cast<const ImageView*>(&view);
    if (!picture || picture->isAnimating() || !picture->image() || values.size != view.bounds().size)
        return false;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    const Image& image = picture->image();
    Rect placed = picture->imageRect(image.size());
    auto whole = [](double pixels) { return pixels == std::floor(pixels); };
    return ctm.xy == 0 && ctm.yx == 0 && ctm.xx * placed.width() == image.pixelWidth()
        && ctm.yy * placed.height() == image.pixelHeight() && whole(ctm.xx * placed.minX() + ctm.x0)
        && whole(ctm.yy * placed.minY() + ctm.y0);
}

} // namespace

View::View() = default;

View::View(const Rect& frame)
    : m_center(frame.center())
    , m_bounds({ 0, 0 }, frame.size)
{
}

View::~View()
{
    for (auto& child : m_subviews)
        child->m_superview = nullptr;
    for (auto& recognizer : m_recognizers)
        recognizer->m_view = nullptr;
}

Rect View::frame() const
{
    if (m_transform.isIdentity())
        return { m_center.x - m_bounds.width() / 2, m_center.y - m_bounds.height() / 2, m_bounds.width(),
            m_bounds.height() };
    AffineTransform t = toSuperview();
    Point corners[] = { t.apply({ m_bounds.minX(), m_bounds.minY() }), t.apply({ m_bounds.maxX(), m_bounds.minY() }),
        t.apply({ m_bounds.minX(), m_bounds.maxY() }), t.apply({ m_bounds.maxX(), m_bounds.maxY() }) };
    double left = corners[0].x, right = left, top = corners[0].y, bottom = top;
    for (Point p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return { left, top, right - left, bottom - top };
}

void View::setFrame(const Rect& frame)
{
    Rect bounds = m_bounds;
    bounds.size = { std::fabs(frame.width()), std::fabs(frame.height()) };
    setCenter({ frame.minX() + bounds.width() / 2, frame.minY() + bounds.height() / 2 });
    setBounds(bounds);
}

void View::setBounds(const Rect& bounds)
{
    if (bounds == m_bounds)
        return;
    bool sizeChanged = bounds.size != m_bounds.size;
    Animator::shared().willChange(*this, AnimatedProperty::Size, bounds.size);
    m_bounds = bounds;
    if (sizeChanged) {
        m_needsDisplay = true;
        boundsSizeDidChange();
    }
    setNeedsPaint();
}

void View::setCenter(Point center)
{
    if (center == m_center)
        return;
    Animator::shared().willChange(*this, AnimatedProperty::Center, center);
    m_center = center;
    setNeedsPaint();
}

void View::setTransform(const AffineTransform& transform)
{
    if (transform == m_transform)
        return;
    Animator::shared().willChange(*this, AnimatedProperty::Transform, transform);
    m_transform = transform;
    setNeedsPaint();
}

void View::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    setNeedsPaint();
    if (window()) {
        hidden ? FrontStack::hidden(*this) : FrontStack::shown(*this);
        notifyVisibilityChanged();
    }
}

void View::setAlpha(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    Animator::shared().willChange(*this, AnimatedProperty::Alpha, alpha);
    m_alpha = alpha;
    setNeedsPaint();
}

void View::setBackgroundColor(const Color& color)
{
    if (color == m_backgroundColor)
        return;
    Animator::shared().willChange(*this, AnimatedProperty::BackgroundColor, color);
    m_backgroundColor = color;
    setNeedsPaint();
}

void View::setClipsToBounds(bool clips)
{
    if (clips == m_clipsToBounds)
        return;
    m_clipsToBounds = clips;
    setNeedsPaint();
}

void View::setCornerRadius(double radius)
{
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    setNeedsPaint();
}

void View::setBorderWidth(double width)
{
    if (width == m_borderWidth)
        return;
    m_borderWidth = width;
    setNeedsPaint();
}

void View::setBorderColor(const Color& color)
{
    if (color == m_borderColor)
        return;
    m_borderColor = color;
    setNeedsPaint();
}

View* View::viewWithTag(int tag)
{
    if (m_tag == tag)
        return this;
    for (auto& child : m_subviews)
        if (View* found = child->viewWithTag(tag))
            return found;
    return nullptr;
}

View* View::viewNamed(std::string_view name)
{
    if (m_name == name)
        return this;
    for (auto& child : m_subviews)
        if (View* found = child->viewNamed(name))
            return found;
    return nullptr;
}

void View::attach(std::shared_ptr<View> view, std::size_t index)
{
    if (!view || view.get() == this || isDescendantOf(view.get()))
        return;
    Window* oldWindow = view->window();
    if (view->m_superview == this) {
        detachChild(view.get());
    } else if (view->m_superview) {
        view->m_superview->detachChild(view.get());
    }
    view->m_superview = this;
    m_subviews.insert(m_subviews.begin() + std::ptrdiff_t(std::min(index, m_subviews.size())), std::move(view));
    View* added = m_subviews[std::min(index, m_subviews.size() - 1)].get();
    raiseFrontViews();
    added->didMoveToSuperview();
    if (added->window() != oldWindow)
        added->notifyMovedToWindow();
    setNeedsPaint();
}

void View::raiseFrontViews()
{
    auto front = std::stable_partition(
        m_subviews.begin(), m_subviews.end(), [](auto& child) { return !child->keepsInFront(); });
    std::stable_sort(front, m_subviews.end(), [](auto& a, auto& b) { return a->frontLayer() < b->frontLayer(); });
}

void View::detachChild(const View* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& child) { return child.get() == view; });
    if (it != m_subviews.end())
        m_subviews.erase(it);
}

void View::addSubview(std::shared_ptr<View> view)
{
    attach(std::move(view), m_subviews.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    // Moving a view within the same superview counts the index without the view itself.
    attach(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& child) { return child.get() == sibling; });
    std::size_t index = it == m_subviews.end() ? m_subviews.size() : std::size_t(it - m_subviews.begin()) + 1;
    if (view && view->m_superview == this) {
        auto own = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (own < it)
            --index;
    }
    attach(std::move(view), index);
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& child) { return child.get() == sibling; });
    std::size_t index = it == m_subviews.end() ? 0 : std::size_t(it - m_subviews.begin());
    if (view && view->m_superview == this) {
        auto own = std::find(m_subviews.begin(), m_subviews.end(), view);
        if (own < it)
            --index;
    }
    attach(std::move(view), index);
}

void View::removeFromSuperview()
{
    View* parent = m_superview;
    if (!parent)
        return;
    Window* hadWindow = window();
    // Keep this view alive until its superview has let go and it has heard of the move.
    auto self = shared_from_this();
    if (hadWindow && Responder::firstResponder()) {
        if (auto* responder = dynamic_cast<View*>(Responder::firstResponder());
            responder && responder->isDescendantOf(this))
            responder->resignFirstResponder();
    }
    auto keepParent = parent->weak_from_this().lock();
    parent->detachChild(this);
    m_superview = nullptr;
    parent->setNeedsPaint();
    didMoveToSuperview();
    if (hadWindow) {
        FrontStack::left(*hadWindow, *this);
        notifyMovedToWindow();
    }
    parent->didRemoveSubview(*this);
}

void View::bringSubviewToFront(const View* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& child) { return child.get() == view; });
    if (it == m_subviews.end() || it + 1 == m_subviews.end())
        return;
    std::rotate(it, it + 1, m_subviews.end());
    raiseFrontViews();
    setNeedsPaint();
}

void View::sendSubviewToBack(const View* view)
{
    auto it = std::find_if(m_subviews.begin(), m_subviews.end(), [&](auto& child) { return child.get() == view; });
    if (it == m_subviews.end() || it == m_subviews.begin())
        return;
    std::rotate(m_subviews.begin(), it, it + 1);
    setNeedsPaint();
}

bool View::isDescendantOf(const View* view) const
{
    for (const View* v = this; v; v = v->m_superview)
        if (v == view)
            return true;
    return false;
}

Window* View::window() const
{
    const View* top = this;
    while (top->m_superview)
        top = top->m_superview;
    return dynamic_cast<Window*>(const_cast<View*>(top));
}

void View::notifyMovedToWindow()
{
    FrontStack::shown(*this);
    didMoveToWindow();
    if (m_viewController)
        m_viewController->viewTreeVisibilityChanged(isShownInWindow());
    for (auto& child : std::vector(m_subviews))
        child->notifyMovedToWindow();
}

void View::notifyVisibilityChanged()
{
    if (m_viewController)
        m_viewController->viewTreeVisibilityChanged(isShownInWindow());
    for (auto& child : std::vector(m_subviews))
        child->notifyVisibilityChanged();
}

bool View::isShownInWindow() const
{
    // The window's own flag is left out: a headless window is never shown, yet its screens are.
    for (const View* view = this; view; view = view->m_superview) {
        if (dynamic_cast<const Window*>(view))
            return true;
        if (view->m_hidden)
            return false;
    }
    return false;
}

AffineTransform View::toSuperview() const
{
    // Bounds coordinates → centred on the bounds' middle → turned → placed at the centre.
    return AffineTransform::translation(-m_bounds.midX(), -m_bounds.midY())
        .concat(m_transform)
        .concat(AffineTransform::translation(m_center.x, m_center.y));
}

Point View::convertPointTo(Point point, const View* view) const
{
    // Up to the root of this tree (the window's coordinates), unless `view` is on the way.
    for (const View* v = this; v->m_superview; v = v->m_superview) {
        if (v == view)
            return point;
        point = v->toSuperview().apply(point);
    }
    return view ? view->convertPointFrom(point, nullptr) : point;
}

Point View::convertPointFrom(Point point, const View* view) const
{
    if (view)
        return view->convertPointTo(point, this);
    std::vector<const View*> chain;
    for (const View* v = this; v->m_superview; v = v->m_superview)
        chain.push_back(v);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        point = (*it)->toSuperview().inverted().apply(point);
    return point;
}

Rect View::convertRectTo(const Rect& rect, const View* view) const
{
    Point a = convertPointTo(rect.origin, view);
    Point b = convertPointTo({ rect.maxX(), rect.maxY() }, view);
    return { std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y) };
}

bool View::pointInside(Point point) const
{
    return m_bounds.contains(point);
}

View* View::hitTest(Point point)
{
    if (m_hidden || !m_userInteractionEnabled || m_alpha < 0.01)
        return nullptr;
    if (!pointInside(point))
        return nullptr;
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        View* child = it->get();
        Point local = child->toSuperview().inverted().apply(point);
        if (View* hit = child->hitTest(local))
            return hit;
    }
    return this;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    if (recognizer->m_view && recognizer->m_view != this)
        recognizer->m_view->removeGestureRecognizer(recognizer.get());
    recognizer->m_view = this;
    m_recognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto it = std::find_if(m_recognizers.begin(), m_recognizers.end(), [&](auto& r) { return r.get() == recognizer; });
    if (it == m_recognizers.end())
        return;
    (*it)->m_view = nullptr;
    m_recognizers.erase(it);
}

void View::setNeedsDisplay()
{
    m_needsDisplay = true;
    setNeedsPaint();
}

void View::setNeedsPaint()
{
    Window::setNeedsPaint();
}

void View::sizeToFit()
{
    Size size = sizeThatFits(m_bounds.size);
    Rect f = frame();
    setFrame({ f.x(), f.y(), size.width, size.height });
}

bool View::isKeptFromInput()
{
    Window* window = Window::keyWindow();
    return window && window->keepsInputFrom(*this);
}

Responder* View::nextResponder() const
{
    if (m_viewController)
        return m_viewController;
    return m_superview;
}

View::PresentationValues View::presentationValues() const
{
    PresentationValues values { m_center, m_bounds.size, m_transform, m_alpha, m_backgroundColor };
    if (m_presentation)
        m_presentation->applyTo(values);
    for (auto& run : m_keyedAnimations)
        run->applyTo(values);
    return values;
}

void View::render(GraphicsContext& context)
{
    PresentationValues values = presentationValues();
    if (m_hidden || values.alpha <= 0.001)
        return;
    context.save();
    context.translate(values.center.x, values.center.y);
    context.concat(values.transform);
    context.translate(-values.size.width / 2, -values.size.height / 2);
    context.translate(-m_bounds.x(), -m_bounds.y());
    if (!(values.transform == m_transform)) {
        // While an animation slides the view it moves on whole pixels, so that its drawings and
        // pictures are copied as they are at each frame instead of resampled into new memory.
        // At rest, where the transform is the view's own, nothing moves.
        cairo_matrix_t ctm;
        cairo_get_matrix(context.cairo(), &ctm);
        if (ctm.xy == 0 && ctm.yx == 0) {
            ctm.x0 = std::round(ctm.x0);
            ctm.y0 = std::round(ctm.y0);
            cairo_set_matrix(context.cairo(), &ctm);
        }
    }
    bool group = values.alpha < 1;
    if (group)
        cairo_push_group(context.cairo());
    if (m_transition)
        m_transition->render(context, *this, values);
    else
        renderLayer(context, values);
    if (group) {
        cairo_pop_group_to_source(context.cairo());
        cairo_paint_with_alpha(context.cairo(), values.alpha);
    }
    context.restore();
}

void View::renderLayer(GraphicsContext& context, const PresentationValues& values)
{
    cairo_t* cr = context.cairo();
    const Rect box = inSight(context, { m_bounds.origin, values.size }, m_cornerRadius + m_borderWidth + 1);
    if (!values.backgroundColor.isClear()) {
        context.save();
        context.setFillColor(values.backgroundColor);
        context.beginPath();
        context.addRoundedRect(box, m_cornerRadius);
        context.fillPath();
        context.restore();
    }
    context.save();
    if (m_clipsToBounds) {
        context.beginPath();
        context.addRoundedRect(box, m_cornerRadius);
        cairo_clip(cr);
    }
    auto children = std::vector(m_subviews);
    // What lies wholly beneath an opaque child (a page slid in over a screen) cannot show: it is
    // neither drawn nor painted.
    auto first = children.end();
    double clipLeft, clipTop, clipRight, clipBottom;
    cairo_clip_extents(cr, &clipLeft, &clipTop, &clipRight, &clipBottom);
    const Rect clip { clipLeft, clipTop, clipRight - clipLeft, clipBottom - clipTop };
    auto covers = [&](const View& child) {
        if (child.m_hidden || child.m_transition || child.m_cornerRadius > 0)
            return false;
        PresentationValues presented = child.presentationValues();
        const AffineTransform& t = presented.transform;
        if (presented.alpha < 1 || presented.backgroundColor.a < 1 || t.a != 1 || t.b != 0 || t.c != 0 || t.d != 1)
            return false;
        return contains(
            { presented.center.x - presented.size.width / 2 + t.tx,
                presented.center.y - presented.size.height / 2 + t.ty, presented.size.width, presented.size.height },
            clip);
    };
    while (first != children.begin() && !covers(**(first - 1)))
        --first;
    if (first == children.begin())
        renderContents(context, values);
    else
        --first;
    for (auto it = first; it != children.end(); ++it)
        (*it)->render(context);
    context.restore();
    if (m_borderWidth > 0) {
        context.save();
        context.setStrokeColor(m_borderColor);
        context.setLineWidth(m_borderWidth);
        context.beginPath();
        // The border lies inside the bounds, as the platform draws it.
        context.addRoundedRect(
            box.insetBy(m_borderWidth / 2, m_borderWidth / 2), std::max(0.0, m_cornerRadius - m_borderWidth / 2));
        context.strokePath();
        context.restore();
    }
}

void View::renderContents(GraphicsContext& context, const PresentationValues& values)
{
    if (paintsPictureStraight(*this, context.cairo(), values)) {
        // Nothing is recorded: at a scale or place where the picture is resampled (a resized
        // window) the view must draw again.
        m_needsDisplay = true;
        m_contents.reset();
        context.save();
        context.clipToRect(m_bounds);
        drawRect(context, m_bounds);
        context.restore();
        return;
    }
    cairo_t* cr = context.cairo();
    // A view records what can show of it, not all of its bounds: a long page's drawing then costs
    // what the window shows of it. While its size animates the view stretches, and it records
    // all of it.
    bool stretched = values.size != m_bounds.size;
    Rect needed = m_bounds;
    if (!stretched) {
        double left, top, right, bottom;
        cairo_clip_extents(cr, &left, &top, &right, &bottom);
        Rect shown = Rect { left, top, right - left, bottom - top }.intersection(m_bounds);
        if (shown.isEmpty())
            return;
        // A point more, so that the pixels along the edge of what shows are whole in the recording.
        needed = shown.insetBy(-1, -1).intersection(m_bounds);
    }
    Recorded* recorded = m_contents ? recordedOf(m_contents.get()) : nullptr;
    const auto [scaleX, scaleY] = scaleOf(cr);
    if (m_needsDisplay || !recorded || recorded->generation != shownTextGeneration()
        || !contains(recorded->part, needed) || recorded->scaleX != scaleX || recorded->scaleY != scaleY) {
        m_needsDisplay = false;
        m_contents.reset();
        auto made = std::make_unique<Recorded>();
        made->part = partToKeep(m_bounds, needed);
        // Texts pass the shown-text filter as they are recorded: a recording of an older filter
        // generation is drawn again.
        made->generation = shownTextGeneration();
        made->scaleX = scaleX;
        made->scaleY = scaleY;
        // On a whole pixel, so that what is drawn keeps its place on the pixel grid.
        made->origin = { std::floor(made->part.x() * scaleX) / scaleX, std::floor(made->part.y() * scaleY) / scaleY };
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        // Recorded in the pixels it is painted at: cairo keeps a recording's shapes in fixed point
        // and replays them scaled by a factor rounded to 1/256, which at a scale such as 1.7 would
        // move a box far down a long view (a text's selection) away from its glyphs, which are
        // placed exactly.
        cairo_surface_set_device_scale(recording, scaleX, scaleY);
        {
            cairo_t* drawingCairo = cairo_create(recording);
            GraphicsContext drawing(drawingCairo);
            cairo_destroy(drawingCairo);
            drawing.translate(-made->origin.x, -made->origin.y);
            drawing.clipToRect(made->part);
            drawRect(drawing, m_bounds);
        }
        if (cairo_surface_set_user_data(
                recording, &kRecordedKey, made.get(), [](void* kept) { delete static_cast<Recorded*>(kept); })
            != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(recording);
            return;
        }
        recorded = made.release();
        m_contents = std::shared_ptr<cairo_surface_t>(recording, cairo_surface_destroy);
    }
    if (recorded->blank)
        return;
    cairo_save(cr);
    const Rect presented = inSight(context, { m_bounds.origin, values.size }, 1);
    cairo_rectangle(cr, presented.x(), presented.y(), presented.width(), presented.height());
    cairo_clip(cr);
    if (!stretched && paintRaster(cr, m_contents.get(), *recorded, m_bounds)) {
        cairo_restore(cr);
        return;
    }
    if (stretched && m_bounds.width() > 0 && m_bounds.height() > 0) {
        // During a size animation the content stretches, as the platform's layers do.
        cairo_translate(cr, m_bounds.x(), m_bounds.y());
        cairo_scale(cr, values.size.width / m_bounds.width(), values.size.height / m_bounds.height());
        cairo_translate(cr, -m_bounds.x(), -m_bounds.y());
    }
    cairo_set_source_surface(cr, m_contents.get(), recorded->origin.x, recorded->origin.y);
    cairo_paint(cr);
    cairo_restore(cr);
}

Image View::snapshot(double scale)
{
    if (scale <= 0)
        scale = Window::screenScale();
    PresentationValues values = presentationValues();
    return Image::render(m_bounds.size, scale, [&](GraphicsContext& context) {
        context.translate(-m_bounds.x(), -m_bounds.y());
        values.alpha = 1;
        if (m_transition)
            m_transition->render(context, *this, values);
        else
            renderLayer(context, values);
    });
}

std::string View::quoted(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + '"';
}

std::string View::dump() const
{
    std::string out;
    dumpInto(out, 0);
    return out;
}

void View::dumpInto(std::string& out, int depth) const
{
    out.append(std::size_t(depth) * 2, ' ');
    out += className();
    if (!m_name.empty())
        out += " " + quoted(m_name);
    if (m_tag != 0)
        out += " tag=" + std::to_string(m_tag);
    out += " " + toString(frame());
    if (m_hidden)
        out += " hidden";
    if (m_alpha < 1) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, " alpha=%.2g", m_alpha);
        out += buffer;
    }
    if (!m_transform.isIdentity())
        out += " transformed";
    if (!m_backgroundColor.isClear())
        out += " bg=" + m_backgroundColor.hex();
    std::string details = dumpDetails();
    if (!details.empty())
        out += " " + details;
    out += "\n";
    for (auto& child : m_subviews)
        child->dumpInto(out, depth + 1);
}

} // namespace qk
