#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace qk {

// Every text of the program's that the views lay out passes through the program's filter on its
// way to the screen, so a program whose user chooses how texts are written (a script) converts in
// one place, whatever set the text and whenever. Main thread only, as text layout is.
using ShownTextFilter = std::function<std::string(std::string_view)>;
// The filter of the program's texts written in the words of a list (see Text): text, list name.
using WordedTextFilter = std::function<std::string(std::string_view, std::string_view)>;
void setShownTextFilter(ShownTextFilter filter, WordedTextFilter worded = {});
// A text of the program's as the screen shows it: the filter's answer, or the text itself
// without a filter. What a user wrote never comes here (see Text). A text in the words of a list
// goes to the worded filter, or to the plain one when there is none.
std::string shownText(std::string_view text, std::string_view words = {});
// Rises whenever the filter may answer differently (a new filter, or shownTextChanged()): views
// drawn at an older generation draw again.
std::uint64_t shownTextGeneration();
// Also posts shownTextDidChangeNotification: a page that holds words or pictures it chose for the
// script it was built in (a caption, a lettered picture) chooses them again.
void shownTextChanged();
inline constexpr const char* shownTextDidChangeNotification = "ShownTextDidChangeNotification";

// Pictures lettered in words are drawn once more for the script the texts are shown in. One
// named in Chinese has its twin under its name as the filter writes it (龍.png beside 龙.png);
// one named in letters under its name with this suffix ("jieqitu_ft" beside "jieqitu"). The
// function answers for the script of the moment; empty: no twins.
void setShownPictureSuffix(std::function<std::string()> suffix);
std::string shownPictureSuffix();

} // namespace qk
