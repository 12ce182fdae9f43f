#include "platform/graphics/Text.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/TextView.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace qk;

// A long text in a text view taken back, or cleared, takes its layout with it, and the fonts of
// the threads that laid it out: an empty text keeps none.
TEST(LongTextMemory, AnEmptiedTextViewKeepsNoLayoutOfWhatItHeld)
{
    qk::testing::VirtualClockGuard clock;
    std::string text;
    for (int i = 0; text.size() < 200 * 1024; ++i)
        text += "第" + std::to_string(i) + "条：周三下午 3 点开会。\n";
    auto view = std::make_shared<TextView>(Rect { 0, 0, 300, 400 });
    view->setText(userText("腊月初八"));
    const std::size_t before = TextLayout::contextsInUse();
    for (const std::string& emptied : { std::string(), std::string("八") }) {
        SCOPED_TRACE(emptied);
        view->setText(userText(text));
        clock.advance(0); // laid out beside the loop
        ASSERT_GT(view->contentSize().height, 3000);
        view->setText(userText(emptied));
        EXPECT_EQ(TextLayout::contextsInUse(), before);
    }
}
