#include "info/NewsListRows.h"

#include "platform/foundation/Json.h"

NewsListRows::NewsListRows(std::string firstPageUrl, NewsText::RandomSource random)
    : m_nextPageUrl(std::move(firstPageUrl))
    , m_random(std::move(random))
{
    m_rows.reserve(10);
}

std::optional<std::string> NewsListRows::nextRequest()
{
    if (m_loading || m_nextPageUrl.empty())
        return std::nullopt;
    m_loading = true;
    return m_nextPageUrl;
}

std::string NewsListRows::followingUrl(const std::string& current, const std::string& nextUrl)
{
    if (nextUrl.empty())
        return {};
    return current.find("&num=20") != std::string::npos ? nextUrl : nextUrl + "&num=20";
}

bool NewsListRows::pageArrived(std::string_view body)
{
    m_loading = false;
    auto json = qk::parseJson(body, "news list");
    if (!json || !json->is_object())
        return false;
    auto data = json->find("data");
    if (data == json->end() || !data->is_object())
        return false;
    auto text = [](const qk::Json& object, const char* key) {
        auto found = object.find(key);
        return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
    };
    m_nextPageUrl = followingUrl(m_nextPageUrl, text(*data, "next_url"));
    auto list = data->find("list");
    if (list == data->end() || !list->is_array())
        return false;
    std::size_t before = m_rows.size();
    ++m_pages;
    for (const auto& item : *list) {
        if (!item.is_object())
            continue;
        m_rows.push_back(
            { text(item, "title"), text(item, "content"), text(item, "url"), text(item, "thumbnail_pic_s") });
    }
    insertAdRow();
    return m_rows.size() > before;
}

bool NewsListRows::adArrived(const Ad& ad)
{
    m_ad = ad;
    return insertAdRow();
}

bool NewsListRows::insertAdRow()
{
    // Only into a first page of exactly twenty, and once.
    if (!m_ad || m_adInserted || m_pages != 1 || m_rows.size() != kPageSize)
        return false;
    const Ad& ad = *m_ad;
    std::size_t at = 11 + m_random() % 9;
    m_rows.insert(m_rows.begin() + long(at), NewsModel { ad[0], ad[1], ad[2], ad[3], true });
    m_adInserted = true;
    return true;
}
