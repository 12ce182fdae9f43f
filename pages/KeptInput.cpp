#include "pages/KeptInput.h"

#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

KeptInput KeptInput::ofFirstResponder()
{
    KeptInput kept;
    auto* responder = qk::Responder::firstResponder();
    if (auto* field = dynamic_cast<qk::TextField*>(responder)) {
        kept.m_caret = field->caretPosition();
        kept.m_history = field->document().history();
        kept.m_input = field->weak_from_this();
    } else if (auto* text = dynamic_cast<qk::TextView*>(responder)) {
        kept.m_caret = text->caretPosition();
        kept.m_history = text->document().history();
        kept.m_input = text->weak_from_this();
    }
    return kept;
}

bool KeptInput::resume() const
{
    auto input = m_input.lock();
    if (!input || !input->window() || input->isHidden() || qk::Responder::firstResponder())
        return false;
    if (!input->becomeFirstResponder())
        return false;
    if (auto* field = dynamic_cast<qk::TextField*>(input.get())) {
        field->setCaretPosition(m_caret);
        field->resumeHistory(m_history);
    } else if (auto* text = dynamic_cast<qk::TextView*>(input.get())) {
        text->setCaretPosition(m_caret);
        text->resumeHistory(m_history);
    }
    return true;
}
