/*
 * Lays out a title between two button columns, with a thin rule along the bottom edge. Both button
 * setters go through makeButton, which replaces the button held in the given slot and ties its
 * action to m_owner.
 */
#include "platform/ui/SheetBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace qk {

namespace {

constexpr double kStatusBar = 20;
constexpr double kButtonWidth = 64;

} // namespace

SheetBar::SheetBar(double width, Owner owner)
    : View(Rect { 0, 0, width, height })
    , m_owner(std::move(owner))
{
    setBackgroundColor(Color::rgb255(247, 247, 247));
    // Leaves a button column free at each side: a bar 320 wide gives a title 192 wide, starting at
    // 64.
    m_title = std::make_shared<Label>(Rect { kButtonWidth, kStatusBar, width - 2 * kButtonWidth, height - kStatusBar });
    m_title->setFont(Font::boldSystemFont(17));
    m_title->setTextAlignment(TextAlignment::Center);
    addSubview(m_title);
    auto rule = std::make_shared<View>(Rect { 0, height - 0.5, width, 0.5 });
    rule->setBackgroundColor(Color::rgb255(178, 178, 178));
    addSubview(rule);
}

void SheetBar::setTitle(Text title)
{
    m_title->setText(std::move(title));
}

std::shared_ptr<Button> SheetBar::makeButton(
    std::shared_ptr<Button>& slot, double x, Text title, std::string name, std::function<void()> action)
{
    // Overwriting the slot alone would leave the old button in the view tree, so it is taken out
    // first. `slot` refers to m_left or m_right, which is how the member gets the new button.
    if (slot)
        slot->removeFromSuperview();
    slot = std::make_shared<Button>(Rect { x, kStatusBar, kButtonWidth, height - kStatusBar });
    slot->setName(std::move(name));
    slot->setTitle(std::move(title));
    slot->setTitleColor(Color::rgb255(0, 122, 255));
    slot->setTitleColor(Color::rgb255(0, 122, 255, 0.3), Highlighted);
    slot->setTitleFont(Font::systemFont(16));
    // An empty action is allowed; the tap then does nothing.
    slot->addTarget(ControlEvent::TouchUpInside, m_owner, [action = std::move(action)](Control&) {
        if (action)
            action();
    });
    addSubview(slot);
    return slot;
}

Button& SheetBar::setLeftButton(Text title, std::string name, std::function<void()> action)
{
    return *makeButton(m_left, 0, std::move(title), std::move(name), std::move(action));
}

Button& SheetBar::setRightButton(Text title, std::string name, std::function<void()> action)
{
    // Placed by the bar's width at the time of the call: 256 for a bar 320 wide.
    return *makeButton(m_right, bounds().width() - kButtonWidth, std::move(title), std::move(name), std::move(action));
}

} // namespace qk
