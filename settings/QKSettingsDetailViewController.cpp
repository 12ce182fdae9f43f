/*
 * Edits one setting at a time in a table whose rows, marks and tap behaviour all follow from
 * nType, the index into kKeys. SetInitDisplay loads the stored values into the page's fields,
 * tapRow and the two switch handlers change them, and cellForRowAtIndexPath draws from them after
 * each reload. buttonSavePressed then writes the whole set back, saves the file and refreshes the
 * screens behind. The kind has to be set before the view loads, because the title is chosen at
 * that point. Passcode entry and mail run in pages laid over this one and report back through
 * callbacks.
 */
#include "settings/QKSettingsDetailViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "pages/MainScreenRefresh.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SubsystemCalls.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/QKPasswordSetUpViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/device/SoundPlayer.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "settings/FeedbackMail.h"
#include "settings/QKSettingsViewController.h"
#include "settings/QKThemeViewController.h"
#include "settings/SettingsPageSkeleton.h"

#include <algorithm>

namespace {

constexpr const char* kCellIdentifier = "qksettingDentifier";
// Each cell carries both switches, and these tags are how a cell that is drawn again finds them,
// so the two values must differ.
constexpr int kPasscodeSwitchTag = 10001;
constexpr int kBadgeSwitchTag = 188;
// Used both as the reported footer height and as the height of the footer view, which have to
// agree.
constexpr double kHintHeight = 80;

// A row's position here is the number stored in the region arrays, so moving or inserting an entry
// changes the meaning of settings already saved. Rows 0 to 11 are the ones kind 3 shares, 12 is
// QKWorldFestval and 13 is the none row.
const std::vector<std::string> kRegionRows { "QKSettings_RLJRXS_CN", "QKSETTINGS_RLJRXS_FJ", "QKSETTINGS_RLJRXS_YSLJ",
    "QKSettings_RLJRXS_HK", "QKSettings_RLJRXS_TW", "QKSettings_RLJRXS_XP", "QKSettings_RLJRXS_US",
    "QKSETTINGS_RLJRXS_ENG", "QKSETTINGS_RLJRXS_ADLY", "QKSETTINGS_RLJRXS_JND", "QKSETTINGS_RLJRXS_AM",
    "QKSETTINGS_RLJRXS_MLXY", "QKWorldFestval", "QKDIARY_NONE" };

// Compares each item by its integer value. An empty array gives false, and so does a search for -1
// in an array of row numbers.
bool contains(const qk::Plist& array, int value)
{
    for (const auto& item : array.items())
        if (item.integer() == value)
            return true;
    return false;
}

void removeValue(qk::Plist& array, int value)
{
    // Going from the back keeps the indexes still to be visited valid after a removal, and
    // duplicates of the value go too. Because the test comes before the decrement, three items are
    // visited as 2, 1, 0 and an empty array ends at once without wrapping the unsigned index.
    for (std::size_t i = array.size(); i-- > 0;)
        if (array.at(i).integer() == value)
            array.removeAt(i);
}

// The dictionary's own array under `key` (not a copy: edits show in the dictionary at once), put
// there first when it is missing.
qk::Plist sharedArray(const std::string& key)
{
    qk::Plist settings = QKGlobal::GetGlobalDictQKSettings();
    // The lock spans both the lookup and the insertion below, so another holder of it cannot add
    // the same key in between.
    auto lock = QKGlobal::LockGlobalDictQKSettings();
    qk::Plist array = settings.get(key);
    // A value of another type under the key is replaced by an empty array as well. If there is no
    // dictionary to put it in, the caller still gets an array it can edit, and Save hands it over
    // later.
    if (array.type() != qk::Plist::Type::Array) {
        array = qk::Plist::array();
        if (settings)
            settings.set(key, array);
    }
    return array;
}

} // namespace

// The position is the kind. The switch statements in cellForRowAtIndexPath and tapRow use these
// positions as plain numbers, for example 2 and 17 for the two region lists and 16 for
// QKSETTINGS_PWDGL, so the order must stay in step with them.
const std::array<std::string_view, 20> QKSettingsDetailViewController::kKeys { "QKSettings_ZT", "QKSETTINGS_ZTSIZE",
    "QKSettings_RLJRXS", "QKSETTINGS_RLJRYX", "QKSettings_RLJRXSYX", "QKDIARY_RLSHBS", "QKSETTINGS_WIFIBACKUP",
    "QKSETTINGS_WLBWXS", "QKSETTINGS_TBHZRQXS", "QKSETTINGS_LSSZ", "QKSETTINGS_SENDEMAIL", "QKSETTINGS_JPTJ",
    "QKSETTINGS_WJJGL", "QKSettings_JMFG", "QKSETTINGS_ZSR", "QKSETTINGS_HQTP", "QKSETTINGS_PWDGL",
    "QKSettings_RLJRXSTQ", "QKSETTINGS_COLOR", "QKSETTINGS_WEATHERLS" };

// For a setting with one choice the position of a row is also the value stored, so the order of
// each list is part of the saved format. The same list supplies the row count and the captions,
// which keeps the two from disagreeing.
std::vector<std::string> QKSettingsDetailViewController::optionRows(std::string_view key)
{
    if (key == "QKSettings_ZT")
        return { "QKSettings_ZT_JT", "QKSettings_ZT_FT" };
    if (key == "QKSETTINGS_ZTSIZE")
        return { "QKSETTINGS_ZTSIZESMALL", "QKSETTINGS_ZTSIZEBIG" };
    if (key == "QKSettings_RLJRXS" || key == "QKSettings_RLJRXSTQ")
        return kRegionRows;
    if (key == "QKSETTINGS_RLJRYX") {
        // Only the first twelve regions are taken, so the none row lands at 12 instead of 13. Rows
        // 0 to 11 keep the numbers they have in kRegionRows, which is what lets tapRow and
        // buttonSavePressed look a kind 3 row up directly in the kind 2 array.
        std::vector<std::string> rows(kRegionRows.begin(), kRegionRows.begin() + 12);
        rows.push_back("QKDIARY_NONE");
        return rows;
    }
    // This list has its own numbering: the HK row is 1 here but 3 in kRegionRows. Its values must
    // not be compared with the region arrays. The none row is 10.
    if (key == "QKSettings_RLJRXSYX")
        return { "QKSettings_RLJQXS_CN", "QKSettings_RLJQXS_HK", "QKSettings_RLJQXS_TW", "QKSettings_RLJQXS_XP",
            "QKSettings_RLJQXS_US", "QKSETTINGS_RLJQXS_ENG", "QKSETTINGS_RLJQXS_ADLY", "QKSETTINGS_RLJQXS_JND",
            "QKSETTINGS_RLJQXS_AM", "QKSETTINGS_RLJQXS_MLXY", "QKDIARY_NONE" };
    if (key == "QKDIARY_RLSHBS")
        return { "QKDIARY_RLSHBS_ZY", "QKDIARY_RLSHBS_QB" };
    if (key == "QKSETTINGS_WIFIBACKUP")
        return { "QKSETTINGS_BACKUP", "QKSETTINGS_RESTORE" };
    if (key == "QKSETTINGS_WLBWXS")
        return { "" }; // one row: the decoded festival-notice value
    if (key == "QKSETTINGS_TBHZRQXS")
        return { "QKSETTINGS_TBHZRQ", "QKSETTINGS_TBHZRQYL", "QKSETTINGS_TBHZRQNL" };
    if (key == "QKSETTINGS_LSSZ")
        return { "QKSETTINGS_LSSZ_A", "QKSETTINGS_LSSZ_B", "QKSETTINGS_LSSZ_C", "QKSETTINGS_LSSZ_D",
            "QKSETTINGS_LSSZ_E", "QKSETTINGS_LSSZ_F", "QKSETTINGS_LSSZ_G", "QKSETTINGS_LSSZ_H" };
    if (key == "QKSETTINGS_SENDEMAIL")
        return { "QKSETTINGS_SENDEMAILTOME" };
    if (key == "QKSETTINGS_JPTJ")
        return { "QKSETTINGS_JPTJDETAIL" };
    if (key == "QKSETTINGS_WJJGL")
        return { "QKSETTINGS_LSSZ_A", "QKSETTINGS_LSSZ_B", "QKSETTINGS_LSSZ_C", "QKSETTINGS_LSSZ_D" };
    if (key == "QKSettings_JMFG")
        return { "QKSettings_XTTJ", "QKSettings_LZXC", "QKSettings_BGX", "QKSETTINGS_JMYY", "QKSETTINGS_COLOR" };
    if (key == "QKSETTINGS_ZSR")
        return { "QKSETTINGS_ZSRzr", "QKSETTINGS_ZSRzy" };
    if (key == "QKSETTINGS_HQTP")
        return { "QKSETTINGS_ZDHQ", "QKSETTINGS_BHQ" };
    if (key == "QKSETTINGS_PWDGL")
        return { "QKSETTINGS_PWDBH", "QKSETTINGS_PWDXG", "QKSETTINGS_PWDQH" };
    if (key == "QKSETTINGS_COLOR")
        return { "COLOR_BLACK", "COLOR_WHITE" };
    if (key == "QKSETTINGS_WEATHERLS")
        return { "WEATHER_W", "WEATHER_M", "WEATHER_YY", "WEATHER_TW", "WEATHER_LBXX", "WEATHER_TSW" };
    if (key == "QKSETTINGS_MRBWSZ")
        return { "QKSETTINGS_MRBWSZLS", "QKSETTINGS_MRBWSZWL" };
    return {};
}

// The first digit picks the day caption and the second the time caption. "12" gives days[1] and
// times[2], that is QKSETTINGS_WLEN and QKSETTINGS_ZXST with a space between them.
std::string QKSettingsDetailViewController::GetWLBWXSSetting(const std::string& value)
{
    if (value.size() != 2)
        return {};
    static constexpr std::array<const char*, 3> days { "QKSETTINGS_WLYN", "QKSETTINGS_WLEN", "QKSETTINGS_WLSN" };
    static constexpr std::array<const char*, 4> times { "QKSETTINGS_ZXYT", "QKSETTINGS_ZXET", "QKSETTINGS_ZXST",
        "QKGJ_ALL" };
    // A character that is not a digit comes out below 0 or above 9, so the range tests that follow
    // reject it without a separate check. "30" is rejected for its day and "14" for its time.
    int day = value[0] - '0', time = value[1] - '0';
    // The day is tested before it is used as an index because the full range test comes only on
    // the next line.
    std::string text = day >= 0 && day < 3 ? QKGlobal::GetCaptionByKey(days[day]) : "";
    if (day < 0 || day >= 3 || time < 0 || time >= 4)
        return {}; // "1", "0" and other values the rest of the system writes
    return text + " " + QKGlobal::GetCaptionByKey(times[time]);
}

// The table is shared and may outlive the page, while the data source and delegate it was given
// are this page. Clearing them stops a later table call from reaching a destroyed object. tView is
// null if the view was never loaded.
QKSettingsDetailViewController::~QKSettingsDetailViewController()
{
    if (tView) {
        tView->setDataSource(nullptr);
        tView->setDelegate(nullptr);
    }
}

void QKSettingsDetailViewController::setQksettringViewController(std::weak_ptr<QKSettingsViewController> list)
{
    m_list = std::move(list);
}

// Builds the views only; their sizes and contents come in viewDidLoad. The frame has to be built
// first, since the page's image and label fields are taken from it. The page must already be held
// by a shared_ptr, or weak_from_this gives an empty owner.
void QKSettingsDetailViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKSettingsDetailView" }, qk::Owner(weak_from_this()));
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    navigationItem1 = m_frame.titleLabel;
    navigationItem1->setName("navigationItem1");
    imageViewbeijing = addHiddenBackdrop(m_frame);

    auto body = addSettingsList(m_frame, this, this);
    scrollViewBottom = body.scrollView;
    tView = body.table;
    m_frame.addBackBarButton("barButtonItemCancel", QKGlobal::GetCaptionByKey("QKApp_Cancel"), { 5, 22, 50, 30 },
        [this] { buttonCancelPressed(); });
    // Mirrors the five-point margin of the Cancel button. With a width of 320 the OK button runs
    // from 265 to 315.
    double w = m_frame.view->bounds().width();
    m_frame.addBarButton("barButtonItemOK", QKGlobal::GetCaptionByKey("QKApp_OK"), { w - 55, 22, 50, 30 },
        [this] { buttonSavePressed(); });
    setView(m_frame.view);
}

// The order matters: the fields must be filled by SetInitDisplay before the table reloads, because
// the cells take their marks from them.
void QKSettingsDetailViewController::viewDidLoad()
{
    // -1 means there is no earlier kind to go back to, so the OK button saves and closes.
    oldNType = -1;
    layOut();
    scrollViewBottom->setBackgroundColor(qk::Color::clear());
    tView->setBackgroundColor(qk::Color::clear());
    imageView->setImage(QKGlobal::setBackGroundImageView());
    arrayKeys.assign(kKeys.begin(), kKeys.end());
    SetInitDisplay();
    // Swiping back takes the same path as OK, so leaving that way keeps the choices. The Cancel
    // button is the one that closes without saving.
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { buttonSavePressed(); });
    tView->reloadData();
}

// Uses fixed page sizes except where isIPhone6 or isIPhone6Plus holds, which keep the real screen
// size. The others get a width of 320 and a height of 568 or 480.
void QKSettingsDetailViewController::layOut()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double w = screen.width(), h = screen.height();
    bool wide = QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus();
    if (!wide)
        w = 320;
    if (QKGlobal::isIPhone5())
        h = 568;
    else if (!wide)
        h = 480;
    view()->setFrame({ 0, 0, w, h });
    imageView->setFrame({ 0, 0, w, h });
    imagesxTop->setFrame({ 0, 0, w, 58 });
    imagesxMiddle->setFrame({ 0, 58, w, h - 28 });
    imageViewbeijing->setHidden(true);
    // The rows start under the bar and end with the page, so the last rows can be scrolled to.
    double top = QKGlobal::isIPhone5() || wide ? 66 : 60;
    // The list gets what is left below the bar: a 568-point page with top at 66 leaves 502 points.
    // The table fills the scroll view exactly, so its last row can reach the bottom edge of the
    // page.
    scrollViewBottom->setFrame({ 0, top, w, h - top });
    tView->setFrame({ 0, 0, w, h - top });
    // The 60 points left free on both sides keep the title clear of the buttons, which end at 55
    // and start at w - 55.
    navigationItem1->setFrame({ 60, 22, w - 120, 30 });
}

// Loads every setting that Save writes, not just the one on show. A setting added to
// buttonSavePressed but not here would be overwritten with the field's default each time some
// other setting is saved.
void QKSettingsDetailViewController::SetInitDisplay()
{
    // A kind out of range falls back to the first one. This must come before kKeys is indexed.
    if (nType < 0 || nType >= int(kKeys.size()))
        nType = 0;
    std::string title = QKGlobal::GetCaptionByKey(std::string(kKeys[nType]));
    // The test is on the caption, not the key, so it depends on the wording in the current script.
    // A caption containing WIFI is cut to its first five characters.
    if (title.find("WIFI") != std::string::npos)
        title = qk::utf8::substring(title, 0, 5);
    if (navigationItem1)
        navigationItem1->setText(title);
    auto number = [](const char* key) { return int(QKGlobal::GetQKSettingsValue(key).integer()); };
    nJTSelectedRowIndex = number("QKSettings_ZT");
    nLSSelectedRowIndex = number("QKSETTINGS_LSSZ");
    nZSRSelectedRowIndex = number("QKSETTINGS_ZSR");
    nHQTPSelectedRowIndex = number("QKSETTINGS_HQTP");
    nJTSizeIndex = number("QKSETTINGS_ZTSIZE");
    nRLJRYXSelectedRow = number("QKSETTINGS_RLJRYX");
    nRLJRXSYXSelectedRow = number("QKSettings_RLJRXSYX");
    // The colour is stored under this key, not under the kind's own key QKSETTINGS_COLOR. Loading
    // and saving must both use it.
    numZTColor = number("QKSettings_ZTColor");
    numWeather = number("QKSETTINGS_WEATHERLS");
    // No method of this page changes this value, strBWXS, arraywenjianjia or arrayjiemianfengge.
    // They are loaded so that Save puts back what was there.
    nMRBWSZ = number("QKSETTINGS_MRBWSZ");
    nTBHZSZ = number("QKSETTINGS_TBHZRQXS");
    strBWXS = QKGlobal::GetQKSettingsValue("QKSETTINGS_WLBWXS").string();
    arrayRLJRXSSelectedRowIndexs = sharedArray("QKSettings_RLJRXS");
    arrayRLJRXSSelectedRowIndexsTX = sharedArray("QKSettings_RLJRXSTQ");
    arrayRLSHBS = sharedArray("QKDIARY_RLSHBS");
    arrayPasswordManager = sharedArray("QKSETTINGS_PWDGL");
    arraywenjianjia = sharedArray("QKSETTINGS_WJJGL");
    arrayjiemianfengge = sharedArray("QKSettings_JMFG");
}

// A kind out of range gives an empty table. cellForRowAtIndexPath relies on this, as it indexes
// kKeys without testing the kind again.
int QKSettingsDetailViewController::numberOfRowsInSection(qk::TableView&, int section)
{
    if (section != 0 || nType < 0 || nType >= int(kKeys.size()))
        return 0;
    return int(optionRows(kKeys[nType]).size());
}

std::shared_ptr<qk::TableViewCell> QKSettingsDetailViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    std::shared_ptr<qk::TableViewCell> cell;
    // Refills the cell already shown at this place, if there is one, so its switches stay the same
    // objects across a reload. shared_from_this joins the existing ownership instead of starting a
    // second one.
    if (auto* shown = table.cellForRowAtIndexPath(indexPath))
        cell = std::static_pointer_cast<qk::TableViewCell>(shown->shared_from_this());
    if (!cell) {
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kCellIdentifier);
        // Right-aligned with the check marks, clear of the cell edge on every screen width.
        double x = qk::Screen::main().bounds().width() - 66;
        // The handler captures the member pointer by value because it outlives this call, while
        // the helper itself can use references to locals. Both switches start hidden, and the
        // kinds that need one show it below.
        auto add = [&](int tag, const qk::Rect& frame, void (QKSettingsDetailViewController::*action)(qk::Switch&)) {
            auto toggle = std::make_shared<qk::Switch>(frame);
            toggle->setTag(tag);
            toggle->setHidden(true);
            toggle->addTarget(qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()),
                [this, action](qk::Control& control) { (this->*action)(static_cast<qk::Switch&>(control)); });
            cell->addSubview(toggle);
        };
        add(kPasscodeSwitchTag, { x, 10, 50, 20 }, &QKSettingsDetailViewController::SwitchValueChanged);
        add(kBadgeSwitchTag, { x, 8, 50, 25 }, &QKSettingsDetailViewController::SwitchStateChanged);
    }
    std::vector<std::string> rows = optionRows(kKeys[nType]);
    int row = indexPath.row;
    // A row outside the list gets its cell back without new text or marks.
    if (row < 0 || row >= int(rows.size()))
        return cell;
    cell->setName("option." + std::to_string(row));
    // Kind 7 shows the decoded value itself; the other kinds show the caption of the row.
    cell->textLabel()->setText(nType == 7 ? GetWLBWXSSetting(strBWXS) : QKGlobal::GetCaptionByKey(rows[row]));
    cell->textLabel()->setTextColor(qk::Color::black());
    auto* passcode = static_cast<qk::Switch*>(cell->viewWithTag(kPasscodeSwitchTag));
    auto* badge = static_cast<qk::Switch*>(cell->viewWithTag(kBadgeSwitchTag));
    // A refilled cell still has the state of its last drawing, so both switches and the accessory
    // are reset before the cases below turn on what this row needs.
    passcode->setHidden(true);
    badge->setHidden(true);
    cell->setAccessoryView(nullptr);
    auto mark = [&](bool on) {
        cell->setAccessoryType(on ? qk::TableViewCellAccessory::Checkmark : qk::TableViewCellAccessory::None);
    };
    // The none row is the last one of its list: 13 for the two region lists, 12 for kind 3 and 10
    // for kind 4. These numbers must match optionRows and the ones passed in tapRow.
    bool none = (nType == 2 || nType == 17) ? row == 13 : nType == 3 ? row == 12 : nType == 4 ? row == 10 : false;
    switch (nType) {
    case 0:
        mark(row == nJTSelectedRowIndex);
        break;
    case 1:
        mark(row == nJTSizeIndex);
        break;
    case 3:
        // The none row follows its own flag because the value stored for it is -1, which equals no
        // row number. When the page is opened again with -1 stored, no row is marked.
        mark(none ? m_noneMarked : row == nRLJRYXSelectedRow);
        break;
    case 4:
        mark(none ? m_noneMarked : row == nRLJRXSYXSelectedRow);
        break;
    case 9:
        mark(row == nLSSelectedRowIndex);
        break;
    case 14:
        mark(row == nZSRSelectedRowIndex);
        break;
    case 15:
        mark(row == nHQTPSelectedRowIndex);
        break;
    case 18:
        mark(row == numZTColor);
        break;
    case 19:
        mark(row == numWeather);
        break;
    case 2:
        mark(none ? m_noneMarked : contains(arrayRLJRXSSelectedRowIndexs, row));
        break;
    case 17:
        mark(none ? m_noneMarked : contains(arrayRLJRXSSelectedRowIndexsTX, row));
        break;
    case 5:
        mark(contains(arrayRLSHBS, row));
        break;
    case 8:
        // One number holds both the switch and the choice: 0 is off, 1 or 2 is on with that row
        // marked. With 2 stored the switch shows on and row 2 has the check mark.
        if (row == 0) {
            mark(false);
            badge->setHidden(false);
            badge->setOn(nTBHZSZ > 0);
        } else {
            mark(row == nTBHZSZ);
        }
        break;
    case 16:
        if (row == 0) {
            mark(false);
            passcode->setHidden(false);
            // Slot 0 of the array is the on flag and slot 1 the password. An array that is still
            // empty reads as off.
            passcode->setOn(arrayPasswordManager.size() > 0 && arrayPasswordManager.at(0).integer() == 1);
        } else {
            cell->setAccessoryType(qk::TableViewCellAccessory::DisclosureIndicator);
        }
        break;
    case 12:
        mark(false);
        break;
    default:
        cell->setAccessoryType(qk::TableViewCellAccessory::DisclosureIndicator);
        break;
    }
    return cell;
}

// Must give a height for exactly the kind that viewForFooterInSection builds a view for.
double QKSettingsDetailViewController::heightForFooterInSection(qk::TableView&, int)
{
    return nType == 3 ? kHintHeight : 0;
}

std::shared_ptr<qk::View> QKSettingsDetailViewController::viewForFooterInSection(qk::TableView& table, int)
{
    if (nType != 3)
        return nullptr;
    // The hint under the first-region rows.
    auto footer = std::make_shared<qk::View>(qk::Rect { 0, 0, table.bounds().width(), kHintHeight });
    auto hint = std::make_shared<qk::Label>(qk::Rect { 10, 4, table.bounds().width() - 20, kHintHeight - 8 });
    hint->setName("textViewHint");
    // Zero lifts the line limit, so a long hint can wrap inside its 72-point label.
    hint->setNumberOfLines(0);
    hint->setLineBreakMode(qk::LineBreak::CharWrap);
    hint->setFont(qk::Font::systemFont(14));
    hint->setTextColor(qk::Color::darkGray());
    hint->setBackgroundColor(qk::Color::clear());
    hint->setText(QKGlobal::GetCaptionByKey("QKSETTINGS_RLJRYXSM"));
    footer->addSubview(hint);
    return footer;
}

// tapRow changes the state first and the reload then redraws the marks from it. The table is
// reloaded even when the tap was refused.
void QKSettingsDetailViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    bool deselect = tapRow(indexPath.row);
    table.reloadData();
    if (deselect)
        table.deselectRowAtIndexPath(indexPath, qk::Animated::Yes);
}

// Changes only fields and arrays; writing the file waits for Save. Kind 16 is different, since its
// rows open the passcode pad or a mail.
bool QKSettingsDetailViewController::tapRow(int row)
{
    // Such a setting cannot be cleared: tapping the chosen row again leaves it chosen.
    auto oneChoice = [&](int& field) {
        if (row != field)
            field = row;
    };
    // Kinds 3 and 4: none, the chosen row again (no choice, nothing marked), or a new choice.
    auto firstChoice = [&](int& field, int noneRow) {
        // The none row is tested first so that its own number is never stored; a tap on 12 in kind
        // 3 stores -1. Otherwise, with 3 chosen, a tap on 3 also gives -1 but marks nothing, and a
        // tap on 5 gives 5.
        if (row == noneRow) {
            field = -1;
            m_noneMarked = true;
        } else if (row == field) {
            field = -1;
            m_noneMarked = false;
        } else {
            field = row;
            m_noneMarked = false;
        }
    };
    auto several = [&](qk::Plist& array, std::optional<int> noneRow) {
        if (noneRow && row == *noneRow) {
            // The array is emptied in place, not replaced by a new one, because it is the settings
            // dictionary's own and a new array would cut the field off from it.
            while (array.size() > 0)
                array.removeAt(array.size() - 1);
            m_noneMarked = true;
        } else if (contains(array, row)) {
            removeValue(array, row);
        } else {
            // Rows are added in the order they are tapped, not sorted. Tapping 3 and then 0 in an
            // empty list gives 3, 0, and buttonSavePressed may later use the first item as its
            // fallback.
            array.append(qk::Plist(row));
            m_noneMarked = false;
        }
    };
    switch (nType) {
    case 0:
        oneChoice(nJTSelectedRowIndex);
        break;
    case 1:
        oneChoice(nJTSizeIndex);
        break;
    case 14:
        oneChoice(nZSRSelectedRowIndex);
        break;
    case 15:
        oneChoice(nHQTPSelectedRowIndex);
        break;
    case 18:
        oneChoice(numZTColor);
        break;
    case 19:
        oneChoice(numWeather);
        break;
    case 9:
        // Tapping the sound already chosen does not play it again.
        if (row != nLSSelectedRowIndex) {
            nLSSelectedRowIndex = row;
            playPreview(row);
        }
        break;
    case 8:
        // Row 0 belongs to its switch, and the other rows count only while that switch is on, so a
        // tap cannot turn the setting on.
        if (row > 0 && nTBHZSZ >= 1)
            nTBHZSZ = row;
        break;
    case 2:
        several(arrayRLJRXSSelectedRowIndexs, 13);
        break;
    case 17:
        several(arrayRLJRXSSelectedRowIndexsTX, 13);
        break;
    case 5:
        several(arrayRLSHBS, std::nullopt);
        break;
    case 3:
        // A first region has to be one of the regions chosen in kind 2. With 0 and 3 chosen there,
        // tapping 5 shows the hint and changes nothing. The none row and the current row pass the
        // test, since both only clear the choice.
        if (row != 12 && row != nRLJRYXSelectedRow && !contains(arrayRLJRXSSelectedRowIndexs, row)) {
            auto alert = std::make_shared<qk::AlertView>(QKGlobal::GetCaptionByKey("QKAPP_HINT"),
                QKGlobal::GetCaptionByKey("QKAPP_SETHINT"), nullptr, QKGlobal::GetCaptionByKey("QKApp_OK"));
            alert->show();
            return false;
        }
        firstChoice(nRLJRYXSelectedRow, 12);
        break;
    case 4:
        firstChoice(nRLJRXSYXSelectedRow, 10);
        break;
    case 16:
        // Changing the password needs the old one, so without a stored password this row does
        // nothing. Row 0 has no case here because its switch handles it.
        if (row == 1 && !storedPassword().empty())
            openPad(2, storedPassword());
        else if (row == 2 && arrayPasswordManager.size() >= 2)
            sendPasswordMail();
        break;
    default:
        break; // kinds no screen opens
    }
    return true;
}

// Stops the sound before so that two previews do not overlap. Row 7 has a file with its own name
// and type, while the others are named by their number, as 3.aiff for row 3. If the file cannot be
// found or opened the page stays silent and the choice still stands.
void QKSettingsDetailViewController::playPreview(int row)
{
    stopPreview();
    std::string path = row == 7 ? QKGlobal::GetResourcesFilePath("Ascending", "acf")
                                : QKGlobal::GetResourcesFilePath(std::to_string(row), "aiff");
    if (path.empty())
        return;
    auto opened = qk::SoundPlayer::openFile(path);
    if (!opened) {
        qk::NSLog("sound preview: " + opened.error().message);
        return;
    }
    // Held in a field because a local player would be destroyed on return, before the sound has
    // been heard.
    player = *opened;
    if (player->prepareToPlay())
        player->play();
}

// Does nothing without a player, which matters because a save calls it once itself and once more
// through CloseView.
void QKSettingsDetailViewController::stopPreview()
{
    if (player)
        player->stop();
    player.reset();
}

// Gives an empty string while the array has no slot 1, so callers need only one test for "no
// password".
std::string QKSettingsDetailViewController::storedPassword() const
{
    return arrayPasswordManager.size() >= 2 ? arrayPasswordManager.at(1).string() : std::string();
}

void QKSettingsDetailViewController::SwitchStateChanged(qk::Switch& toggle)
{
    // Turning the switch on selects row 1, whatever was chosen before: going from 2 to off and on
    // again ends at 1.
    nTBHZSZ = toggle.isOn() ? 1 : 0;
    tView->reloadData();
}

void QKSettingsDetailViewController::SwitchValueChanged(qk::Switch& toggle)
{
    // Remembered so that ChangeSwitchOn can set this same switch when the pad reports back.
    glSwitchBtn = &toggle;
    // Without a password the flag is left as it is and the pad is opened instead. SetNowPassword
    // then stores the flag together with the new password.
    if (toggle.isOn() && storedPassword().empty()) {
        openPad(0, "");
        return;
    }
    // replaceAt needs an existing slot, so the first use appends. The flag is stored as text, like
    // the password beside it.
    if (arrayPasswordManager.size() == 0)
        arrayPasswordManager.append(qk::Plist(toggle.isOn() ? "1" : "0"));
    else
        arrayPasswordManager.replaceAt(0, qk::Plist(toggle.isOn() ? "1" : "0"));
    QKGlobal::SetQKSettingsValue("QKSETTINGS_PWDGL", arrayPasswordManager);
}

// The pad is kept in m_pad because slideIn is given only its view. It comes in from one page width
// to the right. If the registry makes no page, nothing is shown.
void QKSettingsDetailViewController::openPad(int mode, const std::string& oldPassword)
{
    QKPasswordSetUpViewControllerArguments arguments;
    arguments.nPageType = mode;
    arguments.strOldPwd = oldPassword;
    m_pad = PageRegistry::make("QKPasswordSetUpViewController", *this, arguments);
    if (!m_pad)
        return;
    Presentations::slideIn(*view(), m_pad->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void QKSettingsDetailViewController::SetNowPassword(const std::string& password)
{
    strPwd = password;
    // Both slots must exist before they are replaced: an empty array first becomes two empty
    // strings, then "1" and the password. Setting a password therefore turns the passcode on too.
    while (arrayPasswordManager.size() < 2)
        arrayPasswordManager.append(qk::Plist(""));
    arrayPasswordManager.replaceAt(0, qk::Plist("1"));
    arrayPasswordManager.replaceAt(1, qk::Plist(password));
    tView->reloadData();
}

void QKSettingsDetailViewController::ChangeSwitchOn(bool on)
{
    // The remembered pointer may belong to a cell that is gone, so it is only compared with the
    // switch now in the table and used when the two are the same.
    if (glSwitchBtn && tView && tView->viewWithTag(kPasscodeSwitchTag) == glSwitchBtn)
        glSwitchBtn->setOn(on);
    // Takes the array from the dictionary again in case another one is stored there by now. The
    // reload then sets the switch from slot 0, so the array decides what is finally shown.
    arrayPasswordManager = sharedArray("QKSETTINGS_PWDGL");
    tView->reloadData();
}

void QKSettingsDetailViewController::sendPasswordMail()
{
    FeedbackMail::AppFacts facts = FeedbackMail::currentFacts();
    // Where no mail can be sent the fallback link is opened instead, and no composer is made.
    if (!qk::MailComposeController::canSendMail()) {
        qk::Outbox::openURL(FeedbackMail::fallbackLink(facts));
        return;
    }
    std::string password = storedPassword();
    if (password.empty())
        return;
    picker = std::make_shared<qk::MailComposeController>();
    picker->setMailComposeDelegate(weakAs<qk::MailComposeDelegate>());
    picker->setTitle(facts.displayName);
    picker->setSubject(facts.displayName);
    picker->setMessageBody(facts.displayName + "\r\n" + "密码:" + qk::userText(password) + "\r\n"
        + QKGlobal::GetCaptionByKey("QKSETTINGS_QTSBG"));
    // The starting offset is one page height downwards, so the composer rises from the bottom
    // edge.
    Presentations::slideIn(*view(), picker->view(), 0, view()->bounds().height(), QKGlobal::GetAnimationTime());
}

void QKSettingsDetailViewController::didFinishWithResult(
    qk::MailComposeController& composer, qk::MailComposeResult result)
{
    logMailResult(result);
    // This extra reference keeps the composer alive while it is still inside its own callback, as
    // resetting picker may drop the last other owner. The comparison leaves a newer composer
    // alone.
    auto shown = composer.shared_from_this();
    shown->view()->removeFromSuperview();
    if (picker == shown)
        picker.reset();
}

void QKSettingsDetailViewController::buttonSavePressed()
{
    // With a different earlier kind recorded, the button goes back to that kind and neither saves
    // nor closes.
    if (oldNType != -1 && oldNType != nType) {
        nType = oldNType;
        tView->reloadData();
        return;
    }
    stopPreview();
    // Has to be read before the new value is stored below, or the comparison further down would
    // find no change of script.
    int oldScript = int(QKGlobal::GetQKSettingsValue("QKSettings_ZT").integer());
    // The regions may have been edited since the first region was chosen. If 5 is no longer among
    // 3 and 0, the first item, 3, takes its place; with no regions left the value becomes -1.
    if (!contains(arrayRLJRXSSelectedRowIndexs, nRLJRYXSelectedRow))
        nRLJRYXSelectedRow
            = arrayRLJRXSSelectedRowIndexs.size() > 0 ? int(arrayRLJRXSSelectedRowIndexs.at(0).integer()) : -1;
    {
        // Writes every field, edited or not, which is right only because SetInitDisplay loaded the
        // same keys. Storing the arrays again also covers one that could not be put into the
        // dictionary when it was loaded.
        auto set = [](const char* key, qk::Plist value) { QKGlobal::SetQKSettingsValue(key, std::move(value)); };
        set("QKSettings_ZT", nJTSelectedRowIndex);
        set("QKSETTINGS_LSSZ", nLSSelectedRowIndex);
        set("QKSETTINGS_ZSR", nZSRSelectedRowIndex);
        set("QKSETTINGS_HQTP", nHQTPSelectedRowIndex);
        set("QKSETTINGS_ZTSIZE", nJTSizeIndex);
        set("QKSettings_RLJRXSYX", nRLJRXSYXSelectedRow);
        set("QKSETTINGS_RLJRYX", nRLJRYXSelectedRow);
        set("QKSettings_RLJRXS", arrayRLJRXSSelectedRowIndexs);
        set("QKSettings_RLJRXSTQ", arrayRLJRXSSelectedRowIndexsTX);
        set("QKSETTINGS_WLBWXS", strBWXS);
        set("QKDIARY_RLSHBS", arrayRLSHBS);
        set("QKSETTINGS_MRBWSZ", nMRBWSZ);
        set("QKSETTINGS_TBHZRQXS", nTBHZSZ);
        set("QKSETTINGS_PWDGL", arrayPasswordManager);
        set("QKSETTINGS_WJJGL", arraywenjianjia);
        set("QKSettings_JMFG", arrayjiemianfengge);
        set("QKSettings_ZTColor", numZTColor);
        set("QKSETTINGS_WEATHERLS", numWeather);
    }
    // A failed write is only logged. The page still closes, and the new values stay in use in
    // memory.
    if (!QKGlobal::SaveGlobalDictQKSettings())
        qk::NSLog("QKSettingsDetailViewController: cannot write QKSettings.plist");
    SubsystemCalls::run(SubsystemCall::setbackGroundReminder);
    CloseView();
    // Comes before the refreshes below, so that the screens ask for their captions after the old
    // ones are cleared. It is skipped when the script is unchanged.
    if (nJTSelectedRowIndex != oldScript)
        QKGlobal::ClearCaption();
    // The list refreshes the main screen too; opened from elsewhere, the main screen is refreshed
    // directly, so a new script shows there at once.
    // The appearance page shows the colour just stored.
    if (auto theme = m_theme.lock())
        theme->setBackImageReturn(0);
    if (auto list = m_list.lock())
        list->RefreshSettingViewAgain();
    else if (auto* main = dynamic_cast<MainScreenRefresh*>(m_root.lock().get()))
        main->RefreshTdCalendarView();
}

void QKSettingsDetailViewController::RefreshSettingView()
{
    imageView->setImage(QKGlobal::setBackGroundImageView());
    tView->reloadData();
}

void QKSettingsDetailViewController::buttonCancelPressed()
{
    CloseView();
}

void QKSettingsDetailViewController::CloseView()
{
    // Placed before the test for a loaded view, so the sound ends in either case.
    stopPreview();
    if (!isViewLoaded())
        return;
    // The closing animation holds this reference, which keeps the page alive until its view has
    // been removed, even if its owner lets go of it meanwhile.
    auto self = shared_from_this();
    Presentations::revealOut(*view(), view()->superview(), 0.4, [self] { self->view()->removeFromSuperview(); });
}
