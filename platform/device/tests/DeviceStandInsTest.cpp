#include "platform/device/Camera.h"
#include "platform/device/Outbox.h"
#include "platform/device/PeopleIndex.h"
#include "platform/device/SpeechRecognizer.h"
#include "platform/foundation/Sandbox.h"
#include "testing/SandboxTest.h"
#include "testing/VirtualClock.h"
#include "testing/device/DeviceFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace qk;

Person person(std::string last, std::string first, std::string phone = {})
{
    Person p;
    p.lastName = std::move(last);
    p.firstName = std::move(first);
    if (!phone.empty())
        p.phoneNumbers.push_back({ PhoneLabel::Mobile, std::move(phone) });
    return p;
}

std::vector<std::string> names(const std::vector<PeopleSection>& sections)
{
    std::vector<std::string> out;
    for (const auto& s : sections) {
        out.push_back("[" + s.title + "]");
        for (const auto& p : s.people)
            out.push_back(p.compositeName().str());
    }
    return out;
}

TEST(PeopleIndex, SectionsByTheLastNamesLetterWithHanNamesByPinyin)
{
    PeopleIndex index({ person("张", "三", "138-0013-8000"), person("Smith", "John"), person("李", "四"),
        person("赵", "六"), person("", "", "10086"), person("Adams", "Amy"), person("章", "子"), person("", "小明") });
    EXPECT_EQ(names(index.sections()),
        (std::vector<std::string> { "[A]", "Amy Adams", "[L]", "李四", "[S]", "John Smith", "[X]", "小明", "[Z]",
            "张三", "章子", "赵六", "[#]", "" }));

    struct Case {
        const char* query;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "张", { "[Z]", "张三" } },
        { "zhang", { "[Z]", "张三", "章子" } },
        { "ZhangSan", { "[Z]", "张三" } },
        { "smi", { "[S]", "John Smith" } },
        { "13800138", { "[Z]", "张三" } },
        { "nobody", {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(index.matching(c.query)), c.expected) << c.query;
}

// A name files under its surname's reading where that differs from its characters' (曾国藩 under
// Z, not C), double surnames too, in either script; a given name, or a surname that is no such
// exception, keeps the reading of its characters.
TEST(PeopleIndex, FilesANameByItsSurnamesReading)
{
    struct Case {
        Person person;
        const char* title;
        const char* key; // of the name that heads the listing
    };
    const Case cases[] = {
        { person("曾", "国藩"), "Z", "zeng" },
        { person("单", "田芳"), "S", "shan" },
        { person("解", "缙"), "X", "xie" },
        { person("区", "家麟"), "O", "ou" },
        { person("區", "家麟"), "O", "ou" },
        { person("仇", "英"), "Q", "qiu" },
        { person("朴", "槿惠"), "P", "piao" },
        { person("查", "良镛"), "Z", "zha" },
        { person("盖", "聂"), "G", "ge" },
        { person("覃", "斌"), "Q", "qin" },
        { person("缪", "荃孙"), "M", "miao" },
        { person("翟", "志刚"), "Z", "zhai" },
        { person("尉迟", "恭"), "Y", "yu chi" },
        { person("尉遲", "恭"), "Y", "yu chi" },
        { person("万俟", "卨"), "M", "mo qi" },
        { person("单于", "平"), "C", "chan yu" },
        { person("澹台", "灭明"), "T", "tan tai" },
        { person("重", "耳"), "C", "chong" },
        // Written whole in one field, or only as the card's formatted name.
        { person("", "曾国藩"), "Z", "zeng guo fan" },
        { [] {
             Person p;
             p.formattedName = "单于平";
             return p;
         }(),
            "C", "" },
        // Surnames read as their characters are, and readings that belong to surnames only.
        { person("曹", "操"), "C", "cao" },
        { person("张", "三"), "Z", "zhang" },
        { person("欧阳", "修"), "O", "ou yang" },
        { person("王", "单"), "W", "wang" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.person.compositeName().str());
        EXPECT_EQ(PeopleIndex::sectionTitle(c.person), c.title);
        EXPECT_EQ(PeopleIndex::initialOf(c.person.compositeName().str()), c.title);
        const std::string& head = c.person.lastName.empty() ? c.person.firstName.str() : c.person.lastName.str();
        EXPECT_EQ(PeopleIndex::sortKey(head, NameStart::Surname), c.key);
    }
    EXPECT_EQ(PeopleIndex::sortKey("曾国藩", NameStart::Surname), "zeng guo fan");
    // The last name says where the surname ends; a name written whole begins with the longest one.
    EXPECT_EQ(PeopleIndex::sectionTitle(person("单", "于明")), "S");
    EXPECT_EQ(PeopleIndex::initialOf("单于明"), "C");
    EXPECT_EQ(PeopleIndex::sortKey("单单", NameStart::GivenName), "dan dan");
}

// Within a letter, by the surname's reading (曾 zeng before 查 zha before 翟 zhai before 张 zhang),
// and found by it.
TEST(PeopleIndex, OrdersAndSearchesBySurnamesReading)
{
    std::vector<Person> people { person("张", "三"), person("翟", "志刚"), person("曾", "国藩"), person("查", "良镛"),
        person("沈", "从文"), person("单", "田芳"), person("邵", "逸夫"), person("曹", "操") };
    PeopleIndex index(people);
    EXPECT_EQ(names(index.sections()),
        (std::vector<std::string> {
            "[C]", "曹操", "[S]", "单田芳", "邵逸夫", "沈从文", "[Z]", "曾国藩", "查良镛", "翟志刚", "张三" }));
    std::vector<std::string> sorted;
    for (const auto& p : PeopleIndex::sortedByName(people))
        sorted.push_back(p.compositeName().str());
    EXPECT_EQ(sorted,
        (std::vector<std::string> { "曹操", "单田芳", "邵逸夫", "沈从文", "曾国藩", "查良镛", "翟志刚", "张三" }));
    EXPECT_LT(PeopleIndex::compareByName(person("曾", "国藩"), person("张", "三")), 0);

    struct Case {
        const char* query;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "zeng", { "[Z]", "曾国藩" } },
        { "shantian", { "[S]", "单田芳" } },
        { "zha", { "[Z]", "查良镛", "翟志刚", "张三" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(index.matching(c.query)), c.expected) << c.query;
}

TEST(PeopleIndex, CompareByNameWorksForPeopleOnlyInMemory)
{
    struct Case {
        Person a, b;
        int sign;
    };
    const Case cases[] = {
        { person("李", "四"), person("张", "三"), -1 }, { person("张", "三"), person("张", "四"), -1 },
        { person("Zhang", "San"), person("张", "三"), 0 }, // same letters; the written names then differ
        { person("Smith", "John"), person("Smith", "John"), 0 },
        { person("", "Amy"), person("Brown", "Zed"), -1 }, // no last name: the first name stands in
    };
    for (const auto& c : cases) {
        int result = PeopleIndex::compareByName(c.a, c.b);
        int sign = result < 0 ? -1 : result > 0 ? 1 : 0;
        if (c.sign == 0 && c.a.compositeName() != c.b.compositeName())
            EXPECT_NE(sign, 0) << c.a.compositeName().str() << " " << c.b.compositeName().str();
        else
            EXPECT_EQ(sign, c.sign) << c.a.compositeName().str() << " " << c.b.compositeName().str();
        EXPECT_EQ(PeopleIndex::compareByName(c.b, c.a), -result);
    }
}

using OutboxMessages = SandboxTest;

TEST_F(OutboxMessages, MessagesAreWrittenWithTheirRecipientsAndSharesReportOnce)
{
    qk::testing::VirtualClockGuard clock;
    EXPECT_TRUE(Outbox::canSendText());
    EXPECT_TRUE(Outbox::sendMessage({ "13800138000", "10086" }, "端午安康"));
    EXPECT_TRUE(Outbox::sendMessage({ "10010" }, "第二条"));
    EXPECT_EQ(files::read(files::join(Outbox::folder(), "message-1.txt")), "To: 13800138000, 10086\n\n端午安康");
    EXPECT_EQ(files::read(files::join(Outbox::folder(), "message-2.txt")), "To: 10010\n\n第二条");

    std::vector<bool> reports;
    Outbox::share("分享", {}, [&](bool written) {
        // Reported after the record is there.
        EXPECT_TRUE(files::exists(files::join(Outbox::folder(), "share-1.txt")));
        reports.push_back(written);
    });
    EXPECT_TRUE(reports.empty());
    clock.advance(0.0);
    clock.advance(1.0);
    EXPECT_EQ(reports, std::vector<bool> { true });

    fixtures::writeDeviceFile("no-messages", "");
    EXPECT_FALSE(Outbox::canSendText());
}

using CameraTest = SandboxTest;

TEST_F(CameraTest, EachShotHandsOverTheNextPictureThenNothing)
{
    EXPECT_FALSE(Camera::takePicture());
    fixtures::writeDeviceFile("Camera/b.png", fixtures::pngPicture());
    fixtures::writeDeviceFile("Camera/a.jpg", fixtures::jpegPicture());
    fixtures::writeDeviceFile("Camera/notes.txt", "not a picture");
    auto first = Camera::takePicture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, "a.jpg");
    EXPECT_EQ(first->contents, fixtures::jpegPicture());
    auto second = Camera::takePicture();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, "b.png");
    EXPECT_FALSE(Camera::takePicture());
    EXPECT_TRUE(files::exists(files::join(Camera::folder(), "Taken/a.jpg")));
}

class DictationTest : public SandboxTest {
protected:
    void TearDown() override { SpeechRecognizer::setScript(std::nullopt); }

    std::shared_ptr<SpeechRecognizer> listen()
    {
        auto recognizer = SpeechRecognizer::create();
        recognizer->setCallbacks({
            .beganSpeech = [this] { heard.push_back("began"); },
            .endedSpeech = [this] { heard.push_back("ended"); },
            .result
            = [this](const std::string& text, bool isLast) { heard.push_back((isLast ? "last " : "result ") + text); },
            .error
            = [this](int code,
                  const std::string& message) { heard.push_back("error " + std::to_string(code) + " " + message); },
        });
        return recognizer;
    }

    qk::testing::VirtualClockGuard clock;
    std::vector<std::string> heard;
};

TEST_F(DictationTest, ResultsComeOnTheClockAsTheScriptSays)
{
    fixtures::writeDeviceFile("Dictation/script.txt", "# what the user says\n0.5 result 今天\n0.5 last 今天天气\n");
    auto recognizer = listen();
    recognizer->setParameter("language", "zh_cn");
    EXPECT_EQ(recognizer->parameter("language"), "zh_cn");
    ASSERT_TRUE(recognizer->startListening());
    EXPECT_FALSE(recognizer->startListening());
    clock.advance(0.6);
    EXPECT_EQ(heard, (std::vector<std::string> { "began", "result 今天" }));
    clock.advance(5);
    EXPECT_EQ(heard, (std::vector<std::string> { "began", "result 今天", "ended", "last 今天天气", "error 0 " }));
    EXPECT_FALSE(recognizer->isListening());
}

TEST_F(DictationTest, ATestsScriptErrorsAndCancelling)
{
    struct Case {
        const char* name;
        std::optional<std::vector<RecognitionStep>> script;
        double cancelAfter; // negative: never
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        { "silence", std::nullopt, -1, { "began", "ended", "error 1 no speech heard" } },
        { "network", SpeechRecognizer::parseScript("0.2 result 明天\n0.3 error 20001 网络不通"), -1,
            { "began", "result 明天", "ended", "error 20001 网络不通" } },
        { "cancelled",
            std::vector<RecognitionStep> { { 0.2, RecognitionStep::Kind::Result, "后天" },
                { 1.0, RecognitionStep::Kind::Result, "后天下雨", true } },
            0.5, { "began", "result 后天" } },
    };
    for (const auto& c : cases) {
        heard.clear();
        SpeechRecognizer::setScript(c.script);
        auto recognizer = listen();
        recognizer->startListening();
        if (c.cancelAfter >= 0) {
            clock.advance(c.cancelAfter);
            recognizer->cancel();
        }
        clock.advance(10);
        EXPECT_EQ(heard, c.expected) << c.name;
        EXPECT_FALSE(recognizer->isListening()) << c.name;
    }
}

} // namespace
