/*
 * Wraps a text field and a cancel button as one bar and passes what happens in them to the bar's
 * delegate, with the bar as sender. Typing takes two steps: the field asks before a change, which
 * sets m_userEdit, and its later change notification makes fieldTextChanged report the new text
 * and clear the flag. A notification that finds the flag unset is dropped.
 */
#include "platform/ui/SearchBar.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"

namespace qk {

namespace {

constexpr double kMargin = 8;
constexpr double kCancelWidth = 52;

} // namespace

SearchBar::SearchBar(const Rect& frame)
    : View(frame)
{
    setBackgroundColor(Color::rgb255(201, 201, 206));
    m_field = std::make_shared<TextField>();
    m_field->setBorderStyle(TextBorderStyle::RoundedRect);
    m_field->setBackgroundColor(Color::white());
    m_field->setCornerRadius(6);
    m_field->setFont(Font::systemFont(14));
    m_field->setReturnKeyType(ReturnKeyType::Search);
    m_field->setDelegate(this);
    addSubview(m_field);
    m_cancel = std::make_shared<Button>();
    m_cancel->setTitle("取消");
    m_cancel->setTitleColor(Color::rgb255(0, 122, 255));
    m_cancel->setTitleFont(Font::systemFont(16));
    m_cancel->setHidden(true);
    // The delegate is looked up at the tap, so it may be set or replaced after construction.
    m_cancel->addTarget(ControlEvent::TouchUpInside, {}, [this](Control&) {
        if (m_delegate)
            m_delegate->searchBarCancelButtonClicked(*this);
    });
    addSubview(m_cancel);
    // Typing changes the field's text after the delegate allowed it; report the text as it is then.
    NotificationCenter::defaultCenter().addObserver(
        Owner(m_field), TextField::textDidChangeNotification, [this](const Notification&) { fieldTextChanged(); },
        m_field.get());
    // Sets the frames of both children, so it has to follow their creation.
    layout();
}

SearchBar::~SearchBar()
{
    // The field is shared and could outlive the bar, so its pointer back here is cleared.
    m_field->setDelegate(nullptr);
}

const std::string& SearchBar::text() const
{
    return m_field->text();
}
void SearchBar::setText(std::string text)
{
    m_field->setText(std::move(text));
}
const std::string& SearchBar::placeholder() const
{
    return m_field->placeholder();
}
void SearchBar::setPlaceholder(Text placeholder)
{
    m_field->setPlaceholder(std::move(placeholder));
}
bool SearchBar::isEditing() const
{
    return m_field->isEditing();
}

void SearchBar::setShowsCancelButton(bool shows, Animated)
{
    if (shows == m_showsCancel)
        return;
    m_showsCancel = shows;
    m_cancel->setHidden(!shows);
    // The field's width depends on m_showsCancel.
    layout();
}

void SearchBar::setName(std::string name)
{
    m_field->setName(name + ".field");
    m_cancel->setName(name + ".cancel");
    // Comes last because it moves from `name`, which both lines above still read.
    View::setName(std::move(name));
}

void SearchBar::layout()
{
    Rect b = bounds();
    // For a bar 320 wide the field gets 304, or 252 with the cancel button, which then starts at
    // 264.
    double fieldWidth = b.width() - 2 * kMargin - (m_showsCancel ? kCancelWidth : 0);
    m_field->setFrame({ kMargin, 7, std::max(0.0, fieldWidth), b.height() - 14 });
    m_cancel->setFrame({ b.width() - kCancelWidth - 4, 0, kCancelWidth, b.height() });
}

bool SearchBar::textFieldShouldBeginEditing(TextField&)
{
    // Without a delegate, editing may begin.
    return !m_delegate || m_delegate->searchBarShouldBeginEditing(*this);
}

void SearchBar::textFieldDidBeginEditing(TextField&)
{
    if (m_delegate)
        m_delegate->searchBarTextDidBeginEditing(*this);
}

void SearchBar::textFieldDidEndEditing(TextField&)
{
    if (m_delegate)
        m_delegate->searchBarTextDidEndEditing(*this);
}

bool SearchBar::shouldChangeCharactersInRange(TextField&, TextRange, const std::string&)
{
    m_userEdit = true;
    return true;
}

void SearchBar::fieldTextChanged()
{
    if (!m_userEdit)
        return;
    // Cleared before the delegate runs, so text it sets from inside the call does not count as
    // typing.
    m_userEdit = false;
    if (m_delegate)
        m_delegate->textDidChange(*this, m_field->text());
}

bool SearchBar::textFieldShouldReturn(TextField&)
{
    if (m_delegate)
        m_delegate->searchBarSearchButtonClicked(*this);
    return true;
}

} // namespace qk
