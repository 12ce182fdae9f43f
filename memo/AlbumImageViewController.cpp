#include "memo/AlbumImageViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalImages.h"
#include "memo/MemoPickerFrame.h"
#include "memo/MemoPictureFiles.h"
#include "memo/QKDiaryEditViewRurEdur.h"
#include "pages/PageLayout.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/CameraController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "userdata/QKGlobalDatabase.h"

#include <cmath>

namespace {

constexpr const char* kCameraItem = "CameraAlbum.jpg";

} // namespace

AlbumImageViewController::~AlbumImageViewController()
{
    if (AlbumTableView) {
        AlbumTableView->setDataSource(nullptr);
        AlbumTableView->setDelegate(nullptr);
    }
}

void AlbumImageViewController::loadView()
{
    auto chrome
        = MemoPickerFrame::build("AlbumImageViewController", qk::Owner(weak_from_this()), [this] { pressBack(); }, {});
    chrome.done->setHidden(true);
    chrome.hint->setText("相册");
    setView(chrome.root);
}

void AlbumImageViewController::viewDidLoad()
{
    AlbumTableView = std::make_shared<qk::TableView>(qk::Rect {});
    AlbumTableView->setName("AlbumTableView");
    AlbumTableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    AlbumTableView->setBackgroundColor(qk::Color::clear());
    AlbumTableView->setDataSource(this);
    AlbumTableView->setDelegate(this);
    view()->addSubview(AlbumTableView);
    setViewFrame();
    getAlbumImagesArrayFromDataBase();
    AlbumTableView->reloadData();
}

void AlbumImageViewController::setViewFrame()
{
    auto bounds = qk::Screen::main().bounds();
    double top = QKGlobal::isDeviceVersion() >= 7 ? 58 : 44;
    AlbumTableView->setFrame({ 0, top, bounds.width(), bounds.height() - top });
}

void AlbumImageViewController::getAlbumImagesArrayFromDataBase()
{
    AlbumImagesArray = { kCameraItem };
    for (const auto& row : QKGlobal::SelectVireCalendarBySql("select * from AlbumTable order by createTime desc;", 2))
        AlbumImagesArray.push_back(row[1]);
}

int AlbumImageViewController::numberOfRowsInSection(qk::TableView&, int)
{
    return int((AlbumImagesArray.size() + 2) / 3);
}

double AlbumImageViewController::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath)
{
    return PageLayout::current().is(qk::DeviceClass::Phone55) ? 120 : 100;
}

std::shared_ptr<qk::TableViewCell> AlbumImageViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = std::make_shared<qk::TableViewCell>();
    cell->setName("albumRow");
    cell->setBackgroundColor(qk::Color::clear());
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    double rowHeight = heightForRowAtIndexPath(table, indexPath);
    double side = rowHeight - 8;
    double gap = (table.bounds().width() - 3 * side) / 4;
    for (int column = 0; column < 3; ++column) {
        std::size_t item = std::size_t(indexPath.row) * 3 + std::size_t(column);
        if (item >= AlbumImagesArray.size())
            break;
        qk::Rect frame { gap + column * (side + gap), 4, side, side };
        auto picture = std::make_shared<qk::ImageView>(frame);
        picture->setTag(101 + column);
        picture->setName("albumItem");
        picture->setContentMode(qk::ContentMode::AspectFill);
        picture->setClipsToBounds(true);
        auto button = std::make_shared<qk::Button>(frame);
        button->setTag(201 + column);
        button->setName("albumItem" + std::to_string(item));
        cell->contentView().addSubview(picture);
        cell->contentView().addSubview(button);
        // The picture is looked up off the main thread; the button answers once it shows.
        std::string url = AlbumImagesArray[item];
        std::weak_ptr<qk::ImageView> weakPicture = picture;
        std::weak_ptr<qk::Button> weakButton = button;
        qk::dispatchGlobal(
            qk::Owner(weak_from_this()),
            [url, item]() -> std::string {
                if (item == 0)
                    return {};
                auto asset = qk::PhotoLibrary().assetForURL(url);
                if (!asset) {
                    qk::NSLog("error=no asset " + url);
                    return {};
                }
                return qk::PhotoLibrary::thumbnail(*asset).value_or(std::string());
            },
            [this, item, weakPicture, weakButton](std::string bytes) {
                auto shown = weakPicture.lock();
                auto tappable = weakButton.lock();
                if (!shown || !tappable)
                    return;
                if (item == 0)
                    shown->setImage(qk::Image::named(kCameraItem));
                else if (!bytes.empty())
                    shown->setImage(qk::Image::fromData(bytes));
                else
                    return;
                tappable->setTitle(std::to_string(item));
                tappable->setTitleColor(qk::Color::clear());
                tappable->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
                    [this, item](qk::Control&) { touchOrSelect(int(item)); });
            });
    }
    return cell;
}

void AlbumImageViewController::touchOrSelect(int index)
{
    if (index == 0) {
        auto camera = std::make_shared<qk::CameraController>();
        camera->setDelegate(this);
        presentViewController(camera, qk::Animated::Yes);
        return;
    }
    if (index < 0 || std::size_t(index) >= AlbumImagesArray.size())
        return;
    auto asset = qk::PhotoLibrary().assetForURL(AlbumImagesArray[std::size_t(index)]);
    if (!asset) {
        qk::NSLog("error=no asset " + AlbumImagesArray[std::size_t(index)]);
        return;
    }
    auto bytes = qk::PhotoLibrary::fullResolutionImage(*asset);
    auto image = bytes ? qk::Image::fromData(*bytes) : qk::Image {};
    if (!image)
        return;
    SaveImage(image, QKDiaryEditViewRurEdur::freeImageName());
}

void AlbumImageViewController::didFinishPickingImage(qk::ViewController& picker, const qk::PickedImage& picked)
{
    auto image = QKGlobal::imageDrawToSize(picked.image, QKGlobal::GetToImageSize(picked.image.size()));
    picker.dismissViewController(qk::Animated::Yes);
    SaveImage(image, QKDiaryEditViewRurEdur::freeImageName());
}

void AlbumImageViewController::imagePickerDidCancel(qk::ViewController& picker)
{
    picker.dismissViewController(qk::Animated::Yes);
}

void AlbumImageViewController::SaveImage(const qk::Image& image, const std::string& fileName)
{
    if (!MemoPictureFiles::SaveImage(image, fileName)) {
        qk::NSLog("图片保存失败: " + fileName);
        return;
    }
    if (auto editor = m_editor.lock())
        editor->returnFormAlbumImagesTableView(image, fileName);
    pressBack();
}

void AlbumImageViewController::pressBack()
{
    MemoPickerFrame::close(view(), {});
}
