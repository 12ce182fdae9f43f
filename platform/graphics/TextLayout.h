#pragma once

#include "platform/graphics/Font.h"
#include "platform/graphics/Geometry.h"
#include "platform/graphics/Text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _PangoLayout PangoLayout;
typedef struct _PangoContext PangoContext;
typedef struct _cairo cairo_t;

namespace qk {

class AttributedString;

enum class LineBreak { WordWrap, CharWrap, Clip, TruncateHead, TruncateTail, TruncateMiddle };
enum class TextAlignment { Left, Center, Right };

// A text laid out by Pango. Measuring and drawing share one layout, so a text drawn into the
// height it was measured at never loses a line. Main thread only.
class TextLayout {
public:
    struct Options {
        std::optional<double> width; // wrap (or truncate) at this width; none: one line per paragraph
        LineBreak lineBreak = LineBreak::WordWrap;
        TextAlignment alignment = TextAlignment::Left;
        int maxLines = 0; // 0: as many as the text needs
    };

    // The program's runs of the text are laid out as the shown-text filter writes them.
    TextLayout(const Text& text, const Font& font, const Options& options);
    // A text with its own colours, fonts and line spacing; `font` is for what has no font of its
    // own, the cairo source at drawing time for what has no colour.
    TextLayout(const AttributedString& text, const Font& font, const Options& options);
    // The Pango context layouts are made in, one for each thread (a layout may be made on another
    // thread, then handed over whole): metrics are unhinted, so a text measures the same at scale
    // 1, 2 or 3 and a layout can be drawn into any surface.
    static PangoContext* sharedContext();
    // Lets go of this thread's context: the layouts made in it keep it, and its fonts, until the
    // last of them goes, and the thread's next layout makes a new one. For a thread that lays out
    // a long text now and then, so that its fonts do not outlive the text.
    static void releaseSharedContext();
    // The contexts alive: a thread's own, and those let go of that layouts still hold.
    static std::size_t contextsInUse();
    TextLayout(const Text& text, const Font& font)
        : TextLayout(text, font, Options {})
    {
    }
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size of the laid-out text, rounded up to whole points.
    Size size() const;
    // The same, as Pango gives it: a text laid out in parts adds these up, as Pango stacks the
    // paragraphs of one layout.
    Size unroundedSize() const;
    // How far below the top of the first line its baseline lies.
    double baseline() const;
    // Rounded up as size() rounds, float noise left out.
    static Size roundedUp(Size size);
    int lineCount() const;
    // Where a caret before the character at `index` (Unicode code points; the length: after the
    // last) stands, as a zero-width line box relative to the layout's top-left corner.
    Rect caretRect(std::size_t index) const;
    // The character index nearest to `point` (relative to the top-left corner) for a caret.
    std::size_t caretIndexAt(Point point) const;
    // The character under `point`, or the nearest on its line; a double click takes its word.
    std::size_t characterIndexAt(Point point) const;
    // The boxes that the characters [start, end) cover, one a line, relative to the top-left
    // corner: what a selection of them paints.
    std::vector<Rect> rangeRects(std::size_t start, std::size_t end) const;
    // Draws with the top-left corner of the first line at `origin`, in the current cairo source.
    void draw(cairo_t* cr, Point origin) const;
    // Where a line starts, in bytes of the text.
    std::size_t lineStartByte(int line) const;
    // Measures, selects and draws only the first `count` lines: the lines after them were laid
    // out only so that these break as they do with the text that follows.
    void showLines(int count);

    // The size of a text on one line.
    static Size measure(const Text& text, const Font& font);
    // The size of a text wrapped at `width`.
    static Size measure(const Text& text, const Font& font, double width, LineBreak lineBreak);
    // The size of an attributed text wrapped at `width`: the height a multi-line label or text
    // view needs for it.
    static Size measure(const AttributedString& text, const Font& font, double width);
    // Blank-separated words laid into lines no wider than `width`, a line break taking the place
    // of the blank between two words: a word is never split over two lines, as CJK wrapping
    // would do between any two characters. A word wider than a whole line keeps a line of its own.
    static std::string wrapAtBlanks(std::string_view words, const Font& font, double width);

    // The most characters that lines of `options` can show in `font`, counting no character
    // narrower than a tenth of the font's size; none when the lines are not bounded. A longer text
    // can be cut to this before it is laid out: what is cut off would not show.
    static std::optional<std::size_t> showableCharacters(const Font& font, const Options& options);
    // The same for `text` under a break mode that keeps its start (wrapping, clipping, a cut at the
    // tail), counting each character at the least width it takes in the program's fonts: a CJK
    // ideograph or full-width form at nine tenths of the font's size (a whole em in the CJK fonts),
    // any other at a tenth. A Chinese text then is cut near what shows, instead of at ten times it.
    static std::optional<std::size_t> showableCharacters(
        std::string_view text, const Font& font, const Options& options);
    // The part of a text of `length` characters that `mode` shows when only `limit` can be shown:
    // the end for head truncation, both ends for middle truncation, else the start.
    static std::string shownPart(std::string_view text, std::size_t length, std::size_t limit, LineBreak mode);
    // Pango looks for a break in a word too long for its line over the whole rest of the word,
    // once for every line the word fills, so a word of thousands of characters took seconds (far
    // longer at narrow widths). Words longer than `kLongestUnbrokenRun` characters are handed to
    // Pango in pieces of that length, which ends each search at its piece. Call before the layout
    // is first measured; its attributes are kept.
    static constexpr std::size_t kLongestUnbrokenRun = 256;
    static void boundUnbrokenRuns(PangoLayout* layout);

    // The characters of every layout made in this process, added up: what a test reads to see
    // that a change to a long text lays out what it changed, not the whole text again.
    static std::size_t charactersLaidOut();

private:
    // The byte offset of a character of the laid-out text.
    int byteAt(std::size_t index) const;
    // With how many characters past it the point lies nearer (`trailing`), for a caret.
    std::size_t characterIndexAt(Point point, int* trailing) const;
    void configure(std::string_view text, const Options& options);

    PangoLayout* m_layout = nullptr;
    int m_shownLines = -1; // -1: all
};

} // namespace qk
