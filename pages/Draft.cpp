#include "pages/Draft.h"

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
