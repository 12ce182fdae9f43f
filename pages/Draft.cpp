#include "pages/Draft.h"

#include "engine/QKGlobalCaptions.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <utility>

namespace {

const std::string* textOf(const qk::View& input)
{
    if (auto* field = dynamic_cast<const qk::TextField*>(&input))
        return &field->text();
    if (auto* text = dynamic_cast<const qk::TextView*>(&input))
        return &text->text();
    return nullptr;
}

// Not hidden, nor inside a hidden view (a closed pop-up).
bool inSight(const qk::View& input)
{
    for (const qk::View* view = &input; view; view = view->superview()) {
        if (view->isHidden())
            return false;
    }
    return true;
}

} // namespace

void Draft::follow(std::vector<std::shared_ptr<qk::View>> inputs)
{
    m_inputs.clear();
    for (auto& input : inputs)
        m_inputs.push_back({ input, {} });
    keep();
}

void Draft::keep()
{
    for (auto& followed : m_inputs) {
        auto input = followed.input.lock();
        const std::string* text = input ? textOf(*input) : nullptr;
        followed.kept = text ? *text : std::string();
    }
}

bool Draft::changed() const
{
    for (const auto& followed : m_inputs) {
        auto input = followed.input.lock();
        const std::string* text = input ? textOf(*input) : nullptr;
        if (text && *text != followed.kept && inSight(*input))
            return true;
    }
    return false;
}

class DraftQuestion::Answer : public qk::ActionSheetDelegate {
public:
    std::shared_ptr<qk::ActionSheet> sheet;
    KeptInput kept;
    std::function<void()> letGo;
    std::function<void()> end;

    bool asking() const { return sheet && sheet->isVisible(); }

    void clickedButtonAtIndex(qk::ActionSheet& answered, int buttonIndex) override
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

    void didDismissWithButtonIndex(qk::ActionSheet& answered, int) override
    {
        // Taken away without an answer: nothing is let go, and the program goes on.
        if (&answered != sheet.get())
            return;
        letGo = {};
        end = {};
        kept = {};
    }
};

DraftQuestion::DraftQuestion()
    : m_answer(std::make_shared<Answer>())
{
}

DraftQuestion::~DraftQuestion() = default;

void DraftQuestion::ask(qk::View& page, qk::Text question, std::function<void()> letGo)
{
    m_answer->letGo = std::move(letGo);
    m_answer->kept = KeptInput::ofFirstResponder();
    if (auto* editing = qk::Responder::firstResponder())
        editing->resignFirstResponder();
    m_answer->sheet = std::make_shared<qk::ActionSheet>(std::move(question),
        std::weak_ptr<qk::ActionSheetDelegate>(m_answer), QKGlobal::GetCaptionByKey("QKApp_Cancel"), "放弃");
    m_answer->sheet->setName("leaveSheet");
    m_answer->sheet->showInView(page);
}

bool DraftQuestion::isAsking() const
{
    return m_answer->asking();
}

bool DraftQuestion::askBeforeEnding(
    bool holdsDraft, qk::View& page, qk::Text question, std::function<void()> end, std::function<void()> letGo)
{
    if (!holdsDraft)
        return false;
    // A second request while the question is up waits for the same answer, the question in
    // sight: one the page's own way back raised may lie under the lock since.
    if (isAsking())
        m_answer->sheet->showInView(page);
    else
        ask(page, std::move(question), std::move(letGo));
    m_answer->end = std::move(end);
    return true;
}
