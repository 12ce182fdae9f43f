#include "settings/SettingsPageSkeleton.h"

#include "engine/QKGlobalTheme.h"
#include "platform/foundation/Log.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MailComposeController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"

PageFrame buildSettingsPageSkeleton(const std::string& viewName, qk::Owner owner)
{
    PageFrame frame = PageFrame::build({ .viewName = viewName }, std::move(owner));
    qk::Rect screen = qk::Screen::main().bounds();
    frame.view->setFrame(screen);
    frame.imageView->setFrame(screen);
    frame.imagesxTop->setFrame({ 0, 0, screen.width(), PageFrame::kBarHeight });
    frame.imagesxMiddle->setFrame({ 0, PageFrame::kBarHeight, screen.width(), screen.height() - 28 });
    return frame;
}

std::shared_ptr<qk::ImageView> addHiddenBackdrop(PageFrame& frame)
{
    auto backdrop = std::make_shared<qk::ImageView>(frame.view->bounds());
    backdrop->setName("imageViewbeijing");
    backdrop->setHidden(true);
    frame.view->insertSubview(backdrop, 1);
    return backdrop;
}

SettingsListBody addSettingsList(PageFrame& frame, qk::TableViewDataSource* dataSource, qk::TableViewDelegate* delegate)
{
    auto& root = *frame.view;
    SettingsListBody body;
    body.scrollView = std::make_shared<qk::ScrollView>(root.bounds());
    body.scrollView->setName("scrollViewBottom");
    body.scrollView->setClipsToBounds(true);
    root.addSubview(body.scrollView);
    body.table = std::make_shared<qk::TableView>(root.bounds(), qk::TableViewStyle::Grouped);
    body.table->setName("tView");
    body.table->setDataSource(dataSource);
    body.table->setDelegate(delegate);
    body.scrollView->addSubview(body.table);
    // The bar stays over the list's scroll view, which starts under the status bar.
    root.bringSubviewToFront(frame.imagesxTop.get());
    root.bringSubviewToFront(frame.titleLabel.get());
    return body;
}

void logMailResult(qk::MailComposeResult result)
{
    switch (result) {
    case qk::MailComposeResult::Cancelled:
        qk::NSLog("Result: Cancelled ");
        break;
    case qk::MailComposeResult::Saved:
        qk::NSLog("Result: saved");
        break;
    case qk::MailComposeResult::Sent:
        qk::NSLog("Result: sent");
        break;
    case qk::MailComposeResult::Failed:
        qk::NSLog("Result: failed");
        break;
    }
}
