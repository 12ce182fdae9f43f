#pragma once

#include "platform/graphics/Color.h"
#include "platform/graphics/Forward.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Forward.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace qk {

struct Presentation;
struct TransitionRun;
struct KeyedAnimationRun;

enum class Animated { No, Yes };

// Points the content moves for one step of a mouse wheel.
inline constexpr double wheelStep = 40;

// A rectangle of the screen that draws itself and holds subviews. Frames are in the superview's
// coordinates; bounds are the view's own. A view owns its subviews; its superview pointer is
// non-owning and cleared on removal.
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame is derived from centre, bounds size and transform; with a transform
    // other than the identity it is the box around the turned rectangle.
    Rect frame() const;
    void setFrame(const Rect& frame);
    Rect bounds() const { return m_bounds; }
    void setBounds(const Rect& bounds);
    Point center() const { return m_center; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return m_transform; }
    void setTransform(const AffineTransform& transform);

    // Appearance.
    bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden);
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    const Color& backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const Color& color);
    bool clipsToBounds() const { return m_clipsToBounds; }
    void setClipsToBounds(bool clips);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius);
    double borderWidth() const { return m_borderWidth; }
    void setBorderWidth(double width);
    const Color& borderColor() const { return m_borderColor; }
    void setBorderColor(const Color& color);
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }

    // Identity.
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // A name for tests and the view-tree dump; the screens give their interactive views one.
    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    // This view or the first descendant (depth first, in subview order) with the tag or name.
    View* viewWithTag(int tag);
    View* viewNamed(std::string_view name);

    // The tree.
    View* superview() const { return m_superview; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    void addSubview(std::shared_ptr<View> view);
    // Makes a child of type T from `arguments`, adds it on top and returns it.
    template <typename T, typename... Arguments> std::shared_ptr<T> add(Arguments&&... arguments)
    {
        auto child = std::make_shared<T>(std::forward<Arguments>(arguments)...);
        addSubview(child);
        return child;
    }
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    bool isDescendantOf(const View* view) const;
    Window* window() const;
    // The controller whose view this is, if any.
    ViewController* viewController() const { return m_viewController; }

    // Coordinates.
    Point convertPointTo(Point point, const View* view) const; // null: window coordinates
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    // The deepest visible, interactive view under `point` (in this view's coordinates).
    virtual View* hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // The mouse wheel over this view, in points the content moves up (negative: down) and left;
    // true when this view acted on it, else it goes on to the superview.
    virtual bool scrollWheel(Point delta) { return false; }

    // Gestures.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_recognizers; }

    // Drawing. setNeedsDisplay() asks for drawRect() at the next paint; nothing is drawn before.
    void setNeedsDisplay();
    bool needsDisplay() const { return m_needsDisplay; }
    virtual Size sizeThatFits(Size size) const { return bounds().size; }
    void sizeToFit();
    // Renders this view and its subtree, as the screen shows it now, into a picture of the
    // bounds' size at `scale` (0: the screen's scale).
    Image snapshot(double scale = 0);
    // Draws this view and its subtree into `context`, whose origin is the superview's.
    void render(GraphicsContext& context);

    // One line per view, indented by depth: class, name, tag, frame and what the view shows.
    std::string dump() const;
    virtual std::string className() const { return "View"; }
    // A view that stays above its siblings added after it (an alert over the pages presented
    // while it is up).
    virtual bool keepsInFront() const { return false; }
    // Among the views that keep in front, lower layers stay under higher ones: messages (alerts,
    // banners) over a cover that hides the pages.
    enum class FrontLayer { Cover, Message };
    virtual FrontLayer frontLayer() const { return FrontLayer::Message; }

    // Animation queries for the platform's animator.
    struct PresentationValues {
        Point center;
        Size size;
        AffineTransform transform;
        double alpha = 1;
        Color backgroundColor;
    };
    PresentationValues presentationValues() const;

    Responder* nextResponder() const override;

protected:
    bool isKeptFromInput() override;
    // Custom drawing in bounds coordinates, clipped to the bounds.
    virtual void drawRect(GraphicsContext& context, const Rect& rect) { }
    // What the dump shows of this view beyond its frame: a label's text, an image's size.
    virtual std::string dumpDetails() const { return {}; }
    // A text of the dump, in double quotes with a backslash before each quote and backslash and
    // a line break written \n: a text of many lines stays one value on its view's one line.
    static std::string quoted(std::string_view text);
    virtual void didMoveToSuperview() { }
    virtual void didMoveToWindow() { }
    // A subview has left this view by removeFromSuperview().
    virtual void didRemoveSubview(View& subview) { }
    virtual void boundsSizeDidChange() { }
    // Marks the screen for a paint without asking this view to draw again.
    void setNeedsPaint();

private:
    friend class ViewController;
    friend class Animator;
    friend class Window;
    friend struct TransitionRun;
    friend void removeAllAnimations(View& view);
    friend bool hasAnimation(const View& view, const std::string& key);

    void attach(std::shared_ptr<View> view, std::size_t index);
    void detachChild(const View* view);
    // Subviews that keep in front go back above the others, by layer, in their own order within one.
    void raiseFrontViews();
    void notifyMovedToWindow();
    // Tells the controllers of this subtree whose views were added as plain subviews whether
    // they can now be seen, so they hear appear and disappear calls like a pushed screen.
    void notifyVisibilityChanged();
    bool isShownInWindow() const;
    void renderContents(GraphicsContext& context, const PresentationValues& values);
    void renderLayer(GraphicsContext& context, const PresentationValues& values);
    void dumpInto(std::string& out, int depth) const;
    AffineTransform toSuperview() const; // model values

    Point m_center;
    Rect m_bounds;
    AffineTransform m_transform;
    bool m_hidden = false;
    double m_alpha = 1;
    Color m_backgroundColor = Color::clear();
    bool m_clipsToBounds = false;
    double m_cornerRadius = 0;
    double m_borderWidth = 0;
    Color m_borderColor = Color::black();
    bool m_userInteractionEnabled = true;
    int m_tag = 0;
    std::string m_name;

    View* m_superview = nullptr;
    ViewController* m_viewController = nullptr;
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_recognizers;

    bool m_needsDisplay = true;
    std::shared_ptr<cairo_surface_t> m_contents; // recorded drawRect output; null when it drew nothing

    std::unique_ptr<Presentation> m_presentation;
    std::shared_ptr<TransitionRun> m_transition;
    std::vector<std::shared_ptr<KeyedAnimationRun>> m_keyedAnimations;
};

} // namespace qk
