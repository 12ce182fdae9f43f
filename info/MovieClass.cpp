#include "info/MovieClass.h"

#include "info/MovieLists.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Md5.h"
#include "platform/net/RequestQueue.h"

MovieClass::~MovieClass()
{
    m_delegate = nullptr;
    if (m_queue)
        m_queue->cancelAllOperations();
}

void MovieClass::getMovieData()
{
    if (m_queue)
        m_queue->cancelAllOperations();
    m_queue = MovieLists::download(
        MovieLists::kHotMovies, weak_from_this(),
        [this](const qk::HTTPResult& request) { downloadWeatherDataFinished(request); },
        [this](const qk::HTTPResult& request) { downloadWeatherDataFailed(request); });
}

void MovieClass::downloadWeatherDataFinished(const qk::HTTPResult& request)
{
    // A list of fewer than three films still makes a card, of the films it has.
    qk::Plist movies = MovieLists::arrive(request.response.body, MovieLists::kHotFile);
    if (movies && m_delegate)
        m_delegate->sendMovieValue(MovieLists::cardRow(movies));
    qk::NSLog("热映电影获取成功出现了异常");
}

void MovieClass::downloadWeatherDataFailed(const qk::HTTPResult& request)
{
    qk::NSLog("热映电影获取出现了异常！ " + request.message);
}

std::string MovieClass::md5(const std::string& text)
{
    return qk::md5Hex(text);
}
