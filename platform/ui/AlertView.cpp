#include "platform/ui/AlertView.h"

#include "platform/foundation/Strings.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrontStack.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace qk {

namespace {

const Color kTint = Color::rgb255(0, 122, 255);
const Color kDestructive = Color::rgb255(255, 59, 48);
constexpr double alertWidth = 270;
constexpr double buttonHeight = 44;
constexpr double fadeDuration = 0.2;
std::vector<std::weak_ptr<AlertView>> s_shown;
int s_askingBeforeEnding = 0; // ActionSheet::AskingBeforeEnding scopes open

std::shared_ptr<Button> makeChoice(const Text& title, const Rect& frame, bool bold, const Color& colour)
{
    auto button = std::make_shared<Button>(frame);
    button->setName(title.string());
    button->setTitle(title);
    button->setTitleFont(bold ? Font::boldSystemFont(17) : Font::systemFont(17));
    button->setTitleColor(colour);
    button->setTitleColor(colour.withAlpha(0.4), Highlighted);
    button->setBackgroundColor(Color::rgb255(248, 248, 248));
    return button;
}

std::shared_ptr<Label> makeText(const Text& text, const Font& font, double y, double width)
{
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::Center);
    Size size = TextLayout::measure(text, font, width, LineBreak::WordWrap);
    label->setFrame({ 16, y, width, size.height });
    return label;
}

} // namespace

AlertView::AlertView(
    Text title, Text message, std::nullptr_t, Text cancelButtonTitle, std::vector<Text> otherButtonTitles)
    : AlertView(std::move(title), std::move(message), std::weak_ptr<AlertViewDelegate> {}, std::move(cancelButtonTitle),
        std::move(otherButtonTitles))
{
}

AlertView::AlertView(Text title, Text message, std::weak_ptr<AlertViewDelegate> delegate, Text cancelButtonTitle,
    std::vector<Text> otherButtonTitles)
    : m_title(std::move(title))
    , m_message(std::move(message))
    , m_delegate(std::move(delegate))
{
    if (!cancelButtonTitle.empty()) {
        m_cancelButtonIndex = 0;
        m_buttonTitles.push_back(std::move(cancelButtonTitle));
    }
    for (auto& other : otherButtonTitles)
        m_buttonTitles.push_back(std::move(other));
}

int AlertView::addButtonWithTitle(Text title)
{
    m_buttonTitles.push_back(std::move(title));
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttonTitles[std::size_t(index)].string() : std::string {};
}

std::vector<AlertView*> AlertView::visibleAlerts()
{
    std::vector<AlertView*> alerts;
    for (auto it = s_shown.rbegin(); it != s_shown.rend(); ++it)
        if (auto alert = it->lock(); alert && alert->isVisible())
            alerts.push_back(alert.get());
    return alerts;
}

void AlertView::build()
{
    if (m_box)
        m_box->removeFromSuperview();
    setBackgroundColor(Color::black().withAlpha(0.4));
    double textWidth = alertWidth - 32;
    auto box = std::make_shared<View>();
    box->setBackgroundColor(Color::rgb255(248, 248, 248));
    box->setCornerRadius(7);
    box->setClipsToBounds(true);
    // An alert of buttons alone has no empty band above them.
    bool hasText = !m_title.empty() || !m_message.empty();
    double y = hasText ? 20 : 0;
    if (!m_title.empty()) {
        auto title = makeText(m_title, Font::boldSystemFont(17), y, textWidth);
        title->setName("alertTitle");
        y = title->frame().maxY() + 4;
        box->addSubview(title);
    }
    if (!m_message.empty()) {
        auto message = makeText(m_message, Font::systemFont(13), y, textWidth);
        message->setName("alertMessage");
        y = message->frame().maxY();
        box->addSubview(message);
    }
    if (hasText)
        y += 20;
    auto textArea = std::make_shared<View>(Rect { 0, 0, alertWidth, y });
    textArea->setBackgroundColor(Color::rgb255(248, 248, 248));
    box->insertSubview(textArea, 0);
    // Two buttons share a row, cancel on the left; more stack, cancel last.
    int count = numberOfButtons();
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        if (i != m_cancelButtonIndex)
            order.push_back(i);
    if (m_cancelButtonIndex >= 0)
        order.insert(count == 2 ? order.begin() : order.end(), m_cancelButtonIndex);
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        int index = order[slot];
        Rect frame = count == 2
            ? Rect { slot * (alertWidth / 2) + slot * 0.5, y + 0.5, alertWidth / 2 - 0.5, buttonHeight }
            : Rect { 0, y + 0.5, alertWidth, buttonHeight };
        auto button = makeChoice(m_buttonTitles[std::size_t(index)], frame, index == m_cancelButtonIndex, kTint);
        button->addTarget(
            ControlEvent::TouchUpInside, Owner(weak_from_this()), [this, index](Control&) { tapped(index); });
        box->addSubview(button);
        if (count != 2 || slot == 1)
            y += buttonHeight + 0.5;
    }
    box->setBackgroundColor(Color::rgb255(219, 219, 223)); // shows as hairlines between buttons
    Rect screen = bounds();
    box->setFrame({ (screen.width() - alertWidth) / 2, (screen.height() - y) / 2, alertWidth, y });
    m_box = box;
    addSubview(box);
}

void AlertView::show()
{
    Window* window = Window::keyWindow();
    if (!window)
        return;
    setFrame(window->bounds());
    build();
    window->addSubview(shared_from_this());
    qk::standInFront(*this, { .kind = FrontKind::Alert });
    s_shown.push_back(std::static_pointer_cast<AlertView>(shared_from_this()));
    performWithoutAnimation([&] { setAlpha(0); });
    animate(fadeDuration, [&] { setAlpha(1); });
}

bool AlertView::keyDown(Key key)
{
    int count = numberOfButtons();
    int firstOther = m_cancelButtonIndex == 0 ? 1 : 0;
    int chosen = -1;
    if (key == Key::Return)
        chosen = firstOther < count ? firstOther : m_cancelButtonIndex;
    else if (key == Key::Escape)
        chosen = leavingButtonIndex() >= 0 ? leavingButtonIndex() : count == 1 ? 0 : -1;
    if (chosen < 0 || !isVisible())
        return false;
    tapped(chosen);
    return true;
}

void AlertView::tapped(int index)
{
    auto self = shared_from_this(); // the delegate may drop its last reference
    if (auto delegate = m_delegate.lock())
        delegate->clickedButtonAtIndex(*this, index);
    finish(index);
}

void AlertView::dismissWithClickedButtonIndex(int buttonIndex, Animated)
{
    if (!isVisible())
        return;
    auto self = shared_from_this();
    finish(buttonIndex);
}

void AlertView::finish(int index)
{
    if (!isVisible())
        return;
    removeFromSuperview();
    std::erase_if(s_shown, [this](auto& weak) { return weak.expired() || weak.lock().get() == this; });
    if (auto delegate = m_delegate.lock())
        delegate->didDismissWithButtonIndex(*this, index);
}

std::string AlertView::dumpDetails() const
{
    std::string out = "title=" + quoted(m_title.shown()) + " message=" + quoted(m_message.shown());
    for (auto& title : m_buttonTitles)
        out += " [" + title.shown() + "]";
    return out;
}

ActionSheet::ActionSheet(Text title, std::weak_ptr<ActionSheetDelegate> delegate, Text cancelButtonTitle,
    Text destructiveButtonTitle, std::vector<Text> otherButtonTitles)
    : m_title(std::move(title))
    , m_delegate(std::move(delegate))
{
    if (!destructiveButtonTitle.empty()) {
        m_destructiveButtonIndex = 0;
        m_buttonTitles.push_back(std::move(destructiveButtonTitle));
    }
    if (!otherButtonTitles.empty())
        m_firstOtherButtonIndex = numberOfButtons();
    for (auto& other : otherButtonTitles)
        m_buttonTitles.push_back(std::move(other));
    if (!cancelButtonTitle.empty()) {
        m_cancelButtonIndex = numberOfButtons();
        m_buttonTitles.push_back(std::move(cancelButtonTitle));
    }
}

std::string ActionSheet::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? m_buttonTitles[std::size_t(index)].string() : std::string {};
}

void ActionSheet::showInView(View& view)
{
    Window* window = view.window();
    if (!window)
        window = Window::keyWindow();
    if (!window)
        return;
    Rect screen = window->bounds();
    setFrame(screen);
    setBackgroundColor(Color::black().withAlpha(0.4));
    for (auto& child : std::vector(subviews()))
        child->removeFromSuperview();
    double width = screen.width() - 16;
    auto panel = std::make_shared<View>();
    double y = 0;
    if (!m_title.empty()) {
        auto title = makeText(m_title, Font::systemFont(13), 14, width - 32);
        title->setTextColor(Color::rgb255(143, 143, 143));
        title->setName("sheetTitle");
        y = title->frame().maxY() + 14;
        panel->addSubview(title);
    }
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (i == m_cancelButtonIndex)
            continue;
        auto button = makeChoice(m_buttonTitles[std::size_t(i)], { 0, y + 0.5, width, 57 }, false,
            i == m_destructiveButtonIndex ? kDestructive : kTint);
        button->addTarget(ControlEvent::TouchUpInside, Owner(weak_from_this()), [this, i](Control&) { tapped(i); });
        panel->addSubview(button);
        y += 57.5;
    }
    panel->setBackgroundColor(Color::rgb255(219, 219, 223));
    panel->setCornerRadius(4);
    panel->setClipsToBounds(true);
    double cancelHeight = m_cancelButtonIndex >= 0 ? 57 + 8 : 0;
    double top = screen.height() - 8 - cancelHeight - y;
    panel->setFrame({ 8, top, width, y });
    addSubview(panel);
    if (m_cancelButtonIndex >= 0) {
        int index = m_cancelButtonIndex;
        auto cancel
            = makeChoice(m_buttonTitles[std::size_t(index)], { 8, screen.height() - 8 - 57, width, 57 }, true, kTint);
        cancel->setCornerRadius(4);
        cancel->addTarget(
            ControlEvent::TouchUpInside, Owner(weak_from_this()), [this, index](Control&) { tapped(index); });
        addSubview(cancel);
    }
    m_asksBeforeEnding = s_askingBeforeEnding > 0;
    window->addSubview(shared_from_this());
    // Shown again while it is up, it goes on top of what stands in front; as an end's question,
    // in front of the lock too.
    qk::standInFront(*this, { .kind = m_asksBeforeEnding ? FrontKind::Question : FrontKind::Choices });
}

ActionSheet::AskingBeforeEnding::AskingBeforeEnding()
{
    ++s_askingBeforeEnding;
}

ActionSheet::AskingBeforeEnding::~AskingBeforeEnding()
{
    --s_askingBeforeEnding;
}

bool ActionSheet::keyDown(Key key)
{
    if (!isVisible() || key != Key::Escape || m_cancelButtonIndex < 0)
        return false;
    tapped(m_cancelButtonIndex);
    return true;
}

void ActionSheet::tapped(int index)
{
    auto self = shared_from_this();
    if (auto delegate = m_delegate.lock())
        delegate->clickedButtonAtIndex(*this, index);
    finish(index);
}

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, Animated)
{
    auto self = shared_from_this();
    finish(buttonIndex);
}

void ActionSheet::finish(int index)
{
    if (!isVisible())
        return;
    removeFromSuperview();
    if (auto delegate = m_delegate.lock())
        delegate->didDismissWithButtonIndex(*this, index);
}

std::string ActionSheet::dumpDetails() const
{
    std::string out = "title=" + quoted(m_title.shown());
    for (auto& title : m_buttonTitles)
        out += " [" + title.shown() + "]";
    return out;
}

} // namespace qk
