#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace qk {

enum class TableViewCellStyle { Default, Value1, Subtitle };
enum class TableViewCellAccessory { None, DisclosureIndicator, DetailDisclosureButton, Checkmark };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// One row of a table: a content view with a text label, a detail label (value-1 and subtitle
// styles) and an image view, an accessory at the right, and a look for selected rows. Cells with
// a reuse identifier go back to their table's pool when they scroll out of sight.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    ~TableViewCell() override;

    TableViewCellStyle style() const { return m_style; }
    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }

    View& contentView() { return *m_contentView; }
    const std::shared_ptr<View>& contentViewPointer() const { return m_contentView; }
    Label* textLabel() { return m_textLabel.get(); }
    // None in the default style.
    Label* detailTextLabel() { return m_detailTextLabel.get(); }
    ImageView* imageView() { return m_imageView.get(); }

    TableViewCellAccessory accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessory type);
    // Shown in place of the accessory type.
    const std::shared_ptr<View>& accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { m_selectionStyle = style; }
    const std::shared_ptr<View>& backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& selectedBackgroundView() const { return m_selectedBackgroundView; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, Animated animated = Animated::No);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted, Animated animated = Animated::No);

    bool isEditing() const { return m_editing; }
    bool isShowingDeleteConfirmation() const { return m_deleteButton != nullptr; }
    bool showsReorderControl() const { return m_showsReorderControl; }

    // Puts the labels, image, accessory and editing controls in place for the cell's size.
    // Subclasses that add views call the base first.
    virtual void layoutSubviews();
    // Before a pooled cell is handed out again.
    virtual void prepareForReuse() { }

    std::string className() const override { return "TableViewCell"; }

    static constexpr double editingIndent = 38;
    static constexpr double accessoryWidth = 30;

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override;
    void boundsSizeDidChange() override { layoutSubviews(); }
    std::string dumpDetails() const override;

private:
    friend class TableView;

    void setEditing(bool editing, TableViewCellEditingStyle style, bool reorder);
    void showDeleteConfirmation(Text title);
    void hideDeleteConfirmation();
    void updateSelectionLook();

    TableViewCellStyle m_style;
    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<ImageView> m_imageView;
    TableViewCellAccessory m_accessoryType = TableViewCellAccessory::None;
    std::shared_ptr<View> m_accessoryView;
    std::shared_ptr<View> m_accessoryGlyph;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_selectedBackgroundView;
    std::shared_ptr<View> m_defaultSelectedBackground;
    bool m_selected = false;
    bool m_highlighted = false;

    bool m_editing = false;
    bool m_showsReorderControl = false;
    TableViewCellEditingStyle m_editingStyle = TableViewCellEditingStyle::None;
    std::shared_ptr<Button> m_deleteControl;
    std::shared_ptr<View> m_reorderControl;
    std::shared_ptr<Button> m_deleteButton;

    TableView* m_table = nullptr; // set while the table shows this cell
    bool m_separator = true;
    Color m_separatorColor = Color::gray();
};

} // namespace qk
