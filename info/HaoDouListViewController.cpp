/*
 * Shows the stored recipe days as table sections and keeps the week strip above in step with them.
 * The store is read once in viewDidLoad into m_list, whose sorted keys give the section numbers,
 * dates and week limits. Control runs both ways: a touched day scrolls the list, and a header
 * entering or leaving the list moves the strip, with dateChangeCountFlag keeping the second from
 * causing the first. Hearts write straight to the favourites store, and m_favourites is then read
 * again from it.
 */
#include "info/HaoDouListViewController.h"

#include "info/DayListCells.h"
#include "info/HaoDouList.h"
#include "info/HaoDouShouCang.h"
#include "info/HaoDouShouCangListViewController.h"
#include "info/RecipeDays.h"
#include "pages/PageRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

void HaoDouListViewController::addBarButtons(PageFrame& frame)
{
    frame.addBarButton("openShouCangViewController", "收藏", { frame.view->frame().width() - 55, 22, 50, 30 },
        [this] { openShouCangViewController(); });
}

void HaoDouListViewController::viewDidLoad()
{
    DayListPager::viewDidLoad();
    m_store = HaoDouList::stored();
    // A missing store becomes an empty dictionary, so the page opens with no sections.
    if (m_store.isNull())
        m_store = qk::Plist::dictionary();
    m_list.read(m_store);
    // The starting file has to be in place before the favourites are read, and both the days and
    // the favourites before reloadList, since the rows draw from them.
    HaoDouShouCang::isFileExsite();
    m_favourites = HaoDouShouCang::favouriteUrls();
    reloadList();

    qk::CivilDate now = today();
    initWeekView(now);
    setTitleLabel();
    // Comes after the reload, as the scroll target is a section of the loaded list.
    tableViewScrollIndexPath(valueOfDate(now));
    begainScrollFloat = 0;
    touchAtDate = now;
    setCicleImageViewFrame(DayListWeeks::columnOf(now));
}

std::vector<long long> HaoDouListViewController::sectionValues() const
{
    std::vector<long long> values;
    // The result is dereferenced unchecked, so the list may hold only keys of eight digits. The
    // values keep the order of the keys, which makes an index here a section number.
    for (const auto& key : m_list.keys())
        values.push_back(*DayListWeeks::keyNumber(key));
    return values;
}

long long HaoDouListViewController::valueOfDate(qk::CivilDate date) const
{
    return *DayListWeeks::keyNumber(DayListWeeks::keyText(date));
}

std::optional<qk::CivilDate> HaoDouListViewController::dateOfSection(int section) const
{
    if (section < 0 || section >= int(m_list.keys().size()))
        return std::nullopt;
    return DayListWeeks::dateOfKey(m_list.keys()[std::size_t(section)]);
}

bool HaoDouListViewController::mayShowWeek(const DayListWeeks::Week& week) const
{
    // Only a week that overlaps the stored days, both ends strict.
    if (m_list.keys().empty())
        return false;
    // The first and last keys stand for the earliest and latest day, which holds only while the
    // keys are sorted ascending.
    long long first = *DayListWeeks::keyNumber(m_list.keys().front());
    long long last = *DayListWeeks::keyNumber(m_list.keys().back());
    // With days stored from 20240110 to 20240120, the week of 14 to 20 January passes and that of
    // 21 to 27 January fails, as 20240121 is past the last day. A week whose Saturday is itself
    // the first stored day fails too.
    return first < valueOfDate(week[6]) && valueOfDate(week[0]) < last;
}

void HaoDouListViewController::touchAtWeekView(qk::CivilDate date, int index)
{
    touchAtDate = date;
    showCircle(true);
    std::string key = DayListWeeks::keyText(date);
    if (std::find(m_list.keys().begin(), m_list.keys().end(), key) == m_list.keys().end())
        return; // a day without recipes: the circle and the list stay
    // A flag of 1 means that scrolling the list caused the day change, so the list is already in
    // place and scrolling it again would fight the user. The flag is used up here; a day without
    // recipes returns earlier and leaves it set.
    if (dateChangeCountFlag == 1)
        dateChangeCountFlag = 0;
    else
        tableViewScrollIndexPath(valueOfDate(date));
    setCicleImageViewFrame(index);
}

void HaoDouListViewController::headerCameIntoView(int section)
{
    auto date = dateOfSection(section);
    if (!date)
        return;
    nowDateSection = section;
    // Set before the day is changed, so that touchAtWeekView finds it if the change leads there.
    dateChangeCountFlag = 1;
    refrshToAnthoerDay(*date);
    setCicleImageViewFrame(columnOfSection(section));
    WeekScrollBool = false;
}

void HaoDouListViewController::headerLeft(int section)
{
    // The last day has no next day to go to.
    auto next = dateOfSection(section + 1);
    if (!next)
        return;
    // Stays on the section that left, while the strip and the circle move to the day after it:
    // when section 3 leaves, section 4's day is shown.
    nowDateSection = section;
    refrshToAnthoerDay(*next);
    setCicleImageViewFrame(columnOfSection(section + 1));
    WeekScrollBool = false;
}

std::string HaoDouListViewController::headerText(int section) const
{
    return section >= 0 && section < int(m_list.keys().size())
        ? RecipeDays::headerText(m_list.keys()[std::size_t(section)])
        : "";
}

double HaoDouListViewController::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath)
{
    return HaoDouDetailTableViewCell::kHeight;
}

std::shared_ptr<qk::TableViewCell> HaoDouListViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = HaoDouDetailTableViewCell::dequeue(
        table, qk::Owner(weak_from_this()), [this](qk::Button& sender) { openMovie(sender); },
        [this](qk::Button& sender) { addShouCang(sender); });
    // A place the list does not have gives a null recipe, and the cell is returned without being
    // filled.
    if (const qk::Plist* shown = m_list.recipe(indexPath.section, indexPath.row))
        cell->show(*shown, indexPath.section, indexPath.row, m_favourites.contains(shown->get("Url").string()));
    return cell;
}

void HaoDouListViewController::addShouCang(qk::Button& sender)
{
    // The button's title carries the section and row of its recipe; a title that does not parse
    // ends the call below.
    auto place = RecipeDays::sectionAndRow(sender.title());
    const qk::Plist* shown = place ? m_list.recipe(place->first, place->second) : nullptr;
    // Tag 100 is a grey heart that adds, 101 a red one that takes out; another tag is ignored.
    if (!shown || (sender.tag() != 100 && sender.tag() != 101))
        return;
    const std::string& key = m_list.keys()[std::size_t(place->first)];
    bool adding = sender.tag() == 100;
    bool written = adding ? HaoDouShouCang::add(key, *shown) : HaoDouShouCang::takeOut(key, shown->get("Url").string());
    // Read again because one removal need not clear the heart: the same address may be kept twice,
    // or under another day, and then stays a favourite.
    m_favourites = HaoDouShouCang::favouriteUrls();
    // The heart shows what the store holds, also when it could not be written.
    bool favourite = m_favourites.contains(shown->get("Url").string());
    if (!written)
        qk::NSLog("recipe favourites: the heart could not be changed");
    sender.setTag(favourite ? 101 : 100);
    sender.setImage(qk::Image::named(favourite ? "redmeishi.png" : "graymeishi.png"));
}

void HaoDouListViewController::returnFromShouCangViewController()
{
    // The favourites page changes only this store, so the recipe days are not read again.
    m_favourites = HaoDouShouCang::favouriteUrls();
    reloadList();
}

void HaoDouListViewController::openMovie(qk::Button& sender)
{
    openRecipe(*this, sender.title());
}

void HaoDouListViewController::openShouCangViewController()
{
    auto page = std::make_shared<HaoDouShouCangListViewController>();
    // The favourites page keeps this only as a weak pointer, used to report back when it closes.
    page->setHaodouListViewController(std::static_pointer_cast<HaoDouListViewController>(shared_from_this()));
    if (auto* navigation = navigationController())
        navigation->pushViewController(page, qk::Animated::Yes);
}
