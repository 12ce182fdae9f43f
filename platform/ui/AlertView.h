#pragma once

#include "platform/graphics/Text.h"
#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace qk {

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    // The user tapped a button; the alert then goes away.
    virtual void clickedButtonAtIndex(AlertView&, int buttonIndex) { }
    virtual void didDismissWithButtonIndex(AlertView&, int buttonIndex) { }
};

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet&, int buttonIndex) { }
    virtual void didDismissWithButtonIndex(ActionSheet&, int buttonIndex) { }
};

// A message in a box over a dimmed screen, with a cancel button (index 0 when there is one) and
// further buttons after it. While shown, the window holds it. Its delegate is held weakly: an
// alert still on screen after the page that answers it has gone calls nobody (a page passes
// `weakAs<qk::AlertViewDelegate>()`).
class AlertView : public View {
public:
    AlertView(Text title, Text message, std::weak_ptr<AlertViewDelegate> delegate, Text cancelButtonTitle,
        std::vector<Text> otherButtonTitles = {});
    // Without a delegate.
    AlertView(
        Text title, Text message, std::nullptr_t, Text cancelButtonTitle, std::vector<Text> otherButtonTitles = {});

    const std::string& title() const { return m_title.string(); }
    void setTitle(Text title) { m_title = std::move(title); }
    const std::string& message() const { return m_message.string(); }
    void setMessage(Text message) { m_message = std::move(message); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { m_delegate = std::move(delegate); }

    int addButtonWithTitle(Text title);
    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    // As written, whoever's words it holds.
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelButtonIndex; }
    // The button that leaves things as they are, which Escape presses: the cancel button unless
    // set. An alert whose cancel button acts (a prompt's 现在评价 that opens the store) names the
    // one that does not.
    int leavingButtonIndex() const { return m_leavingButtonIndex >= 0 ? m_leavingButtonIndex : m_cancelButtonIndex; }
    void setLeavingButtonIndex(int index) { m_leavingButtonIndex = index; }

    // On the key window, above everything; nothing happens without one.
    void show();
    bool isVisible() const { return superview() != nullptr; }
    // Takes the alert away as if the button had been chosen, without the click call.
    void dismissWithClickedButtonIndex(int buttonIndex, Animated animated = Animated::Yes);

    std::string className() const override { return "AlertView"; }
    bool keepsInFront() const override { return true; }
    // A desktop's keys: Return presses the default button (the first after cancel, else the only
    // one), Escape the leaving button (else a lone button).
    bool keyDown(Key key) override;

    // The alert on screen now, topmost first; for hosts and tests.
    static std::vector<AlertView*> visibleAlerts();

protected:
    std::string dumpDetails() const override;

private:
    void build();
    void tapped(int index);
    void finish(int index);

    Text m_title;
    Text m_message;
    std::weak_ptr<AlertViewDelegate> m_delegate;
    std::vector<Text> m_buttonTitles;
    int m_cancelButtonIndex = -1;
    int m_leavingButtonIndex = -1;
    std::shared_ptr<View> m_box;
};

// A list of choices sliding up from the bottom: the destructive one first (index 0 when there
// is one), then the others, the cancel button last. Its delegate is held weakly, as an alert's.
class ActionSheet : public View {
public:
    ActionSheet(Text title, std::weak_ptr<ActionSheetDelegate> delegate, Text cancelButtonTitle,
        Text destructiveButtonTitle, std::vector<Text> otherButtonTitles = {});

    const std::string& title() const { return m_title.string(); }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { m_delegate = std::move(delegate); }

    int numberOfButtons() const { return int(m_buttonTitles.size()); }
    // As written, whoever's words it holds.
    std::string buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelButtonIndex; }
    int destructiveButtonIndex() const { return m_destructiveButtonIndex; }
    int firstOtherButtonIndex() const { return m_firstOtherButtonIndex; }

    // Over the window of `view`.
    void showInView(View& view);
    bool isVisible() const { return superview() != nullptr; }
    void dismissWithClickedButtonIndex(int buttonIndex, Animated animated = Animated::Yes);

    std::string className() const override { return "ActionSheet"; }
    // Shown while the program asks before it ends, it stands in front of everything, a cover (the
    // lock) included: that question is never out of sight.
    bool keepsInFront() const override { return m_asksBeforeEnding; }
    // While one of these lives, the sheets shown ask before the program ends (Application::requestEnd).
    class AskingBeforeEnding {
    public:
        AskingBeforeEnding();
        ~AskingBeforeEnding();
        AskingBeforeEnding(const AskingBeforeEnding&) = delete;
        AskingBeforeEnding& operator=(const AskingBeforeEnding&) = delete;
    };
    // A desktop's keys: Escape presses the cancel button when there is one; no other key answers.
    bool keyDown(Key key) override;

protected:
    std::string dumpDetails() const override;

private:
    void tapped(int index);
    void finish(int index);

    Text m_title;
    std::weak_ptr<ActionSheetDelegate> m_delegate;
    std::vector<Text> m_buttonTitles;
    int m_cancelButtonIndex = -1;
    int m_destructiveButtonIndex = -1;
    int m_firstOtherButtonIndex = -1;
    bool m_asksBeforeEnding = false;
};

} // namespace qk
