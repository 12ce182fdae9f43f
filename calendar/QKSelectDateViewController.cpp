/*
 * Shows the activities of the auspicious-day search and opens the item list of the one tapped. The
 * rows' caption keys are taken from the activity table at construction, and the codes behind each
 * key are filled in when the view loads. A tap looks up the codes, gives them to a new detail page
 * together with the month and the root page, pushes that page and slides its view in from the
 * right.
 */
#include "calendar/QKSelectDateViewController.h"

#include "calendar/AuspiciousDaySearch.h"
#include "calendar/QKSelectDateDetailViewController.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "pages/SwipeBack.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewCell.h"

QKSelectDateViewController::QKSelectDateViewController()
    : SelectDatePage({ "QKSelectDateView", "barButtonItem", "labelBarTitle", "QKSelectDate_Title" })
{
    // The vector keeps the table's order for the rows; m_dictDetail is sorted by key and serves
    // for lookup only.
    for (const auto& activity : AuspiciousDaySearch::activities())
        m_dataArray.push_back(activity.captionKey);
}

void QKSelectDateViewController::loadView()
{
    SelectDatePage::loadView();
    barButtonItem = m_backButton;
    labelBarTitle = m_titleLabel;
    // The search bar of the layout has no part in the search; only its background is set.
    seachBar = std::make_shared<qk::SearchBar>(qk::Rect {});
    seachBar->setName("seachBar");
    seachBar->setHidden(true);
    view()->addSubview(seachBar);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { goBack(); });
}

void QKSelectDateViewController::viewDidLoad()
{
    SelectDatePage::viewDidLoad();
    // Codes set beforehand replace the table as a whole; the two are not merged.
    if (m_dictDetail.empty()) {
        for (const auto& activity : AuspiciousDaySearch::activities())
            m_dictDetail[activity.captionKey] = activity.codes;
    }
    seachBar->setBackgroundColor(qk::Color::clear());
}

int QKSelectDateViewController::numberOfRowsInSection(qk::TableView&, int)
{
    return int(m_dataArray.size());
}

std::shared_ptr<qk::TableViewCell> QKSelectDateViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell
        = centredCell(table, "qkselectdaterowDentifier", QKGlobal::GetCaptionByKey(m_dataArray.at(indexPath.row)));
    cell->setAccessoryType(qk::TableViewCellAccessory::DisclosureIndicator);
    return cell;
}

void QKSelectDateViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    table.deselectRowAtIndexPath(indexPath, qk::Animated::Yes);
    auto detail = std::make_shared<QKSelectDateDetailViewController>();
    // A key that is missing from codes set from outside gives an empty string, and the detail page
    // then has no rows.
    auto found = m_dictDetail.find(m_dataArray.at(indexPath.row));
    detail->setDataKeys(found == m_dictDetail.end() ? std::string() : found->second);
    detail->setCurDate(curDate());
    detail->setRootController(rootController());
    detail->setParentController(std::static_pointer_cast<QKSelectDateViewController>(shared_from_this()));
    auto* navigation = navigationController();
    if (!navigation)
        return;
    navigation->pushViewController(detail, qk::Animated::Yes);
    auto& detailView = detail->view();
    // The frame the push gave the view is kept as the goal. On a page 320 wide the view starts 320
    // points to the right of it and slides back.
    qk::Rect place = detailView->frame();
    detailView->setFrame(place.offsetBy(view()->bounds().width(), 0));
    detailView->setHidden(false);
    qk::animate(QKGlobal::GetAnimationTime(), [&] { detailView->setFrame(place); });
}
