/*
 * Shows thirteen reminder choices and a switch for the default, and keeps one chosen row in
 * m_reminderIndex. The setting file is a list of strings with the switch as "1" or "0" first and
 * the row second; viewDidLoad reads it into settingAry and buttonPressedDone writes it back. Taps
 * and the switch change memory only, so Cancel leaves the file alone. Done also gives the row to
 * the editor, and both ways out end in buttonPressedBack.
 */
#include "memo/QKDiarySetRemindViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalFiles.h"
#include "memo/MemoPickerFrame.h"
#include "memo/QKDiaryEditViewRurEdur.h"
#include "pages/arguments/QKDiarySetRemindViewControllerArguments.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace {

// The position in this list is the reminder index that goes to the editor and into the setting
// file. Reordering the keys would change what saved numbers mean.
constexpr const char* kRowKeys[] = { "QKDIARY_DNOT_DO", "QKDIARY_AT_TIME", "QKDIARY_BEFORE_1", "QKDIARY_BEFORE_3",
    "QKDIARY_BEFORE_5", "QKDIARY_BEFORE_10", "QKDIARY_BEFORE_20", "QKDIARY_BEFORE_30", "QKDIARY_BEFORE_1HOUR",
    "QKDIARY_BEFORE_2HOUR", "QKDIARY_BEFORE_1DAY", "QKDIARY_BEFORE_2DAY", "QKDIARY_BEFORE_3DAY" };
// Ties the list to the 0 to 12 clamp in viewDidLoad; a new key means changing both.
static_assert(std::size(kRowKeys) == 13);

std::string settingPath()
{
    return QKGlobal::GetDemainDocFilePath(QKDiarySetRemindViewController::kSettingFile);
}

} // namespace

QKDiarySetRemindViewController::~QKDiarySetRemindViewController()
{
    // Null if the view was never loaded. This also covers a controller that goes away without the
    // closing callback having run.
    if (tView) {
        tView->setDataSource(nullptr);
        tView->setDelegate(nullptr);
    }
}

std::shared_ptr<QKDiarySetRemindViewController> QKDiarySetRemindViewController::make(
    qk::ViewController& opener, const QKDiarySetRemindViewControllerArguments& arguments)
{
    auto picker = std::make_shared<QKDiarySetRemindViewController>();
    // With any other kind of opener the editor link stays empty, and Done then only writes the
    // setting file.
    if (auto* editor = dynamic_cast<QKDiaryEditViewRurEdur*>(&opener))
        picker->setDiaryEditController(std::static_pointer_cast<QKDiaryEditViewRurEdur>(editor->shared_from_this()));
    picker->setReminderIndex(arguments.reminderIndex);
    return picker;
}

std::vector<std::string> QKDiarySetRemindViewController::readSetting()
{
    std::vector<std::string> list;
    auto stored = qk::Plist::readStateFile(settingPath(), qk::Plist::Type::Array);
    for (const auto& item : stored.items())
        list.push_back(item.string());
    return list;
}

void QKDiarySetRemindViewController::loadView()
{
    auto chrome = MemoPickerFrame::build(
        "QKDiarySetRemindViewController", qk::Owner(weak_from_this()), [this] { buttonPressedBack(); },
        [this] { buttonPressedDone(); });
    m_hint = chrome.hint;
    setView(chrome.root);
}

void QKDiarySetRemindViewController::viewDidLoad()
{
    settingAry = readSetting();
    // With the default switched on, the stored row replaces the index that make passed in. The
    // clamp keeps it on a real choice: a stored "20" becomes 12.
    if (switchOn())
        m_reminderIndex = std::clamp(int(qk::Plist(settingAry[1]).integer()), 0, 12);
    dataAry.assign(std::begin(kRowKeys), std::end(kRowKeys));
    auto bounds = qk::Screen::main().bounds();
    tView = std::make_shared<qk::TableView>(qk::Rect { 0, 58, bounds.width(), bounds.height() - 58 });
    tView->setName("tView");
    tView->setBackgroundColor(qk::Color::clear());
    tView->setDataSource(this);
    tView->setDelegate(this);
    view()->addSubview(tView);
    m_hint->setText(QKGlobal::GetCaptionByKey("QKDIARY_TXTIME"));
    // The switch ends where the rows' check marks do, at the right of the row on every screen.
    defaultSwitch = std::make_shared<qk::Switch>(qk::Rect { bounds.width() - 70, 9, 50, 25 });
    defaultSwitch->setName("defaultSwitch");
    // The state is set before the target is added, so showing the stored value can't reach
    // switchPressedDefault.
    defaultSwitch->setOn(switchOn());
    defaultSwitch->addTarget(qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()),
        [this](qk::Control&) { switchPressedDefault(defaultSwitch->isOn()); });
    // The switch keeps its own height: in the middle of its row, not over the row's lower edge
    // (the last row's edge being the screen's on the 4-inch screen).
    qk::Rect frame = defaultSwitch->frame();
    defaultSwitch->setFrame({ frame.x(), (kRowHeight - frame.height()) / 2, frame.width(), frame.height() });
}

std::shared_ptr<qk::TableViewCell> QKDiarySetRemindViewController::cellForRowAtIndexPath(
    qk::TableView&, qk::IndexPath indexPath)
{
    auto cell = std::make_shared<qk::TableViewCell>();
    cell->setBackgroundColor(qk::Color::white().withAlpha(0.85));
    cell->textLabel()->setFont(qk::Font::boldSystemFont(16));
    if (indexPath.section == 0) {
        cell->setName("reminderRow");
        cell->textLabel()->setText(QKGlobal::GetCaptionByKey(dataAry[indexPath.row]));
        // Cells are built new each time, so a mark can't linger from another row and only the
        // chosen index gets one.
        if (indexPath.row == m_reminderIndex)
            cell->setAccessoryType(qk::TableViewCellAccessory::Checkmark);
        return cell;
    }
    cell->setName("defaultRow");
    cell->textLabel()->setText(QKGlobal::GetCaptionByKey("QKREMAINDER_MRSZ"));
    // The one switch is a member placed into whichever cell is built, so its state outlives the
    // cell.
    cell->contentView().addSubview(defaultSwitch);
    return cell;
}

void QKDiarySetRemindViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    if (indexPath.section != 0)
        return;
    // The old mark goes first and the new one is set after it, so tapping the row already chosen
    // leaves it checked. Either lookup can give null, in which case just the index changes and
    // cellForRowAtIndexPath draws the mark later.
    if (auto* previous = table.cellForRowAtIndexPath({ 0, m_reminderIndex }))
        previous->setAccessoryType(qk::TableViewCellAccessory::None);
    if (auto* chosen = table.cellForRowAtIndexPath(indexPath))
        chosen->setAccessoryType(qk::TableViewCellAccessory::Checkmark);
    m_reminderIndex = indexPath.row;
}

void QKDiarySetRemindViewController::switchPressedDefault(bool on)
{
    std::string value = on ? "1" : "0";
    // With no stored list this leaves a single entry, the case buttonPressedDone completes by
    // appending the row.
    if (settingAry.empty())
        settingAry.push_back(value);
    else
        settingAry[0] = value;
}

void QKDiarySetRemindViewController::buttonPressedDone()
{
    if (auto editor = m_editor.lock())
        editor->SetReminderData(m_reminderIndex);
    std::string row = std::to_string(m_reminderIndex);
    // The row is stored even with the switch off, and viewDidLoad then ignores it. Choosing row 4
    // with no stored list saves "0", "4"; turning the switch on first saves "1", "4". Entries
    // after the second are kept.
    if (settingAry.empty()) {
        settingAry = { "0", row };
    } else if (settingAry.size() == 1) {
        settingAry.push_back(row);
    } else {
        settingAry[1] = row;
    }
    auto list = qk::Plist::array();
    for (const auto& item : settingAry)
        list.append(qk::Plist(item));
    // The atomic write replaces the file as a whole, so an interrupted save doesn't leave half a
    // list.
    list.writeFile(settingPath(), qk::Plist::Atomically::Yes);
    buttonPressedBack();
}

void QKDiarySetRemindViewController::buttonPressedBack()
{
    if (auto editor = m_editor.lock()) {
        editor->HideKeyBoard();
        editor->setTapFlag(0);
    }
    // Captured by the callback so that the controller, and with it tView, lasts until the closing
    // has finished.
    auto self = std::static_pointer_cast<QKDiarySetRemindViewController>(shared_from_this());
    MemoPickerFrame::close(view(), [self] {
        self->tView->setDataSource(nullptr);
        self->tView->setDelegate(nullptr);
        self->tView->removeFromSuperview();
    });
}
