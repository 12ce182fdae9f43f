#include "notes/NotesPages.h"

#include "notes/QKDiaryEditViewController.h"
#include "notes/QKDiaryEditViewControllerArguments.h"
#include "pages/PageRegistry.h"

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
}
