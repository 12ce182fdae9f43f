#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/Responder.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {

enum class StatusBarStyle { Default, LightContent, BlackTranslucent, BlackOpaque };

// Manages one screen's view: builds it on first use, and hears when it appears and disappears.
class ViewController : public Responder, public std::enable_shared_from_this<ViewController> {
public:
    ViewController();
    ~ViewController() override;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    // The view, built by loadView() and followed by viewDidLoad() on first use.
    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::shared_ptr<View> view);

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    NavigationController* navigationController() const;
    ViewController* parentViewController() const { return m_parent; }
    ViewController* presentedViewController() const { return m_presented.get(); }
    ViewController* presentingViewController() const { return m_presenting; }

    // Modal screens slide up from the bottom over the whole window and down again.
    void presentViewController(
        std::shared_ptr<ViewController> controller, Animated animated, std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, itself.
    void dismissViewController(Animated animated, std::function<void()> completion = {});

    // The user asks the program to end (Application::requestEnd). A page holding input that the
    // end would drop asks first, as its own way back does, and returns true; it calls `end` once
    // the user lets the input go, and never when they keep it.
    virtual bool askBeforeEnding(std::function<void()> end) { return false; }

    virtual StatusBarStyle preferredStatusBarStyle() const { return StatusBarStyle::Default; }
    virtual bool prefersStatusBarHidden() const { return false; }

    // Appearance calls in pairs: will…, then did… once any animation is over. Containers pass
    // them on to the child whose view they show.
    void beginAppearanceTransition(bool appearing, Animated animated);
    void endAppearanceTransition();

    Responder* nextResponder() const override;

    // This controller through an interface it implements, held weakly: the delegate of an alert or
    // a sheet, which must not call a page that has gone. Empty while no shared_ptr owns it.
    template <typename Interface> std::weak_ptr<Interface> weakAs()
    {
        return std::dynamic_pointer_cast<Interface>(weak_from_this().lock());
    }

protected:
    virtual void loadView();
    virtual void viewDidLoad() { }
    virtual void viewWillAppear(Animated animated) { }
    virtual void viewDidAppear(Animated animated) { }
    virtual void viewWillDisappear(Animated animated) { }
    virtual void viewDidDisappear(Animated animated) { }
    // The child that hears this container's appearance calls.
    virtual ViewController* appearanceChild() const { return nullptr; }

    void setParent(ViewController* parent) { m_parent = parent; }

private:
    friend class NavigationController;
    friend class View;

    // A screen whose view another screen added as a plain subview (no container, no
    // presentation) appears when its view can be seen and disappears when it is hidden or leaves.
    void viewTreeVisibilityChanged(bool shown);

    std::shared_ptr<View> m_view;
    std::string m_title;
    ViewController* m_parent = nullptr;
    std::shared_ptr<ViewController> m_presented;
    ViewController* m_presenting = nullptr;
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };
    Appearance m_appearance = Appearance::Disappeared;
    Animated m_appearanceAnimated = Animated::No;
    bool m_appearsWithViewTree = false;
};

} // namespace qk
