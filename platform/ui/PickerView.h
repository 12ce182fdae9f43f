#pragma once

#include "platform/graphics/Text.h"
#include "platform/ui/Forward.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace qk {

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    // Negative: an equal share of the picker's width.
    virtual double widthForComponent(PickerView&, int component) { return -1; }
    virtual double rowHeightForComponent(PickerView&, int component) { return -1; }
    virtual Text titleForRow(PickerView&, int row, int component) { return {}; }
    // A view in place of the title; `reusing` is a view of this component that left the screen.
    virtual std::shared_ptr<View> viewForRow(PickerView&, int row, int component, std::shared_ptr<View> reusing)
    {
        return nullptr;
    }
    // The user brought a wheel to rest on another row.
    virtual void didSelectRow(PickerView&, int row, int component) { }
};

// Wheels side by side, one per component, each turning to a row under the selection band in
// the middle. Rows are built only while they are in sight.
class PickerView : public View {
public:
    explicit PickerView(const Rect& frame);
    ~PickerView() override;

    PickerViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(PickerViewDataSource* dataSource);
    PickerViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(PickerViewDelegate* delegate);
    bool showsSelectionIndicator() const { return m_showsSelectionIndicator; }
    void setShowsSelectionIndicator(bool shows);

    int numberOfComponents() const { return int(m_wheels.size()); }
    int numberOfRowsInComponent(int component) const;
    void reloadAllComponents();
    void reloadComponent(int component);

    // Turns the wheel without telling the delegate. Rows past the end select the last row.
    void selectRow(int row, int component, Animated animated = Animated::No);
    // -1 for a wheel without rows or an unknown component.
    int selectedRowInComponent(int component) const;
    // The view that shows a row now; none when it is out of sight.
    View* viewForRow(int row, int component) const;

    std::string className() const override { return "PickerView"; }

    static constexpr double defaultRowHeight = 32;

protected:
    void boundsSizeDidChange() override;
    std::string dumpDetails() const override;

private:
    class Wheel;
    friend class Wheel;

    void rebuild();
    void layoutWheels();

    PickerViewDataSource* m_dataSource = nullptr;
    PickerViewDelegate* m_delegate = nullptr;
    bool m_showsSelectionIndicator = true;
    std::vector<std::shared_ptr<Wheel>> m_wheels;
    std::shared_ptr<View> m_band;
};

} // namespace qk
