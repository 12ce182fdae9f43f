#include "pages/EmptyNote.h"

#include "pages/ViewKit.h"
#include "platform/ui/Label.h"

namespace EmptyNote {

std::string text(Why why)
{
    switch (why) {
    case Why::Loading:
        return "正在加载…";
    case Why::NoNetwork:
        return "没有网络连接，暂无内容";
    case Why::NotLoaded:
        return "内容暂时无法加载，请稍后再试";
    case Why::NoDataYet:
        return "暂时还没有内容";
    }
    return {};
}

std::string pageNotLoaded(bool hasNetwork)
{
    return hasNetwork ? "页面暂时无法加载" : "没有网络连接，页面无法加载";
}

qk::Text nothingFound(const std::string& term, const std::string& what)
{
    return "没有找到含“" + qk::userText(term) + "”的" + qk::Text(what);
}

Why whyNothingArrived(bool hasNetwork)
{
    return hasNetwork ? Why::NotLoaded : Why::NoNetwork;
}

std::shared_ptr<qk::Label> add(qk::View& parent, const std::string& name, const qk::Rect& frame, const qk::Text& text)
{
    auto note = ViewKit::label(parent, name, frame,
        ViewKit::TextStyle { qk::Font::systemFont(14), qk::Color::rgb255(140, 140, 140), qk::TextAlignment::Center });
    note->setText(text);
    return note;
}

} // namespace EmptyNote
