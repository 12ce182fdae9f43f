#include "notes/NotesPages.h"

#include "notes/FenlieViewController.h"
#include "notes/QKSettingsFIlesRenameViewController.h"
#include "notes/QKVaRirViewController.h"
#include "pages/NotesListRefresh.h"
#include "pages/PageRegistry.h"

void registerNotesPages()
{
    // The notes list and the memo categories. The list's opener is the main screen (or the page
    // that pushed it); the categories' opener is the notes list they refresh; the picker's is
    // the memo editor it answers.
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKVaRirViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKVaRirViewController>();
            page->setRootcontroller(opener.weak_from_this());
            return page;
        });
    PageRegistry::registerPage<PageRegistry::NoArguments>(
        "QKSettingsFIlesRenameViewController", [](qk::ViewController& opener, const PageRegistry::NoArguments&) {
            auto page = std::make_shared<QKSettingsFIlesRenameViewController>();
            if (dynamic_cast<NotesListRefresh*>(&opener))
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
