/*
 * Searches the festival description keys for typed text and opens the description of the row that
 * is tapped. Text from the search bar goes through ResetSearchedKeys, which replaces
 * m_searchedKeys; the table callbacks read that list, so the table has to be reloaded after the
 * list changes. viewDidLoad fills m_allKeys, the list searched, before it runs the first search.
 * The opened page gets m_keysArray, the sorted list, and the position of the tapped key in it.
 */
#include "festivals/QKFestivalSearchDetailViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "festivals/FestivalIndex.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include <algorithm>

namespace {
constexpr const char* kRow = "qkjrrowDentifier";
constexpr double kTopBar = 64;
} // namespace

QKFestivalSearchDetailViewController::~QKFestivalSearchDetailViewController()
{
    // The widgets are made in loadView, so a page destroyed before its view was loaded still has
    // null pointers here. Where they exist they hold a plain pointer to this page and, being
    // shared, can outlive it, so that pointer is cleared.
    if (table) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (seachBar)
        seachBar->setDelegate(nullptr);
}

void QKFestivalSearchDetailViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKFestivalSearchDetailView" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    m_frame.titleLabel->setText(QKGlobal::GetCaptionByKey("QKFestSea_CAPTION_TITLE"));
    m_frame.addBackBarButton("PressReturn", "取消", { 5, 22, 50, 30 }, [this] { PressReturn(); });
    seachBar = std::make_shared<qk::SearchBar>(qk::Rect { 0, kTopBar, width, qk::SearchBar::height });
    seachBar->setName("seachBar");
    seachBar->setDelegate(this);
    root.addSubview(seachBar);
    double top = kTopBar + qk::SearchBar::height;
    labelResultHint = std::make_shared<qk::Label>(qk::Rect { 0, top + 10, width, 30 });
    labelResultHint->setName("labelResultHint");
    labelResultHint->setTextAlignment(qk::TextAlignment::Center);
    root.addSubview(labelResultHint);
    table = std::make_shared<qk::TableView>(qk::Rect { 0, top, width, root.bounds().height() - top });
    table->setName("table");
    // The table covers the area of the hint label and is added after it; the clear background lets
    // the hint show through.
    table->setBackgroundColor(qk::Color::clear());
    table->setDataSource(this);
    table->setDelegate(this);
    root.addSubview(table);
    setView(m_frame.view);
}

void QKFestivalSearchDetailViewController::viewDidLoad()
{
    // Both key lists come first: the search at the end of this method reads m_allKeys.
    m_allKeys = QKGlobal::GetJieRiDescaption().keys();
    m_keysArray = FestivalIndex::sortedKeys(QKGlobal::GetJieRiDescaption());
    labelResultHint->setText(QKGlobal::GetCaptionByKey("QKAPP_NORESULT"));
    labelResultHint->setHidden(true);
    ResetSearchedKeys("");
}

void QKFestivalSearchDetailViewController::viewDidAppear(qk::Animated)
{
    seachBar->field().becomeFirstResponder();
}

void QKFestivalSearchDetailViewController::ResetSearchedKeys(const std::string& text)
{
    // The function passed in turns a key into its caption, so the search can compare the text with
    // what the rows show.
    auto result = FestivalIndex::searchKeys(
        m_allKeys, text, [](const std::string& key) { return QKGlobal::GetCaptionByKey(key); });
    m_searchedKeys = std::move(result.keys);
    labelResultHint->setHidden(!result.showsNoResult);
}

void QKFestivalSearchDetailViewController::textDidChange(qk::SearchBar&, const std::string& text)
{
    // The list is replaced before the reload, because the reload asks for the row count and the
    // cells from m_searchedKeys.
    ResetSearchedKeys(text);
    table->reloadData();
}

std::shared_ptr<qk::TableViewCell> QKFestivalSearchDetailViewController::cellForRowAtIndexPath(
    qk::TableView& view, qk::IndexPath indexPath)
{
    // A reused cell still carries its former row, so text, alignment, accessory and background are
    // set again for new and reused cells alike.
    auto cell = view.dequeueReusableCellWithIdentifier(kRow);
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kRow);
    // A row past the end gets the empty key instead of reading outside the list: with three keys,
    // row 3 gives "".
    std::string key = indexPath.row < int(m_searchedKeys.size()) ? m_searchedKeys[std::size_t(indexPath.row)] : "";
    cell->textLabel()->setText(QKGlobal::GetCaptionByKey(key));
    cell->textLabel()->setTextAlignment(qk::TextAlignment::Center);
    cell->setAccessoryType(qk::TableViewCellAccessory::DisclosureIndicator);
    cell->setBackgroundColor(qk::Color::clear());
    return cell;
}

std::optional<qk::IndexPath> QKFestivalSearchDetailViewController::willSelectRowAtIndexPath(
    qk::TableView&, qk::IndexPath indexPath)
{
    // Gives up the keyboard before the description slides in; the path goes back unchanged, so the
    // tapped row is the one selected.
    seachBar->field().resignFirstResponder();
    return indexPath;
}

void QKFestivalSearchDetailViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    if (indexPath.row >= int(m_searchedKeys.size()))
        return;
    // Lets go of opened pages whose view is no longer on screen. isViewLoaded is asked first, so
    // view() is not called on a page that has none.
    std::erase_if(m_covering, [](const auto& page) { return !page->isViewLoaded() || !page->view()->superview(); });
    const std::string& key = m_searchedKeys[std::size_t(indexPath.row)];
    QKFestivalDescViewControllerArguments arguments;
    arguments.strKey = key;
    arguments.dataAry = QKGlobal::GetJieRiDescaption().get(key);
    arguments.keysArray = m_keysArray;
    // A row number counts within the search results, so the position in the sorted list is looked
    // up: the only result is row 0 but may stand at 12 there. A key not found would give the
    // list's size.
    m_keyIndex = int(std::find(m_keysArray.begin(), m_keysArray.end(), key) - m_keysArray.begin());
    arguments.keyIndex = m_keyIndex;
    arguments.fanhui = 2;
    auto page = PageRegistry::make("QKFestivalDescViewController", *this, arguments);
    if (!page)
        return;
    // The page is laid over this view and not pushed on a navigation stack, so this list holds it
    // while it is shown.
    m_covering.push_back(page);
    Presentations::slideIn(*view(), page->view(), -view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void QKFestivalSearchDetailViewController::PressReturn()
{
    seachBar->field().resignFirstResponder();
    // The callback holds a shared pointer, so the page lives until the reveal is over. The cast is
    // needed because table is a member of this class, not of the base.
    auto self = std::static_pointer_cast<QKFestivalSearchDetailViewController>(shared_from_this());
    PageFrame::revealOut(*view(), [self] {
        self->table->removeFromSuperview();
        self->view()->removeFromSuperview();
    });
}
