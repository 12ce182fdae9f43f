#include "pages/MemoEditorOpening.h"

#include "engine/QKGlobalDevice.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/arguments/QKDiaryEditViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/ViewController.h"
#include "userdata/BmemoRow.h"

#include <algorithm>

namespace MemoEditorOpening {

Editor make(qk::ViewController& opener, const BmemoRow& memo, BmemoRow::Table table, Imported imported)
{
    // The editors take whole seconds of the 64-bit millisecond columns; an imported row keeps
    // seconds already, and its editors compare them divided by 1000 the same way.
    bool imports = table == BmemoRow::Table::SystemBmemo;
    std::int64_t key = imports ? memo.createSecond / 1000 : memo.createSecond;
    std::int64_t itemKey = imports ? memo.startSecond / 1000 : memo.startSecond;
    int type = int(memo.memoType);
    bool byTitle = imported == Imported::Open && (type == 6 || type == 7);
    auto make = [&]<typename Arguments>(Arguments arguments, const char* page) {
        (byTitle ? arguments.arraySystemDataKey : arguments.arrayDataKey) = key;
        if (byTitle)
            arguments.arraySystemDataTitle = memo.title.str();
        arguments.lDisItemKey = itemKey;
        return PageRegistry::make(page, opener, arguments);
    };
    Editor editor;
    if (type <= 1 || (type == 6 && imported == Imported::Open)) {
        editor.page = make(QKDiaryEditViewRurEdurArguments {}, "QKDiaryEditViewRurEdur");
        editor.slideDuration = QKGlobal::GetAnimationTime();
    } else {
        editor.page = make(QKDiaryEditViewControllerArguments {}, "QKDiaryEditViewController");
        editor.slideDuration = 0.3;
    }
    return editor;
}

void slideIn(qk::View& host, const Editor& editor, std::vector<std::shared_ptr<qk::ViewController>>& shown)
{
    if (!editor.page)
        return;
    std::erase_if(shown, [](const auto& page) { return !page->isViewLoaded() || !page->view()->superview(); });
    shown.push_back(editor.page);
    Presentations::slideIn(host, editor.page->view(), host.frame().width(), 0, editor.slideDuration);
}

} // namespace MemoEditorOpening
