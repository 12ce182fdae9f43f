#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qk;

namespace {

Image solid(Color color, Size size = { 10, 10 })
{
    return Image::render(size, 1, [&](GraphicsContext& context) {
        context.setFillColor(color);
        context.fillRect({ { 0, 0 }, size });
    });
}

} // namespace

TEST(Label, SizesToItsTextOnOneOrManyLines)
{
    Label label(Rect { 0, 0, 100, 10 });
    label.setFont(Font::systemFont(16));
    label.setText("农历庚子年四月初一");
    label.sizeToFit();
    Size one = label.frame().size;
    EXPECT_NEAR(one.width, 9 * 16, 2);
    label.setFrame({ 0, 0, 50, 10 });
    label.setNumberOfLines(0);
    label.sizeToFit();
    EXPECT_LE(label.frame().width(), 50);
    EXPECT_GE(label.frame().height(), 3 * one.height - 3); // three characters a line
    label.setText("");
    label.sizeToFit();
    EXPECT_EQ(label.frame().size, (Size { 0, 0 }));
}

TEST(Label, DrawsItsTextCentredVertically)
{
    Window window({ 0, 0, 100, 60 });
    auto label = std::make_shared<Label>(Rect { 0, 0, 100, 60 });
    label->setText("一");
    label->setFont(Font::systemFont(20));
    label->setTextColor(Color::red());
    label->setTextAlignment(TextAlignment::Center);
    window.addSubview(label);
    Image image = window.paint(1);
    int top = -1, bottom = -1, left = 1000, right = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            if (image.pixel(x, y).r > 0.5) {
                top = top < 0 ? y : top;
                bottom = y;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(top, 0);
    EXPECT_NEAR((top + bottom) / 2.0, 30, 4);
    EXPECT_NEAR((left + right) / 2.0, 50, 2);
}

TEST(Button, FallsBackToTheNormalLookPerState)
{
    Button button(Rect { 0, 0, 44, 44 });
    Image normal = solid(Color::red()), selected = solid(Color::blue());
    button.setTitle("今天");
    button.setTitle("已选", Selected);
    button.setImage(normal);
    button.setImage(selected, Selected);
    button.setTitleColor(Color::black());
    struct Case {
        unsigned state;
        const char* title;
        bool selectedImage;
    } cases[] = {
        { Normal, "今天", false },
        { Highlighted, "今天", false },
        { Disabled, "今天", false },
        { Selected, "已选", true },
        { Selected | Highlighted, "已选", true },
    };
    for (auto& c : cases) {
        EXPECT_EQ(button.title(c.state), c.title) << c.state;
        EXPECT_EQ(button.image(c.state).surface(), (c.selectedImage ? selected : normal).surface()) << c.state;
        EXPECT_EQ(button.titleColor(c.state), Color::black()) << c.state;
    }
    button.setSelected(true);
    EXPECT_EQ(button.currentTitle(), "已选");
}

TEST(ImageView, PlacesThePictureByContentMode)
{
    ImageView view(Rect { 0, 0, 100, 50 });
    Size picture { 20, 20 };
    struct Case {
        ContentMode mode;
        Rect expected;
    } cases[] = {
        { ContentMode::ScaleToFill, { 0, 0, 100, 50 } },
        { ContentMode::AspectFit, { 25, 0, 50, 50 } },
        { ContentMode::AspectFill, { 0, -25, 100, 100 } },
        { ContentMode::Center, { 40, 15, 20, 20 } },
        { ContentMode::TopLeft, { 0, 0, 20, 20 } },
        { ContentMode::BottomRight, { 80, 30, 20, 20 } },
        { ContentMode::Top, { 40, 0, 20, 20 } },
    };
    for (auto& c : cases) {
        view.setContentMode(c.mode);
        EXPECT_EQ(view.imageRect(picture), c.expected) << int(c.mode);
    }
}

// A bundle picture decoded before shows at once; one never decoded is decoded on the worker pool,
// the view showing what it showed until the pool is done. A picture set while the decode runs
// wins over it, and a name with no picture empties the view.
TEST(ImageView, ANamedPictureNeverDecodedShowsOnceThePoolDecodedIt)
{
    qk::testing::VirtualClockGuard clock;
    SandboxGuard sandbox;
    for (auto [name, colour] : { std::pair { "red", Color::red() }, std::pair { "blue", Color::blue() } })
        std::ofstream(std::filesystem::path(sandbox.bundle()) / (std::string(name) + ".png"), std::ios::binary)
            << solid(colour).encodePNG();
    auto view = std::make_shared<ImageView>(Rect { 0, 0, 10, 10 });
    const Image green = solid(Color::green());
    auto shown = [&] { return view->image() ? view->image().pixel(1, 1) : Color::clear(); };

    view->setImage(green);
    view->setImageNamed("red");
    EXPECT_EQ(shown(), Color::green());
    clock.advance(0);
    EXPECT_EQ(shown(), Color::red());

    view->setImage(green);
    view->setImageNamed("red"); // decoded now
    EXPECT_EQ(shown(), Color::red());

    view->setImageNamed("blue");
    view->setImage(green);
    clock.advance(0);
    EXPECT_EQ(shown(), Color::green());

    view->setImageNamed("red");
    view->setImageNamed("missing");
    clock.advance(0);
    EXPECT_FALSE(view->image());
}

TEST(ImageView, PlaysFramesOnTheClockAndStopsAfterItsRounds)
{
    qk::testing::VirtualClockGuard clock;
    Window window({ 0, 0, 10, 10 });
    auto view = std::make_shared<ImageView>(Rect { 0, 0, 10, 10 });
    window.addSubview(view);
    view->setAnimationImages({ solid(Color::red()), solid(Color::green()), solid(Color::blue()) });
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    view->startAnimating();
    std::vector<Color> seen;
    for (int i = 0; i < 6; ++i) {
        seen.push_back(window.paint(1).pixel(5, 5));
        clock.advance(0.1);
    }
    EXPECT_EQ(seen,
        (std::vector { Color::red(), Color::green(), Color::blue(), Color::red(), Color::green(), Color::blue() }));
    clock.advance(0.1);
    EXPECT_FALSE(view->isAnimating());
}
