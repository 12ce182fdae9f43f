#include "notes/ShowBirthdaysListViewController.h"

#include "engine/DateCalculations.h"
#include "engine/QKGlobalFiles.h"
#include "notes/QKDiaryEditViewController.h"
#include "notes/RecordCardRules.h"
#include "pages/PageFrame.h"
#include "pages/PageLayout.h"
#include "platform/foundation/Clock.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ShownText.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "userdata/BmemoStore.h"
#include "userdata/QKGlobalDatabase.h"
#include "userdata/QKGlobalDatabase.h"

namespace {
constexpr double kPhotoSide = 55;
} // namespace

BirthdaysTableViewCell::BirthdaysTableViewCell()
    : qk::TableViewCell(qk::TableViewCellStyle::Default, kIdentifier)
{
    iconImageView = std::make_shared<qk::ImageView>(qk::Rect { 12, 8, kPhotoSide, kPhotoSide });
    iconImageView->setName("iconImageView");
    iconImageView->setCornerRadius(27.5);
    iconImageView->setClipsToBounds(true);
    iconImageView->setContentMode(qk::ContentMode::AspectFill);
    iconImageView->setBackgroundColor(qk::Color::lightGray());
    // A wider screen widens the name and keeps the age and the rule's end at the right edge.
    const auto& layout = PageLayout::current();
    titleLabel = std::make_shared<qk::Label>(layout.across({ 80, 21, 150, 30 }));
    titleLabel->setName("titleLabel");
    titleLabel->setFont(qk::Font::systemFont(17));
    yearsLabel = std::make_shared<qk::Label>(layout.fromRight({ 230, 21, 80, 30 }));
    yearsLabel->setName("yearsLabel");
    yearsLabel->setTextColor(qk::Color::gray());
    double line = layout.is(qk::DeviceClass::Phone55) ? 1.0 / 3 : 0.5;
    lineLabel = std::make_shared<qk::Label>(layout.across({ 12, 72 - line, 308, line }));
    lineLabel->setBackgroundColor(qk::Color::lightGray());
    for (const auto& view :
        std::initializer_list<std::shared_ptr<qk::View>> { iconImageView, titleLabel, yearsLabel, lineLabel })
        contentView().addSubview(view);
}

void ShowBirthdaysListViewController::loadView()
{
    auto frame
        = PageFrame::build({ .viewName = "ShowBirthdaysListView", .title = "生日列表" }, qk::Owner(weak_from_this()));
    frame.addBackBarButton("pressBackPreView", "返回", { 5, 22, 50, 30 }, [this] { pressBackPreView(); });
    qk::Rect bounds = frame.view->bounds();
    // The status bar lies over the list's bar, which is taller than the other pages' for it.
    constexpr double top = 64;
    frame.imagesxTop->setFrame({ 0, 0, bounds.width(), top });
    frame.imagesxMiddle->setFrame({ 0, top, bounds.width(), bounds.height() - top });
    BirthdayTableView = std::make_shared<qk::TableView>(qk::Rect { 0, top, bounds.width(), bounds.height() - top });
    BirthdayTableView->setName("BirthdayTableView");
    BirthdayTableView->setBackgroundColor(qk::Color::clear());
    BirthdayTableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    BirthdayTableView->setRowHeight(kRowHeight);
    frame.view->addSubview(BirthdayTableView);
    m_unreadable
        = UnreadableBookNote::add(*frame.view, { 10, top + 40, bounds.width() - 20, UnreadableBookNote::kHeight },
            qk::Owner(weak_from_this()), [this] { readBirthdays(); });
    setView(frame.view);
}

void ShowBirthdaysListViewController::viewDidLoad()
{
    BirthdayTableView->setDataSource(this);
    BirthdayTableView->setDelegate(this);
    readBirthdays();
}

void ShowBirthdaysListViewController::readBirthdays()
{
    auto read = QKGlobal::SelectRows(
        QKGlobal::Database::User, "select * from bmemo where memo_type == 2", BmemoColumn::Count);
    m_unreadable.show(!read, "生日列表");
    m_birthdayArray.clear();
    for (const auto& columns : read.valueOr({})) {
        if (auto row = BmemoRow::fromColumns(columns))
            m_birthdayArray.push_back(std::move(*row));
    }
    BirthdayTableView->reloadData();
}

std::shared_ptr<qk::TableViewCell> ShowBirthdaysListViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath path)
{
    auto cell = std::dynamic_pointer_cast<BirthdaysTableViewCell>(
        table.dequeueReusableCellWithIdentifier(BirthdaysTableViewCell::kIdentifier));
    if (!cell)
        cell = std::make_shared<BirthdaysTableViewCell>();
    cell->iconImageView->setImage({});
    const BmemoRow& row = m_birthdayArray[std::size_t(path.row)];
    if (!row.icon.empty())
        cell->iconImageView->setImage(qk::Image::fromFile(QKGlobal::GetDemainDocFilePath(row.icon)));
    cell->titleLabel->setText(row.title);
    int years = getNianLing(qk::Date(double(row.startSecond)));
    // A birth still ahead has no age yet: the days until it instead.
    cell->yearsLabel->setText(years < 0
            ? DateCalculations::daysSinceText(RecordCardRules::getJuJinTianShu(row.startSecond, qk::Date(qk::now())))
            : std::to_string(years) + " 岁");
    return cell;
}

void ShowBirthdaysListViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath path)
{
    if (auto editor = m_editor.lock(); editor && path.row >= 0 && std::size_t(path.row) < m_birthdayArray.size())
        editor->birthdayListReturn(m_birthdayArray[std::size_t(path.row)]);
    pressBackPreView();
}

int ShowBirthdaysListViewController::getNianLing(qk::Date birth) const
{
    return RecordCardRules::getNianLing(birth, qk::Date(qk::now()));
}

void ShowBirthdaysListViewController::pressBackPreView()
{
    PageFrame::close(*view());
}
