/*
 * Lays out and draws one table row and turns touches on its editing controls into calls on the
 * table. State changes such as selection, accessories and editing store the new value, add or
 * remove the matching subview, and then mostly end in layoutSubviews(), which divides the row's
 * width from the outer edges inward. Selection and highlight go through updateSelectionLook()
 * instead. The delete control, the delete confirmation and the grip look up the table through the
 * cell's superview at the moment of the touch, so a cell outside a table ignores them.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

#include <algorithm>

namespace qk {

namespace {

const Color kDetailGray = Color::rgb255(142, 142, 147);
const Color kGlyphGray = Color::rgb255(199, 199, 204);
const Color kDeleteRed = Color::rgb255(255, 59, 48);

// The chevron of a disclosure indicator or the tick of a checkmark.
class AccessoryGlyph : public View {
public:
    AccessoryGlyph(TableViewCellAccessory type)
        : View(Rect { 0, 0, TableViewCell::accessoryWidth, 24 })
        , m_type(type)
    {
        // The glyph is only a picture and takes no touches itself, the ring of the detail variant
        // included.
        setUserInteractionEnabled(false);
    }
    std::string className() const override { return "AccessoryGlyph"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        context.setLineWidth(2);
        double x = rect.midX(), y = rect.midY();
        if (m_type == TableViewCellAccessory::Checkmark) {
            // The strokes are offsets from the centre: in the 30 by 24 frame the tick runs from
            // (9, 12) down to (13, 17) and up to (22, 6).
            context.setStrokeColor(Color::rgb255(0, 122, 255));
            context.beginPath();
            context.moveTo({ x - 6, y });
            context.addLineTo({ x - 2, y + 5 });
            context.addLineTo({ x + 7, y - 6 });
            context.strokePath();
            return;
        }
        context.setStrokeColor(kGlyphGray);
        context.beginPath();
        context.moveTo({ x - 3, y - 6 });
        context.addLineTo({ x + 3, y });
        context.addLineTo({ x - 3, y + 6 });
        context.strokePath();
        // The detail variant keeps the chevron drawn above and adds a ring to it, which is why
        // only the checkmark returns early.
        if (m_type == TableViewCellAccessory::DetailDisclosureButton) {
            context.setStrokeColor(Color::rgb255(0, 122, 255));
            context.strokeEllipseInRect({ x - 14, y - 8, 16, 16 });
        }
    }
    std::string dumpDetails() const override
    {
        switch (m_type) {
        case TableViewCellAccessory::Checkmark:
            return "checkmark";
        case TableViewCellAccessory::DetailDisclosureButton:
            return "detail-disclosure";
        default:
            return "disclosure";
        }
    }

private:
    TableViewCellAccessory m_type;
};

// The red round button of a deletable row in editing mode.
class DeleteControl : public Button {
public:
    using Button::Button;
    std::string className() const override { return "DeleteControl"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        // The bar is centred in the circle: 5 points of margin, 12 of bar and 5 of margin make up
        // the 22 point diameter.
        Rect circle { rect.midX() - 11, rect.midY() - 11, 22, 22 };
        context.setFillColor(kDeleteRed);
        context.fillEllipseInRect(circle);
        context.setFillColor(Color::white());
        context.fillRect({ circle.x() + 5, circle.midY() - 1, 12, 2 });
    }
};

// Three lines at the right of a movable row; dragging it moves the row.
class ReorderGrip : public View {
public:
    // Holds a plain reference, since the cell owns its grip; a shared pointer back to the cell
    // would keep both alive for good.
    explicit ReorderGrip(TableViewCell& cell)
        : m_cell(cell)
    {
    }
    std::string className() const override { return "ReorderGrip"; }

    void touchesBegan(const Touches& touches) override { forward(TouchPhase::Began, touches); }
    void touchesMoved(const Touches& touches) override { forward(TouchPhase::Moved, touches); }
    void touchesEnded(const Touches& touches) override { forward(TouchPhase::Ended, touches); }
    void touchesCancelled(const Touches& touches) override { forward(TouchPhase::Cancelled, touches); }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        context.setFillColor(kGlyphGray);
        // Steps of 5 points put one bar above the middle, one on it and one below.
        for (int i = -1; i <= 1; ++i)
            context.fillRect({ rect.midX() - 9, rect.midY() + i * 5 - 0.5, 18, 1.5 });
    }

private:
    // Passes on the first touch only, so further fingers on the grip have no effect. The table
    // gets the cell as well, because the grip does not know its row.
    void forward(TouchPhase phase, const Touches& touches)
    {
        auto* table = dynamic_cast<TableView*>(m_cell.superview());
        if (table && !touches.empty())
            table->reorderTouch(phase, m_cell, touches.front());
    }

    TableViewCell& m_cell;
};

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : View(Rect { 0, 0, 320, 44 })
    , m_style(style)
    , m_reuseIdentifier(std::move(reuseIdentifier))
{
    setBackgroundColor(Color::white());
    m_contentView = std::make_shared<View>(bounds());
    addSubview(m_contentView);
    m_imageView = std::make_shared<ImageView>();
    m_imageView->setContentMode(ContentMode::Center);
    m_contentView->addSubview(m_imageView);
    m_textLabel = std::make_shared<Label>();
    m_textLabel->setFont(Font::systemFont(17));
    m_textLabel->setBackgroundColor(Color::clear());
    m_contentView->addSubview(m_textLabel);
    // The detail label exists for every style but Default; layoutSubviews() relies on this and
    // uses it unchecked in the other two cases.
    if (style != TableViewCellStyle::Default) {
        m_detailTextLabel = std::make_shared<Label>();
        m_detailTextLabel->setFont(Font::systemFont(style == TableViewCellStyle::Subtitle ? 12 : 17));
        m_detailTextLabel->setTextColor(style == TableViewCellStyle::Subtitle ? Color::black() : kDetailGray);
        if (style == TableViewCellStyle::Value1)
            m_detailTextLabel->setTextAlignment(TextAlignment::Right);
        m_contentView->addSubview(m_detailTextLabel);
    }
    // Within the constructor this runs the base layout even for a subclass that overrides it, so
    // views added by a subclass are not placed here.
    layoutSubviews();
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::setAccessoryType(TableViewCellAccessory type)
{
    if (type == m_accessoryType)
        return;
    m_accessoryType = type;
    if (m_accessoryGlyph)
        m_accessoryGlyph->removeFromSuperview();
    // The previous glyph has already left the view tree above; replacing the pointer first would
    // lose the means to remove it. None leaves the pointer null.
    m_accessoryGlyph = type == TableViewCellAccessory::None ? nullptr : std::make_shared<AccessoryGlyph>(type);
    if (m_accessoryGlyph)
        addSubview(m_accessoryGlyph);
    layoutSubviews();
}

// The glyph for the accessory type stays in place while a custom view is set; layoutSubviews()
// merely hides it, so passing null brings it back.
void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    if (view == m_accessoryView)
        return;
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView)
        addSubview(m_accessoryView);
    layoutSubviews();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    if (m_backgroundView)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView) {
        // Index 0 puts it beneath everything else, including the selection look, which is inserted
        // directly below the content view.
        insertSubview(m_backgroundView, 0);
        m_backgroundView->setFrame(bounds());
    }
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    // The old view has to go here, because updateSelectionLook() only knows the current custom
    // view and the default one.
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    updateSelectionLook();
}

// The animation argument is ignored and the look changes at once. An unchanged value returns early
// and touches no views.
void TableViewCell::setSelected(bool selected, Animated)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    updateSelectionLook();
}

void TableViewCell::setHighlighted(bool highlighted, Animated)
{
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    updateSelectionLook();
}

// Brings the background into line with the selected and highlighted flags. Either flag is enough,
// so a pressed row that becomes selected before its highlight ends keeps its look throughout.
void TableViewCell::updateSelectionLook()
{
    bool shows = (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None;
    std::shared_ptr<View> look = m_selectedBackgroundView;
    if (!look) {
        if (!m_defaultSelectedBackground)
            m_defaultSelectedBackground = std::make_shared<View>();
        // Coloured on every call, as setSelectionStyle() only stores the style. Gray and Default
        // share the light gray.
        m_defaultSelectedBackground->setBackgroundColor(m_selectionStyle == TableViewCellSelectionStyle::Blue
                ? Color::rgb255(0, 122, 255)
                : Color::rgb255(217, 217, 217));
        look = m_defaultSelectedBackground;
    }
    // Takes out whichever background is not in use, or both when nothing is to show. If a custom
    // view is set while the default one is visible, the default is removed here and the custom one
    // inserted below.
    for (auto* candidate : { m_selectedBackgroundView.get(), m_defaultSelectedBackground.get() })
        if (candidate && (candidate != look.get() || !shows))
            candidate->removeFromSuperview();
    // A look that is already in place is left alone, which keeps its position among the subviews.
    if (shows && look->superview() != this) {
        look->setFrame(bounds());
        insertSubviewBelow(look, m_contentView.get());
    }
}

// Can be called repeatedly with the same arguments: controls are created only when missing and
// dropped only when no longer wanted. Leaving editing mode forces the style to None and the grip
// off, whatever was passed.
void TableViewCell::setEditing(bool editing, TableViewCellEditingStyle style, bool reorder)
{
    m_editing = editing;
    m_editingStyle = editing ? style : TableViewCellEditingStyle::None;
    m_showsReorderControl = editing && reorder;
    if (!editing)
        hideDeleteConfirmation();
    bool wantsDelete = m_editingStyle == TableViewCellEditingStyle::Delete;
    if (wantsDelete && !m_deleteControl) {
        m_deleteControl = std::make_shared<DeleteControl>(Rect { 0, 0, editingIndent, 44 });
        m_deleteControl->setName("deleteControl");
        // The cell owns the button, which holds this handler, so the handler takes a plain this
        // and a weak owner; a shared pointer would close an ownership cycle.
        m_deleteControl->addTarget(ControlEvent::TouchUpInside, Owner(weak_from_this()), [this](Control&) {
            if (auto* table = dynamic_cast<TableView*>(superview()))
                table->deleteControlTapped(*this);
        });
        addSubview(m_deleteControl);
    } else if (!wantsDelete && m_deleteControl) {
        m_deleteControl->removeFromSuperview();
        m_deleteControl.reset();
    }
    if (m_showsReorderControl && !m_reorderControl) {
        m_reorderControl = std::make_shared<ReorderGrip>(*this);
        m_reorderControl->setName("reorderControl");
        addSubview(m_reorderControl);
    } else if (!m_showsReorderControl && m_reorderControl) {
        m_reorderControl->removeFromSuperview();
        m_reorderControl.reset();
    }
    layoutSubviews();
}

void TableViewCell::showDeleteConfirmation(Text title)
{
    // A confirmation already on show keeps its title; the new one is dropped.
    if (m_deleteButton)
        return;
    m_deleteButton = std::make_shared<Button>(Rect { 0, 0, 74, bounds().height() });
    m_deleteButton->setName("deleteConfirmation");
    m_deleteButton->setBackgroundColor(kDeleteRed);
    m_deleteButton->setTitle(std::move(title));
    m_deleteButton->setTitleColor(Color::white());
    m_deleteButton->addTarget(ControlEvent::TouchUpInside, Owner(weak_from_this()), [this](Control&) {
        if (auto* table = dynamic_cast<TableView*>(superview()))
            table->commitDelete(*this);
    });
    addSubview(m_deleteButton);
    layoutSubviews();
}

void TableViewCell::hideDeleteConfirmation()
{
    if (!m_deleteButton)
        return;
    m_deleteButton->removeFromSuperview();
    m_deleteButton.reset();
    layoutSubviews();
}

// Works inward from both edges, so the order matters: each item at the right takes its share of
// the width before the next is placed. A 320 point row with a disclosure indicator puts the glyph
// at 280 to 310 and leaves the content view 280 wide. Editing with delete control and grip gives
// content from 38 to 276.
void TableViewCell::layoutSubviews()
{
    Rect box = bounds();
    if (m_backgroundView)
        m_backgroundView->setFrame(box);
    for (auto* look : { m_selectedBackgroundView.get(), m_defaultSelectedBackground.get() })
        if (look)
            look->setFrame(box);
    double left = m_editingStyle != TableViewCellEditingStyle::None ? editingIndent : 0;
    double right = box.width();
    if (m_deleteControl)
        m_deleteControl->setFrame({ 0, 0, editingIndent, box.height() });
    // The confirmation button takes precedence over the grip, so only one of them uses up width.
    if (m_deleteButton) {
        right -= 74;
        m_deleteButton->setFrame({ right, 0, 74, box.height() });
    } else if (m_reorderControl) {
        right -= 44;
        m_reorderControl->setFrame({ right, 0, 44, box.height() });
    }
    View* accessory = m_accessoryView ? m_accessoryView.get() : m_accessoryGlyph.get();
    if (m_accessoryGlyph)
        m_accessoryGlyph->setHidden(m_accessoryView != nullptr || m_editing);
    if (m_accessoryView)
        m_accessoryView->setHidden(m_editing);
    // The accessory keeps its own size and is centred vertically, with 10 points free at its
    // right.
    if (accessory && !m_editing && !m_deleteButton) {
        Size size = accessory->bounds().size;
        right -= size.width + 10;
        accessory->setFrame({ right, (box.height() - size.height) / 2, size.width, size.height });
    }
    m_contentView->setFrame({ left, 0, std::max(0.0, right - left), box.height() });

    Rect content = m_contentView->bounds();
    double x = 15;
    // The image keeps its natural size and pushes the text along: one 29 points wide moves the
    // text from 15 to 59.
    if (m_imageView->image()) {
        Size size = m_imageView->image().size();
        m_imageView->setFrame({ x, (content.height() - size.height) / 2, size.width, size.height });
        x += size.width + 15;
    } else {
        m_imageView->setFrame({ x, 0, 0, 0 });
    }
    double width = std::max(0.0, content.width() - x - 15);
    switch (m_style) {
    case TableViewCellStyle::Default:
        m_textLabel->setFrame({ x, 0, width, content.height() });
        break;
    case TableViewCellStyle::Value1: {
        // The detail text is measured first and may take the full width; the title gets the rest
        // less an 8 point gap. With 290 points available and a detail of 60, the title is 222 wide
        // and the detail starts at 245. An empty detail takes nothing, though the gap remains.
        double detail = m_detailTextLabel->text().empty()
            ? 0
            : std::min(width, m_detailTextLabel->sizeThatFits({ width, content.height() }).width);
        m_textLabel->setFrame({ x, 0, std::max(0.0, width - detail - 8), content.height() });
        m_detailTextLabel->setFrame({ x + width - detail, 0, detail, content.height() });
        break;
    }
    case TableViewCellStyle::Subtitle: {
        // In a 44 point row the title spans 2 to 24 and the subtitle 22 to 40.
        double half = content.height() / 2;
        m_textLabel->setFrame({ x, 2, width, half });
        m_detailTextLabel->setFrame({ x, half, width, half - 4 });
        break;
    }
    }
}

// The line starts at 15, in step with the left margin of the content. The flag and colour have no
// public setters; the table sets them as a friend.
void TableViewCell::drawRect(GraphicsContext& context, const Rect& rect)
{
    if (!m_separator)
        return;
    context.setFillColor(m_separatorColor);
    context.fillRect({ 15, rect.maxY() - 0.5, rect.width() - 15, 0.5 });
}

std::string TableViewCell::dumpDetails() const
{
    std::string out;
    if (!m_reuseIdentifier.empty())
        out = "reuse=\"" + m_reuseIdentifier + "\"";
    // The space is added only after a reuse identifier, so the text never starts with a blank.
    if (m_selected)
        out += out.empty() ? "selected" : " selected";
    return out;
}

} // namespace qk
