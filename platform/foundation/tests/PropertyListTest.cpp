#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyListReader.h"
#include "platform/foundation/Sandbox.h"
#include "testing/HostileFiles.h"
#include "testing/SandboxGuard.h"
#include "testing/SandboxTest.h"

#include <filesystem>
#include <functional>

using namespace qk;

namespace {

Plist::Date dateAt(double secondsSince1970)
{
    return Plist::Date(std::chrono::duration<double>(secondsSince1970));
}

// One of every value type, nested, with Chinese keys and texts.
Plist sample()
{
    Plist root = Plist::dictionary();
    root.set("节日", "春节");
    root.set("年份", 2024);
    root.set("负数", -17);
    root.set("大数", std::int64_t(1) << 40);
    root.set("比例", 0.30000000000000004);
    root.set("是否", true);
    root.set("否", false);
    root.set("日期", dateAt(1716422400)); // whole seconds survive both formats
    root.set("数据", Plist::Data { 0, 1, 0xFE, 0xFF });
    root.set("空文本", "");
    Plist list = Plist::array({ "甲子", 1, Plist::dictionary(), Plist::array() });
    Plist inner = Plist::dictionary();
    inner.set("宜", Plist::array({ "嫁娶", "出行" }));
    list.append(inner);
    root.set("列表", list);
    return root;
}

} // namespace

using PropertyListTest = SandboxTest;

TEST_F(PropertyListTest, RoundTripsEveryTypeThroughBothFormats)
{
    const Plist original = sample();
    for (auto format : { Plist::Format::Xml, Plist::Format::Binary }) {
        for (auto atomically : { Plist::Atomically::No, Plist::Atomically::Yes }) {
            std::string path = files::join(Sandbox::documents(), "样本.plist");
            ASSERT_TRUE(original.writeFile(path, atomically, format));
            Plist back = Plist::readFile(path);
            EXPECT_EQ(back, original) << back.serialize();
            // Key order is kept, and types are not blurred (1 stays an integer, 0.3 a real).
            EXPECT_EQ(back.keys(), original.keys());
            EXPECT_EQ(back.get("年份").type(), Plist::Type::Integer);
            EXPECT_EQ(back.get("比例").type(), Plist::Type::Real);
            EXPECT_EQ(back.get("列表").at(4).get("宜").at(1).string(), "出行");
        }
    }
    EXPECT_TRUE(sandbox.logLines().empty());
}

TEST_F(PropertyListTest, BinaryKeepsFractionsOfASecond)
{
    Plist date(dateAt(1716422400.25));
    Plist back = Plist::parse(date.serialize(Plist::Format::Binary));
    EXPECT_NEAR(back.date().time_since_epoch().count(), 1716422400.25, 1e-6);
}

TEST_F(PropertyListTest, ReadsATopLevelArrayWrittenByHand)
{
    Plist list = Plist::parse(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array><string>正月</string><integer>-3</integer><real>1.5</real><true/>
<date>2001-01-01T00:00:00Z</date><data>AAH+</data></array></plist>)");
    ASSERT_EQ(list.type(), Plist::Type::Array);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list.at(0).string(), "正月");
    EXPECT_EQ(list.at(1).integer(), -3);
    EXPECT_EQ(list.at(2).real(), 1.5);
    EXPECT_TRUE(list.at(3).boolean());
    EXPECT_EQ(list.at(4).date(), dateAt(978307200));
    EXPECT_EQ(list.at(5).data(), (Plist::Data { 0, 1, 0xFE }));
}

TEST_F(PropertyListTest, MalformedOrMissingFileGivesNullAndOneLogLine)
{
    struct Case {
        std::string name;
        std::string bytes; // empty name of file: the file is missing
    };
    const Case cases[] = {
        { "empty.plist", "" },
        { "text.plist", "这不是属性列表" },
        { "cut.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a" },
        { "bin.plist", std::string("bplist00\xD1\x01\x02", 11) },
        { "", "" },
    };
    for (const Case& c : cases) {
        std::string path = files::join(Sandbox::documents(), c.name.empty() ? "没有.plist" : c.name);
        if (!c.name.empty())
            files::write(path, c.bytes);
        std::size_t before = sandbox.logLines().size();
        EXPECT_TRUE(Plist::readFile(path).isNull()) << path;
        EXPECT_EQ(sandbox.logLines().size(), before + 1) << path;
    }
    std::size_t before = sandbox.logLines().size();
    EXPECT_TRUE(Plist::parse("garbage").isNull());
    EXPECT_EQ(sandbox.logLines().size(), before + 1);

    // A file not written yet is the ordinary state of most lists: logged, but no warning on the
    // terminal, which shows only what a person should look at.
    setTerminalLog(TerminalLog::WarningsAndErrors);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Plist::readFile(files::join(Sandbox::documents(), "还没有.plist")).isNull());
    // One that is there and cannot be read still is.
    std::string unreadable = files::join(Sandbox::documents(), "目录.plist");
    std::filesystem::create_directory(unreadable);
    EXPECT_TRUE(Plist::readFile(unreadable).isNull());
    std::string terminal = ::testing::internal::GetCapturedStderr();
    setTerminalLog(TerminalLog::Everything);
    EXPECT_EQ(terminal.find("还没有.plist"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("目录.plist"), std::string::npos) << terminal;
}

TEST_F(PropertyListTest, WritingWhatCannotBeReadBackFailsAndLeavesTheFile)
{
    std::string path = files::join(Sandbox::documents(), "keep.plist");
    ASSERT_TRUE(Plist(1).writeFile(path, Plist::Atomically::Yes));
    struct Case {
        std::string name;
        Plist value;
    };
    const Case cases[] = {
        { "nil", Plist() },
        { "date far outside the format", Plist(dateAt(-1e10)) },
        { "such a date inside a list", Plist::array({ "a", Plist(dateAt(1e12)) }) },
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(c.value.writeFile(path, Plist::Atomically::Yes)) << c.name;
        EXPECT_EQ(Plist::readFile(path), Plist(1)) << c.name;
    }
}

TEST_F(PropertyListTest, CollectionsAreSharedUntilDeepCopied)
{
    Plist root = Plist::dictionary();
    Plist list = Plist::array();
    root.set("list", list);
    list.append("一");
    EXPECT_EQ(root.get("list").size(), 1u); // the mutable list is shared, as in the platform

    Plist copy = root.deepCopy();
    list.append("二");
    EXPECT_EQ(copy.get("list").size(), 1u);
    EXPECT_EQ(root.get("list").size(), 2u);
    EXPECT_FALSE(copy == root);
}

TEST_F(PropertyListTest, DictionaryKeepsPlacesAndArrayIgnoresBadIndexes)
{
    Plist dictionary = Plist::dictionary();
    for (const char* key : { "c", "a", "b" })
        dictionary.set(key, key);
    dictionary.set("a", 1); // keeps its place
    dictionary.remove("c");
    dictionary.set("c", 2); // goes to the end
    dictionary.set("b", Plist()); // setting nil removes
    EXPECT_EQ(dictionary.keys(), (std::vector<std::string> { "a", "c" }));
    EXPECT_EQ(dictionary.get("a").integer(), 1);
    EXPECT_EQ(dictionary.get("c").integer(), 2);
    EXPECT_TRUE(dictionary.get("b").isNull());

    Plist array = Plist::array({ "x", "y" });
    array.insert(5, "ignored");
    array.removeAt(2);
    array.replaceAt(2, "ignored");
    array.insert(0, "w");
    array.replaceAt(2, "z");
    EXPECT_EQ(array, Plist::array({ "w", "x", "z" }));
    EXPECT_TRUE(array.at(3).isNull());
    EXPECT_TRUE(Plist("text").get("key").isNull());
}

TEST(PlistScalars, ReadAcrossTypesLikeThePlatform)
{
    struct Case {
        Plist value;
        std::string text;
        std::int64_t integer;
        double real;
        bool boolean;
    };
    const Case cases[] = {
        { Plist("12"), "12", 12, 12, true },
        { Plist(" 0"), " 0", 0, 0, false },
        { Plist("yes"), "yes", 0, 0, true },
        { Plist("NO"), "NO", 0, 0, false },
        { Plist("-3.5元"), "-3.5元", -3, -3.5, true },
        { Plist(3), "3", 3, 3, true },
        { Plist(0), "0", 0, 0, false },
        { Plist(2.5), "2.5", 2, 2.5, true },
        { Plist(-0.1), "-0.1", 0, -0.1, true },
        { Plist(4.0), "4", 4, 4, true },
        { Plist(true), "1", 1, 1, true },
        { Plist(), "", 0, 0, false },
        { Plist::array({ 1 }), "", 0, 0, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.string(), c.text) << c.text;
        EXPECT_EQ(c.value.integer(), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(c.value.real(), c.real) << c.text;
        EXPECT_EQ(c.value.boolean(), c.boolean) << c.text;
    }
    EXPECT_EQ(Plist(std::size_t(7)).type(), Plist::Type::Integer);
    EXPECT_EQ(Plist(7L).integer(), 7);
}

TEST_F(PropertyListTest, HostileFilesAreRefusedWithoutCrashing)
{
    using namespace HostileFiles;
    std::string bytes16 = std::string("\xA1", 1) + std::string("\x00\x00\x00\x00", 4); // array holding itself
    // Arrays of two references to the next: 40 levels would spell out 2^40 values.
    std::vector<std::string> doubling;
    for (int i = 0; i < 40; ++i)
        doubling.push_back(std::string("\xA2", 1) + char(i + 1) + char(i + 1));
    doubling.push_back(std::string("\x09", 1));
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        { "200,000 nested XML arrays", nestedXmlPlist(200000) },
        { "200,000 nested binary arrays", nestedBinaryPlist(200000) },
        { "a NUL inside a binary key", binaryPlistWithNulKey() },
        // Read whole, the text went back to the file cut at the NUL with the next write.
        { "a NUL inside a binary text",
            binaryPlist({ std::string("\xD1\x01\x02", 3), std::string("\x51k", 2),
                            std::string("\x5C"
                                        "before\0after",
                                13) },
                0, 1) },
        { "a NUL inside a binary UTF-16 text",
            binaryPlist({ std::string("\xA1\x01", 2),
                            std::string("\x63\x00"
                                        "a\x00\x00\x00"
                                        "b",
                                7) },
                0, 1) },
        { "an array that holds itself", binaryPlist({ bytes16 }, 0, 4) },
        { "shared arrays doubling 40 times", binaryPlist(doubling, 0, 1) },
        { "a reference past the objects", binaryPlist({ std::string("\xA1\x07", 2) }, 0, 1) },
        { "a string longer than the file",
            binaryPlist({ std::string("\x5F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10) }, 0, 1) },
        { "a key that is a number", binaryPlist({ std::string("\xD1\x01\x01", 3), std::string("\x10\x01", 2) }, 0, 1) },
        // XML damaged inside a text: the library read it as far as the damage (or past it).
        { "zeros over the middle of XML",
            std::string("<plist><dict><key>a</key><string>\xE7\x94\xB2") + std::string(40, '\0')
                + "</string><key>b</key><integer>1</integer></dict></plist>" },
    };
    for (const Case& c : cases) {
        std::size_t before = sandbox.logLines().size();
        EXPECT_TRUE(Plist::parse(c.bytes).isNull()) << c.name;
        EXPECT_EQ(sandbox.logLines().size(), before + 1) << c.name;
    }
}

TEST_F(PropertyListTest, NestingUpToTheLimitStillReads)
{
    using namespace HostileFiles;
    for (std::size_t levels : { std::size_t(1), std::size_t(100), PropertyListReader::kMaxDepth - 1 }) {
        for (const std::string& bytes : { nestedXmlPlist(levels), nestedBinaryPlist(levels) }) {
            Plist value = Plist::parse(bytes);
            std::size_t depth = 0;
            while (value.type() == Plist::Type::Array) {
                value = value.at(0);
                ++depth;
            }
            EXPECT_EQ(depth, levels);
            EXPECT_EQ(value.string(), "x");
        }
    }
    // Comments, CDATA and empty collections do not count towards the depth.
    EXPECT_EQ(PropertyListReader::xmlNestingDepth(
                  "<plist><!-- <array> --><array/><![CDATA[<dict>]]><dict></dict></plist>", 10),
        1u);
}

TEST_F(PropertyListTest, BinaryStringsAndNumbersReadAsWritten)
{
    using namespace HostileFiles;
    // UTF-16 with a surrogate pair and a lone surrogate; a 16-byte integer; a 4-byte real.
    std::string utf16 = std::string("\x64\x4E\x2D\xD8\x3D\xDE\x00\xD8\x00", 9);
    std::string wide
        = std::string("\x14", 1) + std::string(8, '\0') + std::string("\x00\x00\x00\x00\x00\x00\x00\x2A", 8);
    std::string single = std::string("\x22\x3F\xC0\x00\x00", 5);
    Plist list = Plist::parse(binaryPlist({ std::string("\xA3\x01\x02\x03", 4), utf16, wide, single }, 0, 1));
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list.at(0).string(), "中😀\xEF\xBF\xBD");
    EXPECT_EQ(list.at(1).integer(), 42);
    EXPECT_EQ(list.at(2).real(), 1.5);
}

// A state file blown up to tens of megabytes is set aside unread, like a damaged one; the size of
// the file alone decides, so this stays quick.
TEST_F(PropertyListTest, AStateFilePastTheSizeLimitIsKeptAsideUnread)
{
    std::string path = files::join(Sandbox::preferences(), "big.plist");
    ASSERT_TRUE(Plist::dictionary().writeFile(path, Plist::Atomically::Yes));
    std::filesystem::resize_file(path, Plist::kMaxFileBytes + 1);
    EXPECT_TRUE(Plist::readFile(path).isNull());
    EXPECT_TRUE(Plist::readStateFile(path, Plist::Type::Dictionary).isNull());
    EXPECT_FALSE(files::exists(path));
    EXPECT_EQ(keptAside(path).size(), 1u);
}

// Whatever stands where a state file belongs is moved aside whole, a folder too, so that the next
// write finds the name free and nothing is read from it: a FIFO would freeze the reader and a link
// to /dev/zero fill its memory. Once aside, it is not met, nor warned about, again.
TEST_F(PropertyListTest, WhatStandsInAStateFilesPlaceGoesAsideOnce)
{
    int n = 0;
    for (HostileFiles::NotAFile kind : HostileFiles::kNotAFile) {
        SCOPED_TRACE(HostileFiles::describe(kind));
        std::string path = files::join(Sandbox::preferences(), "state" + std::to_string(++n) + ".plist");
        ASSERT_TRUE(HostileFiles::putInPlaceOfAFile(path, kind));
        EXPECT_TRUE(Plist::readStateFile(path, Plist::Type::Dictionary).isNull());
        EXPECT_EQ(keptAside(path).size(), 1u);
        std::size_t lines = sandbox.logLines().size();
        EXPECT_TRUE(Plist::readStateFile(path, Plist::Type::Dictionary).isNull());
        EXPECT_EQ(sandbox.logLines().size(), lines);
        ASSERT_TRUE(Plist::dictionary().writeFile(path, Plist::Atomically::Yes));
        EXPECT_EQ(Plist::readStateFile(path, Plist::Type::Dictionary), Plist::dictionary());
    }
}

// A copy of what a server said is not the user's: one that cannot be read, is damaged or is of
// the wrong shape is dropped, leaving nothing beside the user's files in Documents (which the
// backup archives). Only a folder in its place goes aside, for someone may have put things in it.
TEST_F(PropertyListTest, ACacheCopyThatCannotBeReadIsDropped)
{
    using HostileFiles::NotAFile;
    struct Case {
        const char* what;
        std::function<bool(const std::string&)> put;
        bool keptAside;
    };
    auto notAFile = [](NotAFile kind) {
        return [kind](const std::string& path) { return HostileFiles::putInPlaceOfAFile(path, kind); };
    };
    const Case cases[] = {
        { "cut short",
            [](const std::string& path) { return files::write(path, "<?xml version=\"1.0\"?><plist><dict><key>a"); },
            false },
        { "an array",
            [](const std::string& path) { return Plist::array({ "1" }).writeFile(path, Plist::Atomically::Yes); },
            false },
        { "a FIFO", notAFile(NotAFile::Fifo), false },
        { "a link to /dev/zero", notAFile(NotAFile::LinkToZeroes), false },
        { "a folder", notAFile(NotAFile::Folder), true },
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = files::join(Sandbox::documents(), "Cache" + std::to_string(++n) + ".plist");
        ASSERT_TRUE(c.put(path));
        EXPECT_TRUE(Plist::readCacheFile(path, Plist::Type::Dictionary).isNull());
        std::error_code error;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path, error)));
        EXPECT_EQ(keptAside(path).size(), c.keptAside ? 1u : 0u);
        std::size_t lines = sandbox.logLines().size();
        EXPECT_TRUE(Plist::readCacheFile(path, Plist::Type::Dictionary).isNull());
        EXPECT_EQ(sandbox.logLines().size(), lines);
        ASSERT_TRUE(Plist::dictionary().writeFile(path, Plist::Atomically::AsCache));
        EXPECT_EQ(Plist::readCacheFile(path, Plist::Type::Dictionary), Plist::dictionary());
    }
}
