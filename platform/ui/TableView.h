#pragma once

#include "platform/ui/Forward.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"

#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {

struct IndexPath {
    int section = 0;
    int row = 0;

    friend auto operator<=>(const IndexPath&, const IndexPath&) = default;
};

enum class TableViewStyle { Plain, Grouped };
enum class TableViewRowAnimation { None, Fade, Automatic };
enum class TableViewScrollPosition { None, Top, Middle, Bottom };
enum class TableViewSeparatorStyle { None, SingleLine };
// Whether pulling the footer up asks for more.
enum class PullUp { LoadsMore, Ended };

// Where a table's rows come from.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView&, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) = 0;
    virtual Text titleForHeaderInSection(TableView&, int section) { return {}; }
    virtual Text titleForFooterInSection(TableView&, int section) { return {}; }
    // The titles of the index strip at the right edge; none: no strip.
    virtual std::vector<Text> sectionIndexTitlesForTableView(TableView&) { return {}; }
    // `title` as written.
    virtual int sectionForSectionIndexTitle(TableView&, const std::string& title, int index) { return index; }
    virtual bool canEditRowAtIndexPath(TableView&, IndexPath) { return false; }
    virtual bool canMoveRowAtIndexPath(TableView&, IndexPath) { return false; }
    // The user deleted (or inserted) the row; the data source changes its data and tells the table.
    virtual void commitEditingStyle(TableView&, TableViewCellEditingStyle, IndexPath) { }
    // The user moved a row; the table already shows it at its new place.
    virtual void moveRowAtIndexPath(TableView&, IndexPath from, IndexPath to) { }
};

// What a table tells and asks its delegate, beyond the scroll calls.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Negative: the table's own height.
    virtual double heightForRowAtIndexPath(TableView&, IndexPath) { return -1; }
    virtual double heightForHeaderInSection(TableView&, int section) { return -1; }
    virtual double heightForFooterInSection(TableView&, int section) { return -1; }
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int section) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int section) { return nullptr; }
    // None refuses the selection.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, IndexPath indexPath) { return indexPath; }
    virtual void didSelectRowAtIndexPath(TableView&, IndexPath) { }
    virtual void didDeselectRowAtIndexPath(TableView&, IndexPath) { }
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, IndexPath) { }
    virtual TableViewCellEditingStyle editingStyleForRowAtIndexPath(TableView&, IndexPath)
    {
        return TableViewCellEditingStyle::Delete;
    }
    virtual Text titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, IndexPath) { return "删除"; }
    // Where a dragged row may land, given where the finger proposes.
    virtual IndexPath targetIndexPathForMoveFromRowAtIndexPath(TableView&, IndexPath from, IndexPath proposed)
    {
        return proposed;
    }
    virtual void willDisplayCell(TableView&, TableViewCell&, IndexPath) { }
    virtual void willDisplayHeaderView(TableView&, View&, int section) { }
    virtual void didEndDisplayingHeaderView(TableView&, View&, int section) { }
};

// A list of rows in sections, in a vertical scroll view. Only the rows, headers and footers that
// lie in sight are built: cells come from the data source and go back into a pool by reuse
// identifier when they leave the screen.
class TableView : public ScrollView {
public:
    explicit TableView(const Rect& frame, TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDelegate* tableDelegate() const { return m_tableDelegate; }
    // Non-owning, as the data source; clear both before the owner goes.
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height) { m_rowHeight = height; }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double height) { m_sectionHeaderHeight = height; }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double height) { m_sectionFooterHeight = height; }
    TableViewSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewSeparatorStyle style);
    const Color& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const Color& color);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    const std::shared_ptr<View>& tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<View> view);

    // Data.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    // The data source has already changed; the table catches up, fading the rows in or out.
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation);
    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRowsInSection(int section) const;

    // Cells.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // The cell that shows the row now; none when the row is out of sight.
    TableViewCell* cellForRowAtIndexPath(IndexPath indexPath) const;
    std::vector<TableViewCell*> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(Point point) const;
    Rect rectForRowAtIndexPath(IndexPath indexPath) const;
    Rect rectForHeaderInSection(int section) const;
    // The header or footer view shown now for the section, if any.
    View* headerViewForSection(int section) const;
    // How many cells the data source has made since the last reload; a measure of the reuse.
    int cellsBuilt() const { return m_cellsBuilt; }

    // Selection.
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }
    void selectRowAtIndexPath(std::optional<IndexPath> indexPath, Animated animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(IndexPath indexPath, Animated animated);
    void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, Animated animated);

    // Editing: delete controls at the left, grips at the right of the rows that may move.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, Animated animated = Animated::No);

    // A footer below the last row that reports when the user pulls it up past `threshold` points
    // and lets go; it stays in sight until endRefreshing().
    void setPullUpFooter(std::function<void()> onBeginRefreshing, double threshold = 60);
    bool isPullUpRefreshing() const { return m_footerRefreshing; }
    void endRefreshing();
    // What the footer says at rest in place of "上拉可以加载更多" ("" puts that back): why nothing
    // more comes. With PullUp::Ended a pull loads nothing.
    void setPullUpFooterRest(Text text, PullUp pull);
    const std::string& pullUpFooterRest() const { return m_footerRest.string(); }

    std::string className() const override { return "TableView"; }

    static constexpr double defaultRowHeight = 44;

    // The cells' controls report here.
    void deleteControlTapped(TableViewCell& cell);
    void commitDelete(TableViewCell& cell);
    void reorderTouch(TouchPhase phase, TableViewCell& cell, const Touch& touch);

    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;

protected:
    void contentOffsetDidChange() override;
    bool panShouldBegin() const override { return !m_reorder; }
    void dragWillEnd() override;
    void didMoveToWindow() override;
    void didMoveToSuperview() override;
    void enclosingScrollViewDidScroll() override;

private:
    struct Section {
        double headerY = 0, headerHeight = 0;
        std::vector<double> rowY, rowHeight;
        double footerY = 0, footerHeight = 0;
        double end = 0;
    };
    struct Reorder {
        IndexPath from;
        std::shared_ptr<TableViewCell> cell;
        double grabOffset = 0;
    };

    void computeGeometry();
    void layoutVisible();
    // The part of the bounds (in content coordinates) that the scroll views around the table leave
    // in sight, along the rows' axis; empty when they show none of it.
    Rect visibleContentRect() const;
    std::shared_ptr<TableViewCell> buildCell(IndexPath indexPath);
    void configureCell(TableViewCell& cell, IndexPath indexPath);
    void recycle(std::shared_ptr<TableViewCell> cell);
    void layoutSupplementary(int section, bool header, const Rect& visible);
    Rect pinnedHeaderRect(int section) const;
    double heightOfRow(IndexPath indexPath) const;
    void remapVisible(const std::function<std::optional<IndexPath>(IndexPath)>& map);
    void select(IndexPath indexPath);
    void hideDeleteConfirmations();
    void updatePullUpFooter();
    // How far the user has pulled the rows up past their end.
    double pullUpOverscroll() const;
    void layoutIndexStrip();

    TableViewStyle m_style;
    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    double m_rowHeight = defaultRowHeight;
    double m_sectionHeaderHeight;
    double m_sectionFooterHeight;
    TableViewSeparatorStyle m_separatorStyle = TableViewSeparatorStyle::SingleLine;
    Color m_separatorColor = Color::rgb255(200, 199, 204);
    bool m_allowsSelection = true;
    std::shared_ptr<View> m_tableHeaderView;
    std::shared_ptr<View> m_tableFooterView;

    bool m_loaded = false;
    std::vector<Section> m_sections;
    double m_contentTop = 0; // below the table header view
    std::map<IndexPath, std::shared_ptr<TableViewCell>> m_visible;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> m_pool;
    std::size_t m_mostShown = 0; // the most cells shown at once: the most each kind's pool keeps
    std::map<std::pair<int, bool>, std::shared_ptr<View>> m_supplementary; // (section, header?) in sight
    int m_cellsBuilt = 0;
    bool m_laying = false;

    std::optional<IndexPath> m_selected;
    std::optional<IndexPath> m_pressed;
    Point m_pressStart;
    bool m_pressMoved = false;
    bool m_editing = false;
    std::optional<Reorder> m_reorder;

    std::shared_ptr<Label> m_pullUpFooter;
    std::function<void()> m_onBeginRefreshing;
    double m_pullUpThreshold = 60;
    bool m_footerRefreshing = false;
    Text m_footerRest;
    PullUp m_footerPull = PullUp::LoadsMore;

    std::shared_ptr<View> m_indexStrip;
};

} // namespace qk
