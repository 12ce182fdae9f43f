#pragma once

#include "calendar/IDJScrollComponent.h"
#include "platform/graphics/Image.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class ImageView;
class TableViewCell;
} // namespace qk

// What a wheel picker asks of its owner.
class IDJPickerViewDelegate {
public:
    virtual ~IDJPickerViewDelegate() = default;
    virtual unsigned numberOfCellsInScroll(unsigned scroll) = 0;
    // The columns' relative widths joined by ":", for example "1:1:2".
    virtual std::string scrollWidthProportion() = 0;
    virtual unsigned numberOfCellsInVisible() = 0;
    // The 0-based visible row that is the selection line.
    virtual unsigned selectionPosition() = 0;
    virtual void viewForCell(unsigned cell, unsigned scroll, qk::TableViewCell& reusingCell) = 0;
    virtual void didSelectCell(unsigned cell, unsigned scroll) { }
};

// A multi-column wheel drawn from pictures: a background, the wheel's left, centre and right
// parts, separator lines between the columns and a selection band. Its columns are finite lists
// or endless ones that turn round.
class IDJPickerView : public qk::View,
                      private qk::TableViewDataSource,
                      private qk::TableViewDelegate,
                      private IDJScrollComponentDelegate {
public:
    IDJPickerView(const qk::Rect& frame, bool dataLoop);
    static std::shared_ptr<IDJPickerView> initWithFrame(const qk::Rect& frame, bool dataLoop);
    ~IDJPickerView() override;

    // Pictures; set them before the delegate. Unset ones take the bundle's defaults.
    void setBg(qk::Image image) { m_bg = std::move(image); }
    void setPicker_wheel_left(qk::Image image) { m_wheelLeft = std::move(image); }
    void setPicker_wheel_right(qk::Image image) { m_wheelRight = std::move(image); }
    void setPicker_wheel_center(qk::Image image) { m_wheelCenter = std::move(image); }
    void setPicker_wheel_seperated_line(qk::Image image) { m_separatedLine = std::move(image); }
    void setPicker_selection_left(qk::Image image) { m_selectionLeft = std::move(image); }
    void setPicker_selection_right(qk::Image image) { m_selectionRight = std::move(image); }
    void setPicker_selection_center(qk::Image image) { m_selectionCenter = std::move(image); }

    bool dataLoop() const { return m_dataLoop; }
    IDJPickerViewDelegate* delegate() const { return m_delegate; }
    // Stores the delegate (not owned) and builds the wheel from it.
    void setDelegate(IDJPickerViewDelegate* delegate);

    // Rebuilds one column from the delegate.
    void reloadScroll(unsigned scroll);
    // Turns a column to an item, animated.
    void selectCell(unsigned cell, unsigned scroll);

    const std::shared_ptr<qk::ImageView>& wheelCenterView() const { return m_wheelCenterView; }
    unsigned cellCountInVisible() const { return m_cellCountInVisible; }
    unsigned selectionPositionRow() const { return m_selectionPosition; }
    const std::vector<double>& scrollWidthProportion() const { return m_scrollWidthProportion; }
    // The column's scrolling view: a table for a finite column, an endless column otherwise.
    qk::ScrollView* scroll(unsigned scroll) const;
    // The item on the selection line of a column at rest.
    unsigned selectedCellInScroll(unsigned scroll) const;

    std::string className() const override { return "IDJPickerView"; }

private:
    struct Column {
        unsigned count = 0;
        qk::Rect frame;
        std::shared_ptr<qk::TableView> table; // finite
        std::shared_ptr<IDJScrollComponent> endless;
        std::array<std::shared_ptr<qk::TableView>, 3> copies;
    };

    void build();
    bool readLayout();
    void buildColumn(unsigned scroll);
    double rowHeight() const;
    std::shared_ptr<qk::TableView> makeTable(const qk::Rect& frame, unsigned scroll);
    // The column a table belongs to; -1 for none.
    int columnOf(const qk::TableView& table) const;
    void snap(unsigned scroll);

    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return rowHeight(); }
    void scrollViewDidEndDragging(qk::ScrollView&, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(qk::ScrollView&) override;
    void stopScroll(IDJScrollComponent& component) override;

    bool m_dataLoop = false;
    IDJPickerViewDelegate* m_delegate = nullptr;
    qk::Image m_bg, m_wheelLeft, m_wheelRight, m_wheelCenter, m_separatedLine;
    qk::Image m_selectionLeft, m_selectionRight, m_selectionCenter;
    std::vector<double> m_scrollWidthProportion;
    std::vector<unsigned> m_numberOfCellsInScroll;
    unsigned m_cellCountInVisible = 0;
    unsigned m_selectionPosition = 0;
    std::shared_ptr<qk::ImageView> m_wheelCenterView;
    std::vector<Column> m_scrolls;
};
