#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/HtmlDocument.h"
#include "platform/ui/ScrollView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {

enum class WebViewNavigationType { LinkClicked, Reload, BackForward, Other };

class WebViewDelegate : public ScrollViewDelegate {
public:
    // False stops the page from loading.
    virtual bool shouldStartLoadWithRequest(WebView&, const std::string& url, WebViewNavigationType) { return true; }
    virtual void webViewDidStartLoad(WebView&) { }
    // The page and its pictures have arrived and are drawn.
    virtual void webViewDidFinishLoad(WebView&) { }
    // The page could not be had: an error status (404), a refused connection, a time-out.
    virtual void didFailLoadWithError(WebView&, const std::string& error) { }
    // The page's laid-out size changed: a page arrived, a picture came in, the width changed.
    virtual void webViewContentSizeDidChange(WebView&, Size contentSize) { }
};

// Shows a web page readably: fetched through the HTTP client or given as a string, its text
// with the formatting of HTML's inline tags, its headings, pictures and links, in a scroll view.
// Links tapped open in the view, with a history to go back and forward through. Addresses the
// view cannot show ("tel:", "sms:", "mailto:"…) go to the phone's URL opener (see Outbox)
// instead of loading.
class WebView : public ScrollView {
public:
    explicit WebView(const Rect& frame);
    ~WebView() override;

    WebViewDelegate* webDelegate() const { return m_webDelegate; }
    // Also the scroll delegate; non-owning.
    void setDelegate(WebViewDelegate* delegate);

    void loadRequest(const std::string& url);
    // Pictures and links of the page resolve against `baseURL`.
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void reload();
    void stopLoading();
    bool canGoBack() const { return m_index > 0; }
    bool canGoForward() const { return m_index + 1 < m_history.size(); }
    void goBack();
    void goForward();
    bool isLoading() const { return m_loading; }

    // The address of the page shown (or loading), and what it says.
    const std::string& url() const { return m_url; }
    const std::string& title() const { return m_document.title(); }
    std::string text() const { return m_document.plainText(); }
    const HtmlDocument& document() const { return m_document; }
    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }

    void touchesBegan(const Touches&) override { }
    void touchesMoved(const Touches&) override { }
    void touchesCancelled(const Touches&) override { }
    void touchesEnded(const Touches& touches) override;

    std::string className() const override { return "WebView"; }

protected:
    void boundsSizeDidChange() override;
    std::string dumpDetails() const override;

private:
    class Page;
    struct Entry {
        std::string url;
        std::optional<std::string> html; // a page given as a string
    };

    void open(const Entry& entry, WebViewNavigationType type, bool record);
    void show(const std::string& html, const std::string& baseURL);
    void pictureArrived(std::size_t block, std::uint64_t generation, std::string bytes);
    void finish();
    void fail(const std::string& error);
    void cancelRequests();
    void relayout();
    static bool opensOutside(const std::string& url);

    WebViewDelegate* m_webDelegate = nullptr;
    std::vector<Entry> m_history;
    std::size_t m_index = 0;
    std::string m_url;
    HtmlDocument m_document;
    bool m_loading = false;
    bool m_scalesPageToFit = false;
    std::uint64_t m_generation = 0; // answers of an earlier load are dropped
    std::vector<std::uint64_t> m_requests;
    std::size_t m_picturesPending = 0;
    std::shared_ptr<Page> m_page;
};

} // namespace qk
