#include "platform/ui/LeaveQuestion.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/KeptInput.h"
#include "platform/ui/Responder.h"

#include <utility>

namespace qk {

class LeaveQuestion::Answer : public ActionSheetDelegate {
public:
    std::shared_ptr<ActionSheet> sheet;
    KeptInput kept;
    std::function<void()> letGo;
    std::function<void()> end;

    bool asking() const { return sheet && sheet->isVisible(); }

    void clickedButtonAtIndex(ActionSheet& answered, int buttonIndex) override
    {
        if (&answered != sheet.get())
            return;
        // Taken out first: letting go may close the page, and this with it.
        auto going = std::exchange(letGo, {});
        auto ending = std::exchange(end, {});
        auto input = std::exchange(kept, {});
        if (buttonIndex == answered.destructiveButtonIndex()) {
            if (going)
                going();
            if (ending)
                ending();
        } else {
            input.resume(); // still editing: the caret is where it was
        }
    }

    void didDismissWithButtonIndex(ActionSheet& answered, int) override
    {
        // Taken away without an answer: nothing is let go, and the program goes on.
        if (&answered != sheet.get())
            return;
        letGo = {};
        end = {};
        kept = {};
    }
};

LeaveQuestion::LeaveQuestion()
    : m_answer(std::make_shared<Answer>())
{
}

LeaveQuestion::~LeaveQuestion() = default;

void LeaveQuestion::ask(View& page, Text question, std::function<void()> letGo)
{
    ask(page, std::move(question), std::move(letGo), FrontKind::Choices);
}

void LeaveQuestion::ask(View& page, Text question, std::function<void()> letGo, FrontKind kind)
{
    m_answer->letGo = std::move(letGo);
    m_answer->kept = KeptInput::ofFirstResponder();
    if (auto* editing = Responder::firstResponder())
        editing->resignFirstResponder();
    m_answer->sheet = std::make_shared<ActionSheet>(
        std::move(question), std::weak_ptr<ActionSheetDelegate>(m_answer), "取消", "放弃");
    m_answer->sheet->setName("leaveSheet");
    m_answer->sheet->showInView(page, kind);
}

bool LeaveQuestion::isAsking() const
{
    return m_answer->asking();
}

bool LeaveQuestion::askBeforeEnding(
    bool holdsTyped, View& page, Text question, std::function<void()> end, std::function<void()> letGo)
{
    if (!holdsTyped)
        return false;
    // A second request while the question is up waits for the same answer, the question in
    // sight: one the page's own way back raised may lie under the lock since.
    if (isAsking())
        m_answer->sheet->showInView(page, FrontKind::Question);
    else
        ask(page, std::move(question), std::move(letGo), FrontKind::Question);
    m_answer->end = std::move(end);
    return true;
}

} // namespace qk
