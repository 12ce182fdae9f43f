#include "app/QKJPTJViewController.h"

#include "app/PromotionPages.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

void QKJPTJViewController::loadView()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    auto root = std::make_shared<qk::View>(bounds);
    root->setName("QKJPTJViewController");
    root->setBackgroundColor(qk::Color::white());
    setView(root);
    imageViewAd = std::make_shared<qk::ImageView>(qk::Rect { 0, 20, bounds.width(), bounds.height() - 140 });
    imageViewAd->setName("imageViewAd");
    imageViewAd->setContentMode(qk::ContentMode::AspectFit);
    root->addSubview(imageViewAd);
    double w = (bounds.width() - 50) / 4, y = bounds.height() - 110;
    root->addSubview(PromotionPages::pageButton("PressZYB", { 10, y, w, 40 }, "应用一", [this] { PressZYB(); }));
    root->addSubview(PromotionPages::pageButton("PressBWL", { 20 + w, y, w, 40 }, "应用二", [this] { PressBWL(); }));
    root->addSubview(PromotionPages::pageButton("PressLS", { 30 + 2 * w, y, w, 40 }, "应用三", [this] { PressLS(); }));
    root->addSubview(
        PromotionPages::pageButton("PressJLYS", { 40 + 3 * w, y, w, 40 }, "应用四", [this] { PressJLYS(); }));
    root->addSubview(PromotionPages::pageButton("PressBack", { 10, y + 56, 80, 36 }, "返回", [this] { PressBack(); }));
}

void QKJPTJViewController::viewDidLoad()
{
    const char* name = QKGlobal::GetJTType() == 1 ? "adft" : "ad";
    std::string path = QKGlobal::GetResourcesFilePath(name, "png");
    // The bundle holds the picture at twice the point size when no plain file is there.
    qk::Image picture = path.empty() ? qk::Image::named(std::string(name) + ".png") : qk::Image::fromFile(path);
    imageViewAd->setImage(picture);
}

void QKJPTJViewController::PressZYB()
{
    QKGlobal::OpenSFBJS();
}

void QKJPTJViewController::PressBWL()
{
    QKGlobal::OpenJHBJS();
}

void QKJPTJViewController::PressLS()
{
    QKGlobal::OpenLSJS();
}

void QKJPTJViewController::PressJLYS()
{
    QKGlobal::OpenJLYSJS();
}

void QKJPTJViewController::PressBack()
{
    PromotionPages::slideOut(*view(), *view(), 0.4, PromotionPages::AfterBack::Remove);
}
