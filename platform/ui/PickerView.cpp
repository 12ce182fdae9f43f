#include "platform/ui/PickerView.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/WheelSteps.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace qk {

namespace {

constexpr double wheelGap = 4;

// Two hairlines around the middle row.
class SelectionBand : public View {
public:
    SelectionBand() { setUserInteractionEnabled(false); }
    std::string className() const override { return "SelectionBand"; }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        context.setFillColor(Color::rgb255(200, 199, 204));
        context.fillRect({ rect.x(), rect.y(), rect.width(), 0.5 });
        context.fillRect({ rect.x(), rect.maxY() - 0.5, rect.width(), 0.5 });
    }
};

} // namespace

// One wheel: a vertical scroll view whose rows come to rest under the band.
class PickerView::Wheel : public ScrollView, public ScrollViewDelegate {
public:
    Wheel(PickerView& picker, int component)
        : m_picker(picker)
        , m_component(component)
    {
        setDelegate(this);
        setShowsVerticalScrollIndicator(false);
        setAlwaysBounceVertical(true);
        setName("wheel" + std::to_string(component));
    }

    int rows() const { return m_rows; }
    int selected() const { return m_rows > 0 ? m_selected : -1; }
    View* shownRow(int row) const
    {
        auto it = m_shown.find(row);
        return it == m_shown.end() ? nullptr : it->second.get();
    }

    void reload()
    {
        for (auto& [row, view] : m_shown)
            view->removeFromSuperview();
        m_shown.clear();
        m_spare.clear();
        PickerView& picker = m_picker;
        m_rows
            = picker.m_dataSource ? std::max(0, picker.m_dataSource->numberOfRowsInComponent(picker, m_component)) : 0;
        double height = picker.m_delegate ? picker.m_delegate->rowHeightForComponent(picker, m_component) : -1;
        m_rowHeight = height > 0 ? height : PickerView::defaultRowHeight;
        fit();
        m_selected = std::clamp(m_selected, 0, std::max(0, m_rows - 1));
        setContentOffset(offsetFor(m_selected));
        layoutRows();
    }

    // After a change of the wheel's size.
    void fit()
    {
        double inset = std::max(0.0, (bounds().height() - m_rowHeight) / 2);
        setContentInset({ inset, 0, inset, 0 });
        setContentSize({ bounds().width(), m_rowHeight * m_rows });
        for (auto& [row, view] : m_shown)
            view->setFrame(rowRect(row));
    }

    void select(int row, Animated animated)
    {
        if (m_rows <= 0)
            return;
        m_selected = std::clamp(row, 0, m_rows - 1);
        m_tapped = false;
        setContentOffset(offsetFor(m_selected), animated);
    }

    std::string className() const override { return "PickerWheel"; }

    // A tap on a row above or below the band turns the wheel to it.
    void touchesBegan(const Touches&) override { }
    void touchesMoved(const Touches&) override { }
    void touchesCancelled(const Touches&) override { }
    void touchesEnded(const Touches& touches) override
    {
        if (touches.empty() || m_rows <= 0)
            return;
        int row = std::clamp(int(std::floor(touches.front().locationInView(this).y / m_rowHeight)), 0, m_rows - 1);
        if (row == rowAt(contentOffset()))
            return;
        m_tapped = true;
        setContentOffset(offsetFor(row), Animated::Yes);
    }

    // One row a wheel step, chosen at once: steps that come faster than the frames must not add
    // up to a distance that snaps to another row than the steps counted. A smooth wheel's
    // fractions of a step are kept until they make a whole one.
    bool scrollWheel(Point delta) override
    {
        if (delta.y == 0 || m_rows <= 0 || isTracking())
            return false;
        turnBy(m_wheelSteps.add(delta.y));
        return true;
    }

    // The arrow keys turn the wheel the mouse is over a row a press, as its wheel does.
    bool keyDown(Key key) override
    {
        if ((key != Key::Up && key != Key::Down) || m_rows <= 0 || isTracking() || !Window::isUnderPointer(*this))
            return false;
        turnBy(key == Key::Down ? 1 : -1);
        return true;
    }

    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override
    {
        if (!willDecelerate)
            settle();
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { settle(); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override
    {
        if (m_tapped)
            settle();
        m_tapped = false;
    }

protected:
    void contentOffsetDidChange() override { layoutRows(); }
    Point adjustedTargetOffset(Point target) const override { return offsetFor(rowAt(target)); }

private:
    Point offsetFor(int row) const { return { 0, row * m_rowHeight - contentInset().top }; }
    int rowAt(Point offset) const
    {
        return std::clamp(int(std::lround((offset.y + contentInset().top) / m_rowHeight)), 0, std::max(0, m_rows - 1));
    }
    Rect rowRect(int row) const { return { 0, row * m_rowHeight, bounds().width(), m_rowHeight }; }

    void turnBy(int steps)
    {
        if (steps == 0)
            return;
        m_tapped = false;
        int from = rowAt(contentOffset());
        setContentOffset(offsetFor(std::clamp(from + steps, 0, m_rows - 1)));
        settle();
    }

    void settle()
    {
        int row = rowAt(contentOffset());
        if (contentOffset() != offsetFor(row))
            setContentOffset(offsetFor(row));
        if (row == m_selected || m_rows <= 0)
            return;
        m_selected = row;
        if (m_picker.m_delegate)
            m_picker.m_delegate->didSelectRow(m_picker, row, m_component);
    }

    void layoutRows()
    {
        if (m_rows <= 0)
            return;
        Rect visible = bounds();
        int first = std::max(0, int(std::floor(visible.minY() / m_rowHeight)));
        int last = std::min(m_rows - 1, int(std::ceil(visible.maxY() / m_rowHeight)));
        for (auto it = m_shown.begin(); it != m_shown.end();) {
            if (it->first >= first && it->first <= last) {
                ++it;
                continue;
            }
            it->second->removeFromSuperview();
            m_spare.push_back(it->second);
            it = m_shown.erase(it);
        }
        for (int row = first; row <= last; ++row) {
            if (m_shown.count(row))
                continue;
            std::shared_ptr<View> reusing;
            if (!m_spare.empty()) {
                reusing = m_spare.back();
                m_spare.pop_back();
            }
            auto view = makeRow(row, reusing);
            view->setFrame(rowRect(row));
            addSubview(view);
            m_shown[row] = view;
        }
    }

    std::shared_ptr<View> makeRow(int row, std::shared_ptr<View> reusing)
    {
        PickerView& picker = m_picker;
        if (picker.m_delegate)
            if (auto view = picker.m_delegate->viewForRow(picker, row, m_component, reusing))
                return view;
        auto label = std::dynamic_pointer_cast<Label>(reusing);
        if (!label || label->name() != "pickerRow") {
            label = std::make_shared<Label>();
            label->setName("pickerRow");
            label->setFont(Font::systemFont(20));
            label->setTextAlignment(TextAlignment::Center);
        }
        label->setText(picker.m_delegate ? picker.m_delegate->titleForRow(picker, row, m_component) : Text {});
        return label;
    }

    PickerView& m_picker;
    int m_component;
    int m_rows = 0;
    double m_rowHeight = PickerView::defaultRowHeight;
    int m_selected = 0;
    bool m_tapped = false;
    WheelSteps m_wheelSteps;
    std::map<int, std::shared_ptr<View>> m_shown;
    std::vector<std::shared_ptr<View>> m_spare;
};

PickerView::PickerView(const Rect& frame)
    : View(frame)
{
    m_band = std::make_shared<SelectionBand>();
    addSubview(m_band);
}

PickerView::~PickerView()
{
    for (auto& wheel : m_wheels)
        wheel->setDelegate(nullptr);
}

void PickerView::setDataSource(PickerViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    rebuild();
}

void PickerView::setDelegate(PickerViewDelegate* delegate)
{
    m_delegate = delegate;
    rebuild();
}

void PickerView::setShowsSelectionIndicator(bool shows)
{
    m_showsSelectionIndicator = shows;
    m_band->setHidden(!shows);
}

int PickerView::numberOfRowsInComponent(int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return 0;
    return m_wheels[std::size_t(component)]->rows();
}

void PickerView::rebuild()
{
    int count = m_dataSource ? std::max(0, m_dataSource->numberOfComponentsInPickerView(*this)) : 0;
    std::vector<int> kept;
    for (auto& wheel : m_wheels)
        kept.push_back(wheel->selected());
    for (auto& wheel : m_wheels)
        wheel->removeFromSuperview();
    m_wheels.clear();
    for (int c = 0; c < count; ++c) {
        auto wheel = std::make_shared<Wheel>(*this, c);
        m_wheels.push_back(wheel);
        insertSubviewBelow(wheel, m_band.get());
    }
    layoutWheels();
    for (int c = 0; c < count; ++c) {
        m_wheels[std::size_t(c)]->reload();
        if (std::size_t(c) < kept.size() && kept[std::size_t(c)] > 0)
            m_wheels[std::size_t(c)]->select(kept[std::size_t(c)], Animated::No);
    }
}

void PickerView::reloadAllComponents()
{
    if (int(m_wheels.size()) != (m_dataSource ? m_dataSource->numberOfComponentsInPickerView(*this) : 0)) {
        rebuild();
        return;
    }
    layoutWheels();
    for (auto& wheel : m_wheels)
        wheel->reload();
}

void PickerView::reloadComponent(int component)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    m_wheels[std::size_t(component)]->reload();
}

void PickerView::layoutWheels()
{
    Rect box = bounds();
    std::size_t count = m_wheels.size();
    double height = PickerView::defaultRowHeight;
    if (m_delegate && count > 0) {
        double asked = m_delegate->rowHeightForComponent(*this, 0);
        if (asked > 0)
            height = asked;
    }
    m_band->setFrame({ 0, (box.height() - height) / 2, box.width(), height });
    if (count == 0)
        return;
    std::vector<double> widths(count, -1);
    double fixed = 0;
    int open = 0;
    for (std::size_t c = 0; c < count; ++c) {
        widths[c] = m_delegate ? m_delegate->widthForComponent(*this, int(c)) : -1;
        if (widths[c] >= 0)
            fixed += widths[c];
        else
            ++open;
    }
    double gaps = wheelGap * double(count - 1);
    double share = open > 0 ? std::max(0.0, (box.width() - 2 * 10 - gaps - fixed) / open) : 0;
    double total = gaps;
    for (double& w : widths) {
        if (w < 0)
            w = share;
        total += w;
    }
    // Wheels sit together in the middle, as the platform centres them.
    double x = (box.width() - total) / 2;
    for (std::size_t c = 0; c < count; ++c) {
        m_wheels[c]->setFrame({ x, 0, widths[c], box.height() });
        m_wheels[c]->fit();
        x += widths[c] + wheelGap;
    }
}

void PickerView::boundsSizeDidChange()
{
    layoutWheels();
}

void PickerView::selectRow(int row, int component, Animated animated)
{
    if (component < 0 || component >= numberOfComponents())
        return;
    m_wheels[std::size_t(component)]->select(row, animated);
}

int PickerView::selectedRowInComponent(int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return -1;
    return m_wheels[std::size_t(component)]->selected();
}

View* PickerView::viewForRow(int row, int component) const
{
    if (component < 0 || component >= numberOfComponents())
        return nullptr;
    return m_wheels[std::size_t(component)]->shownRow(row);
}

std::string PickerView::dumpDetails() const
{
    std::string out = "selected=";
    for (std::size_t c = 0; c < m_wheels.size(); ++c)
        out += (c ? "," : "") + std::to_string(m_wheels[c]->selected());
    return out;
}

} // namespace qk
