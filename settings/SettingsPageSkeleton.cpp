#include "settings/SettingsPageSkeleton.h"

#include "engine/QKGlobalTheme.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

PaneFrame buildSettingsPageSkeleton(const std::string& viewName, qk::Owner owner)
{
    PaneFrame frame = PaneFrame::build(viewName, QKGlobal::setBackGroundImageView(), std::move(owner));
    qk::Rect screen = qk::Screen::main().bounds();
    frame.view->setFrame(screen);
    frame.imageView->setFrame(screen);
    frame.imagesxTop->setFrame({ 0, 0, screen.width(), PaneFrame::kBarHeight });
    frame.imagesxMiddle->setFrame({ 0, PaneFrame::kBarHeight, screen.width(), screen.height() - 28 });
    return frame;
}

std::shared_ptr<qk::ImageView> addHiddenBackdrop(PaneFrame& frame)
{
    auto backdrop = std::make_shared<qk::ImageView>(frame.view->bounds());
    backdrop->setName("imageViewbeijing");
    backdrop->setHidden(true);
    frame.view->insertSubview(backdrop, 1);
    return backdrop;
}
