#include "notes/NotesPages.h"

#include "pages/PageRegistry.h"

#include "notes/PlayViewController.h"
#include "notes/PlayViewControllerArguments.h"
#include "notes/RecordAndPlyaViewController.h"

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
    registerVoiceMemoPages();
}
