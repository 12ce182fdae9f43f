#include "platform/ui/XmlDocument.h"
#include "platform/foundation/Sandbox.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace qk;

std::string fixture(const std::string& name)
{
    const char* source = std::getenv("QK_SOURCE_DIR");
    auto text = files::read(std::string(source ? source : ".") + "/platform/ui/tests/fixtures/" + name);
    EXPECT_TRUE(text) << name;
    return text.value_or("");
}

TEST(XmlDocument, FeedItemsReadByXPathWithMissingFieldsEmpty)
{
    auto document = XmlDocument::parse(fixture("warnings.rss"));
    ASSERT_TRUE(document) << document.error().message;
    EXPECT_EQ(document->root().name(), "rss");
    EXPECT_EQ(document->root().attribute("version"), "2.0");
    EXPECT_EQ(document->text("/rss/channel/title"), "预警信息（测试样例）");
    EXPECT_EQ(document->text("count(//item)"), "3");

    auto items = document->nodes("/rss/channel/item");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    struct Expected {
        const char* title;
        const char* description;
        const char* creator;
        const char* level;
    };
    const Expected expected[] = {
        { "北京市气象台发布暴雨蓝色预警", "预计<b>今天夜间</b>将出现暴雨。", "北京市气象台", "蓝色" },
        { "上海市中心气象台发布高温黄色预警", "", "", "黄色" },
        { "Fog & haze notice", "Visibility under 500 m <tonight>.", "", "" },
    };
    for (size_t i = 0; i < items->size(); ++i) {
        const XmlNode& item = (*items)[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(document->text("title", item), expected[i].title);
        EXPECT_EQ(document->text("description", item), expected[i].description);
        EXPECT_EQ(document->text("dc:creator", item), expected[i].creator);
        EXPECT_EQ(document->text("category[@domain='level']", item), expected[i].level);
        EXPECT_EQ(item.child("title").text(), expected[i].title);
    }

    auto point = document->nodes("//geo:point");
    ASSERT_TRUE(point);
    ASSERT_EQ(point->size(), 1u);
    EXPECT_EQ((*point)[0].localName(), "point");
    EXPECT_EQ((*point)[0].name(), "geo:point");
    EXPECT_EQ((*point)[0].namespaceURI(), "http://www.w3.org/2003/01/geo/wgs84_pos#");
    EXPECT_EQ((*point)[0].attribute("lat"), "39.90");
    EXPECT_FALSE((*point)[0].attribute("alt"));
    EXPECT_EQ(document->text("//item[1]/geo:point/@lon"), "116.40");
    EXPECT_TRUE(document->nodes("//no-such-thing")->empty());
}

TEST(XmlDocument, ADefaultNamespaceIsQueriedThroughAPrefixOfOnesOwn)
{
    auto document = XmlDocument::parse(R"(<feed xmlns="http://www.w3.org/2005/Atom" xmlns:x="urn:x">
        <entry x:id="7"><title>晴</title></entry></feed>)");
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->nodes("//entry")->empty()); // unprefixed names are in no namespace
    document->registerNamespace("a", "http://www.w3.org/2005/Atom");
    EXPECT_EQ(document->text("/a:feed/a:entry/a:title"), "晴");
    auto entry = document->nodes("//a:entry");
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->size(), 1u);
    EXPECT_EQ((*entry)[0].attribute("x:id"), "7");
    EXPECT_FALSE((*entry)[0].attribute("y:id"));
}

TEST(XmlDocument, WhatIsNotWellFormedIsAnErrorValue)
{
    std::string feed = fixture("warnings.rss");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        { "truncated feed", feed.substr(0, feed.size() / 2) },
        { "empty", "" },
        { "text only", "weather" },
        { "unclosed", "<rss><channel>" },
        { "mismatched", "<a><b></a></b>" },
        { "two roots", "<a/><b/>" },
        { "external entity", "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><a>&e;</a>" },
        { "angles", std::string(300, '<') },
    };
    for (const auto& c : cases) {
        auto document = XmlDocument::parse(c.text);
        if (std::string(c.name) == "external entity" && document) {
            // Well formed, but the entity must not have been fetched.
            EXPECT_EQ(document->root().text().find("root:"), std::string::npos);
            continue;
        }
        EXPECT_FALSE(document) << c.name;
        if (!document) {
            EXPECT_FALSE(document.error().message.empty()) << c.name;
        }
    }

    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<d>";
    EXPECT_FALSE(XmlDocument::parse(deep));

    auto document = XmlDocument::parse("<a/>");
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->nodes("//["));
    EXPECT_EQ(document->text("//["), "");
}

// Damaged copies of the feed: every one either parses (and its queries run) or is an error
// value. Under the sanitizers this catches reads past the end and use of freed nodes.
TEST(XmlDocument, MutatedFeedsNeverCrash)
{
    const std::string feed = fixture("warnings.rss");
    std::mt19937 random(20200523);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
    const std::string tokens[] = { "<", ">", "&", "]]>", "<![CDATA[", "\"", "</item>", "<item>", "&amp;", "\xe4\xb8",
        "\0", "xmlns:dc=\"\"", "<!--", "&#x110000;" };
    int parsed = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::string text = feed;
        int edits = 1 + int(pick(6));
        for (int e = 0; e < edits && !text.empty(); ++e) {
            std::size_t at = pick(text.size());
            switch (pick(5)) {
            case 0:
                text[at] = char(pick(256));
                break;
            case 1:
                text.erase(at, 1 + pick(20));
                break;
            case 2:
                text.insert(at, tokens[pick(std::size(tokens))]);
                break;
            case 3:
                text.resize(at);
                break;
            default:
                text.insert(at, text.substr(pick(text.size()), pick(60)));
                break;
            }
        }
        auto document = XmlDocument::parse(text);
        if (!document) {
            ++refused;
            EXPECT_FALSE(document.error().message.empty());
            continue;
        }
        ++parsed;
        auto items = document->nodes("/rss/channel/item");
        if (items)
            for (const auto& item : *items) {
                (void)document->text("title", item);
                (void)document->text("dc:creator", item);
                (void)item.attribute("lat");
                (void)item.children();
            }
    }
    // Both kinds happened, so the test exercised the reader and not only its refusals.
    EXPECT_GT(parsed, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
