// The rows of the information page built from card rows, and the page's hot-news paging.
#include "info/CardRows.h"
#include "info/QKHistoryViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

namespace {

int countNamed(qk::View& view, const std::string& name)
{
    int count = view.name() == name ? 1 : 0;
    for (const auto& child : view.subviews())
        count += countNamed(*child, name);
    return count;
}

qk::Label* labelWithTag(qk::TableViewCell& cell, int tag)
{
    return dynamic_cast<qk::Label*>(cell.contentView().viewWithTag(tag));
}

class CardRowsTest : public ::testing::Test {
protected:
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { qk::builtBundle() } };
    CardRows::Layout layout { 320, 310 };
    CardRows::Actions actions;
};

TEST_F(CardRowsTest, StarSignRowShowsTheStarsAndTheName)
{
    auto row = CardRows::xingZuo(layout, qk::Plist::array({ "5", "3", "3", "5", "0", "9", "红色", "7" }), actions);
    EXPECT_EQ(labelWithTag(*row, 113)->text(), "巨蟹座");
    EXPECT_EQ(countNamed(*row, "star1"), 3);
    EXPECT_EQ(countNamed(*row, "star2"), 5);
    EXPECT_EQ(countNamed(*row, "star3"), 0);
    EXPECT_EQ(countNamed(*row, "star4"), 5); // at most five
    auto twelve = CardRows::xingZuo(layout, qk::Plist::array({ "5", "12", "1", "1", "1", "1", "", "" }), actions);
    EXPECT_EQ(labelWithTag(*twelve, 113)->text(), "");
}

TEST_F(CardRowsTest, NewsWithoutPictureStartsItsTitleAtTheLeftMargin)
{
    auto row = CardRows::news(
        layout, qk::Plist::array({ "4", "新闻.png", "新闻", "", "标题", "http://a", "正文" }), actions);
    EXPECT_EQ(row->contentView().viewWithTag(105), nullptr);
    EXPECT_EQ(labelWithTag(*row, 106)->frame().x(), 14);
    auto pictured = CardRows::news(
        layout, qk::Plist::array({ "4", "新闻.png", "新闻", "http://p", "标题", "u", "正文" }), actions);
    EXPECT_NE(pictured->contentView().viewWithTag(105), nullptr);
}

TEST_F(CardRowsTest, ASlotWithoutDataIsAnEmptyTextRow)
{
    auto row = CardRows::textRow(layout, "4", qk::Plist(), actions);
    EXPECT_EQ(labelWithTag(*row, 102)->text(), "");
    EXPECT_EQ(labelWithTag(*row, 105)->text(), "");
    EXPECT_EQ(row->contentView().viewWithTag(106), nullptr); // nothing to open
    auto joke = CardRows::textRow(layout, "2", qk::Plist::array({ "2", "xiaohua.png", "幽默", "   标题" }), actions);
    EXPECT_EQ(labelWithTag(*joke, 105)->text(), " 标题"); // the first two characters dropped
}

TEST_F(CardRowsTest, HotNewsLinesShowTheItemsFromHotNum)
{
    qk::Plist card = qk::Plist::array({ "8" });
    for (int i = 1; i <= 12; ++i) {
        qk::Plist item = qk::Plist::dictionary();
        item.set("title", "t" + std::to_string(i));
        card.append(item);
    }
    auto row = CardRows::hotNews(layout, card, 6, actions);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(dynamic_cast<qk::Label*>(row->contentView().viewNamed("hot" + std::to_string(k)))->text(),
            "HOT" + std::to_string(5 + k));
        EXPECT_NE(row->contentView().viewWithTag(200 + k), nullptr);
        EXPECT_EQ(labelWithTag(*row, 300 + k)->text(), "t" + std::to_string(5 + k));
    }
    auto last = CardRows::hotNews(layout, card, 11, actions);
    EXPECT_NE(last->contentView().viewNamed("hot2"), nullptr);
    EXPECT_EQ(last->contentView().viewNamed("hot3"), nullptr); // item 13 does not exist
}

TEST(HotNewsPaging, FreshOneAndTheTappedItem)
{
    struct Case {
        int hotNum, items, next;
    };
    const Case cases[] = { { 1, 12, 6 }, { 6, 12, 11 }, { 11, 12, 1 }, { 6, 10, 1 }, { 1, 5, 1 }, { 1, 0, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(QKHistoryViewController::nextHotNum(c.hotNum, c.items), c.next) << c.hotNum << " " << c.items;
    EXPECT_EQ(QKHistoryViewController::hotItem(203, 6), 8);
    EXPECT_EQ(QKHistoryViewController::hotItem(201, 1), 1);
}

TEST(PackedPages, MovieAndRecipe)
{
    qk::Plist recipe = qk::Plist::dictionary();
    recipe.set("Url", "http://r");
    recipe.set("Cover", "http://c");
    recipe.set("Title", "番茄炒蛋");
    EXPECT_EQ(CardRows::recipePage(recipe), "http://r$*$http://c#*#番茄炒蛋");
    qk::Plist movie = qk::Plist::dictionary();
    movie.set("mid", "42");
    movie.set("pic", "p");
    movie.set("title", "电影");
    EXPECT_TRUE(CardRows::moviePage(movie).ends_with("view.shtml?do=info&account=liting&mid=42$*$p#*#电影"));
}

} // namespace
