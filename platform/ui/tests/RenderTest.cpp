#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

using namespace qk;

namespace {

class CountingView : public View {
public:
    using View::View;
    int draws = 0;

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        ++draws;
        context.setFillColor(Color::blue());
        context.fillEllipseInRect(rect);
        // Drawing past the bounds is cut off, as a view's backing store would be.
        context.fillRect({ rect.maxX(), 0, 50, 50 });
    }
};

bool near(const Color& a, const Color& b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) + std::abs(a.a - b.a) < 0.1;
}

} // namespace

TEST(Render, CustomDrawingRunsOnlyWhenAskedAndIsCutAtTheBounds)
{
    Window window({ 0, 0, 100, 100 });
    auto custom = std::make_shared<CountingView>(Rect { 10, 10, 40, 40 });
    window.addSubview(custom);
    window.setBackgroundColor(Color::white());

    Image first = window.paint(1);
    EXPECT_EQ(custom->draws, 1);
    EXPECT_TRUE(near(first.pixel(30, 30), Color::blue()));
    EXPECT_TRUE(near(first.pixel(60, 30), Color::white()));

    custom->setCenter({ 60, 60 }); // moving needs a paint, not a new drawing
    Image moved = window.paint(1);
    EXPECT_EQ(custom->draws, 1);
    EXPECT_TRUE(near(moved.pixel(60, 60), Color::blue()));
    EXPECT_TRUE(near(moved.pixel(30, 30), Color::white()));

    custom->setNeedsDisplay();
    window.paint(1);
    EXPECT_EQ(custom->draws, 2);
}

TEST(Render, BackgroundAlphaCornersBordersAndClipping)
{
    Window window({ 0, 0, 100, 100 });
    window.setBackgroundColor(Color::white());
    auto card = std::make_shared<View>(Rect { 0, 0, 60, 60 });
    card->setBackgroundColor(Color::red());
    card->setCornerRadius(20);
    card->setBorderWidth(4);
    card->setBorderColor(Color::blue());
    card->setClipsToBounds(true);
    auto overflow = std::make_shared<View>(Rect { 40, 40, 50, 50 });
    overflow->setBackgroundColor(Color::green());
    card->addSubview(overflow);
    auto veil = std::make_shared<View>(Rect { 70, 0, 30, 30 });
    veil->setBackgroundColor(Color::black());
    veil->setAlpha(0.5);
    window.addSubview(card);
    window.addSubview(veil);

    Image image = window.paint(1);
    EXPECT_TRUE(near(image.pixel(1, 1), Color::white())); // rounded corner
    EXPECT_TRUE(near(image.pixel(30, 30), Color::red()));
    EXPECT_TRUE(near(image.pixel(30, 1), Color::blue())); // border inside the edge
    EXPECT_TRUE(near(image.pixel(50, 50), Color::green()));
    EXPECT_TRUE(near(image.pixel(70, 70), Color::white())); // child clipped by its parent
    Color half = image.pixel(85, 15);
    EXPECT_NEAR(half.r, 0.5, 0.02);

    card->setHidden(true);
    EXPECT_TRUE(near(window.paint(1).pixel(30, 30), Color::white()));
}

TEST(Render, SnapshotsShowASubtreeAtTheScreensScale)
{
    auto view = std::make_shared<View>(Rect { 100, 100, 20, 10 });
    view->setBackgroundColor(Color::yellow());
    auto dot = std::make_shared<View>(Rect { 10, 0, 10, 10 });
    dot->setBackgroundColor(Color::black());
    view->addSubview(dot);
    Image image = view->snapshot(2);
    EXPECT_EQ(image.pixelWidth(), 40);
    EXPECT_EQ(image.pixelHeight(), 20);
    EXPECT_TRUE(near(image.pixel(5, 5), Color::yellow()));
    EXPECT_TRUE(near(image.pixel(35, 5), Color::black()));
}
