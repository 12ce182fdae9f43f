#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/net/HTTPRequest.h"

#include <functional>
#include <memory>
#include <string>

namespace qk {
class RequestQueue;
}

// Hears the movie card row ("7" and up to three movies), on the main loop.
class MovieClassDelegate {
public:
    virtual ~MovieClassDelegate() = default;
    virtual void sendMovieValue(const qk::Plist& card) = 0;
};

// The movie card's fetcher: the films on show today from the content server's
// /PM2D5/hotmovie.txt, stored in Documents/MovieList.plist with the day they came.
class MovieClass : public std::enable_shared_from_this<MovieClass> {
public:
    MovieClass() = default;
    ~MovieClass();

    // Not owned: the owner clears it, or lets this object go, before it goes itself.
    MovieClassDelegate* delegate() const { return m_delegate; }
    void setDelegate(MovieClassDelegate* delegate) { m_delegate = delegate; }
    // Runs on the main loop each time a fetch ends, after the delegate heard what it brought, if
    // anything: its answer read, its failure, its time-out.
    void setLoadEnded(std::function<void()> ended) { m_loadEnded = std::move(ended); }

    // Starts the download and returns at once.
    void getMovieData();

    // The request queue's callbacks, on the main loop.
    void downloadWeatherDataFinished(const qk::HTTPResult& request);
    void downloadWeatherDataFailed(const qk::HTTPResult& request);

    // Lower-case hexadecimal MD5 of the text's UTF-8 bytes.
    static std::string md5(const std::string& text);

private:
    MovieClassDelegate* m_delegate = nullptr;
    std::function<void()> m_loadEnded;
    std::shared_ptr<qk::RequestQueue> m_queue;
};
