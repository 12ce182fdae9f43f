#include "pages/Subsystems.h"

#include "memo/AlbumImageViewController.h"
#include "memo/ImagesBrowserViewController.h"
#include "memo/QKDiaryEditViewRurEdur.h"
#include "memo/QKDiaryListTableViewCell.h"
#include "memo/QKDiaryListViewController.h"
#include "memo/QKDiaryRemindReplayViewController.h"
#include "memo/QKDiarySelectDateViewController.h"
#include "memo/QKDiarySetRemindViewController.h"
#include "memo/QKGlobalReminders.h"
#include "memo/SearchViewController.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "pages/arguments/ImagesBrowserViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/QKDiaryRemindReplayViewControllerArguments.h"
#include "pages/arguments/QKDiarySelectDateViewControllerArguments.h"
#include "pages/arguments/QKDiarySetRemindViewControllerArguments.h"
#include "pages/arguments/SearchViewControllerArguments.h"
#include "userdata/BmemoStore.h"

void registerMemoBook()
{
    // The rows of the next days are read on the worker pool: the main loop stays free meanwhile.
    SubsystemCalls::registerCall(
        SubsystemCall::SetBackgroundRemaind, [] { QKGlobal::SetBackgroundRemaindAfterReading(); });
    SubsystemCalls::registerCall(SubsystemCall::setbackGroundReminder, [] { QKGlobal::setbackGroundReminder(); });
    // Asked as the program becomes active: their queries over the whole memo book run on the
    // worker pool, so that the main screen answers the first taps meanwhile.
    SubsystemCalls::registerCall(
        SubsystemCall::setReminderBmemoArray, [] { QKGlobal::readReminderBmemoArrayOnWorkerPool(); });
    SubsystemCalls::registerCall(
        SubsystemCall::setReminderTiQianBmemoArray, [] { QKGlobal::readReminderTiQianBmemoArrayOnWorkerPool(); });
    SubsystemCalls::registerCall(SubsystemCall::prepareMemoList, [] { QKDiaryListTableViewCell::preparePictures(); });

    // The memo editor.
    PageRegistry::registerPage<QKDiaryEditViewRurEdurArguments>(
        "QKDiaryEditViewRurEdur", [](qk::ViewController& opener, const QKDiaryEditViewRurEdurArguments& arguments) {
            return QKDiaryEditViewRurEdur::make(opener, arguments);
        });
    // The memo editor's pickers; the date-time picker also serves the birthday editor and the
    // settings page.
    PageRegistry::registerPage<QKDiarySelectDateViewControllerArguments>("QKDiarySelectDateViewController",
        [](qk::ViewController& opener, const QKDiarySelectDateViewControllerArguments& arguments) {
            return QKDiarySelectDateViewController::make(opener, arguments);
        });
    PageRegistry::registerPage<QKDiarySetRemindViewControllerArguments>("QKDiarySetRemindViewController",
        [](qk::ViewController& opener, const QKDiarySetRemindViewControllerArguments& arguments) {
            return QKDiarySetRemindViewController::make(opener, arguments);
        });
    PageRegistry::registerPage<QKDiaryRemindReplayViewControllerArguments>("QKDiaryRemindReplayViewController",
        [](qk::ViewController& opener, const QKDiaryRemindReplayViewControllerArguments& arguments) {
            return QKDiaryRemindReplayViewController::make(opener, arguments);
        });
    // The memo editor's picture page and picture browser.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "AlbumImageViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<AlbumImageViewController>();
            if (auto* editor = dynamic_cast<QKDiaryEditViewRurEdur*>(&opener))
                page->setQkdiaryEditViewRurEdur(
                    std::static_pointer_cast<QKDiaryEditViewRurEdur>(editor->shared_from_this()));
            return page;
        });
    PageRegistry::registerPage<ImagesBrowserViewControllerArguments>("ImagesBrowserViewController",
        [](qk::ViewController& opener, const ImagesBrowserViewControllerArguments& arguments) {
            return ImagesBrowserViewController::make(opener, arguments);
        });
    // The memo list, pushed by every opener; the opener is the main screen it redraws on leaving.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKDiaryListViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKDiaryListViewController>();
            page->setQkRootViewController(opener.weak_from_this());
            return page;
        });
    // The memo search, in search or list mode.
    PageRegistry::registerPage<SearchViewControllerArguments>(
        "SearchViewController", [](qk::ViewController&, const SearchViewControllerArguments& arguments) {
            auto page = std::make_shared<SearchViewController>();
            page->setViewFlag(arguments.viewFlag);
            page->setTxtArray(arguments.txtArray);
            page->setTitleStr(arguments.titleStr);
            return page;
        });
}
