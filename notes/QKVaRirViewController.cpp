/*
 * Shows the started memos in a table grouped by month, with a row of tools below it that a delete
 * strip covers while several memos are being chosen. readNotes fills m_bmemoArray and m_flagArray
 * together, so one section and row index finds both a memo and its "0" or "1" choice. Rows that
 * come on screen ask for deeper reads until m_complete is set. The store's change notification
 * leads to ReflashData, which reads again and drops the choices. Opening a memo or another page
 * goes through cancelAction, so the list is out of delete mode on return.
 */
#include "notes/QKVaRirViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "notes/NotesMonthGroups.h"
#include "pages/FenleiTableCell.h"
#include "pages/MemoEditorOpening.h"
#include "pages/PageFrame.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/WholeSeconds.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/SearchViewControllerArguments.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "userdata/BmemoRow.h"
#include "userdata/BmemoStore.h"
#include "userdata/MemoCategories.h"

#include <cmath>

namespace {

// The list answers only its own table.
constexpr int kListTag = 2;
// One-off memos read for the first screen, and how much more each further read takes: a screen
// shows a dozen notes, so the book is read as the list is scrolled towards its end.
constexpr std::size_t kFirstOneOffs = 40;
// Each further read starts again from the newest memo, so the limit is multiplied to keep the
// number of reads small: 40, then 160, then 640.
constexpr std::size_t kFurtherFactor = 4;
// How close to the last note read a shown row asks for more.
constexpr int kReadAhead = 20;

} // namespace

// The table is shared and may outlive this page, so its plain pointers back to the page are
// cleared. It is null when loadView has not run.
QKVaRirViewController::~QKVaRirViewController()
{
    if (youView) {
        youView->setDataSource(nullptr);
        youView->setDelegate(nullptr);
    }
}

std::int64_t QKVaRirViewController::now() const
{
    return wholeSecondsNow(m_clock);
}

// Building the views.

void QKVaRirViewController::loadView()
{
    auto frame = PageFrame::build(
        { .viewName = "QKVaRirView", .pane = false, .titleTop = 20, .titleHeight = 34 }, qk::Owner(weak_from_this()));
    auto& root = *frame.view;
    double width = root.bounds().width();
    double height = root.bounds().height();
    imageView = frame.imageView;
    imagesxTop = frame.imagesxTop;
    neidiwenImageview = frame.addPicture("neidiwenImageview", root.bounds());
    neidiwenImageview->setHidden(true);
    imagesxMiddle = frame.addPicture("imagesxMiddle", { 0, 58, width, height - 58 });
    imagesxMiddle->setBackgroundColor(qk::Color { 1, 1, 1, 0.12 });
    frame.addBackButton("PressBack", [this] { PressBack(); });
    frame.titleLabel->setText("记事");
    AddImageView = frame.addPicture("AddImageView", { 280, 24, 28, 28 }, "add_memo.png");
    AddActionBtn = frame.addButton(root, "goRuredurView", { 274, 20, 40, 36 }, [this] { goRuredurView(); });

    youView = std::make_shared<qk::TableView>(qk::Rect { 0, 65, width, 360 });
    youView->setName("youView");
    // The tag has to match kListTag, since the row and section methods answer a table with another
    // tag as if it had no notes.
    youView->setTag(kListTag);
    youView->setDataSource(this);
    youView->setDelegate(this);
    youView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    root.addSubview(youView);

    // The tools under the list: search, important memos, categories, delete mode.
    double bar = height - 52;
    // Four equal tools fill the width: at 320 each is 80 wide and the last starts at 240.
    double step = width / 4;
    auto tool = [&](qk::View& parent, const char* action, const char* title, const qk::Rect& place,
                    std::function<void()> pressed) {
        frame.addButton(parent, action, place, std::move(pressed))->setTitle(title);
    };
    tool(root, "searchAction", "搜索", { 0, bar, step, 44 }, [this] { searchAction(); });
    tool(root, "importAction", "重要", { step, bar, step, 44 }, [this] { importAction(); });
    tool(root, "allTypeAction", "分类", { 2 * step, bar, step, 44 }, [this] { allTypeAction(); });
    tool(root, "deleteAction", "删除", { 3 * step, bar, step, 44 }, [this] { deleteAction(); });
    // The strip is added after the tools and lies over them. At a height of 480 the tools start at
    // 428 and the strip at 424; its buttons sit 4 lower inside it, so they land on the same line
    // as the tools they cover.
    deleteView = std::make_shared<qk::View>(qk::Rect { 0, bar - 4, width, 52 });
    deleteView->setName("deleteView");
    deleteView->setBackgroundColor(qk::Color::rgb255(60, 60, 60));
    double third = width / 3;
    tool(*deleteView, "allChoseAction", "全选", { 0, 4, third, 44 }, [this] { allChoseAction(); });
    tool(*deleteView, "cancelAction", "取消", { third, 4, third, 44 }, [this] { cancelAction(); });
    tool(*deleteView, "delete", "删除", { 2 * third, 4, third, 44 }, [this] { deleteSelected(); });
    root.addSubview(deleteView);
    // The note gets the list's provisional frame here; viewDidLoad places it again once
    // setViewFrame has sized the list. Its callback reads the notes again through ReflashData.
    m_unreadable = UnreadableBookNote::add(
        root, noteFrame(youView->frame()), qk::Owner(weak_from_this()), [this] { ReflashData(); });
    setView(frame.view);
}

// Fits the list to the screen after loadView has built it at a fixed size. It may run only once
// for a loaded view, because the add button and its picture are shifted from wherever they stand
// now.
void QKVaRirViewController::setViewFrame()
{
    qk::Rect screen = qk::Screen::main().bounds();
    view()->setFrame(screen);
    bool large = PageLayout::current().wide;
    bool modern = QKGlobal::isDeviceVersion() >= 7.0;
    // The 128 leaves room for the 65 above the list and the tools below it. On a screen 568 high
    // the list is 440 high and ends at 505, above the tools that start at 516.
    double height = large || PageLayout::current().is(qk::DeviceClass::Phone4) ? screen.height() - 128 : 360;
    if (modern) {
        youView->setFrame({ 0, 65, screen.width(), height });
    } else {
        youView->setFrame({ 0, 45, 332, height });
        imagesxTop->setHidden(true);
        imagesxMiddle->setHidden(true);
    }
    if (large) {
        // The add button was laid out for a width of 320, so the extra width keeps it at the right
        // edge: at 768 the shift is 448 and the picture moves from 280 to 728.
        double right = screen.width() - 320;
        AddImageView->setFrame(AddImageView->frame().offsetBy(right, 0));
        AddActionBtn->setFrame(AddActionBtn->frame().offsetBy(right, 0));
    }
}

// Insets the note by 10 on both sides and starts it 40 below the list's top: a list at 0, 65 with
// a width of 320 gives a note at 10, 105 with a width of 300.
qk::Rect QKVaRirViewController::noteFrame(const qk::Rect& list)
{
    return { list.x() + 10, list.y() + 40, list.width() - 20, UnreadableBookNote::kHeight };
}

void QKVaRirViewController::viewDidLoad()
{
    // The list must have its final frame before the note's frame is derived from it on the next
    // line.
    setViewFrame();
    m_unreadable.setFrame(noteFrame(youView->frame()));
    readNotes(kFirstOneOffs);
    // Memos written anywhere show at once.
    qk::NotificationCenter::defaultCenter().addObserver(qk::Owner(weak_from_this()), BmemoStore::kDidChangeNotification,
        [this](const qk::Notification&) { ReflashData(); });
    deleteView->setHidden(true);
    youView->setBackgroundColor(qk::Color::clear());
    addSwipeBack(*youView, qk::Owner(weak_from_this()), [this] { PressBack(); });
}

// The rows.

std::vector<QKGlobal::Rows> QKVaRirViewController::getBmemoDictionary()
{
    // With no old flags to carry over, readNotes starts all notes at "0".
    m_flagArray.clear();
    readNotes(std::nullopt);
    return NotesMonthGroups::columnsOf(m_bmemoArray);
}

void QKVaRirViewController::readNotes(std::optional<std::size_t> oneOffs)
{
    // Without a limit the whole book is read and counts as complete, which ends the reading in
    // steps.
    auto newest = oneOffs ? NotesMonthGroups::readNewest(now(), *oneOffs)
                          : NotesMonthGroups::Newest { NotesMonthGroups::read(now()), true };
    m_oneOffsRead = oneOffs;
    m_complete = newest.complete;
    // A refused read shows no notes, and says why, rather than a book that passes for empty.
    m_unreadable.show(newest.failed, "记事");
    // Notes read again keep their place, so the choices made on them stay.
    std::vector<std::vector<std::string>> flags;
    // Choices are carried over by position and confirmed by createtime. A deeper read that leaves
    // the earlier notes in place keeps their "1"; a note that has moved from row 2 to row 3 is
    // compared with the old row 3, does not match and starts at "0", so a choice does not pass to
    // a different memo.
    for (std::size_t section = 0; section < newest.groups.size(); ++section) {
        auto& chosen = flags.emplace_back(newest.groups[section].size(), "0");
        for (std::size_t row = 0; row < chosen.size(); ++row) {
            bool same = section < m_bmemoArray.size() && row < m_bmemoArray[section].size()
                && m_bmemoArray[section][row].createtime == newest.groups[section][row].createtime;
            // The flags need their own bounds check, because ReflashData clears them while the old
            // notes are still held.
            if (same && section < m_flagArray.size() && row < m_flagArray[section].size())
                chosen[row] = m_flagArray[section][row];
        }
    }
    // Both arrays are replaced only after the comparison above, which still needs the old ones,
    // and together, so that their indexes keep matching.
    m_bmemoArray = std::move(newest.groups);
    m_flagArray = std::move(flags);
}

// Runs on the main loop's pass that askFurtherNear asked for. The state is checked again because
// allChoseAction may have read the whole book in between, which leaves m_oneOffsRead empty. The
// reload shows rows again, and these may ask for the next step.
void QKVaRirViewController::readFurther()
{
    // Cleared before the early return too, otherwise no later row could ask again.
    m_readingFurther = false;
    if (m_complete || !m_oneOffsRead)
        return;
    readNotes(*m_oneOffsRead * kFurtherFactor);
    youView->reloadData();
}

// Drops the choices but keeps the depth reached: a list read down to 160 one-off memos reads 160
// again, and a complete list stays complete even if it has grown. Delete mode itself is left as it
// is. The table may not exist yet when this is called.
void QKVaRirViewController::ReflashData()
{
    m_flagArray.clear();
    readNotes(m_complete ? std::nullopt : m_oneOffsRead);
    if (youView)
        youView->reloadData();
}

int QKVaRirViewController::numberOfSectionsInTableView(qk::TableView& table)
{
    return table.tag() == kListTag ? int(m_bmemoArray.size()) : 1;
}

// Returns 0 for a section out of range, so the cell, selection and read-ahead methods also use it
// as their bounds check before indexing the arrays.
int QKVaRirViewController::numberOfRowsInSection(qk::TableView& table, int section)
{
    if (table.tag() != kListTag || section < 0 || section >= int(m_bmemoArray.size()))
        return 0;
    return int(m_bmemoArray[std::size_t(section)].size());
}

std::shared_ptr<qk::View> QKVaRirViewController::viewForHeaderInSection(qk::TableView& table, int section)
{
    double width = qk::Screen::main().bounds().width();
    auto header = std::make_shared<qk::View>(qk::Rect { 0, 0, width, 20 });
    // The month stays at the top of the list while its rows scroll: it hides them there under the
    // page's own background, laid as it lies behind the list's top edge.
    header->setClipsToBounds(true);
    double top = table.frame().y();
    // The layers are copied from back to front. With the list's top at 65, a layer at 58 lands at
    // -7 in the header, so its picture continues the page without a seam. The hidden state is
    // copied too, as setViewFrame may have hidden the middle layer.
    for (const auto& layer : { imageView, neidiwenImageview, imagesxMiddle }) {
        auto backdrop = std::make_shared<qk::ImageView>(layer->frame().offsetBy(0, -top));
        backdrop->setImage(layer->image());
        backdrop->setContentMode(layer->contentMode());
        backdrop->setBackgroundColor(layer->backgroundColor());
        backdrop->setHidden(layer->isHidden());
        header->addSubview(backdrop);
    }
    auto line = std::make_shared<qk::View>(qk::Rect { 20, 18, width - 20, 0.5 });
    line->setBackgroundColor(qk::Color::rgb255(206, 206, 206));
    header->addSubview(line);
    auto label = std::make_shared<qk::Label>(qk::Rect { 20, 0, width - 220, 17 });
    label->setName("header." + std::to_string(section));
    label->setFont(qk::Font::systemFont(12));
    label->setTextColor(qk::Color::gray());
    label->setBackgroundColor(qk::Color::clear());
    // front() needs a group with at least one memo, so an empty group gets a header without text.
    if (table.tag() == kListTag && section >= 0 && section < int(m_bmemoArray.size())
        && !m_bmemoArray[std::size_t(section)].empty())
        label->setText(NotesMonthGroups::headerText(m_bmemoArray[std::size_t(section)].front(), now()));
    header->addSubview(label);
    return header;
}

std::shared_ptr<qk::TableViewCell> QKVaRirViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    // The cast gives null both when the table has no cell to reuse and when the cell is of another
    // type; a new one is made in either case.
    auto cell = std::dynamic_pointer_cast<FenleiTableCell>(
        table.dequeueReusableCellWithIdentifier(FenleiTableCell::kIdentifier));
    if (!cell)
        cell = std::make_shared<FenleiTableCell>(qk::Screen::main().bounds().width());
    if (numberOfRowsInSection(table, indexPath.section) <= indexPath.row)
        return cell;
    cell->show(FenleiRow::of(m_bmemoArray[std::size_t(indexPath.section)][std::size_t(indexPath.row)].row, now()));
    askFurtherNear(indexPath);
    if (m_deleteFlag == 1) {
        bool chosen = m_flagArray[std::size_t(indexPath.section)][std::size_t(indexPath.row)] == "1";
        cell->setSelection(chosen ? FenleiTableCell::Selection::Chosen : FenleiTableCell::Selection::NotChosen);
    } else {
        // Set explicitly, because a reused cell may still carry the mark it had in delete mode.
        cell->setSelection(FenleiTableCell::Selection::Hidden);
    }
    return cell;
}

// Decides from the number of read notes below the shown row. With groups of 30 and 10, row 19 of
// the first has 10 + 10 = 20 after it and asks for nothing, while row 20 has 19 and starts a read.
void QKVaRirViewController::askFurtherNear(qk::IndexPath shown)
{
    if (m_complete || m_readingFurther)
        return;
    // Counted from the end of what is read, over the groups after the row's own.
    int after = numberOfRowsInSection(*youView, shown.section) - shown.row - 1;
    for (std::size_t section = std::size_t(shown.section) + 1; section < m_bmemoArray.size() && after < kReadAhead;
         ++section)
        after += int(m_bmemoArray[section].size());
    if (after >= kReadAhead)
        return;
    // Not while the table asks for its cells: on the main loop's next pass.
    m_readingFurther = true;
    // m_readingFurther stays set until readFurther runs, so a screenful of rows queues one read
    // and not one for each cell.
    qk::dispatchMain(qk::Owner(weak_from_this()), [this] { readFurther(); });
}

void QKVaRirViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    if (numberOfRowsInSection(table, indexPath.section) <= indexPath.row)
        return;
    auto section = std::size_t(indexPath.section);
    auto row = std::size_t(indexPath.row);
    if (m_deleteFlag == 1) {
        // A reference, so the toggle is stored in m_flagArray, where deleteSelected looks for it.
        auto& flag = m_flagArray[section][row];
        flag = flag == "1" ? "0" : "1";
        // The table may have no cell for the row; the flag is then enough, as the cell takes its
        // mark from it when it is next built.
        if (auto* cell = dynamic_cast<FenleiTableCell*>(table.cellForRowAtIndexPath(indexPath)))
            cell->setSelection(
                flag == "1" ? FenleiTableCell::Selection::Chosen : FenleiTableCell::Selection::NotChosen);
        return;
    }
    auto editor = MemoEditorOpening::make(
        *this, m_bmemoArray[section][row].row, BmemoRow::Table::Bmemo, MemoEditorOpening::Imported::AsStored);
    MemoEditorOpening::slideIn(*view(), editor, m_covering);
    cancelAction();
}

// Actions.

void QKVaRirViewController::push(std::shared_ptr<qk::ViewController> page)
{
    // A page slid in over the main screen may have no navigation controller; nothing is opened
    // then.
    auto* navigation = navigationController();
    if (page && navigation)
        navigation->pushViewController(std::move(page), qk::Animated::Yes);
}

void QKVaRirViewController::goRuredurView()
{
    cancelAction();
    QKDiaryEditViewRurEdurArguments arguments;
    arguments.bRootOpen = true;
    auto page = PageRegistry::make("QKDiaryEditViewRurEdur", *this, arguments);
    MemoEditorOpening::slideIn(*view(), { page, QKGlobal::GetAnimationTime() }, m_covering);
}

void QKVaRirViewController::searchAction()
{
    SearchViewControllerArguments arguments;
    arguments.viewFlag = 1;
    push(PageRegistry::make("SearchViewController", *this, arguments));
    cancelAction();
}

void QKVaRirViewController::importAction()
{
    SearchViewControllerArguments arguments;
    arguments.viewFlag = 2;
    // Asked for separately rather than picked out of m_bmemoArray, which may hold just the newest
    // part of the book.
    arguments.txtArray = NotesMonthGroups::importantMemos(now());
    arguments.titleStr = qk::Text("重要记事");
    push(PageRegistry::make("SearchViewController", *this, arguments));
    cancelAction();
}

void QKVaRirViewController::allTypeAction()
{
    cancelAction();
    push(PageRegistry::make("QKSettingsFIlesRenameViewController", *this));
}

void QKVaRirViewController::deleteAction()
{
    m_deleteFlag = 1;
    youView->reloadData();
    deleteView->setHidden(false);
}

void QKVaRirViewController::allChoseAction()
{
    // Every note is chosen, also those the list has not read yet.
    if (!m_complete)
        readNotes(std::nullopt);
    // Filled after the full read, which has sized the flags to all notes. The list stays complete
    // from then on, so scrolling reads no further.
    for (auto& group : m_flagArray)
        std::fill(group.begin(), group.end(), "1");
    youView->reloadData();
}

// Leaves delete mode and unmarks the notes without changing the flags' shape, which must go on
// matching m_bmemoArray.
void QKVaRirViewController::cancelAction()
{
    deleteView->setHidden(true);
    m_deleteFlag = 0;
    for (auto& group : m_flagArray)
        std::fill(group.begin(), group.end(), "0");
    youView->reloadData();
}

void QKVaRirViewController::deleteSelected()
{
    deleteView->setHidden(true);
    m_deleteFlag = 0;
    // The createtimes are copied out before the deletion, since the store's change may lead to
    // ReflashData, which replaces both arrays.
    std::vector<std::string> chosen;
    for (std::size_t section = 0; section < m_flagArray.size() && section < m_bmemoArray.size(); ++section) {
        for (std::size_t row = 0; row < m_flagArray[section].size(); ++row) {
            if (m_flagArray[section][row] == "1")
                chosen.push_back(m_bmemoArray[section][row].createtime);
        }
    }
    auto outcome = MemoCategories::deleteMemos(chosen);
    if (outcome == MemoCategories::Outcome::Failed) {
        auto alert
            = std::make_shared<qk::AlertView>("", "删除失败！", nullptr, "取消", std::vector<qk::Text> { "确定" });
        alert->show();
        // The flags are not cleared here, so entering delete mode again shows the same choice
        // unless a refresh has dropped it.
        youView->reloadData();
        return;
    }
    ReflashData();
}

// Leaves in the way the page was opened: popped when it is on top of a navigation controller,
// otherwise slid out of the view that carries it. The check for the top page keeps a repeated
// press from popping a different one.
void QKVaRirViewController::PressBack()
{
    auto* navigation = navigationController();
    if (navigation && navigation->topViewController() == this) {
        navigation->popViewController(qk::Animated::Yes);
        return;
    }
    // Slid in over the main screen by its memo and notes switch.
    if (auto* carrier = view()->superview()) {
        // The closure holds the view, so it stays alive until the animation ends and it is
        // removed.
        auto page = view();
        Presentations::revealOut(*page, carrier, QKGlobal::GetAnimationTime(), [page] { page->removeFromSuperview(); });
    }
}
