#include "engine/QKGlobalFiles.h"

#include "engine/QKGlobalSettings.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/ExternalLinks.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Md5.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/net/ServiceURLs.h"

#include <atomic>
#include <cmath>
#include <mutex>
#include <optional>
#include <regex>

namespace QKGlobal {

namespace {

std::atomic<bool> s_appActive { false };

// Store numbers of the maker's other applications. Two entries open the same application.
constexpr const char* kStoreSFB = "100000002";
constexpr const char* kStoreTXBJS = "100000003";
constexpr const char* kStoreLS = "100000004";
constexpr const char* kStoreTXBW = "100000005";
constexpr const char* kStoreJLYS = "100000006";
constexpr const char* kStoreFree = "100000007";
constexpr const char* kStoreZYB = "100000008";

const char* kDefaultBackground = "梦幻绿.jpg";
const char* kOrchidBackground = "优雅兰花.jpg";

qk::Plist loadDescriptionList(const std::string& simplified)
{
    std::string name = GetJTType() == 1 ? simplified + "FT" : simplified;
    std::string path = GetResourcesFilePath(name);
    return path.empty() ? qk::Plist::dictionary() : qk::Plist::readFile(path);
}

qk::Image renderAtScaleOne(qk::Size size, const std::function<void(qk::GraphicsContext&)>& draw)
{
    return qk::Image::render(size, 1, [&](qk::GraphicsContext& context) {
        context.clipToRect({ 0, 0, size.width, size.height });
        draw(context);
    });
}

} // namespace

std::string GetDemainDocFilePath(const std::string& name)
{
    return qk::files::join(qk::Sandbox::documents(), name);
}

std::string FileDictoryPath(const std::string& name)
{
    return qk::Sandbox::documents() + "/" + name;
}

std::string FileDictoryScalePath(const std::string& name)
{
    return FileDictoryPath(name);
}

std::string GetResourcesFilePath(const std::string& name)
{
    return GetResourcesFilePath(name, "plist");
}

std::string GetResourcesFilePath(const std::string& name, const std::string& extendName)
{
    return qk::Sandbox::pathForResource(name, extendName);
}

void RemoveRurEdurImage(const std::string& name)
{
    qk::files::remove(FileDictoryPath(name));
}

void isFileExist(const std::string& name)
{
    std::string path = GetDemainDocFilePath(name);
    if (!qk::files::exists(path)) {
        qk::NSLog("图片不存在");
        return;
    }
    qk::NSLog(qk::files::remove(path) ? "图片删除成功" : "图片删除失败");
}

void isFileExsiteInDocuments(const std::string& name)
{
    std::string target = FileDictoryPath(name + ".plist");
    if (qk::files::exists(target))
        return;
    std::string source = GetResourcesFilePath(name);
    if (!source.empty())
        qk::files::copy(source, target);
}

bool ISAppActive()
{
    return s_appActive.load();
}

void SetAppActive(bool active)
{
    s_appActive.store(active);
}

void SetNOOpenDiaryHint()
{
    std::string path = GetDemainDocFilePath("OtherSettings.plist");
    if (!qk::files::exists(path))
        return;
    qk::Plist settings = qk::Plist::readFile(path);
    if (settings.type() != qk::Plist::Type::Dictionary)
        settings = qk::Plist::dictionary();
    settings.set("ISOPENIMPHINT", qk::Plist("0"));
    settings.writeFile(path, qk::Plist::Atomically::Yes);
}

bool IsOpenDiaryHint()
{
    std::string path = GetDemainDocFilePath("OtherSettings.plist");
    if (!qk::files::exists(path))
        return true;
    qk::Plist settings = qk::Plist::readFile(path);
    if (settings.entries().empty())
        return true;
    qk::Plist hint = settings.get("ISOPENIMPHINT");
    return !(hint.isNull() || hint.string() == "0");
}

bool IsGouNeiUsers()
{
    return false;
}

void saveClickAdsDate()
{
    auto& defaults = qk::UserDefaults::standard();
    defaults.setObject("closeAds", qk::Plist(qk::DateFormatter("yyyy-MM-dd").stringFromDate(qk::Date(qk::now()))));
    defaults.synchronize();
    defaults.setObject("adflag", qk::Plist("1"));
    defaults.synchronize();
}

bool validateEmail(const std::string& text)
{
    static const std::regex pattern(R"([A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4})");
    return std::regex_match(text, pattern);
}

std::string md5(const std::string& text)
{
    return qk::md5Hex(text);
}

qk::Color GetYouMIiAdBackColor()
{
    return qk::Color::rgb255(132, 182, 124);
}

std::string GetYouMiIdForAd()
{
    return {};
}

std::string GetYouMiSecretForAd()
{
    return {};
}

std::string GetMoGo_ID()
{
    return "5f3d07b2e9c81a64d0f25b7e93c4a1d6";
}

qk::Plist GetXingzuoDescaption()
{
    static std::once_flag once;
    static qk::Plist list;
    std::call_once(once, [] { list = loadDescriptionList("Xingzuo"); });
    return list;
}

qk::Plist xianxingDic()
{
    static std::once_flag once;
    static qk::Plist list;
    std::call_once(once, [] { list = loadDescriptionList("xianxing"); });
    return list;
}

std::string StorePageURL(const std::string& storeNumber)
{
    return qk::ServiceURLs::url(qk::Service::AppStore, "cn/app/id" + storeNumber + "?mt=8");
}

std::string ReviewPageURL(const std::string& storeNumber)
{
    // The store's own scheme on the configured store host.
    std::string base = qk::ServiceURLs::base(qk::Service::AppStore);
    std::size_t scheme = base.find("://");
    std::string rest = scheme == std::string::npos ? base : base.substr(scheme + 3);
    while (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    return "itms-apps://" + rest
        + "/WebObjects/MZStore.woa/wa/viewContentsUserReviews?type=Purple+Software&id=" + storeNumber;
}

void OpenSFBJS()
{
    qk::ExternalLinks::open(StorePageURL(kStoreSFB));
}

void OpenJHBJS()
{
    qk::ExternalLinks::open(StorePageURL(kStoreSFB));
}

void OpenTXBJS()
{
    qk::ExternalLinks::open(StorePageURL(kStoreTXBJS));
}

void OpenLSJS()
{
    qk::ExternalLinks::open(StorePageURL(kStoreLS));
}

void OpenTXBW()
{
    qk::ExternalLinks::open(StorePageURL(kStoreTXBW));
}

void OpenJLYSJS()
{
    qk::ExternalLinks::open(StorePageURL(kStoreJLYS));
}

void OpenBWLPJ()
{
    qk::ExternalLinks::open(ReviewPageURL(kOwnStoreNumber));
}

void OpenFreePJ()
{
    qk::ExternalLinks::open(ReviewPageURL(kStoreFree));
}

void OpenZYBPJ()
{
    qk::ExternalLinks::open(ReviewPageURL(kStoreZYB));
}

qk::Size GetToImageSize(qk::Size size)
{
    double w = size.width, h = size.height;
    if (w > h && w > 640)
        return { 640, std::trunc(h / w * 640) };
    if (w <= h && h > 854)
        return { std::trunc(w / h * 854), 854 };
    return { std::trunc(w), std::trunc(h) };
}

qk::Image imageDrawToSize(const qk::Image& picture, qk::Size size)
{
    if (!picture || size.width <= 0 || size.height <= 0)
        return {};
    return renderAtScaleOne(size, [&](qk::GraphicsContext& context) {
        context.drawImage(picture, { 0, 0, size.width, size.height });
    });
}

qk::Rect aspectFillRect(qk::Size picture, qk::Size target)
{
    if (picture == target || picture.width <= 0 || picture.height <= 0)
        return { 0, 0, target.width, target.height };
    double fw = target.width / picture.width;
    double fh = target.height / picture.height;
    double s = std::max(fw, fh);
    qk::Size drawn { picture.width * s, picture.height * s };
    if (fw > fh)
        return { 0, (target.height - drawn.height) / 2, drawn.width, drawn.height };
    if (fw < fh)
        return { (target.width - drawn.width) / 2, 0, drawn.width, drawn.height };
    return { 0, 0, drawn.width, drawn.height };
}

// Pictures are turned upright by their EXIF orientation when they are read, so the fill works on
// upright pixels and needs no rotation of its own.
qk::Image imageWithImage(const qk::Image& picture, qk::Size size)
{
    if (!picture || size.width <= 0 || size.height <= 0)
        return {};
    qk::Rect rect = aspectFillRect(picture.size(), size);
    return renderAtScaleOne(size, [&](qk::GraphicsContext& context) { context.drawImage(picture, rect); });
}

qk::Image image(const qk::Image& picture, qk::Size size)
{
    if (size.width <= 0 || size.height <= 0)
        return {};
    return renderAtScaleOne(size, [&](qk::GraphicsContext& context) {
        if (!picture)
            return;
        qk::Size own = picture.size();
        context.drawImage(
            picture, { (size.width - own.width) / 2, (size.height - own.height) / 2, own.width, own.height });
    });
}

qk::Image setBackGroundImageView()
{
    qk::Plist appearance = GetQKSettingsValue("QKSettings_JMFG");
    if (appearance.type() != qk::Plist::Type::Array || appearance.size() < 2)
        return qk::Image::named(kDefaultBackground);
    std::string background = appearance.at(1).string();
    if (background == kOrchidBackground)
        return qk::Image::named(kOrchidBackground);
    long long number = qk::Plist(background).integer();
    if (background == kDefaultBackground || (number >= 1 && number <= 12)) {
        setClearTheme();
        return qk::Image::named(kDefaultBackground);
    }
    std::string name = background == "0" ? appearance.at(2).string() : background;
    if (name.empty())
        return {};
    return qk::Image::fromFile(GetDemainDocFilePath(name));
}

void setClearTheme()
{
    std::string path = GetDemainDocFilePath("jmyy.plist");
    qk::NSLog("path=" + path);
    if (!qk::files::exists(path)) {
        std::string source = GetResourcesFilePath("jmyy");
        if (!source.empty())
            qk::files::copy(source, path);
    }
    qk::Plist panes = qk::Plist::readFile(path);
    if (panes.type() != qk::Plist::Type::Dictionary)
        panes = qk::Plist::dictionary();
    for (const char* level : { "不透", "微透", "半透", "高透" })
        panes.set(level, qk::Plist("0"));
    panes.set("全透", qk::Plist("1"));
    panes.writeFile(path, qk::Plist::Atomically::Yes);
}

} // namespace QKGlobal
