/*
 * Builds a wheel of columns from a delegate's answers and turns scroll positions into item numbers
 * and back. setDelegate starts it: build reads the layout, places the pictures, makes the columns
 * and puts the selection band on top. Tables then ask for rows, and columnOf finds the column from
 * the table asking. When a drag ends, snap moves the column onto a whole row and reports the item
 * to the delegate. A finite column is one table with blank rows at its ends; an endless one is
 * three equal tables in an IDJScrollComponent.
 */
#include "calendar/IDJPickerView.h"

#include "pages/ViewKit.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableViewCell.h"

#include <cmath>
#include <cstdlib>

namespace {

void idjException(const std::string& reason)
{
    qk::NSLog("IDJException: " + reason);
}

} // namespace

IDJPickerView::IDJPickerView(const qk::Rect& frame, bool dataLoop)
    : qk::View(frame)
    , m_dataLoop(dataLoop)
{
}

std::shared_ptr<IDJPickerView> IDJPickerView::initWithFrame(const qk::Rect& frame, bool dataLoop)
{
    return std::make_shared<IDJPickerView>(frame, dataLoop);
}

// The tables and endless columns were given plain pointers to this object, so the links are cut
// here in case one of them is still held elsewhere.
IDJPickerView::~IDJPickerView()
{
    for (auto& column : m_scrolls) {
        if (column.table) {
            column.table->setDataSource(nullptr);
            column.table->setDelegate(nullptr);
        }
        for (auto& copy : column.copies) {
            if (copy)
                copy->setDataSource(nullptr);
        }
        if (column.endless)
            column.endless->setIdjsDelegate(nullptr);
    }
}

void IDJPickerView::setDelegate(IDJPickerViewDelegate* delegate)
{
    m_delegate = delegate;
    build();
}

double IDJPickerView::rowHeight() const
{
    // 0 stands for a wheel that is not built; snap and selectedCellInScroll test for it before
    // dividing. A centre 180 high with 3 visible rows gives 60.
    if (!m_wheelCenterView || m_cellCountInVisible == 0)
        return 0;
    return m_wheelCenterView->frame().height() / m_cellCountInVisible;
}

bool IDJPickerView::readLayout()
{
    m_scrollWidthProportion.clear();
    double sum = 0;
    // Turns the ratio into shares of 1: "1:1:2" sums to 4 and becomes 0.25, 0.25 and 0.5.
    for (const auto& part : qk::split(m_delegate->scrollWidthProportion(), ":")) {
        double value = std::atof(part.c_str());
        m_scrollWidthProportion.push_back(value);
        sum += value;
    }
    if (sum <= 0) {
        idjException("The scroll width proportion must have a positive sum.");
        return false;
    }
    for (auto& share : m_scrollWidthProportion)
        share /= sum;
    m_cellCountInVisible = m_delegate->numberOfCellsInVisible();
    m_selectionPosition = m_delegate->selectionPosition();
    // Also refuses 0 visible rows, since no position is below 0; build divides by this count
    // later.
    if (m_selectionPosition >= m_cellCountInVisible) {
        idjException("The _selectionPosition must be less than _cellCountInVisible.");
        return false;
    }
    return true;
}

void IDJPickerView::build()
{
    for (auto& view : std::vector(subviews()))
        view->removeFromSuperview();
    m_scrolls.clear();
    if (!m_delegate)
        return;

    auto orDefault = [](qk::Image& image, const char* name) {
        if (!image)
            image = qk::Image::named(name);
    };
    orDefault(m_bg, "date_bg.png");
    orDefault(m_wheelLeft, "date_wheel_left.png");
    orDefault(m_wheelRight, "date_wheel_right.png");
    orDefault(m_wheelCenter, "date_wheel_center.png");
    orDefault(m_separatedLine, "date_wheel_seperated_line.png");
    orDefault(m_selectionCenter, "date_selection_center.png");
    double w = bounds().width();
    ViewKit::picture(*this, bounds(), m_bg);

    if (!readLayout())
        return;

    qk::Size left = m_wheelLeft.size(), right = m_wheelRight.size();
    ViewKit::picture(*this, { 10, 10, left.width, left.height }, m_wheelLeft);
    ViewKit::picture(*this, { w - 10 - right.width, 10, right.width, right.height }, m_wheelRight);
    m_wheelCenterView = std::make_shared<qk::ImageView>(
        qk::Rect { 10 + left.width, 10, w - 20 - left.width - right.width, m_wheelCenter.size().height });
    m_wheelCenterView->setName("wheelCenterView");
    m_wheelCenterView->setImage(m_wheelCenter);
    // An endless column is as tall as all its items, so without clipping its rows would run out of
    // the wheel.
    m_wheelCenterView->setClipsToBounds(true);
    m_wheelCenterView->setUserInteractionEnabled(true);
    addSubview(m_wheelCenterView);

    qk::Rect centre = m_wheelCenterView->frame();
    qk::Size line = m_separatedLine.size();
    double before = 0;
    // Lines stand only between columns, so 3 columns get 2. In a centre 280 wide with shares 0.25,
    // 0.25 and 0.5 they stand 70 and 140 from its left edge, the second moved on by one line
    // width.
    for (std::size_t n = 0; n + 1 < m_scrollWidthProportion.size(); ++n) {
        before += std::trunc(m_scrollWidthProportion[n] * centre.width());
        ViewKit::picture(
            *this, { centre.x() + before + line.width * double(n), 10, line.width, line.height }, m_separatedLine);
    }

    // Sized before the first column is built, because buildColumn holds a reference into this
    // vector that a resize would break.
    m_scrolls.resize(m_scrollWidthProportion.size());
    for (unsigned scroll = 0; scroll < m_scrolls.size(); ++scroll)
        buildColumn(scroll);

    // The band goes over the columns; they show through it.
    double bandY = centre.height() / m_cellCountInVisible * m_selectionPosition + 10;
    // The centre picture fills what the optional end pieces leave: between x 20 and 300 with only
    // a left piece 15 wide, it runs from 35 to 300.
    double bandLeft = centre.x(), bandRight = centre.maxX();
    auto band = [&](const qk::Image& image, double x, double width, const char* name) {
        auto view = ViewKit::picture(*this, name, { x, bandY, width, rowHeight() });
        view->setImage(image);
        view->setAlpha(0.5);
    };
    if (m_selectionLeft) {
        band(m_selectionLeft, centre.x(), m_selectionLeft.size().width, "selectionLeft");
        bandLeft += m_selectionLeft.size().width;
    }
    if (m_selectionRight) {
        bandRight -= m_selectionRight.size().width;
        band(m_selectionRight, bandRight, m_selectionRight.size().width, "selectionRight");
    }
    band(m_selectionCenter, bandLeft, bandRight - bandLeft, "selectionCenter");
}

std::shared_ptr<qk::TableView> IDJPickerView::makeTable(const qk::Rect& frame, unsigned scroll)
{
    auto table = std::make_shared<qk::TableView>(frame);
    table->setName("scroll" + std::to_string(scroll));
    table->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    table->setShowsVerticalScrollIndicator(false);
    table->setBounces(false);
    table->setBackgroundColor(qk::Color::clear());
    table->setRowHeight(rowHeight());
    // Until the caller stores the table in its Column, columnOf returns -1 for it and the table is
    // told it has 0 rows.
    table->setDataSource(this);
    return table;
}

void IDJPickerView::buildColumn(unsigned scroll)
{
    Column& column = m_scrolls[scroll];
    if (column.table)
        column.table->removeFromSuperview();
    if (column.endless)
        column.endless->removeFromSuperview();
    // Clears the whole record, so a column refused further down has no view and scroll() returns
    // null for it.
    column = {};
    column.count = m_delegate->numberOfCellsInScroll(scroll);

    double centreWidth = m_wheelCenterView->frame().width();
    double x = 2;
    for (unsigned n = 0; n < scroll; ++n)
        x += m_scrollWidthProportion[n] * centreWidth;
    double width = m_scrollWidthProportion[scroll] * centreWidth;
    double row = rowHeight();

    if (!m_dataLoop) {
        column.frame = { x, 3, width, row * m_cellCountInVisible };
        column.table = makeTable(column.frame, scroll);
        column.table->setDelegate(this);
        m_wheelCenterView->addSubview(column.table);
        return;
    }
    double height = row * column.count;
    // One copy has to fill the visible wheel: 2 items under 3 visible rows are refused and the
    // column stays empty.
    if (height < m_wheelCenterView->frame().height()) {
        idjException("The number of row must be greater and equal to the height of wheelCenterView.");
        return;
    }
    column.frame = { x, 3, width, height };
    for (auto& copy : column.copies) {
        copy = makeTable({ 0, 0, width, height }, scroll);
        copy->setScrollEnabled(false);
    }
    column.endless
        = IDJScrollComponent::initWithFrame(column.frame, { column.copies[0], column.copies[1], column.copies[2] });
    column.endless->setName("scroll" + std::to_string(scroll));
    column.endless->setIdjsDelegate(this);
    m_wheelCenterView->addSubview(column.endless);
}

void IDJPickerView::reloadScroll(unsigned scroll)
{
    if (!m_delegate || scroll >= m_scrolls.size() || !m_wheelCenterView)
        return;
    // A rebuilt endless column starts with item 0 at the top of the wheel, not on the selection
    // line, unless that line is the top row; the caller follows with selectCell to place an item.
    buildColumn(scroll);
    // The band stays over the rebuilt column.
    for (const char* name : { "selectionLeft", "selectionRight", "selectionCenter" }) {
        if (auto* band = viewNamed(name))
            bringSubviewToFront(band);
    }
}

qk::ScrollView* IDJPickerView::scroll(unsigned scroll) const
{
    if (scroll >= m_scrolls.size())
        return nullptr;
    const Column& column = m_scrolls[scroll];
    return column.table ? static_cast<qk::ScrollView*>(column.table.get()) : column.endless.get();
}

void IDJPickerView::selectCell(unsigned cell, unsigned scroll)
{
    qk::ScrollView* view = this->scroll(scroll);
    if (!view)
        return;
    const Column& column = m_scrolls[scroll];
    // An endless column aims at the middle copy: with 12 items, item 4 and the line on visible row
    // 1, the top row is 12 + 4 - 1 = 15. A finite column needs no shift, because its blank top
    // rows already put item n on the line at offset n.
    double rows = m_dataLoop ? double(column.count) + cell - m_selectionPosition : double(cell);
    // The end of this animation does not lead to didSelectCell, so a delegate can turn other
    // columns while handling a pick.
    view->setContentOffset({ 0, rowHeight() * rows }, qk::Animated::Yes);
}

unsigned IDJPickerView::selectedCellInScroll(unsigned scroll) const
{
    qk::ScrollView* view = this->scroll(scroll);
    const double row = rowHeight();
    if (!view || row <= 0 || m_scrolls[scroll].count == 0)
        return 0;
    long r = std::lround(view->contentOffset().y / row);
    unsigned count = m_scrolls[scroll].count;
    if (!m_dataLoop)
        return unsigned(std::clamp(r, 0L, long(count) - 1));
    // Undoes the sum in selectCell: (15 + 1) % 12 is item 4 again.
    return unsigned((r + long(m_selectionPosition)) % long(count));
}

int IDJPickerView::columnOf(const qk::TableView& table) const
{
    for (std::size_t n = 0; n < m_scrolls.size(); ++n) {
        const Column& column = m_scrolls[n];
        if (column.table.get() == &table)
            return int(n);
        for (const auto& copy : column.copies) {
            if (copy.get() == &table)
                return int(n);
        }
    }
    return -1;
}

int IDJPickerView::numberOfRowsInSection(qk::TableView& table, int)
{
    int scroll = columnOf(table);
    if (scroll < 0)
        return 0;
    unsigned count = m_scrolls[std::size_t(scroll)].count;
    // The extra rows let both ends reach the line: 4 items with 4 visible rows give 7 rows, so the
    // offset runs from 0 to 3, one step per item.
    return int(m_dataLoop ? count : count + m_cellCountInVisible - 1);
}

std::shared_ptr<qk::TableViewCell> IDJPickerView::cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier("IDJPickerCell");
    if (!cell) {
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, "IDJPickerCell");
        cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(qk::Color::clear());
    }
    int scroll = columnOf(table);
    if (scroll < 0 || !m_delegate)
        return cell;
    unsigned count = m_scrolls[std::size_t(scroll)].count;
    // Signed, so that the blank top rows come out below 0: with the line on row 2, rows 0 and 1
    // give -2 and -1, and row 2 is item 0.
    long item = m_dataLoop ? indexPath.row : long(indexPath.row) - long(m_selectionPosition);
    // The rows above the first item and below the last only let the ends reach the line.
    if (item < 0 || item >= long(count)) {
        cell->textLabel()->setText("");
        return cell;
    }
    m_delegate->viewForCell(unsigned(item), unsigned(scroll), *cell);
    return cell;
}

void IDJPickerView::snap(unsigned scroll)
{
    qk::ScrollView* view = this->scroll(scroll);
    double row = rowHeight();
    if (!view || row <= 0)
        return;
    const Column& column = m_scrolls[scroll];
    long r = std::lround(view->contentOffset().y / row);
    if (!m_dataLoop)
        r = std::clamp(r, 0L, long(column.count) - 1);
    view->setContentOffset({ 0, row * double(r) }, qk::Animated::Yes);
    if (!m_delegate || column.count == 0)
        return;
    // Worked out from the target row, not from the offset, as the animated move has only begun.
    unsigned item = m_dataLoop ? unsigned((r + long(m_selectionPosition)) % long(column.count)) : unsigned(r);
    m_delegate->didSelectCell(item, scroll);
}

// A finite column does not coast: it settles on a row as the finger lifts.
void IDJPickerView::scrollViewDidEndDragging(qk::ScrollView& view, bool)
{
    // The picker is the delegate of finite tables alone, which makes the cast valid; endless
    // columns report through stopScroll.
    if (int scroll = columnOf(static_cast<qk::TableView&>(view)); scroll >= 0)
        snap(unsigned(scroll));
}

// Empty because the drag's end has already snapped the column; snapping again would report the
// pick twice.
void IDJPickerView::scrollViewDidEndDecelerating(qk::ScrollView&) { }

void IDJPickerView::stopScroll(IDJScrollComponent& component)
{
    // The component has recentred itself before this call, so snap reads an offset around the
    // middle copy.
    for (unsigned n = 0; n < m_scrolls.size(); ++n) {
        if (m_scrolls[n].endless.get() == &component)
            snap(n);
    }
}
