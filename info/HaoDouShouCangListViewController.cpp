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
    if (HaoDouTableView) {
        HaoDouTableView->setDataSource(nullptr);
        HaoDouTableView->setDelegate(nullptr);
    }
}

void HaoDouShouCangListViewController::loadView()
{
    m_frame = PaneFrame::build(
        "HaoDouShouCangListViewController", QKGlobal::setBackGroundImageView(), qk::Owner(weak_from_this()));
    titleLabel = m_frame.titleLabel;
    titleLabel->setName("titleLabel");
    titleLabel->setText("我的收藏");
    m_frame.addBarButton("pressButton", "返回", { 5, 22, 50, 30 }, [this] { pressButton(); });
    double W = m_frame.view->frame().width(), H = m_frame.view->frame().height();
    HaoDouTableView = std::make_shared<qk::TableView>(
        qk::Rect { 0, PaneFrame::kBarHeight, W, H - PaneFrame::kBarHeight - PaneFrame::kBottomMargin });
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
    readStore();
    HaoDouTableView->reloadData();
}

void HaoDouShouCangListViewController::readStore()
{
    m_store = HaoDouShouCang::load();
    m_keys = RecipeDays::sortedKeys(m_store);
    m_recipes.clear();
    for (const auto& key : m_keys)
        m_recipes.push_back(RecipeDays::recipesOf(m_store, key));
}

const qk::Plist* HaoDouShouCangListViewController::recipe(int section, int row) const
{
    if (section < 0 || section >= int(m_recipes.size()) || row < 0
        || row >= int(m_recipes[std::size_t(section)].size()))
        return nullptr;
    return &m_recipes[std::size_t(section)][std::size_t(row)];
}

int HaoDouShouCangListViewController::numberOfRowsInSection(qk::TableView&, int section)
{
    return section >= 0 && section < int(m_recipes.size()) ? int(m_recipes[std::size_t(section)].size()) : 0;
}

double HaoDouShouCangListViewController::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath)
{
    return HaoDouDetailTableViewCell::kHeight;
}

std::shared_ptr<qk::View> HaoDouShouCangListViewController::viewForHeaderInSection(qk::TableView& table, int section)
{
    return dayListHeader(table.frame().width(), section,
        section < int(m_keys.size()) ? RecipeDays::headerText(m_keys[std::size_t(section)]) : "");
}

std::shared_ptr<qk::TableViewCell> HaoDouShouCangListViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = std::dynamic_pointer_cast<HaoDouDetailTableViewCell>(
        table.dequeueReusableCellWithIdentifier("HaoDouDetailTableViewCell"));
    if (!cell) {
        cell = HaoDouDetailTableViewCell::make(table.frame().width());
        cell->touchHaoDouBtn->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this](qk::Control& sender) { openMovie(static_cast<qk::Button&>(sender)); });
        cell->shouCangBtn->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this](qk::Control& sender) { addShouCang(static_cast<qk::Button&>(sender)); });
    }
    if (const qk::Plist* shown = recipe(indexPath.section, indexPath.row))
        cell->show(*shown, indexPath.section, indexPath.row, true);
    return cell;
}

void HaoDouShouCangListViewController::addShouCang(qk::Button& sender)
{
    if (sender.tag() != 101)
        return;
    auto place = RecipeDays::sectionAndRow(sender.title());
    const qk::Plist* shown = place ? recipe(place->first, place->second) : nullptr;
    if (!shown)
        return;
    sender.setTag(100);
    sender.setImage(qk::Image::named("graymeishi.png"));
    std::string key = m_keys[std::size_t(place->first)];
    std::string url = shown->get("Url").string();
    if (!HaoDouShouCang::takeOut(key, url))
        qk::NSLog("recipe favourites: the favourite could not be taken out");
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
    if (list)
        list->returnFromShouCangViewController();
}
