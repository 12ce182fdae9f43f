#include "notes/QKDiaryEditViewController.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalSettings.h"
#include "notes/RecordCardViewController.h"
#include "notes/RecordTexts.h"
#include "notes/ShowBirthdaysListViewController.h"
#include "pages/DayPageRefresh.h"
#include "pages/MainScreenRefresh.h"
#include "pages/MemoListRefresh.h"
#include "pages/NotesListRefresh.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/arguments/SMSBlessingViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "userdata/YearlyRecord.h"

#include <cmath>

namespace {

constexpr double kKindBarHeight = 40;
constexpr int kBirthdayTab = 1001;
constexpr int kAnniversaryTab = 1002;
constexpr int kOwnFestivalTab = 1003;
constexpr int kOwnFestivalStart = 11;
const qk::Color kChosenTab = qk::Color::rgb255(197, 32, 3);
const qk::Color kOtherTab = qk::Color::rgb255(141, 140, 140);

qk::Date now()
{
    return qk::Date(qk::now());
}

long wholeSeconds(qk::Date date)
{
    return long(std::floor(date.timeIntervalSince1970()));
}

long columnSeconds(const QKGlobal::Row& row, int column)
{
    if (row.size() <= std::size_t(column))
        return 0;
    return long(std::strtoll(row[std::size_t(column)].c_str(), nullptr, 10) / 1000);
}

int columnNumber(const QKGlobal::Row& row, int column)
{
    if (row.size() <= std::size_t(column))
        return 0;
    return int(std::strtol(row[std::size_t(column)].c_str(), nullptr, 10));
}

std::string shownText(const std::string& stored)
{
    return stored == "(null)" ? std::string() : stored;
}

MemoType kindOfTab(int tag)
{
    switch (tag) {
    case kAnniversaryTab:
        return MemoType::Anniversary;
    case kOwnFestivalTab:
        return MemoType::OwnFestival;
    default:
        return MemoType::Birthday;
    }
}

int tabOfKind(MemoType kind)
{
    switch (kind) {
    case MemoType::Anniversary:
        return kAnniversaryTab;
    case MemoType::OwnFestival:
        return kOwnFestivalTab;
    default:
        return kBirthdayTab;
    }
}

std::shared_ptr<qk::Label> caption(const std::string& name, const qk::Rect& frame, const std::string& text)
{
    auto label = std::make_shared<qk::Label>(frame);
    label->setName(name);
    label->setText(text);
    label->setFont(qk::Font::systemFont(15));
    return label;
}

std::shared_ptr<qk::ImageView> rowPicture(const std::string& name, const qk::Rect& frame)
{
    auto picture = std::make_shared<qk::ImageView>(frame);
    picture->setName(name);
    picture->setBackgroundColor(qk::Color { 1, 1, 1, 0.9 });
    picture->setCornerRadius(4);
    picture->setBorderWidth(0.5);
    picture->setBorderColor(qk::Color::lightGray());
    return picture;
}

} // namespace

QKDiaryEditViewController::~QKDiaryEditViewController()
{
    qk::NotificationCenter::defaultCenter().removeObserver(qk::Owner(weak_from_this()));
}

std::shared_ptr<QKDiaryEditViewController> QKDiaryEditViewController::initWithArrayData(long createtime)
{
    auto editor = std::make_shared<QKDiaryEditViewController>();
    editor->m_lItemKey = createtime;
    if (auto row = YearlyRecord::find(createtime))
        editor->m_bmemoArray = std::move(*row);
    else
        qk::NSLog("record " + std::to_string(createtime) + " is not there");
    return editor;
}

std::shared_ptr<QKDiaryEditViewController> QKDiaryEditViewController::initWithArraySystemData(
    long createtime, const std::string& title)
{
    auto editor = std::make_shared<QKDiaryEditViewController>();
    editor->m_lItemKey = createtime;
    if (auto row = YearlyRecord::findSystem(createtime, title))
        editor->m_bmemoArray = std::move(*row);
    else
        qk::NSLog("contact birthday " + std::to_string(createtime) + " is not there");
    return editor;
}

// Building the views.

void QKDiaryEditViewController::loadView()
{
    m_frame = RecordPageFrame::build("QKDiaryEditView", "");
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    double width = m_frame.view->bounds().width();
    backButton = m_frame.addBarButton("pressBack", "返回", { 5, 22, 50, 30 }, [this] { pressBack(); });
    hideKeyBoardButton
        = m_frame.addBarButton("hideKeyBoard", "收起", { width - 165, 22, 50, 30 }, [this] { hideKeyBoard(); });
    showBirthdayListButton
        = m_frame.addBarButton("showBirthDayList", "列表", { width - 110, 22, 50, 30 }, [this] { showBirthDayList(); });
    saveDataButton
        = m_frame.addBarButton("pressButtonDone", "", { width - 55, 22, 50, 30 }, [this] { pressButtonDone(); });
    finishLabel = caption("finishLabel", { width - 55, 22, 50, 30 }, "完成");
    finishLabel->setTextColor(qk::Color::white());
    finishLabel->setTextAlignment(qk::TextAlignment::Center);
    finishLabel->setUserInteractionEnabled(false);
    m_frame.view->addSubview(finishLabel);
    bianJiButton = m_frame.addBarButton(
        "bianJiButtonPress", "编辑", { width - 110, 22, 50, 30 }, [this] { bianJiButtonPress(); });
    shanChuButton = m_frame.addBarButton(
        "deleteButtonPress", "删除", { width - 55, 22, 50, 30 }, [this] { deleteButtonPress(); });
    buildKindBar(width);
    buildForm();
    setView(m_frame.view);
}

void QKDiaryEditViewController::buildKindBar(double width)
{
    topViewForChangeClass
        = std::make_shared<qk::View>(qk::Rect { 0, RecordPageFrame::kBarHeight, width, kKindBarHeight });
    topViewForChangeClass->setName("topViewForChangeClass");
    topViewForChangeClass->setBackgroundColor(qk::Color { 1, 1, 1, 0.95 });
    const std::pair<int, const char*> tabs[]
        = { { kBirthdayTab, "生日" }, { kAnniversaryTab, "纪念日" }, { kOwnFestivalTab, "节日" } };
    double tabWidth = width / 3;
    for (int i = 0; i < 3; ++i) {
        auto tab = std::make_shared<qk::Button>(qk::Rect { i * tabWidth, 0, tabWidth, kKindBarHeight });
        tab->setTag(tabs[i].first);
        tab->setName("changeClass." + std::to_string(tabs[i].first));
        tab->setTitle(tabs[i].second);
        tab->setTitleColor(kOtherTab);
        int tag = tabs[i].first;
        onTap(*tab, [this, tag] { changeClass(tag); });
        topViewForChangeClass->addSubview(tab);
    }
    m_frame.view->addSubview(topViewForChangeClass);
}

void QKDiaryEditViewController::buildForm()
{
    qk::Rect bounds = m_frame.view->bounds();
    double top = RecordPageFrame::kBarHeight + kKindBarHeight;
    scrollImageView = std::make_shared<qk::ScrollView>(
        qk::Rect { 0, top, bounds.width(), bounds.height() - top - RecordPageFrame::kBottomMargin });
    scrollImageView->setName("scrollImageView");
    scrollImageView->setShowsVerticalScrollIndicator(false);
    scrollImageView->setContentSize({ bounds.width(), RecordFormLayout::kContentHeight });
    m_frame.view->insertSubviewBelow(scrollImageView, topViewForChangeClass.get());

    // The 320-point form sits in the middle of wider screens.
    double dx = (bounds.width() - 320) / 2;
    auto place = [&](std::vector<Placed>& row, std::shared_ptr<qk::View> view) {
        row.push_back({ view, view->frame().y() });
        view->setFrame({ view->frame().x() + dx, view->frame().y(), view->frame().width(), view->frame().height() });
        scrollImageView->addSubview(view);
    };

    // Photo.
    iconLabel = caption("iconLabel", { 10, 27, 70, 30 }, "照片");
    birthdayIconImageView = std::make_shared<qk::ImageView>(qk::Rect { 100, 2, 80, 80 });
    birthdayIconImageView->setName("birthdayIconImageView");
    birthdayIconImageView->setBackgroundColor(qk::Color::lightGray());
    birthdayIconImageView->setContentMode(qk::ContentMode::AspectFill);
    birthdayIconImageView->setCornerRadius(40);
    birthdayIconImageView->setClipsToBounds(true);
    chooseIconButton = std::make_shared<qk::Button>(qk::Rect { 200, 27, 100, 30 });
    chooseIconButton->setName("chooseImageAsIcon");
    chooseIconButton->setTitle("选择照片");
    chooseIconButton->setTitleColor(kOtherTab);
    for (const auto& view :
        std::initializer_list<std::shared_ptr<qk::View>> { iconLabel, birthdayIconImageView, chooseIconButton })
        place(m_photoRow, view);

    // Name.
    titleLabel = caption("titleLabel", { 10, 92, 70, 30 }, "称呼");
    titleImageView = rowPicture("titleImageView", { 85, 89, 225, 36 });
    textFieldTitle = std::make_shared<qk::TextField>(qk::Rect { 90, 92, 215, 30 });
    textFieldTitle->setName("textFieldTitle");
    for (const auto& view :
        std::initializer_list<std::shared_ptr<qk::View>> { titleLabel, titleImageView, textFieldTitle })
        place(m_belowPhoto, view);

    // Phone.
    phoneLable = caption("phoneLable", { 10, 137, 70, 30 }, "电话");
    phoneImageView = rowPicture("phoneImageView", { 85, 134, 225, 36 });
    textFieldshouji = std::make_shared<qk::TextField>(qk::Rect { 90, 137, 215, 30 });
    textFieldshouji->setName("textFieldshouji");
    textFieldshouji->setKeyboardType(qk::KeyboardType::PhonePad);
    for (const auto& view :
        std::initializer_list<std::shared_ptr<qk::View>> { phoneLable, phoneImageView, textFieldshouji })
        place(m_phoneRow, view);

    // Date: the solar and the lunar line, the marker beside the one the repeat follows.
    gNDateLabel = caption("gNDateLabel", { 10, 182, 90, 30 }, "日期");
    dateImageViwe = rowPicture("dateImageViwe", { 85, 210, 225, 84 });
    labelGLDate = caption("labelGLDate", { 110, 216, 195, 30 }, "");
    btngongli = std::make_shared<qk::Button>(qk::Rect { 85, 213, 225, 36 });
    btngongli->setName("buttonPressedshengrigongli");
    labelnongli = caption("labelnongli", { 110, 256, 195, 30 }, "");
    btnnongli = std::make_shared<qk::Button>(qk::Rect { 85, 253, 225, 36 });
    btnnongli->setName("Pressnongli");
    selectPoint = std::make_shared<qk::ImageView>(qk::Rect { 92, 224, 14, 14 });
    selectPoint->setName("selectPoint");
    selectPoint->setBackgroundColor(kChosenTab);
    selectPoint->setCornerRadius(7);

    // Reminder.
    tiXingDateLabel = caption("tiXingDateLabel", { 10, 306, 70, 30 }, "提醒");
    tiXingImageView = rowPicture("tiXingImageView", { 85, 303, 225, 36 });
    labeljinrutix = caption("labeljinrutix", { 92, 306, 213, 30 }, "");
    tiXingButton = std::make_shared<qk::Button>(qk::Rect { 85, 303, 225, 36 });
    tiXingButton->setName("buttonPressedSelectDate");

    // Remark.
    remarkLabel = caption("remarkLabel", { 10, 354, 70, 30 }, "备注");
    remarkImageView = rowPicture("remarkImageView", { 85, 351, 225, 110 });
    textViewContent = std::make_shared<qk::TextView>(qk::Rect { 88, 354, 219, 104 });
    textViewContent->setName("textViewContent");
    textViewContent->setDelegate(this);
    for (const auto& view : std::initializer_list<std::shared_ptr<qk::View>> { gNDateLabel, dateImageViwe, labelGLDate,
             labelnongli, btngongli, btnnongli, selectPoint, tiXingDateLabel, tiXingImageView, labeljinrutix,
             tiXingButton, remarkLabel, remarkImageView, textViewContent })
        place(m_belowPhone, view);
}

void QKDiaryEditViewController::viewDidLoad()
{
    if (QKGlobal::GetJTType() != 0) {
        titleLabel->setText("稱呼");
        phoneLable->setText("電話");
        gNDateLabel->setText("出生日期");
        tiXingDateLabel->setText("提醒");
        remarkLabel->setText("備註");
    }
    auto swipe = std::make_shared<qk::SwipeGestureRecognizer>([this](qk::GestureRecognizer&) { pressBack(); });
    swipe->setDirection(qk::SwipeGestureRecognizer::Right);
    view()->addGestureRecognizer(swipe);

    if (!m_bmemoArray.empty()) {
        showCard();
        return;
    }
    bianJiButton->setHidden(true);
    shanChuButton->setHidden(true);
    hideKeyBoardButton->setHidden(true);
    tianjianshengri();
    changeClass(m_shengri == kOwnFestivalStart ? kOwnFestivalTab : kBirthdayTab);
}

void QKDiaryEditViewController::viewWillAppear(qk::Animated)
{
    auto& center = qk::NotificationCenter::defaultCenter();
    auto owner = qk::Owner(weak_from_this());
    center.removeObserver(owner);
    center.addObserver(owner, qk::Keyboard::didShowNotification, [this](const auto&) { keyboardWasShown(); });
    center.addObserver(owner, qk::Keyboard::willHideNotification, [this](const auto&) { keyboardWillBeHidden(); });
}

// Modes.

void QKDiaryEditViewController::tianjianshengri()
{
    if (m_shengri != kOwnFestivalStart)
        m_shengri = 2;
    m_nImportant = MemoType::Birthday;
    m_gongLiOrNongLi = MemoCycle::Yearly;
    SetTime(now(), now());
}

void QKDiaryEditViewController::showCard()
{
    hideKeyBoardButton->setHidden(true);
    finishLabel->setHidden(true);
    saveDataButton->setHidden(true);
    showBirthdayListButton->setHidden(true);
    bianJiButton->setHidden(false);
    shanChuButton->setHidden(false);
    auto kind = MemoType(columnNumber(m_bmemoArray, BmemoColumn::memo_type));
    if (kind == MemoType::ImportedBirthday) {
        bianJiButton->setHidden(true);
        shanChuButton->setHidden(true);
    }
    m_card = RecordCardViewController::make(m_bmemoArray, *this);
    if (!m_card)
        return;
    qk::Rect bar = topViewForChangeClass->frame();
    qk::Rect bounds = view()->bounds();
    m_card->view()->setFrame({ bar.x(), bar.y(), bounds.width(), bounds.height() - bar.y() });
    view()->addSubview(m_card->view());
}

void QKDiaryEditViewController::switchToEditing()
{
    if (m_card)
        m_card->view()->setHidden(true);
    changeClass(tabOfKind(m_nImportant));
    setIBOutletValueForBianJi();
    shanChuButton->setHidden(true);
    bianJiButton->setHidden(true);
    finishLabel->setHidden(false);
    saveDataButton->setHidden(false);
    showBirthdayListButton->setHidden(false);
}

void QKDiaryEditViewController::bianJiButtonPress()
{
    m_shengRiJiNianRiFlag = 1;
    m_nImportant = MemoType(columnNumber(m_bmemoArray, BmemoColumn::memo_type));
    qk::addTransition(*view(),
        { qk::TransitionType::Fade, qk::TransitionSubtype::FromBottom, QKGlobal::GetAnimationTime() },
        "slideanimation");
    switchToEditing();
}

void QKDiaryEditViewController::birthdayListReturn(const QKGlobal::Row& row)
{
    m_bmemoArray = row;
    m_lItemKey = columnSeconds(row, BmemoColumn::createtime);
    m_lDisItemKey = columnSeconds(row, BmemoColumn::time);
    m_shengRiJiNianRiFlag = 1;
    m_nImportant = MemoType(columnNumber(row, BmemoColumn::memo_type));
    switchToEditing();
    changeClass(kBirthdayTab);
}

void QKDiaryEditViewController::setIBOutletValueForBianJi()
{
    const auto& row = m_bmemoArray;
    m_gongLiOrNongLi = MemoCycle(columnNumber(row, BmemoColumn::cycle));
    const std::string& icon = row[BmemoColumn::icon];
    if (!icon.empty()) {
        birthdayIconImageView->setImage(qk::Image::fromFile(QKGlobal::GetDemainDocFilePath(icon)));
        m_imageTitle = icon;
    }
    textFieldTitle->setText(row[BmemoColumn::title]);
    textFieldshouji->setText(shownText(row[BmemoColumn::phone_num]));
    textViewContent->setText(row[BmemoColumn::content]);
    auto start = qk::Date(double(m_lDisItemKey));
    SetTime(start, start);
    moveMarker();
}

// The form.

void QKDiaryEditViewController::changeClass(int tag)
{
    m_nImportant = kindOfTab(tag);
    m_shengri = int(m_nImportant);
    for (int tab : { kBirthdayTab, kAnniversaryTab, kOwnFestivalTab }) {
        if (auto* button = dynamic_cast<qk::Button*>(topViewForChangeClass->viewWithTag(tab)))
            button->setTitleColor(tab == tag ? kChosenTab : kOtherTab);
    }
    layoutKind();
    if (m_textViewIsEdit) {
        m_keyBoardHeight = extraHeightForRemark();
        scrollImageView->setContentSize({ scrollImageView->bounds().width(), m_keyBoardHeight + 500 });
        scrollImageView->setContentOffset({ 0, remarkScrollOffset() });
    }
}

void QKDiaryEditViewController::layoutKind()
{
    auto moveUp = [](const std::vector<Placed>& row, double shift) {
        for (const auto& placed : row) {
            auto frame = placed.view->frame();
            placed.view->setFrame({ frame.x(), placed.y - shift, frame.width(), frame.height() });
        }
    };
    bool birthday = m_nImportant == MemoType::Birthday;
    bool phone = m_nImportant != MemoType::OwnFestival;
    for (const auto& placed : m_photoRow)
        placed.view->setHidden(!birthday);
    for (const auto& placed : m_phoneRow)
        placed.view->setHidden(!phone);
    moveUp(m_belowPhoto, RecordFormLayout::shiftBelowPhoto(m_nImportant));
    moveUp(m_phoneRow, RecordFormLayout::shiftBelowPhoto(m_nImportant));
    moveUp(m_belowPhone, RecordFormLayout::shiftBelowPhone(m_nImportant));
    moveMarker();
}

void QKDiaryEditViewController::moveMarker()
{
    auto frame = selectPoint->frame();
    selectPoint->setFrame(
        { frame.x(), RecordFormLayout::markerY(m_nImportant, m_gongLiOrNongLi), frame.width(), frame.height() });
}

double QKDiaryEditViewController::extraHeightForRemark() const
{
    switch (m_nImportant) {
    case MemoType::OwnFestival:
        return 150;
    case MemoType::Anniversary:
        return 200;
    default:
        return 250;
    }
}

double QKDiaryEditViewController::remarkScrollOffset() const
{
    switch (m_nImportant) {
    case MemoType::OwnFestival:
        return 205;
    case MemoType::Anniversary:
        return 250;
    default:
        return 300;
    }
}

void QKDiaryEditViewController::SetTime(qk::Date start, qk::Date endDate)
{
    m_startTmpDate = start;
    m_TiXingTmpDate = start;
    m_endTmpDate = endDate;
    labelGLDate->setText(RecordTexts::solarLine(start));
    labelnongli->setText(RecordTexts::lunarLine(start));
    std::string lead
        = m_bmemoArray.empty() ? labeljinrutix->text() : YearlyRecord::reminderTextOfRow(m_bmemoArray, start);
    labeljinrutix->setText(RecordTexts::reminderText(m_getBackContent, lead, start));
}

// Saving and deleting.

void QKDiaryEditViewController::pressButtonDone()
{
    if (textFieldTitle->text().empty()) {
        notice("称呼为空请输入");
        return;
    }
    bool withRow = !m_bmemoArray.empty();
    long key = withRow ? columnSeconds(m_bmemoArray, BmemoColumn::createtime) : wholeSeconds(now());
    if (!SaveData(key)) {
        // What was typed stays on the form for another try.
        notice("保存失败");
        return;
    }
    if (withRow)
        refreshOpenerAfterSave();
    pressBack();
    notice("创建成功！");
}

bool QKDiaryEditViewController::SaveData(long createtime)
{
    m_lItemKey = createtime;
    YearlyRecord::Input input;
    input.createSecond = createtime;
    input.kind = m_nImportant;
    input.cycle = m_gongLiOrNongLi;
    input.start = m_TiXingTmpDate;
    input.reminderText = labeljinrutix->text();
    input.title = textFieldTitle->text();
    input.content = textViewContent->text();
    input.phone = textFieldshouji->text();
    input.icon = m_imageTitle;
    input.savedAt = now();
    auto mode = m_shengRiJiNianRiFlag == 0 ? YearlyRecord::Save::New : YearlyRecord::Save::Edit;
    auto result = YearlyRecord::save(input, mode);
    if (!result.saved())
        return false;
    m_lItemKey = long(result.createSecond);
    if (m_nImportant != MemoType::Birthday)
        m_imageTitle.clear();
    return true;
}

void QKDiaryEditViewController::deleteButtonPress()
{
    auto sheet = std::make_shared<qk::ActionSheet>("确定要删除该条记录？", this,
        QKGlobal::GetCaptionByKey("QKApp_Cancel"), QKGlobal::GetCaptionByKey("QKAPP_DELETE"));
    sheet->setTag(kDeleteSheetTag);
    sheet->setName("deleteSheet");
    sheet->showInView(*view());
}

void QKDiaryEditViewController::clickedButtonAtIndex(qk::ActionSheet& sheet, int buttonIndex)
{
    if (sheet.tag() != kDeleteSheetTag || buttonIndex != 0)
        return;
    std::string icon = m_bmemoArray.size() > BmemoColumn::icon ? m_bmemoArray[BmemoColumn::icon] : std::string();
    YearlyRecord::remove(m_lItemKey, icon);
    refreshOpenerAfterDelete();
    close();
}

void QKDiaryEditViewController::refreshOpenerAfterSave()
{
    auto opener = m_opener.lock();
    if (auto* list = dynamic_cast<MemoListRefresh*>(opener.get())) {
        list->RefreshData();
        list->SetoffSet(wholeSeconds(m_TiXingTmpDate));
    } else if (auto* day = dynamic_cast<DayPageRefresh*>(opener.get())) {
        day->RefreshListData(m_lItemKey);
    } else if (auto* notes = dynamic_cast<NotesListRefresh*>(opener.get())) {
        notes->ReflashData();
    }
}

void QKDiaryEditViewController::refreshOpenerAfterDelete()
{
    auto opener = m_opener.lock();
    if (auto* day = dynamic_cast<DayPageRefresh*>(opener.get())) {
        day->RefreshListData(m_lItemKey);
        return;
    }
    if (auto* list = dynamic_cast<MemoListRefresh*>(opener.get())) {
        list->RefreshData();
        list->RefreshDeleteData();
    }
    if (auto* notes = dynamic_cast<NotesListRefresh*>(opener.get()))
        notes->ReflashData();
}

// Closing, the keyboard and the outward pages.

void QKDiaryEditViewController::pressBack()
{
    hideKeyBoard();
    close();
}

void QKDiaryEditViewController::close()
{
    if (!view()->superview() || view()->isHidden())
        return;
    RecordPageFrame::close(*view());
    if (auto* root = dynamic_cast<MainScreenRefresh*>(m_opener.lock().get()))
        root->RefreshTdCalendarView();
}

void QKDiaryEditViewController::hideKeyBoard()
{
    if (m_keyBoardShow)
        qk::endEditing(*view());
    hideKeyBoardButton->setHidden(true);
}

void QKDiaryEditViewController::keyboardWasShown()
{
    hideKeyBoardButton->setHidden(false);
    m_keyBoardShow = true;
}

void QKDiaryEditViewController::textViewDidBeginEditing(qk::TextView&)
{
    m_textViewIsEdit = true;
    m_keyBoardHeight = extraHeightForRemark();
    auto size = scrollImageView->contentSize();
    scrollImageView->setContentSize({ size.width, size.height + m_keyBoardHeight });
    scrollImageView->setContentOffset({ 0, remarkScrollOffset() });
}

void QKDiaryEditViewController::keyboardWillBeHidden()
{
    if (m_textViewIsEdit) {
        auto size = scrollImageView->contentSize();
        scrollImageView->setContentSize({ size.width, size.height - m_keyBoardHeight });
        scrollImageView->setContentOffset({ 0, 0 });
        m_textViewIsEdit = false;
    }
    m_keyBoardHeight = 0;
    m_keyBoardShow = false;
    hideKeyBoardButton->setHidden(true);
}

void QKDiaryEditViewController::showBirthDayList()
{
    hideKeyBoard();
    auto list = std::make_shared<ShowBirthdaysListViewController>();
    list->setQkdiaryeditViewController(std::static_pointer_cast<QKDiaryEditViewController>(shared_from_this()));
    m_covering.push_back(list);
    view()->addSubview(list->view());
}

void QKDiaryEditViewController::turnNextViewForShengRiAndJiNianRi()
{
    SMSBlessingViewControllerArguments arguments;
    arguments.smsCategory = 0;
    std::string phone = m_bmemoArray.size() > BmemoColumn::phone_num ? m_bmemoArray[BmemoColumn::phone_num] : "";
    if (!phone.empty() && phone != "(null)") {
        arguments.birthdayYN = false;
        arguments.recipientPeople = { phone };
    } else {
        arguments.birthdayYN = true;
    }
    arguments.titleString = "生日";
    if (auto page = PageRegistry::make("SMSBlessingViewController", *this, arguments))
        presentViewController(page, qk::Animated::Yes);
}

void QKDiaryEditViewController::notice(const std::string& message)
{
    auto* window = qk::Window::keyWindow();
    if (!window)
        return;
    auto alert = MyAlertView::initBackGroundImage(
        qk::Image::named("bg.png"), nullptr, "提示", message, 250, std::nullopt, qk::Image::named("button.png"));
    alert->setName("notice");
    auto frame = alert->frame();
    alert->setFrame({ frame.x() + (window->bounds().width() - 320) / 2, frame.y(), frame.width(), frame.height() });
    window->addSubview(alert);
}
