#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The texts of the news partner's items as the news card and the news list show them.
namespace NewsText {

// Every complete tag ("<" up to the next ">") removed wherever it occurs; a "<" without a later
// ">" stays.
std::string removeTags(std::string_view html);
// Character references ("&amp;", "&#13;", "&#x4E00;") as the characters they stand for; control
// characters such as the feeds' "&#13;" line ends are dropped, and an unknown reference stays.
std::string decodeEntities(std::string_view text);
// The card's text: the tags removed and the references decoded, then the first two characters
// (the paragraph's indent).
std::string cardText(std::string_view html);
// The list's text: the tags removed, the references decoded and every ideographic space removed.
std::string listText(std::string_view html);
// A list row's text: the first 150 characters of the content, then the list's rule.
std::string rowText(std::string_view html);
// The packed page string of an article for the browser: "<url>&|&<title>".
std::string packedPage(std::string_view url, std::string_view title);

// Where the pages draw their random numbers; tests replace it to fix the choice.
using RandomSource = std::function<std::uint32_t()>;
std::uint32_t arc4random();

} // namespace NewsText
