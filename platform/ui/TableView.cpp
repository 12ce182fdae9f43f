#include "platform/ui/TableView.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace qk {

namespace {

constexpr double fadeDuration = 0.3;
constexpr double pullUpFooterHeight = 44;
constexpr double swipeToDeleteDistance = 30;

// The plain header with a title: grey band, bold text.
std::shared_ptr<View> makeTitleView(const Text& title, TableViewStyle style, double width, double height)
{
    auto view = std::make_shared<View>(Rect { 0, 0, width, height });
    if (style == TableViewStyle::Plain)
        view->setBackgroundColor(Color::rgb255(247, 247, 247));
    auto label = std::make_shared<Label>(Rect { 15, 0, width - 30, height });
    label->setText(title);
    label->setFont(style == TableViewStyle::Plain ? Font::boldSystemFont(15) : Font::systemFont(14));
    label->setTextColor(style == TableViewStyle::Plain ? Color::black() : Color::rgb255(109, 109, 114));
    view->addSubview(label);
    return view;
}

// The titles down the right edge; a touch on one scrolls to its section.
class SectionIndexStrip : public View {
public:
    SectionIndexStrip(TableView& table, std::vector<Text> titles)
        : m_table(table)
        , m_titles(std::move(titles))
    {
        setName("sectionIndex");
    }
    const std::vector<Text>& titles() const { return m_titles; }
    std::string className() const override { return "SectionIndex"; }

    void touchesBegan(const Touches& touches) override { jump(touches); }
    void touchesMoved(const Touches& touches) override { jump(touches); }
    void touchesEnded(const Touches&) override { }
    void touchesCancelled(const Touches&) override { }

protected:
    void drawRect(GraphicsContext& context, const Rect& rect) override
    {
        if (m_titles.empty())
            return;
        double step = rect.height() / double(m_titles.size());
        context.setFillColor(Color::rgb255(0, 122, 255));
        Font font = Font::boldSystemFont(11);
        for (std::size_t i = 0; i < m_titles.size(); ++i)
            context.drawText(m_titles[i], Rect { rect.x(), rect.y() + double(i) * step, rect.width(), step }, font,
                LineBreak::Clip, TextAlignment::Center);
    }

private:
    void jump(const Touches& touches)
    {
        if (touches.empty() || m_titles.empty())
            return;
        double y = touches.front().locationInView(this).y;
        int index = std::clamp(int(y / bounds().height() * double(m_titles.size())), 0, int(m_titles.size()) - 1);
        auto* source = m_table.dataSource();
        int section = source
            ? source->sectionForSectionIndexTitle(m_table, m_titles[std::size_t(index)].string(), index)
            : index;
        if (section >= 0 && section < m_table.numberOfSections())
            m_table.setContentOffset({ m_table.contentOffset().x,
                std::min(m_table.rectForHeaderInSection(section).y(), m_table.maximumContentOffset().y) });
    }

    TableView& m_table;
    std::vector<Text> m_titles;
};

} // namespace

TableView::TableView(const Rect& frame, TableViewStyle style)
    : ScrollView(frame)
    , m_style(style)
    , m_sectionHeaderHeight(style == TableViewStyle::Plain ? 22 : 35)
    , m_sectionFooterHeight(style == TableViewStyle::Plain ? 22 : 17)
{
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableViewStyle::Plain ? Color::white() : Color::rgb255(239, 239, 244));
}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setSeparatorStyle(TableViewSeparatorStyle style)
{
    m_separatorStyle = style;
    for (auto& [path, cell] : m_visible) {
        cell->m_separator = style == TableViewSeparatorStyle::SingleLine;
        cell->setNeedsDisplay();
    }
}

void TableView::setSeparatorColor(const Color& color)
{
    m_separatorColor = color;
    for (auto& [path, cell] : m_visible) {
        cell->m_separatorColor = color;
        cell->setNeedsDisplay();
    }
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    if (m_loaded)
        reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    if (m_loaded)
        reloadData();
}

int TableView::numberOfRowsInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return 0;
    return int(m_sections[std::size_t(section)].rowY.size());
}

double TableView::heightOfRow(IndexPath indexPath) const
{
    double height
        = m_tableDelegate ? m_tableDelegate->heightForRowAtIndexPath(const_cast<TableView&>(*this), indexPath) : -1;
    return height >= 0 ? height : m_rowHeight;
}

void TableView::computeGeometry()
{
    auto& self = *this;
    int count = m_dataSource ? std::max(0, m_dataSource->numberOfSectionsInTableView(self)) : 0;
    m_sections.assign(std::size_t(count), {});
    double y = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
    m_contentTop = y;
    for (int s = 0; s < count; ++s) {
        Section& section = m_sections[std::size_t(s)];
        double header = m_tableDelegate ? m_tableDelegate->heightForHeaderInSection(self, s) : -1;
        if (header < 0)
            header = m_style == TableViewStyle::Grouped || !m_dataSource->titleForHeaderInSection(self, s).empty()
                ? m_sectionHeaderHeight
                : 0;
        section.headerY = y;
        section.headerHeight = header;
        y += header;
        int rows = std::max(0, m_dataSource->numberOfRowsInSection(self, s));
        section.rowY.resize(std::size_t(rows));
        section.rowHeight.resize(std::size_t(rows));
        for (int r = 0; r < rows; ++r) {
            double height = heightOfRow({ s, r });
            section.rowY[std::size_t(r)] = y;
            section.rowHeight[std::size_t(r)] = height;
            y += height;
        }
        double footer = m_tableDelegate ? m_tableDelegate->heightForFooterInSection(self, s) : -1;
        if (footer < 0)
            footer = m_style == TableViewStyle::Grouped || !m_dataSource->titleForFooterInSection(self, s).empty()
                ? m_sectionFooterHeight
                : 0;
        section.footerY = y;
        section.footerHeight = footer;
        y += footer;
        section.end = y;
    }
    if (m_tableFooterView)
        y += m_tableFooterView->frame().height();
    setContentSize({ bounds().width(), y });
}

void TableView::reloadData()
{
    m_loaded = true;
    m_cellsBuilt = 0;
    hideDeleteConfirmations();
    for (auto& [path, cell] : std::map(m_visible))
        recycle(cell);
    m_visible.clear();
    for (auto& [key, view] : std::map(m_supplementary)) {
        if (key.second && m_tableDelegate)
            m_tableDelegate->didEndDisplayingHeaderView(*this, *view, key.first);
        view->removeFromSuperview();
    }
    m_supplementary.clear();
    computeGeometry();
    // As on a phone, the rows come back unselected: a list that reloads after a tap (to move a
    // check mark) shows no row still pressed.
    m_selected.reset();
    std::vector<Text> titles
        = m_dataSource ? m_dataSource->sectionIndexTitlesForTableView(*this) : std::vector<Text> {};
    if (m_indexStrip)
        m_indexStrip->removeFromSuperview();
    m_indexStrip = titles.empty() ? nullptr : std::make_shared<SectionIndexStrip>(*this, std::move(titles));
    if (m_indexStrip)
        addSubview(m_indexStrip);
    // A content that shrank leaves the offset inside it.
    Point offset = contentOffset();
    if (!isDragging() && offset.y > maximumContentOffset().y)
        setContentOffset({ offset.x, maximumContentOffset().y });
    layoutVisible();
}

void TableView::didMoveToWindow()
{
    if (window() && !m_loaded && m_dataSource)
        reloadData();
}

void TableView::didMoveToSuperview()
{
    // Taken off its superview, the table builds nothing: its owner may be on its way out.
    if (m_loaded && superview())
        layoutVisible();
}

void TableView::enclosingScrollViewDidScroll()
{
    if (m_loaded)
        layoutVisible();
}

Rect TableView::visibleContentRect() const
{
    // Only along the rows: a page slid in from the side or a pager's neighbour page still has its
    // rows ready when it comes into sight, as no scroll tells it when a transition moves it.
    Rect visible = bounds();
    for (View* v = superview(); v; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (!scroll)
            continue;
        Rect shown = scroll->convertRectTo(scroll->bounds(), this);
        double top = std::max(visible.minY(), shown.minY());
        double bottom = std::min(visible.maxY(), shown.maxY());
        visible = { visible.x(), top, visible.width(), std::max(0.0, bottom - top) };
    }
    return visible;
}

void TableView::contentOffsetDidChange()
{
    if (!m_loaded)
        return;
    layoutVisible();
    updatePullUpFooter();
}

Rect TableView::rectForRowAtIndexPath(IndexPath indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= numberOfSections())
        return {};
    const Section& section = m_sections[std::size_t(indexPath.section)];
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= section.rowY.size())
        return {};
    return { 0, section.rowY[std::size_t(indexPath.row)], bounds().width(),
        section.rowHeight[std::size_t(indexPath.row)] };
}

Rect TableView::rectForHeaderInSection(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section& s = m_sections[std::size_t(section)];
    return { 0, s.headerY, bounds().width(), s.headerHeight };
}

Rect TableView::pinnedHeaderRect(int section) const
{
    Rect rect = rectForHeaderInSection(section);
    if (m_style != TableViewStyle::Plain)
        return rect;
    // Plain headers stay at the top while their section passes under them.
    const Section& s = m_sections[std::size_t(section)];
    double top = contentOffset().y + contentInset().top;
    double y = std::min(std::max(rect.y(), top), s.footerY - rect.height());
    return { rect.x(), std::max(rect.y(), y), rect.width(), rect.height() };
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point) const
{
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section& section = m_sections[std::size_t(s)];
        if (point.y < section.headerY || point.y >= section.end)
            continue;
        auto it = std::upper_bound(section.rowY.begin(), section.rowY.end(), point.y);
        if (it == section.rowY.begin())
            return std::nullopt;
        int row = int(it - section.rowY.begin()) - 1;
        if (point.y < section.rowY[std::size_t(row)] + section.rowHeight[std::size_t(row)])
            return IndexPath { s, row };
        return std::nullopt;
    }
    return std::nullopt;
}

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& identifier)
{
    auto it = m_pool.find(identifier);
    if (it == m_pool.end() || it->second.empty())
        return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

void TableView::recycle(std::shared_ptr<TableViewCell> cell)
{
    cell->removeFromSuperview();
    cell->m_table = nullptr;
    cell->setHighlighted(false);
    cell->hideDeleteConfirmation();
    if (cell->reuseIdentifier().empty())
        return;
    // No layout asks for more cells of a kind than the table shows at once: a data source that
    // builds its rows afresh would otherwise keep every row it ever made, reload after reload.
    auto& pool = m_pool[cell->reuseIdentifier()];
    if (pool.size() < std::max<std::size_t>(m_mostShown, 1))
        pool.push_back(std::move(cell));
}

TableViewCell* TableView::cellForRowAtIndexPath(IndexPath indexPath) const
{
    auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second.get();
}

std::vector<TableViewCell*> TableView::visibleCells() const
{
    std::vector<TableViewCell*> cells;
    for (auto& [path, cell] : m_visible)
        cells.push_back(cell.get());
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPath> paths;
    for (auto& [path, cell] : m_visible)
        paths.push_back(path);
    return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const
{
    for (auto& [path, shown] : m_visible)
        if (shown.get() == &cell)
            return path;
    return std::nullopt;
}

View* TableView::headerViewForSection(int section) const
{
    auto it = m_supplementary.find({ section, true });
    return it == m_supplementary.end() ? nullptr : it->second.get();
}

std::shared_ptr<TableViewCell> TableView::buildCell(IndexPath indexPath)
{
    auto cell = m_dataSource->cellForRowAtIndexPath(*this, indexPath);
    if (!cell) // a data source that returns nothing gets an empty row rather than a hole
        cell = std::make_shared<TableViewCell>();
    ++m_cellsBuilt;
    configureCell(*cell, indexPath);
    return cell;
}

void TableView::configureCell(TableViewCell& cell, IndexPath indexPath)
{
    cell.m_table = this;
    cell.m_separator = m_separatorStyle == TableViewSeparatorStyle::SingleLine;
    cell.m_separatorColor = m_separatorColor;
    performWithoutAnimation([&] { cell.setAlpha(1); });
    cell.setFrame(rectForRowAtIndexPath(indexPath));
    cell.setSelected(m_selected == indexPath);
    bool editable = m_editing && m_dataSource->canEditRowAtIndexPath(*this, indexPath);
    auto style = editable && m_tableDelegate
        ? m_tableDelegate->editingStyleForRowAtIndexPath(*this, indexPath)
        : (editable ? TableViewCellEditingStyle::Delete : TableViewCellEditingStyle::None);
    cell.setEditing(m_editing, style, m_editing && m_dataSource->canMoveRowAtIndexPath(*this, indexPath));
    cell.layoutSubviews();
}

void TableView::layoutVisible()
{
    if (m_laying || !m_dataSource)
        return;
    m_laying = true;
    Rect visible = bounds();
    Rect inSight = visibleContentRect();
    std::set<IndexPath> needed;
    for (int s = 0; s < numberOfSections() && inSight.height() > 0; ++s) {
        const Section& section = m_sections[std::size_t(s)];
        if (section.end <= inSight.minY() || section.headerY >= inSight.maxY())
            continue;
        auto first = std::upper_bound(section.rowY.begin(), section.rowY.end(), inSight.minY());
        std::size_t row = first == section.rowY.begin() ? 0 : std::size_t(first - section.rowY.begin()) - 1;
        for (; row < section.rowY.size() && section.rowY[row] < inSight.maxY(); ++row)
            if (section.rowY[row] + section.rowHeight[row] > inSight.minY() && section.rowHeight[row] > 0)
                needed.insert({ s, int(row) });
    }
    for (auto& [path, cell] : std::map(m_visible)) {
        if (needed.count(path) || (m_reorder && m_reorder->cell == cell))
            continue;
        m_visible.erase(path);
        recycle(cell);
    }
    for (IndexPath path : needed) {
        auto it = m_visible.find(path);
        if (it != m_visible.end()) {
            if (!m_reorder || m_reorder->cell != it->second)
                it->second->setFrame(rectForRowAtIndexPath(path));
            continue;
        }
        auto cell = buildCell(path);
        m_visible[path] = cell;
        insertSubview(cell, 0);
        if (m_tableDelegate)
            m_tableDelegate->willDisplayCell(*this, *cell, path);
    }
    m_mostShown = std::max(m_mostShown, m_visible.size());
    for (int s = 0; s < numberOfSections(); ++s) {
        layoutSupplementary(s, true, inSight);
        layoutSupplementary(s, false, inSight);
    }
    for (auto& [key, view] : m_supplementary)
        bringSubviewToFront(view.get());
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame({ 0, 0, visible.width(), m_tableHeaderView->frame().height() });
    if (m_tableFooterView)
        m_tableFooterView->setFrame({ 0, m_sections.empty() ? m_contentTop : m_sections.back().end, visible.width(),
            m_tableFooterView->frame().height() });
    layoutIndexStrip();
    if (m_pullUpFooter)
        m_pullUpFooter->setFrame({ 0, contentSize().height, visible.width(), pullUpFooterHeight });
    m_laying = false;
}

void TableView::layoutSupplementary(int section, bool header, const Rect& visible)
{
    const Section& s = m_sections[std::size_t(section)];
    Rect rect = header ? pinnedHeaderRect(section) : Rect { 0, s.footerY, visible.width(), s.footerHeight };
    std::pair<int, bool> key { section, header };
    auto it = m_supplementary.find(key);
    bool inSight
        = rect.height() > 0 && visible.height() > 0 && rect.maxY() > visible.minY() && rect.minY() < visible.maxY();
    if (!inSight) {
        if (it != m_supplementary.end()) {
            auto view = it->second;
            m_supplementary.erase(it);
            view->removeFromSuperview();
            if (header && m_tableDelegate)
                m_tableDelegate->didEndDisplayingHeaderView(*this, *view, section);
        }
        return;
    }
    if (it == m_supplementary.end()) {
        std::shared_ptr<View> view;
        if (m_tableDelegate)
            view = header ? m_tableDelegate->viewForHeaderInSection(*this, section)
                          : m_tableDelegate->viewForFooterInSection(*this, section);
        if (!view) {
            Text title = header ? m_dataSource->titleForHeaderInSection(*this, section)
                                : m_dataSource->titleForFooterInSection(*this, section);
            view
                = title.empty() ? std::make_shared<View>() : makeTitleView(title, m_style, rect.width(), rect.height());
        }
        it = m_supplementary.emplace(key, view).first;
        addSubview(view);
        view->setFrame(rect);
        if (header && m_tableDelegate)
            m_tableDelegate->willDisplayHeaderView(*this, *view, section);
    }
    it->second->setFrame(rect);
}

void TableView::layoutIndexStrip()
{
    if (!m_indexStrip)
        return;
    Rect visible = bounds();
    double top = contentInset().top;
    m_indexStrip->setFrame({ visible.maxX() - 16, visible.minY() + top, 16, visible.height() - top });
    bringSubviewToFront(m_indexStrip.get());
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    if (!m_loaded)
        return;
    for (IndexPath path : paths) {
        auto it = m_visible.find(path);
        if (it == m_visible.end())
            continue;
        auto cell = it->second;
        m_visible.erase(it);
        recycle(cell);
    }
    computeGeometry();
    layoutVisible();
    if (animation == TableViewRowAnimation::None)
        return;
    for (IndexPath path : paths)
        if (auto* cell = cellForRowAtIndexPath(path)) {
            performWithoutAnimation([&] { cell->setAlpha(0); });
            animate(fadeDuration, [cell] { cell->setAlpha(1); });
        }
}

void TableView::remapVisible(const std::function<std::optional<IndexPath>(IndexPath)>& map)
{
    std::map<IndexPath, std::shared_ptr<TableViewCell>> moved;
    for (auto& [path, cell] : m_visible)
        if (auto to = map(path))
            moved[*to] = cell;
    m_visible = std::move(moved);
    if (m_selected)
        m_selected = map(*m_selected);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    if (!m_loaded)
        return;
    hideDeleteConfirmations();
    std::set<IndexPath> gone(paths.begin(), paths.end());
    for (IndexPath path : gone) {
        auto it = m_visible.find(path);
        if (it == m_visible.end())
            continue;
        auto cell = it->second;
        m_visible.erase(it);
        if (animation == TableViewRowAnimation::None) {
            recycle(cell);
            continue;
        }
        // The table still owns the fading cell; the animator holds neither, so a table that
        // goes first takes its cell along.
        std::weak_ptr<View> weakTable = weak_from_this();
        std::weak_ptr<TableViewCell> weakCell = cell;
        animate(
            fadeDuration, [&] { cell->setAlpha(0); },
            [this, weakTable, weakCell](bool) {
                auto fading = weakCell.lock();
                if (fading && !weakTable.expired())
                    recycle(fading);
            });
    }
    remapVisible([&](IndexPath path) -> std::optional<IndexPath> {
        if (gone.count(path))
            return std::nullopt;
        int before = 0;
        for (IndexPath g : gone)
            if (g.section == path.section && g.row < path.row)
                ++before;
        return IndexPath { path.section, path.row - before };
    });
    computeGeometry();
    Point offset = contentOffset();
    if (!isDragging() && offset.y > maximumContentOffset().y)
        setContentOffset({ offset.x, maximumContentOffset().y });
    layoutVisible();
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, TableViewRowAnimation animation)
{
    if (!m_loaded)
        return;
    hideDeleteConfirmations();
    std::vector<IndexPath> added(paths.begin(), paths.end());
    std::sort(added.begin(), added.end());
    remapVisible([&](IndexPath path) -> std::optional<IndexPath> {
        for (IndexPath a : added)
            if (a.section == path.section && a.row <= path.row)
                ++path.row;
        return path;
    });
    computeGeometry();
    layoutVisible();
    if (animation == TableViewRowAnimation::None)
        return;
    for (IndexPath path : added)
        if (auto* cell = cellForRowAtIndexPath(path)) {
            performWithoutAnimation([&] { cell->setAlpha(0); });
            animate(fadeDuration, [cell] { cell->setAlpha(1); });
        }
}

void TableView::scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, Animated animated)
{
    Rect row = rectForRowAtIndexPath(indexPath);
    if (row.isEmpty() && row.y() == 0 && row.height() == 0 && numberOfRowsInSection(indexPath.section) <= indexPath.row)
        return;
    double height = bounds().height();
    double y = contentOffset().y;
    switch (position) {
    case TableViewScrollPosition::Top:
        y = row.minY() - contentInset().top;
        break;
    case TableViewScrollPosition::Middle:
        y = row.midY() - height / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.maxY() - height + contentInset().bottom;
        break;
    case TableViewScrollPosition::None:
        if (row.minY() < y + contentInset().top)
            y = row.minY() - contentInset().top;
        else if (row.maxY() > y + height - contentInset().bottom)
            y = row.maxY() - height + contentInset().bottom;
        break;
    }
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({ contentOffset().x, y }, animated);
    if (maximumContentOffset().y > minimumContentOffset().y)
        return;
    // A table whose rows all fit in its bounds (one laid out at full height inside a page that
    // scrolls) shows the row by scrolling the nearest scroll view around it.
    for (View* v = superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<ScrollView*>(v)) {
            scroll->scrollRectToVisible(convertRectTo(row, scroll), animated);
            return;
        }
}

void TableView::selectRowAtIndexPath(
    std::optional<IndexPath> indexPath, Animated animated, TableViewScrollPosition position)
{
    if (m_selected && m_selected != indexPath)
        if (auto* cell = cellForRowAtIndexPath(*m_selected))
            cell->setSelected(false, animated);
    m_selected = indexPath;
    if (!indexPath)
        return;
    if (auto* cell = cellForRowAtIndexPath(*indexPath))
        cell->setSelected(true, animated);
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath indexPath, Animated animated)
{
    if (m_selected != indexPath)
        return;
    m_selected.reset();
    if (auto* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(false, animated);
}

void TableView::select(IndexPath indexPath)
{
    std::optional<IndexPath> chosen = indexPath;
    if (m_tableDelegate)
        chosen = m_tableDelegate->willSelectRowAtIndexPath(*this, indexPath);
    if (!chosen)
        return;
    if (m_selected && m_selected != chosen) {
        IndexPath previous = *m_selected;
        deselectRowAtIndexPath(previous, Animated::No);
        if (m_tableDelegate)
            m_tableDelegate->didDeselectRowAtIndexPath(*this, previous);
    }
    selectRowAtIndexPath(chosen, Animated::No, TableViewScrollPosition::None);
    if (m_tableDelegate)
        m_tableDelegate->didSelectRowAtIndexPath(*this, *chosen);
}

void TableView::touchesBegan(const Touches& touches)
{
    if (touches.empty())
        return;
    bool confirming = std::any_of(
        m_visible.begin(), m_visible.end(), [](auto& entry) { return entry.second->isShowingDeleteConfirmation(); });
    if (confirming) {
        // A touch anywhere else first puts the delete button away.
        hideDeleteConfirmations();
        return;
    }
    Point point = touches.front().locationInView(this);
    m_pressStart = point;
    m_pressMoved = false;
    m_pressed = indexPathForRowAtPoint(point);
    if (m_pressed && m_allowsSelection && !m_editing)
        if (auto* cell = cellForRowAtIndexPath(*m_pressed))
            cell->setHighlighted(true);
}

void TableView::touchesMoved(const Touches& touches)
{
    if (!m_pressed || touches.empty())
        return;
    Point d = touches.front().locationInView(this) - m_pressStart;
    IndexPath path = *m_pressed;
    if (d.x < -swipeToDeleteDistance && std::fabs(d.y) < std::fabs(d.x) / 2 && !m_editing && m_dataSource
        && m_dataSource->canEditRowAtIndexPath(*this, path)
        && (!m_tableDelegate
            || m_tableDelegate->editingStyleForRowAtIndexPath(*this, path) == TableViewCellEditingStyle::Delete)) {
        m_pressed.reset();
        if (auto* cell = cellForRowAtIndexPath(path)) {
            cell->setHighlighted(false);
            cell->showDeleteConfirmation(m_tableDelegate
                    ? m_tableDelegate->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path)
                    : Text("删除"));
        }
        return;
    }
    if (std::hypot(d.x, d.y) > 10 && !m_pressMoved) {
        // No longer a tap, but a sideways move may still become a swipe to delete.
        m_pressMoved = true;
        if (auto* cell = cellForRowAtIndexPath(path))
            cell->setHighlighted(false);
    }
}

void TableView::touchesEnded(const Touches& touches)
{
    if (!m_pressed)
        return;
    IndexPath path = *m_pressed;
    m_pressed.reset();
    auto self = weak_from_this().lock();
    if (auto* cell = cellForRowAtIndexPath(path))
        cell->setHighlighted(false);
    if (!m_allowsSelection || m_editing || m_pressMoved || touches.empty())
        return;
    if (indexPathForRowAtPoint(touches.front().locationInView(this)) == path)
        select(path);
}

void TableView::touchesCancelled(const Touches&)
{
    if (m_pressed)
        if (auto* cell = cellForRowAtIndexPath(*m_pressed))
            cell->setHighlighted(false);
    m_pressed.reset();
}

void TableView::hideDeleteConfirmations()
{
    for (auto& [path, cell] : m_visible)
        cell->hideDeleteConfirmation();
}

void TableView::setEditing(bool editing, Animated)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    hideDeleteConfirmations();
    for (auto& [path, cell] : m_visible)
        configureCell(*cell, path);
}

void TableView::deleteControlTapped(TableViewCell& cell)
{
    auto path = indexPathForCell(cell);
    if (!path)
        return;
    hideDeleteConfirmations();
    cell.showDeleteConfirmation(m_tableDelegate
            ? m_tableDelegate->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, *path)
            : Text("删除"));
}

void TableView::commitDelete(TableViewCell& cell)
{
    auto path = indexPathForCell(cell);
    cell.hideDeleteConfirmation();
    if (path && m_dataSource)
        m_dataSource->commitEditingStyle(*this, TableViewCellEditingStyle::Delete, *path);
}

void TableView::reorderTouch(TouchPhase phase, TableViewCell& cell, const Touch& touch)
{
    double y = touch.locationInView(this).y;
    switch (phase) {
    case TouchPhase::Began: {
        auto path = indexPathForCell(cell);
        if (!path)
            return;
        m_reorder = Reorder { *path, m_visible[*path], y - cell.frame().y() };
        bringSubviewToFront(&cell);
        return;
    }
    case TouchPhase::Moved:
        if (m_reorder) {
            Rect frame = cell.frame();
            cell.setFrame({ frame.x(), y - m_reorder->grabOffset, frame.width(), frame.height() });
        }
        return;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled: {
        if (!m_reorder)
            return;
        Reorder reorder = *m_reorder;
        m_reorder.reset();
        IndexPath target = reorder.from;
        if (phase == TouchPhase::Ended) {
            double centre = std::clamp(cell.frame().midY(), 0.0, std::max(0.0, contentSize().height - 1));
            auto proposed = indexPathForRowAtPoint({ 1, centre });
            if (!proposed) {
                // Between sections or past the end: the nearest row above.
                for (int s = numberOfSections() - 1; s >= 0 && !proposed; --s)
                    if (numberOfRowsInSection(s) > 0 && m_sections[std::size_t(s)].headerY <= centre)
                        proposed = IndexPath { s, numberOfRowsInSection(s) - 1 };
            }
            if (proposed)
                target = m_tableDelegate
                    ? m_tableDelegate->targetIndexPathForMoveFromRowAtIndexPath(*this, reorder.from, *proposed)
                    : *proposed;
        }
        if (target != reorder.from && m_dataSource)
            m_dataSource->moveRowAtIndexPath(*this, reorder.from, target);
        // Every shown row may have a new place: ask for them again.
        for (auto& [path, shown] : std::map(m_visible))
            recycle(shown);
        m_visible.clear();
        computeGeometry();
        layoutVisible();
        return;
    }
    }
}

void TableView::setPullUpFooter(std::function<void()> onBeginRefreshing, double threshold)
{
    m_onBeginRefreshing = std::move(onBeginRefreshing);
    m_pullUpThreshold = threshold;
    if (!m_pullUpFooter) {
        m_pullUpFooter = std::make_shared<Label>();
        m_pullUpFooter->setName("pullUpFooter");
        m_pullUpFooter->setFont(Font::systemFont(14));
        m_pullUpFooter->setTextColor(Color::darkGray());
        m_pullUpFooter->setTextAlignment(TextAlignment::Center);
        addSubview(m_pullUpFooter);
    }
    updatePullUpFooter();
    layoutVisible();
}

double TableView::pullUpOverscroll() const
{
    // Rows shorter than the table end where the table does: at rest nothing is pulled.
    EdgeInsets insets = contentInset();
    double end = std::max(contentSize().height, bounds().height() - insets.top - insets.bottom);
    return contentOffset().y + bounds().height() - insets.bottom - end;
}

void TableView::updatePullUpFooter()
{
    if (!m_pullUpFooter)
        return;
    double over = pullUpOverscroll();
    if (m_footerRefreshing)
        m_pullUpFooter->setText("正在加载…");
    else if (m_footerPull == PullUp::Ended || (!m_footerRest.empty() && over <= m_pullUpThreshold))
        m_pullUpFooter->setText(m_footerRest);
    else
        m_pullUpFooter->setText(over > m_pullUpThreshold ? "松开即可加载更多" : "上拉可以加载更多");
}

void TableView::setPullUpFooterRest(Text text, PullUp pull)
{
    m_footerRest = std::move(text);
    m_footerPull = pull;
    updatePullUpFooter();
}

void TableView::dragWillEnd()
{
    if (!m_pullUpFooter || m_footerRefreshing || m_footerPull == PullUp::Ended)
        return;
    double over = pullUpOverscroll();
    if (over <= m_pullUpThreshold)
        return;
    m_footerRefreshing = true;
    EdgeInsets insets = contentInset();
    insets.bottom += pullUpFooterHeight;
    setContentInset(insets);
    updatePullUpFooter();
    if (m_onBeginRefreshing)
        m_onBeginRefreshing();
}

void TableView::endRefreshing()
{
    if (!m_footerRefreshing)
        return;
    m_footerRefreshing = false;
    EdgeInsets insets = contentInset();
    insets.bottom = std::max(0.0, insets.bottom - pullUpFooterHeight);
    setContentInset(insets);
    updatePullUpFooter();
}

} // namespace qk
