#pragma once

#include "platform/graphics/Text.h"
#include "platform/ui/FrontStack.h"

#include <functional>
#include <memory>

namespace qk {

class View;

// The question asked before what the user typed would go (the way back of the page that holds it,
// a sheet's 取消, the program's end): 放弃 lets it go; 取消 keeps the page and the text, and gives
// the keyboard back to the input being edited, the caret where it was.
class LeaveQuestion {
public:
    LeaveQuestion();
    ~LeaveQuestion();
    LeaveQuestion(const LeaveQuestion&) = delete;
    LeaveQuestion& operator=(const LeaveQuestion&) = delete;

    // A sheet of choices over the window of `page`; `letGo` follows 放弃.
    void ask(View& page, Text question, std::function<void()> letGo);
    bool isAsking() const;

    // ViewController::askBeforeEnding for a page: false while it holds nothing typed. Else it asks
    // (or, while it asks already, the end waits for that answer) and returns true; 放弃 calls
    // `letGo` (what the page's own way back does with the text, if anything), then `end`.
    bool askBeforeEnding(
        bool holdsTyped, View& page, Text question, std::function<void()> end, std::function<void()> letGo = {});

private:
    // As a sheet of choices (the page's own way back) or as the question of an end.
    void ask(View& page, Text question, std::function<void()> letGo, FrontKind kind);

    class Answer;
    // The sheet's delegate, held weakly by the sheet: a sheet outliving its page answers nobody.
    std::shared_ptr<Answer> m_answer;
};

} // namespace qk
