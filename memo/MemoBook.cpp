#include "memo/MemoBook.h"

#include "memo/QKDiaryEditViewRurEdur.h"
#include "memo/QKDiaryEditViewRurEdurArguments.h"
#include "memo/QKGlobalReminders.h"
#include "pages/PageRegistry.h"
#include "pages/SubsystemCalls.h"
#include "userdata/BmemoStore.h"

void registerMemoBook()
{
    SubsystemCalls::registerCall(SubsystemCall::SetBackgroundRemaind, [] { QKGlobal::SetBackgroundRemaind(); });
    SubsystemCalls::registerCall(SubsystemCall::setReminderBmemoArray, [] { QKGlobal::setReminderBmemoArray(); });
    SubsystemCalls::registerCall(
        SubsystemCall::setReminderTiQianBmemoArray, [] { QKGlobal::setReminderTiQianBmemoArray(); });
    BmemoStore::setReminderListsRebuild([] {
        QKGlobal::setReminderBmemoArray();
        QKGlobal::setReminderTiQianBmemoArray();
    });

    // The memo editor.
    PageRegistry::registerPage<QKDiaryEditViewRurEdurArguments>(
        "QKDiaryEditViewRurEdur", [](qk::ViewController& opener, const QKDiaryEditViewRurEdurArguments& arguments) {
            return QKDiaryEditViewRurEdur::make(opener, arguments);
        });
}
