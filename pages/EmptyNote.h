#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/graphics/Text.h"

#include <memory>
#include <string>

namespace qk {
class Label;
class View;
} // namespace qk

// What a page says, in one line, where it has nothing to show, so that no card, list or page is
// a silent blank.
namespace EmptyNote {

enum class Why {
    Loading, // its request is still under way
    NoNetwork, // the phone has no data network
    NotLoaded, // the server did not answer, or its answer could not be read
    NoDataYet, // the answer came and holds nothing
};

// The line for `why` ("没有网络连接，暂无内容" …).
std::string text(Why why);
// The line of a web page that could not be had, offered again by the page's own button.
std::string pageNotLoaded(bool hasNetwork);
// A search that found nothing: "没有找到含“<term>”的<what>". The term stays as its user typed it.
qk::Text nothingFound(const std::string& term, const std::string& what);
// NoNetwork without a data network, else NotLoaded.
Why whyNothingArrived(bool hasNetwork);

// A grey, centred line named `name` across `frame` of `parent`.
std::shared_ptr<qk::Label> add(qk::View& parent, const std::string& name, const qk::Rect& frame, const qk::Text& text);

} // namespace EmptyNote
