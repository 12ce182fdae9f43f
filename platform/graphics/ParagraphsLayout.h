#pragma once

#include "platform/graphics/TextLayout.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qk {

// A text laid out a paragraph at a time, and a long paragraph a few lines at a time, each piece a
// TextLayout of its own, stacked as one layout of the whole text stacks them. Pango lays out a
// whole layout again for any change to it, so a key typed into a memo of thousands of characters
// cost a layout of all of them, and a paragraph past some 140,000 characters outgrew Pango's
// coordinates; here a change lays out again only the pieces it touches. Paragraphs end where
// Pango ends them (a line feed, a carriage return, both together, U+2029). Indices count the
// characters of the whole text, a paragraph's end one or two of them. Main thread only (a long
// change is laid out on other threads, see setTextBeside).
class ParagraphsLayout {
public:
    // `options` without a line limit.
    ParagraphsLayout(const Font& font, const TextLayout::Options& options);
    ~ParagraphsLayout();
    ParagraphsLayout(const ParagraphsLayout&) = delete;
    ParagraphsLayout& operator=(const ParagraphsLayout&) = delete;

    const Font& font() const { return m_font; }
    const TextLayout::Options& options() const { return m_options; }
    // Lays out `shown`, the text as the screen shows it. The pieces before the change from the
    // text laid out before, and those after it whose lines start where they started, keep their
    // layouts.
    void setText(std::string_view shown);
    // As setText, but a change that lays out many new bytes (a long paste) is laid out on other
    // threads while the main loop goes on, and `landed` runs on the main loop once the new text is
    // laid out. Until the layout takes the new text in (pending()), it is the layout of the text
    // before (text()), and draws and measures that. A text set this way while a change is laid
    // out waits for it, without holding the caller: it is laid out as that change lands, at once
    // when it changes little from it, else beside the loop again; only the last of several such
    // texts is laid out. `landed` runs at each landing, on the main loop, unless this layout is
    // gone by then. A shorter change is laid out at once and `landed` never runs. setText and
    // finish() take everything in at once, waiting for it.
    void setTextBeside(std::string_view shown, std::function<void()> landed);
    bool pending() const { return m_beside != nullptr; }
    // The text laid out: while a change is laid out beside the loop, the text before it.
    const std::string& text() const { return m_text; }
    // Takes in the text being laid out beside the main loop, waiting for its layout if need be, or
    // laying it out on this thread if the worker pool has not started it (busy with other work),
    // and any text set after it.
    void finish();

    // As TextLayout's, over the whole text.
    Size size() const;
    int lineCount() const;
    Rect caretRect(std::size_t index) const;
    std::size_t caretIndexAt(Point point) const;
    std::size_t characterIndexAt(Point point) const;
    std::vector<Rect> rangeRects(std::size_t start, std::size_t end) const;
    // Draws the pieces that reach into the cairo clip, the top-left corner of the first line at
    // `origin`, in the current cairo source.
    void draw(cairo_t* cr, Point origin) const;

    // Lets go of every change being laid out beside the loop, for the program's end: nothing
    // waits for a layout, which is for the screen only. Each such layout stays the text before it.
    static void stopLayingOutBeside();

    // The characters laid out by layouts of this class on the calling thread so far: what a test
    // reads to see that the main thread left a long change to the threads beside it.
    static std::size_t charactersLaidOutOnThisThread();

    // A wrapped paragraph longer than this many characters is laid out in pieces of about as
    // many, each of whole lines.
    static constexpr std::size_t kPieceCharacters = 1024;

private:
    struct Piece {
        std::unique_ptr<TextLayout> layout;
        std::size_t bytes = 0; // of its lines, without its paragraph's end
        std::size_t length = 0; // the same in characters
        std::size_t endBytes = 0; // of the paragraph's end after it: none inside a paragraph
        std::size_t endLength = 0;
        bool endsParagraph = true;
        bool seam = false; // its last line ends where the next piece starts, not where its text breaks it
        std::size_t laidOutPast = 0; // bytes after it laid out with it, which its lines depend on
        Size size; // unrounded
    };
    // What laying out a paragraph (or its part from a piece's start) gave.
    struct Laid {
        std::vector<Piece> pieces;
        std::size_t stoppedAt = std::string_view::npos; // in bytes of the paragraph: where pieces laid out before go on
    };
    struct Change;
    struct Beside;
    // Lays out `paragraph` (without its end, which `endBytes` and `endLength` measure) in pieces.
    // At the first of `joins` (ascending byte offsets into it) where a line starts, it stops, and
    // it stops early once `stop` is set.
    static Laid layOut(const Font& font, const TextLayout::Options& options, std::string_view paragraph,
        std::size_t endBytes, const std::vector<std::size_t>& joins, const std::atomic<bool>& stop);
    // What changing the text to `shown` lays out again, with none of it laid out yet; `again`: the
    // text is the one laid out, and its paragraph is laid out again from that piece on.
    Change plan(std::string_view shown, std::optional<std::size_t> again = std::nullopt) const;
    // Of a change that moves the lines of a long paragraph after a small edit, the part up to the
    // first piece after the edit, which ends there on a seam; none for any other change.
    std::optional<Change> nearPart(const Change& change) const;
    // Lays out the paragraphs `change` holds, on several threads when they are long.
    static void layOut(
        Change& change, const Font& font, const TextLayout::Options& options, const std::atomic<bool>& stop);
    // Takes in a change laid out against the pieces this layout holds.
    void apply(Change&& change);
    // Lays `shown` out beside the loop when it changes many bytes, else at once; true when beside.
    bool layOutBeside(std::string_view shown, std::function<void()> landed);
    // Takes in the change laid out beside the loop, then starts on the text set after it, if any.
    void land();

    Font m_font;
    TextLayout::Options m_options;
    std::string m_text;
    std::vector<Piece> m_pieces;
    std::vector<double> m_tops; // a piece's top; one more: the text's height
    std::vector<std::size_t> m_starts; // a piece's first character
    std::vector<std::size_t> m_byteStarts; // its first byte
    double m_width = 0; // unrounded, of the widest piece
    std::shared_ptr<Beside> m_beside; // the change being laid out beside the main loop
    std::optional<std::string> m_next; // the text set while it is, laid out after it
    std::function<void()> m_nextLanded;
    std::shared_ptr<int> m_alive = std::make_shared<int>(); // what its landing belongs to
};

} // namespace qk
