#pragma once

#include "platform/foundation/Dates.h"
#include "platform/foundation/PropertyList.h"
#include "platform/net/HTTPRequest.h"

#include <optional>
#include <string>

// The joke of the day, card "2" of the information page, from the content server's
// /humorous/<yyyyMMdd>.txt ("title|||body"), else from the text cached under "2", else from the
// built-in joke of the day.
namespace HumorousClass {

struct Joke {
    qk::Plist content; // the record the joke page shows: title, "", "", body (or the built-in record)
    qk::Plist card; // "2", "xiaohua.png", "幽默", "   " + title
};

// Blocks on the network and the file system: call it on a worker. None when nothing could be
// read and the day has no built-in joke.
std::optional<Joke> getHumorousData(qk::CFGregorianDate day);
// The same in two steps, for a request queue: the request for the day's text, then the joke of
// the text it brought (kept in the cache), or, when the fetch failed or brought no joke, the kept
// joke, else the built-in one.
qk::HTTPRequest request(qk::CFGregorianDate day);
std::optional<Joke> jokeOfAnswer(qk::CFGregorianDate day, const std::optional<std::string>& fetched);

// "humorous/20240605.txt".
std::string path(qk::CFGregorianDate day);

struct Split {
    std::string title;
    std::string body;
};
// Title before the first "|||"; a blank right after the separator skips it and one character
// more. A text without the separator is all body.
Split splitJoke(const std::string& text);
// Whether a text is a joke: a title and a body, neither blank, around the separator. An error
// page or an empty answer is none.
bool isJoke(const std::string& text);
// The card's title of a built-in record: what stands between the first "(" and the next ")" of
// its title line, or the whole line when it has no such pair.
std::string builtInTitle(const std::string& titleLine);

} // namespace HumorousClass
