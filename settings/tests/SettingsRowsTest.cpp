#include "settings/SettingsRows.h"
#include "settings/FeedbackMail.h"

#include <gtest/gtest.h>

namespace {

using SettingsRows::Tap;

TEST(SettingsRows, SectionsAndRowsNumberTheTwentyRowsInOrder)
{
    struct Case {
        int section, row;
        int d;
        std::string_view key;
        Tap tap;
        int kind;
    } cases[] = {
        { 0, 0, 0, "QKSETTINGS_WIFIBACKUP", Tap::Backup, -1 },
        { 0, 1, 1, "QKSETTINGS_PWDGL", Tap::Detail, 16 },
        { 1, 3, 5, "QKSETTINGS_ZSR", Tap::Detail, 14 },
        { 2, 0, 6, "QKSETTINGS_ZDYJR", Tap::OwnFestival, -1 },
        { 3, 0, 7, "QKSETTINGS_SYSTEMCal", Tap::CalendarImport, -1 },
        { 4, 2, 10, "QKSETTINGS_RLJRYX", Tap::Detail, 3 },
        { 4, 4, 12, "QKSETTINGS_JRTXTIME", Tap::NoticeTime, -1 },
        { 6, 0, 15, "QKSettings_ZT", Tap::Detail, 0 },
        { 7, 0, 17, "QKSETTINGS_ADDPJ", Tap::Review, -1 },
        { 7, 1, 18, "QKSETTINGS_SENDEMAILTOME", Tap::FeedbackMail, -1 },
        { 7, 2, 19, "QKSETTINGS_KVXX", Tap::About, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_EQ(SettingsRows::rowNumber(c.section, c.row), c.d);
        auto row = SettingsRows::rowAt(c.d);
        EXPECT_EQ(row.key, c.key);
        EXPECT_EQ(row.tap, c.tap);
        EXPECT_EQ(row.kind, c.kind);
    }
    for (auto [section, row] : { std::pair { 0, 2 }, { 8, 0 }, { -1, 0 }, { 4, 5 }, { 3, -1 } })
        EXPECT_FALSE(SettingsRows::rowNumber(section, row)) << section << "," << row;
}

TEST(SettingsRows, TheFooterCutsOnlyASevenCharacterVersion)
{
    EXPECT_EQ(SettingsRows::footerText("5.3.0.1"), "栎汀工作室 出品\n版本 5.3.0");
    EXPECT_EQ(SettingsRows::footerText("5.3.0"), "栎汀工作室 出品\n版本 5.3.0");
    EXPECT_EQ(SettingsRows::footerText("5.13.0.1"), "栎汀工作室 出品\n版本 5.13.0.1");
    EXPECT_EQ(SettingsRows::footerText(""), "栎汀工作室 出品\n版本 ");
}

TEST(FeedbackMail, BodyAndFallbackLinkCarryVersionSystemAndDay)
{
    FeedbackMail::AppFacts facts { "岫云历书", "5.3.0", "8.0", qk::dateFrom(2026, 5, 23, 10, 0) };
    EXPECT_EQ(FeedbackMail::body(facts), "AppName:岫云历书 App:5.3.0.iOS:8.0 Date:2026/05/23");
    EXPECT_EQ(FeedbackMail::fallbackLink(facts),
        "mailto:feedback@example.com?cc=feedback@example.com&subject=New%20Message!&body=App:5.3.0.iOS:8.0%20Date:"
        "2026/05/23");
}

} // namespace
