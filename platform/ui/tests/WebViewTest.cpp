#include "platform/ui/WebView.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/HtmlDocument.h"
#include "platform/ui/Window.h"
#include "testing/LocalContentServer.h"
#include "testing/SandboxGuard.h"
#include "testing/VirtualClock.h"

#include <cairo.h>
#include <gtest/gtest.h>

using namespace qk;

namespace {

struct LoadLog : WebViewDelegate {
    std::vector<std::string> calls;
    std::vector<std::string> refused; // addresses the delegate turns down
    bool shouldStartLoadWithRequest(WebView&, const std::string& url, WebViewNavigationType) override
    {
        return std::find(refused.begin(), refused.end(), url) == refused.end();
    }
    void webViewDidStartLoad(WebView&) override { calls.push_back("start"); }
    void webViewDidFinishLoad(WebView& view) override { calls.push_back("finish " + view.title()); }
    void didFailLoadWithError(WebView&, const std::string& error) override { calls.push_back("fail " + error); }
};

struct Stage {
    SandboxGuard sandbox;
    qk::testing::VirtualClockGuard clock;
    qk::testing::LocalContentServer server;
    std::shared_ptr<Window> window = std::make_shared<Window>(Rect { 0, 0, 320, 568 });
    std::shared_ptr<WebView> web = std::make_shared<WebView>(Rect { 0, 64, 320, 504 });
    LoadLog log;

    Stage()
    {
        web->setDelegate(&log);
        window->addSubview(web);
    }
    bool settle()
    {
        return clock.runUntil([&] { return !web->isLoading(); });
    }
};

Image redSquare()
{
    return Image::render({ 40, 30 }, 1, [](GraphicsContext& context) {
        context.setFillColor(Color::red());
        context.fillRect({ 0, 0, 40, 30 });
    });
}

} // namespace

TEST(WebView, ShowsAPageWithItsTitleBoldTextAndPicture)
{
    Stage stage;
    stage.server.addFile("/history/0523.html",
        "<html><head><title>历史上的今天</title><style>p{color:red}</style></head><body>"
        "<h1>5月23日</h1><p><b>1949年 德意志联邦共和国成立</b><br>第二行</p>"
        "<p><font color=\"#c73c16\">红字</font> <a href=\"next.html\">下一条</a></p>"
        "<img src=\"pic/red.png\" width=\"80\"></body></html>");
    stage.server.addFile("/history/pic/red.png", redSquare().encodePNG());
    stage.server.addFile("/history/next.html", "<title>下一条</title><p>1951年</p>");

    stage.web->loadRequest(stage.server.url("/history/0523.html"));
    ASSERT_TRUE(stage.settle());
    EXPECT_EQ(stage.log.calls, (std::vector<std::string> { "start", "finish 历史上的今天" }));
    EXPECT_EQ(stage.web->text(), "5月23日\n1949年 德意志联邦共和国成立\n第二行\n红字 下一条\n[pic/red.png]\n");
    auto& blocks = stage.web->document().blocks();
    EXPECT_NE(blocks[1].markup.find("<span weight=\"bold\">1949年"), std::string::npos);
    ASSERT_EQ(blocks.back().kind, HtmlDocument::Block::Kind::Image);
    EXPECT_TRUE(blocks.back().image);
    EXPECT_EQ(blocks.back().frame.size, (Size { 80, 60 })); // the picture keeps its shape

    // What the screen shows: red from the picture and from the coloured text.
    Image screen = stage.window->paint(1);
    Rect picture = stage.web->convertRectTo(blocks.back().frame, nullptr);
    Color middle = screen.pixel(int(picture.midX()), int(picture.midY()));
    EXPECT_GT(middle.r, 0.9);
    EXPECT_LT(middle.g, 0.1);

    // A tap on the link opens the next page; back and forward walk the history.
    Rect linkBlock = stage.web->convertRectTo(blocks[2].frame, nullptr);
    Point onLink { linkBlock.x() + 60, linkBlock.midY() };
    stage.window->sendTouch(TouchPhase::Began, onLink);
    stage.window->sendTouch(TouchPhase::Ended, onLink);
    ASSERT_TRUE(stage.settle());
    EXPECT_EQ(stage.web->title(), "下一条");
    EXPECT_TRUE(stage.web->canGoBack());
    stage.web->goBack();
    ASSERT_TRUE(stage.settle());
    EXPECT_EQ(stage.web->title(), "历史上的今天");
    EXPECT_TRUE(stage.web->canGoForward());
    stage.web->goForward();
    ASSERT_TRUE(stage.settle());
    EXPECT_EQ(stage.web->url(), stage.server.url("/history/next.html"));
}

TEST(WebView, ReportsMissingPagesAndRefusedConnectionsAsFailures)
{
    Stage stage;
    std::string closed;
    {
        qk::testing::LocalContentServer gone;
        closed = gone.url("/page.html");
    }
    struct Case {
        std::string url;
        std::string error;
    } cases[] = {
        { stage.server.url("/missing.html"), "fail HTTP 404" },
        { closed, "fail connection failed" },
    };
    for (auto& c : cases) {
        stage.log.calls.clear();
        stage.web->loadRequest(c.url);
        ASSERT_TRUE(stage.settle());
        ASSERT_EQ(stage.log.calls.size(), 2u);
        EXPECT_EQ(stage.log.calls[1].substr(0, c.error.size()), c.error);
    }
    // A picture that is missing does not fail its page.
    stage.log.calls.clear();
    stage.web->loadHTMLString("<title>本地</title><p>文字</p><img src=\"nothing.png\">", stage.server.url("/"));
    ASSERT_TRUE(stage.settle());
    EXPECT_EQ(stage.log.calls, (std::vector<std::string> { "start", "finish 本地" }));
    // The delegate may turn a page down: nothing starts.
    stage.log.calls.clear();
    stage.log.refused = { stage.server.url("/no.html") };
    stage.web->loadRequest(stage.server.url("/no.html"));
    EXPECT_TRUE(stage.log.calls.empty());
}

// Openers escape addresses with Chinese in them as UTF-8; the view asks for them exactly so, and
// the page's links resolve beside them.
TEST(WebView, LoadsAPercentEscapedAddressAsGiven)
{
    Stage stage;
    stage.server.addFile("/新闻/第一条.html", "<title>第一条</title><p><a href=\"第二条.html\">下一条</a></p>");
    stage.server.addFile("/新闻/第二条.html", "<title>第二条</title><p>完</p>");
    stage.server.server().record(10);
    std::string escaped = stage.server.url("/%E6%96%B0%E9%97%BB/%E7%AC%AC%E4%B8%80%E6%9D%A1.html");
    stage.web->loadRequest(escaped);
    ASSERT_TRUE(stage.settle());
    EXPECT_EQ(stage.web->title(), "第一条");
    EXPECT_EQ(stage.web->url(), escaped);
    auto& blocks = stage.web->document().blocks();
    ASSERT_FALSE(blocks.empty());
    Rect link = stage.web->convertRectTo(blocks[0].frame, nullptr);
    stage.window->sendTouch(TouchPhase::Began, { link.x() + 10, link.midY() });
    stage.window->sendTouch(TouchPhase::Ended, { link.x() + 10, link.midY() });
    ASSERT_TRUE(stage.settle());
    EXPECT_EQ(stage.web->title(), "第二条");
    auto asked = stage.server.server().requests();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].path, "/新闻/第一条.html");
}

TEST(HtmlDocument, ReadsTheTagsPagesUseAndIgnoresTheRest)
{
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        { "<p>一  二\n三</p>", "一 二 三\n" },
        { "<div>甲<br/>乙</div><div>丙</div>", "甲\n乙\n丙\n" },
        { "<ul><li>一</li><li>二</li></ul>", "• 一\n• 二\n" },
        { "<p>a &lt;b&gt; &amp; c</p>", "a <b> & c\n" },
        { "<script>alert(1)</script><p>看得见</p>", "看得见\n" },
        { "<p><b>未闭合<i>的标签</p><p>下一段", "未闭合的标签\n下一段\n" },
        { "<pre>两  个\n空格</pre>", "两  个\n空格\n" },
        { "<hr>", "----\n" },
        { "<p>上</br>中</BR >下</bra></p>", "上\n中\n下\n" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.html);
        auto document = HtmlDocument::parse(c.html);
        EXPECT_EQ(document.plainText(), c.text);
        for (auto& block : document.blocks())
            EXPECT_GT(document.layout(300), 0) << block.markup; // Pango takes every markup we make
    }
    // A colour that is not one is left out rather than breaking the markup.
    auto document = HtmlDocument::parse(
        "<font color='\"><b>'>文字</font><span style='color: #00ff00; font-size: 20px'>绿</span>");
    ASSERT_EQ(document.blocks().size(), 1u);
    EXPECT_EQ(document.blocks()[0].markup, "文字<span foreground=\"#00ff00\" size=\"20480\">绿</span>");

    struct Url {
        const char *base, *reference, *resolved;
    } urls[] = {
        { "http://127.0.0.1:8080/a/b.html", "c.png", "http://127.0.0.1:8080/a/c.png" },
        { "http://127.0.0.1:8080/a/b.html", "../c.png", "http://127.0.0.1:8080/c.png" },
        { "http://127.0.0.1:8080/a/b.html", "/d/e.html", "http://127.0.0.1:8080/d/e.html" },
        { "http://127.0.0.1:8080/a/b.html?x=1", "./f.html", "http://127.0.0.1:8080/a/f.html" },
        { "http://127.0.0.1:8080", "g.html", "http://127.0.0.1:8080/g.html" },
        { "http://127.0.0.1:8080/a/", "http://127.0.0.1:9/x", "http://127.0.0.1:9/x" },
    };
    for (auto& u : urls)
        EXPECT_EQ(resolveURL(u.base, u.reference), u.resolved);
}

// Text nested deeper than the HTML parser's limit (256) or the styles a reader can tell apart keeps
// its words: only the styling past the limit goes, not the page.
TEST(HtmlDocument, TextNestedDeeperThanTheStylesStaysOnThePage)
{
    for (const char* tag : { "b", "span style='color:red'", "font color=blue", "div", "i", "a href=x" }) {
        for (int depth : { 15, 16, 17, 40, 200, 256, 300, 3000 }) {
            SCOPED_TRACE(std::string(tag) + " × " + std::to_string(depth));
            std::string name = std::string(tag).substr(0, std::string(tag).find(' '));
            std::string html = "<html><body>";
            for (int i = 0; i < depth; ++i)
                html += "<" + std::string(tag) + ">";
            html += "深处的字";
            for (int i = 0; i < depth; ++i)
                html += "</" + name + ">";
            html += "</body></html>";
            auto document = HtmlDocument::parse(html);
            EXPECT_EQ(document.plainText(), "深处的字\n");
            double height = document.layout(300);
            ASSERT_FALSE(document.blocks().empty());
            EXPECT_GT(document.blocks()[0].frame.height(), 10) << document.blocks()[0].markup;
            EXPECT_GT(height, 20);
            if (name == "b") {
                EXPECT_NE(document.blocks()[0].markup.find("weight=\"bold\""), std::string::npos);
            }
        }
    }
}

// A page of many links, one a line or all in one paragraph, is laid out in pieces (how its time
// grows with its size is bench_LinkPageLayout's); it keeps every word and every link where it was.
TEST(HtmlDocument, ALongPageIsLaidOutInPiecesAndKeepsItsTextAndLinks)
{
    for (const char* between : { "<br>", " " }) {
        SCOPED_TRACE(between);
        std::string html = "<html><body><p>";
        for (int i = 0; i < 20000; ++i)
            html += "<a href='/l/" + std::to_string(i) + "'>链接 " + std::to_string(i) + "</a>" + between;
        auto document = HtmlDocument::parse(html + "</p></body></html>");
        document.layout(300);
        std::size_t links = 0;
        std::string text;
        for (const auto& block : document.blocks()) {
            for (const auto& link : block.links) {
                EXPECT_EQ(block.plain.substr(link.start, link.end - link.start), "链接 " + link.href.substr(3));
                ++links;
            }
            text += block.plain + (std::string(between) == " " ? " " : "\n");
            EXPECT_LE(block.plain.size(), 4u * 4096 + 64);
        }
        EXPECT_EQ(links, 20000u);
        EXPECT_GT(document.blocks().size(), 10u);
        EXPECT_NE(text.find("链接 19999"), std::string::npos);
        // Pieces of one paragraph follow one another without a paragraph's gap.
        EXPECT_EQ(document.blocks().front().spaceAfter, 0);
        EXPECT_EQ(document.blocks()[1].frame.y(), document.blocks()[0].frame.maxY());
        // A link of a later piece is found where it is drawn.
        const auto& piece = document.blocks()[5];
        EXPECT_EQ(document.linkAt({ piece.frame.x() + 2, piece.frame.y() + 2 }), piece.links.front().href);
    }
}

// A page of thousands of links in one paragraph draws, for a small part of it, only the lines of
// that part: what it draws lies within a line of it, and gives the same pixels there as drawing
// the whole page.
TEST(HtmlDocument, DrawsOnlyTheLinesThatShow)
{
    std::string html = "<html><body><p>";
    for (int i = 0; i < 3000; ++i)
        html += "<a href='/l/" + std::to_string(i) + "'>链接 " + std::to_string(i) + "</a> ";
    auto document = HtmlDocument::parse(html + "</p></body></html>");
    double height = document.layout(300);
    ASSERT_GT(height, 2000);
    constexpr double kLine = 30; // more than a line of the page's text
    for (double at : { 0.0, height / 2 + 0.5, height - 40 }) {
        SCOPED_TRACE(at);
        const Rect visible { 0, at, 316, 40 };
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        cairo_t* cr = cairo_create(recording);
        document.draw(cr, visible);
        cairo_destroy(cr);
        double x, y, w, h;
        cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
        cairo_surface_destroy(recording);
        EXPECT_GT(h, 0);
        EXPECT_GE(y, visible.minY() - kLine);
        EXPECT_LE(y + h, visible.maxY() + kLine);

        auto drawn = [&](const Rect& asked) {
            return Image::render(visible.size, 2, [&](GraphicsContext& context) {
                context.translate(0, -at);
                context.clipToRect(visible);
                document.draw(context.cairo(), asked);
            });
        };
        Image part = drawn(visible), whole = drawn({ 0, 0, 316, height });
        bool same = true;
        for (int py = 0; py < part.pixelHeight() && same; ++py)
            for (int px = 0; px < part.pixelWidth() && same; ++px)
                same = part.pixel(px, py) == whole.pixel(px, py);
        EXPECT_TRUE(same);
    }
}
