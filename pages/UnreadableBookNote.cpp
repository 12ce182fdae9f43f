#include "pages/UnreadableBookNote.h"

#include "pages/ViewKit.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {

constexpr double kLineHeight = 24;
constexpr double kButtonWidth = 88;
constexpr double kButtonHeight = 30;

} // namespace

UnreadableBookNote UnreadableBookNote::add(
    qk::View& parent, const qk::Rect& frame, qk::Owner owner, std::function<void()> retry)
{
    UnreadableBookNote note;
    note.view = parent.add<qk::View>(frame);
    note.view->setName("unreadableBookNote");
    note.line = ViewKit::label(*note.view, "unreadableBookLine", {},
        ViewKit::TextStyle { qk::Font::systemFont(15), qk::Color::rgb255(140, 140, 140), qk::TextAlignment::Center });
    note.line->setText(kLine);
    note.retryButton = ViewKit::button(*note.view, "retryBookRead", {}, kRetry,
        ViewKit::TextStyle { qk::Font::systemFont(15), qk::Color::white() }, std::move(owner), std::move(retry));
    note.retryButton->setBackgroundColor(qk::Color { 1, 1, 1, 0.25 });
    note.setFrame(frame);
    note.view->setHidden(true);
    return note;
}

void UnreadableBookNote::setFrame(const qk::Rect& frame)
{
    if (!view)
        return;
    view->setFrame({ frame.x(), frame.y(), frame.width(), kHeight });
    line->setFrame({ 0, 0, frame.width(), kLineHeight });
    retryButton->setFrame({ (frame.width() - kButtonWidth) / 2, kHeight - kButtonHeight, kButtonWidth, kButtonHeight });
}

void UnreadableBookNote::show(bool refused, const std::string& what)
{
    // A read made before the page's views are has nothing to be said on yet.
    if (!view)
        return;
    // Said on the page; the log keeps which read it was.
    if (refused && !shown())
        qk::NSLog(std::string(kLine) + (what.empty() ? "" : "：" + what));
    view->setHidden(!refused);
}

bool UnreadableBookNote::shown() const
{
    return view && !view->isHidden();
}
