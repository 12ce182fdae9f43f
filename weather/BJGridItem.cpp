#include "weather/BJGridItem.h"

#include "platform/foundation/Log.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"

std::shared_ptr<BJGridItem> BJGridItem::initWithFrame(const qk::Rect& frame)
{
    return std::make_shared<BJGridItem>(frame);
}

BJGridItem::BJGridItem(const qk::Rect& frame)
    : qk::View(frame)
{
}

std::shared_ptr<BJGridItem> BJGridItem::initWithTitle(
    const std::string& title, const std::string& imageName, int index, bool removable)
{
    auto item = std::make_shared<BJGridItem>(qk::Rect { 0, 0, side, side });
    item->setName("BJGridItem " + title);
    item->setBackgroundColor(qk::Color::clear());
    item->m_titleText = title;
    item->m_index = index;
    item->m_isRemovable = removable;
    std::weak_ptr<qk::View> weak = item;
    auto self = [weak] { return std::static_pointer_cast<BJGridItem>(weak.lock()); };

    item->m_button = std::make_shared<qk::Button>(item->bounds());
    item->m_button->setName("gridButton " + title);
    item->m_button->setBackgroundImage(qk::Image::named(imageName));
    item->m_button->setBackgroundColor(qk::Color::clear());
    item->m_button->setTitle(title);
    item->m_button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak), [self](qk::Control&) {
        if (auto tile = self())
            tile->clickItem();
    });
    item->addGestureRecognizer(
        std::make_shared<qk::LongPressGestureRecognizer>(qk::Owner(weak), [self](qk::GestureRecognizer& press) {
            if (auto tile = self())
                tile->pressedLong(press);
        }));
    item->addSubview(item->m_button);

    if (removable) {
        item->m_deleteButton = std::make_shared<qk::Button>(qk::Rect { item->frame().x(), item->frame().y(), 20, 20 });
        item->m_deleteButton->setName("deleteButton " + title);
        item->m_deleteButton->setImage(qk::Image::named("deletbutton"));
        item->m_deleteButton->setBackgroundColor(qk::Color::clear());
        item->m_deleteButton->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak), [self](qk::Control&) {
            if (auto tile = self())
                tile->removeButtonClicked();
        });
        item->m_deleteButton->setHidden(true);
        item->addSubview(item->m_deleteButton);
    }
    return item;
}

void BJGridItem::enableEditing()
{
    if (m_isEditing)
        return;
    m_isEditing = true;
    if (m_deleteButton)
        m_deleteButton->setHidden(false);
    if (m_button)
        m_button->setEnabled(false);
    qk::KeyedAnimation shake;
    shake.property = qk::KeyedAnimation::Property::RotationZ;
    shake.fromValue = -0.03;
    shake.toValue = 0.03;
    shake.duration = 0.13;
    shake.autoreverses = true;
    shake.repeatCount = qk::KeyedAnimation::forever;
    shake.removedOnCompletion = false;
    qk::addAnimation(*this, shake, shakeKey);
}

void BJGridItem::disableEditing()
{
    qk::removeAnimation(*this, shakeKey);
    if (m_deleteButton)
        m_deleteButton->setHidden(true);
    if (m_button)
        m_button->setEnabled(true);
    m_isEditing = false;
}

void BJGridItem::removeFromSuperviewAnimated()
{
    const qk::Rect from = frame();
    std::weak_ptr<qk::View> weak = weak_from_this();
    qk::animate(
        0.2,
        [&] {
            setAlpha(0);
            setFrame({ from.x() + 50, from.y() + 50, 0, 0 });
            if (m_deleteButton)
                m_deleteButton->setFrame({ 0, 0, 0, 0 });
        },
        [weak](bool) {
            if (auto item = weak.lock())
                item->removeFromSuperview();
        });
}

void BJGridItem::clickItem()
{
    if (m_delegate)
        m_delegate->gridItemDidClicked(*this);
}

void BJGridItem::removeButtonClicked()
{
    if (m_delegate)
        m_delegate->gridItemDidDeleted(*this, m_index);
}

void BJGridItem::pressedLong(qk::GestureRecognizer& recognizer)
{
    using State = qk::GestureRecognizer::State;
    switch (recognizer.state()) {
    case State::Began:
        qk::NSLog("press long began");
        break;
    case State::Changed:
        qk::NSLog("press long changed");
        if (m_delegate)
            m_delegate->gridItemDidMoved(*this, m_point, recognizer);
        break;
    case State::Ended:
        qk::NSLog("press long ended");
        // A dragged tile must land on a slot.
        if (m_delegate)
            m_delegate->gridItemDidEndMoved(*this, m_point, recognizer);
        break;
    case State::Failed:
        qk::NSLog("press long failed");
        break;
    default:
        qk::NSLog("press long else");
        if (recognizer.state() == State::Cancelled && m_delegate)
            m_delegate->gridItemDidEndMoved(*this, m_point, recognizer);
        break;
    }
}
