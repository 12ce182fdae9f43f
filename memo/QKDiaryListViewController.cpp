#include "memo/QKDiaryListViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "memo/MemoListDeletion.h"
#include "memo/QKDiaryListTableViewCell.h"
#include "pages/MemoEditorDone.h"
#include "pages/MemoEditorOpening.h"
#include "pages/PageClosed.h"
#include "pages/PageFrame.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/QKFestivalDescViewControllerArguments.h"
#include "pages/arguments/QKNewsFromHtmlViewControllerArguments.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "userdata/BmemoStore.h"
#include "userdata/MemoCategories.h"
#include "userdata/QKGlobalMemoQueries.h"

#include <algorithm>

namespace {

constexpr int kDeleteSheetTag = 3;
// Entries read for the first screen, and how much more each further read takes: a screen shows
// about ten, so the book is read as the list is scrolled towards its end.
constexpr std::size_t kFirstEntries = 40;
constexpr std::size_t kFurtherFactor = 4;
// How close to the last entry read a shown row asks for more.
constexpr int kReadAhead = 20;

void setTitles(qk::Button& button, const std::string& title)
{
    button.setTitle(title, qk::Normal);
    button.setTitle(title, qk::Highlighted);
    button.setTitle(title, qk::Selected);
}

} // namespace

QKDiaryListViewController::~QKDiaryListViewController()
{
    if (listView) {
        listView->setDataSource(nullptr);
        listView->setDelegate(nullptr);
    }
}

// Building the views.

void QKDiaryListViewController::loadView()
{
    auto frame = PageFrame::build({ .viewName = "QKDiaryListView", .pane = false, .titleTop = 20, .titleHeight = 34 },
        qk::Owner(weak_from_this()));
    auto& root = *frame.view;
    imageView = frame.imageView;
    imagesxTop = frame.imagesxTop;
    impImageViewbeijing = frame.addPicture("impImageViewbeijing", root.bounds());
    impImageViewbeijing->setBackgroundColor(qk::Color { 1, 1, 1, 0.12 });
    imagesxMiddle = frame.addPicture("imagesxMiddle", { 0, 58, 320, 442 });
    imagesxMiddle->setBackgroundColor(qk::Color { 1, 1, 1, 0.12 });
    frame.titleLabel->setHidden(true);

    // The bar: back, the memo and notes switch in the middle, the overlay switch and add on the right.
    btnRiCheng = frame.addBackButton("buttonPressedBack", [this] { buttonPressedBack(); });
    btnVaRir = frame.addButton(root, "btnVaRir", { 100, 24, 120, 28 }, [] {});
    btnVaRir->setBackgroundImage(qk::Image::named("doneq.png"));
    btnVaRir->setEnabled(false);
    WeiLaiBtn = frame.addButton(root, "WeiLaiBtn", { 100, 24, 60, 28 }, [this] { buttonPressedFuture(); });
    WeiLaiBtn->setBackgroundImage(qk::Image::named("dones.png"));
    WeiLaiBtn->setTitle("备忘");
    VaRirBtn = frame.addButton(root, "OpenTixing", { 160, 24, 60, 28 }, [this] { OpenTixing(); });
    VaRirBtn->setTitle("记事");
    impImageView = frame.addPicture("impImageView", { 238, 24, 28, 28 }, "ptimpd.png");
    shouChangBtn
        = frame.addButton(root, "buttonPressedImportant", { 234, 20, 36, 36 }, [this] { buttonPressedImportant(); });
    AddImageView = frame.addPicture("AddImageView", { 280, 24, 28, 28 }, "add_memo.png");
    AddActionBtn = frame.addButton(root, "buttonPressedAdd", { 274, 20, 40, 36 }, [this] { buttonPressedAdd(); });

    listView = std::make_shared<qk::TableView>(qk::Rect { 5, 64, 310, 398 });
    listView->setName("listView");
    listView->setDataSource(this);
    listView->setDelegate(this);
    listView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);

    // The caption strip over the rows: the caption, the countdown and past tabs, and delete.
    auto strip = std::make_shared<qk::View>(qk::Rect { 0, 0, 310, 36 });
    strip->setName("captionStrip");
    labelTitleHint
        = ViewKit::label(*strip, "labelTitleHint", { 6, 4, 120, 28 }, qk::Font::boldSystemFont(16), qk::Color::white());
    auto tab = [&](const char* name, const char* pictureName, double x, std::shared_ptr<qk::ImageView>& picture,
                   std::function<void()> pressed) {
        picture = ViewKit::picture(*strip, pictureName, { x, 5, 54, 26 }, "doneq.png");
        auto button = frame.addButton(*strip, name, { x, 5, 54, 26 }, std::move(pressed));
        button->setTitleFont(qk::Font::systemFont(13));
        return button;
    };
    btnWL = tab("buttonPressedFuture", "imageviewWL", 142, imageviewWL, [this] { buttonPressedFuture(); });
    imageviewWL->setImage(qk::Image::named("dones.png"));
    btnLS = tab("btnLS", "imageviewLS", 198, imageviewLS, [] {});
    btnDelete = tab("buttonPressedTrash", "imageviewSC", 254, imageviewSC, [this] { buttonPressedTrash(); });
    listView->setTableHeaderView(strip);
    root.addSubview(listView);
    m_unreadable = UnreadableBookNote::add(
        root, noteFrame(listView->frame()), qk::Owner(weak_from_this()), [this] { readFirstOffLoop(); });
    setView(frame.view);
}

void QKDiaryListViewController::setViewFrame()
{
    const PageLayout& layout = PageLayout::current();
    double width = layout.width();
    double height = layout.height();
    bool modern = QKGlobal::isDeviceVersion() >= 7.0;
    if (layout.wide) {
        view()->setFrame(layout.bounds());
        listView->setFrame({ 5, 65, width - 10, height - 82 });
        for (qk::View* moved : std::initializer_list<qk::View*> {
                 impImageView.get(), shouChangBtn.get(), AddImageView.get(), AddActionBtn.get() })
            moved->setFrame(layout.fromRight(moved->frame()));
        for (qk::View* moved : std::initializer_list<qk::View*> { WeiLaiBtn.get(), VaRirBtn.get(), btnVaRir.get() })
            moved->setFrame(layout.centred(moved->frame()));
        // The caption strip's tabs keep to the list's right edge.
        for (qk::View* moved : std::initializer_list<qk::View*> {
                 btnWL.get(), btnLS.get(), btnDelete.get(), imageviewWL.get(), imageviewLS.get(), imageviewSC.get() })
            moved->setFrame(layout.fromRight(moved->frame()));
        if (const auto& strip = listView->tableHeaderView())
            strip->setFrame(layout.across(strip->frame()));
        imagesxTop->setFrame({ 0, 0, width, 58 });
        imagesxMiddle->setFrame({ 0, 58, width, height - 58 });
        impImageViewbeijing->setHidden(true);
        return;
    }
    bool fourInch = !layout.shortScreen;
    double viewHeight = height - (modern ? 0 : 20);
    view()->setFrame({ 0, 0, 320, viewHeight });
    double tableHeight = fourInch ? 486 : 398;
    if (modern) {
        listView->setFrame({ 5, fourInch ? 65.0 : 64.0, 310, tableHeight });
        imagesxTop->setFrame({ 0, 0, 320, 58 });
        imagesxMiddle->setFrame({ 0, 58, 320, height - 58 });
        impImageViewbeijing->setHidden(true);
    } else {
        listView->setFrame({ 5, fourInch ? 50.0 : 44.0, 310, tableHeight });
        impImageViewbeijing->setFrame({ 0, 0, 320, viewHeight });
        impImageViewbeijing->setHidden(false);
        imagesxTop->setHidden(true);
        imagesxMiddle->setHidden(true);
    }
}

void QKDiaryListViewController::viewDidLoad()
{
    setViewFrame();
    m_unreadable.setFrame(noteFrame(listView->frame()));
    listView->setBackgroundColor(qk::Color::clear());
    m_FutureDic.clear();
    m_bIsShowDetail = true;
    listView->setShowsVerticalScrollIndicator(false);
    readFirstOffLoop();

    // Memos written anywhere show at once.
    qk::NotificationCenter::defaultCenter().addObserver(qk::Owner(weak_from_this()), BmemoStore::kDidChangeNotification,
        [this](const qk::Notification&) { reloadAfterStoreChange(); });

    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { buttonPressedBack(); });
    auto left = std::make_shared<qk::SwipeGestureRecognizer>(
        qk::Owner(weak_from_this()), [this](qk::GestureRecognizer&) { OpenTixing(); });
    left->setDirection(qk::SwipeGestureRecognizer::Left);
    view()->addGestureRecognizer(left);
}

qk::Rect QKDiaryListViewController::noteFrame(const qk::Rect& list)
{
    // Below the caption strip, where the first rows would stand.
    return { list.x() + 10, list.y() + 76, list.width() - 20, UnreadableBookNote::kHeight };
}

void QKDiaryListViewController::readFirstOffLoop()
{
    // The first load reads the database off the main thread; its entries are installed on the
    // main queue together, so no table call sees the dictionary of one load with the keys of another.
    bool withImportedEvents = QKGlobal::isSystemCalNum() == 1;
    auto occurrences = m_occurrences;
    m_entriesRead = kFirstEntries;
    qk::dispatchGlobal(
        weak_from_this(),
        [occurrences, withImportedEvents] { return occurrences.firstKeys(withImportedEvents, kFirstEntries); },
        [this, read = m_reads](MemoNextOccurrence::Keys keys) {
            // A read made on the main loop since then holds a later change of the book.
            if (read == m_reads)
                install(std::move(keys));
            if (m_bIsImportant)
                SetFutureData();
            applyCaptions();
            listView->setBackgroundColor(qk::Color::clear());
            listView->reloadData();
        });
}

void QKDiaryListViewController::applyCaptions()
{
    labelTitleHint->setText(QKGlobal::GetCaptionByKey(m_bHistory ? "QKAPP_RUREDURRJ" : "QKAPP_RUREDURDJS"));
    setTitles(*btnWL, QKGlobal::GetCaptionByKey("QKDIARY_LISTWL"));
    setTitles(*btnLS, QKGlobal::GetCaptionByKey("QKDIARY_LISTLS"));
    setTitles(*btnDelete, QKGlobal::GetCaptionByKey(listView->isEditing() ? "QKAPP_DONE" : "QKAPP_DELETE"));
}

// The entries.

MemoNextOccurrence::Keys QKDiaryListViewController::readKeys() const
{
    bool withImportedEvents = QKGlobal::isSystemCalNum() == 1;
    return m_entriesRead ? m_occurrences.firstKeys(withImportedEvents, *m_entriesRead)
                         : m_occurrences.SetKeysArray(withImportedEvents);
}

void QKDiaryListViewController::install(MemoNextOccurrence::Keys keys)
{
    ++m_reads;
    // A read that was refused lists nothing rather than a part of the book that passes for the
    // whole: the page says the book cannot be read now, and offers to read it again.
    m_unreadable.show(keys.failed, "记事列表");
    if (keys.failed) {
        m_FutureDic.clear();
        m_FutureArray.clear();
        m_through.reset();
        m_entriesRead = kFirstEntries;
        return;
    }
    m_FutureDic = std::move(keys.FutureDic);
    m_FutureArray = std::move(keys.FutureArray);
    m_through = keys.through;
    if (!m_through)
        m_entriesRead.reset();
}

void QKDiaryListViewController::askFurtherNear(int section)
{
    // Asked while half of what is read still lies below: the next batch, read on the worker pool,
    // is there long before a scroll reaches the end of this one.
    int ahead = std::max(kReadAhead, int(shownKeys().size()) / 2);
    if (!m_through || !m_entriesRead || m_readingFurther || int(shownKeys().size()) - section - 1 >= ahead)
        return;
    readFurtherOffLoop();
}

void QKDiaryListViewController::readFurtherOffLoop()
{
    m_readingFurther = true;
    std::size_t wanted = *m_entriesRead * kFurtherFactor;
    bool withImportedEvents = QKGlobal::isSystemCalNum() == 1;
    auto occurrences = m_occurrences;
    qk::dispatchGlobal(
        weak_from_this(),
        [occurrences, withImportedEvents, wanted] { return occurrences.firstKeys(withImportedEvents, wanted); },
        [this, read = m_reads, wanted](MemoNextOccurrence::Keys keys) {
            m_readingFurther = false;
            // The book could not be read (another program holds it): the rows shown stay, and
            // the next row shown near their end asks again.
            if (keys.failed)
                return;
            // The book changed meanwhile and was read again on the main loop: the batch is read
            // anew from the book as it is now.
            if (read != m_reads) {
                if (m_through && m_entriesRead)
                    readFurtherOffLoop();
                return;
            }
            m_entriesRead = wanted;
            install(std::move(keys));
            if (m_bIsImportant)
                SetFutureData();
            listView->reloadData();
        });
}

void QKDiaryListViewController::readFurther()
{
    if (!m_through || !m_entriesRead)
        return;
    m_entriesRead = *m_entriesRead * kFurtherFactor;
    install(readKeys());
    if (m_bIsImportant)
        SetFutureData();
}

void QKDiaryListViewController::RefreshData()
{
    install(readKeys());
    m_bIsImportant = false;
    if (impImageView)
        impImageView->setImage(qk::Image::named("ptimpd.png"));
}

void QKDiaryListViewController::reloadAfterStoreChange()
{
    install(readKeys());
    // The overlay stays as the user left it, over the new entries.
    if (m_bIsImportant)
        SetFutureData();
    listView->reloadData();
}

void QKDiaryListViewController::followEditor(const std::shared_ptr<qk::ViewController>& editor)
{
    auto& center = qk::NotificationCenter::defaultCenter();
    qk::Owner owner(weak_from_this());
    // Only the editor opened last is followed.
    center.removeObserver(owner, MemoEditorDone::kMemoSaved);
    center.removeObserver(owner, MemoEditorDone::kRecordSaved);
    // A memo saved from this list takes the list away with it.
    center.addObserver(
        owner, MemoEditorDone::kMemoSaved, [this](const qk::Notification&) { buttonPressedBack(); }, editor.get());
    // A record saved from this list shows where its instant falls.
    center.addObserver(
        owner, MemoEditorDone::kRecordSaved,
        [this](const qk::Notification& saved) { SetoffSet(saved.userInfo.get(MemoEditorDone::kTime).integer()); },
        editor.get());
}

void QKDiaryListViewController::RefreshDeleteData()
{
    if (listView)
        listView->reloadData();
}

const std::vector<DiaryEntryKey>& QKDiaryListViewController::shownKeys() const
{
    return m_bIsImportant ? m_FutureTempArray : m_FutureArray;
}

const DiaryEntries& QKDiaryListViewController::shownEntries() const
{
    return m_bIsImportant ? m_FutureTempDic : m_FutureDic;
}

const DiaryEntryKey* QKDiaryListViewController::keyOfSection(int section) const
{
    const auto& keys = shownKeys();
    return section >= 0 && section < int(keys.size()) ? &keys[std::size_t(section)] : nullptr;
}

const DiaryEntry* QKDiaryListViewController::entryOfSection(int section) const
{
    const auto* key = keyOfSection(section);
    if (!key)
        return nullptr;
    auto found = shownEntries().find(*key);
    return found == shownEntries().end() ? nullptr : &found->second;
}

void QKDiaryListViewController::SetFutureData()
{
    // Built at each switch-on, so the overlay never shows the entries of an earlier load.
    m_FutureTempDic = m_FutureDic;
    // Festivals past what the list has read would stand before entries not read yet.
    for (const auto& [key, entry] : m_jieRiDic) {
        if (!m_through || key.second <= *m_through)
            m_FutureTempDic[key] = entry;
    }
    m_FutureTempArray = MemoNextOccurrence::keysOf(m_FutureTempDic);
}

void QKDiaryListViewController::buttonPressedImportant()
{
    if (m_jieRiDic.empty())
        m_jieRiDic = m_occurrences.getJieRiMutableDictionary();
    if (!m_bIsImportant)
        SetFutureData();
    m_bIsImportant = !m_bIsImportant;
    impImageView->setImage(qk::Image::named(m_bIsImportant ? "zyimpd.png" : "ptimpd.png"));
    listView->reloadData();
}

// Caption and tabs.

void QKDiaryListViewController::buttonPressedFuture()
{
    imageviewWL->setImage(qk::Image::named("dones.png"));
    imageviewLS->setImage(qk::Image::named("doneq.png"));
    if (m_bHistory) {
        m_bHistory = false;
        listView->reloadData();
        listView->setContentOffset({ 0, 0 });
        labelTitleHint->setText(QKGlobal::GetCaptionByKey("QKAPP_RUREDURDJS"));
    }
    qk::AnimationOptions options;
    options.duration = 0.5;
    options.transition = qk::TransitionType::FlipFromRight;
    options.transitionView = listView.get();
    qk::animate(options, [this] { listView->reloadData(); });
}

void QKDiaryListViewController::SetoffSet(std::int64_t seconds)
{
    bool past = seconds < m_occurrences.now();
    m_bHistory = past;
    if (labelTitleHint)
        labelTitleHint->setText(QKGlobal::GetCaptionByKey(past ? "QKAPP_RUREDURRJ" : "QKAPP_RUREDURDJS"));
    if (imageviewWL) {
        imageviewWL->setImage(qk::Image::named(past ? "doneq.png" : "dones.png"));
        imageviewLS->setImage(qk::Image::named(past ? "dones.png" : "doneq.png"));
    }
    nSelectIndex = past ? -1 : 0;
    if (!listView)
        return;
    // The list stands at the first entry from that instant on, read as far as that.
    while (m_through && m_entriesRead && (shownKeys().empty() || shownKeys().back().second < seconds))
        readFurther();
    listView->reloadData();
    const auto& keys = shownKeys();
    auto first
        = std::find_if(keys.begin(), keys.end(), [&](const DiaryEntryKey& key) { return key.second >= seconds; });
    if (first != keys.end())
        listView->scrollToRowAtIndexPath(
            { int(first - keys.begin()), 0 }, qk::TableViewScrollPosition::Top, qk::Animated::No);
}

// Edit mode.

void QKDiaryListViewController::setEditMode(bool editing)
{
    listView->setEditing(editing, qk::Animated::Yes);
    imageviewSC->setImage(qk::Image::named(editing ? "dones.png" : "doneq.png"));
    setTitles(*btnDelete, QKGlobal::GetCaptionByKey(editing ? "QKAPP_DONE" : "QKAPP_DELETE"));
}

void QKDiaryListViewController::buttonPressedTrash()
{
    if (listView->isEditing()) {
        setEditMode(false);
        return;
    }
    m_deleteSheet = std::make_shared<qk::ActionSheet>("", weakAs<qk::ActionSheetDelegate>(),
        QKGlobal::GetCaptionByKey("QKApp_Cancel"), "",
        std::vector<qk::Text> { QKGlobal::GetCaptionByKey("QKDIARY_DELETE_SINGLE"),
            QKGlobal::GetCaptionByKey("QKDIARY_DELETE_LXBW"), QKGlobal::GetCaptionByKey("QKDIARY_DELETE_ALLBW") });
    m_deleteSheet->setTag(kDeleteSheetTag);
    m_deleteSheet->setName("deleteSheet");
    m_deleteSheet->showInView(*view());
}

void QKDiaryListViewController::clickedButtonAtIndex(qk::ActionSheet& sheet, int buttonIndex)
{
    if (sheet.tag() != kDeleteSheetTag || buttonIndex == sheet.cancelButtonIndex())
        return;
    int choice = buttonIndex - sheet.firstOtherButtonIndex();
    if (choice == 0)
        setEditMode(true);
    else if (choice == 1 || choice == 2)
        confirmDeletion(choice);
}

void QKDiaryListViewController::confirmDeletion(int choice)
{
    auto which = choice == 2 ? MemoListDeletion::Which::All : MemoListDeletion::Which::Expired;
    m_pendingDeletion = MemoListDeletion::chosen(which, m_occurrences.now());
    std::string cancel = QKGlobal::GetCaptionByKey("QKApp_Cancel");
    if (m_pendingDeletion.empty()) {
        m_deleteConfirmation = std::make_shared<qk::AlertView>(MemoListDeletion::title(which),
            MemoListDeletion::nothingToDelete(which), nullptr, QKGlobal::GetCaptionByKey("QKApp_OK"));
    } else {
        m_deleteConfirmation = std::make_shared<qk::AlertView>(MemoListDeletion::title(which),
            MemoListDeletion::question(which, m_pendingDeletion.size()), weakAs<qk::AlertViewDelegate>(), cancel,
            std::vector<qk::Text> { QKGlobal::GetCaptionByKey("QKAPP_DELETE") });
    }
    m_deleteConfirmation->setName("deleteMemosConfirmation");
    m_deleteConfirmation->show();
}

void QKDiaryListViewController::clickedButtonAtIndex(qk::AlertView& alert, int buttonIndex)
{
    if (&alert != m_deleteConfirmation.get() || buttonIndex == alert.cancelButtonIndex())
        return;
    auto chosen = std::move(m_pendingDeletion);
    m_pendingDeletion.clear();
    deleteMemos(chosen);
}

void QKDiaryListViewController::deleteMemos(const std::vector<std::string>& createtimes)
{
    if (MemoCategories::deleteMemos(createtimes) == MemoCategories::Outcome::Failed) {
        qk::logError("删除备忘失败");
        // Nothing went: the list stays as it is.
        auto failed = std::make_shared<qk::AlertView>(
            "删除失败", "备忘没有删除，请稍后再试。", nullptr, QKGlobal::GetCaptionByKey("QKApp_OK"));
        failed->setName("deleteFailed");
        failed->show();
        return;
    }
    qk::NSLog("删除备忘 " + std::to_string(createtimes.size()) + " 条");
}

bool QKDiaryListViewController::canEditRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    const auto* entry = entryOfSection(indexPath.section);
    return entry && !entry->isFestival() && entry->table == BmemoRow::Table::Bmemo
        && static_cast<int>(entry->row().memoType) <= static_cast<int>(MemoType::ImportantMemo);
}

void QKDiaryListViewController::commitEditingStyle(
    qk::TableView& table, qk::TableViewCellEditingStyle style, qk::IndexPath indexPath)
{
    const auto* key = keyOfSection(indexPath.section);
    if (style != qk::TableViewCellEditingStyle::Delete || !key || !canEditRowAtIndexPath(table, indexPath))
        return;
    deleteMemos({ key->id });
}

// Leaving and opening.

void QKDiaryListViewController::buttonPressedBack()
{
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
    PageClosed::announce(m_qkRootViewController);
}

void QKDiaryListViewController::OpenTixing()
{
    auto notes = PageRegistry::make("QKVaRirViewController", *this);
    auto* navigation = navigationController();
    if (notes && navigation)
        navigation->pushViewController(notes, qk::Animated::Yes);
}

void QKDiaryListViewController::buttonPressedAdd()
{
    auto page = PageRegistry::make("QKDiaryEditViewRurEdur", *this, QKDiaryEditViewRurEdurArguments {});
    if (!page)
        return;
    followEditor(page);
    MemoEditorOpening::slideIn(*view(), { page, QKGlobal::GetAnimationTime() }, m_covering);
}

// The table.

int QKDiaryListViewController::numberOfSectionsInTableView(qk::TableView&)
{
    return int(shownKeys().size());
}

double QKDiaryListViewController::heightForHeaderInSection(qk::TableView&, int)
{
    return PageLayout::current().device == qk::DeviceClass::Phone55 ? 3 : 2;
}

std::shared_ptr<qk::View> QKDiaryListViewController::viewForHeaderInSection(qk::TableView& table, int section)
{
    auto header = std::make_shared<qk::View>(
        qk::Rect { 0, 0, table.bounds().width(), heightForHeaderInSection(table, section) });
    header->setBackgroundColor(qk::Color::clear());
    return header;
}

double QKDiaryListViewController::heightForRowAtIndexPath(qk::TableView&, qk::IndexPath)
{
    return QKDiaryListTableViewCell::rowHeight();
}

std::shared_ptr<qk::TableViewCell> QKDiaryListViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = std::dynamic_pointer_cast<QKDiaryListTableViewCell>(
        table.dequeueReusableCellWithIdentifier(QKDiaryListTableViewCell::kIdentifier));
    if (!cell)
        cell = std::make_shared<QKDiaryListTableViewCell>();
    const auto* key = keyOfSection(indexPath.section);
    const auto* entry = entryOfSection(indexPath.section);
    if (key && entry)
        cell->show(DiaryListRow::of(*key, *entry, m_occurrences.now()));
    askFurtherNear(indexPath.section);
    cell->selectionMark->setHidden(indexPath.section != nSelectSection || indexPath.row != nSelectIndex);
    return cell;
}

void QKDiaryListViewController::scrollViewWillBeginDragging(qk::ScrollView&)
{
    auto shown = listView->indexPathsForVisibleRows();
    if (!shown.empty())
        askFurtherNear(shown.back().section);
}

void QKDiaryListViewController::setSelectionMark(qk::TableView& table, int section, bool shown)
{
    if (auto* cell = dynamic_cast<QKDiaryListTableViewCell*>(table.cellForRowAtIndexPath({ section, 0 })))
        cell->selectionMark->setHidden(!shown);
}

std::optional<qk::IndexPath> QKDiaryListViewController::willSelectRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    if (nSelectIndex == 0)
        setSelectionMark(table, nSelectSection, false);
    nSelectSection = indexPath.section;
    nSelectIndex = indexPath.row;
    setSelectionMark(table, nSelectSection, true);
    return indexPath;
}

void QKDiaryListViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    nSelectSection = indexPath.section;
    nSelectIndex = indexPath.row;
    const auto* entry = entryOfSection(indexPath.section);
    if (!entry)
        return;
    if (entry->isFestival()) {
        std::string text = QKGlobal::GetCaptionByKey(entry->festivalKey);
        int pageNumber = QKGlobal::retunJieRiIDWithName(text);
        std::shared_ptr<qk::ViewController> page;
        if (pageNumber == -1) {
            QKFestivalDescViewControllerArguments arguments;
            arguments.bISShowDarkInfo = true;
            arguments.strKey = entry->festivalKey;
            arguments.dataAry = QKGlobal::GetJieRiDescaption().get(entry->festivalKey);
            page = PageRegistry::make("QKFestivalDescViewController", *this, arguments);
        } else {
            QKNewsFromHtmlViewControllerArguments arguments;
            arguments.jieRiPage = pageNumber;
            arguments.jieRiName = text;
            page = PageRegistry::make("QKNewsFromHtmlViewController", *this, arguments);
        }
        if (auto* navigation = navigationController(); navigation && page)
            navigation->pushViewController(page, qk::Animated::Yes);
        return;
    }
    auto editor = MemoEditorOpening::make(*this, entry->row(), entry->table, MemoEditorOpening::Imported::Open);
    if (!editor.page)
        return;
    followEditor(editor.page);
    MemoEditorOpening::slideIn(*view(), editor, m_covering);
}
