#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "platform/foundation/ExternalLinks.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/GraphicsContext.h"
#include "testing/SandboxGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

std::string builtBundle()
{
    const char* build = std::getenv("QK_BUILD_DIR");
    return build ? std::string(build) + "/bundle" : "";
}

// A picture of two colours side by side (left red, right blue) or one above the other (top red,
// bottom blue): what survives an aspect fill tells which part was kept.
qk::Image halves(double width, double height, bool sideBySide)
{
    return qk::Image::render({ width, height }, 1, [&](qk::GraphicsContext& context) {
        context.setFillColor(qk::Color::rgb255(255, 0, 0));
        context.fillRect({ 0, 0, width, height });
        context.setFillColor(qk::Color::rgb255(0, 0, 255));
        if (sideBySide)
            context.fillRect({ width / 2, 0, width / 2, height });
        else
            context.fillRect({ 0, height / 2, width, height / 2 });
    });
}

bool isRed(qk::Color color)
{
    return color.r > 0.9 && color.b < 0.1;
}
bool isBlue(qk::Color color)
{
    return color.b > 0.9 && color.r < 0.1;
}

TEST(QKGlobalFiles, StorageSizeKeepsPicturesWithinTheirLimits)
{
    struct Case {
        qk::Size in;
        qk::Size out;
    } cases[] = {
        { { 1280, 960 }, { 640, 480 } },
        { { 960, 1280 }, { 640, 854 } },
        { { 900, 900 }, { 854, 854 } },
        { { 600, 400 }, { 600, 400 } },
        { { 500.7, 300.2 }, { 500, 300 } },
        { { 641, 100 }, { 640, 99 } }, // 99.84 truncated
        { { 100, 855 }, { 99, 854 } },
    };
    for (const auto& c : cases) {
        qk::Size out = QKGlobal::GetToImageSize(c.in);
        EXPECT_EQ(out, c.out) << c.in.width << "x" << c.in.height;
    }
}

TEST(QKGlobalFiles, AspectFillCentresAndCutsTheOverflow)
{
    struct Case {
        qk::Size picture;
        qk::Size target;
        qk::Rect rect;
    } cases[] = {
        { { 200, 100 }, { 100, 100 }, { -50, 0, 200, 100 } }, // wide: centred horizontally
        { { 100, 200 }, { 100, 100 }, { 0, -50, 100, 200 } }, // tall: centred vertically
        { { 50, 50 }, { 100, 200 }, { -50, 0, 200, 200 } },
        { { 100, 100 }, { 100, 100 }, { 0, 0, 100, 100 } },
    };
    for (const auto& c : cases) {
        qk::Rect rect = QKGlobal::aspectFillRect(c.picture, c.target);
        EXPECT_EQ(rect.origin, c.rect.origin) << c.picture.width;
        EXPECT_EQ(rect.size, c.rect.size) << c.picture.width << "x" << c.picture.height;
    }

    // On pictures: a wide picture keeps its middle, so both halves meet in the centre.
    qk::Image wide = QKGlobal::imageWithImage(halves(200, 100, true), { 100, 100 });
    ASSERT_EQ(wide.pixelWidth(), 100);
    ASSERT_EQ(wide.pixelHeight(), 100);
    EXPECT_TRUE(isRed(wide.pixel(2, 50)));
    EXPECT_TRUE(isBlue(wide.pixel(97, 50)));
    qk::Image tall = QKGlobal::imageWithImage(halves(40, 80, false), { 100, 50 });
    ASSERT_EQ(tall.pixelWidth(), 100);
    ASSERT_EQ(tall.pixelHeight(), 50);
    EXPECT_TRUE(isRed(tall.pixel(50, 2)));
    EXPECT_TRUE(isBlue(tall.pixel(50, 47)));

    // Stretching keeps every part; centring leaves the margins clear.
    qk::Image stretched = QKGlobal::imageDrawToSize(halves(200, 100, true), { 50, 50 });
    EXPECT_TRUE(isRed(stretched.pixel(2, 25)));
    EXPECT_TRUE(isBlue(stretched.pixel(47, 25)));
    qk::Image centred = QKGlobal::image(halves(20, 20, true), { 60, 60 });
    EXPECT_EQ(centred.pixel(5, 5).a, 0);
    EXPECT_TRUE(isRed(centred.pixel(22, 30)));
}

TEST(QKGlobalFiles, ThemeBackgroundFollowsTheSetting)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { builtBundle() } };
    QKGlobal::ResetGlobalDictionaries();
    qk::Image own = halves(30, 40, true);
    ASSERT_TRUE(own.writePNG(QKGlobal::GetDemainDocFilePath("mine.png")));
    qk::Image defaultPicture = qk::Image::named("梦幻绿.jpg");
    ASSERT_TRUE(defaultPicture);

    struct Case {
        std::string element1;
        std::string element2;
        enum { Default, Orchid, Own, None } picture;
        bool clearsPanes;
    } cases[] = {
        { "3", "", Case::Default, true },
        { "12.jpg", "", Case::Default, true }, // a downloaded name starting with 1 to 12
        { "梦幻绿.jpg", "", Case::Default, true }, { "优雅兰花.jpg", "", Case::Orchid, false },
        { "0", "mine.png", Case::Own, false }, { "mine.png", "", Case::Own, false },
        { "13.jpg", "", Case::None, false }, // no such file
    };
    for (const auto& c : cases) {
        qk::files::remove(QKGlobal::GetDemainDocFilePath("jmyy.plist"));
        QKGlobal::SetQKSettingsValue("QKSettings_JMFG",
            qk::Plist::array({ qk::Plist("0"), qk::Plist(c.element1), qk::Plist(c.element2), qk::Plist("0") }));
        qk::Image picture = QKGlobal::setBackGroundImageView();
        switch (c.picture) {
        case Case::Default:
            EXPECT_EQ(picture.pixelWidth(), defaultPicture.pixelWidth()) << c.element1;
            break;
        case Case::Orchid:
            EXPECT_TRUE(picture) << c.element1;
            break;
        case Case::Own:
            EXPECT_EQ(picture.pixelWidth(), 30) << c.element1;
            break;
        case Case::None:
            EXPECT_FALSE(picture) << c.element1;
            break;
        }
        qk::Plist panes = qk::Plist::readFile(QKGlobal::GetDemainDocFilePath("jmyy.plist"));
        EXPECT_EQ(!panes.isNull(), c.clearsPanes) << c.element1;
        if (c.clearsPanes) {
            for (const char* level : { "不透", "微透", "半透", "高透" })
                EXPECT_EQ(panes.get(level).string(), "0");
            EXPECT_EQ(panes.get("全透").string(), "1");
        }
    }
    QKGlobal::ResetGlobalDictionaries();
}

TEST(QKGlobalFiles, ClearThemeRewritesAChosenLevel)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { builtBundle() } };
    qk::Plist chosen = qk::Plist::dictionary();
    for (const char* level : { "不透", "微透", "全透", "高透" })
        chosen.set(level, qk::Plist("0"));
    chosen.set("半透", qk::Plist("1"));
    chosen.set("Theme", qk::Plist("1"));
    std::string path = QKGlobal::GetDemainDocFilePath("jmyy.plist");
    ASSERT_TRUE(chosen.writeFile(path, qk::Plist::Atomically::Yes));
    QKGlobal::setClearTheme();
    qk::Plist panes = qk::Plist::readFile(path);
    EXPECT_EQ(panes.get("半透").string(), "0");
    EXPECT_EQ(panes.get("全透").string(), "1");
    EXPECT_EQ(panes.get("Theme").string(), "1"); // the style the settings pages keep stays
}

TEST(QKGlobalFiles, DocumentFilesAndHints)
{
    qk::SandboxGuard sandbox { qk::SandboxGuard::Options { builtBundle() } };
    std::string share = QKGlobal::GetDemainDocFilePath("share分享.png");
    ASSERT_TRUE(qk::files::write(share, "png"));
    QKGlobal::isFileExist("share分享.png");
    EXPECT_FALSE(qk::files::exists(share));
    QKGlobal::isFileExist("share分享.png");
    auto log = sandbox.logLines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_NE(log[log.size() - 2].find("图片删除成功"), std::string::npos);
    EXPECT_NE(log.back().find("图片不存在"), std::string::npos);

    // A bundle list is copied once; an existing copy is left alone.
    QKGlobal::isFileExsiteInDocuments("jmyy");
    std::string copy = QKGlobal::FileDictoryPath("jmyy.plist");
    ASSERT_TRUE(qk::files::exists(copy));
    ASSERT_TRUE(qk::files::write(copy, "mine"));
    QKGlobal::isFileExsiteInDocuments("jmyy");
    EXPECT_EQ(qk::files::read(copy).value_or(""), "mine");

    // The hint: shown until the memo book records it in an existing settings file.
    EXPECT_TRUE(QKGlobal::IsOpenDiaryHint());
    QKGlobal::SetNOOpenDiaryHint();
    EXPECT_FALSE(qk::files::exists(QKGlobal::GetDemainDocFilePath("OtherSettings.plist")));
    qk::Plist other = qk::Plist::dictionary();
    other.set("ISOPENIMPHINT", qk::Plist("1"));
    ASSERT_TRUE(other.writeFile(QKGlobal::GetDemainDocFilePath("OtherSettings.plist"), qk::Plist::Atomically::Yes));
    EXPECT_TRUE(QKGlobal::IsOpenDiaryHint());
    QKGlobal::SetNOOpenDiaryHint();
    EXPECT_FALSE(QKGlobal::IsOpenDiaryHint());
}

TEST(QKGlobalFiles, SmallServices)
{
    qk::SandboxGuard sandbox;
    EXPECT_EQ(QKGlobal::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(QKGlobal::md5("栎汀"), qk::md5Hex("栎汀"));
    struct Case {
        const char* text;
        bool valid;
    } emails[] = { { "a.b@example.cn", true }, { "a@b", false }, { "a@b.toolong", false }, { " a@b.cn", false } };
    for (const auto& c : emails)
        EXPECT_EQ(QKGlobal::validateEmail(c.text), c.valid) << c.text;

    QKGlobal::SetAppActive(true);
    EXPECT_TRUE(QKGlobal::ISAppActive());
    QKGlobal::SetAppActive(false);
    EXPECT_FALSE(QKGlobal::ISAppActive());

    // Store links open outside the application; nothing reaches the network.
    QKGlobal::OpenTXBJS();
    QKGlobal::OpenBWLPJ();
    auto links = qk::ExternalLinks::opened();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_NE(links[0].find("/cn/app/id"), std::string::npos);
    EXPECT_NE(links[0].find("?mt=8"), std::string::npos);
    EXPECT_EQ(links[1].rfind("itms-apps://", 0), 0u);
    EXPECT_NE(links[1].find("/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id="),
        std::string::npos);
}

} // namespace
