/*
 * Shows one picture of four tiles and lays an untitled button over each, so that a tap on a tile
 * calls its QKGlobal opener. loadView sizes the page from the screen and fixes the button
 * positions, and viewDidLoad then chooses which picture lies under them. PressBack slides the page
 * out before detaching its view.
 */
#include "app/QKJPTJViewController.h"

#include "app/PromotionLayout.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalStore.h"
#include "pages/ViewKit.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace {

// Fixed here, so this slide does not follow QKGlobal::GetAnimationTime.
constexpr double kBackDuration = 0.4;

} // namespace

void QKJPTJViewController::loadView()
{
    qk::Rect bounds = qk::Screen::main().bounds();
    auto root = std::make_shared<qk::View>(bounds);
    root->setName("QKJPTJView");
    root->setBackgroundColor(qk::Color::rgb255(245, 238, 226));
    PromotionLayout::actionButton(*root, "PressBack", "返回", { 5, 12, 50, 34 }, qk::Owner(weak_from_this()), [this] {
        PressBack();
    })->markAsWayBack();

    // The picture shows four tiles in a 2 x 2 grid; each button covers one tile.
    qk::Rect picture { (bounds.width() - 300) / 2, 60, 300, 360 };
    imageViewAd = ViewKit::picture(*root, "imageViewAd", picture);
    // Stretching to the whole 300 x 360 frame keeps the tiles under their buttons whatever the
    // file's proportions.
    imageViewAd->setContentMode(qk::ContentMode::ScaleToFill);
    struct Tile {
        const char* action;
        double x, y;
        void (QKJPTJViewController::*pressed)();
    };
    // Offsets count from the picture's corner, so the buttons move with it: on a 320-point screen
    // the picture starts at x 10 and the first button at (34, 132).
    for (const Tile& tile : { Tile { "PressZYB", 24, 72, &QKJPTJViewController::PressZYB },
             Tile { "PressBWL", 160, 72, &QKJPTJViewController::PressBWL },
             Tile { "PressLS", 24, 212, &QKJPTJViewController::PressLS },
             Tile { "PressJLYS", 160, 212, &QKJPTJViewController::PressJLYS } }) {
        // Copied because the handler outlives the loop, and the tile list is gone by then.
        auto pressed = tile.pressed;
        PromotionLayout::actionButton(*root, tile.action, "", { picture.x() + tile.x, picture.y() + tile.y, 116, 116 },
            qk::Owner(weak_from_this()), [this, pressed] { (this->*pressed)(); });
    }
    setView(root);
}

void QKJPTJViewController::viewDidLoad()
{
    // Any type other than 1 gets "ad". Both files must have their tiles in the same places, as the
    // buttons do not change.
    std::string name = QKGlobal::GetJTType() == 1 ? "adft" : "ad";
    imageViewAd->setImage(qk::Image::fromFile(QKGlobal::GetResourcesFilePath(name, "png")));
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
    auto self = shared_from_this();
    PromotionLayout::slideOut(
        *view(), kBackDuration, PromotionLayout::BackLayer::OwnView, [self] { self->view()->removeFromSuperview(); });
}
