#pragma once

#include "platform/graphics/Geometry.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace qk {
class Button;
class GestureRecognizer;
class LongPressGestureRecognizer;
} // namespace qk

class BJGridItem;

// What a grid item reports to the city manager.
class BJGridItemDelegate {
public:
    virtual ~BJGridItemDelegate() = default;
    virtual void gridItemDidClicked(BJGridItem& item) = 0;
    virtual void gridItemDidDeleted(BJGridItem& item, int index) = 0;
    // Every change of a long press: the manager moves the item under the finger.
    virtual void gridItemDidMoved(BJGridItem& item, qk::Point location, qk::GestureRecognizer& recognizer) = 0;
    // The press ended or was cancelled: the manager puts the item on a slot.
    virtual void gridItemDidEndMoved(BJGridItem& item, qk::Point location, qk::GestureRecognizer& recognizer) = 0;
};

// A tile of the city grid, 80 by 80 points: a picture button with the city's name, a long press
// to drag it, and in editing mode a wobble and (for removable tiles) a delete badge.
class BJGridItem : public qk::View {
public:
    static constexpr double side = 80;
    static constexpr const char* shakeKey = "shakeAnimation";

    static std::shared_ptr<BJGridItem> initWithTitle(
        const std::string& title, const std::string& imageName, int index, bool removable);
    // A plain view, without button or badge.
    static std::shared_ptr<BJGridItem> initWithFrame(const qk::Rect& frame);
    explicit BJGridItem(const qk::Rect& frame);

    void enableEditing();
    void disableEditing();
    // Fades out while shrinking towards a point 50 points inside its origin, then leaves.
    void removeFromSuperviewAnimated();

    bool isEditing() const { return m_isEditing; }
    void setIsEditing(bool editing) { m_isEditing = editing; }
    bool isRemovable() const { return m_isRemovable; }
    void setIsRemovable(bool removable) { m_isRemovable = removable; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    // Not owned: the manager clears it before it goes.
    BJGridItemDelegate* delegate() const { return m_delegate; }
    void setDelegate(BJGridItemDelegate* delegate) { m_delegate = delegate; }
    const std::string& titleText() const { return m_titleText; }
    const std::shared_ptr<qk::Button>& button() const { return m_button; }
    const std::shared_ptr<qk::Button>& deleteButton() const { return m_deleteButton; }
    // The point the change reports carry.
    qk::Point point() const { return m_point; }

    void clickItem();
    void removeButtonClicked();
    void pressedLong(qk::GestureRecognizer& recognizer);

    std::string className() const override { return "BJGridItem"; }

private:
    std::string m_titleText;
    std::shared_ptr<qk::Button> m_button;
    std::shared_ptr<qk::Button> m_deleteButton;
    bool m_isEditing { false };
    bool m_isRemovable { false };
    int m_index { 0 };
    qk::Point m_point;
    BJGridItemDelegate* m_delegate { nullptr };
};
