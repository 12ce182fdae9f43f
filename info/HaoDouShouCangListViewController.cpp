/*
 * Lists the kept recipes by day and lets the user take them out. readStore loads the favourites
 * into m_store and m_list, and the table draws from m_list, so every change to the store is
 * followed by readStore and then reloadData. Hearts act on the store at once, and pressButton pops
 * the page and tells the recipe list to read the favourites again.
 */
#include "info/HaoDouShouCangListViewController.h"

#include "engine/QKGlobalTheme.h"
#include "info/DayListCells.h"
#include "info/HaoDouListViewController.h"
#include "info/HaoDouShouCang.h"
#include "info/RecipeDays.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

HaoDouShouCangListViewController::~HaoDouShouCangListViewController()
{
    // The table is made in loadView, so it is null for a page that was never shown. It is a shared
    // object holding plain pointers to this page, which have to be cleared in case it outlives the
    // page.
    if (HaoDouTableView) {
        HaoDouTableView->setDataSource(nullptr);
        HaoDouTableView->setDelegate(nullptr);
    }
}

void HaoDouShouCangListViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "HaoDouShouCangListViewController" }, qk::Owner(weak_from_this()));
    titleLabel = m_frame.titleLabel;
    titleLabel->setName("titleLabel");
    titleLabel->setText("我的收藏");
    m_frame.addBackBarButton("pressButton", "返回", { 5, 22, 50, 30 }, [this] { pressButton(); });
    double W = m_frame.view->frame().width(), H = m_frame.view->frame().height();
    // Fills what is left between the bar and the bottom margin.
    HaoDouTableView = std::make_shared<qk::TableView>(
        qk::Rect { 0, PageFrame::kBarHeight, W, H - PageFrame::kBarHeight - PageFrame::kBottomMargin });
    HaoDouTableView->setName("HaoDouTableView");
    HaoDouTableView->setBackgroundColor(qk::Color::clear());
    m_frame.view->addSubview(HaoDouTableView);
    setView(m_frame.view);
}

void HaoDouShouCangListViewController::viewDidLoad()
{
    HaoDouTableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    HaoDouTableView->setShowsVerticalScrollIndicator(false);
    HaoDouTableView->setDataSource(this);
    HaoDouTableView->setDelegate(this);
    // The list has to be filled before the reload asks for its section and row counts.
    readStore();
    HaoDouTableView->reloadData();
}

void HaoDouShouCangListViewController::readStore()
{
    m_store = HaoDouShouCang::load();
    m_list.read(m_store);
}

double HaoDouShouCangListViewController::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath)
{
    return HaoDouDetailTableViewCell::kHeight;
}

std::shared_ptr<qk::View> HaoDouShouCangListViewController::viewForHeaderInSection(qk::TableView& table, int section)
{
    // The section is checked against the keys, and one past the end gets an empty header text.
    return dayListHeader(table.frame().width(), section,
        section < int(m_list.keys().size()) ? RecipeDays::headerText(m_list.keys()[std::size_t(section)]) : "");
}

std::shared_ptr<qk::TableViewCell> HaoDouShouCangListViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = HaoDouDetailTableViewCell::dequeue(
        table, qk::Owner(weak_from_this()), [this](qk::Button& sender) { openMovie(sender); },
        [this](qk::Button& sender) { addShouCang(sender); });
    // The heart is red without a lookup, since every record in this store is a favourite.
    if (const qk::Plist* shown = m_list.recipe(indexPath.section, indexPath.row))
        cell->show(*shown, indexPath.section, indexPath.row, true);
    return cell;
}

void HaoDouShouCangListViewController::addShouCang(qk::Button& sender)
{
    // Only a red heart acts. The tag turns to 100 below, so a second tap on the same button before
    // the table is redrawn does nothing.
    if (sender.tag() != 101)
        return;
    // Section and row come from the button's title and refer to the list as last read, which is
    // why the table is reloaded after each change.
    auto place = RecipeDays::sectionAndRow(sender.title());
    const qk::Plist* shown = place ? m_list.recipe(place->first, place->second) : nullptr;
    if (!shown)
        return;
    sender.setTag(100);
    sender.setImage(qk::Image::named("graymeishi.png"));
    // Key and address are taken while the list is unchanged; the recipe pointer must not be used
    // once readStore has run.
    std::string key = m_list.keys()[std::size_t(place->first)];
    std::string url = shown->get("Url").string();
    if (!HaoDouShouCang::takeOut(key, url))
        qk::NSLog("recipe favourites: the favourite could not be taken out");
    // Runs after a failed write too: the favourite is then still in the file, and its row comes
    // back with a red heart.
    readStore();
    HaoDouTableView->reloadData();
}

void HaoDouShouCangListViewController::openMovie(qk::Button& sender)
{
    openRecipe(*this, sender.title());
}

void HaoDouShouCangListViewController::pressButton()
{
    // Taken before the pop, which may let this page go.
    auto list = haodouListViewController.lock();
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
    // Each removal is already in the file by now, so the recipe list only has to read it again.
    if (list)
        list->returnFromShouCangViewController();
}
