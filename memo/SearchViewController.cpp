/*
 * Backs a page that either searches the memos as the field's text changes or shows a list its
 * opener handed over; m_viewFlag is 2 for the handed-over list. loadView builds the views at a
 * width of 320, then viewDidLoad fits them to the device and registers the observers that later
 * bring in new text and changed memos. A new search and a second reading both replace m_txtArray
 * first, then reload the table, then call showEmptyNote, so the rows and the notes describe the
 * same results. The table's callbacks look memos up in m_txtArray by row, and have to cope with a
 * null one.
 */
#include "memo/SearchViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "pages/EmptyNote.h"
#include "pages/FenleiTableCell.h"
#include "pages/MemoEditorOpening.h"
#include "pages/PageFrame.h"
#include "pages/UnreadableBookNote.h"
#include "pages/WholeSeconds.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "userdata/BmemoStore.h"

#include <cmath>

// The table and the field are shared pointers that others may hold longer than the page lives, and
// both were given a bare pointer to it, so that pointer is taken back here. They are null when the
// view was never loaded.
SearchViewController::~SearchViewController()
{
    if (txtTableView) {
        txtTableView->setDataSource(nullptr);
        txtTableView->setDelegate(nullptr);
    }
    if (txtFieldView)
        txtFieldView->setDelegate(nullptr);
}

std::int64_t SearchViewController::now() const
{
    return wholeSecondsNow(m_clock);
}

// Copies the whole result out, so each found memo is read and decoded here; the page itself keeps
// the SearchResults and reads only the rows it shows.
std::vector<BmemoRow> SearchViewController::search(const std::string& text, std::int64_t now)
{
    auto found = SearchResults::find(text, now);
    std::vector<BmemoRow> memos;
    memos.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // A row deleted between the search and this read comes back null and is left out, so the
        // vector can be shorter than found.size().
        if (const BmemoRow* memo = found[i])
            memos.push_back(*memo);
    }
    return memos;
}

// Building the views.

void SearchViewController::loadView()
{
    auto frame = PageFrame::build(
        { .viewName = "SearchView", .barHeight = 65, .pane = false, .titleTop = 20, .titleHeight = 34 },
        qk::Owner(weak_from_this()));
    auto& root = *frame.view;
    imageView = frame.imageView;
    imagesxTop = frame.imagesxTop;
    titleLabel = frame.titleLabel;
    neidiwenImageview = frame.addPicture("neidiwenImageview", root.bounds());
    neidiwenImageview->setBackgroundColor(qk::Color { 1, 1, 1, 0.12 });
    backButton = frame.addBackButton("backPress", [this] { backPress(); });
    // The search box is made of pieces that must stay together: this picture spans x 54 to 310,
    // the little picture 62 to 78 and the field 84 to 306. viewDidLoad widens the box and the
    // field by the same amount for that reason.
    searchImage = frame.addPicture("searchImage", { 54, 22, 256, 32 });
    searchImage->setBackgroundColor(qk::Color { 1, 1, 1, 0.9 });
    searchLittleImage = frame.addPicture("searchLittleImage", { 62, 30, 16, 16 });
    txtFieldView = std::make_shared<qk::TextField>(qk::Rect { 84, 24, 222, 28 });
    txtFieldView->setName("txtFieldView");
    txtFieldView->setPlaceholder("搜索");
    root.addSubview(txtFieldView);

    txtTableView = std::make_shared<qk::TableView>(qk::Rect { 0, 58, 320, 420 });
    txtTableView->setName("txtTableView");
    txtTableView->setDataSource(this);
    txtTableView->setDelegate(this);
    txtTableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    txtTableView->setBackgroundColor(qk::Color::clear());
    root.addSubview(txtTableView);

    // A touch beside the controls puts the keyboard away; taps still reach the rows.
    auto tap = std::make_shared<qk::TapGestureRecognizer>(qk::Owner(weak_from_this()), [this](qk::GestureRecognizer&) {
        if (txtFieldView)
            txtFieldView->resignFirstResponder();
    });
    tap->setCancelsTouchesInView(false);
    root.addGestureRecognizer(tap);
    setView(frame.view);
}

void SearchViewController::viewDidLoad()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double width = screen.width();
    double height = screen.height();
    bool modern = QKGlobal::isDeviceVersion() >= 7.0;
    // On these wider screens the controls keep their left edge and grow by the width beyond 320.
    // At 375 the field is 222 + 55 = 277 wide and still ends 14 points before the right edge.
    if (QKGlobal::isIPhone6Plus() || QKGlobal::isIPhone6()) {
        view()->setFrame(screen);
        txtTableView->setFrame({ 0, 58, width, height - 60 });
        imagesxTop->setFrame({ 0, 0, width, 65 });
        neidiwenImageview->setFrame(screen);
        neidiwenImageview->setHidden(true);
        imageView->setFrame(screen);
        double wider = width - 320;
        searchImage->setFrame({ 54, 22, 256 + wider, 32 });
        txtFieldView->setFrame({ 84, 24, 222 + wider, 28 });
        titleLabel->setFrame({ 60, 20, 200 + wider, 34 });
    } else {
        bool fourInch = QKGlobal::isIPhone5();
        // Before version 7 the status bar keeps its 20 points outside the view, so 568 becomes 548
        // and 480 becomes 460. The table below moves up by the same 20, from 58 to 38.
        double viewHeight = (fourInch ? 568 : 480) - (modern ? 0 : 20);
        view()->setFrame({ 0, 0, 320, viewHeight });
        double listHeight = fourInch ? 508 : 420;
        if (modern) {
            txtTableView->setFrame({ 0, 58, 320, listHeight });
            imagesxTop->setFrame({ 0, 0, 320, 65 });
            neidiwenImageview->setHidden(true);
            if (fourInch)
                imageView->setFrame({ 0, 0, 320, viewHeight });
        } else {
            txtTableView->setFrame({ 0, 38, 332, listHeight });
            imagesxTop->setHidden(true);
            if (fourInch)
                neidiwenImageview->setFrame({ 0, 0, 320, viewHeight });
        }
    }
    txtFieldView->setDelegate(this);
    if (m_viewFlag == 2) {
        txtFieldView->setHidden(true);
        searchImage->setHidden(true);
        searchLittleImage->setHidden(true);
        titleLabel->setText(m_titleStr);
    } else {
        titleLabel->setHidden(true);
    }
    // chageTextFiled compares the field with this text, so an empty field starts no search until
    // something is typed.
    m_txtStr.clear();
    // Only the page's own field searches: text typed in an editor opened over the page does not.
    qk::NotificationCenter::defaultCenter().addObserver(weak_from_this(), qk::TextField::textDidChangeNotification,
        [this](const qk::Notification&) { chageTextFiled(); });
    // A memo saved or deleted anywhere, also in an editor opened from this page, shows at once.
    qk::NotificationCenter::defaultCenter().addObserver(qk::Owner(weak_from_this()), BmemoStore::kDidChangeNotification,
        [this](const qk::Notification&) { reloadTableviewData(); });
    // Comes after the frames are set, because the note is placed from the table's frame. A
    // handed-over list that is empty gets its note here, without waiting for a search.
    showEmptyNote();
}

void SearchViewController::viewDidAppear(qk::Animated)
{
    // A search page opens ready for typing.
    if (m_fieldOffered || m_viewFlag == 2)
        return;
    m_fieldOffered = true;
    txtFieldView->becomeFirstResponder();
}

// Searching.

void SearchViewController::chageTextFiled()
{
    // The observer passes on a text change without looking at its sender. Comparing with the last
    // searched text drops those that left this field as it was, and keeps a handed-over list,
    // whose hidden field stays empty, from being replaced.
    if (!txtFieldView || txtFieldView->text() == m_txtStr)
        return;
    m_txtArray = {};
    m_txtStr = txtFieldView->text();
    runSearch();
}

// Searches for m_txtStr, the last text taken over from the field. The time is taken anew on each
// run, so a memo whose start has come since the last search joins the rows.
void SearchViewController::runSearch()
{
    m_txtArray = SearchResults::find(m_txtStr, now());
    if (txtTableView)
        txtTableView->reloadData();
    showEmptyNote();
}

void SearchViewController::showEmptyNote()
{
    if (!txtTableView)
        return;
    // A search that finds nothing says so, instead of leaving the page blank; an untouched field
    // has searched for nothing yet.
    qk::Text text;
    // A failed search is empty too, so it is asked about first: otherwise the page would claim
    // that nothing matches when the book could not be searched.
    bool refused = m_txtArray.failed();
    if (m_txtArray.empty() && !refused) {
        if (m_viewFlag == 2)
            text = "暂无记事";
        else if (!m_txtStr.empty())
            text = EmptyNote::nothingFound(m_txtStr, "记事");
    }
    // Both notes share this line. A table at (0, 58) and 320 wide puts it at (10, 98), 300 wide.
    qk::Rect table = txtTableView->frame();
    qk::Rect line { table.x() + 10, table.y() + 40, table.width() - 20, 24 };
    if (!emptyLabel)
        emptyLabel = EmptyNote::add(*view(), "emptyLabel", line, text);
    emptyLabel->setFrame(line);
    emptyLabel->setText(text);
    emptyLabel->setHidden(text.empty());
    if (!m_unreadable.view)
        m_unreadable = UnreadableBookNote::add(*view(), line, qk::Owner(weak_from_this()), [this] { runSearch(); });
    m_unreadable.setFrame(line);
    m_unreadable.show(refused, "搜索记事");
}

// A search page looks for its text afresh, so a memo that now matches can join. A handed-over list
// can change or lose rows here but gains none.
void SearchViewController::reloadTableviewData()
{
    if (m_viewFlag != 2) {
        m_txtArray = {};
        runSearch();
        return;
    }
    // A handed-over list keeps its memos, each read again: an edited memo shows its change and a
    // deleted one leaves.
    m_txtArray = m_txtArray.readAgain();
    if (txtTableView)
        txtTableView->reloadData();
    showEmptyNote();
}

void SearchViewController::backPress()
{
    // Pops only while this page is on top; a press that arrives when another page is there would
    // otherwise close that one.
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}

void SearchViewController::textFieldDidBeginEditing(qk::TextField&)
{
    qk::NSLog("开始编辑");
}

void SearchViewController::textFieldDidEndEditing(qk::TextField&)
{
    qk::NSLog("停止编辑");
}

// The table.

std::shared_ptr<qk::TableViewCell> SearchViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = std::dynamic_pointer_cast<FenleiTableCell>(
        table.dequeueReusableCellWithIdentifier(FenleiTableCell::kIdentifier));
    if (!cell)
        cell = std::make_shared<FenleiTableCell>(qk::Screen::main().bounds().width());
    // A memo deleted since the search, before the page heard of it, shows an empty row.
    const BmemoRow* memo = m_txtArray[std::size_t(indexPath.row)];
    // A reused cell goes through show as well, with an empty row when the memo is gone, so that it
    // is given new content in place of the memo it showed before.
    cell->show(memo ? FenleiRow::of(*memo, now()) : FenleiRow {});
    return cell;
}

void SearchViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    txtFieldView->resignFirstResponder();
    const BmemoRow* memo = m_txtArray[std::size_t(indexPath.row)];
    // The row's memo was deleted since the search, so there is nothing to open and the tap only
    // puts the keyboard away.
    if (!memo)
        return;
    auto editor = MemoEditorOpening::make(*this, *memo, BmemoRow::Table::Bmemo, MemoEditorOpening::Imported::AsStored);
    if (!editor.page)
        return;
    MemoEditorOpening::slideIn(*view(), editor, m_covering);
}
