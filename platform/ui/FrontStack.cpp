#include "platform/ui/FrontStack.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace qk {

namespace {

// Not hidden, nor inside a hidden or faded-out view.
bool inSight(const View& view)
{
    for (const View* v = &view; v; v = v->superview())
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
    return true;
}

// Whether `view` is `front` or one of its parts, or lies inside one.
bool holds(const View& front, const View& view)
{
    if (view.isDescendantOf(&front))
        return true;
    const InFront* role = front.frontRole();
    for (const auto& part : role ? role->parts : std::vector<std::weak_ptr<View>> {})
        if (auto held = part.lock(); held && view.isDescendantOf(held.get()))
            return true;
    return false;
}

// Where `view` is drawn: the place of each view on the way down from the window among its
// siblings. One drawn later has the greater place, a view's own subviews after itself.
std::vector<std::size_t> placeInDrawing(const View& view)
{
    std::vector<std::size_t> place;
    for (const View* v = &view; const View* parent = v->superview(); v = parent) {
        const auto& siblings = parent->subviews();
        auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& each) { return each.get() == v; });
        place.push_back(std::size_t(at - siblings.begin()));
    }
    std::reverse(place.begin(), place.end());
    return place;
}

// Whether a page (a view controller's view, itself standing in front of nothing) is drawn over the
// middle of `front`: one shown above it among the views it lies in.
bool coveredByPage(const View& front)
{
    Point centre = front.convertPointTo(front.bounds().center(), nullptr);
    for (const View* v = &front; const View* parent = v->superview(); v = parent) {
        const auto& siblings = parent->subviews();
        auto at = std::find_if(siblings.begin(), siblings.end(), [&](const auto& each) { return each.get() == v; });
        for (auto later = at == siblings.end() ? at : std::next(at); later != siblings.end(); ++later) {
            const View& over = **later;
            if (over.viewController() && !over.frontRole() && inSight(over)
                && over.convertRectTo(over.bounds(), nullptr).contains(centre))
                return true;
        }
    }
    return false;
}

} // namespace

FrontLayer layerOf(FrontKind kind)
{
    switch (kind) {
    case FrontKind::Alert:
    case FrontKind::Notice:
    case FrontKind::Lock:
        return FrontLayer::Messages;
    case FrontKind::Question:
        return FrontLayer::Question;
    case FrontKind::Choices:
    case FrontKind::PopUp:
    case FrontKind::SystemSheet:
        break;
    }
    return FrontLayer::Pages;
}

void standInFront(View& view, InFront role)
{
    view.m_frontRole = std::make_unique<InFront>(std::move(role));
    if (Window* window = view.window())
        window->fronts().shown(view);
}

void FrontStack::shown(View& view)
{
    if (view.window() != &m_window || view.isHidden() || !view.frontRole())
        return;
    bool isNew
        = std::none_of(m_fronts.begin(), m_fronts.end(), [&](auto& entry) { return entry.lock().get() == &view; });
    if (isNew)
        m_fronts.push_back(view.weak_from_this());
    // Its kind may have changed its layer.
    m_window.keepFrontsInOrder();
    Window::setNeedsPaint();
    if (isNew && view.frontRole()->kind == FrontKind::Lock)
        m_window.lockChanged();
}

void FrontStack::hidden(View& view)
{
    if (view.frontRole() && left(view))
        m_window.lockChanged();
}

bool FrontStack::left(View& view)
{
    bool lockLeft = false;
    std::erase_if(m_fronts, [&](const auto& entry) {
        auto front = entry.lock();
        if (front && !front->isDescendantOf(&view))
            return false;
        lockLeft = lockLeft || (front && front->frontRole()->kind == FrontKind::Lock);
        return true;
    });
    return lockLeft;
}

void FrontStack::reorder()
{
    std::vector<std::pair<std::vector<std::size_t>, std::weak_ptr<View>>> placed;
    for (const auto& entry : m_fronts)
        if (auto front = entry.lock(); front && front->window() == &m_window)
            placed.emplace_back(placeInDrawing(*front), entry);
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_fronts.clear();
    for (auto& [place, entry] : placed)
        m_fronts.push_back(std::move(entry));
}

std::vector<View*> FrontStack::drawn() const
{
    std::vector<View*> fronts;
    for (auto it = m_fronts.rbegin(); it != m_fronts.rend(); ++it)
        if (auto front = it->lock(); front && front->window() == &m_window && inSight(*front))
            fronts.push_back(front.get());
    return fronts;
}

std::vector<View*> FrontStack::inputOrder() const
{
    auto fronts = drawn();
    std::erase_if(fronts, [](View* front) { return coveredByPage(*front); });
    return fronts;
}

View* FrontStack::top() const
{
    for (View* front : drawn())
        if (!coveredByPage(*front))
            return front;
    return nullptr;
}

View* FrontStack::holding(const View& view) const
{
    for (View* front : drawn())
        if (holds(*front, view))
            return front;
    return nullptr;
}

bool FrontStack::liesInFront(const View& view) const
{
    View* front = top();
    return front && holds(*front, view);
}

bool FrontStack::admits(const View& hit) const
{
    View* front = top();
    return !front || holds(*front, hit) || placeInDrawing(*front) < placeInDrawing(hit);
}

View* FrontStack::lock() const
{
    for (View* front : drawn())
        if (front->frontRole()->kind == FrontKind::Lock)
            return front;
    return nullptr;
}

} // namespace qk
