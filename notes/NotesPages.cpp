#include "notes/NotesPages.h"

#include "notes/PlayViewController.h"
#include "notes/PlayViewControllerArguments.h"
#include "notes/QKDiaryEditViewController.h"
#include "notes/QKDiaryEditViewControllerArguments.h"
#include "notes/RecordAndPlyaViewController.h"
#include "pages/PageRegistry.h"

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
}
