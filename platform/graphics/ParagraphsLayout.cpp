#include "platform/graphics/ParagraphsLayout.h"

#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Heap.h"
#include "platform/foundation/Strings.h"

#include "platform/graphics/TextPieces.h"

#include <algorithm>
#include <atomic>
#include <cairo.h>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <iterator>
#include <mutex>
#include <optional>
#include <pango/pango.h>
#include <thread>
#include <unistd.h>
#include <utility>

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
    // once every call has returned. One caller at a time: another waits its turn.
    void forEach(std::size_t count, const std::function<void(std::size_t)>& work)
    {
        // A child process forked from this one has none of the threads.
        if (m_threads.empty() || ::getpid() != m_process) {
            for (std::size_t i = 0; i < count; ++i)
                work(i);
            return;
        }
        std::lock_guard turn(m_caller);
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
    std::mutex m_caller; // held by the thread whose forEach runs
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::uint64_t m_round = 0; // the calls of forEach so far
    std::size_t m_busy = 0; // threads not done with this round
    const std::function<void(std::size_t)>* m_work = nullptr;
    std::size_t m_count = 0;
    std::atomic<std::size_t> m_next = 0;
};

// Text that follows a piece is laid out with it, at least this many characters past its last line,
// so that its lines break as they do with the text that follows.
constexpr std::size_t kLookAhead = 32;

thread_local std::size_t charactersLaidOutHere = 0;

// The changes being laid out beside the main loop, for stopLayingOutBeside().
std::mutex besidesMutex;
std::vector<std::weak_ptr<void>> besides;

} // namespace

struct ParagraphsLayout::Change {
    // A paragraph to lay out, from the piece the change reaches to the first one past it that
    // starts an old paragraph, where the old pieces go on.
    struct Job {
        std::size_t start = 0, bytes = 0, endBytes = 0;
        std::vector<std::size_t> joins; // where an old piece starts inside it
        Laid laid;
    };
    std::string text;
    std::size_t oldSize = 0;
    std::size_t changedFrom = 0; // the new text's bytes before here are the old text's first ones
    std::size_t changedUntil = 0; // the new text's bytes from here on are the old text's last ones
    std::size_t first = 0; // the first old piece the change can reach
    std::optional<std::size_t> goesOn; // the first old piece kept past the change, once known
    std::vector<Job> jobs;
    std::size_t bytes = 0; // of the paragraphs to lay out

    // The old piece that starts at a byte of the new text past the change, if one does.
    std::optional<std::size_t> oldPieceAt(const std::vector<std::size_t>& byteStarts, std::size_t newByte) const
    {
        if (byteStarts.empty() || newByte < changedUntil)
            return std::nullopt;
        std::size_t old = newByte - text.size() + oldSize;
        auto found = std::lower_bound(byteStarts.begin(), byteStarts.end(), old);
        if (found == byteStarts.end() || *found != old)
            return std::nullopt;
        return std::size_t(found - byteStarts.begin());
    }
};

struct ParagraphsLayout::Beside {
    Change change;
    std::atomic<bool> stop = false; // nobody waits for it any more: it lands as nothing
    std::mutex mutex;
    std::condition_variable laid;
    bool rest = false; // the rest of a paragraph after a small edit laid out near it: the text is laid out
    bool taken = false; // a thread lays it out: the worker's, or the main one that would wait for it
    bool done = false;
};

ParagraphsLayout::ParagraphsLayout(const Font& font, const TextLayout::Options& options)
    : m_font(font)
    , m_options(options)
{
    m_options.maxLines = 0;
    setText({});
}

ParagraphsLayout::~ParagraphsLayout()
{
    // A change being laid out beside the main loop is let go of: its threads stop at their next piece.
    if (m_beside)
        m_beside->stop = true;
    std::size_t bytes = 0;
    for (const Piece& piece : m_pieces)
        bytes += piece.bytes + piece.endBytes;
    m_pieces.clear();
    if (bytes >= kBytesForThreads)
        returnFreedMemory();
}

ParagraphsLayout::Laid ParagraphsLayout::layOut(const Font& font, const TextLayout::Options& options,
    std::string_view paragraph, std::size_t endBytes, const std::vector<std::size_t>& joins,
    const std::atomic<bool>& stop)
{
    Laid laid;
    auto join = joins.begin();
    std::size_t window = kPieceCharacters;
    for (std::size_t start = 0; !stop;) {
        std::string_view rest = paragraph.substr(start);
        while (join != joins.end() && *join <= start)
            ++join;
        // Unwrapped, a paragraph is one line: one piece.
        std::size_t end = rest.size();
        if (options.width && textpieces::bytesOf(rest, window + window / 2) < rest.size()) {
            end = textpieces::bytesOf(rest, window);
            // Past a place where the pieces laid out before go on, so that a line can start there.
            if (join != joins.end() && *join - start < textpieces::bytesOf(rest, 2 * window))
                end = std::max(end, *join - start + textpieces::bytesOf(rest.substr(*join - start), 2 * kLookAhead));
        }
        Piece piece;
        piece.layout = std::make_unique<TextLayout>(shownAsIs(std::string(rest.substr(0, end))), font, options);
        charactersLaidOutHere += std::size_t(g_utf8_strlen(rest.data(), gssize(end)));
        if (end == rest.size()) {
            piece.bytes = end;
            piece.length = std::size_t(g_utf8_strlen(rest.data(), gssize(end)));
            piece.endBytes = endBytes;
            piece.size = piece.layout->unroundedSize();
            laid.pieces.push_back(std::move(piece));
            return laid;
        }
        // The piece ends at the last line that starts far enough from the end of what was laid
        // out, or at a line that starts where pieces laid out before go on.
        const char* lookAhead = rest.data() + end;
        for (std::size_t i = 0; i < kLookAhead && lookAhead > rest.data(); ++i)
            lookAhead = g_utf8_prev_char(lookAhead);
        const auto limit = std::size_t(lookAhead - rest.data());
        std::size_t cut = 0;
        int lines = 0;
        bool joined = false;
        for (int line = 1; line < piece.layout->lineCount(); ++line) {
            std::size_t at = piece.layout->lineStartByte(line);
            if (at > limit)
                break;
            cut = at;
            lines = line;
            while (join != joins.end() && *join < start + at)
                ++join;
            if (join != joins.end() && *join == start + at) {
                joined = true;
                break;
            }
        }
        if (lines == 0) {
            // One line longer than the window: a longer one.
            window *= 2;
            continue;
        }
        window = kPieceCharacters;
        piece.layout->showLines(lines);
        piece.bytes = cut;
        piece.length = std::size_t(g_utf8_strlen(rest.data(), gssize(cut)));
        piece.endsParagraph = false;
        piece.laidOutPast = end - cut;
        piece.size = piece.layout->unroundedSize();
        laid.pieces.push_back(std::move(piece));
        start += cut;
        if (joined) {
            laid.stoppedAt = start;
            return laid;
        }
    }
    return laid;
}

ParagraphsLayout::Change ParagraphsLayout::plan(std::string_view shown, std::optional<std::size_t> again) const
{
    Change change;
    change.text = shown;
    change.oldSize = m_text.size();
    const std::size_t oldSize = m_text.size(), newSize = shown.size();
    std::size_t& first = change.first;
    if (again) {
        // Nothing before the piece changed, and it is not where the old pieces go on.
        first = *again;
        change.changedFrom = m_byteStarts[first];
        change.changedUntil = m_byteStarts[first] + 1;
    } else {
        // The change: the bytes before it and after it are the text laid out before.
        const auto [prefix, suffix] = textpieces::changeBetween(m_text, shown);
        change.changedFrom = prefix;
        change.changedUntil = newSize - suffix;
        // The first piece the change can reach: the one it starts in (or whose end a carriage
        // return before it is), or an earlier one of its paragraph whose lines were laid out with
        // its text.
        if (!m_pieces.empty()) {
            std::size_t from = prefix > 0 && m_text[prefix - 1] == '\r' ? prefix - 1 : prefix;
            first = std::size_t(std::upper_bound(m_byteStarts.begin(), m_byteStarts.end(), from) - m_byteStarts.begin())
                - 1;
            while (first > 0 && !m_pieces[first - 1].endsParagraph
                && from < m_byteStarts[first] + m_pieces[first - 1].laidOutPast)
                --first;
        }
    }
    for (std::size_t at = m_pieces.empty() ? 0 : m_byteStarts[first];;) {
        if (auto old = change.oldPieceAt(m_byteStarts, at); old && (*old == 0 || m_pieces[*old - 1].endsParagraph)) {
            change.goesOn = old;
            break;
        }
        int delimiter = 0, next = 0;
        pango_find_paragraph_boundary(shown.data() + at, int(newSize - at), &delimiter, &next);
        Change::Job& job = change.jobs.emplace_back();
        job.start = at;
        job.bytes = std::size_t(delimiter);
        job.endBytes = std::size_t(next - delimiter);
        change.bytes += job.bytes;
        if (!m_pieces.empty() && at + job.bytes > change.changedUntil) {
            std::size_t from = std::max(at + 1, change.changedUntil) - newSize + oldSize;
            for (auto old = std::lower_bound(m_byteStarts.begin(), m_byteStarts.end(), from);
                 old != m_byteStarts.end() && *old - oldSize + newSize < at + job.bytes; ++old)
                if (!m_pieces[std::size_t(old - m_byteStarts.begin())].seam)
                    job.joins.push_back(*old - oldSize + newSize - at);
        }
        if (next == delimiter)
            break;
        at += std::size_t(next);
    }
    return change;
}

std::optional<ParagraphsLayout::Change> ParagraphsLayout::nearPart(const Change& change) const
{
    // An edit of a few characters: a key, a word, a short paste.
    constexpr std::size_t kSmall = 4096;
    const std::size_t removed = change.oldSize - (change.text.size() - change.changedUntil) - change.changedFrom;
    if (change.jobs.size() != 1 || m_pieces.empty() || change.changedUntil - change.changedFrom > kSmall
        || removed > kSmall)
        return std::nullopt;
    const Change::Job& job = change.jobs.front();
    // The old piece after the one past the edit, inside its paragraph.
    const std::size_t oldFrom = change.changedUntil - change.text.size() + change.oldSize;
    auto k = std::max(change.first + 1,
        std::size_t(std::lower_bound(m_byteStarts.begin(), m_byteStarts.end(), oldFrom) - m_byteStarts.begin()));
    if (k >= m_pieces.size() || m_pieces[k - 1].endsParagraph)
        return std::nullopt;
    // And a piece more: the lines below the edit that show with it.
    if (k + 1 < m_pieces.size() && !m_pieces[k].endsParagraph)
        ++k;
    const std::size_t until = m_byteStarts[k] - change.oldSize + change.text.size();
    if (until <= job.start || until >= job.start + job.bytes)
        return std::nullopt;
    Change near;
    near.text = change.text;
    near.oldSize = change.oldSize;
    near.changedFrom = change.changedFrom;
    near.changedUntil = change.changedUntil;
    near.first = change.first;
    near.goesOn = k;
    Change::Job& part = near.jobs.emplace_back();
    part.start = job.start;
    part.bytes = until - job.start;
    near.bytes = part.bytes;
    return near;
}

void ParagraphsLayout::layOut(
    Change& change, const Font& font, const TextLayout::Options& options, const std::atomic<bool>& stop)
{
    auto layOutJob = [&](std::size_t i) {
        Change::Job& job = change.jobs[i];
        if (!stop)
            job.laid = layOut(font, options, std::string_view(change.text).substr(job.start, job.bytes), job.endBytes,
                job.joins, stop);
    };
    if (change.bytes >= kBytesForThreads) {
        LayoutThreads::shared().forEach(change.jobs.size(), layOutJob);
    } else {
        for (std::size_t i = 0; i < change.jobs.size(); ++i)
            layOutJob(i);
    }
}

void ParagraphsLayout::apply(Change&& change)
{
    std::vector<Piece> pieces;
    pieces.reserve(m_pieces.size() + change.jobs.size());
    const std::size_t first = change.first;
    std::optional<std::size_t> goesOn = change.goesOn;
    std::move(m_pieces.begin(), m_pieces.begin() + std::ptrdiff_t(first), std::back_inserter(pieces));
    for (Change::Job& job : change.jobs) {
        std::move(job.laid.pieces.begin(), job.laid.pieces.end(), std::back_inserter(pieces));
        if (job.laid.stoppedAt != std::string_view::npos)
            goesOn = change.oldPieceAt(m_byteStarts, job.start + job.laid.stoppedAt);
        else
            pieces.back().endLength
                = std::size_t(g_utf8_strlen(change.text.data() + job.start + job.bytes, gssize(job.endBytes)));
    }
    std::size_t dropped = 0;
    for (std::size_t i = first; i < (goesOn ? *goesOn : m_pieces.size()); ++i)
        dropped += m_pieces[i].bytes + m_pieces[i].endBytes;
    if (goesOn)
        std::move(m_pieces.begin() + std::ptrdiff_t(*goesOn), m_pieces.end(), std::back_inserter(pieces));
    m_pieces = std::move(pieces);
    if (dropped >= kBytesForThreads)
        returnFreedMemory();
    m_text = std::move(change.text);

    m_tops.assign(1, 0);
    m_starts.clear();
    m_byteStarts.clear();
    m_width = 0;
    std::size_t start = 0, byteStart = 0;
    for (const Piece& piece : m_pieces) {
        m_starts.push_back(start);
        m_byteStarts.push_back(byteStart);
        start += piece.length + piece.endLength;
        byteStart += piece.bytes + piece.endBytes;
        // Pango's units are 1/1024 of a point, so these sums are exact: the pieces stand where one
        // layout of the whole text puts their lines.
        m_tops.push_back(m_tops.back() + piece.size.height);
        m_width = std::max(m_width, piece.size.width);
    }
}

void ParagraphsLayout::setText(std::string_view shown)
{
    finish();
    if (!m_pieces.empty() && shown == m_text)
        return;
    Change change = plan(shown);
    static const std::atomic<bool> goOn = false;
    layOut(change, m_font, m_options, goOn);
    apply(std::move(change));
}

void ParagraphsLayout::setTextBeside(std::string_view shown, std::function<void()> landed)
{
    if (m_beside) {
        // A text that changes little from the one laid out (the paste taken back) goes in at once,
        // and the change on its way is let go of; any other waits for it, as every text waits for
        // the rest of a paragraph (the layout has a seam until it lands).
        const auto [prefix, suffix] = textpieces::changeBetween(m_text, shown);
        if (m_beside->rest || shown.size() - prefix - suffix >= kBytesForThreads
            || plan(shown).bytes >= kBytesForThreads) {
            m_next = std::string(shown);
            m_nextLanded = std::move(landed);
            return;
        }
        m_beside->stop = true;
        m_beside.reset();
        m_next.reset();
    }
    layOutBeside(shown, std::move(landed));
}

bool ParagraphsLayout::layOutBeside(std::string_view shown, std::function<void()> landed)
{
    if (!m_pieces.empty() && shown == m_text)
        return false;
    auto beside = std::make_shared<Beside>();
    beside->change = plan(shown);
    if (beside->change.bytes >= kBytesForThreads) {
        // A key early in a long paragraph moves every line after it (Chinese breaks between any two
        // characters): the lines up to the next piece, which hold what is shown around it, are
        // laid out at once, ending on a seam there, and the rest of the paragraph beside the loop.
        if (std::optional<Change> near = nearPart(beside->change)) {
            static const std::atomic<bool> goOn = false;
            layOut(*near, m_font, m_options, goOn);
            std::vector<Piece>& laid = near->jobs.front().laid.pieces;
            laid.back().endsParagraph = false;
            laid.back().seam = true;
            const std::size_t seam = near->first + laid.size() - 1;
            apply(std::move(*near));
            beside->change = plan(shown, seam);
            beside->rest = true;
        }
        auto work = [beside, font = m_font, options = m_options] {
            {
                std::lock_guard lock(beside->mutex);
                if (std::exchange(beside->taken, true))
                    return;
            }
            layOut(beside->change, font, options, beside->stop);
            // This thread's fonts go with the layouts it made.
            TextLayout::releaseSharedContext();
            std::lock_guard lock(beside->mutex);
            beside->done = true;
            beside->laid.notify_all();
        };
        auto land = [this, beside, landed = std::move(landed)] {
            if (m_beside == beside)
                this->land();
            landed();
        };
        // Refused only as the program ends, when no thread is left to do it: laid out here.
        if (dispatchGlobal([owner = Owner(m_alive), work = std::move(work), land = std::move(land)]() mutable {
                work();
                dispatchMain(std::move(owner), std::move(land));
            })) {
            std::lock_guard lock(besidesMutex);
            std::erase_if(besides, [](const std::weak_ptr<void>& held) { return held.expired(); });
            besides.push_back(beside);
            m_beside = std::move(beside);
            return true;
        }
    }
    layOut(beside->change, m_font, m_options, beside->stop);
    apply(std::move(beside->change));
    return false;
}

void ParagraphsLayout::land()
{
    std::shared_ptr<Beside> beside = std::move(m_beside);
    std::unique_lock lock(beside->mutex);
    if (std::exchange(beside->taken, true)) {
        beside->laid.wait(lock, [&] { return beside->done; });
    } else {
        // Still queued behind other work on the pool: laid out here, rather than waited for.
        lock.unlock();
        layOut(beside->change, m_font, m_options, beside->stop);
    }
    // Stopped as the program ends, half laid out: the text before stays.
    if (beside->stop) {
        m_next.reset();
        return;
    }
    apply(std::move(beside->change));
    if (std::optional<std::string> next = std::exchange(m_next, std::nullopt))
        layOutBeside(*next, std::exchange(m_nextLanded, {}));
}

void ParagraphsLayout::finish()
{
    while (m_beside)
        land();
}

void ParagraphsLayout::stopLayingOutBeside()
{
    std::lock_guard lock(besidesMutex);
    for (const std::weak_ptr<void>& held : besides)
        if (auto beside = std::static_pointer_cast<Beside>(held.lock()))
            beside->stop = true;
    besides.clear();
}

std::size_t ParagraphsLayout::charactersLaidOutOnThisThread()
{
    return charactersLaidOutHere;
}

Size ParagraphsLayout::size() const
{
    return TextLayout::roundedUp({ m_width, m_tops.back() });
}

int ParagraphsLayout::lineCount() const
{
    int count = 0;
    for (const Piece& piece : m_pieces)
        count += piece.layout->lineCount();
    return count;
}

Rect ParagraphsLayout::caretRect(std::size_t index) const
{
    std::size_t i = textpieces::pieceHolding(m_starts, index);
    Rect caret = m_pieces[i].layout->caretRect(std::min(index - m_starts[i], m_pieces[i].length));
    caret.origin.y += m_tops[i];
    return caret;
}

std::size_t ParagraphsLayout::caretIndexAt(Point point) const
{
    std::size_t i = textpieces::pieceAcross(m_tops, point.y);
    return m_starts[i]
        + std::min(m_pieces[i].layout->caretIndexAt({ point.x, point.y - m_tops[i] }), m_pieces[i].length);
}

std::size_t ParagraphsLayout::characterIndexAt(Point point) const
{
    std::size_t i = textpieces::pieceAcross(m_tops, point.y);
    return m_starts[i]
        + std::min(m_pieces[i].layout->characterIndexAt({ point.x, point.y - m_tops[i] }), m_pieces[i].length);
}

std::vector<Rect> ParagraphsLayout::rangeRects(std::size_t start, std::size_t end) const
{
    return textpieces::rangeRects(m_starts, start, end, [&](std::size_t i, std::size_t from, std::size_t to) {
        std::vector<Rect> rects = m_pieces[i].layout->rangeRects(from, std::min(to, m_pieces[i].length));
        for (Rect& rect : rects)
            rect.origin.y += m_tops[i];
        return rects;
    });
}

void ParagraphsLayout::draw(cairo_t* cr, Point origin) const
{
    double left, top, right, bottom;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    // A glyph may reach past its line's box: a font size of room on either side.
    double reach = std::max(m_font.pointSize(), 1.0);
    top -= origin.y + reach;
    bottom -= origin.y - reach;
    for (std::size_t i = textpieces::pieceAcross(m_tops, top); i < m_pieces.size() && m_tops[i] < bottom; ++i)
        m_pieces[i].layout->draw(cr, { origin.x, origin.y + m_tops[i] });
}

} // namespace qk
