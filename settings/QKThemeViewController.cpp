/*
 * Runs an appearance page of two tables: the upper picks an opaque or transparent style, the lower
 * leads to the backgrounds, a grid switch, the pane level and the colour theme. A style tap is
 * stored at once and reloads both tables, because the style decides which lower rows exist.
 * selectIndex holds the marked style row, while selected and zitiXuanZeFlag record what was tapped
 * during this visit and override the saved theme. Sub-pages slide in over the page and report back
 * through setBackImageReturn, which re-reads the settings. Leaving writes the theme from
 * selectIndex and then refreshes the main screen.
 */
#include "settings/QKThemeViewController.h"

#include "engine/PaneLevels.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalImages.h"
#include "engine/QKGlobalSettings.h"
#include "engine/QKGlobalTheme.h"
#include "pages/MainScreenRefresh.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/arguments/QKSettingsDetailViewControllerArguments.h"
#include "pages/arguments/QKXingTongTuiJianViewControllerArguments.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"

namespace {

constexpr const char* kCellIdentifier = "qkThemeTableViewCell";
constexpr int kStyleTableTag = 101;
// fillListRow finds the switch and the thumbnail inside a cell by these tags, so the two must stay
// different.
constexpr int kSwitchTag = 288;
constexpr int kThumbnailTag = 289;
constexpr double kTopHeight = 64;
// addSeparators draws the bottom line at y 44, the last point of a 45-point row, so a new height
// needs that offset changed too.
constexpr double kRowHeight = 45;
constexpr double kLeave = 0.4;
// These names serve twice: chooseStyle loads the picture by name, and setSettings stores the same
// name in the appearance array.
constexpr const char* kOrchid = "优雅兰花.jpg";
constexpr const char* kGreen = "梦幻绿.jpg";
// selected: which style this visit tapped.
constexpr int kTappedOpaque = 11, kTappedTransparent = 12;

qk::Color separatorColour()
{
    return qk::Color::rgb255(228, 228, 228);
}

// The thin lines the page draws itself, at the row's top (first row only) and at its bottom.
void addSeparators(qk::TableViewCell& cell, int row)
{
    double width = qk::Screen::main().bounds().width();
    // A third of a point is one pixel at 3x scale, half a point one pixel at 2x.
    double thickness = width >= 414 ? 1.0 / 3 : 0.5;
    for (double y : { 0.0, 44.0 }) {
        if (y == 0 && row != 0)
            continue;
        auto line = std::make_shared<qk::Label>(qk::Rect { 0, y, width, thickness });
        line->setBackgroundColor(separatorColour());
        cell.addSubview(line);
    }
}

} // namespace

QKThemeViewController::~QKThemeViewController()
{
    // The tables hold this page as data source and delegate and are shared objects that can
    // outlive it, so both links are cut here. The pointers are still null if the view was never
    // loaded.
    for (auto* table : { themeTableView.get(), secondTableView.get() }) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
}

int QKThemeViewController::listRowCount(int selected, const std::string& theme, int zitiXuanZeFlag)
{
    // A tap outranks the saved theme: with theme "1" saved and the opaque style tapped (selected
    // 11), no clause holds and the list has four rows. The saved theme and zitiXuanZeFlag count
    // only while selected is 0. The transparent style has three rows because the pane level row is
    // dropped.
    bool transparent = (selected == 0 && theme == "1") || selected == kTappedTransparent
        || (selected == 0 && zitiXuanZeFlag == kTappedTransparent);
    return transparent ? 3 : 4;
}

std::string QKThemeViewController::styleText(int style, int script)
{
    // Style 0 is the opaque one and matches row 0 of the style table; script 0 gives the
    // simplified characters, other values the traditional ones.
    if (style == 0)
        return script == 0 ? "不透明风格" : "不透明風格";
    return script == 0 ? "透明风格" : "透明風格";
}

void QKThemeViewController::loadView()
{
    m_frame = PageFrame::build({ .viewName = "QKThemeView" }, qk::Owner(weak_from_this()));
    imageViewbeijing = m_frame.imageView;
    imageViewbeijing->setName("imageViewbeijing");
    imagesxTop = m_frame.imagesxTop;
    imagesxMiddle = m_frame.imagesxMiddle;
    m_frame.titleLabel->setText(QKGlobal::GetCaptionByKey("ZhuTiBeiJing"));
    m_frame.addBackBarButton("pressActionFroBack", "返回", { 5, 22, 50, 30 }, [this] { pressActionFroBack(); });
    auto& root = *m_frame.view;
    double w = root.bounds().width();
    auto table = [&](const char* name, double y, int rows) {
        // The extra point leaves room beyond the rows: two rows give a height of 91, four give
        // 181.
        auto made = std::make_shared<qk::TableView>(qk::Rect { 0, y, w, rows * kRowHeight + 1 });
        made->setName(name);
        made->setRowHeight(kRowHeight);
        made->setDataSource(this);
        made->setDelegate(this);
        root.addSubview(made);
        return made;
    };
    themeTableView = table("themeTableView", kTopHeight + 16, 2);
    // The row count, cell and tap methods tell the two tables apart by this tag alone.
    themeTableView->setTag(kStyleTableTag);
    // Starts at 64 + 16 + 90 + 24 = 194 and is always sized for four rows, so its frame needn't
    // change when the list shrinks to three.
    secondTableView = table("secondTableView", kTopHeight + 16 + 2 * kRowHeight + 24, 4);
    setView(m_frame.view);
}

void QKThemeViewController::setViewFrame()
{
    qk::Rect screen = qk::Screen::main().bounds();
    double w = screen.width(), h = screen.height();
    m_frame.view->setFrame(screen);
    imageViewbeijing->setFrame(m_frame.view->frame());
    imagesxTop->setFrame({ 0, 0, w, kTopHeight });
    imagesxMiddle->setFrame({ 0, kTopHeight, w, h - 60 });
}

void QKThemeViewController::viewDidLoad()
{
    setViewFrame();
    // The array and both labels must exist before the tables reload, because fillListRow reads the
    // array and dereferences the labels without a check.
    arrayjiemianfengge = QKGlobal::GetQKSettingsValue("QKSettings_JMFG");
    double w = qk::Screen::main().bounds().width();
    labelText = std::make_shared<qk::Label>(qk::Rect { w - 45, 8, 40, 30 });
    labelText->setName("labelText");
    labelText->setFont(qk::Font::systemFont(18));
    labelText->setBackgroundColor(qk::Color::clear());
    fontLabel = std::make_shared<qk::Label>(qk::Rect { w - 75, 8, 60, 30 });
    fontLabel->setName("fontLabel");
    for (auto* table : { themeTableView.get(), secondTableView.get() }) {
        // Each table is tall enough for its rows, so scrolling is off; the built-in separators are
        // off because addSeparators draws the lines.
        table->setScrollEnabled(false);
        table->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
        table->setBackgroundColor(qk::Color::clear());
    }
    setBackGroudImage();
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressActionFroBack(); });
    themeTableView->reloadData();
    secondTableView->reloadData();
}

void QKThemeViewController::setBackGroudImage()
{
    imageViewbeijing->setImage(QKGlobal::setBackGroundImageView());
}

qk::Plist QKThemeViewController::getJMAlha()
{
    qk::Plist levels = PaneLevels::readCopyingWhenMissing();
    // Without a dictionary the caller gets an empty one, and nothing is written back.
    if (levels.type() != qk::Plist::Type::Dictionary)
        return qk::Plist::dictionary();
    // A missing theme becomes "0", the opaque style, and is written at once, so even a row count
    // or a cell fill can cause a write.
    if (levels.get(PaneLevels::kTheme).string().empty()) {
        levels.set(PaneLevels::kTheme, qk::Plist("0"));
        PaneLevels::writePaneLevels(levels);
    }
    return levels;
}

int QKThemeViewController::numberOfRowsInSection(qk::TableView& table, int)
{
    if (table.tag() == kStyleTableTag)
        return 2;
    return listRowCount(selected, getJMAlha().get(PaneLevels::kTheme).string(), zitiXuanZeFlag);
}

QKThemeViewController::Row QKThemeViewController::rowAt(int row)
{
    // Filling and tapping both map rows through here, so they agree on what a row means. With four
    // rows index 2 is the pane level and index 3 the colour theme; with three rows index 2 is
    // already the colour theme.
    bool threeRows = numberOfRowsInSection(*secondTableView, 0) == 3;
    switch (row) {
    case 0:
        return Row::Backgrounds;
    case 1:
        return Row::GridSwitch;
    case 2:
        return threeRows ? Row::ColourTheme : Row::PaneLevel;
    default:
        return Row::ColourTheme;
    }
}

std::shared_ptr<qk::TableViewCell> QKThemeViewController::reusableCell(qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, kCellIdentifier);
        cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(qk::Color { 1, 1, 1, 0.6 });
        // fillListRow uses the switch without a null check, so each cell of the lower table must
        // receive one here. Adding it only on creation also keeps a reused cell from gaining a
        // second switch and handler.
        if (&table == secondTableView.get()) {
            double w = qk::Screen::main().bounds().width();
            // Kept clear of the right edge: the switch draws wider than its frame.
            auto toggle = std::make_shared<qk::Switch>(qk::Rect { w - 64, 6, 50, 20 });
            toggle->setTag(kSwitchTag);
            toggle->setName("switch288");
            toggle->setHidden(true);
            toggle->setOn(false);
            toggle->addTarget(qk::ControlEvent::ValueChanged, qk::Owner(weak_from_this()),
                [this](qk::Control& control) { switchStateChanged(static_cast<qk::Switch&>(control)); });
            cell->addSubview(toggle);
        }
    }
    addSeparators(*cell, indexPath.row);
    return cell;
}

std::shared_ptr<qk::TableViewCell> QKThemeViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = reusableCell(table, indexPath);
    if (table.tag() == kStyleTableTag)
        fillStyleRow(*cell, indexPath.row);
    else
        fillListRow(*cell, indexPath.row);
    return cell;
}

void QKThemeViewController::fillStyleRow(qk::TableViewCell& cell, int row)
{
    bool transparentSaved = getJMAlha().get(PaneLevels::kTheme).string() == "1";
    cell.setName("style." + std::to_string(row));
    cell.textLabel()->setText(styleText(row, QKGlobal::GetJTType()));
    // On the first fill the checked row also sets selectIndex, which pressActionFroBack later
    // writes as the theme. With "1" saved, row 1 is checked, selectIndex becomes 1, and leaving
    // without a tap writes "1" again.
    bool checked = row == 1 ? transparentSaved : !transparentSaved;
    // A tap in this visit moves the mark; until then it follows the saved style.
    if (selected == kTappedOpaque || selected == kTappedTransparent || zitiXuanZeFlag == kTappedTransparent)
        checked = row == selectIndex;
    else if (checked)
        selectIndex = row;
    cell.setAccessoryType(checked ? qk::TableViewCellAccessory::Checkmark : qk::TableViewCellAccessory::None);
}

void QKThemeViewController::fillListRow(qk::TableViewCell& cell, int row)
{
    // A reused cell may have shown another kind of row, so the switch is hidden and the extras
    // removed before the row's own parts go in.
    auto* toggle = static_cast<qk::Switch*>(cell.viewWithTag(kSwitchTag));
    toggle->setHidden(true);
    toggle->setName("switch288");
    if (auto* old = cell.viewWithTag(kThumbnailTag))
        old->removeFromSuperview();
    // There is one labelText and one fontLabel for the whole list. Each is detached only if it
    // sits in this cell; otherwise filling one row would strip the label from another.
    if (labelText->superview() == &cell)
        labelText->removeFromSuperview();
    if (fontLabel->superview() == &cell)
        fontLabel->removeFromSuperview();
    double w = qk::Screen::main().bounds().width();
    switch (rowAt(row)) {
    case Row::Backgrounds: {
        cell.setName("list.backgrounds");
        cell.textLabel()->setText(QKGlobal::GetCaptionByKey("QKSettings_XTTJ"));
        // After a tap the thumbnail shows that style's own picture. With selected at 0, also after
        // setBackImageReturn has cleared it, the stored background is used.
        qk::Image picture = selected == kTappedOpaque ? qk::Image::named(kOrchid)
            : selected == kTappedTransparent          ? qk::Image::named(kGreen)
                                                      : QKGlobal::setBackGroundImageView();
        auto thumbnail = std::make_shared<qk::ImageView>(qk::Rect { w - 50, 2, 40, 40 });
        thumbnail->setTag(kThumbnailTag);
        thumbnail->setName("thumbnail");
        if (picture)
            thumbnail->setImage(QKGlobal::imageWithImage(picture, { 152, 152 }));
        cell.addSubview(thumbnail);
        break;
    }
    case Row::GridSwitch:
        cell.setName("list.switch");
        cell.textLabel()->setText(QKGlobal::GetCaptionByKey("QKSettings_BGX"));
        toggle->setHidden(false);
        toggle->setName("gridSwitch");
        // Read from the page's array, not from the settings, so the array has to be brought up to
        // date before a reload.
        toggle->setOn(arrayjiemianfengge.at(0).integer() == 1);
        break;
    case Row::PaneLevel:
        cell.setName("list.pane");
        cell.textLabel()->setText(QKGlobal::GetCaptionByKey("QKSETTINGS_JMYY"));
        labelText->setFont(qk::Font::systemFont(15));
        labelText->setTextColor(qk::Color::lightGray());
        labelText->setHidden(false);
        // With no chosen level the label keeps its former text.
        if (auto level = PaneLevels::chosenLevel(getJMAlha()))
            labelText->setText(*level);
        cell.addSubview(labelText);
        break;
    case Row::ColourTheme:
        cell.setName("list.colour");
        cell.textLabel()->setText(QKGlobal::GetCaptionByKey("QKSETTINGS_COLOR"));
        fontLabel->setFont(qk::Font::systemFont(15));
        fontLabel->setTextColor(qk::Color::lightGray());
        // setSettings stores selectIndex under this key, so tapping the transparent style stores 1
        // and shows the white theme, the opaque one 0 and the black theme.
        fontLabel->setText(QKGlobal::GetQKSettingsValue("QKSettings_ZTColor").integer() != 0 ? "白色主题" : "黑色主题");
        cell.addSubview(fontLabel);
        // Colour at index 2 means the list has no pane level row, so its label is hidden wherever
        // it still sits; the PaneLevel case shows it again.
        if (row == 2)
            labelText->setHidden(true);
        break;
    }
}

void QKThemeViewController::didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath)
{
    if (table.tag() == kStyleTableTag) {
        chooseStyle(indexPath.row == 1 ? 1 : 0);
        return;
    }
    switch (rowAt(indexPath.row)) {
    case Row::Backgrounds:
        present(PageRegistry::make("QKXingTongTuiJianViewController", *this,
            QKXingTongTuiJianViewControllerArguments { .selectIndex = selectIndex }));
        break;
    // Tapping the row itself does nothing; the switch reports changes through switchStateChanged.
    case Row::GridSwitch:
        break;
    case Row::PaneLevel:
        present(PageRegistry::make("QKJMYYViewController", *this));
        break;
    case Row::ColourTheme:
        present(PageRegistry::make(
            "QKSettingsDetailViewController", *this, QKSettingsDetailViewControllerArguments { .nType = 18 }));
        break;
    }
}

void QKThemeViewController::chooseStyle(int style)
{
    // Both fields are set before storing and reloading, since setSettings reads selectIndex and
    // the row count and marks read selected. A tap on row 1 gives selectIndex 1, selected 12 and a
    // list of three rows.
    selectIndex = style;
    selected = style == 1 ? kTappedTransparent : kTappedOpaque;
    const char* picture = style == 1 ? kGreen : kOrchid;
    imageViewbeijing->setImage(qk::Image::named(picture));
    setSettings(picture);
    themeTableView->reloadData();
    secondTableView->reloadData();
}

void QKThemeViewController::setSettings(const std::string& picture)
{
    // Starts from the stored array because sub-pages may have changed it since this page last read
    // it; the page's own copy is the fallback when the stored value is no array.
    qk::Plist appearance = QKGlobal::GetQKSettingsValue("QKSettings_JMFG");
    if (appearance.type() != qk::Plist::Type::Array)
        appearance = arrayjiemianfengge;
    // Slots 0 to 2 hold the switch, the picture name and the album picture, so the replacements
    // below need at least three entries.
    while (appearance.size() < 3)
        appearance.append(qk::Plist(""));
    // An album picture gives way to the style's picture. Its name goes to RemoveRurEdurImage
    // before the slot is blanked, as the name would be lost afterwards.
    if (std::string album = appearance.at(2).string(); !album.empty()) {
        QKGlobal::RemoveRurEdurImage(album);
        appearance.replaceAt(2, qk::Plist(""));
    }
    appearance.replaceAt(1, qk::Plist(picture));
    arrayjiemianfengge = appearance;
    QKGlobal::SetQKSettingsValue("QKSettings_JMFG", appearance);
    if (selectIndex == 0 || selectIndex == 1) {
        QKGlobal::SetQKSettingsValue("QKSettings_ZTColor", qk::Plist(selectIndex));
        PaneLevels::chooseLevel(selectIndex == 1 ? "全透" : "微透");
    }
    // Runs after the array, colour and level are set, so one save covers the settings changed
    // above; a failure is only logged.
    if (!QKGlobal::SaveGlobalDictQKSettings())
        qk::NSLog("QKThemeViewController: cannot write QKSettings.plist");
}

void QKThemeViewController::switchStateChanged(qk::Switch& toggle)
{
    // replaceAt needs an existing entry, so an empty array first gets one.
    while (arrayjiemianfengge.size() < 1)
        arrayjiemianfengge.append(qk::Plist("0"));
    arrayjiemianfengge.replaceAt(0, qk::Plist(toggle.isOn() ? "1" : "0"));
    // No save is requested here; that happens with the next style tap or on leaving the page.
    QKGlobal::SetQKSettingsValue("QKSettings_JMFG", arrayjiemianfengge);
    secondTableView->reloadData();
}

void QKThemeViewController::setBackImageReturn(int code)
{
    // The sub-pages store their choices in the settings; the page's array follows them.
    arrayjiemianfengge = QKGlobal::GetQKSettingsValue("QKSettings_JMFG");
    // Moves a transparent tap from selected to the flag, so the thumbnail follows the stored
    // background while the list keeps three rows and the check mark stays on selectIndex. A later
    // opaque tap sets selected to 11, which makes listRowCount ignore the flag.
    if (code == 0 && selected == kTappedTransparent) {
        zitiXuanZeFlag = kTappedTransparent;
        selected = 0;
    }
    secondTableView->reloadData();
}

void QKThemeViewController::present(const std::shared_ptr<qk::ViewController>& page)
{
    if (!page)
        return;
    // slideIn receives only the views, so this member keeps the sub-page's controller alive;
    // opening another page replaces it.
    m_subPage = page;
    Presentations::slideIn(*view(), page->view(), view()->bounds().width(), 0, QKGlobal::GetAnimationTime());
}

void QKThemeViewController::pressActionFroBack()
{
    // The back button and the swipe both end here, so the flag keeps a second call from starting
    // another animation and storing again.
    if (m_left || !isViewLoaded())
        return;
    m_left = true;
    auto page = view();
    // The callback holds the view and the page itself, keeping both alive until the view is
    // removed. shared_from_this requires the page to be owned by a shared_ptr.
    Presentations::revealOut(
        *page, page.get(), kLeave, [page, self = shared_from_this()] { page->removeFromSuperview(); });
    // What the sub-pages stored stays: the switch is already in the settings' array.
    arrayjiemianfengge = QKGlobal::GetQKSettingsValue("QKSettings_JMFG");
    QKGlobal::SetQKSettingsValue("QKSettings_JMFG", arrayjiemianfengge);
    if (!QKGlobal::SaveGlobalDictQKSettings())
        qk::NSLog("QKThemeViewController: cannot write QKSettings.plist");
    // The theme is re-read, changed and written whole so the other entries in the dictionary
    // survive. This has to come before the main screen refresh, which reads it.
    qk::Plist levels = getJMAlha();
    levels.set(PaneLevels::kTheme, qk::Plist(std::to_string(selectIndex)));
    PaneLevels::writePaneLevels(levels);
    // The main screen re-reads the background and the pane level, both stored by now.
    if (auto* main = dynamic_cast<MainScreenRefresh*>(m_root.lock().get()))
        main->RefreshTdCalendarView();
}
