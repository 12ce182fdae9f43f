#pragma once

#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "testing/AppHarness.h"

#include <string>

enum class EndAnswer { Keep, LetGo };

// Asks the program to end as the window's close does (`ended` counts the ends), and answers the
// question over the typed text that shows: its 取消 (Keep) or its 放弃 (LetGo). The question's
// title; empty when none showed.
inline std::string endAndAnswer(qk::testing::AppHarness& harness, EndAnswer answer, int& ended)
{
    qk::Application::shared().requestEnd([&ended] { ++ended; });
    harness.advance(0.5);
    auto* sheet = harness.find<qk::ActionSheet>("leaveSheet");
    if (!sheet)
        return {};
    std::string title = sheet->title();
    harness.tap(sheet->buttonTitleAtIndex(
        answer == EndAnswer::LetGo ? sheet->destructiveButtonIndex() : sheet->cancelButtonIndex()));
    harness.advance(1);
    return title;
}
