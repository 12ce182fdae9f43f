#include "info/MoviesViewController.h"

#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalTheme.h"
#include "info/MoviesListTableViewCell.h"
#include "pages/EmptyNote.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/WebBrowserViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/net/NetworkProbe.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SegmentedControl.h"

namespace {

constexpr double kTabStrip = 44;

qk::Color tabColor()
{
    return qk::Color::rgb255(46, 125, 91);
}

} // namespace

std::shared_ptr<MoviesViewController> MoviesViewController::init(const std::string&, const qk::Plist& dataArray)
{
    auto page = std::make_shared<MoviesViewController>();
    page->haoDouArray = dataArray.deepCopy();
    return page;
}

MoviesViewController::~MoviesViewController()
{
    if (movieslistObj)
        movieslistObj->setDelegate(nullptr);
    if (moviewListTableView) {
        moviewListTableView->setDataSource(nullptr);
        moviewListTableView->setDelegate(nullptr);
    }
}

std::string MoviesViewController::todayHeader(qk::CFGregorianDate today)
{
    return "今日热映  " + QKGlobal::FormatGLMonthDayTextEx(today.month, today.day) + "  "
        + QKGlobal::FormatWeekText(QKGlobal::getWeekday(today));
}

std::string MoviesViewController::releaseHeader(const std::string& key, int thisYear)
{
    int year = int(getIntFromString(qk::utf8::substring(key, 0, 4)));
    int month = int(getIntFromString(qk::utf8::substring(key, 4, 2)));
    int day = int(getIntFromString(qk::utf8::substring(key, 6, 2)));
    // A release of another year names it, or a January film would pass for one of this year.
    std::string yearText = year == thisYear ? "" : std::to_string(year) + "年";
    return yearText + std::to_string(month) + "月" + std::to_string(day) + "日  "
        + QKGlobal::FormatWeekText(QKGlobal::getWeekday(year, month, day)) + "  上映";
}

long long MoviesViewController::getIntFromString(const std::string& text)
{
    return qk::intValue(text);
}

// Views -----------------------------------------------------------------------------------------

void MoviesViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "MoviesViewController" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    double height = root.bounds().height();
    m_frame.titleLabel->setText("热门电影");
    m_frame.addBackBarButton(
        "returnPreViewController", "返回", { 5, 22, 50, 30 }, [this] { returnPreViewController(); });

    topView1 = std::make_shared<qk::View>(qk::Rect { 0, topViewConstraint, width, kTabStrip });
    topView1->setName("topView1");
    topView1->setBackgroundColor(qk::Color::white());
    root.addSubview(topView1);
    double tabWidth = std::min(150.0, (width - 20) / 2);
    double left = width / 2 - tabWidth;
    qk::Rect tabs[2] = { { left, 7, tabWidth, 30 }, { width / 2, 7, tabWidth, 30 } };
    // The control keeps the chosen tab; the two pictures and labels over it are what shows.
    segmentdController = std::make_shared<qk::SegmentedControl>(
        qk::Rect { left, 7, tabWidth * 2, 30 }, std::vector<qk::Text> { "", "" });
    segmentdController->setName("segmentdController");
    segmentdController->setSelectedSegmentIndex(0);
    topView1->addSubview(segmentdController);
    const char* pictures[2] = { "电影左选中.png", "电影右未选.png" };
    const char* titles[2] = { "今日热映", "即将上映" };
    const char* names[2] = { "todayTab", "upcomingTab" };
    for (int tab = 0; tab < 2; ++tab) {
        auto picture = std::make_shared<qk::ImageView>(qk::Image::named(pictures[tab]));
        picture->setFrame(tabs[tab]);
        topView1->addSubview(picture);
        auto caption = std::make_shared<qk::Label>(tabs[tab]);
        caption->setText(titles[tab]);
        caption->setFont(qk::Font::systemFont(15));
        caption->setTextAlignment(qk::TextAlignment::Center);
        caption->setTextColor(tab == 0 ? qk::Color::white() : tabColor());
        topView1->addSubview(caption);
        auto button = std::make_shared<qk::Button>(tabs[tab]);
        button->setName(names[tab]);
        button->setTag(tab);
        button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this](qk::Control& sender) { SegmentValueChanged(static_cast<qk::Button&>(sender)); });
        topView1->addSubview(button);
        (tab == 0 ? leftImageView : rightImageView) = picture;
        (tab == 0 ? leftLabel : rightLabel) = caption;
    }
    leftLabel->setName("leftLabel");
    rightLabel->setName("rightLabel");
    leftImageView->setName("leftImageView");
    rightImageView->setName("rightImageView");

    moviewListTableView = std::make_shared<qk::TableView>(
        qk::Rect { 0, topViewConstraint2, width, height - PageFrame::kBottomMargin - topViewConstraint2 },
        qk::TableViewStyle::Plain);
    moviewListTableView->setName("moviewListTableView");
    moviewListTableView->setBackgroundColor(qk::Color::clear());
    root.addSubview(moviewListTableView);
    emptyNote = EmptyNote::add(root, "emptyNote", { 10, topViewConstraint2 + 60, width - 20, 24 }, "");
    emptyNote->setHidden(true);
    setView(m_frame.view);
}

void MoviesViewController::viewDidLoad()
{
    moviewListTableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    topView1->setHidden(false);
    NextMoviesList.clear();
    ShowNextMoviesDictionary = {};

    qk::Plist hot = MovieLists::movies(MovieLists::stored(MovieLists::kHotFile));
    if (hot) {
        hotMoviewsList = hot;
        talbeDataSourceArray = hot;
    }
    // The stored first list stands in exactly when the fetcher leaves it out, so it is neither
    // missing nor gathered twice.
    if (!MoviesListClass::isList1Due()) {
        qk::Plist stored = MovieLists::movies(MovieLists::stored(MovieLists::kList1File));
        if (stored)
            NextMoviesList.push_back(stored);
    }
    if (!movieslistObj)
        movieslistObj = std::make_shared<MoviesListClass>();
    movieslistObj->setDelegate(this);
    movieslistObj->getMovieData();

    moviewListTableView->setDataSource(this);
    moviewListTableView->setDelegate(this);
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { returnPreViewController(); });
    reloadList();
}

void MoviesViewController::reloadList()
{
    moviewListTableView->reloadData();
    bool empty = true;
    for (int s = 0; empty && s < moviewListTableView->numberOfSections(); ++s)
        empty = moviewListTableView->numberOfRowsInSection(s) == 0;
    // Lists that came but hold no later release say so; no list at all is the network's doing.
    bool listsCame = selectedTab() == 1 && !NextMoviesList.empty();
    emptyNote->setText(listsCame
            ? "暂时没有即将上映的电影"
            : EmptyNote::text(EmptyNote::whyNothingArrived(qk::NetworkProbe::dataNetworkTypeFromStatusBar() != 0)));
    emptyNote->setHidden(!empty);
}

// Lists and tabs --------------------------------------------------------------------------------

void MoviesViewController::sendMoviesListValue(const qk::Plist& movies)
{
    NextMoviesList.push_back(movies.deepCopy());
}

void MoviesViewController::loadNextMovies()
{
    auto today = qk::gregorianDate(qk::Date(qk::now()));
    ShowNextMoviesDictionary = MovieLists::upcoming(NextMoviesList, today.year, today.month, today.day);
    std::string logged;
    for (const auto& key : allkeys())
        logged += " " + key + ":" + std::to_string(ShowNextMoviesDictionary.byKey[key].size());
    qk::NSLog("upcoming movies" + logged);
}

int MoviesViewController::selectedTab() const
{
    return segmentdController ? segmentdController->selectedSegmentIndex() : 0;
}

void MoviesViewController::SegmentValueChanged(qk::Button& sender)
{
    int tab = sender.tag();
    if (tab != 0 && tab != 1)
        return;
    bool changed = selectedTab() != tab;
    segmentdController->setSelectedSegmentIndex(tab);
    // The chosen tab's caption turns white and the other takes the colour it had.
    auto& chosen = tab == 1 ? rightLabel : leftLabel;
    auto& other = tab == 1 ? leftLabel : rightLabel;
    if (changed) {
        other->setTextColor(chosen->textColor());
        chosen->setTextColor(qk::Color::white());
    }
    leftImageView->setImage(qk::Image::named(tab == 1 ? "电影左未选.png" : "电影左选中.png"));
    rightImageView->setImage(qk::Image::named(tab == 1 ? "电影右选中.png" : "电影右未选.png"));
    if (tab == 1) {
        if (ShowNextMoviesDictionary.keys.empty())
            loadNextMovies();
    } else {
        talbeDataSourceArray = hotMoviewsList;
    }
    reloadList();
}

void MoviesViewController::openMovie(qk::Button& sender)
{
    WebBrowserViewControllerArguments arguments;
    arguments.url = sender.title();
    arguments.imageUrl = "";
    arguments.turnFlag = 0;
    auto page = PageRegistry::make("WebBrowserViewController", *this, arguments);
    if (auto* navigation = navigationController(); navigation && page)
        navigation->pushViewController(page, qk::Animated::Yes);
}

void MoviesViewController::returnPreViewController()
{
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}

// Table -----------------------------------------------------------------------------------------

const std::vector<qk::Plist>& MoviesViewController::upcomingAt(int section) const
{
    static const std::vector<qk::Plist> none;
    if (section < 0 || section >= int(allkeys().size()))
        return none;
    auto found = ShowNextMoviesDictionary.byKey.find(allkeys()[std::size_t(section)]);
    return found == ShowNextMoviesDictionary.byKey.end() ? none : found->second;
}

qk::Plist MoviesViewController::movieAt(qk::IndexPath indexPath) const
{
    if (selectedTab() == 1) {
        const auto& movies = upcomingAt(indexPath.section);
        return indexPath.row >= 0 && indexPath.row < int(movies.size()) ? movies[std::size_t(indexPath.row)]
                                                                        : qk::Plist();
    }
    return talbeDataSourceArray.at(std::size_t(indexPath.row));
}

int MoviesViewController::numberOfSectionsInTableView(qk::TableView&)
{
    return selectedTab() == 1 ? int(allkeys().size()) : 1;
}

int MoviesViewController::numberOfRowsInSection(qk::TableView&, int section)
{
    return selectedTab() == 1 ? int(upcomingAt(section).size()) : int(talbeDataSourceArray.size());
}

std::shared_ptr<qk::TableViewCell> MoviesViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = std::dynamic_pointer_cast<MoviesListTableViewCell>(
        table.dequeueReusableCellWithIdentifier(MoviesListTableViewCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<MoviesListTableViewCell>(table.frame().width());
        cell->touchMovieBtn->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this](qk::Control& sender) { openMovie(static_cast<qk::Button&>(sender)); });
    }
    cell->show(movieAt(indexPath));
    return cell;
}

std::shared_ptr<qk::View> MoviesViewController::viewForHeaderInSection(qk::TableView& table, int section)
{
    double width = table.frame().width();
    auto header = std::make_shared<qk::View>(qk::Rect { 0, 0, width, 25 });
    header->setBackgroundColor(qk::Color::lightGray());
    auto label = std::make_shared<qk::Label>(qk::Rect { 30, 0, 250, 25 });
    label->setName("sectionHeader");
    label->setFont(qk::Font::systemFont(16));
    label->setTextColor(qk::Color::white());
    label->setBackgroundColor(qk::Color::clear());
    if (selectedTab() == 1)
        label->setText(releaseHeader(allkeys()[std::size_t(section)], qk::gregorianDate(qk::Date(qk::now())).year));
    else
        label->setText(todayHeader(qk::gregorianDate(qk::Date(qk::now()))));
    header->addSubview(label);
    return header;
}
