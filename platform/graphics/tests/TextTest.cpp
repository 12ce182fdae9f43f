#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/LineLayout.h"
#include "platform/graphics/ParagraphsLayout.h"
#include "platform/graphics/TextLayout.h"
#include "platform/graphics/UsersText.h"
#include "testing/VirtualClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <concepts>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <type_traits>

using namespace qk;

namespace {

// Rows of the picture (in points) that hold any ink.
std::pair<int, int> inkRows(const Image& image)
{
    int first = -1, last = -1;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x)
            if (image.pixel(x, y).a > 0.3) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return { int(first / image.scale()), int(last / image.scale()) };
}

} // namespace

TEST(Text, ChineseTextWrapsToTheMeasuredHeight)
{
    const std::string text = "今天宜出行、嫁娶、祭祀、祈福、求嗣、开光、出火、拆卸、修造、动土";
    Font font = Font::systemFont(16);
    Size oneLine = TextLayout::measure(text, font);
    Size wrapped = TextLayout::measure(text, font, 120, LineBreak::WordWrap);
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(oneLine.width, 120 * 3);
    int lines = int(std::lround(wrapped.height / oneLine.height));
    EXPECT_GE(lines, 4);
    EXPECT_NEAR(wrapped.height, lines * oneLine.height, lines); // each line rounded up at most once

    // Drawn into a box of exactly the measured height, the last line shows; one line less tall,
    // the last line is left out whole.
    auto draw = [&](double height) {
        return Image::render({ 120, wrapped.height + 20 }, 2, [&](GraphicsContext& context) {
            context.setFillColor(Color::black());
            context.drawText(text, Rect { 0, 0, 120, height }, font);
        });
    };
    auto [top, bottom] = inkRows(draw(wrapped.height));
    EXPECT_LT(top, int(oneLine.height));
    EXPECT_GT(bottom, int(wrapped.height - oneLine.height));
    auto [top2, bottom2] = inkRows(draw(wrapped.height - 1));
    EXPECT_LT(bottom2, int(wrapped.height - oneLine.height));
}

TEST(Text, WordAndCharacterWrappingBreakDifferently)
{
    Font font = Font::named("Helvetica", 14);
    const std::string text = "aa bbbbbbbbbbbb";
    double width = TextLayout::measure("aa bbbbbb", font).width + 1;
    double line = TextLayout::measure("a", font).height;
    // By characters the first line fills up; by words "aa" stands alone and the long word
    // still breaks where it must.
    Size byChar = TextLayout::measure(text, font, width, LineBreak::CharWrap);
    Size byWord = TextLayout::measure(text, font, width, LineBreak::WordWrap);
    EXPECT_NEAR(byChar.height, 2 * line, 2);
    EXPECT_NEAR(byWord.height, 3 * line, 3);
    EXPECT_LE(byWord.width, width);
}

TEST(Text, FontNamesMapToFacesThatCoverChinese)
{
    struct Case {
        const char* name;
        bool bold;
    } cases[] = { { "system", false }, { "bold system", true }, { "Helvetica", false }, { "Helvetica-Bold", true },
        { "Arial", false }, { "NoSuchFont", false } };
    double regularWidth = TextLayout::measure("农历", Font::systemFont(20)).width;
    for (const auto& c : cases) {
        Font font = Font::named(c.name, 20);
        EXPECT_EQ(font.isBold(), c.bold) << c.name;
        // A CJK face sets two ideographs at about two ems.
        Size size = TextLayout::measure("农历", font);
        EXPECT_NEAR(size.width, 40, 2) << c.name;
        if (!c.bold) {
            EXPECT_EQ(size.width, regularWidth) << c.name;
        }
    }
}

TEST(Text, MeasuresTheSameAtEveryScale)
{
    Font font = Font::boldSystemFont(13);
    const std::string text = "二〇二〇年五月 Week 21";
    Size size = TextLayout::measure(text, font);
    for (double scale : { 1.0, 2.0, 3.0 }) {
        Image image = Image::render({ 200, 40 }, scale, [&](GraphicsContext& context) {
            context.setFillColor(Color::black());
            Size drawn = context.drawText(text, Point { 0, 0 }, font);
            EXPECT_EQ(drawn, size) << scale;
        });
        EXPECT_TRUE(image);
    }
}

TEST(Text, WrappingAtBlanksNeverSplitsAWord)
{
    const std::string words = "嫁娶 祭祀 出行 裁衣 冠笄 交易 雕刻 纳财 造畜稠 造车器 教牛马";
    Font font = Font::boldSystemFont(14);
    struct Case {
        double width;
        int minLines;
    } cases[] = { { 250, 2 }, { 120, 4 }, { 10, 11 }, { 2000, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        std::string text = TextLayout::wrapAtBlanks(words, font, c.width);
        auto lines = split(text, "\n");
        EXPECT_GE(int(lines.size()), c.minLines);
        std::string joined;
        for (const auto& line : lines) {
            joined += (joined.empty() ? "" : " ") + line;
            // A line wider than the width holds one word that fits no line.
            if (TextLayout::measure(line, font).width > c.width) {
                EXPECT_EQ(line.find(' '), std::string::npos) << line;
            }
        }
        EXPECT_EQ(joined, words);
    }
    EXPECT_EQ(TextLayout::wrapAtBlanks("", font, 100), "");
}

// A user's stored words reach the screen as his run and are read as the string elsewhere; no
// conversion or join lets them pass for the program's words without saying so.
namespace {

template <class S, class U>
concept AppendsTo = requires(S s, U u)
{
    s += u;
};
template <class A, class B>
concept JoinsToText = requires(A a, B b)
{
    {
        a + b
        } -> std::same_as<Text>;
};
template <class A, class B>
concept JoinsToString = requires(A a, B b)
{
    {
        a + b
        } -> std::convertible_to<std::string>;
};

static_assert(std::is_convertible_v<UsersText, Text>);
static_assert(std::is_convertible_v<UsersText, DeclaredText>);
// Read as the string only by saying str(): no conversion makes it a std::string, which a Text
// would take as the program's words.
static_assert(!std::is_convertible_v<UsersText, const std::string&>);
static_assert(!std::is_constructible_v<std::string, UsersText>);
static_assert(!std::is_convertible_v<std::string, DeclaredText>);
static_assert(!AppendsTo<std::string&, const UsersText&>);
static_assert(AppendsTo<Text&, const UsersText&>);
static_assert(JoinsToText<std::string, UsersText> && JoinsToText<UsersText, std::string>);
static_assert(JoinsToText<const char*, UsersText> && JoinsToText<UsersText, const char*>);
static_assert(JoinsToText<Text, UsersText> && JoinsToText<UsersText, UsersText>);
static_assert(!JoinsToString<std::string, UsersText> && !JoinsToString<const char*, UsersText>);
static_assert(!JoinsToString<UsersText, std::string> && !JoinsToString<UsersText, const char*>);
// Joining program words still gives the program's text: the operators above stay out of its way.
static_assert(JoinsToText<Text, const char*> && JoinsToText<const char*, Text>);

} // namespace

// A long text is cut to what its lines can show before it is laid out: what is kept must still
// overflow those lines, so the lines show the same characters (and the same cut mark) as the whole
// text would. Chinese text is cut near what shows.
TEST(Text, ATextCutToWhatItsLinesShowStillOverflowsThem)
{
    struct Case {
        const char* piece;
        double size, width;
        int lines;
    };
    const Case cases[] = {
        { "农历庚子年四月初一", 14, 160, 2 },
        { "（样例）这是第19条示范新闻的摘要，由本程序自拟，用来展示新闻列表的排版。", 14, 165, 3 },
        { "，。：；！？、", 15, 100, 1 },
        { "2026年05月20日 星期三 ", 16, 120, 1 },
        { "The quick brown fox jumps over the lazy dog. ", 14, 165, 2 },
        { "iiiiiiiiii lllllll ", 12, 200, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        std::string text;
        while (utf8::length(text) < 2000)
            text += c.piece;
        const Font font = Font::systemFont(c.size);
        for (LineBreak mode : { LineBreak::TruncateTail, LineBreak::WordWrap, LineBreak::CharWrap }) {
            TextLayout::Options bounded;
            bounded.width = c.width;
            bounded.maxLines = c.lines;
            bounded.lineBreak = mode;
            auto showable = TextLayout::showableCharacters(text, font, bounded);
            ASSERT_TRUE(showable);
            ASSERT_LT(*showable, utf8::length(text));
            TextLayout::Options unbounded;
            unbounded.width = c.width;
            unbounded.lineBreak = mode == LineBreak::CharWrap ? LineBreak::CharWrap : LineBreak::WordWrap;
            EXPECT_GT(TextLayout(Text(utf8::substring(text, 0, *showable)), font, unbounded).lineCount(), c.lines);
        }
    }
    // Whole-em characters are counted as such: a Chinese text is cut at a few times what shows,
    // not at the tenth of an em every character was taken for before.
    TextLayout::Options twoLines;
    twoLines.width = 160;
    twoLines.maxLines = 2;
    const Font font = Font::systemFont(14);
    std::string chinese;
    for (int i = 0; i < 100; ++i)
        chinese += "农历庚子年四月初一";
    EXPECT_LT(*TextLayout::showableCharacters(chinese, font, twoLines), 30u);
    EXPECT_GT(*TextLayout::showableCharacters(font, twoLines), 200u);
}

TEST(Text, AUsersStoredTextIsHisRunHoweverItBecomesText)
{
    const UsersText title = "开会记录";
    auto asParameter = [](Text text) { return text; };
    const Text made[] = { Text(title), Text { title }, asParameter(title), DeclaredText(title) };
    for (const Text& text : made) {
        EXPECT_TRUE(text.isUsers()) << text.string();
        EXPECT_EQ(text.string(), "开会记录");
    }

    const Text composed = "生日：" + title + "  23岁" + std::string("生日");
    const auto runs = composed.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].kind, Text::Kind::Program);
    EXPECT_EQ(runs[1].text, "开会记录");
    EXPECT_EQ(runs[1].kind, Text::Kind::User);
    EXPECT_EQ(runs[2].text, "  23岁生日");
    EXPECT_EQ(runs[2].kind, Text::Kind::Program);

    // Stored, compared and sorted as the string.
    EXPECT_EQ(title.str(), "开会记录");
    EXPECT_TRUE(title == "开会记录" && title == std::string("开会记录") && title != UsersText("开会"));
    EXPECT_LT(UsersText("a"), UsersText("b"));
}

namespace {

// Boxes of a selection with those that touch on a line joined: what a highlight paints, however
// Pango divides a line into runs.
std::vector<Rect> merged(const std::vector<Rect>& rects)
{
    std::vector<Rect> joined;
    for (const Rect& rect : rects) {
        if (!joined.empty() && joined.back().y() == rect.y() && joined.back().height() == rect.height()
            && joined.back().maxX() == rect.x())
            joined.back().size.width += rect.width();
        else
            joined.push_back(rect);
    }
    return joined;
}

// Whether `parts` stands, measures, finds and draws `text` from the character `from` (a line's
// start) as one layout of the text from there does: at every character of a short text, at
// characters spread over a long one, and in bands drawn at its top, middle and end.
void expectLaidOutAsAWhole(const ParagraphsLayout& parts, const std::string& text, const Font& font,
    const TextLayout::Options& options, std::size_t from = 0)
{
    TextLayout whole(shownAsIs(from == 0 ? text : utf8::substring(text, from)), font, options);
    const double top = parts.caretRect(from).y();
    const Size size = whole.size();
    ASSERT_EQ(
        parts.size(), from == 0 ? size : TextLayout::roundedUp({ size.width, top + whole.unroundedSize().height }));
    if (from == 0) {
        EXPECT_EQ(parts.lineCount(), whole.lineCount());
    }
    const std::u32string characters = utf8::decode(text);
    const std::size_t length = characters.size() - from;
    const bool isLong = length > 3000;
    // Between a carriage return and its line feed no caret stands.
    auto caretPlace = [&](std::size_t i) {
        return i == 0 || i >= length || characters[from + i - 1] != '\r' || characters[from + i] != '\n';
    };
    // Every character of a short text; pairs spread over a long one.
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i <= length; ++i)
        if ((!isLong || i % (length / 300) < 2 || i == length) && caretPlace(i))
            indices.push_back(i);
    int mismatched = 0;
    auto mismatch = [&]() -> bool { return ++mismatched <= 10; };
    auto shifted = [&](std::vector<Rect> rects) {
        for (Rect& rect : rects)
            rect.origin.y -= top;
        return merged(rects);
    };
    for (std::size_t i : indices) {
        Rect a = parts.caretRect(from + i), b = whole.caretRect(i);
        a.origin.y -= top;
        if (!(a == b) && mismatch())
            ADD_FAILURE() << "caret " << i << ": " << a.x() << "," << a.y() << " vs " << b.x() << "," << b.y();
    }
    const double yStep = isLong ? size.height / 41 : 3, xStep = isLong ? size.width / 3 : 5;
    for (double y = -4; y < size.height + 8; y += yStep)
        for (double x = -4; x < size.width + 8; x += xStep) {
            if (y >= 0 || from == 0) {
                if (parts.caretIndexAt({ x, top + y }) != from + whole.caretIndexAt({ x, y }) && mismatch())
                    ADD_FAILURE() << "caret at " << x << "," << y;
                if (parts.characterIndexAt({ x, top + y }) != from + whole.characterIndexAt({ x, y }) && mismatch())
                    ADD_FAILURE() << "character at " << x << "," << y;
            }
        }
    for (std::size_t k = 0; k < indices.size(); k += isLong ? 5 : 3)
        for (std::size_t end : { indices[k] + 1, indices[k] + 4, indices[k] + 60, length }) {
            std::size_t start = indices[k];
            if (end > length || (isLong && end == length && k % 250 != 0))
                continue;
            if (shifted(parts.rangeRects(from + start, from + end)) != merged(whole.rangeRects(start, end))
                && mismatch())
                ADD_FAILURE() << "range " << start << "-" << end;
        }
    const double band = std::min(size.height, 300.0);
    for (double bandTop : { 0.0, std::floor((size.height - band) / 2), size.height - band }) {
        auto draw = [&](const auto& layout, double y) {
            return Image::render({ *options.width + 10, band + 10 }, 2, [&](GraphicsContext& context) {
                // Above its first line, `parts` has lines of its own.
                if (from > 0)
                    context.clipToRect({ 0, 5, *options.width + 10, band + 5 });
                context.setFillColor(Color::black());
                context.drawText(layout, { 5, 5 - y - bandTop });
            });
        };
        Image a = draw(parts, top), b = draw(whole, 0);
        int differing = 0;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                differing += !(a.pixel(x, y) == b.pixel(x, y));
        EXPECT_EQ(differing, 0) << "pixels drawn otherwise in the band at " << bandTop;
    }
}

} // namespace

// A text laid out a paragraph at a time stands, wraps, places the caret, selects and draws as one
// layout of the whole text does: empty paragraphs, a last paragraph end, wrapped and aligned lines,
// and every paragraph end Pango knows (a line feed, a carriage return, both, U+2029).
TEST(Text, ATextLaidOutAParagraphAtATimeIsLaidOutAsAWhole)
{
    const Font font = Font::systemFont(16);
    const std::string texts[] = {
        "",
        "一段没有换行的话",
        "第一段\n\n第三段 has Latin words 与中文混排，长得要在窄处折成几行才放得下。\n",
        "\n开头是空行\n末尾不是",
        "时间：农历正月初一\r\n\r\n春节是中国最隆重的传统节日，长得要折成几行才放得下。\r\n",
        "龙蛇入灶有官至。\r——《周公解梦·龙蛇禽兽等类》\r\r",
        "第一段\u2029第二段\r\n第三段\n\r第五段",
    };
    for (TextAlignment alignment : { TextAlignment::Left, TextAlignment::Center })
        for (const std::string& text : texts) {
            SCOPED_TRACE(text + (alignment == TextAlignment::Left ? " left" : " centred"));
            TextLayout::Options options;
            options.width = 150;
            options.alignment = alignment;
            ParagraphsLayout parts(font, options);
            parts.setText(text);
            expectLaidOutAsAWhole(parts, text, font, options);
        }
}

// Long texts too: thousands of paragraphs stand where one layout puts them, with no error that
// grows paragraph by paragraph, and a paragraph of hundreds of thousands of characters, laid out
// a few lines at a time, breaks its lines where one layout of it does.
TEST(Text, ALongTextLaidOutInPiecesIsLaidOutAsAWhole)
{
    const Font font = Font::systemFont(15);
    TextLayout::Options options;
    options.width = 298;
    auto lines = [](int count, const char* end) {
        std::string text;
        for (int i = 1; i <= count; ++i)
            text += "第" + std::to_string(i) + "行" + (i < count ? end : "");
        return text;
    };
    std::string paragraph;
    for (int i = 0; i < 300000 / 41 + 1; ++i)
        paragraph += "今天和家人去公园散步，" + std::to_string(100000 + i) + " steps with the 2nd dog。";
    const std::pair<const char*, std::string> texts[] = {
        { "10 lines", lines(10, "\n") },
        { "1,000 lines", lines(1000, "\r\n") },
        { "10,000 lines", lines(10000, "\n") },
        { "300,000 characters in one paragraph", paragraph },
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        ParagraphsLayout parts(font, options);
        parts.setText(text);
        expectLaidOutAsAWhole(parts, text, font, options);
    }
}

// Past some 140,000 characters a paragraph is wider on one line than Pango can measure (2^31 of its
// units), and one layout of it wraps no more. Laid out in pieces, a paragraph of 300,000
// characters all as wide still wraps at the width, a line of them as one layout wraps them; its
// last lines stand, find and draw as one layout of the text from their first line's start does.
TEST(Text, AParagraphTooWideForOneLayoutStillWraps)
{
    const Font font = Font::systemFont(15);
    TextLayout::Options options;
    options.width = 298;
    std::string paragraph;
    for (int i = 0; i < 30000; ++i)
        paragraph += "今天和家人去公园散步";
    ParagraphsLayout parts(font, options);
    parts.setText(paragraph);

    TextLayout start(shownAsIs(utf8::substring(paragraph, 0, 100)), font, options);
    std::size_t perLine = 0;
    while (start.caretRect(perLine).y() == 0)
        ++perLine;
    const std::size_t lines = (300000 + perLine - 1) / perLine;
    EXPECT_EQ(parts.lineCount(), int(lines));
    EXPECT_EQ(parts.caretRect(300000).y(), double(lines - 1) * start.caretRect(0).height());
    expectLaidOutAsAWhole(parts, paragraph, font, options, (lines - 40) * perLine);
}

// One line laid out in pieces stands, finds, selects and draws as one layout of it does, also
// after changes (a key in the middle, a deletion across a cut, a paste over all of it), and a key
// lays out again only the pieces near it.
TEST(Text, ALongLineLaidOutInPiecesIsLaidOutAsAWhole)
{
    const Font font = Font::systemFont(17);
    std::string chinese, words, mixed;
    for (int i = 0; i < 300; ++i) {
        chinese += "今天和家人去公园散步，走了" + std::to_string(1000 + i) + "步。";
        words += "We walked " + std::to_string(1000 + i) + " steps in the park. ";
        mixed += "周三 caf\u00e9 e\u0301 and 3点 ";
    }
    auto typedAt = [](const std::string& text, std::size_t at, const std::string& typed, std::size_t removed = 0) {
        return utf8::substring(text, 0, at) + typed + utf8::substring(text, at + removed);
    };
    struct Case {
        const char* name;
        std::string before; // laid out first, then changed into the text
        std::string text;
        bool near; // the change lays out only the pieces near it
    } cases[] = {
        { "Chinese", "", chinese, false },
        { "words", "", words, false },
        { "accents of one and two characters", "", mixed, false },
        { "a key in the middle of Chinese", chinese, typedAt(chinese, 3000, "字"), true },
        { "a key in the middle of words", words, typedAt(words, 4000, "x"), true },
        { "a deletion across a cut", words, typedAt(words, 900, "", 400), true },
        { "a paste over all of it", chinese, words, false },
        { "all of it deleted", words, "", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LineLayout parts(font);
        parts.setText(c.before);
        std::size_t before = TextLayout::charactersLaidOut();
        parts.setText(c.text);
        if (c.near) {
            EXPECT_LT(TextLayout::charactersLaidOut() - before, 4 * LineLayout::kPieceCharacters);
        }
        TextLayout whole(shownAsIs(c.text), font);
        const Size size = whole.size();
        EXPECT_EQ(parts.size(), size);
        const std::size_t length = utf8::length(c.text);
        int mismatched = 0;
        auto mismatch = [&]() -> bool { return ++mismatched <= 10; };
        auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
        for (std::size_t i = 0; i <= length; i += (i % 97 < 3 ? 1 : 47)) {
            Rect a = parts.caretRect(i), b = whole.caretRect(i);
            if (!(near(a.x(), b.x()) && a.y() == b.y() && a.height() == b.height()) && mismatch())
                ADD_FAILURE() << "caret " << i << ": " << a.x() << " vs " << b.x();
            double x = b.x() + 0.3;
            if (parts.caretIndexAt({ x, size.height / 2 }) != whole.caretIndexAt({ x, size.height / 2 }) && mismatch())
                ADD_FAILURE() << "caret at " << x;
            if (parts.characterIndexAt({ x, size.height / 2 }) != whole.characterIndexAt({ x, size.height / 2 })
                && mismatch())
                ADD_FAILURE() << "character at " << x;
            std::size_t end = std::min(length, i + 1500);
            if (merged(parts.rangeRects(i, end)) != merged(whole.rangeRects(i, end)) && mismatch())
                ADD_FAILURE() << "range " << i << "-" << end;
        }
        // Bands drawn at the start, over the first cut and at the end.
        const double band = 300;
        for (double left : { 0.0, std::max(0.0, parts.caretRect(LineLayout::kPieceCharacters).x() - band / 2),
                 std::max(0.0, size.width - band) }) {
            auto draw = [&](const auto& layout) {
                return Image::render({ band, size.height + 10 }, 2, [&](GraphicsContext& context) {
                    context.setFillColor(Color::black());
                    context.drawText(layout, { -left, 5 });
                });
            };
            Image a = draw(parts), b = draw(whole);
            int differing = 0;
            for (int y = 0; y < a.pixelHeight(); ++y)
                for (int x = 0; x < a.pixelWidth(); ++x)
                    differing += !(a.pixel(x, y) == b.pixel(x, y));
            // Cairo puts each glyph on a whole device pixel, and thousands of points along the
            // line a glyph of one drawing may land a pixel beside the other's: a glyph's worth of
            // pixels, never a word out of place.
            EXPECT_LT(differing, a.pixelWidth() * a.pixelHeight() / 100)
                << "pixels drawn otherwise in the band at " << left;
        }
    }
}

// A change lays out again only the paragraphs it touches, and leaves the layout as a new one of the
// changed text would be: a character typed into a paragraph, a paragraph split, two joined.
TEST(Text, AChangeLaysOutOnlyTheParagraphsItTouches)
{
    const Font font = Font::systemFont(16);
    TextLayout::Options options;
    options.width = 150;
    const std::string start = "第一段话\n第二段话，长得要折成两行以上才放得下的一段\n第三段\n\n第五段";
    struct Change {
        std::string text;
        std::size_t laidOut; // characters
    };
    const Change changes[] = {
        { "第一段话\n第二段话，长得要折成两行以上才放得下的一段字\n第三段\n\n第五段", 22 },
        { "第一段话\n第二段话，长得要折成两行\n以上才放得下的一段字\n第三段\n\n第五段", 12 + 10 },
        { "第一段话\n第二段话，长得要折成两行\n以上才放得下的一段字\n第三段第五段", 6 },
        { "第一段话\n第二段话，长得要折成两行\n以上才放得下的一段字\n第三段第五段", 0 },
    };
    ParagraphsLayout parts(font, options);
    parts.setText(start);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.text);
        std::size_t before = TextLayout::charactersLaidOut();
        parts.setText(change.text);
        EXPECT_EQ(TextLayout::charactersLaidOut() - before, change.laidOut);
        expectLaidOutAsAWhole(parts, change.text, font, options);
    }
}

// In a long paragraph a key lays out again the piece of lines it lands in (and the one before, whose
// lines depend on its first), not the paragraph: at its end, and in its middle where the lines
// after the key start again where they started (words that wrap as whole words). Chinese wraps
// between any two characters, so there every line after a key moves, and all of them are laid out
// again. Each time the layout is then as a new one of the text.
TEST(Text, AKeyInALongParagraphLaysOutOnlyTheLinesNearIt)
{
    const Font font = Font::systemFont(15);
    TextLayout::Options options;
    options.width = 298;
    std::string chinese, words;
    for (int i = 0; i < 400; ++i) {
        chinese += "今天和家人去公园散步，走了" + std::to_string(1000 + i) + "步。";
        words += "We walked " + std::to_string(1000 + i) + " steps in the park. ";
    }
    auto typedAt = [](const std::string& text, std::size_t at, const std::string& typed, std::size_t removed = 0) {
        return utf8::substring(text, 0, at) + typed + utf8::substring(text, at + removed);
    };
    const std::size_t chineseMiddle = utf8::length(chinese) / 2, wordsMiddle = utf8::length(words) / 2;
    struct Change {
        const char* name;
        const std::string& start;
        std::string text;
        bool near; // laid out again: only the lines near the change
    };
    const Change changes[] = {
        { "a key at the end", chinese, chinese + "字", true },
        { "a backspace at the end", chinese, utf8::substring(chinese, 0, utf8::length(chinese) - 1), true },
        { "a key in the middle of words", words, typedAt(words, wordsMiddle, "x"), true },
        { "a backspace in the middle of words", words, typedAt(words, wordsMiddle - 1, "", 1), true },
        { "a key in the middle of Chinese", chinese, typedAt(chinese, chineseMiddle, "字"), false },
        { "a line break typed in the middle", chinese, typedAt(chinese, chineseMiddle, "\r\n"), true },
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        ParagraphsLayout parts(font, options);
        parts.setText(change.start);
        std::size_t before = TextLayout::charactersLaidOut();
        parts.setText(change.text);
        if (change.near) {
            EXPECT_LT(TextLayout::charactersLaidOut() - before, 4 * ParagraphsLayout::kPieceCharacters);
        }
        expectLaidOutAsAWhole(parts, change.text, font, options);
    }
}

// A long paste is laid out on several threads: it stands, finds and draws as the same text laid out
// on this thread a part at a time does (each part too short for the threads).
TEST(Text, ALongTextLaidOutOnSeveralThreadsIsLaidOutAsOnOne)
{
    const Font font = Font::systemFont(15);
    TextLayout::Options options;
    options.width = 298;
    std::string text;
    for (int i = 0; text.size() < 200 * 1024; ++i)
        text += "第" + std::to_string(i) + "条：周三下午 3 点开会 with the 2nd quarter report 📎"
            + std::string(std::size_t(i % 7) * 3, 'x') + "。\n";
    const std::size_t half = text.find('\n', text.size() / 2) + 1;
    ParagraphsLayout threaded(font, options), here(font, options);
    threaded.setText(text);
    here.setText(text.substr(0, half));
    here.setText(text);

    ASSERT_EQ(threaded.size(), here.size());
    EXPECT_EQ(threaded.lineCount(), here.lineCount());
    const std::size_t length = utf8::length(text);
    for (std::size_t i = 0; i <= length; i += 997)
        EXPECT_TRUE(threaded.caretRect(i) == here.caretRect(i)) << "caret " << i;
    const double height = here.size().height;
    for (double y = 0; y < height; y += height / 13)
        EXPECT_EQ(threaded.caretIndexAt({ 100, y }), here.caretIndexAt({ 100, y })) << y;
    // Bands at the start, the middle and the end, drawn by this thread.
    for (double top : { 0.0, std::floor(height / 2), height - 200 }) {
        auto draw = [&](const ParagraphsLayout& layout) {
            return Image::render({ 310, 200 }, 2, [&](GraphicsContext& context) {
                context.setFillColor(Color::black());
                context.drawText(layout, { 5, -top });
            });
        };
        Image a = draw(threaded), b = draw(here);
        int differing = 0;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                differing += !(a.pixel(x, y) == b.pixel(x, y));
        EXPECT_EQ(differing, 0) << "band at " << top;
    }
}

// A long paste laid out beside the main loop: until it lands the layout is the text before it; it
// lands as the same text laid out at once does, once, on the main loop; a change set at once
// before it lands takes it in first, without waiting for a busy worker pool; one set beside waits
// for it without holding the caller; a layout let go of before it lands hears nothing of it.
TEST(Text, ALongChangeLaidOutBesideTheLoopLandsAsTheSameChangeLaidOutAtOnce)
{
    qk::testing::VirtualClockGuard clock;
    const Font font = Font::systemFont(15);
    TextLayout::Options options;
    options.width = 298;
    std::string lines, paragraph;
    for (int i = 0; lines.size() < 160 * 1024; ++i)
        lines += "第" + std::to_string(i) + "条：周三下午 3 点开会 with the 2nd quarter report。\n";
    while (paragraph.size() < 160 * 1024)
        paragraph += "周三下午3点在二楼会议室开会，带上 the report 和笔记本。";
    const std::string before = "开头一行\n第二行";

    auto expectSame = [&](const ParagraphsLayout& laid, const std::string& text) {
        ParagraphsLayout atOnce(font, options);
        atOnce.setText(text);
        ASSERT_EQ(laid.size(), atOnce.size());
        EXPECT_EQ(laid.lineCount(), atOnce.lineCount());
        const std::size_t length = utf8::length(text);
        for (std::size_t i = 0; i <= length; i += 1009)
            EXPECT_TRUE(laid.caretRect(i) == atOnce.caretRect(i)) << "caret " << i;
        EXPECT_TRUE(laid.caretRect(length) == atOnce.caretRect(length));
    };
    for (const std::string* pasted : { &lines, &paragraph }) {
        SCOPED_TRACE(pasted == &lines ? "lines" : "one paragraph");
        ParagraphsLayout layout(font, options);
        layout.setText(before);
        const Size sizeBefore = layout.size();
        int landed = 0;
        layout.setTextBeside(before + *pasted, [&] { ++landed; });
        ASSERT_TRUE(layout.pending());
        EXPECT_EQ(layout.size(), sizeBefore);
        clock.advance(0);
        EXPECT_EQ(landed, 1);
        EXPECT_FALSE(layout.pending());
        expectSame(layout, before + *pasted);

        // A key typed before the next paste lands.
        const std::string twice = before + *pasted + *pasted;
        layout.setTextBeside(twice, [&] { ++landed; });
        ASSERT_TRUE(layout.pending());
        layout.setText(twice + "尾");
        EXPECT_FALSE(layout.pending());
        expectSame(layout, twice + "尾");
        clock.advance(0);
        EXPECT_EQ(landed, 2);

        // A key's change is laid out at once.
        layout.setTextBeside(twice + "尾巴", [&] { ++landed; });
        EXPECT_FALSE(layout.pending());
        clock.advance(0);
        EXPECT_EQ(landed, 2);

        // With every worker of the pool busy a key does not wait for them: the paste is laid out
        // on the main thread.
        struct Busy {
            std::mutex mutex;
            std::condition_variable released;
            bool free = false;
            int waitedOut = 0;
        };
        auto busy = std::make_shared<Busy>();
        for (int i = 0; i < 8; ++i)
            dispatchGlobal([busy] {
                std::unique_lock lock(busy->mutex);
                // Only a key that waits for the pool would let this run out.
                if (!busy->released.wait_for(lock, std::chrono::seconds(20), [&] { return busy->free; }))
                    ++busy->waitedOut;
            });
        layout.setTextBeside(*pasted + before, [&] { ++landed; });
        EXPECT_TRUE(layout.pending());
        layout.setText(*pasted + before + "尾");
        {
            std::lock_guard lock(busy->mutex);
            busy->free = true;
        }
        busy->released.notify_all();
        clock.advance(0);
        EXPECT_EQ(busy->waitedOut, 0);
        expectSame(layout, *pasted + before + "尾");
        EXPECT_EQ(landed, 3);

        auto dropped = std::make_unique<ParagraphsLayout>(font, options);
        dropped->setTextBeside(*pasted, [&] { ++landed; });
        dropped.reset();
        clock.advance(0);
        EXPECT_EQ(landed, 3);

        // Texts set beside while a paste is laid out (keys, two more pastes) wait for it without
        // holding the caller, and the last lands as laid out at once, after the paste landed.
        const std::string text = layout.text();
        const Size sizeNow = layout.size();
        const std::size_t laidOutHere = ParagraphsLayout::charactersLaidOutOnThisThread();
        layout.setTextBeside(text + *pasted, [&] { ++landed; });
        ASSERT_TRUE(layout.pending());
        layout.setTextBeside(text + *pasted + "键", [&] { ++landed; });
        layout.setTextBeside(text + *pasted + *pasted + "键", [&] { ++landed; });
        layout.setTextBeside(text + *pasted + *pasted + *pasted + "键", [&] { ++landed; });
        EXPECT_TRUE(layout.pending());
        EXPECT_TRUE(layout.text() == text);
        EXPECT_EQ(layout.size(), sizeNow);
        EXPECT_LT(ParagraphsLayout::charactersLaidOutOnThisThread() - laidOutHere, 1000u);
        clock.advance(0);
        EXPECT_FALSE(layout.pending());
        EXPECT_EQ(landed, 5);
        expectSame(layout, text + *pasted + *pasted + *pasted + "键");
    }
}

// A key early in a long paragraph of Chinese moves every line after it: the lines up to the next
// piece are laid out at once, as one layout of the whole text lays them out, and the rest of the
// paragraph beside the loop; once it lands the whole text is as if laid out at once. A key that
// comes before that waits for it without holding the caller.
TEST(Text, AKeyEarlyInALongParagraphLaysOutTheLinesNearItAtOnceAndTheRestBesideTheLoop)
{
    qk::testing::VirtualClockGuard clock;
    const Font font = Font::systemFont(15);
    TextLayout::Options options;
    options.width = 298;
    std::string paragraph;
    while (paragraph.size() < 300 * 1024)
        paragraph += "今天和家人去公园散步，看见湖边的柳树发了新芽。";
    auto atOnce = [&](const std::string& text) {
        auto laid = std::make_unique<ParagraphsLayout>(font, options);
        laid->setText(text);
        return laid;
    };
    struct Case {
        const char* name;
        std::size_t at; // in characters
    } cases[] = { { "at the start", 0 }, { "a few lines in", 45 }, { "in the middle", 50000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParagraphsLayout layout(font, options);
        layout.setText(paragraph);
        const std::size_t at = utf8::substring(paragraph, 0, c.at).size();
        const std::string typed = paragraph.substr(0, at) + "字" + paragraph.substr(at);
        int landed = 0;
        const std::size_t laidOutHere = ParagraphsLayout::charactersLaidOutOnThisThread();
        layout.setTextBeside(typed, [&] { ++landed; });
        EXPECT_LT(
            ParagraphsLayout::charactersLaidOutOnThisThread() - laidOutHere, 4 * ParagraphsLayout::kPieceCharacters);
        EXPECT_TRUE(layout.pending());
        EXPECT_TRUE(layout.text() == typed);
        // The lines near the key as one layout has them.
        const auto whole = atOnce(typed);
        for (std::size_t i = c.at > 200 ? c.at - 200 : 0; i < c.at + 200; i += 7)
            EXPECT_TRUE(layout.caretRect(i) == whole->caretRect(i)) << "caret " << i;

        // Another key before the rest lands.
        const std::string twice = typed.substr(0, at) + "又" + typed.substr(at);
        layout.setTextBeside(twice, [&] { ++landed; });
        EXPECT_TRUE(layout.pending());
        EXPECT_TRUE(layout.text() == typed);
        clock.advance(0);
        EXPECT_FALSE(layout.pending());
        EXPECT_GE(landed, 1);
        const auto wholeTwice = atOnce(twice);
        ASSERT_EQ(layout.size(), wholeTwice->size());
        EXPECT_EQ(layout.lineCount(), wholeTwice->lineCount());
        const std::size_t length = utf8::length(twice);
        for (std::size_t i = 0; i <= length; i += 997)
            EXPECT_TRUE(layout.caretRect(i) == wholeTwice->caretRect(i)) << "caret " << i;
    }
}

// A long text drawn where only a band of it can show (a tall text view inside a page) draws in that
// band what it draws there when drawn whole, and nothing outside it.
TEST(Text, ALongTextDrawnThroughABandShowsThereWhatItShowsWhole)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "第" + std::to_string(i) + "行，一句 long enough to wrap 的话\n";
    TextLayout::Options options;
    options.width = 200;
    TextLayout layout(shownAsIs(text), Font::systemFont(15), options);
    const Size size { 220, layout.size().height + 10 };
    const Rect band { 0, 301.5, 220, 47 };
    auto draw = [&](bool clipped) {
        return Image::render(size, 2, [&](GraphicsContext& context) {
            if (clipped)
                context.clipToRect(band);
            context.setFillColor(Color::black());
            context.drawText(layout, { 5, 5 });
        });
    };
    Image whole = draw(false), throughBand = draw(true);
    int differing = 0, outside = 0;
    for (int y = 0; y < whole.pixelHeight(); ++y)
        for (int x = 0; x < whole.pixelWidth(); ++x) {
            bool inBand = y >= band.y() * 2 && y < band.maxY() * 2;
            if (inBand)
                differing += !(whole.pixel(x, y) == throughBand.pixel(x, y));
            else
                outside += throughBand.pixel(x, y).a > 0;
        }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(outside, 0);
}
