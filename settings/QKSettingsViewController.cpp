/*
 * Shows the settings as a table in sections and turns a tap into the matching page, mail form or
 * call. A section and row pair is converted by SettingsRows::rowNumber into one running number,
 * which picks both the caption key of the cell and the action in openRow. Pages laid over the list
 * are held by keep until they are seen to be closed, while the backup page goes onto a navigation
 * stack. The one value edited here is systemCalNum, which is stored when the back button or a
 * swipe leaves the page.
 */
#include "settings/QKSettingsViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalStore.h"
#include "engine/QKGlobalTheme.h"
#include "pages/DelegateSwitches.h"
#include "pages/MainScreenRefresh.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "pages/arguments/QKDiarySelectDateViewControllerArguments.h"
#include "pages/arguments/QKSettingsDetailViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ShownText.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "settings/FeedbackMail.h"
#include "settings/QKSetBackupViewController.h"
#include "settings/SettingsPageSkeleton.h"
#include "settings/SettingsRows.h"

#include <algorithm>

namespace {

constexpr const char* kCellIdentifier = "qksettingDentifier";
// These tags mark the views that cellForRowAtIndexPath adds to a cell, so that they can be found
// and removed before the cell is filled again.
constexpr int kTimeLabelTag = 101;
constexpr int kSwitchTag = 102;
constexpr double kFooterHeight = 60;
constexpr double kComposerSlide = 0.5;
constexpr double kCloseFlip = 0.5;

} // namespace

// The table was given this page as data source and delegate and may outlive it, so both are
// cleared. Without a loaded view there is no table to clear.
QKSettingsViewController::~QKSettingsViewController()
{
    if (m_tView) {
        m_tView->setDataSource(nullptr);
        m_tView->setDelegate(nullptr);
    }
}

void QKSettingsViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKSettingsView" }, qk::Owner(weak_from_this()));
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    navigationItem1 = m_frame.titleLabel;
    navigationItem1->setName("navigationItem1");

    imageViewbeijing = addHiddenBackdrop(m_frame);

    auto body = addSettingsList(m_frame, this, this);
    scrollViewBottom = body.scrollView;
    m_tView = body.table;
    m_frame.addBackBarButton("buttonCancelPressed", "返回", { 5, 22, 50, 30 }, [this] { buttonCancelPressed(); });
    setView(m_frame.view);
}

void QKSettingsViewController::viewDidLoad()
{
    layOut();
    m_tView->setBackgroundColor(qk::Color::clear());
    SetInitDisplay();
    imageView->setImage(QKGlobal::setBackGroundImageView());
    // Keys and section sizes must be in place before the reload below, because the table takes its
    // section and row counts from them. The group list is emptied first so that filling it twice
    // cannot double the sections.
    arrayKeys.assign(SettingsRows::kKeys.begin(), SettingsRows::kKeys.end());
    arrayKeysGroup.clear();
    for (int size : SettingsRows::kSectionSizes)
        arrayKeysGroup.push_back(std::to_string(size));
    // The swipe shares the back button's handler, so both ways out store systemCalNum.
    addSwipeBack(*scrollViewBottom, qk::Owner(weak_from_this()), [this] { buttonCancelPressed(); });
    m_tView->reloadData();
    // The rows hold captions of the script they were made in; a switch of script makes them anew.
    qk::NotificationCenter::defaultCenter().addObserver(
        qk::Owner(weak_from_this()), qk::shownTextDidChangeNotification, [this](const qk::Notification&) {
            SetInitDisplay();
            m_tView->reloadData();
        });
}

void QKSettingsViewController::layOut()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double w = screen.width(), h = screen.height();
    if (!QKGlobal::isIPhone6() && !QKGlobal::isIPhone6Plus())
        w = 320;
    if (QKGlobal::isIPhone5())
        h = 568;
    else if (!QKGlobal::isIPhone6() && !QKGlobal::isIPhone6Plus())
        h = 480;
    view()->setFrame({ 0, 0, w, h });
    imageView->setFrame({ 0, 0, w, h });
    imagesxTop->setFrame({ 0, 0, w, 58 });
    imagesxMiddle->setFrame({ 0, 58, w, h - 28 });
    imageViewbeijing->setFrame({ 0, 0, w, h });
    imageViewbeijing->setHidden(true);
    // The table's position is relative to this scroll view, which starts at 20. With top at 68 and
    // a 568-point page, the table sits at 48 and is 500 high, so it ends at 548, exactly the
    // height of the scroll view.
    scrollViewBottom->setFrame({ 0, 20, w, h - 20 });
    // The list starts under the bar (68 points down on the taller phones, 58 on the 3.5-inch
    // one) and ends with its scroll view, so its last rows and footer can be scrolled into view.
    double top = QKGlobal::isIPhone5() || QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus() ? 68 : 58;
    m_tView->setFrame({ 0, top - 20, w, h - top });
    navigationItem1->setFrame({ 60, 22, w - 120, 30 });
}

void QKSettingsViewController::SetInitDisplay()
{
    // The delegate is asked through an interface it may not have; in that case, and for any value
    // other than 1, the switch starts off.
    auto* switches = dynamic_cast<DelegateSwitches*>(qk::Application::shared().delegate());
    systemCalNum = switches && switches->isSystemCalNum() == 1 ? 1 : 0;
    // The title label exists only once the view is loaded, so an earlier call updates just the
    // switch value.
    if (isViewLoaded())
        navigationItem1->setText(QKGlobal::GetCaptionByKey("QKSETTINGS_GXSZ"));
}

// The detail page calls this after a save. The list takes the current background again and passes
// the refresh on to the main screen, which the detail page then does not refresh itself. Without a
// main screen the cast gives null and that step is skipped.
void QKSettingsViewController::RefreshSettingViewAgain()
{
    if (isViewLoaded())
        imageView->setImage(QKGlobal::setBackGroundImageView());
    if (auto* main = dynamic_cast<MainScreenRefresh*>(qkrootviewController().get()))
        main->RefreshTdCalendarView();
}

int QKSettingsViewController::numberOfSectionsInTableView(qk::TableView&)
{
    return int(arrayKeysGroup.size());
}

int QKSettingsViewController::numberOfRowsInSection(qk::TableView&, int section)
{
    // The sizes are kept as text and turned into numbers here. A section outside the list has no
    // rows.
    if (section < 0 || section >= int(arrayKeysGroup.size()))
        return 0;
    return int(qk::intValue(arrayKeysGroup[section]));
}

std::shared_ptr<qk::TableViewCell> QKSettingsViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    std::shared_ptr<qk::TableViewCell> cell;
    // Refills the cell already shown at this place instead of making another, which is why
    // leftovers from its last drawing have to be cleared further down.
    if (auto* shown = table.cellForRowAtIndexPath(indexPath))
        cell = std::static_pointer_cast<qk::TableViewCell>(shown->shared_from_this());
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kCellIdentifier);
    auto d = SettingsRows::rowNumber(indexPath.section, indexPath.row);
    // An unknown section and row pair, or a number beyond the keys, gives back the cell with no
    // new content.
    if (!d || *d >= int(arrayKeys.size()))
        return cell;
    const std::string& key = arrayKeys[*d];
    cell->setName("row." + key);
    cell->textLabel()->setText(QKGlobal::GetCaptionByKey(key));
    cell->textLabel()->setTextColor(qk::Color::black());
    // A cell shown before keeps its extra views; they are made afresh.
    for (int tag : { kTimeLabelTag, kSwitchTag }) {
        // Loops because a cell may hold more than one view with the tag. Each pass detaches the
        // one found, so the next search cannot return it again.
        while (auto* extra = cell->viewWithTag(tag))
            extra->removeFromSuperview();
    }
    double w = qk::Screen::main().bounds().width();
    if (key == "QKSETTINGS_JRTXTIME") {
        // Leaves 15 points to the right edge: on a 320-point screen the label runs from 160 to
        // 305.
        auto time = std::make_shared<qk::Label>(qk::Rect { w - 160, 7, 145, 30 });
        time->setName("noticeTime");
        time->setTag(kTimeLabelTag);
        time->setTextAlignment(qk::TextAlignment::Right);
        time->setFont(qk::Font::systemFont(15));
        time->setBackgroundColor(qk::Color::clear());
        time->setTextColor(qk::Color::lightGray());
        // Read from the settings each time the cell is filled, so a reload is enough to show a new
        // time.
        time->setText(QKGlobal::GetQKSettingsValue("QKSETTINGS_JRTXTIME").string());
        cell->addSubview(time);
        // The caption leaves room for the time.
        cell->textLabel()->setNumberOfLines(1);
    } else if (key == "QKSETTINGS_SYSTEMCal") {
        // The sum keeps the switch 70 points from the right edge on every width: x is 250 at 320
        // points and 305 at 375.
        auto toggle = std::make_shared<qk::Switch>(qk::Rect { w - 320 + 250, 8, 50, 20 });
        toggle->setName("systemCalSwitch");
        toggle->setTag(kSwitchTag);
        toggle->setOn(systemCalNum == 1);
        toggle->addTarget(
            qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()), [this](qk::Control&) { switchChangeValue(); });
        cell->addSubview(toggle);
    }
    return cell;
}

// Flips the field and then sets the switch from it, so the field decides and the switch only shows
// it. Nothing is stored until the page is left.
void QKSettingsViewController::switchChangeValue()
{
    systemCalNum = systemCalNum == 1 ? 0 : 1;
    if (auto* toggle = m_tView ? dynamic_cast<qk::Switch*>(m_tView->viewNamed("systemCalSwitch")) : nullptr)
        toggle->setOn(systemCalNum == 1);
}

double QKSettingsViewController::heightForFooterInSection(qk::TableView&, int section)
{
    // Sections count from zero, so the last one is the number of sizes minus one.
    // viewForFooterInSection uses the same test, and the two must change together.
    return section == int(SettingsRows::kSectionSizes.size()) - 1 ? kFooterHeight : 0;
}

std::shared_ptr<qk::View> QKSettingsViewController::viewForFooterInSection(qk::TableView& table, int section)
{
    if (section != int(SettingsRows::kSectionSizes.size()) - 1)
        return nullptr;
    auto footer = std::make_shared<qk::View>(qk::Rect { 0, 0, table.bounds().width(), kFooterHeight });
    auto label = std::make_shared<qk::Label>(qk::Rect { 10, 6, table.bounds().width() - 20, kFooterHeight - 12 });
    label->setName("versionFooter");
    label->setNumberOfLines(2);
    label->setFont(qk::Font::systemFont(13));
    label->setTextColor(qk::Color::darkGray());
    label->setTextAlignment(qk::TextAlignment::Center);
    label->setBackgroundColor(qk::Color::clear());
    // The version comes from the app bundle's own Info.plist, so the footer needs no edit for a
    // new build.
    std::string version
        = qk::Plist::readFile(qk::files::join(qk::Sandbox::bundle(), "Info.plist")).get("CFBundleVersion").string();
    label->setText(SettingsRows::footerText(version));
    footer->addSubview(label);
    return footer;
}

void QKSettingsViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    // A place that belongs to no row opens nothing, but its highlight is still cleared.
    if (auto d = SettingsRows::rowNumber(indexPath.section, indexPath.row))
        openRow(*d);
    table.deselectRowAtIndexPath(indexPath, qk::Animated::Yes);
}

// Expects a running number from SettingsRows::rowNumber. The row's tap value chooses the action,
// so a new kind of row needs a case here.
void QKSettingsViewController::openRow(int d)
{
    SettingsRows::Row row = SettingsRows::rowAt(d);
    switch (row.tap) {
    case SettingsRows::Tap::Backup:
        openBackup(QKGlobal::GetCaptionByKey(std::string(row.key)));
        break;
    case SettingsRows::Tap::Detail:
        openDetail(row.kind);
        break;
    case SettingsRows::Tap::OwnFestival: {
        QKDiaryEditViewControllerArguments ownFestival;
        ownFestival.shengri = 11;
        slideInPage(PageRegistry::make("QKDiaryEditViewController", *this, ownFestival));
        break;
    }
    case SettingsRows::Tap::CalendarImport:
        qk::NSLog("系统日历日程");
        break;
    case SettingsRows::Tap::NoticeTime: {
        QKDiarySelectDateViewControllerArguments noticeTime;
        noticeTime.settingsFlag = 2;
        if (auto page = PageRegistry::make("QKDiarySelectDateViewController", *this, noticeTime)) {
            // This page appears in place without sliding in, but it still has to be kept, as only
            // its view is handed to the list's view.
            keep(page);
            view()->addSubview(page->view());
            view()->bringSubviewToFront(page->view().get());
        }
        break;
    }
    case SettingsRows::Tap::Review:
        QKGlobal::OpenBWLPJ();
        break;
    case SettingsRows::Tap::FeedbackMail:
        sendFeedbackMail();
        break;
    case SettingsRows::Tap::About:
        slideInPage(PageRegistry::make("QKGsjianjieViewController", *this));
        break;
    }
}

// The kind becomes the detail page's nType and is passed when the page is made, before its view is
// asked for and loaded.
void QKSettingsViewController::openDetail(int kind)
{
    auto page = PageRegistry::make(
        "QKSettingsDetailViewController", *this, QKSettingsDetailViewControllerArguments { .nType = kind });
    if (!page)
        return;
    keep(page);
    double width = view()->bounds().width();
    // Inserting the view with animation switched off leaves the slide below as the only movement
    // seen.
    qk::performWithoutAnimation([&] {
        view()->addSubview(page->view());
        view()->bringSubviewToFront(page->view().get());
    });
    // Kind 0 is the script setting. The flag is written as soon as its page opens, whether or not
    // a different script is chosen there.
    if (kind == 0) {
        qk::UserDefaults::standard().setObject("ziTiFlag", qk::Plist("1"));
        qk::UserDefaults::standard().synchronize();
    }
    Presentations::slideIn(*view(), page->view(), width, 0, QKGlobal::GetAnimationTime());
}

void QKSettingsViewController::slideInPage(const std::shared_ptr<qk::ViewController>& page)
{
    // Accepts null so that callers can pass on the registry's result without testing it.
    if (!page)
        return;
    keep(page);
    Presentations::slideIn(*view(), page->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void QKSettingsViewController::openBackup(const std::string& title)
{
    auto page = std::make_shared<QKSetBackupViewController>();
    page->setTitle(title);
    // Flipped in over the main screen the list is in no navigation stack: the backup page goes
    // onto the main screen's.
    qk::NavigationController* navigation = navigationController();
    // The list's own navigation is tried first and the main screen's second. With neither, the
    // page is dropped and only a log line is left.
    if (!navigation) {
        if (auto root = qkrootviewController())
            navigation = root->navigationController();
    }
    if (!navigation) {
        qk::NSLog("QKSetBackupViewController: no navigation to push onto");
        return;
    }
    // The navigation stack owns the page from here on, so it is not passed to keep.
    navigation->pushViewController(page, qk::Animated::Yes);
}

void QKSettingsViewController::keep(const std::shared_ptr<qk::ViewController>& page)
{
    // Closed pages are dropped here, on the next opening, and not when they close. This must run
    // before the new page is added: its view has no superview yet, so it would be taken for a
    // closed one and released.
    std::erase_if(m_covering, [](const auto& shown) { return !shown->isViewLoaded() || !shown->view()->superview(); });
    m_covering.push_back(page);
}

void QKSettingsViewController::sendFeedbackMail()
{
    FeedbackMail::AppFacts facts = FeedbackMail::currentFacts();
    // Asked first, so that the composer is made only where mail can be sent; otherwise the
    // fallback link is opened.
    if (!qk::MailComposeController::canSendMail()) {
        qk::Outbox::openURL(FeedbackMail::fallbackLink(facts));
        return;
    }
    picker = std::make_shared<qk::MailComposeController>();
    // The composer gets a weak reference to this page, which itself owns the composer through
    // picker, so the two do not keep each other alive.
    picker->setMailComposeDelegate(weakAs<qk::MailComposeDelegate>());
    picker->setTitle(FeedbackMail::kSubject);
    picker->setSubject(FeedbackMail::kSubject);
    picker->setToRecipients({ FeedbackMail::kAddress });
    picker->setMessageBody(FeedbackMail::body(facts));
    Presentations::slideIn(*view(), picker->view(), 0, view()->bounds().height(), kComposerSlide);
}

void QKSettingsViewController::didFinishWithResult(qk::MailComposeController& composer, qk::MailComposeResult result)
{
    logMailResult(result);
    auto shown = composer.shared_from_this();
    Presentations::revealOut(*composer.view(), view()->superview(), QKGlobal::GetAnimationTime(),
        [shown, weak = std::weak_ptr<qk::ViewController>(weak_from_this())] {
            shown->view()->removeFromSuperview();
            if (auto self = std::static_pointer_cast<QKSettingsViewController>(weak.lock());
                self && self->picker == shown)
                self->picker.reset();
        });
}

bool QKSettingsViewController::askBeforeEndingWithTypedMail(
    qk::MailComposeController& composer, std::function<void()> end)
{
    // The end action is handed over to the question and is not called directly here.
    return m_mailQuestion.askBeforeEnding(true, *composer.view(), "邮件尚未发送，放弃输入的内容？", std::move(end));
}

// Despite its name this stores the switch: first in the app delegate, where SetInitDisplay reads
// it, then in the settings and their file. A failed write is logged and the page closes all the
// same.
void QKSettingsViewController::buttonCancelPressed()
{
    if (auto* switches = dynamic_cast<DelegateSwitches*>(qk::Application::shared().delegate()))
        switches->setIsSystemCalNum(int(systemCalNum));
    QKGlobal::SetQKSettingsValue("QKSETTINGS_SYSTEMCal", qk::Plist(std::int64_t(systemCalNum)));
    if (!QKGlobal::SaveGlobalDictQKSettings())
        qk::NSLog("QKSettingsViewController: cannot write QKSettings.plist");
    // The list can be shown in two ways. On top of a navigation stack it is popped; otherwise it
    // lies over another screen and is flipped away.
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
    else
        CloseView();
}

void QKSettingsViewController::CloseView()
{
    if (!isViewLoaded())
        return;
    // Keeps the page alive during the call below, even if removing its view makes the last other
    // owner let go.
    auto self = shared_from_this();
    Presentations::flipOut(view(), kCloseFlip);
}
