/*
 * Lists three backup actions, one per section, and carries the mail backup from archive to
 * composer. mailBackupSelected puts up a panel, starts a repeating timer and hands the writing to
 * a background dispatch; writer and timer meet in m_progress, an atomic that updateProcess polls.
 * When the result arrives whole, m_archiveReady is set, and the next tick that also sees full
 * progress closes the panel and goes on to the mail. The other two rows slide in a page made by
 * the registry, which this one keeps alive in m_covering.
 */
#include "settings/QKSetBackupViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalTheme.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/QKBackUpRestoreViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Sandbox.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "settings/SettingsPageSkeleton.h"

#include <cstdio>

namespace {

constexpr const char* kCellIdentifier = "backupIdentifer";
constexpr double kTick = 0.1;
constexpr double kComposerSlide = 0.5;
constexpr double kWiFiPageShift = 320;
constexpr double kWiFiPageSlide = 0.3;

} // namespace

QKSetBackupViewController::~QKSetBackupViewController()
{
    if (backupTableView) {
        backupTableView->setDataSource(nullptr);
        backupTableView->setDelegate(nullptr);
    }
    // The page may go while an archive is still being written, before closePanel has stopped the
    // repeating timer.
    if (timer)
        timer->invalidate();
}

void QKSetBackupViewController::loadView()
{
    m_frame = buildSettingsPageSkeleton("QKSetBackupView", qk::Owner(weak_from_this()));
    titleNameLabel = m_frame.titleLabel;
    backgroundImageVIew = m_frame.imageView;
    backgroundImageVIew->setName("backgroundImageVIew");
    auto& root = *m_frame.view;
    double w = root.bounds().width(), h = root.bounds().height();
    backupTableView = std::make_shared<qk::TableView>(
        qk::Rect { 0, PageFrame::kBarHeight, w, h - PageFrame::kBarHeight }, qk::TableViewStyle::Grouped);
    backupTableView->setName("backupTableView");
    backupTableView->setDataSource(this);
    backupTableView->setDelegate(this);
    root.addSubview(backupTableView);
    m_frame.addBackBarButton("backSetV", "返回", { 5, 22, 50, 30 }, [this] { backSetV(); });
    setView(m_frame.view);
}

void QKSetBackupViewController::viewDidLoad()
{
    titleName();
    backgroundView();
    backupArrayInit();
    backupTableView->setBackgroundColor(qk::Color::clear());
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { backSetV(); });
    backupTableView->reloadData();
}

void QKSetBackupViewController::titleName()
{
    // The title is read once, as the view loads, so it has to be set before that.
    titleNameLabel->setText(title());
}

void QKSetBackupViewController::backgroundView()
{
    backgroundImageVIew->setImage(QKGlobal::setBackGroundImageView());
}

void QKSetBackupViewController::backupArrayInit()
{
    // Emptied first so that a second call would not double the entries. The index in both lists is
    // the section number, and didSelectRowAtIndexPath relies on the same order: 0 Wi-Fi backup, 1
    // mail, 2 restore.
    backupItems.clear();
    backupInfos.clear();
    for (const char* key : { "QKSETTINGS_BACKUP", "QKSETTINGS_MailBACKUP", "QKSETTINGS_RESTORE" })
        backupItems.push_back(QKGlobal::GetCaptionByKey(key));
    for (const char* key : { "QKSETTINGS_BACKUPINFO", "QKSETTINGS_MailBACKUPINFO", "QKSETTINGS_RESTOREINFO" })
        backupInfos.push_back(QKGlobal::GetCaptionByKey(key));
}

std::shared_ptr<qk::TableViewCell> QKSetBackupViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kCellIdentifier);
    // The table counts three sections from the start, but the captions come in viewDidLoad; a cell
    // asked for earlier is returned without text.
    if (indexPath.section >= 0 && indexPath.section < int(backupItems.size())) {
        cell->setName("backup." + std::to_string(indexPath.section));
        cell->textLabel()->setText(backupItems[indexPath.section]);
    }
    cell->setBackgroundColor(qk::Color::clear());
    return cell;
}

std::shared_ptr<qk::View> QKSetBackupViewController::viewForFooterInSection(qk::TableView&, int section)
{
    auto footer = std::make_shared<qk::View>(qk::Rect { 0, 0, 200, 44 });
    auto label = std::make_shared<qk::Label>(qk::Rect { 20, 0, 200, 44 });
    label->setName("backupInfo." + std::to_string(section));
    label->setFont(qk::Font::named("Helvetica", 16));
    label->setTextColor(qk::Color::gray());
    label->setBackgroundColor(qk::Color::clear());
    if (section >= 0 && section < int(backupInfos.size()))
        label->setText(backupInfos[section]);
    footer->addSubview(label);
    return footer;
}

void QKSetBackupViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    switch (indexPath.section) {
    case 0:
        backupSelected();
        break;
    case 1:
        mailBackupSelected();
        break;
    case 2:
        restoreSecled();
        break;
    }
    table.deselectRowAtIndexPath(indexPath, qk::Animated::Yes);
}

void QKSetBackupViewController::backupView(int type)
{
    auto page = PageRegistry::make(
        "QKBackUpRestoreViewController", *this, QKBackUpRestoreViewControllerArguments { .nType = type });
    if (!page)
        return;
    // Covering pages are owned here, as slideIn is given only their view. Those whose view has
    // left the screen are dropped at the next opening. This must come before the push: the new
    // page has no superview yet and would be dropped at once.
    std::erase_if(m_covering, [](const auto& shown) { return !shown->isViewLoaded() || !shown->view()->superview(); });
    m_covering.push_back(page);
    Presentations::slideIn(*view(), page->view(), kWiFiPageShift, 0, kWiFiPageSlide);
}

void QKSetBackupViewController::mailBackupSelected()
{
    // A panel of an earlier run still up means that run is still busy.
    if (myProcessView)
        return;
    // Cleared before the timer and the writer start, so that no tick reads the last run's finished
    // value.
    process = 0;
    *m_progress = 0;
    m_archiveReady = false;
    // Centred on the wider phones, where the layout's 320-point frame would hang to the left.
    myProcessView = std::make_shared<qk::View>(qk::Rect { (view()->bounds().width() - 300) / 2, 100, 300, 200 });
    myProcessView->setName("myProcessView");
    // Dark enough for the white spinner and its label to read over any theme.
    myProcessView->setBackgroundColor(qk::Color { 0, 0, 0, 0.85 });
    myProcessView->setCornerRadius(8);
    view()->addSubview(myProcessView);
    indicatorV = std::make_shared<qk::ActivityIndicatorView>(qk::ActivityIndicatorStyle::WhiteLarge);
    indicatorV->setName("indicatorV");
    qk::Rect spinner = indicatorV->frame();
    // Centred on 150, 100, the middle of the 300 by 200 panel: a 40-point spinner would be placed
    // at 130, 80.
    indicatorV->setFrame({ 150 - spinner.width() / 2, 100 - spinner.height() / 2, spinner.width(), spinner.height() });
    indicatorV->startAnimating();
    myProcessView->addSubview(indicatorV);
    // Placed in the spinner's own coordinates: the label's bottom meets the spinner's top, and its
    // middle is at -80 + 100 = 20, the centre of a 40-point spinner.
    proLabel = std::make_shared<qk::Label>(qk::Rect { -80, -44, 200, 44 });
    proLabel->setName("proLabel");
    proLabel->setTextAlignment(qk::TextAlignment::Center);
    proLabel->setTextColor(qk::Color::white());
    proLabel->setBackgroundColor(qk::Color::clear());
    proLabel->setText("压缩中...");
    indicatorV->addSubview(proLabel);
    timer = qk::Timer::scheduledTimer(
        qk::Seconds(kTick), qk::Owner(weak_from_this()), [this](qk::Timer&) { updateProcess(); }, qk::Repeats::Yes);

    // The page paints and its spinner turns while the archive is written.
    qk::dispatchGlobal(
        qk::Owner(weak_from_this()),
        [documents = qk::Sandbox::documents(), progress = m_progress] {
            // The worker is handed copies of the path and of the shared counter instead of this,
            // so the counter stays valid even if the page goes away during the writing.
            return BackupArchive::zipforMail(documents, *progress);
        },
        [this](BackupArchive::Result written) {
            process = *m_progress;
            if (!written.complete()) {
                // Nothing goes out without its whole archive, and the Wi-Fi page does not offer it.
                qk::files::remove(written.archive);
                // Closing the panel also stops the timer and clears myProcessView, which lets the
                // next tap start a new run.
                closePanel();
                auto alert = std::make_shared<qk::AlertView>(
                    "备份失败", BackupArchive::failureMessage(written), nullptr, "关闭");
                alert->show();
                return;
            }
            // This only marks the archive as whole; a later tick sends it. The note is stored in
            // the same step, so displayMailPicker finds it.
            m_archiveReady = true;
            m_leftOutNote = BackupArchive::leftOutNote(written);
            if (proLabel)
                proLabel->setText("压缩进度完成");
        });
}

void QKSetBackupViewController::updateProcess()
{
    process = *m_progress;
    if (proLabel)
        proLabel->setText("压缩进度");
    // Both are needed. The counter may reach 1 before the writer's result has arrived, and the
    // tick then waits for a later one; at 0.4 it only updates the label and logs.
    if (process >= 1 && m_archiveReady) {
        m_archiveReady = false;
        if (proLabel)
            proLabel->setText("完成压缩");
        closePanel();
        sendMailInApp();
    }
    char line[32];
    // The format writes six decimals, so 0.5 becomes 0.500000; snprintf cuts off whatever would
    // not fit the 32 bytes.
    std::snprintf(line, sizeof line, "%f", double(process));
    qk::NSLog(line);
}

void QKSetBackupViewController::closePanel()
{
    // Reached from both the failed and the finished run. Each part is checked for null and then
    // reset, so a second call does nothing.
    if (timer) {
        timer->invalidate();
        timer.reset();
    }
    if (indicatorV)
        indicatorV->stopAnimating();
    if (myProcessView)
        myProcessView->removeFromSuperview();
    indicatorV.reset();
    proLabel.reset();
    myProcessView.reset();
}

void QKSetBackupViewController::sendMailInApp()
{
    // When mail cannot be sent the user gets a message, and this path leaves the archive on disk.
    if (qk::MailComposeController::canSendMail()) {
        displayMailPicker();
        return;
    }
    auto alert = std::make_shared<qk::AlertView>("系统不能发送邮件", "", nullptr, "关闭");
    alert->show();
}

void QKSetBackupViewController::displayMailPicker()
{
    auto bytes = qk::files::read(QKGlobal::GetDemainDocFilePath(BackupArchive::kArchiveName));
    if (!bytes) {
        // An archive that cannot be read is removed, and the run ends with the alert instead of an
        // empty mail.
        qk::files::remove(QKGlobal::GetDemainDocFilePath(BackupArchive::kArchiveName));
        auto alert = std::make_shared<qk::AlertView>("备份失败", "无法读取备份文件。", nullptr, "关闭");
        alert->show();
        return;
    }
    // The field keeps the composer alive while its view is up; didFinishWithResult lets it go.
    mailPicker = std::make_shared<qk::MailComposeController>();
    mailPicker->setMailComposeDelegate(weakAs<qk::MailComposeDelegate>());
    mailPicker->setSubject("栎汀万年历备份");
    // The bytes are moved to spare a second copy of the whole archive, so they must not be used
    // after this.
    mailPicker->addAttachmentData(std::move(*bytes), "", BackupArchive::kArchiveName);
    // What the archive lacks is said where the user reads the mail, and stays with the archive.
    mailPicker->setMessageBody("已备份的岫云历书数据，请妥善保存，以便还原。"
        + qk::DateFormatter("yyyyMMdd").stringFromDate(qk::Date(qk::now()))
        + (m_leftOutNote.empty() ? "" : "\n" + m_leftOutNote));
    qk::NSLog("ios7");
    Presentations::slideIn(*view(), mailPicker->view(), 0, view()->bounds().height(), kComposerSlide);
}

void QKSetBackupViewController::didFinishWithResult(qk::MailComposeController& composer, qk::MailComposeResult)
{
    qk::NSLog("ios7");
    composer.view()->setHidden(true);
    composer.view()->removeFromSuperview();
    // Comes last, since the reset may destroy the composer. The comparison keeps a late call from
    // an earlier composer from dropping a newer one.
    if (mailPicker.get() == &composer)
        mailPicker.reset();
}

void QKSetBackupViewController::backSetV()
{
    // Pops only while this page is on top, so a press or swipe that comes after it has left the
    // top cannot remove another page.
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}
