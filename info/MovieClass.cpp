#include "info/MovieClass.h"

#include "info/MovieLists.h"
#include "platform/foundation/Dispatch.h"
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
    // The list is read and kept (a file rewritten with its fsync) on the worker pool; the card
    // gets its row on the main loop. A list of fewer than three films still makes a card, of the
    // films it has.
    qk::dispatchGlobal(
        qk::Owner(weak_from_this()),
        [body = request.response.body] {
            qk::Plist movies = MovieLists::arrive(body, MovieLists::kHotFile);
            return movies ? MovieLists::cardRow(movies) : qk::Plist();
        },
        [this](const qk::Plist& row) {
            if (row && m_delegate)
                m_delegate->sendMovieValue(row);
            qk::NSLog("热映电影获取成功出现了异常");
            if (m_loadEnded)
                m_loadEnded();
        });
}

void MovieClass::downloadWeatherDataFailed(const qk::HTTPResult& request)
{
    qk::NSLog("热映电影获取出现了异常！ " + request.message);
    if (m_loadEnded)
        m_loadEnded();
}

std::string MovieClass::md5(const std::string& text)
{
    return qk::md5Hex(text);
}
