#include "app/AWDataModelView.h"

#include "app/AWBannerCell.h"
#include "app/AWCategories.h"
#include "app/AWUtil.h"
#include "app/AWWallClient.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/TextLayout.h"
#include "platform/net/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr const char* cellIdentifier = "TableTableViewCell";

// Loads the picture at `url` into the view through the download cache, without a placeholder; a
// picture that does not come leaves the view empty.
void loadPicture(const std::shared_ptr<qk::ImageView>& view, const std::string& url)
{
    if (url.empty())
        return;
    std::weak_ptr<qk::ImageView> target = view;
    qk::ImageCache::shared().load(url, qk::Owner(target), [target](const qk::ImageCache::Result& result) {
        if (auto shown = target.lock(); shown && result.image && result.image->bytes)
            shown->setImage(qk::Image::fromData(*result.image->bytes));
    });
}

std::shared_ptr<qk::Label> wrappedLabel(const qk::Rect& frame, const std::string& text, double size, const char* color)
{
    auto label = AWCategories::labelWithRect(frame, size, AWCategories::hexColor(color));
    label->setText(text);
    label->setNumberOfLines(0);
    label->setLineBreakMode(qk::LineBreak::CharWrap);
    return label;
}

} // namespace

std::shared_ptr<AWDataModelView> AWDataModelView::initWithFrame(const qk::Rect& frame)
{
    return std::make_shared<AWDataModelView>(frame);
}

AWDataModelView::AWDataModelView(const qk::Rect& frame)
    : qk::View(frame)
{
    setName("allModelsView");
    tableView = std::make_shared<qk::TableView>(qk::Rect { 0, -13, frame.width(), frame.height() });
    tableView->setName("wallTable");
    tableView->setBackgroundColor(AWCategories::hexColor("#eaeaea"));
    tableView->setBackgroundColor(qk::Color::white());
    tableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    tableView->setDataSource(this);
    tableView->setDelegate(this);
    addSubview(tableView);
    tableView->reloadData();
}

AWDataModelView::~AWDataModelView()
{
    tableView->setDataSource(nullptr);
    tableView->setDelegate(nullptr);
}

int AWDataModelView::numberOfRowsInSection(qk::TableView&, int section)
{
    return section == 0 ? 1 : static_cast<int>(m_dataModels.size());
}

double AWDataModelView::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    if (indexPath.section == 1)
        return 70;
    return m_hasBanner ? 105 : 12;
}

std::shared_ptr<qk::TableViewCell> AWDataModelView::cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    return indexPath.section == 0 ? bannerCell() : appCell(indexPath.row);
}

std::shared_ptr<qk::TableViewCell> AWDataModelView::bannerCell()
{
    auto cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Value1, cellIdentifier);
    cell->setName("bannerRow");
    cell->setBackgroundColor(AWCategories::hexColor("#eaeaea"));
    if (m_hasBanner) {
        auto carousel = AWBannerScrollView::initWithFrame({ 0, 0, defaultCellWidth, 100 });
        carousel->setDelegate(this);
        carousel->setBackgroundColor(qk::Color::white());
        carousel->setInterval(5);
        cell->addSubview(carousel);
        auto line = std::make_shared<qk::View>(qk::Rect { 0, 100, defaultCellWidth, 0.5 });
        line->setBackgroundColor(AWCategories::hexColor("#000000", 0.2));
        cell->addSubview(line);
        carousel->reloadData();
    }
    cell->setBackgroundColor(qk::Color::white());
    return cell;
}

std::shared_ptr<qk::TableViewCell> AWDataModelView::appCell(int row)
{
    auto cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Value1, cellIdentifier);
    cell->setName("appRow" + std::to_string(row));
    if (row < 0 || row >= static_cast<int>(m_dataModels.size()))
        return cell;
    AWAdItem& item = m_dataModels[row];
    cell->setBackgroundView(std::make_shared<qk::ImageView>(AWUtil::getUIImageFromAWBundleWithImageName("dm_list_bg")));
    cell->setSelectedBackgroundView(
        std::make_shared<qk::ImageView>(AWUtil::getUIImageFromAWBundleWithImageName("dm_list_bg_pressed")));
    cell->setBackgroundColor(qk::Color::white());

    auto logo = std::make_shared<qk::ImageView>(qk::Rect { 10, 10, 50, 50 });
    logo->setName("appLogo" + std::to_string(row));
    logo->setCornerRadius(10);
    logo->setBorderWidth(0.5);
    logo->setBorderColor(AWCategories::hexColor("#000000", 0.2));
    logo->setContentMode(qk::ContentMode::AspectFill);
    logo->setClipsToBounds(true);
    loadPicture(logo, item.logoURL);
    cell->addSubview(logo);

    qk::Rect logoFrame = logo->frame();
    qk::Font titleFont = qk::Font::systemFont(17);
    qk::Size titleSize = qk::TextLayout::measure(item.title, titleFont, defaultCellWidth - 80, qk::LineBreak::CharWrap);
    titleSize.height = std::min(titleSize.height, defaultCellHeight);
    auto title = wrappedLabel(
        { logoFrame.maxX() + 11, logoFrame.y() + 7, titleSize.width, titleSize.height }, item.title, 17, "#3d3d3d");
    cell->addSubview(title);

    qk::Font textFont = qk::Font::systemFont(13);
    qk::Size textSize = qk::TextLayout::measure(item.text, textFont, defaultCellWidth - 80, qk::LineBreak::CharWrap);
    auto text = wrappedLabel(
        { logoFrame.maxX() + 11, title->frame().maxY() - 5, textSize.width, 2 * textFont.lineHeight() + 10 }, item.text,
        13, "#818384");
    cell->addSubview(text);

    cell->setAccessoryView(
        std::make_shared<qk::ImageView>(AWUtil::getUIImageFromAWBundleWithImageName("dm_list_arrow")));
    item.position = row + 1;
    if (m_dataModelManager)
        m_dataModelManager->reportImpression({ item });
    cell->setBackgroundColor(qk::Color::white());
    return cell;
}

void AWDataModelView::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    if (indexPath.section != 1 || indexPath.row < 0 || indexPath.row >= static_cast<int>(m_dataModels.size()))
        return;
    if (m_dataModelManager) {
        const AWAdItem& item = m_dataModels[indexPath.row];
        m_dataModelManager->reportClick(item, AWWallClient::ClickKind::ListRow, item.position);
    }
}

std::optional<int> AWDataModelView::numberOfOptionsInScrollView(AWBannerScrollView&)
{
    return static_cast<int>(m_bannerDataModels.size());
}

bool AWDataModelView::scrollViewCustomizeCell(AWBannerScrollView& carousel, AWBannerCell& page, int index)
{
    auto picture
        = std::make_shared<qk::ImageView>(qk::Rect { 0, 0, carousel.frame().width(), carousel.frame().height() });
    picture->setContentMode(qk::ContentMode::AspectFill);
    picture->setClipsToBounds(true);
    picture->setUserInteractionEnabled(false);
    if (index >= 0 && index < static_cast<int>(m_bannerDataModels.size()))
        loadPicture(picture, m_bannerDataModels[index].pictureURL);
    page.addSubview(picture);
    return true;
}

void AWDataModelView::scrollViewDidScrollToIndex(AWBannerScrollView&, int index)
{
    if (m_dataModelManager && index >= 0 && index < static_cast<int>(m_bannerDataModels.size()))
        m_dataModelManager->reportImpression({ m_bannerDataModels[index] });
}

void AWDataModelView::scrollViewDidSelectAtIndex(AWBannerScrollView&, int index)
{
    if (m_dataModelManager && index >= 0 && index < static_cast<int>(m_bannerDataModels.size()))
        m_dataModelManager->reportClick(m_bannerDataModels[index], AWWallClient::ClickKind::Banner, 0);
}
