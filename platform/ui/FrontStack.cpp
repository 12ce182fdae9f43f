#include "platform/ui/FrontStack.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <map>

namespace qk {

namespace {

struct Role {
    std::weak_ptr<View> view;
    InFront role;
};

// Few views stand in front at once; those that have gone are dropped at the next declaration.
std::vector<Role> s_roles;
std::map<const Window*, std::vector<std::weak_ptr<View>>> s_stacks;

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
    const InFront* role = FrontStack::roleOf(front);
    for (const auto& part : role ? role->parts : std::vector<std::weak_ptr<View>> {})
        if (auto held = part.lock(); held && view.isDescendantOf(held.get()))
            return true;
    return false;
}

// Whether `a` is drawn over `b`, neither lying in the other.
bool drawnOver(const View& a, const View& b)
{
    auto chain = [](const View& view) {
        std::vector<const View*> links;
        for (const View* v = &view; v; v = v->superview())
            links.push_back(v);
        std::reverse(links.begin(), links.end());
        return links;
    };
    auto above = chain(a), below = chain(b);
    std::size_t shared = 0;
    while (shared < above.size() && shared < below.size() && above[shared] == below[shared])
        ++shared;
    if (shared == 0 || shared == above.size() || shared == below.size())
        return false;
    const auto& siblings = above[shared - 1]->subviews();
    auto at = [&](const View* child) {
        return std::find_if(siblings.begin(), siblings.end(), [&](auto& each) { return each.get() == child; });
    };
    return at(above[shared]) > at(below[shared]);
}

// The fronts of the window's stack in sight, the top first.
template <typename Accepts> View* findOnStack(const Window& window, const Accepts& accepts)
{
    auto stack = s_stacks.find(&window);
    if (stack == s_stacks.end())
        return nullptr;
    for (auto it = stack->second.rbegin(); it != stack->second.rend(); ++it)
        if (auto front = it->lock(); front && front->window() == &window && inSight(*front) && accepts(*front))
            return front.get();
    return nullptr;
}

} // namespace

void standInFront(View& view, InFront role)
{
    std::erase_if(s_roles, [&](const Role& each) {
        auto held = each.view.lock();
        return !held || held.get() == &view;
    });
    s_roles.push_back({ view.weak_from_this(), std::move(role) });
    FrontStack::shown(view);
}

const InFront* FrontStack::roleOf(const View& view)
{
    for (const auto& each : s_roles)
        if (each.view.lock().get() == &view)
            return &each.role;
    return nullptr;
}

void FrontStack::shown(View& view)
{
    Window* window = view.window();
    if (!window || view.isHidden() || !roleOf(view))
        return;
    auto& stack = s_stacks[window];
    std::erase_if(stack, [&](const auto& entry) { return entry.expired() || entry.lock().get() == &view; });
    auto at = stack.end();
    while (at != stack.begin() && drawnOver(*std::prev(at)->lock(), view))
        --at;
    stack.insert(at, view.weak_from_this());
    Window::setNeedsPaint();
}

void FrontStack::hidden(View& view)
{
    if (Window* window = view.window(); window && roleOf(view))
        left(*window, view);
}

void FrontStack::left(const Window& window, View& view)
{
    auto stack = s_stacks.find(&window);
    if (stack == s_stacks.end())
        return;
    std::erase_if(stack->second, [&](const auto& entry) {
        auto front = entry.lock();
        return !front || front->isDescendantOf(&view);
    });
}

void FrontStack::forget(const Window& window)
{
    s_stacks.erase(&window);
}

View* FrontStack::top(const Window& window)
{
    return findOnStack(window, [](View&) { return true; });
}

View* FrontStack::holding(const Window& window, const View& view)
{
    return findOnStack(window, [&](View& front) { return holds(front, view); });
}

bool FrontStack::liesInFront(const Window& window, const View& view)
{
    View* front = top(window);
    return front && holds(*front, view);
}

bool FrontStack::admits(const Window& window, const View& hit)
{
    View* front = top(window);
    return !front || holds(*front, hit) || drawnOver(hit, *front);
}

View* FrontStack::lock(const Window& window)
{
    return findOnStack(window, [](View& front) { return roleOf(front)->kind == FrontKind::Lock; });
}

} // namespace qk
