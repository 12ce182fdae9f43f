#pragma once

// A small application that uses each part of the UI layer once: labels, buttons, a picture, a
// custom-drawn view, a swipe, a pushed screen and a slide-in page that removes itself.

#include "platform/device/SoundPlayer.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <memory>
#include <string>

namespace qk::demo {

class MonthGlyph : public View {
public:
    using View::View;
    std::string className() const override { return "MonthGlyph"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        context.setFillColor(Color::rgb255(244, 140, 70));
        context.fillEllipseInRect(rect.insetBy(4, 4));
        context.setStrokeColor(Color::white());
        context.setLineWidth(2);
        context.setLineCap(LineCap::Round);
        context.setLineDash(0, { 4, 4 });
        context.strokeLine({ rect.x() + 12, rect.midY() }, { rect.maxX() - 12, rect.midY() });
        context.setFillColor(Color::white());
        context.drawText("廿三", rect.insetBy(8, rect.height() / 2 - 16), Font::boldSystemFont(20), LineBreak::Clip,
            TextAlignment::Center);
    }
};

inline std::shared_ptr<Label> makeLabel(const char* name, Rect frame, std::string text, double size)
{
    auto label = std::make_shared<Label>(frame);
    label->setName(name);
    label->setText(std::move(text));
    label->setFont(Font::systemFont(size));
    return label;
}

inline std::shared_ptr<Button> makeButton(const char* name, Rect frame, std::string title)
{
    auto button = std::make_shared<Button>(frame);
    button->setName(name);
    button->setTitle(std::move(title));
    button->setTitleColor(Color::white());
    button->setTitleColor(Color::yellow(), Highlighted);
    button->setBackgroundColor(Color::fromHex("#3d3d3d").value());
    button->setCornerRadius(6);
    return button;
}

class SecondScreen : public ViewController {
protected:
    void viewDidLoad() override
    {
        double w = view()->bounds().width();
        view()->setBackgroundColor(Color::fromHex("#eaeaea").value());
        view()->addSubview(makeLabel("secondTitle", { 20, 80, w - 40, 30 }, "第二页", 22));
        auto back = makeButton("back", { 20, 140, 100, 44 }, "返回");
        back->addTarget(ControlEvent::TouchUpInside, Owner(weak_from_this()),
            [this](Control&) { navigationController()->popViewController(Animated::Yes); });
        back->markAsWayBack();
        view()->addSubview(back);
    }
};

class HomeScreen : public ViewController {
public:
    int taps = 0;
    int swipes = 0;

protected:
    void viewDidLoad() override
    {
        auto& root = view();
        double w = root->bounds().width(), h = root->bounds().height();
        root->setBackgroundColor(Color::white());
        auto title = makeLabel("title", { 20, 30, w - 40, 30 }, "二〇二〇年五月 农历四月", 20);
        title->setTextAlignment(TextAlignment::Center);
        root->addSubview(title);
        m_counter = makeLabel("counter", { 20, 70, w - 40, 24 }, "点了 0 次", 16);
        root->addSubview(m_counter);
        m_swipeLabel = makeLabel("swipes", { 20, 96, w - 40, 24 }, "滑了 0 次", 16);
        root->addSubview(m_swipeLabel);

        auto tapMe = makeButton("tapMe", { 20, 130, 120, 44 }, "点我");
        tapMe->addTarget(ControlEvent::TouchUpInside, Owner(weak_from_this()),
            [this](Control&) { m_counter->setText("点了 " + std::to_string(++taps) + " 次"); });
        root->addSubview(tapMe);
        auto push = makeButton("push", { w - 140, 130, 120, 44 }, "下一页");
        push->addTarget(ControlEvent::TouchUpInside, Owner(weak_from_this()), [this](Control&) {
            navigationController()->pushViewController(std::make_shared<SecondScreen>(), Animated::Yes);
        });
        root->addSubview(push);
        auto slide = makeButton("slide", { 20, 190, w - 40, 44 }, "滑入页");
        slide->addTarget(ControlEvent::TouchUpInside, Owner(weak_from_this()), [this](Control&) { openSlideIn(); });
        root->addSubview(slide);

        auto picture = std::make_shared<ImageView>(Rect { 20, 250, 120, 90 });
        picture->setName("picture");
        picture->setContentMode(ContentMode::AspectFit);
        picture->setImage(Image::render({ 40, 30 }, 2, [](GraphicsContext& context) {
            context.setFillColor(Color::rgb255(12, 122, 246));
            context.fillRect({ 0, 0, 40, 30 });
            context.setFillColor(Color::yellow());
            context.fillEllipseInRect({ 12, 7, 16, 16 });
        }));
        root->addSubview(picture);
        auto glyph = std::make_shared<MonthGlyph>(Rect { w - 120, 250, 100, 100 });
        glyph->setName("glyph");
        root->addSubview(glyph);
        auto footer = makeLabel("footer", { 20, h - 60, w - 40, 40 }, "宜：出行、嫁娶、祭祀、祈福、求嗣、开光", 14);
        footer->setNumberOfLines(0);
        footer->setTextColor(Color::rgb255(116, 120, 123));
        root->addSubview(footer);

        auto swipe = std::make_shared<SwipeGestureRecognizer>(Owner(weak_from_this()),
            [this](GestureRecognizer&) { m_swipeLabel->setText("滑了 " + std::to_string(++swipes) + " 次"); });
        swipe->setDirection(SwipeGestureRecognizer::Left);
        root->addGestureRecognizer(swipe);
    }

private:
    void openSlideIn()
    {
        auto& root = view();
        double w = root->bounds().width(), h = root->bounds().height();
        auto page = std::make_shared<View>(Rect { 0, 0, w, h });
        page->setName("slideIn");
        page->setBackgroundColor(Color::rgb255(252, 195, 195));
        page->addSubview(makeLabel("slideTitle", { 20, 80, w - 40, 30 }, "滑入的页面", 22));
        auto close = makeButton("close", { 20, 140, 100, 44 }, "关闭");
        View* raw = page.get();
        close->addTarget(ControlEvent::TouchUpInside, Owner(page), [raw, w](Control&) {
            animate(
                0.3, [&] { raw->setTransform(AffineTransform::translation(w, 0)); },
                [raw](bool) { raw->removeFromSuperview(); });
        });
        page->addSubview(close);
        root->addSubview(page);
        root->bringSubviewToFront(page.get());
        page->setTransform(AffineTransform::translation(w, 0));
        animate(0.3, [&] { page->setTransform({}); });
    }

    std::shared_ptr<Label> m_counter;
    std::shared_ptr<Label> m_swipeLabel;
};

class DemoDelegate : public ApplicationDelegate {
public:
    std::shared_ptr<HomeScreen> home;

    bool didFinishLaunching(Application& application) override
    {
        application.setStatusBarStyle(StatusBarStyle::LightContent);
        application.setApplicationIconBadgeNumber(0);
        window = std::make_shared<Window>(Screen::main().bounds());
        home = std::make_shared<HomeScreen>();
        auto navigation = std::make_shared<NavigationController>(home);
        navigation->setNavigationBarHidden(true);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        chime = SoundPlayer::withSound(chimeSound());
        chime->play();
        return true;
    }

    std::shared_ptr<SoundPlayer> chime;

private:
    // A second of a soft A, fading out.
    static SoundBuffer chimeSound()
    {
        SoundBuffer sound = SoundBuffer::silence(22050, 1, 22050);
        for (std::size_t i = 0; i < sound.samples.size(); ++i) {
            double t = double(i) / sound.sampleRate;
            sound.samples[i] = float(0.3 * (1 - t) * std::sin(2 * M_PI * 440 * t));
        }
        return sound;
    }
};

} // namespace qk::demo
