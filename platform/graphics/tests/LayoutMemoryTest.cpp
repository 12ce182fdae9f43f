#include "platform/graphics/ParagraphsLayout.h"
#include "platform/graphics/Text.h"
#include "platform/graphics/TextLayout.h"

#include <gtest/gtest.h>

#include <string>

using namespace qk;

// The threads that lay out a long paste make Pango contexts, each with a font map and its fonts, of
// their own: those go with the last layout made in them, so a long text taken back leaves no
// thread's fonts behind, however often it came.
TEST(LayoutMemory, ALongTextsFontsGoWithItsLayouts)
{
    const Font font = Font::systemFont(15);
    TextLayout::Options options;
    options.width = 298;
    std::string text;
    for (int i = 0; text.size() < 200 * 1024; ++i)
        text += "第" + std::to_string(i) + "条：周三下午 3 点开会 with the 2nd quarter report。\n";
    // This thread's own context, which stays.
    EXPECT_GT(TextLayout(userText("腊月初八"), font, options).lineCount(), 0);
    const std::size_t before = TextLayout::contextsInUse();
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        ParagraphsLayout layout(font, options);
        layout.setText(text);
        // Another long text in its place: the threads' first contexts go with the first one's layouts.
        layout.setText("续：" + text);
        ASSERT_GT(layout.lineCount(), 3000);
        layout.setText("");
        EXPECT_EQ(TextLayout::contextsInUse(), before);
        layout.setText(text);
    }
    EXPECT_EQ(TextLayout::contextsInUse(), before);
}
