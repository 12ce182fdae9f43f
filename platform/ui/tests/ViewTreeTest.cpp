/*
 * Builds small trees of views and checks what a caller can observe of them: child order and parent
 * links, lookup, geometry, hit testing, and the text that dump() writes. Children are kept back to
 * front, so their order decides both what lies on top and which sibling a touch reaches first. The
 * two helpers give views short names and read a parent's children back as one string. The tests
 * build their own trees, but the last one also installs a process-wide text filter, which it has
 * to clear before it ends.
 */
#include "platform/graphics/ShownText.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace qk;

namespace {

// The name is what order(), viewNamed() and dump() read back. The view is made by make_shared
// because the reordering cases call shared_from_this() on it.
std::shared_ptr<View> named(const char* name, Rect frame = { 0, 0, 10, 10 })
{
    auto view = std::make_shared<View>(frame);
    view->setName(name);
    return view;
}

// Joins the children's names from back to front with no separator, so one-letter names keep the
// result unambiguous: "acb" means a at the back and b in front.
std::string order(const View& parent)
{
    std::string out;
    for (auto& child : parent.subviews())
        out += child->name();
    return out;
}

} // namespace

TEST(ViewTree, AddMakesTheChildOnTopAndReturnsIt)
{
    auto parent = named("p");
    parent->addSubview(named("a"));
    auto child = parent->add<View>(Rect { 1, 2, 30, 40 });
    ASSERT_EQ(parent->subviews().size(), 2u);
    EXPECT_EQ(parent->subviews().back(), child);
    EXPECT_EQ(child->superview(), parent.get());
    EXPECT_DOUBLE_EQ(child->frame().width(), 30);
}

TEST(ViewTree, ReordersChildrenAsAsked)
{
    struct Case {
        const char* what;
        // Takes the parent, then the children named a, b and c in their starting order. The views
        // arrive as plain references, so a case that inserts one again gets its owning pointer
        // from shared_from_this().
        std::function<void(View&, View&, View&, View&)> change;
        const char* expected;
    } cases[] = {
        { "add appends", [](View& p, View&, View&, View&) { p.addSubview(named("d")); }, "abcd" },
        { "insert at index", [](View& p, View&, View&, View&) { p.insertSubview(named("d"), 1); }, "adbc" },
        { "insert past the end appends", [](View& p, View&, View&, View&) { p.insertSubview(named("d"), 99); },
            "abcd" },
        { "front", [](View& p, View& a, View&, View&) { p.bringSubviewToFront(&a); }, "bca" },
        { "back", [](View& p, View&, View&, View& c) { p.sendSubviewToBack(&c); }, "cab" },
        { "remove", [](View&, View&, View& b, View&) { b.removeFromSuperview(); }, "ac" },
        { "re-add moves to the end", [](View& p, View& a, View&, View&) { p.addSubview(a.shared_from_this()); },
            "bca" },
        { "insert above", [](View& p, View& a, View&, View& c) { p.insertSubviewAbove(c.shared_from_this(), &a); },
            "acb" },
        { "insert below", [](View& p, View& a, View&, View& c) { p.insertSubviewBelow(a.shared_from_this(), &c); },
            "bac" },
    };
    for (auto& c : cases) {
        // A fresh tree for each case, so one change can't affect the order the next case starts
        // from.
        auto parent = named("p");
        // The third view is held in d though its name is "c", since c is already the loop
        // variable. These locals also keep a view alive once the parent lets go of it, as in the
        // "remove" case.
        auto a = named("a"), b = named("b"), d = named("c");
        parent->addSubview(a);
        parent->addSubview(b);
        parent->addSubview(d);
        // Inserting a view that is already a child moves it rather than listing it twice: putting
        // c above a turns "abc" into "acb".
        c.change(*parent, *a, *b, *d);
        EXPECT_EQ(order(*parent), c.expected) << c.what;
        for (auto& child : parent->subviews())
            EXPECT_EQ(child->superview(), parent.get()) << c.what;
    }
}

TEST(ViewTree, MovingAViewToAnotherParentTakesItFromTheFirst)
{
    auto first = named("first"), second = named("second"), child = named("child");
    first->addSubview(child);
    // There is no removeFromSuperview() first: adding alone must detach the child from its old
    // parent, or two parents would list it.
    second->addSubview(child);
    EXPECT_TRUE(first->subviews().empty());
    EXPECT_EQ(child->superview(), second.get());
    // A view never becomes its own ancestor.
    child->addSubview(second);
    // second already holds child, so accepting it here would close a loop. The refusal shows in
    // second still having no parent.
    EXPECT_EQ(second->superview(), nullptr);
}

TEST(ViewTree, FindsViewsByTagAndNameDepthFirst)
{
    auto root = named("root");
    auto a = named("a"), a1 = named("a1"), b = named("b");
    // The tag is given twice, to a1 inside a and to b beside a. Depth first reaches a1 before b; a
    // search level by level would return b.
    a1->setTag(1010);
    b->setTag(1010);
    root->addSubview(a);
    a->addSubview(a1);
    root->addSubview(b);
    EXPECT_EQ(root->viewWithTag(1010), a1.get());
    EXPECT_EQ(root->viewNamed("b"), b.get());
    EXPECT_EQ(root->viewWithTag(7), nullptr);
    EXPECT_EQ(root->viewWithTag(0), root.get()); // every view starts with tag 0, itself included
}

TEST(ViewTree, FrameCentreAndTransformAgree)
{
    View view(Rect { 10, 20, 100, 50 });
    // Origin plus half the size: 10 + 100/2 = 60 and 20 + 50/2 = 45. Moving the centre to zero
    // below keeps the size, which puts the origin at (-50, -25).
    EXPECT_EQ(view.center(), (Point { 60, 45 }));
    EXPECT_EQ(view.bounds(), Rect(0, 0, 100, 50));
    view.setCenter({ 0, 0 });
    EXPECT_EQ(view.frame(), Rect(-50, -25, 100, 50));
    view.setTransform(AffineTransform::translation(320, 0));
    EXPECT_EQ(view.frame(), Rect(270, -25, 100, 50));
    EXPECT_EQ(view.center(), (Point { 0, 0 })); // the transform moves the look, not the centre
    view.setTransform(AffineTransform::rotation(M_PI / 2));
    Rect turned = view.frame();
    // The frame is the box around the turned view, so a quarter turn swaps 100 by 50 into 50 by
    // 100. The tolerance is needed because the cosine of M_PI / 2 isn't exactly zero in floating
    // point.
    EXPECT_NEAR(turned.width(), 50, 1e-9);
    EXPECT_NEAR(turned.height(), 100, 1e-9);
}

TEST(ViewTree, ConvertsPointsThroughOffsetsTransformsAndBounds)
{
    auto window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    auto page = std::make_shared<View>(Rect { 0, 0, 320, 568 });
    auto box = std::make_shared<View>(Rect { 20, 100, 100, 100 });
    window->addSubview(page);
    page->addSubview(box);
    page->setTransform(AffineTransform::translation(50, 0));
    // With nullptr the result is in the window's coordinates: the box's x of 20 plus the page's
    // shift of 50 gives 70.
    EXPECT_EQ(box->convertPointTo({ 0, 0 }, nullptr), (Point { 70, 100 }));
    EXPECT_EQ(box->convertPointFrom({ 70, 100 }, nullptr), (Point { 0, 0 }));
    // Stops at the page's own coordinates, so the page's transform plays no part: 20 + 5 and 100 +
    // 5.
    EXPECT_EQ(box->convertPointTo({ 5, 5 }, page.get()), (Point { 25, 105 }));
    // Scrolled bounds shift the children.
    page->setBounds({ 0, 40, 320, 568 });
    // The bounds origin is subtracted from the children's positions: 100 - 40 = 60, while x keeps
    // its 20 + 50.
    EXPECT_EQ(box->convertPointTo({ 0, 0 }, nullptr), (Point { 70, 60 }));
    EXPECT_EQ(window->convertPointTo({ 70, 60 }, box.get()), (Point { 0, 0 }));
}

TEST(ViewTree, HitTestingSkipsWhatCannotBeTouched)
{
    auto root = named("root", { 0, 0, 200, 200 });
    auto back = named("back", { 0, 0, 100, 100 });
    auto front = named("front", { 50, 50, 100, 100 });
    auto label = std::make_shared<Label>(Rect { 0, 150, 100, 50 });
    root->addSubview(back);
    root->addSubview(front);
    root->addSubview(label);
    // The point lies in both squares, which overlap from 50 to 100 on each axis.
    EXPECT_EQ(root->hitTest({ 75, 75 }), front.get()); // the later sibling is on top
    EXPECT_EQ(root->hitTest({ 25, 25 }), back.get());
    EXPECT_EQ(root->hitTest({ 10, 160 }), root.get()); // labels take no touches
    front->setHidden(true);
    EXPECT_EQ(root->hitTest({ 75, 75 }), back.get());
    // Each condition is undone before the next is set, so every check has just one reason for
    // front to be passed over.
    front->setHidden(false);
    front->setAlpha(0);
    EXPECT_EQ(root->hitTest({ 75, 75 }), back.get());
    front->setAlpha(1);
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({ 75, 75 }), back.get());
    EXPECT_EQ(root->hitTest({ 250, 10 }), nullptr);
}

TEST(ViewTree, DumpsOneLinePerViewWithWhatItShows)
{
    auto root = named("root", { 0, 0, 320, 568 });
    auto label = std::make_shared<Label>(Rect { 10, 20, 100, 21 });
    label->setName("title");
    label->setText("农历四月初一");
    label->setTag(5);
    auto hidden = named("hint", { 20, 437, 213, 60 });
    hidden->setHidden(true);
    hidden->setBackgroundColor(Color::rgb255(252, 195, 195));
    root->addSubview(label);
    root->addSubview(hidden);
    // Children are indented by two spaces, and the tag appears only on the label, the one view
    // whose tag isn't 0. The colour is written in hex: 252 is fc and 195 is c3.
    EXPECT_EQ(root->dump(),
        "View \"root\" (0 0; 320 568)\n"
        "  Label \"title\" tag=5 (10 20; 100 21) text=\"农历四月初一\"\n"
        "  View \"hint\" (20 437; 213 60) hidden bg=#fcc3c3\n");
}

// A text of many lines, or with quotes, stays one quoted value of its view's one line.
TEST(ViewTree, DumpsATextOfManyLinesOnItsViewsLine)
{
    auto label = std::make_shared<Label>(Rect { 0, 0, 100, 40 });
    label->setText("第一行\n他说\"好\\\"");
    // The line break becomes a backslash and an n, and each quote or backslash gains a backslash
    // in front, so the only real line break is the one ending the line.
    EXPECT_EQ(label->dump(), "Label (0 0; 100 40) text=\"第一行\\n他说\\\"好\\\\\\\"\"\n");
}

// The views show the program's runs of a text through the filter and the user's as written,
// whatever the views hold them in; nothing the user wrote elsewhere changes that. A run in the
// words of a list goes through the filter with its list's name.
TEST(ViewTree, ViewsShowTheProgramsRunsInTheScriptAndTheUsersAsWritten)
{
    setShownTextFilter([](std::string_view text) { return "[" + std::string(text) + "]"; },
        [](std::string_view text, std::string_view words) {
            return "{" + std::string(words) + ":" + std::string(text) + "}";
        });
    const Text composed = userText("妈妈") + "  23岁生日";
    auto label = std::make_shared<Label>(Rect { 0, 0, 200, 20 });
    label->setText(composed);
    auto button = std::make_shared<Button>(Rect { 0, 0, 200, 20 });
    button->setTitle("删除全部备忘");
    auto remark = std::make_shared<TextView>(Rect { 0, 0, 200, 60 });
    remark->setText(userText("备忘"));
    remark->setEditable(false);
    auto note = std::make_shared<TextView>(Rect { 0, 0, 200, 60 });
    note->setText("备忘");
    note->setEditable(false);
    AlertView alert(userText("备忘") + "到了", "备忘", nullptr, "关闭");
    auto joke = std::make_shared<Label>(Rect { 0, 0, 200, 20 });
    joke->setText(inWordsOf("答云", "jrdesc") + "：" + inWordsOf("不准", "jrdesc") + userText("笑"));
    struct Case {
        // A reference, so the views must outlive the table; the alert is a local object and the
        // others are held by the shared pointers above.
        const View& view;
        std::string shown;
    };
    const Case cases[] = {
        { *label, "text=\"妈妈[  23岁生日]\"" },
        { *button, "title=\"[删除全部备忘]\"" },
        { *remark, "text=\"备忘\"" },
        { *note, "text=\"[备忘]\"" },
        { alert, "title=\"备忘[到了]\" message=\"[备忘]\"" },
        { *joke, "text=\"{jrdesc:答云}[：]{jrdesc:不准}笑\"" },
    };
    // Looks for the shown part only, leaving the class name and frame in the dump out of the
    // comparison.
    for (const auto& c : cases)
        EXPECT_NE(c.view.dump().find(c.shown), std::string::npos) << c.view.dump();
    // text() gives back the words as they were set, without the filter's brackets.
    EXPECT_EQ(label->text(), "妈妈  23岁生日");
    // The filter isn't tied to any view, so it would outlast this test and mark the text of later
    // ones. The checks above are EXPECTs, which carry on after a failure, so this line is still
    // reached.
    setShownTextFilter({});
}
