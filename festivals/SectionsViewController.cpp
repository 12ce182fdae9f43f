#include "festivals/SectionsViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalFiles.h"
#include "pages/EmptyNote.h"
#include "pages/PageRegistry.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace {
constexpr const char* kRow = "SectionsTableIdentifier";
constexpr double kTopBar = 64;
} // namespace

SectionsViewController::~SectionsViewController()
{
    if (table) {
        table->setDataSource(nullptr);
        table->setDelegate(nullptr);
    }
    if (search)
        search->setDelegate(nullptr);
}

void SectionsViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "SectionsView" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    m_frame.titleLabel->setText(m_title.empty() ? QKGlobal::GetCaptionByKey("QKFestSea_CAPTION_TITLE") : m_title);
    m_frame.addBackBarButton("PressBack", "返回", { 5, 22, 50, 30 }, [this] { PressBack(); });
    m_frame.addBarButton("presswancheng", "完成", { width - 55, 22, 50, 30 }, [this] { presswancheng(); });
    search = std::make_shared<qk::SearchBar>(qk::Rect { 0, kTopBar, width, qk::SearchBar::height });
    search->setName("search");
    search->setDelegate(this);
    root.addSubview(search);
    double top = kTopBar + qk::SearchBar::height;
    table = std::make_shared<qk::TableView>(qk::Rect { 0, top, width, root.bounds().height() - top });
    table->setName("table");
    table->setBackgroundColor(qk::Color::clear());
    table->setDataSource(this);
    table->setDelegate(this);
    root.addSubview(table);
    emptyLabel = EmptyNote::add(root, "emptyLabel", { 10, top + 40, width - 20, 24 }, "");
    emptyLabel->setHidden(true);
    addSwipeBack(root, qk::Owner(weak_from_this()), [this] { PressBack(); });
    setView(m_frame.view);
}

void SectionsViewController::viewDidLoad()
{
    qk::Plist descriptions = QKGlobal::GetJieRiDescaption();
    m_allNames = FestivalIndex::nameTables(descriptions, m_flag == 1);
    if (m_flag != 1) {
        m_allNames.recordTexts
            = FestivalIndex::legacyRecordTexts(qk::Plist::readFile(QKGlobal::GetDemainDocFilePath("recordmrg.plist")),
                qk::Plist::readFile(QKGlobal::GetDemainDocFilePath("record.plist")));
    }
    m_keys.clear();
    table->reloadData();
}

void SectionsViewController::viewDidAppear(qk::Animated)
{
    // The page opens with the keyboard up, ready for the text.
    search->field().becomeFirstResponder();
}

void SectionsViewController::handleSearchForTerm(const std::string& term)
{
    m_term = term;
    m_keys = FestivalIndex::search(m_allNames, term, m_flag == 1);
    table->reloadData();
    showEmptyNote();
}

void SectionsViewController::showEmptyNote()
{
    // A search that finds nothing says so, instead of leaving the page blank.
    bool nothing = m_keys.empty() && !m_term.empty();
    emptyLabel->setText(
        nothing ? EmptyNote::nothingFound(m_term, m_flag == 1 ? "节日或名词" : "节日、名词或记事") : "");
    emptyLabel->setHidden(!nothing);
}

void SectionsViewController::textDidChange(qk::SearchBar&, const std::string& text)
{
    if (text.empty()) {
        m_term.clear();
        m_keys.clear();
        table->reloadData();
        showEmptyNote();
        return;
    }
    handleSearchForTerm(text);
}

void SectionsViewController::searchBarSearchButtonClicked(qk::SearchBar& bar)
{
    handleSearchForTerm(bar.text());
}

void SectionsViewController::searchBarCancelButtonClicked(qk::SearchBar& bar)
{
    bar.setText("");
    bar.field().resignFirstResponder();
    if (m_keys.empty()) {
        m_term.clear();
        showEmptyNote();
    }
}

void SectionsViewController::searchBarTextDidBeginEditing(qk::SearchBar&)
{
    table->reloadData();
}

std::shared_ptr<qk::TableViewCell> SectionsViewController::cellForRowAtIndexPath(
    qk::TableView& view, qk::IndexPath indexPath)
{
    auto cell = view.dequeueReusableCellWithIdentifier(kRow);
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kRow);
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(qk::Color::clear());
    cell->textLabel()->setText(indexPath.row < int(m_keys.size()) ? m_keys[std::size_t(indexPath.row)] : "");
    cell->textLabel()->setName("result." + std::to_string(indexPath.row));
    return cell;
}

std::optional<qk::IndexPath> SectionsViewController::willSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    // The results stay listed while the field is emptied.
    search->field().resignFirstResponder();
    search->setText("");
    table->reloadData();
    return indexPath;
}

void SectionsViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    if (indexPath.row >= int(m_keys.size()))
        return;
    const std::string& text = m_keys[std::size_t(indexPath.row)];
    const auto& names = m_allNames.festivalNames;
    auto found = std::find_if(names.begin(), names.end(), [&](const auto& entry) { return entry.second == text; });
    // A legacy record text opens nothing.
    if (found == names.end())
        return;
    const std::string& key = found->first;
    qk::Plist descriptions = QKGlobal::GetJieRiDescaption();
    std::string name = QKGlobal::GetCaptionByKey(key);
    int id = QKGlobal::retunJieRiIDWithName(name);
    std::shared_ptr<qk::ViewController> page;
    if (id == -1) {
        auto keys = FestivalIndex::sortedKeys(descriptions);
        QKFestivalDescViewControllerArguments arguments;
        arguments.bISShowDarkInfo = false;
        arguments.strKey = key;
        qk::Plist record = descriptions.get(key);
        arguments.dataAry = record.isNull() ? qk::Plist::array() : record.deepCopy();
        arguments.keysArray = keys;
        arguments.keyIndex = int(std::find(keys.begin(), keys.end(), key) - keys.begin());
        page = PageRegistry::make("QKFestivalDescViewController", *this, arguments);
    } else {
        QKNewsFromHtmlViewControllerArguments arguments;
        arguments.jieRiPage = id;
        arguments.jieRiName = name;
        page = PageRegistry::make("QKNewsFromHtmlViewController", *this, arguments);
    }
    if (page && navigationController())
        navigationController()->pushViewController(page, qk::Animated::Yes);
}

void SectionsViewController::PressBack()
{
    search->field().resignFirstResponder();
    if (auto* navigation = navigationController())
        navigation->popViewController(qk::Animated::Yes);
}

void SectionsViewController::presswancheng()
{
    search->field().resignFirstResponder();
}
