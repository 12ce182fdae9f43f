#include "platform/graphics/ParagraphsLayout.h"

#include "platform/foundation/Heap.h"
#include "platform/foundation/Strings.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace qk {

namespace {

// New paragraphs of at least this many bytes together (a long paste, a long memo opened) are laid
// out on several threads: Pango takes some 130 ms for a megabyte of Chinese on one.
constexpr std::size_t kBytesForThreads = 128 * 1024;

// A few threads of their own that lay out paragraphs beside the calling thread, which waits for
// them: only one thread at a time ever touches a layout or the fonts it was made with, and each
// makes its layouts in its own Pango context (TextLayout::sharedContext()), which it lets go of
// once its share is done: the fonts of a long text go with its layouts, and a thread waits for
// the next long text with none.
class LayoutThreads {
public:
    static LayoutThreads& shared()
    {
        // Never destroyed: its threads wait out the program.
        static auto* threads = new LayoutThreads();
        return *threads;
    }

    // Calls `work` for each of 0 .. count - 1, on these threads and the calling one, and returns
    // once every call has returned.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& work)
    {
        // A child process forked from this one has none of the threads.
        if (m_threads.empty() || ::getpid() != m_process) {
            for (std::size_t i = 0; i < count; ++i)
                work(i);
            return;
        }
        std::unique_lock lock(m_mutex);
        m_work = &work;
        m_count = count;
        m_next = 0;
        m_busy = m_threads.size();
        ++m_round;
        lock.unlock();
        m_wake.notify_all();
        take();
        lock.lock();
        m_done.wait(lock, [this] { return m_busy == 0; });
        m_work = nullptr;
    }

private:
    LayoutThreads()
        : m_process(::getpid())
    {
        unsigned cores = std::thread::hardware_concurrency();
        for (unsigned i = 1; i < std::min(cores, 5u); ++i)
            m_threads.emplace_back([this] { serve(); });
    }

    void take()
    {
        for (std::size_t i; (i = m_next.fetch_add(1)) < m_count;)
            (*m_work)(i);
    }

    void serve()
    {
        std::uint64_t served = 0;
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [&] { return m_round != served; });
            served = m_round;
            lock.unlock();
            take();
            TextLayout::releaseSharedContext();
            lock.lock();
            if (--m_busy == 0)
                m_done.notify_one();
        }
    }

    const pid_t m_process;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::uint64_t m_round = 0; // the calls of forEach so far
    std::size_t m_busy = 0; // threads not done with this round
    const std::function<void(std::size_t)>* m_work = nullptr;
    std::size_t m_count = 0;
    std::atomic<std::size_t> m_next = 0;
};

} // namespace

ParagraphsLayout::ParagraphsLayout(const Font& font, const TextLayout::Options& options)
    : m_font(font)
    , m_options(options)
{
    m_options.maxLines = 0;
    setText({});
}

ParagraphsLayout::~ParagraphsLayout()
{
    std::size_t bytes = 0;
    for (const Paragraph& paragraph : m_paragraphs)
        bytes += paragraph.text.size();
    m_paragraphs.clear();
    if (bytes >= kBytesForThreads)
        returnFreedMemory();
}

void ParagraphsLayout::setText(std::string_view shown)
{
    std::vector<std::string_view> texts;
    for (std::size_t start = 0;;) {
        std::size_t end = shown.find('\n', start);
        texts.push_back(shown.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    // What the change left alone: the paragraphs before it and those after it.
    std::size_t before = 0;
    while (before < texts.size() && before < m_paragraphs.size() && m_paragraphs[before].text == texts[before])
        ++before;
    std::size_t after = 0;
    while (after < texts.size() - before && after < m_paragraphs.size() - before
        && m_paragraphs[m_paragraphs.size() - 1 - after].text == texts[texts.size() - 1 - after])
        ++after;

    std::vector<Paragraph> paragraphs;
    paragraphs.reserve(texts.size());
    std::move(m_paragraphs.begin(), m_paragraphs.begin() + std::ptrdiff_t(before), std::back_inserter(paragraphs));
    std::size_t bytes = 0;
    for (std::size_t i = before; i < texts.size() - after; ++i) {
        paragraphs.emplace_back().text = std::string(texts[i]);
        bytes += texts[i].size();
    }
    auto layOut = [&, first = before](std::size_t i) {
        Paragraph& paragraph = paragraphs[first + i];
        paragraph.layout = std::make_unique<TextLayout>(shownAsIs(paragraph.text), m_font, m_options);
        paragraph.length = utf8::length(paragraph.text);
        paragraph.size = paragraph.layout->unroundedSize();
    };
    std::size_t count = paragraphs.size() - before;
    if (bytes >= kBytesForThreads) {
        LayoutThreads::shared().forEach(count, layOut);
    } else {
        for (std::size_t i = 0; i < count; ++i)
            layOut(i);
    }
    std::size_t dropped = 0;
    for (std::size_t i = before; i < m_paragraphs.size() - after; ++i)
        dropped += m_paragraphs[i].text.size();
    std::move(m_paragraphs.end() - std::ptrdiff_t(after), m_paragraphs.end(), std::back_inserter(paragraphs));
    m_paragraphs = std::move(paragraphs);
    if (dropped >= kBytesForThreads)
        returnFreedMemory();

    m_tops.assign(1, 0);
    m_starts.clear();
    m_width = 0;
    std::size_t start = 0;
    for (const Paragraph& paragraph : m_paragraphs) {
        m_starts.push_back(start);
        start += paragraph.length + 1;
        // Pango's units are 1/1024 of a point, so these sums are exact: the paragraphs stand where
        // one layout of the whole text puts them.
        m_tops.push_back(m_tops.back() + paragraph.size.height);
        m_width = std::max(m_width, paragraph.size.width);
    }
}

Size ParagraphsLayout::size() const
{
    return TextLayout::roundedUp({ m_width, m_tops.back() });
}

int ParagraphsLayout::lineCount() const
{
    int count = 0;
    for (const Paragraph& paragraph : m_paragraphs)
        count += paragraph.layout->lineCount();
    return count;
}

std::size_t ParagraphsLayout::paragraphOf(std::size_t index) const
{
    auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    return std::size_t(std::distance(m_starts.begin(), after)) - 1;
}

std::size_t ParagraphsLayout::paragraphAt(double y) const
{
    // m_tops[i + 1] is where paragraph i ends.
    auto below = std::upper_bound(m_tops.begin() + 1, m_tops.end() - 1, y);
    return std::size_t(std::distance(m_tops.begin() + 1, below));
}

Rect ParagraphsLayout::caretRect(std::size_t index) const
{
    std::size_t i = paragraphOf(index);
    Rect caret = m_paragraphs[i].layout->caretRect(std::min(index - m_starts[i], m_paragraphs[i].length));
    caret.origin.y += m_tops[i];
    return caret;
}

std::size_t ParagraphsLayout::caretIndexAt(Point point) const
{
    std::size_t i = paragraphAt(point.y);
    return m_starts[i] + m_paragraphs[i].layout->caretIndexAt({ point.x, point.y - m_tops[i] });
}

std::size_t ParagraphsLayout::characterIndexAt(Point point) const
{
    std::size_t i = paragraphAt(point.y);
    return m_starts[i] + m_paragraphs[i].layout->characterIndexAt({ point.x, point.y - m_tops[i] });
}

std::vector<Rect> ParagraphsLayout::rangeRects(std::size_t start, std::size_t end) const
{
    std::vector<Rect> rects;
    if (start >= end)
        return rects;
    for (std::size_t i = paragraphOf(start); i < m_paragraphs.size() && m_starts[i] < end; ++i) {
        std::size_t from = std::max(start, m_starts[i]) - m_starts[i];
        std::size_t to = std::min(end - m_starts[i], m_paragraphs[i].length);
        for (Rect rect : m_paragraphs[i].layout->rangeRects(from, to)) {
            rect.origin.y += m_tops[i];
            rects.push_back(rect);
        }
    }
    return rects;
}

void ParagraphsLayout::draw(cairo_t* cr, Point origin) const
{
    double left, top, right, bottom;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    // A glyph may reach past its line's box: a font size of room on either side.
    double reach = std::max(m_font.pointSize(), 1.0);
    top -= origin.y + reach;
    bottom -= origin.y - reach;
    for (std::size_t i = paragraphAt(top); i < m_paragraphs.size() && m_tops[i] < bottom; ++i)
        m_paragraphs[i].layout->draw(cr, { origin.x, origin.y + m_tops[i] });
}

} // namespace qk
