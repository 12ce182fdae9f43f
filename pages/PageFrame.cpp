#include "pages/PageFrame.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

std::shared_ptr<qk::Button> barButton(PageFrame& frame, PageFrame::BarButton button)
{
    auto made = frame.addButton(*frame.view, button.action, button.frame, std::move(button.pressed));
    if (button.picture)
        made->setImage(qk::Image::named(button.picture));
    else
        made->setTitle(button.title, qk::Normal);
    return made;
}

const qk::Color kRedBar { 0.72, 0.09, 0.09, 0.92 };

ViewKit::TextStyle titleText()
{
    return { qk::Font::boldSystemFont(18), qk::Color::white(), qk::TextAlignment::Center };
}

PageFrame buildWithRedBar(PageFrame::Options options, qk::Owner owner)
{
    PageFrame frame;
    frame.owner = owner;
    qk::Rect screen = qk::Screen::main().bounds();
    frame.view = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 480 });
    frame.view->setName(options.viewName);
    frame.view->setBackgroundColor(qk::Color::white());
    frame.imageView = frame.addPicture("imageView", screen);
    frame.imageView->setImage(options.background ? *options.background : QKGlobal::setBackGroundImageView());
    std::function<void()> back = options.back ? options.back->pressed : std::function<void()>([] {});
    auto bar = PageFrame::redBar(options.back ? options.back->action : "back", std::move(owner), std::move(back));
    frame.headView = bar.view;
    frame.backButton = bar.back;
    frame.headView->setFrame({ 0, 0, screen.width(), 64 });
    frame.view->addSubview(frame.headView);
    frame.statusLabel = frame.view->add<qk::Label>(qk::Rect { 0, 0, 320, 20 });
    frame.statusLabel->setName("statusLabel");
    if (!options.title.empty())
        frame.setTitle(options.title);
    return frame;
}

} // namespace

PageFrame::RedBar PageFrame::redBar(const std::string& backName, qk::Owner owner, std::function<void()> back)
{
    RedBar bar;
    bar.view = std::make_shared<qk::View>(qk::Rect { 0, 0, 320, 58 });
    bar.view->setName("headView");
    bar.view->setBackgroundColor(kRedBar);
    bar.back = ViewKit::button(*bar.view, backName, { 5, 24, 50, 30 }, "返回",
        { qk::Font::systemFont(16), qk::Color::white() }, std::move(owner), std::move(back));
    bar.back->markAsWayBack();
    return bar;
}

void PageFrame::setTitle(const std::string& title)
{
    if (!headView) {
        titleLabel->setText(title);
        return;
    }
    double W = headView->bounds().width();
    titleLabel = ViewKit::label(*headView, "titleLabel", { (W - 200) / 2, 24, 200, 32 }, titleText());
    titleLabel->setText(title);
}

PageFrame PageFrame::build(Options options, qk::Owner owner)
{
    if (options.bar == Bar::Red)
        return buildWithRedBar(std::move(options), std::move(owner));
    PageFrame frame;
    frame.owner = std::move(owner);
    qk::Rect bounds = qk::Screen::main().bounds();
    frame.view = std::make_shared<qk::View>(bounds);
    frame.view->setName(options.viewName);
    frame.view->setClipsToBounds(true);
    if (options.pane)
        frame.view->setBackgroundColor(qk::Color::white());

    frame.imageView = frame.addPicture("imageView", bounds);
    frame.imageView->setContentMode(qk::ContentMode::AspectFill);
    frame.imageView->setImage(options.background ? *options.background : QKGlobal::setBackGroundImageView());

    if (options.pane) {
        frame.imagesxMiddle = frame.addPicture("imagesxMiddle",
            { 0, options.barHeight, bounds.width(), bounds.height() - options.barHeight - kBottomMargin });
        frame.imagesxMiddle->setBackgroundColor(qk::Color { 1, 1, 1, 0.85 });
    }
    frame.imagesxTop = frame.addPicture("imagesxTop", { 0, 0, bounds.width(), options.barHeight }, "sx_top.png");

    frame.titleLabel = ViewKit::label(
        *frame.view, "titleLabel", { 60, options.titleTop, bounds.width() - 120, options.titleHeight }, titleText());
    frame.titleLabel->setText(options.title);

    if (options.back) {
        auto back = options.back->pressed;
        frame.backButton = barButton(frame, std::move(*options.back));
        frame.backButton->markAsWayBack();
        if (options.swipeBack)
            addSwipeBack(*frame.view, frame.owner, std::move(back));
    }
    if (options.right)
        frame.rightButton = barButton(frame, std::move(*options.right));
    return frame;
}

std::shared_ptr<qk::Button> PageFrame::addBarButton(
    const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed)
{
    return barButton(*this, { action, title, frame, std::move(pressed) });
}

std::shared_ptr<qk::Button> PageFrame::addBackBarButton(
    const std::string& action, const std::string& title, const qk::Rect& frame, std::function<void()> pressed)
{
    backButton = barButton(*this, { action, title, frame, std::move(pressed) });
    backButton->markAsWayBack();
    return backButton;
}

std::shared_ptr<qk::Button> PageFrame::addBackButton(const std::string& action, std::function<void()> pressed)
{
    backButton = barButton(*this, { action, "", { 4, 20, 44, 34 }, std::move(pressed), "taitou_left.png" });
    backButton->markAsWayBack();
    return backButton;
}

std::shared_ptr<qk::ImageView> PageFrame::addPicture(const std::string& name, const qk::Rect& frame, const char* image)
{
    return ViewKit::picture(*view, name, frame, image);
}

std::shared_ptr<qk::Button> PageFrame::addButton(
    qk::View& parent, const std::string& action, const qk::Rect& frame, std::function<void()> pressed)
{
    auto button = ViewKit::button(parent, action, frame, owner, std::move(pressed));
    button->setTitleColor(qk::Color::white(), qk::Normal);
    return button;
}

qk::Rect PageFrame::content() const
{
    qk::Rect bounds = view->bounds();
    return { 0, kBarHeight + 6, bounds.width(), bounds.height() - kBarHeight - 6 - kBottomMargin };
}

void PageFrame::revealOut(qk::View& pageView, std::function<void()> ended)
{
    Presentations::revealOut(pageView, pageView.superview(), QKGlobal::GetAnimationTime(), std::move(ended));
}

void PageFrame::close(qk::View& pageView)
{
    qk::View* page = &pageView;
    revealOut(pageView, [page] {
        // The opener keeps the page while its view is shown; it goes once the view is out.
        if (page->isHidden())
            page->removeFromSuperview();
    });
}

qk::NavigationController* PageFrame::navigationOf(qk::ViewController& page)
{
    if (auto* navigation = page.navigationController())
        return navigation;
    if (!page.isViewLoaded())
        return nullptr;
    for (auto* view = page.view()->superview(); view; view = view->superview()) {
        if (auto* owner = view->viewController()) {
            if (auto* navigation = dynamic_cast<qk::NavigationController*>(owner))
                return navigation;
            if (auto* navigation = owner->navigationController())
                return navigation;
        }
    }
    return nullptr;
}
