#include "pages/KeptInput.h"

#include "platform/foundation/NotificationCenter.h"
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
    if (!input || !input->window() || input->isHidden())
        return false;
    if (qk::View* lock = input->window()->lock(); lock && !input->isDescendantOf(lock)) {
        // The lock has the keyboard (its code field, a close's question answered over it): the
        // input takes it back, caret and history, once the lock has gone.
        auto waiting = std::make_shared<int>(0);
        qk::NotificationCenter::defaultCenter().addObserver(qk::Owner(waiting), qk::Window::lockDidChangeNotification,
            [kept = *this, waiting](const qk::Notification& notification) {
                auto* window = static_cast<const qk::Window*>(notification.object);
                if (window && window->lock())
                    return;
                // Removing the observer lets go of this call and what it holds: copies first.
                auto keep = waiting;
                KeptInput again = kept;
                qk::NotificationCenter::defaultCenter().removeObserver(qk::Owner(keep));
                again.resume();
            });
        return false;
    }
    if (qk::Responder::firstResponder())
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
