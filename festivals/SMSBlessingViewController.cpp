#include "festivals/SMSBlessingViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalSettings.h"
#include "festivals/AddSMSViewController.h"
#include "festivals/AddressBookViewController.h"
#include "pages/MessageSending.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {

constexpr int kTabsTag = 100;
constexpr int kTextsTag = 101;
constexpr double kTop = 64;
constexpr double kTabX = 3;
constexpr double kTabWidth = 40;
constexpr double kTabHeight = 263;
constexpr double kTabRowHeight = 81;
constexpr double kTextsX = 33;
constexpr double kTextFontSize = 14;
constexpr double kTextX = 15;
constexpr double kTextTop = 8;
constexpr double kRowExtra = 31;

enum RowTag { TextTag = 1, MarkTag = 2, IconTag = 3, SeparatorTag = 4 };

double textWidth(double screenWidth)
{
    return 260 + std::max(0.0, screenWidth - 320);
}

double textHeight(const std::string& text, double screenWidth)
{
    if (text.empty())
        return 0;
    qk::Label probe({ 0, 0, textWidth(screenWidth), 0 });
    probe.setFont(qk::Font::systemFont(kTextFontSize));
    probe.setNumberOfLines(0);
    probe.setLineBreakMode(qk::LineBreak::WordWrap);
    probe.setText(text);
    return probe.sizeThatFits({ textWidth(screenWidth), 100000 }).height;
}

} // namespace

SMSBlessingViewController::~SMSBlessingViewController()
{
    for (auto* table : { leftTable.get(), rightTable.get() }) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
    if (mfpicker)
        mfpicker->setDelegate(nullptr);
    if (picker)
        picker->setDelegate(nullptr);
}

double SMSBlessingViewController::rowHeightForText(const std::string& text, double screenWidth)
{
    return textHeight(text, screenWidth) + kRowExtra;
}

void SMSBlessingViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "SMSBlessingView" }, qk::Owner(weak_from_this()));
    auto& root = *m_frame.view;
    double width = root.bounds().width();
    double height = root.bounds().height();
    nameLabel = m_frame.titleLabel;
    nameLabel->setName("nameLabel");
    m_frame.addBackBarButton("backEditView", "返回", { 5, 22, 50, 30 }, [this] { backEditView(); });
    m_frame.addBarButton("NextAddSMSView", "自编", { width - 55, 22, 50, 30 }, [this] { NextAddSMSView(); });

    rightTable = std::make_shared<qk::TableView>(qk::Rect { kTextsX, kTop, width - kTextsX, height - kTop - 1 });
    rightTable->setName("rightTable");
    rightTable->setTag(kTextsTag);
    root.addSubview(rightTable);
    leftTable = std::make_shared<qk::TableView>(qk::Rect { kTabX, kTop, kTabWidth, kTabHeight });
    leftTable->setName("leftTable");
    leftTable->setTag(kTabsTag);
    leftTable->setScrollEnabled(false);
    root.addSubview(leftTable);

    // Below the tabs, the two ways to the address book, drawn as the tabs are so that they read as
    // buttons rather than as loose words on the background.
    bool traditional = QKGlobal::GetJTType() == 1;
    double y = kTop + kTabHeight + 8;
    for (auto [action, title] : { std::pair { "contactsView", traditional ? "聯繫人" : "联系人" },
             std::pair { "addressBookView", traditional ? "通訊錄" : "通讯录" } }) {
        auto button = std::make_shared<qk::Button>(qk::Rect { kTabX, y, kTabWidth, 30 });
        button->setName(action);
        button->setTitle(title, qk::Normal);
        button->setTitleColor(qk::Color::white(), qk::Normal);
        button->setTitleFont(qk::Font::boldSystemFont(10));
        button->setBackgroundColor(qk::Color::rgb255(97, 195, 233));
        std::string which = action;
        button->addTarget(qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()),
            [this, which](qk::Control&) { which == "contactsView" ? contactsView() : addressBookView(); });
        root.addSubview(button);
        if (which == "addressBookView")
            m_addressBookButton = button;
        y += 34;
    }
    setView(m_frame.view);
}

void SMSBlessingViewController::viewDidLoad()
{
    SMSBlessingStore::copyDataBase();
    nameLabel->setText(m_titleString);
    for (auto* table : { leftTable.get(), rightTable.get() }) {
        table->setBackgroundColor(qk::Color::white());
        table->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
        table->setDataSource(this);
        table->setDelegate(this);
    }
    m_leftArray = { "推\n荐", "自\n编", "收\n藏" };
    m_smsMode = 0;
    leftTable->reloadData();
    leftTable->selectRowAtIndexPath(qk::IndexPath { 0, 0 }, qk::Animated::Yes, qk::TableViewScrollPosition::None);
    qk::NSLog("FestivalSMS");
}

void SMSBlessingViewController::viewWillAppear(qk::Animated)
{
    // The address book is pushed onto the page's navigation; a page presented on its own has
    // none, and a button there would do nothing.
    m_addressBookButton->setHidden(!navigationController());
    reloadLists();
}

void SMSBlessingViewController::reloadLists()
{
    m_dic = SMSBlessingStore::CreateFile(m_smsCategory, m_fesCategory);
    showMode(m_smsMode);
}

void SMSBlessingViewController::showMode(unsigned mode)
{
    m_smsMode = mode;
    auto found = m_dic.find(std::to_string(mode));
    m_rightArray = found == m_dic.end() ? std::vector<std::string> {} : found->second;
    if (leftTable)
        leftTable->reloadData();
    if (rightTable)
        rightTable->reloadData();
}

std::string SMSBlessingViewController::textAt(int row) const
{
    return row >= 0 && std::size_t(row) < m_rightArray.size() ? m_rightArray[std::size_t(row)] : std::string();
}

qk::Text SMSBlessingViewController::greetingAt(int row) const
{
    // The user's own greetings stay as he wrote them; the shipped ones follow the script.
    return m_smsMode == 1 ? qk::userText(textAt(row)) : qk::Text(textAt(row));
}

int SMSBlessingViewController::numberOfRowsInSection(qk::TableView& table, int)
{
    return table.tag() == kTabsTag ? int(m_leftArray.size()) : int(m_rightArray.size());
}

double SMSBlessingViewController::heightForRowAtIndexPath(qk::TableView& table, qk::IndexPath path)
{
    if (table.tag() == kTabsTag)
        return kTabRowHeight;
    return rowHeightForText(textAt(path.row), view()->bounds().width());
}

std::shared_ptr<qk::TableViewCell> SMSBlessingViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath path)
{
    return table.tag() == kTabsTag ? tabCell(table, path.row) : textCell(table, path.row);
}

std::shared_ptr<qk::TableViewCell> SMSBlessingViewController::tabCell(qk::TableView&, int row)
{
    auto cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, "cellIdentifier1");
    cell->setName("tab:" + std::to_string(row));
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    bool chosen = unsigned(row) == m_smsMode;
    cell->contentView().setBackgroundColor(chosen ? qk::Color::rgb255(251, 37, 37) : qk::Color::rgb255(97, 195, 233));
    auto caption = std::make_shared<qk::Label>(qk::Rect { (kTabWidth - 20) / 2, 0, 20, kTabRowHeight - 1 });
    caption->setTextColor(qk::Color::white());
    caption->setFont(qk::Font::boldSystemFont(15));
    caption->setTextAlignment(qk::TextAlignment::Center);
    caption->setNumberOfLines(0);
    caption->setText(m_leftArray[std::size_t(row)]);
    cell->contentView().addSubview(caption);
    auto line = std::make_shared<qk::View>(qk::Rect { 0, kTabRowHeight - 1, kTabWidth, 1 });
    line->setBackgroundColor(qk::Color::white());
    cell->contentView().addSubview(line);
    return cell;
}

std::shared_ptr<qk::TableViewCell> SMSBlessingViewController::textCell(qk::TableView& table, int row)
{
    bool own = m_smsMode == 1;
    std::string text = textAt(row);
    double screenWidth = view()->bounds().width();
    double width = table.bounds().width();
    double labelHeight = textHeight(text, screenWidth);
    double below = kTextTop + labelHeight;

    auto cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, "cellIdentifier1");
    cell->setName("text:" + std::to_string(row));
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(qk::Color::clear());
    auto& content = cell->contentView();

    auto label = std::make_shared<qk::Label>(qk::Rect { kTextX, kTextTop, textWidth(screenWidth), labelHeight });
    label->setTag(TextTag);
    label->setFont(qk::Font::systemFont(kTextFontSize));
    label->setNumberOfLines(0);
    label->setLineBreakMode(qk::LineBreak::WordWrap);
    label->setText(greetingAt(row));
    content.addSubview(label);

    auto mark = std::make_shared<qk::Label>(qk::Rect { 31, below + 8 - kTextTop, 28, 23 });
    mark->setTag(MarkTag);
    mark->setFont(qk::Font::systemFont(11));
    mark->setTextColor(qk::Color::rgb255(97, 195, 233));
    mark->setText("发送");
    content.addSubview(mark);

    const auto& favourites = m_dic.count("2") ? m_dic.at("2") : std::vector<std::string> {};
    bool favourite = !own && std::find(favourites.begin(), favourites.end(), text) != favourites.end();
    double iconY = below - kTextTop + (own ? 11 : 10);
    auto icon = std::make_shared<qk::Label>(qk::Rect { width - 26, iconY, 16, 16 });
    icon->setTag(IconTag);
    icon->setFont(qk::Font::systemFont(14));
    icon->setTextAlignment(qk::TextAlignment::Center);
    icon->setText(own ? "✕" : favourite ? "★" : "☆");
    icon->setTextColor(favourite ? qk::Color::rgb255(251, 37, 37) : qk::Color::gray());
    content.addSubview(icon);

    double thin = QKGlobal::isIPhone6Plus() ? 1.0 / 3 : 0.5;
    auto separator = std::make_shared<qk::View>(qk::Rect { 0, iconY + 16 + 2, width, own ? thin / 2 : thin });
    separator->setTag(SeparatorTag);
    separator->setBackgroundColor(qk::Color::lightGray());
    content.addSubview(separator);

    auto button = std::make_shared<qk::Button>(qk::Rect { width - 60, below - kTextTop + 8, 60, 23 });
    button->setTag(row);
    button->setBackgroundColor(qk::Color::clear());
    std::string action = own ? "DeteleSelfDesignSMS" : favourite ? "CancleFavorite" : "FavoriteSMS";
    button->setName(action + ":" + std::to_string(row));
    button->addTarget(
        qk::ControlEvent::TouchUpInside, qk::Owner(weak_from_this()), [this, action](qk::Control& sender) {
            int tag = sender.tag();
            if (action == "DeteleSelfDesignSMS")
                DeteleSelfDesignSMS(tag);
            else if (action == "CancleFavorite")
                CancleFavorite(tag);
            else
                FavoriteSMS(tag);
        });
    content.addSubview(button);
    return cell;
}

void SMSBlessingViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath path)
{
    table.deselectRowAtIndexPath(path, qk::Animated::No);
    if (table.tag() == kTabsTag) {
        showMode(unsigned(path.row));
        return;
    }
    sendText(path.row);
}

void SMSBlessingViewController::FavoriteSMS(int row)
{
    SMSBlessingStore::FavoriteSMS(textAt(row));
    reloadLists();
    qk::NSLog(std::to_string(m_smsMode));
}

void SMSBlessingViewController::CancleFavorite(int row)
{
    SMSBlessingStore::CancleFavorite(textAt(row));
    reloadLists();
    qk::NSLog(std::to_string(m_smsMode));
}

void SMSBlessingViewController::DeteleSelfDesignSMS(int row)
{
    SMSBlessingStore::DeteleSelfDesignSMS(textAt(row));
    reloadLists();
    qk::NSLog(std::to_string(m_smsMode));
}

void SMSBlessingViewController::sendText(int row)
{
    qk::Text text = greetingAt(row);
    if (m_smsCategory != 1 && !m_birthdayYN) {
        if (!qk::MessageComposeController::canSendText()) {
            MessageSending::showNoMessagesAlert();
            return;
        }
        mfpicker = std::make_shared<qk::MessageComposeController>();
        mfpicker->setDelegate(this);
        mfpicker->setBody(text);
        mfpicker->setRecipients(m_recipientPeople);
        presentViewController(mfpicker, qk::Animated::Yes);
        return;
    }
    auto recipients = std::make_shared<AddressBookViewController>();
    recipients->setSmsBodyString(text);
    presentViewController(recipients, qk::Animated::Yes);
}

void SMSBlessingViewController::didFinishWithResult(qk::MessageComposeController&, qk::MessageComposeResult result)
{
    MessageSending::logComposeResult(result);
    dismissViewController(qk::Animated::Yes);
}

void SMSBlessingViewController::backEditView()
{
    dismissViewController(qk::Animated::Yes);
}

void SMSBlessingViewController::NextAddSMSView()
{
    presentViewController(std::make_shared<AddSMSViewController>(), qk::Animated::Yes);
}

void SMSBlessingViewController::contactsView()
{
    picker = std::make_shared<qk::PeoplePickerController>();
    picker->setDelegate(this);
    auto shown = picker->view();
    auto& root = *view();
    shown->setFrame(root.bounds());
    root.addSubview(shown);
    qk::performWithoutAnimation(
        [&] { shown->setTransform(qk::AffineTransform::translation(0, root.bounds().height())); });
    qk::animate(0.5, [shown] { shown->setTransform({}); });
}

void SMSBlessingViewController::peoplePickerDidCancel(qk::PeoplePickerController& sheet)
{
    sheet.view()->setHidden(true);
}

void SMSBlessingViewController::addressBookView()
{
    auto* navigation = navigationController();
    if (!navigation)
        return;
    navigation->pushViewController(std::make_shared<AddressBookViewController>(), qk::Animated::Yes);
}
