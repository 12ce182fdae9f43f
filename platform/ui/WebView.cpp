/*
 * Loads one page at a time into a scroll view and keeps a history of what was opened. A load
 * request, a reload, a history step and a tapped link all end in open(), which asks the delegate
 * and then shows the entry's own HTML or fetches its address. show() parses and lays out the text
 * and requests the pictures, and finish() or fail() ends the load. Answers arrive through
 * callbacks, so each carries the generation it was started under and does nothing once
 * m_generation has moved on.
 */
#include "platform/ui/WebView.h"

#include "platform/device/DeviceFiles.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/ShownText.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/TextDecoding.h"

#include <cairo.h>
#include <cmath>

namespace qk {

namespace {

// Words a failed result for the log and the delegate; a 404 status, for example, gives "HTTP 404".
std::string describe(const HTTPResult& result)
{
    switch (result.error) {
    case HTTPError::HTTPStatus:
        return "HTTP " + std::to_string(result.response.status);
    case HTTPError::ConnectionFailed:
        return "connection failed: " + result.message;
    case HTTPError::TimedOut:
        return "timed out";
    case HTTPError::InvalidURL:
        return "invalid address: " + result.request.url;
    default:
        return result.message.empty() ? "transfer failed" : result.message;
    }
}

} // namespace

// The laid-out page inside the scroll view.
class WebView::Page : public View {
public:
    explicit Page(WebView& owner)
        : m_owner(owner)
    {
        // Touches go to the WebView, whose touchesEnded() looks up the link under them.
        setUserInteractionEnabled(false);
    }
    std::string className() const override { return "WebPage"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        // The page is recorded only near what the window shows of it (see View): only the lines
        // there are drawn, however long the page.
        double left, top, right, bottom;
        cairo_clip_extents(context.cairo(), &left, &top, &right, &bottom);
        // Cairo reports the clip as four edges, so it becomes an origin and a size before it is
        // cut to `rect`.
        m_owner.m_document.draw(context.cairo(), Rect { left, top, right - left, bottom - top }.intersection(rect));
    }
    std::string dumpDetails() const override { return "title=" + quoted(shownText(m_owner.title())); }

private:
    WebView& m_owner;
};

WebView::WebView(const Rect& frame)
    : ScrollView(frame)
{
    setBackgroundColor(Color::white());
    m_page = std::make_shared<Page>(*this);
    addSubview(m_page);
}

WebView::~WebView()
{
    // The request callbacks capture a bare `this`, so those still listed must not run after this.
    cancelRequests();
}

void WebView::setDelegate(WebViewDelegate* delegate)
{
    m_webDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void WebView::cancelRequests()
{
    for (auto id : m_requests)
        HTTPClient::shared().cancel(id);
    m_requests.clear();
}

void WebView::loadRequest(const std::string& url)
{
    open({ url, std::nullopt }, WebViewNavigationType::Other, true);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL)
{
    // Even an empty `html` counts as a page given as a string: open() tests whether the optional
    // is set, not its length.
    open({ baseURL, html }, WebViewNavigationType::Other, true);
}

void WebView::reload()
{
    if (m_history.empty())
        return;
    open(m_history[m_index], WebViewNavigationType::Reload, false);
}

void WebView::goBack()
{
    if (!canGoBack())
        return;
    --m_index;
    // Not recording keeps the entries ahead in place, so goForward() can return to them.
    open(m_history[m_index], WebViewNavigationType::BackForward, false);
}

void WebView::goForward()
{
    if (!canGoForward())
        return;
    ++m_index;
    open(m_history[m_index], WebViewNavigationType::BackForward, false);
}

void WebView::stopLoading()
{
    if (!m_loading)
        return;
    // Raising the generation disarms callbacks that cancelling might come too late for.
    ++m_generation;
    cancelRequests();
    m_loading = false;
}

// With `record` set, `entry` must not refer into m_history, which is resized here while `entry` is
// still in use.
void WebView::open(const Entry& entry, WebViewNavigationType type, bool record)
{
    // Asked before the current load is touched, so a refusal leaves it running.
    if (m_webDelegate && !m_webDelegate->shouldStartLoadWithRequest(*this, entry.url, type))
        return;
    // A page given as a string is shown here whatever the scheme of its base address.
    if (!entry.html && opensOutside(entry.url)) {
        Outbox::openURL(entry.url);
        return;
    }
    stopLoading();
    if (record) {
        // With pages A, B, C and m_index 0, opening D cuts the list to A, then makes it A, D with
        // m_index 1.
        if (!m_history.empty())
            m_history.resize(m_index + 1); // a new page drops the pages ahead
        m_history.push_back(entry);
        m_index = m_history.size() - 1;
    }
    std::uint64_t generation = ++m_generation;
    m_url = entry.url;
    m_loading = true;
    auto self = weak_from_this().lock(); // the delegate may let this view go
    if (m_webDelegate)
        m_webDelegate->webViewDidStartLoad(*this);
    if (entry.html) {
        show(*entry.html, entry.url);
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    auto id
        = HTTPClient::shared().send(HTTPRequest::get(entry.url), Owner(weak), [this, generation](HTTPResult result) {
              // Tested before m_requests is cleared, because by then the list may hold the ids of
              // a newer load.
              if (generation != m_generation)
                  return;
              m_requests.clear();
              if (!result.ok()) {
                  fail(describe(result));
                  return;
              }
              std::string charset = charsetOfContentType(result.response.header("Content-Type"));
              auto text = decodeText(result.response.body, charset);
              // When decoding yields nothing, the body is shown as it was received.
              show(text.value_or(result.response.body), result.request.url);
          });
    m_requests.push_back(id);
}

void WebView::show(const std::string& html, const std::string& baseURL)
{
    m_document = HtmlDocument::parse(html);
    setContentOffset({ 0, 0 });
    // Laid out before any picture is there, so the text can be read while they load.
    relayout();
    std::uint64_t generation = m_generation;
    // A load stopped halfway leaves its count behind, so counting starts afresh.
    m_picturesPending = 0;
    auto& blocks = m_document.blocks();
    std::weak_ptr<View> weak = weak_from_this();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        if (blocks[i].kind != HtmlDocument::Block::Kind::Image || blocks[i].imageSource.empty())
            continue;
        std::string url = resolveURL(baseURL, blocks[i].imageSource);
        if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
            continue; // pictures of pages given as strings need an address to come from
        ++m_picturesPending;
        auto id
            = HTTPClient::shared().send(HTTPRequest::get(url), Owner(weak), [this, i, generation](HTTPResult result) {
                  // A failed transfer is passed on as empty bytes, so it still counts down and
                  // cannot hold up finish().
                  pictureArrived(i, generation, result.ok() ? std::move(result.response.body) : std::string {});
              });
        m_requests.push_back(id);
    }
    if (m_picturesPending == 0)
        finish();
}

void WebView::pictureArrived(std::size_t block, std::uint64_t generation, std::string bytes)
{
    // `block` is an index into the document of its own load, so a stale answer must not reach the
    // blocks of another page.
    if (generation != m_generation)
        return;
    auto& blocks = m_document.blocks();
    if (block < blocks.size() && !bytes.empty())
        blocks[block].image = Image::fromData(bytes);
    // A picture that cannot be had leaves its frame empty; the page still loads.
    if (--m_picturesPending == 0) {
        // Only the last answer lays the page out again: with three pictures the count goes 2, 1,
        // 0, and the first two just store their image.
        relayout();
        finish();
    }
}

void WebView::finish()
{
    m_requests.clear();
    // Cleared before the delegate is called, so it sees isLoading() as false and a load it starts
    // there is not marked finished afterwards.
    m_loading = false;
    if (m_webDelegate)
        m_webDelegate->webViewDidFinishLoad(*this);
}

void WebView::fail(const std::string& error)
{
    // m_document is left alone, so the text of the page before stays on view.
    m_loading = false;
    logWarning("Web view: " + m_url + ": " + error);
    if (m_webDelegate)
        m_webDelegate->didFailLoadWithError(*this, error);
}

bool WebView::opensOutside(const std::string& url)
{
    auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    // Lowered so that "HTTP:" counts as "http". "tel:123" gives "tel" and goes outside, while
    // "a/b:c" gives "a/b", which is no scheme because of the slash, and stays in the view.
    std::string scheme = asciiLowered(url.substr(0, colon));
    if (scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+-.") != std::string::npos)
        return false;
    return scheme != "http" && scheme != "https" && scheme != "file" && scheme != "about" && scheme != "data";
}

void WebView::relayout()
{
    double width = bounds().width();
    double height = m_document.layout(width);
    Size before = contentSize();
    setContentSize({ width, height });
    if (m_webDelegate && (before.width != width || before.height != height))
        m_webDelegate->webViewContentSizeDidChange(*this, contentSize());
    // The page fills at least the visible height: text 200 high in a view 480 high gets a frame of
    // 480, while the content size stays 200.
    m_page->setFrame({ 0, 0, width, std::max(height, bounds().height()) });
    m_page->setNeedsDisplay();
}

void WebView::boundsSizeDidChange()
{
    ScrollView::boundsSizeDidChange();
    // Line breaks depend on the width, so new bounds need a new layout.
    relayout();
}

void WebView::touchesEnded(const Touches& touches)
{
    if (touches.empty())
        return;
    // The page lies at the content's origin, so a point in this view's coordinates serves as one
    // in the document.
    std::string href = m_document.linkAt(touches.front().locationInView(this));
    if (href.empty())
        return;
    // For a page given as a string, the entry's address is the base address it was loaded with.
    std::string base = m_history.empty() ? std::string {} : m_history[m_index].url;
    open({ resolveURL(base, href), std::nullopt }, WebViewNavigationType::LinkClicked, true);
}

std::string WebView::dumpDetails() const
{
    return "url=\"" + m_url + "\"" + (m_loading ? " loading" : "");
}

} // namespace qk
