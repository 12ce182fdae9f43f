/*
 * Lists the almanac items of one activity and runs the search for the item tapped. Each character
 * of the key string is one row, and "YJX_" plus that character is its caption key. A tap hands the
 * days found to the root page through QKSelectDateRoot and then pops the navigation back to its
 * first page. The root is held weakly: when it is gone, the result is dropped and only the pop
 * takes place.
 */
#include "calendar/QKSelectDateDetailViewController.h"

#include "calendar/AuspiciousDaySearch.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "pages/QKSelectDateRoot.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

QKSelectDateDetailViewController::QKSelectDateDetailViewController()
    : SelectDatePage({ "QKSelectDateDetailView", "barButtonCancelItem", "lableTitle", "QKSelectDateDetail_Title" })
{
}

void QKSelectDateDetailViewController::loadView()
{
    SelectDatePage::loadView();
    // The outlets share the base's button and label, so they are taken after its loadView has run.
    barButtonCancelItem = m_backButton;
    lableTitle = m_titleLabel;
}

void QKSelectDateDetailViewController::buttonPressedSave()
{
    if (isViewLoaded())
        view()->removeFromSuperview();
}

int QKSelectDateDetailViewController::numberOfRowsInSection(qk::TableView&, int)
{
    // The codes are single ASCII characters.
    return int(m_dataKeys.size());
}

std::shared_ptr<qk::TableViewCell> QKSelectDateDetailViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    std::string code(1, m_dataKeys.at(indexPath.row));
    return centredCell(table, "qkselectdatedetailrowDentifier", QKGlobal::GetCaptionByKey("YJX_" + code));
}

void QKSelectDateDetailViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    std::string code(1, m_dataKeys.at(indexPath.row));
    auto dates = AuspiciousDaySearch::daysOfMonth(curDate(), code);
    table.deselectRowAtIndexPath(indexPath, qk::Animated::Yes);

    if (auto root = rootController().lock()) {
        if (auto* receiver = dynamic_cast<QKSelectDateRoot*>(root.get()))
            receiver->SetZrResult(std::move(dates), code);
        // The result is handed over before the flip starts and the description is switched on
        // after it. The animated block is empty, so the transition on the root's view is all that
        // moves.
        if (root->isViewLoaded()) {
            qk::AnimationOptions flip;
            flip.duration = QKGlobal::GetAnimationTime();
            flip.curve = qk::AnimationCurve::EaseInOut;
            flip.transition = qk::TransitionType::FlipFromRight;
            flip.transitionView = root->view().get();
            qk::animate(flip, [] {});
        }
        if (auto* receiver = dynamic_cast<QKSelectDateRoot*>(root.get()))
            receiver->setDescInfo(true);
    }
    if (auto* navigation = navigationController())
        navigation->popToRootViewController(qk::Animated::Yes);
}
