#include "platform/ui/ViewController.h"

#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace qk {

namespace {
constexpr double presentationDuration = 0.3;
}

ViewController::ViewController() = default;

ViewController::~ViewController()
{
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
}

const std::shared_ptr<View>& ViewController::view()
{
    if (!m_view) {
        loadView();
        if (!m_view)
            setView(std::make_shared<View>(Screen::main().bounds()));
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(std::shared_ptr<View> view)
{
    if (m_view && m_view->m_viewController == this)
        m_view->m_viewController = nullptr;
    m_view = std::move(view);
    if (m_view)
        m_view->m_viewController = this;
}

void ViewController::loadView()
{
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setBackgroundColor(Color::white());
    setView(view);
}

NavigationController* ViewController::navigationController() const
{
    for (ViewController* c = m_parent; c; c = c->m_parent)
        if (auto* navigation = dynamic_cast<NavigationController*>(c))
            return navigation;
    return nullptr;
}

Responder* ViewController::nextResponder() const
{
    if (m_view && m_view->superview())
        return m_view->superview();
    return nullptr;
}

void ViewController::beginAppearanceTransition(bool appearing, Animated animated)
{
    m_appearanceAnimated = animated;
    if (appearing && m_appearance != Appearance::Appeared && m_appearance != Appearance::Appearing) {
        view();
        m_appearance = Appearance::Appearing;
        viewWillAppear(animated);
    } else if (!appearing && m_appearance != Appearance::Disappeared && m_appearance != Appearance::Disappearing) {
        m_appearance = Appearance::Disappearing;
        viewWillDisappear(animated);
    } else {
        return;
    }
    if (ViewController* child = appearanceChild())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_appearanceAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_appearanceAnimated);
    } else {
        return;
    }
    if (ViewController* child = appearanceChild())
        child->endAppearanceTransition();
}

void ViewController::viewTreeVisibilityChanged(bool shown)
{
    if (shown) {
        // Containers, presentations and the window give their screens these calls themselves.
        bool managed = m_parent || m_presenting || !m_view || dynamic_cast<Window*>(m_view->superview());
        if (managed || m_appearance != Appearance::Disappeared)
            return;
        m_appearsWithViewTree = true;
        beginAppearanceTransition(true, Animated::No);
        endAppearanceTransition();
    } else if (m_appearsWithViewTree) {
        m_appearsWithViewTree = false;
        beginAppearanceTransition(false, Animated::No);
        endAppearanceTransition();
    }
}

void ViewController::presentViewController(
    std::shared_ptr<ViewController> controller, Animated animated, std::function<void()> completion)
{
    // The outermost container presents, as it owns the whole screen.
    ViewController* presenter = this;
    while (presenter->m_parent)
        presenter = presenter->m_parent;
    if (presenter->m_presented || !controller) // one at a time
        return;
    Window* window = presenter->view()->window();
    if (!window)
        window = Window::keyWindow();
    if (!window)
        return;
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    auto shown = controller->view();
    Rect screen = window->bounds();
    shown->setFrame(screen);
    presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    window->addSubview(shown);
    auto finish = [presenter = presenter->weak_from_this(), controller, completion](bool) {
        if (auto p = presenter.lock()) {
            // The covered screen leaves the window until the modal one goes.
            p->view()->removeFromSuperview();
            p->endAppearanceTransition();
        }
        controller->endAppearanceTransition();
        if (completion)
            completion();
    };
    if (animated == Animated::Yes) {
        shown->setTransform(AffineTransform::translation(0, screen.height()));
        animate(
            presentationDuration, [&] { shown->setTransform({}); }, finish);
    } else {
        finish(true);
    }
}

void ViewController::dismissViewController(Animated animated, std::function<void()> completion)
{
    ViewController* presenter = m_presented ? this : m_presenting;
    if (!presenter) {
        for (ViewController* c = m_parent; c && !presenter; c = c->m_parent)
            presenter = c->m_presenting;
    }
    if (!presenter || !presenter->m_presented)
        return;
    auto controller = presenter->m_presented;
    auto shown = controller->view();
    Window* window = shown->window();
    controller->beginAppearanceTransition(false, animated);
    presenter->beginAppearanceTransition(true, animated);
    if (window) {
        auto covered = presenter->view();
        covered->setFrame(window->bounds());
        window->insertSubviewBelow(covered, shown.get());
    }
    auto finish = [presenter = presenter->weak_from_this(), controller, completion](bool) {
        controller->view()->removeFromSuperview();
        controller->view()->setTransform({});
        controller->endAppearanceTransition();
        controller->m_presenting = nullptr;
        if (auto p = presenter.lock()) {
            p->m_presented.reset();
            p->endAppearanceTransition();
        }
        if (completion)
            completion();
    };
    if (animated == Animated::Yes && window) {
        double height = window->bounds().height();
        animate(
            presentationDuration, [&] { shown->setTransform(AffineTransform::translation(0, height)); }, finish);
    } else {
        finish(true);
    }
}

} // namespace qk
