#pragma once

#include "platform/ui/LeaveQuestion.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class View;
} // namespace qk

// What the user typed into a page's fields and has not saved: each field (a text field or a text
// view) with the text it was opened or last saved with. A field out of sight, a closed pop-up's,
// holds no draft: the page fills it again when it opens.
class Draft {
public:
    // Follows these fields, their texts now being the kept ones.
    void follow(std::vector<std::shared_ptr<qk::View>> inputs);
    // The fields' texts now are the kept ones: once saved, or filled by the page itself.
    void keep();
    // A field in sight shows another text than its kept one.
    bool changed() const;

private:
    struct Followed {
        std::weak_ptr<qk::View> input;
        std::string kept;
    };
    std::vector<Followed> m_inputs;
};

// The question a page holding a draft asks before the draft would go (its way back, the
// program's end).
using DraftQuestion = qk::LeaveQuestion;
