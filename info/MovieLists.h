#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HTTPRequest.h"

#include <functional>
#include <memory>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The content server's movie lists and their copies in Documents: the films on show today
// (hotmovie.txt → MovieList.plist) and the two lists the upcoming releases are taken from
// (movielist1.txt → MoviesList.plist, movielist2.txt → NextMoviesList.plist). Each stored file is
// the answer object as it came plus "oldDate", the day of the month ("%d") it arrived on.
namespace qk {
class RequestQueue;
}

namespace MovieLists {

inline constexpr const char* kHotMovies = "PM2D5/hotmovie.txt";
inline constexpr const char* kList1 = "PM2D5/movielist1.txt";
inline constexpr const char* kList2 = "PM2D5/movielist2.txt";
inline constexpr const char* kHotFile = "MovieList";
inline constexpr const char* kList1File = "MoviesList";
inline constexpr const char* kList2File = "NextMoviesList";
inline constexpr double kTimeout = 20.0;

// The answer as a property list when it is a JSON object whose data.movie is a non-empty array
// (nulls dropped). Anything else (an error page, an array, a truncated text, an object without
// movies) gives none and one log line naming `what`.
std::optional<qk::Plist> documentFrom(std::string_view body, std::string_view what);
// data.movie of a document; Null when it is no array or empty.
qk::Plist movies(const qk::Plist& document);
// The movie card row: "7" and the first three movies, or as many as there are.
qk::Plist cardRow(const qk::Plist& movies);

// Documents/<file>.plist.
std::string path(const std::string& file);
// The stored document; Null when the file is missing or unreadable (and then dropped).
qk::Plist stored(const std::string& file);
// Its "oldDate" as a number; 0 when the file or the key is missing.
int storedDay(const std::string& file);
// Stamps `document` with `dayOfMonth` and writes it to Documents/<file>.plist atomically, copying
// the bundle's seed of that name first when the file is missing. False (and logged) when the
// write fails.
bool store(qk::Plist document, const std::string& file, int dayOfMonth);
// An answer's arrival: a document with movies is stored under today's day of the month and its
// movies given back; anything else changes no file and gives Null.
qk::Plist arrive(std::string_view body, const std::string& file);
// Today's day of the month on the installed clock.
int today();

// A GET of `path` on the content server with the lists' time-out, in a request queue of its own
// whose callbacks run only while `owner` lives.
std::shared_ptr<qk::RequestQueue> download(const char* path, qk::Owner owner,
    std::function<void(const qk::HTTPResult&)> finished, std::function<void(const qk::HTTPResult&)> failed);

// The upcoming releases: release key "yyyyMMdd" → movies in the order of the lists, and the keys
// in ascending order.
struct Upcoming {
    std::map<std::string, std::vector<qk::Plist>> byKey;
    std::vector<std::string> keys;
};
// "2024-06-12" → "20240612"; empty for a date of 8 characters or fewer.
std::string releaseKey(const std::string& showDate);
// The movies of `lists` released after today (`year`, `month` 1-12, `day`), the whole date
// compared, so in December next January's releases are coming and last year's are past. A key
// that names no real day is skipped.
Upcoming upcoming(const std::vector<qk::Plist>& lists, int year, int month, int day);

} // namespace MovieLists
