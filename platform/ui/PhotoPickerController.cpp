#include "platform/ui/PhotoPickerController.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SheetBar.h"

namespace qk {

namespace {

constexpr double kGap = 2;

std::vector<PhotoAsset> photosOf(const PhotoGroup& group)
{
    std::vector<PhotoAsset> photos;
    for (const auto& a : group.assets)
        if (a.type == AssetType::Photo)
            photos.push_back(a);
    return photos;
}

// The camera roll is the system's; any other album is named by whoever made it.
Text albumTitle(const PhotoGroup& album)
{
    return album.type == PhotoGroupType::SavedPhotos ? Text("相机胶卷") : userText(album.name);
}

} // namespace

PhotoPickerController::PhotoPickerController()
    : PhotoPickerController(PhotoLibrary())
{
}

PhotoPickerController::PhotoPickerController(PhotoLibrary library)
    : m_library(std::move(library))
{
    auto groups = m_library.groups();
    if (auto* found = std::get_if<std::vector<PhotoGroup>>(&groups)) {
        for (auto& g : *found) {
            g.assets = photosOf(g);
            m_albums.push_back(std::move(g));
        }
    } else {
        m_denied = true;
    }
}

PhotoPickerController::~PhotoPickerController()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

void PhotoPickerController::viewDidLoad()
{
    auto& root = view();
    double w = root->bounds().width(), h = root->bounds().height();
    root->setBackgroundColor(Color::white());
    m_bar = std::make_shared<SheetBar>(w, Owner(weak_from_this()));
    // A system sheet over the pages: Escape cancels it, as its 取消 does.
    PopUp::declare(*root, &m_bar->setRightButton("取消", "photoPicker.cancel", [this] { cancel(); }), nullptr,
        FrontKind::SystemSheet);
    root->addSubview(m_bar);
    m_table = std::make_shared<TableView>(Rect { 0, SheetBar::height, w, h - SheetBar::height });
    m_table->setName("photoPicker.albums");
    m_table->setRowHeight(60);
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    root->addSubview(m_table);
    m_grid = std::make_shared<ScrollView>(Rect { 0, SheetBar::height, w, h - SheetBar::height });
    m_grid->setName("photoPicker.grid");
    m_grid->setHidden(true);
    root->addSubview(m_grid);
    if (m_denied) {
        auto denied = std::make_shared<Label>(Rect { 20, SheetBar::height + 40, w - 40, 60 });
        denied->setName("photoPicker.denied");
        denied->setNumberOfLines(0);
        denied->setTextAlignment(TextAlignment::Center);
        denied->setTextColor(Color::gray());
        denied->setText("此应用程序没有权限访问您的照片。\n您可以在“设置”中更改。");
        root->addSubview(denied);
    }
    showAlbums();
}

std::shared_ptr<TableViewCell> PhotoPickerController::cellForRowAtIndexPath(TableView& table, IndexPath path)
{
    auto cell = table.dequeueReusableCellWithIdentifier("album");
    if (!cell)
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Subtitle, "album");
    const PhotoGroup& album = m_albums[size_t(path.row)];
    cell->textLabel()->setText(albumTitle(album));
    cell->detailTextLabel()->setText(std::to_string(album.assets.size()));
    cell->setAccessoryType(TableViewCellAccessory::DisclosureIndicator);
    cell->setName("album:" + album.name);
    Image cover;
    if (!album.assets.empty())
        if (auto bytes = PhotoLibrary::thumbnail(album.assets.front()))
            cover = Image::fromData(*bytes);
    cell->imageView()->setImage(cover);
    return cell;
}

void PhotoPickerController::didSelectRowAtIndexPath(TableView& table, IndexPath path)
{
    table.deselectRowAtIndexPath(path, Animated::No);
    showAlbum(size_t(path.row));
}

void PhotoPickerController::showAlbums()
{
    m_open.reset();
    m_bar->setTitle("照片");
    if (m_bar->leftButton())
        m_bar->leftButton()->setHidden(true);
    m_grid->setHidden(true);
    m_table->setHidden(false);
    m_table->reloadData();
}

void PhotoPickerController::showAlbum(std::size_t index)
{
    if (index >= m_albums.size())
        return;
    m_open = index;
    const PhotoGroup& album = m_albums[index];
    m_bar->setTitle(albumTitle(album));
    m_bar->setLeftButton("照片", "photoPicker.back", [this] { showAlbums(); });
    for (auto& v : std::vector(m_grid->subviews()))
        v->removeFromSuperview();
    double width = m_grid->bounds().width();
    double side = (width - kGap * (columns + 1)) / columns;
    for (std::size_t i = 0; i < album.assets.size(); ++i) {
        Rect frame { kGap + double(i % columns) * (side + kGap), kGap + double(i / columns) * (side + kGap), side,
            side };
        auto cell = std::make_shared<ImageView>(frame);
        cell->setName("photo:" + std::to_string(i));
        cell->setContentMode(ContentMode::AspectFill);
        cell->setClipsToBounds(true);
        cell->setBackgroundColor(Color::lightGray());
        if (auto bytes = PhotoLibrary::thumbnail(album.assets[i]))
            cell->setImage(Image::fromData(*bytes));
        cell->setUserInteractionEnabled(true);
        cell->addGestureRecognizer(std::make_shared<TapGestureRecognizer>(
            Owner(weak_from_this()), [this, i](GestureRecognizer&) { pick(i); }));
        m_grid->addSubview(cell);
    }
    std::size_t rows = (album.assets.size() + columns - 1) / columns;
    m_grid->setContentSize({ width, kGap + double(rows) * (side + kGap) });
    m_table->setHidden(true);
    m_grid->setHidden(false);
}

void PhotoPickerController::pick(std::size_t photo)
{
    if (!m_open || photo >= m_albums[*m_open].assets.size())
        return;
    const PhotoAsset& asset = m_albums[*m_open].assets[photo];
    auto bytes = PhotoLibrary::fullResolutionImage(asset);
    if (!bytes) {
        NSLog("photo picker: cannot read " + asset.path);
        return;
    }
    PickedImage picked { Image::fromData(*bytes), *bytes, asset };
    auto self = shared_from_this();
    if (m_delegate)
        m_delegate->didFinishPickingImage(*this, picked);
}

void PhotoPickerController::cancel()
{
    auto self = shared_from_this();
    if (m_delegate)
        m_delegate->imagePickerDidCancel(*this);
}

} // namespace qk
