#pragma once

#include "pages/KeptInput.h"
#include "platform/graphics/Text.h"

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
// program's end): 放弃 lets it go; 取消 keeps the page and the text, and gives the keyboard back
// to the field being edited, the caret where it was.
class DraftQuestion {
public:
    DraftQuestion();
    ~DraftQuestion();
    DraftQuestion(const DraftQuestion&) = delete;
    DraftQuestion& operator=(const DraftQuestion&) = delete;

    // A sheet over the window of `page`; `letGo` follows 放弃.
    void ask(qk::View& page, qk::Text question, std::function<void()> letGo);
    bool isAsking() const;

    // ViewController::askBeforeEnding for a page: false without a draft. Else it asks (or, while
    // it asks already, the end waits for that answer) and returns true; 放弃 calls `letGo` (what
    // the page's own way back does with the draft, if anything), then `end`.
    bool askBeforeEnding(bool holdsDraft, qk::View& page, qk::Text question, std::function<void()> end,
        std::function<void()> letGo = {});

private:
    class Answer;
    // The sheet's delegate, held weakly by the sheet: a sheet outliving its page answers nobody.
    std::shared_ptr<Answer> m_answer;
};
