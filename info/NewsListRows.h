#pragma once

#include "info/NewsModel.h"
#include "info/NewsText.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The news list's rows and its paging through the partner's feed, apart from any view: which
// address to ask next, what an answer adds, and where the one advertisement goes.
class NewsListRows {
public:
    // The advertisement's title, brief, action text and picture address.
    using Ad = std::array<std::string, 4>;

    explicit NewsListRows(std::string firstPageUrl, NewsText::RandomSource random = NewsText::arc4random);

    const std::vector<NewsModel>& rows() const { return m_rows; }
    const std::string& nextPageUrl() const { return m_nextPageUrl; }
    const std::optional<Ad>& dmNativeAdArray() const { return m_ad; }
    bool isLoading() const { return m_loading; }
    void setRandomSource(NewsText::RandomSource random) { m_random = std::move(random); }

    // The address to ask now, marking a page as under way; none while one is under way (a second
    // pull-up would append the same page twice) or when the feed has no further page.
    std::optional<std::string> nextRequest();
    // The page's answer: its items appended, the next address taken. An answer that is no feed
    // page keeps the address, so the next pull-up asks it again. True when rows were added.
    bool pageArrived(std::string_view body);
    // The request failed: the next pull-up asks the same address again.
    void pageFailed() { m_loading = false; }
    // The advertisement loaded. True when its row went in now.
    bool adArrived(const Ad& ad);

    // The address after `current` from an answer's "next_url": the feed leaves "&num=20" out of
    // every other address.
    static std::string followingUrl(const std::string& current, const std::string& nextUrl);

    static constexpr std::size_t kPageSize = 20;

private:
    bool insertAdRow();

    std::vector<NewsModel> m_rows;
    std::string m_nextPageUrl;
    std::optional<Ad> m_ad;
    bool m_loading = false;
    bool m_adInserted = false;
    int m_pages = 0; // answers that carried a list
    NewsText::RandomSource m_random;
};
