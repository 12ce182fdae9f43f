#include "info/MoviesListClass.h"

#include "info/MovieLists.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Md5.h"
#include "platform/net/RequestQueue.h"

MoviesListClass::~MoviesListClass()
{
    m_delegate = nullptr;
    for (const auto& queue : { m_queue1, m_queue2 })
        if (queue)
            queue->cancelAllOperations();
}

bool MoviesListClass::isList1Due()
{
    return MovieLists::storedDay(MovieLists::kList1File) != MovieLists::today();
}

void MoviesListClass::getMovieData()
{
    if (isList1Due())
        m_queue1 = download(MovieLists::kList1, &MoviesListClass::downloadWeatherDataFinished);
    m_queue2 = download(MovieLists::kList2, &MoviesListClass::downloadWeatherDataFinished1);
}

std::shared_ptr<qk::RequestQueue> MoviesListClass::download(
    const char* path, void (MoviesListClass::*finished)(const qk::HTTPResult&))
{
    return MovieLists::download(
        path, weak_from_this(), [this, finished](const qk::HTTPResult& request) { (this->*finished)(request); },
        [this](const qk::HTTPResult& request) { downloadWeatherDataFailed(request); });
}

void MoviesListClass::downloadWeatherDataFinished(const qk::HTTPResult& request)
{
    arrived(request, MovieLists::kList1File);
}

void MoviesListClass::downloadWeatherDataFinished1(const qk::HTTPResult& request)
{
    arrived(request, MovieLists::kList2File);
}

void MoviesListClass::arrived(const qk::HTTPResult& request, const char* file)
{
    qk::Plist movies = MovieLists::arrive(request.response.body, file);
    if (movies && m_delegate)
        m_delegate->sendMoviesListValue(movies);
    qk::NSLog("出现了异常");
}

void MoviesListClass::downloadWeatherDataFailed(const qk::HTTPResult&) { }

std::string MoviesListClass::md5(const std::string& text)
{
    return qk::md5Hex(text);
}
