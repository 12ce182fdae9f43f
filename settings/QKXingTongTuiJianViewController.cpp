#include "settings/QKXingTongTuiJianViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalImages.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/net/HTTPClient.h"
#include "platform/net/ImageCache.h"
#include "platform/net/RequestQueue.h"
#include "platform/net/ServiceURLs.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PhotoPickerController.h"
#include "platform/ui/Screen.h"
#include "settings/QKSettingsDetailViewController.h"
#include "settings/QKThemeViewController.h"
#include "settings/SettingsPageSkeleton.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/UserDatabaseTables.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr const char* kGreen = "梦幻绿.jpg";
constexpr const char* kOrchid = "优雅兰花.jpg";
constexpr const char* kSelectedMark = "themeSelected.png";
constexpr const char* kDownloadMark = "themeDownload.png";
// Files the application keeps in Documents under names of their own.
constexpr const char* kKeptNames[] = { "vazodezad.db", "QKSettings.plist", "jmyy.plist", "jrbs.plist",
    "quillfen_data.zip", "record.plist", "recordmrg.plist", "reminder.plist", "classification.plist" };

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

APPThemeTableViewCell::APPThemeTableViewCell(double width, double height)
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kIdentifier)
{
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    setBackgroundColor(qk::Color::clear());
    double slotWidth = width / 3;
    for (int i = 0; i < 3; ++i) {
        Slot& slot = slots[std::size_t(i)];
        qk::Rect frame { i * slotWidth + 6, 8, slotWidth - 12, height - 16 };
        slot.urlImageView = std::make_shared<qk::ImageView>(frame);
        slot.urlImageView->setContentMode(qk::ContentMode::AspectFill);
        slot.urlImageView->setClipsToBounds(true);
        slot.urlImageView->setCornerRadius(4);
        slot.urlImageView->setBackgroundColor(qk::Color { 1, 1, 1, 0.5 });
        slot.urlImageView->setName("urlImageView" + std::to_string(i + 1));
        addSubview(slot.urlImageView);
        slot.downloadImageView = std::make_shared<qk::ImageView>(
            qk::Rect { frame.x() + frame.width() - 28, frame.y() + frame.height() - 28, 24, 24 });
        slot.downloadImageView->setImage(qk::Image::named(kDownloadMark));
        slot.downloadImageView->setName("downloadImageView" + std::to_string(i + 1));
        addSubview(slot.downloadImageView);
        slot.touchButton = std::make_shared<qk::Button>(frame);
        addSubview(slot.touchButton);
        slot.activityView = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::WhiteLarge);
        qk::Rect spinner = slot.activityView->frame();
        slot.activityView->setFrame({ frame.x() + (frame.width() - spinner.width()) / 2,
            frame.y() + (frame.height() - spinner.height()) / 2, spinner.width(), spinner.height() });
        slot.activityView->setName(i == 0 ? "activityView" : "activityView" + std::to_string(i));
        slot.activityView->setHidden(true);
        addSubview(slot.activityView);
    }
}

std::shared_ptr<QKXingTongTuiJianViewController> QKXingTongTuiJianViewController::init(int flag)
{
    auto page = std::make_shared<QKXingTongTuiJianViewController>();
    page->qkflag = flag;
    return page;
}

QKXingTongTuiJianViewController::~QKXingTongTuiJianViewController()
{
    if (listView) {
        listView->setDataSource(nullptr);
        listView->setDelegate(nullptr);
    }
    if (pickerPhto)
        pickerPhto->setDelegate(nullptr);
}

std::optional<std::string> QKXingTongTuiJianViewController::returnStringFormSubString(const std::string& url)
{
    auto at = url.find("bg/");
    if (at == std::string::npos)
        return std::nullopt;
    std::string rest = url.substr(at + 3);
    if (rest.find("..") != std::string::npos || rest.find('\\') != std::string::npos)
        return std::nullopt;
    std::string name = rest.substr(rest.rfind('/') == std::string::npos ? 0 : rest.rfind('/') + 1);
    if (!qk::files::isPlainName(name))
        return std::nullopt;
    std::string lower = lowered(name);
    if (!endsWith(lower, ".jpg") && !endsWith(lower, ".jpeg") && !endsWith(lower, ".png"))
        return std::nullopt;
    for (const char* kept : kKeptNames)
        if (lower == lowered(kept))
            return std::nullopt;
    return name;
}

void QKXingTongTuiJianViewController::loadView()
{
    m_frame = buildSettingsPageSkeleton("QKXingTongTuiJianView", qk::Owner(weak_from_this()));
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    imageViewbeijing = addHiddenBackdrop(m_frame);
    m_frame.titleLabel->setText(QKGlobal::GetCaptionByKey("QKSettings_XTTJ"));
    m_frame.addBackBarButton("PressBack", "返回", { 5, 22, 50, 30 }, [this] { PressBack(); });
    double w = m_frame.view->bounds().width(), h = m_frame.view->bounds().height();
    m_frame.addBarButton(
        "setThemeImageFromAlblm", "相册", { w - 55, 22, 50, 30 }, [this] { setThemeImageFromAlblm(); });
    listView = std::make_shared<qk::TableView>(qk::Rect { 0, PageFrame::kBarHeight + 5, w, h - 63 });
    listView->setName("listView");
    listView->setBackgroundColor(qk::Color::clear());
    listView->setDataSource(this);
    listView->setDelegate(this);
    m_frame.view->addSubview(listView);
    setView(m_frame.view);
}

void QKXingTongTuiJianViewController::viewDidLoad()
{
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBack(); });
    load();
}

void QKXingTongTuiJianViewController::load()
{
    selected = -1;
    selectTabForArray();
    selectedImageName = QKGlobal::GetQKSettingsValue("QKSettings_JMFG").at(1).string();
    imageView->setImage(QKGlobal::setBackGroundImageView());
    imageNamesArray.clear();
    for (const auto& row : QKGlobal::SelectVireCalendarBySql("select * from ThemeTable", 2))
        imageNamesArray.push_back(row[1]);
    listView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    dataJson = std::make_shared<getDataFromJSON>();
    dataJson->setDelegate(this, qk::Owner(weak_from_this()));
    dataJson->getDataFromJson(qk::ServiceURLs::url(qk::Service::Content, "/images/bg/bgs.txt"));
    listView->reloadData();
}

void QKXingTongTuiJianViewController::selectTabForArray()
{
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "select count(*) as 'count' from sqlite_master where type ='table' and name ='ThemeTable'", 1);
    if (!rows.empty() && rows[0][0] == "0")
        QKGlobal::SaveTovazodezadDataBase(UserDatabaseTables::createStatement(UserDatabaseTables::kThemeTable));
}

void QKXingTongTuiJianViewController::sendValueFromJson(const std::optional<qk::Json>& value)
{
    themeDic = value && value->is_object() ? *value : qk::Json::object();
    const char* key = qkflag == 1 ? "heavy" : "light";
    qk::Json list = qk::Json::array();
    list.push_back(qk::Json { { "url", qkflag == 1 ? kGreen : kOrchid } });
    // Only pictures that can be kept under a name of their own are offered.
    if (themeDic.contains(key) && themeDic[key].is_array()) {
        for (const auto& item : themeDic[key]) {
            bool usable = item.is_object() && item.contains("url") && item["url"].is_string()
                && returnStringFormSubString(item["url"].get<std::string>());
            if (usable)
                list.push_back(item);
            else
                qk::NSLog("background skipped: " + item.dump());
        }
    }
    themeDic[key] = list;
    listView->reloadData();
}

std::vector<std::string> QKXingTongTuiJianViewController::items() const
{
    std::vector<std::string> urls;
    const char* key = qkflag == 1 ? "heavy" : "light";
    if (!themeDic.is_object() || !themeDic.contains(key) || !themeDic[key].is_array())
        return urls;
    for (const auto& item : themeDic[key]) {
        if (item.is_object() && item.contains("url") && item["url"].is_string())
            urls.push_back(item["url"].get<std::string>());
        else
            urls.push_back({});
    }
    return urls;
}

int QKXingTongTuiJianViewController::numberOfRowsInSection(qk::TableView&, int)
{
    return int((items().size() + 2) / 3);
}

double QKXingTongTuiJianViewController::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath)
{
    return QKGlobal::isIPhone6Plus() ? 190 : 170;
}

bool QKXingTongTuiJianViewController::isDownloaded(const std::string& name) const
{
    auto found = std::find(imageNamesArray.begin(), imageNamesArray.end(), name);
    return found != imageNamesArray.end() && found - imageNamesArray.begin() < 1000;
}

std::shared_ptr<qk::TableViewCell> QKXingTongTuiJianViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto reused = std::dynamic_pointer_cast<APPThemeTableViewCell>(
        table.dequeueReusableCellWithIdentifier(APPThemeTableViewCell::kIdentifier));
    if (!reused) {
        reused = std::make_shared<APPThemeTableViewCell>(
            table.bounds().width(), heightForRowAtIndexPath(table, indexPath));
        for (auto& slot : reused->slots)
            slot.touchButton->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
                [this](qk::Control& control) { touchOrSelect(static_cast<qk::Button&>(control)); });
    }
    auto& cell = *reused;
    cell.setName("themeRow." + std::to_string(indexPath.row));
    auto urls = items();
    std::string builtIn = qkflag == 1 ? kGreen : kOrchid;
    for (int slotIndex = 0; slotIndex < 3; ++slotIndex) {
        auto& slot = cell.slots[std::size_t(slotIndex)];
        std::size_t index = std::size_t(indexPath.row * 3 + slotIndex);
        slot.urlImageView->setImage({});
        bool present = index < urls.size();
        slot.urlImageView->setHidden(!present);
        slot.touchButton->setHidden(!present);
        slot.activityView->stopAnimating();
        slot.activityView->setHidden(true);
        slot.downloadImageView->setHidden(!present);
        if (!present)
            continue;
        const std::string& url = urls[index];
        slot.touchButton->setName("theme." + std::to_string(index));
        slot.touchButton->setTitle(std::to_string(indexPath.section) + "||" + std::to_string(index), qk::Normal);
        slot.touchButton->setTitleColor(qk::Color::clear(), qk::Normal);
        slot.downloadImageView->setImage(qk::Image::named(kDownloadMark));
        if (index == 0) {
            slot.urlImageView->setImage(qk::Image::named(url));
            bool current = selectedImageName == builtIn;
            slot.downloadImageView->setHidden(!current);
            if (current)
                slot.downloadImageView->setImage(qk::Image::named(kSelectedMark));
            continue;
        }
        auto target = slot.urlImageView;
        qk::ImageCache::shared().load(url, qk::Owner(target), [target](const qk::ImageCache::Result& result) {
            if (result.image && result.image->bytes)
                target->setImage(qk::Image::fromData(*result.image->bytes));
        });
        auto name = returnStringFormSubString(url);
        if (name && isDownloaded(*name))
            slot.downloadImageView->setHidden(true);
        if (name && !selectedImageName.empty() && endsWith(url, selectedImageName)) {
            slot.downloadImageView->setHidden(false);
            slot.downloadImageView->setImage(qk::Image::named(kSelectedMark));
        }
    }
    return reused;
}

void QKXingTongTuiJianViewController::touchOrSelect(qk::Button& button)
{
    std::string title = button.title();
    auto bar = title.find("||");
    if (bar == std::string::npos)
        return;
    int section = std::atoi(title.substr(0, bar).c_str());
    int index = std::atoi(title.substr(bar + 2).c_str());
    auto urls = items();
    if (index < 0 || index >= int(urls.size()))
        return;
    const std::string& url = urls[std::size_t(index)];
    if (index == 0 && section == 0) {
        selected = 0;
        std::string builtIn = qkflag == 1 ? kGreen : kOrchid;
        choose(builtIn, qk::Image::named(builtIn));
        return;
    }
    auto name = returnStringFormSubString(url);
    if (!name) {
        qk::NSLog("background refused: " + url);
        return;
    }
    if (isDownloaded(*name)) {
        selected = 0;
        choose(*name, qk::Image::fromFile(QKGlobal::FileDictoryPath(*name)));
        return;
    }
    // A file of that name that no download brought is the user's: it is never replaced.
    if (qk::files::exists(QKGlobal::FileDictoryPath(*name))) {
        qk::NSLog("background refused, Documents holds " + *name);
        return;
    }
    selected = 0;
    download(url, *name, index);
}

void QKXingTongTuiJianViewController::download(const std::string& url, const std::string& name, int index)
{
    if (auto* cell = dynamic_cast<APPThemeTableViewCell*>(listView->cellForRowAtIndexPath({ 0, index / 3 }))) {
        auto& spinner = cell->slots[std::size_t(index % 3)].activityView;
        spinner->setHidden(false);
        spinner->startAnimating();
    }
    if (!m_downloads) {
        m_downloads = qk::RequestQueue::create();
        m_downloads->setOwner(qk::Owner(weak_from_this()));
        m_downloads->go();
    }
    m_downloads->addRequest(qk::HTTPRequest::get(url), [this, name](const qk::HTTPResult& fetched) {
        if (!fetched.ok() || fetched.response.status != 200) {
            qk::NSLog("error!");
            return;
        }
        // The picture is decoded off the main loop.
        qk::dispatchGlobal(
            qk::Owner(weak_from_this()),
            [body = fetched.response.body]() -> std::optional<qk::Image> {
                auto decoded = qk::Image::decode(body);
                if (auto* image = std::get_if<qk::Image>(&decoded))
                    return *image;
                return std::nullopt;
            },
            [this, name](std::optional<qk::Image> image) {
                if (!image) {
                    qk::NSLog("error!");
                    return;
                }
                if (!SaveImage(*image, name))
                    return;
                imageNamesArray.push_back(name);
                choose(name, qk::Image::fromFile(QKGlobal::FileDictoryPath(name)));
            });
    });
}

void QKXingTongTuiJianViewController::choose(const std::string& name, const qk::Image& picture)
{
    imageView->setImage(picture);
    selectedImageName = name;
    setSettings(name);
    listView->reloadData();
}

void QKXingTongTuiJianViewController::setSettings(const std::string& name)
{
    qk::Plist appearance = QKGlobal::GetQKSettingsValue("QKSettings_JMFG");
    while (appearance.size() < 3)
        appearance.append(qk::Plist(""));
    if (std::string album = appearance.at(2).string(); !album.empty()) {
        QKGlobal::RemoveRurEdurImage(album);
        appearance.replaceAt(2, qk::Plist(""));
    }
    appearance.replaceAt(1, qk::Plist(name));
    QKGlobal::SetQKSettingsValue("QKSettings_JMFG", appearance);
    if (!QKGlobal::SaveGlobalDictQKSettings())
        qk::NSLog("QKXingTongTuiJianViewController: cannot write QKSettings.plist");
}

bool QKXingTongTuiJianViewController::SaveImage(const qk::Image& image, const std::string& name)
{
    std::string bytes = image.encodeJPEG(1.0);
    if (bytes.empty() || !qk::files::writeAtomically(QKGlobal::FileDictoryPath(name), bytes)) {
        qk::NSLog("background: cannot store " + name);
        return false;
    }
    QKGlobal::SaveTovazodezadDataBase("insert into ThemeTable(imgeUrl) values(?1);", { name });
    return true;
}

void QKXingTongTuiJianViewController::setThemeImageFromAlblm()
{
    if (!pickerPhto) {
        pickerPhto = std::make_shared<qk::PhotoPickerController>();
        pickerPhto->setDelegate(this);
    }
    presentViewController(pickerPhto, qk::Animated::Yes);
}

void QKXingTongTuiJianViewController::didFinishPickingImage(qk::ViewController&, const qk::PickedImage& picked)
{
    qk::Size size = QKGlobal::GetToImageSize(picked.image.size());
    qk::Image stored = QKGlobal::imageDrawToSize(picked.image, size);
    dismissViewController(qk::Animated::Yes);
    long seconds = long(std::floor(qk::now().time_since_epoch().count()));
    SaveImageAlblm(stored, std::to_string(seconds) + ".jpg");
    qk::Application::shared().setStatusBarStyle(qk::StatusBarStyle::LightContent);
}

void QKXingTongTuiJianViewController::imagePickerDidCancel(qk::ViewController&)
{
    dismissViewController(qk::Animated::Yes);
    qk::Application::shared().setStatusBarStyle(qk::StatusBarStyle::LightContent);
}

bool QKXingTongTuiJianViewController::SaveImageAlblm(const qk::Image& image, const std::string& name)
{
    std::string bytes = image.encodeJPEG(QKGlobal::jpegQualityToStore(image.size(), QKGlobal::isRetina()));
    if (bytes.empty() || !qk::files::writeAtomically(QKGlobal::FileDictoryPath(name), bytes)) {
        qk::NSLog("background: cannot store " + name);
        return false;
    }
    qk::Plist appearance = QKGlobal::GetQKSettingsValue("QKSettings_JMFG");
    while (appearance.size() < 3)
        appearance.append(qk::Plist(""));
    if (std::string album = appearance.at(2).string(); !album.empty() && album != name)
        QKGlobal::RemoveRurEdurImage(album);
    appearance.replaceAt(1, qk::Plist("0"));
    appearance.replaceAt(2, qk::Plist(name));
    QKGlobal::SetQKSettingsValue("QKSettings_JMFG", appearance);
    if (!qk::Sandbox::documents().empty())
        QKGlobal::SaveGlobalDictQKSettings();
    load();
    return true;
}

void QKXingTongTuiJianViewController::PressBack()
{
    if (m_closing || !isViewLoaded())
        return;
    m_closing = true;
    auto page = view();
    Presentations::revealOut(*page, page->superview(), QKGlobal::GetAnimationTime(),
        [self = std::static_pointer_cast<QKXingTongTuiJianViewController>(shared_from_this())] {
            self->animationDidStop();
        });
    auto theme = qkthemeViewController.lock();
    if (theme)
        theme->setBackGroudImage();
    if (auto detail = qksettingsdetailViewController.lock())
        detail->RefreshSettingView();
    if (theme)
        theme->setBackImageReturn(selected);
}

void QKXingTongTuiJianViewController::animationDidStop()
{
    listView->removeFromSuperview();
    listView->setDataSource(nullptr);
    listView->setDelegate(nullptr);
    view()->removeFromSuperview();
}
