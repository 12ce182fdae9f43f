#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class Button;
class Label;
class View;
} // namespace qk

// What a page shows where its read of the memo book was refused (another program holds the file,
// something odd lies beside it, a page of it is damaged): a line that says the book cannot be
// read now and a button that reads it again. A refused read is never shown as an empty answer.
class UnreadableBookNote {
public:
    static constexpr const char* kLine = "记事本暂时无法读取";
    static constexpr const char* kRetry = "重试";
    static constexpr double kHeight = 62;

    // Adds the note, hidden, across `frame` of `parent` (its height kHeight); `retry` runs while
    // `owner`, the page, lives.
    static UnreadableBookNote add(
        qk::View& parent, const qk::Rect& frame, qk::Owner owner, std::function<void()> retry);

    // Shows the note after a refused read (saying why in the log, once for each refusal), hides it
    // after a read that got through. `what` names the read for the log ("记事列表").
    void show(bool refused, const std::string& what = {});
    bool shown() const;
    void setFrame(const qk::Rect& frame);

    std::shared_ptr<qk::View> view; // "unreadableBookNote"
    std::shared_ptr<qk::Label> line; // "unreadableBookLine"
    std::shared_ptr<qk::Button> retryButton; // "retryBookRead"
};
