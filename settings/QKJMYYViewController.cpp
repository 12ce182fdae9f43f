/*
 * Shows four level names as table rows, with check marks drawn from the stored levels. loadView
 * builds the page and its table, viewDidLoad fills in the names and reloads, and each cell then
 * asks PaneLevels about its own name. A tap goes through PaneLevels and reloads the table, so no
 * selection is kept in the object. PressBack starts the closing reveal and tells the two linked
 * pages, and animationDidStop takes the views down afterwards.
 */
#include "settings/QKJMYYViewController.h"

#include "engine/PaneLevels.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "settings/QKSettingsDetailViewController.h"
#include "settings/QKThemeViewController.h"
#include "settings/SettingsPageSkeleton.h"

namespace {

constexpr const char* kCellIdentifier = "jmyyCell";

} // namespace

QKJMYYViewController::~QKJMYYViewController()
{
    // The list is null when the view was never loaded. It has this object as data source and
    // delegate and, being shared, may outlive the page, so both are cleared.
    if (listView) {
        listView->setDataSource(nullptr);
        listView->setDelegate(nullptr);
    }
}

void QKJMYYViewController::loadView()
{
    m_frame = buildSettingsPageSkeleton("QKJMYYView", qk::Owner(weak_from_this()));
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    imageViewbeijing = addHiddenBackdrop(m_frame);
    m_frame.titleLabel->setText(QKGlobal::GetCaptionByKey("QKSETTINGS_JMYY"));
    m_frame.addBackBarButton("PressBack", "返回", { 5, 22, 50, 30 }, [this] { PressBack(); });
    auto& root = *m_frame.view;
    double w = root.bounds().width(), h = root.bounds().height();
    listView = std::make_shared<qk::TableView>(
        qk::Rect { 0, PageFrame::kBarHeight, w, h - PageFrame::kBarHeight }, qk::TableViewStyle::Grouped);
    listView->setName("listView");
    listView->setBackgroundColor(qk::Color::clear());
    listView->setDataSource(this);
    listView->setDelegate(this);
    root.addSubview(listView);
    setView(m_frame.view);
}

void QKJMYYViewController::viewDidLoad()
{
    // These names are both the row titles and the keys looked up in PaneLevels, so changing one
    // changes what is read and written. Their count has to match the 4 in numberOfRowsInSection.
    numArray = { "不透", "微透", "半透", "高透" };
    imageView->setImage(QKGlobal::setBackGroundImageView());
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { PressBack(); });
    listView->reloadData();
}

std::shared_ptr<qk::TableViewCell> QKJMYYViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kCellIdentifier);
    int row = indexPath.row;
    if (row < 0 || row >= int(numArray.size()))
        return cell;
    cell->setName("level." + std::to_string(row));
    cell->textLabel()->setText(numArray[row]);
    // Read every time: the file is the page's only state. A level the file lacks reads as chosen.
    bool unchosen = PaneLevels::readCopyingWhenMissing().get(numArray[row]).string() == "0";
    // Both cases are set because a reused cell still carries the mark of the row it showed before.
    cell->setAccessoryType(unchosen ? qk::TableViewCellAccessory::None : qk::TableViewCellAccessory::Checkmark);
    return cell;
}

void QKJMYYViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    int row = indexPath.row;
    if (row < 0 || row >= int(numArray.size()))
        return;
    if (PaneLevels::readCopyingWhenMissing().get(numArray[row]).string() == "0")
        PaneLevels::chooseLevel(numArray[row]);
    table.reloadData();
}

void QKJMYYViewController::PressBack()
{
    // A second press during the reveal would start it again, so m_closing stays set once the page
    // begins to leave.
    if (m_closing || !isViewLoaded())
        return;
    m_closing = true;
    auto page = view();
    // The callback holds the page by shared pointer, so it lives until animationDidStop has run
    // even if its opener lets go.
    Presentations::revealOut(*page, page->superview(), QKGlobal::GetAnimationTime(),
        [self = std::static_pointer_cast<QKJMYYViewController>(shared_from_this())] { self->animationDidStop(); });
    if (auto theme = qkthemeViewController.lock())
        theme->setBackImageReturn(0);
    if (auto detail = qksettingsdetailViewController.lock())
        detail->RefreshSettingView();
}

void QKJMYYViewController::animationDidStop()
{
    if (listView) {
        listView->removeFromSuperview();
        listView->setDataSource(nullptr);
        listView->setDelegate(nullptr);
    }
    view()->removeFromSuperview();
}
