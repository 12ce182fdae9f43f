#include "platform/net/TextDecoding.h"

#include <gtest/gtest.h>

namespace qk {
namespace {

TEST(TextDecodingTest, DecodesUTF8ElseTheDeclaredCharsetElseGB18030)
{
    struct Case {
        std::string bytes;
        std::string charset;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        { "3.2.1|||新版本", "", "3.2.1|||新版本" },
        { "\xEF\xBB\xBF"
          "农历",
            "", "农历" },
        { "\xC5\xA9\xC0\xFA", "", "农历" },
        { "\xC5\xA9\xC0\xFA", "utf-8", "农历" },
        { "\xB9\x41\xBE\xE4", "big5", "農曆" },
        { "\xB9\x41\xBE\xE4", "no-such-charset", "笰句" },
        { "\x81\x30\x81\x30", "", "\xC2\x80" },
        { "\xFF\xFF", "", std::nullopt },
        { "", "", "" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.bytes + " / " + c.charset);
        EXPECT_EQ(decodeText(c.bytes, c.charset), c.text);
    }
}

TEST(TextDecodingTest, CharsetOfContentType)
{
    const std::pair<std::string, std::string> cases[] = {
        { "text/plain; charset=GBK", "gbk" },
        { "text/html;charset=\"utf-8\"; q=1", "utf-8" },
        { "text/plain", "" },
    };
    for (auto& [type, charset] : cases)
        EXPECT_EQ(charsetOfContentType(type), charset) << type;
}

} // namespace
} // namespace qk
