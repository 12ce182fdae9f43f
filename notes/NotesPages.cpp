#include "pages/Subsystems.h"

#include "notes/FenlieViewController.h"
#include "notes/PlayViewController.h"
#include "notes/QKDiaryEditViewController.h"
#include "notes/QKSettingsFIlesRenameViewController.h"
#include "notes/QKVaRirViewController.h"
#include "notes/RecordAndPlyaViewController.h"
#include "pages/PageRegistry.h"
#include "pages/arguments/PlayViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"

namespace {

// The voice memo recorder and player, opened by the memo editor.
void registerVoiceMemoPages()
{
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "RecordAndPlyaViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<RecordAndPlyaViewController>();
            page->setQkdiaryeditviewcontroller(opener.weak_from_this());
            return page;
        });
    PageRegistry::registerPage<PlayViewControllerArguments>(
        "PlayViewController", [](qk::ViewController& opener, const PlayViewControllerArguments& arguments) {
            auto page = std::make_shared<PlayViewController>();
            page->setCurrentRecordFile(arguments.currentRecordFile);
            page->setQkdiaryEditViewRuredur(opener.weak_from_this());
            return page;
        });
}

} // namespace

void registerNotesPages()
{
    // Birthdays, anniversaries and own festivals.
    PageRegistry::registerPage<QKDiaryEditViewControllerArguments>("QKDiaryEditViewController",
        [](qk::ViewController& opener, const QKDiaryEditViewControllerArguments& arguments) {
            std::shared_ptr<QKDiaryEditViewController> page;
            if (arguments.arraySystemDataKey != 0)
                page = QKDiaryEditViewController::initWithArraySystemData(
                    long(arguments.arraySystemDataKey), arguments.arraySystemDataTitle);
            else if (arguments.arrayDataKey != 0)
                page = QKDiaryEditViewController::initWithArrayData(long(arguments.arrayDataKey));
            else
                page = std::make_shared<QKDiaryEditViewController>();
            page->setShengri(arguments.shengri);
            page->setLDisItemKey(long(arguments.lDisItemKey));
            page->setOpener(opener.weak_from_this());
            return page;
        });

    registerVoiceMemoPages();

    // The notes list and the memo categories. The list's opener is the main screen (or the page
    // that pushed it); the categories' opener is the notes list (both follow the store's and the
    // categories' change notifications); the picker's is the memo editor it answers.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKVaRirViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKVaRirViewController>();
            page->setRootcontroller(opener.weak_from_this());
            return page;
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKSettingsFIlesRenameViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKSettingsFIlesRenameViewController>();
            page->setVarirView(opener.weak_from_this());
            return page;
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "FenlieViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<FenlieViewController>();
            page->setQkdiaryeditviewcontroller(opener.weak_from_this());
            return page;
        });
}
