#pragma once

#include "pages/PageFrame.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "tools/UnitConversion.h"

#include <map>
#include <memory>
#include <string>

namespace qk {
class ImageView;
class Label;
class ScrollView;
class View;
} // namespace qk

class MyAlertView;

// A converter page: one row per unit (caption, highlight picture, text field), built from its
// quantity's table. Ending an edit of a field fills every other field (UnitConversion).
class QKUnitChangeViewController : public qk::ViewController, private qk::TextFieldDelegate {
public:
    explicit QKUnitChangeViewController(UnitConversion::Quantity quantity);
    ~QKUnitChangeViewController() override;

    UnitConversion::Quantity quantity() const { return m_quantity; }
    const UnitConversion::Table& unitTable() const { return UnitConversion::table(m_quantity); }
    // The unit field and highlight picture of a tag; null outside the page's table.
    qk::TextField* field(int tag) const;
    qk::ImageView* highlight(int tag) const;

    void textFieldTouch(qk::TextField& sender);
    void textFiledReturnEditing(qk::TextField& sender);
    // The handler of the unit of `tag` (the pivot method for the pivot): to the pivot, then every field.
    void unitChange(int tag);
    static std::string changeDouble(std::string_view text) { return UnitConversion::changeDouble(text); }
    void HideKeyBoard();
    void backPress();
    void initBackgroundView();
    // Ends editing of the first field (the metre field on the length page).
    void backgroundTap();

    std::shared_ptr<qk::ImageView> imagesxTop, imagesxMiddle, imageView, imageViewbeijing;
    std::shared_ptr<qk::ScrollView> scrollview; // the scroll pages' rows
    std::shared_ptr<qk::View> mainview;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void textFieldDidBeginEditing(qk::TextField& field) override { textFieldTouch(field); }
    void textFieldDidEndEditing(qk::TextField& field) override;
    bool textFieldShouldReturn(qk::TextField& field) override;

    UnitConversion::Fields texts() const;
    void show(const UnitConversion::Fields& fields);
    // Tells the user why a field's text was not converted (nothing for Refusal::None).
    void refuse(UnitConversion::Refusal refusal);

    UnitConversion::Quantity m_quantity;
    PageFrame m_frame;
    std::map<int, std::shared_ptr<qk::TextField>> m_fields;
    std::map<int, std::shared_ptr<qk::ImageView>> m_highlights;
    std::map<int, std::shared_ptr<qk::Label>> m_labels;
    bool m_converting = false;
    std::weak_ptr<MyAlertView> m_refusal;
};

// The six pages by the names the hub opens them under.
class QKlengthChangeViewController : public QKUnitChangeViewController {
public:
    QKlengthChangeViewController()
        : QKUnitChangeViewController(UnitConversion::Quantity::Length)
    {
    }
};
class QKweightChangeViewController : public QKUnitChangeViewController {
public:
    QKweightChangeViewController()
        : QKUnitChangeViewController(UnitConversion::Quantity::Weight)
    {
    }
};
class QKCapacityChangeViewController : public QKUnitChangeViewController {
public:
    QKCapacityChangeViewController()
        : QKUnitChangeViewController(UnitConversion::Quantity::Capacity)
    {
    }
};
class QKareaChangeViewController : public QKUnitChangeViewController {
public:
    QKareaChangeViewController()
        : QKUnitChangeViewController(UnitConversion::Quantity::Area)
    {
    }
};
class QKRAMChangeViewController : public QKUnitChangeViewController {
public:
    QKRAMChangeViewController()
        : QKUnitChangeViewController(UnitConversion::Quantity::DataSize)
    {
    }
};
class QKtemperatureChangeViewController : public QKUnitChangeViewController {
public:
    QKtemperatureChangeViewController()
        : QKUnitChangeViewController(UnitConversion::Quantity::Temperature)
    {
    }
};
