#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/net/HTTPRequest.h"

#include <memory>
#include <string>

namespace qk {
class RequestQueue;
}

// Hears one list of movies (an array of movie objects), on the main loop.
class MoviesListClassDelegate {
public:
    virtual ~MoviesListClassDelegate() = default;
    virtual void sendMoviesListValue(const qk::Plist& movies) = 0;
};

// The movie page's downloader of the two lists the upcoming releases come from:
// /PM2D5/movielist1.txt once per day of the month (Documents/MoviesList.plist) and
// /PM2D5/movielist2.txt on every call (Documents/NextMoviesList.plist).
class MoviesListClass : public std::enable_shared_from_this<MoviesListClass> {
public:
    MoviesListClass() = default;
    ~MoviesListClass();

    // Not owned: the owner clears it, or lets this object go, before it goes itself.
    MoviesListClassDelegate* delegate() const { return m_delegate; }
    void setDelegate(MoviesListClassDelegate* delegate) { m_delegate = delegate; }

    // Starts the downloads that are due and returns at once.
    void getMovieData();
    // Whether movielist1.txt is due today: MoviesList.plist was not stored on today's day of the month.
    static bool isList1Due();

    // The request queues' callbacks, on the main loop.
    void downloadWeatherDataFinished(const qk::HTTPResult& request); // movielist1.txt
    void downloadWeatherDataFinished1(const qk::HTTPResult& request); // movielist2.txt
    void downloadWeatherDataFailed(const qk::HTTPResult& request);

    // Lower-case hexadecimal MD5 of the text's UTF-8 bytes.
    static std::string md5(const std::string& text);

private:
    std::shared_ptr<qk::RequestQueue> download(
        const char* path, void (MoviesListClass::*finished)(const qk::HTTPResult&));
    void arrived(const qk::HTTPResult& request, const char* file);

    MoviesListClassDelegate* m_delegate = nullptr;
    std::shared_ptr<qk::RequestQueue> m_queue1;
    std::shared_ptr<qk::RequestQueue> m_queue2;
};
