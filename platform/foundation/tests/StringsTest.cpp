#include "platform/foundation/Strings.h"
#include "platform/foundation/Md5.h"

#include <gtest/gtest.h>

using namespace qk;

namespace {

// 农 (3 bytes), 2 (1), 🐉 (4), 龙 (3), é as e + combining accent (1 + 2): counted in code points.
const std::string mixed = "农2🐉龙e\u0301";

} // namespace

TEST(Utf8, CountsCodePointsNotBytes)
{
    struct Case {
        std::string text;
        std::size_t length;
    };
    const Case cases[] = {
        { "", 0 }, { "abc", 3 }, { "二〇二四年", 5 }, { mixed, 6 },
        { "👨‍👩‍👧", 5 }, // a joined emoji family is five code points
        { "\xFF\xFE", 2 }, // malformed bytes count one each
        { "a\xE4\xB8", 3 }, // a truncated sequence at the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8::length(c.text), c.length) << c.text;
}

TEST(Utf8, SubstringAndCharacterAtCutAtCodePoints)
{
    struct Case {
        std::size_t start;
        std::size_t count;
        std::string expected;
    };
    const Case cases[] = {
        { 0, 1, "农" },
        { 1, 2, "2🐉" },
        { 2, 1, "🐉" },
        { 3, std::string::npos, "龙e\u0301" },
        { 4, 100, "e\u0301" },
        { 6, 1, "" },
        { 99, 1, "" },
        { 2, 0, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf8::substring(mixed, c.start, c.count), c.expected) << c.start << "+" << c.count;

    std::vector<std::string> expected { "农", "2", "🐉", "龙", "e", "\u0301" };
    EXPECT_EQ(utf8::characters(mixed), expected);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(utf8::characterAt(mixed, i), expected[i]) << i;
    EXPECT_EQ(utf8::characterAt(mixed, expected.size()), "");
}

TEST(Utf8, MalformedBytesSurviveCuttingAndAreFlagged)
{
    const std::string odd = "甲\xFF乙\xE4\xB8";
    EXPECT_FALSE(utf8::isValid(odd));
    EXPECT_TRUE(utf8::isValid(mixed));
    EXPECT_FALSE(utf8::isValid("\xED\xA0\x80")); // an encoded surrogate
    EXPECT_FALSE(utf8::isValid("\xC0\xAF")); // an overlong slash
    std::string rejoined;
    for (const std::string& c : utf8::characters(odd))
        rejoined += c;
    EXPECT_EQ(rejoined, odd);
    EXPECT_EQ(utf8::decode(odd), U"甲\uFFFD乙\uFFFD\uFFFD");
}

// Pasted bytes become text a layout and a database take: each bad byte one U+FFFD, no NULs.
TEST(Utf8, BytesFromOutsideAreTakenAsText)
{
    using namespace std::string_literals;
    const std::pair<std::string, std::string> cases[] = {
        { "农历 初八", "农历 初八" },
        { "甲\xFF乙", "甲\uFFFD乙" },
        { "a\0b\0"s, "ab" },
        { "\xE4\xB8", "\uFFFD\uFFFD" }, // cut off at the end
        { "\xED\xA0\x80!", "\uFFFD\uFFFD\uFFFD!" }, // an encoded surrogate
        { "\xC0\xAF", "\uFFFD\uFFFD" }, // an overlong slash
        { "🐲\xF0\x9F", "🐲\uFFFD\uFFFD" },
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(utf8::asText(bytes), text);
        EXPECT_TRUE(utf8::isValid(utf8::asText(bytes)));
    }
}

TEST(Utf8, DecodeAndEncodeRoundTrip)
{
    const std::u32string text = U"農曆🐲\u0000\U0010FFFF";
    EXPECT_EQ(utf8::decode(utf8::encode(text)), text);
    EXPECT_EQ(utf8::encode(U"\xD800"), "\uFFFD");
}

TEST(Strings, SplitJoinReplaceTrim)
{
    EXPECT_EQ(split("2024-05-23", "-"), (std::vector<std::string> { "2024", "05", "23" }));
    EXPECT_EQ(split("甲,,乙,", ","), (std::vector<std::string> { "甲", "", "乙", "" }));
    EXPECT_EQ(split("", ","), (std::vector<std::string> { "" }));
    EXPECT_EQ(split("一|二", ""), (std::vector<std::string> { "一|二" }));
    EXPECT_EQ(split("年月年", "年"), (std::vector<std::string> { "", "月", "" }));
    EXPECT_EQ(join({ "a", "b", "c" }, "、"), "a、b、c");
    EXPECT_EQ(join({}, ","), "");
    EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa"); // replacement text is not searched again
    EXPECT_EQ(replaceAll("宜:嫁娶 宜:出行", "宜:", ""), "嫁娶 出行");
    EXPECT_EQ(trim(" \t\n\u3000初一\u3000 \n"), "初一");
    EXPECT_EQ(trim(" \n "), "");
    EXPECT_TRUE(hasPrefix("农历初一", "农历"));
    EXPECT_FALSE(hasSuffix("初一", "农历初一"));
}

TEST(Strings, NumbersReadLikeThePlatformScanner)
{
    struct Case {
        std::string text;
        long long integer;
        double real;
    };
    const Case cases[] = {
        { "12", 12, 12 }, { "  -7x", -7, -7 }, { "+3.75", 3, 3.75 }, { "0012", 12, 12 }, { "abc", 0, 0 }, { "", 0, 0 },
        { "-", 0, 0 }, { "1e3", 1, 1000 }, { ".5", 0, 0.5 }, { "99999999999999999999", LLONG_MAX, 1e20 },
        { "-99999999999999999999", LLONG_MIN, -1e20 },
        { "２", 0, 0 }, // full-width digits are not digits to the scanner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intValue(c.text), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(doubleValue(c.text), c.real) << c.text;
    }
}

TEST(Md5, KnownDigests)
{
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(md5Hex("中文"), "a7bac2239fcdcb3a067903d8077c4a07");
    EXPECT_EQ(md5Hex(std::string("\0\1", 2)).size(), 32u);
}

TEST(Strings, EscapeForURLKeepsDelimitersAndEscapesTheRest)
{
    struct Case {
        std::string_view text, escaped;
    } cases[] = {
        { "mailto:a@b.cn?cc=a@b.cn&subject=x", "mailto:a@b.cn?cc=a@b.cn&subject=x" },
        { "New Message!", "New%20Message!" },
        { "Date:2026/05/23", "Date:2026/05/23" },
        { "50% \"q\" <a>", "50%25%20%22q%22%20%3Ca%3E" },
        { "万", "%E4%B8%87" },
        { "a\nb", "a%0Ab" },
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(qk::escapeForURL(text), escaped) << text;
}
