// The shipped star-sign data: the character list in both scripts, the 144 pairings and the
// twelve best-match rows, checked against each other and the signs' element rule.
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Strings.h"
#include "testing/SandboxGuard.h"
#include "userdata/QKGlobalDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

const std::vector<std::string> kSigns = { "白羊座", "金牛座", "双子座", "巨蟹座", "狮子座", "处女座", "天秤座",
    "天蝎座", "射手座", "摩羯座", "水瓶座", "双鱼座" };

std::string form(const std::string& sign, const char* ending)
{
    return sign.substr(0, sign.size() - std::string("座").size()) + ending;
}

class XingzuoData : public ::testing::TestWithParam<int> {
protected:
    XingzuoData()
    {
        QKGlobal::ResetGlobalDictionaries();
        QKGlobal::SetQKSettingsValue("QKSettings_ZT", qk::Plist(GetParam()));
    }
    ~XingzuoData() override { QKGlobal::ResetGlobalDictionaries(); }

    qk::SandboxGuard sandbox { { qk::builtBundle() } };
};

TEST_P(XingzuoData, EverySignHasItsCharacterAndTheSignsOfItsOwnElementAsBestMatch)
{
    qk::Plist list = QKGlobal::GetXingzuoDescaption();
    auto keys = list.keys();
    std::sort(keys.begin(), keys.end());
    auto signs = kSigns;
    std::sort(signs.begin(), signs.end());
    EXPECT_EQ(keys, signs); // both scripts are keyed by the simplified name
    for (std::size_t i = 0; i < kSigns.size(); ++i) {
        SCOPED_TRACE(kSigns[i]);
        auto texts = list.get(kSigns[i]);
        ASSERT_GE(texts.size(), 6u);
        for (std::size_t item = 0; item < 6; ++item)
            EXPECT_FALSE(texts.at(item).string().empty()) << item;
        // Colour and number have no source and must say they are a sample.
        for (std::size_t item : { 2, 3 })
            EXPECT_TRUE(texts.at(item).string().find(GetParam() ? "樣例" : "样例") != std::string::npos);
        // Same element: the signs four and eight places on.
        std::string matches = texts.at(4).string();
        for (std::size_t other = 0; other < kSigns.size(); ++other) {
            bool sameElement = other != i && (other + 12 - i) % 4 == 0;
            std::string name = list.get(kSigns[other]).at(0).string();
            EXPECT_EQ(matches.find(name) != std::string::npos, sameElement) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothScripts, XingzuoData, ::testing::Values(0, 1));

TEST(XingzuoTables, EveryPairingAndEverySignHasItsRowFoundByItsBoundKey)
{
    qk::SandboxGuard sandbox({ qk::builtBundle() });
    auto names = QKGlobal::SelectDataBySql("select name from peidui", 1);
    std::set<std::string> distinct;
    for (const auto& row : names)
        distinct.insert(row.at(0));
    EXPECT_EQ(names.size(), 144u);
    EXPECT_EQ(distinct.size(), 144u);
    for (const auto& man : kSigns)
        for (const auto& woman : kSigns) {
            std::string key = form(man, "男") + "和" + form(woman, "女");
            auto rows = QKGlobal::SelectDataBySql("select * from peidui where name = ?1", 6, { key });
            ASSERT_EQ(rows.size(), 1u) << key;
            EXPECT_TRUE(rows[0].at(1).starts_with(key));
            for (std::size_t column = 2; column < 6; ++column)
                EXPECT_FALSE(rows[0].at(column).empty()) << key << " " << column;
        }
    EXPECT_EQ(QKGlobal::SelectDataBySql("select * from peidui where name = ?1", 6, { "处女男和处女女" }).size(), 1u);

    EXPECT_EQ(QKGlobal::SelectDataBySql("select name from character", 1).size(), 12u);
    for (std::size_t i = 0; i < kSigns.size(); ++i) {
        auto rows = QKGlobal::SelectDataBySql("select * from character where name = ?1", 11, { kSigns[i] });
        ASSERT_EQ(rows.size(), 1u) << kSigns[i];
        EXPECT_EQ(rows[0].at(2), kSigns[i]);
        // The first text names exactly the two signs of the same element.
        for (std::size_t other = 0; other < kSigns.size(); ++other)
            EXPECT_EQ(rows[0].at(8).find(kSigns[other]) != std::string::npos, other == i || (other + 12 - i) % 4 == 0)
                << kSigns[i] << " " << kSigns[other];
        for (std::size_t column : { 9, 10 })
            EXPECT_FALSE(rows[0].at(column).empty());
    }
}

} // namespace
