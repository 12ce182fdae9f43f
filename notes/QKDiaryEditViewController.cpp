/*
 * Shows one birthday, anniversary or festival record as a read-only card, or as a form that
 * creates or edits it. With a row found at construction viewDidLoad puts the card over the form;
 * without one it starts a new record, and switchToEditing leads from the card to the form. Dates
 * from either picker, the address book or a loaded row pass through SetTime, which updates the
 * labels and the dates that SaveData reads. The kind in m_nImportant decides which rows show and
 * how far the others move up. Two photo names, the form's and the row's, settle which image files
 * are deleted on save, close and a new pick.
 */
#include "notes/QKDiaryEditViewController.h"

#include "engine/IDJChineseCalendar.h"
#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalImages.h"
#include "engine/QKGlobalLunar.h"
#include "engine/QKGlobalSettings.h"
#include "notes/RecordCardViewController.h"
#include "notes/RecordPhoto.h"
#include "notes/RecordTexts.h"
#include "notes/ShowBirthdaysListViewController.h"
#include "pages/BackgroundTap.h"
#include "pages/MemoEditorDone.h"
#include "pages/MessageSending.h"
#include "pages/PageClosed.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/SwipeBack.h"
#include "pages/ViewKit.h"
#include "pages/arguments/ExNongLiViewControllerArguments.h"
#include "pages/arguments/QKDiarySelectDateViewControllerArguments.h"
#include "pages/arguments/SMSBlessingViewControllerArguments.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FrontStack.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PhotoPickerController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"
#include "userdata/YearlyRecord.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kKindBarHeight = 40;
// The three tab values are also the buttons' view tags: changeClass finds the buttons by them, and
// kindOfTab and tabOfKind translate them to and from the record's kind.
constexpr int kBirthdayTab = 1001;
constexpr int kAnniversaryTab = 1002;
constexpr int kOwnFestivalTab = 1003;
// When m_shengri holds this value before the view loads, a new record opens on the festival tab
// instead of the birthday tab.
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

// A tag outside the three tabs counts as a birthday.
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

// Kinds without a tab of their own, such as ImportedBirthday, go to the birthday tab. Passing the
// result to changeClass therefore turns such a kind into a plain Birthday.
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

// The form's captions and values.
const ViewKit::TextStyle kFormText { qk::Font::systemFont(15), qk::Color::black() };

// A picture as the white rounded box behind a row's value.
std::shared_ptr<qk::ImageView> rowBox(std::shared_ptr<qk::ImageView> picture)
{
    picture->setBackgroundColor(qk::Color { 1, 1, 1, 0.9 });
    picture->setCornerRadius(4);
    picture->setBorderWidth(0.5);
    picture->setBorderColor(qk::Color::lightGray());
    return picture;
}

// Returns the label it was given, so that creating, captioning and storing a label fit in one
// expression.
std::shared_ptr<qk::Label> captioned(std::shared_ptr<qk::Label> label, const std::string& text)
{
    label->setText(text);
    return label;
}

} // namespace

QKDiaryEditViewController::~QKDiaryEditViewController()
{
    qk::NotificationCenter::defaultCenter().removeObserver(qk::Owner(weak_from_this()));
}

// Looks the row up by its creation second. When none is found the editor is still returned, with
// m_bmemoArray empty, and viewDidLoad then opens it as a new record.
std::shared_ptr<QKDiaryEditViewController> QKDiaryEditViewController::initWithArrayData(long createtime)
{
    auto editor = std::make_shared<QKDiaryEditViewController>();
    editor->m_lItemKey = createtime;
    editor->m_bmemoArray = BmemoStore::find(createtime);
    if (!editor->m_bmemoArray)
        qk::NSLog("record " + std::to_string(createtime) + " is not there");
    return editor;
}

// Rows of the system table are looked up by creation second and title together, then converted to
// the same BmemoRow the other records use, so the card and the form need no second path.
std::shared_ptr<QKDiaryEditViewController> QKDiaryEditViewController::initWithArraySystemData(
    long createtime, const std::string& title)
{
    auto editor = std::make_shared<QKDiaryEditViewController>();
    editor->m_lItemKey = createtime;
    if (auto row = YearlyRecord::findSystem(createtime, title))
        editor->m_bmemoArray = BmemoRow::fromColumns(*row, BmemoRow::Table::SystemBmemo);
    if (!editor->m_bmemoArray)
        qk::NSLog("contact birthday " + std::to_string(createtime) + " is not there");
    return editor;
}

// Building the views.

void QKDiaryEditViewController::loadView()
{
    // The frame comes first: it supplies the view that the bars and the form are added to, and the
    // owner that their tap handlers are tied to.
    m_frame = PageFrame::build({ .viewName = "QKDiaryEditView", .title = "" }, qk::Owner(weak_from_this()));
    imageView = m_frame.imageView;
    imagesxTop = m_frame.imagesxTop;
    double width = m_frame.view->bounds().width();
    backButton = m_frame.addBackBarButton("pressBack", "返回", { 5, 22, 50, 30 }, [this] { pressBack(); });
    // The right end of the bar has two shared places. 列表 and 编辑 both sit at width - 110, 完成 and 删除
    // both at width - 55 (210 and 265 on a 320-point screen), so one button of each pair has to be
    // hidden in every mode. viewDidLoad, showCard and switchToEditing see to that.
    hideKeyBoardButton
        = m_frame.addBarButton("hideKeyBoard", "收起", { width - 165, 22, 50, 30 }, [this] { hideKeyBoard(); });
    showBirthdayListButton
        = m_frame.addBarButton("showBirthDayList", "列表", { width - 110, 22, 50, 30 }, [this] { showBirthDayList(); });
    saveDataButton
        = m_frame.addBarButton("pressButtonDone", "", { width - 55, 22, 50, 30 }, [this] { pressButtonDone(); });
    // The save button has an empty title; this label in the same frame draws its text. The two
    // must be shown and hidden together.
    finishLabel = ViewKit::label(*m_frame.view, "finishLabel", { width - 55, 22, 50, 30 },
        { kFormText.font, qk::Color::white(), qk::TextAlignment::Center });
    finishLabel->setText("完成");
    bianJiButton = m_frame.addBarButton(
        "bianJiButtonPress", "编辑", { width - 110, 22, 50, 30 }, [this] { bianJiButtonPress(); });
    shanChuButton = m_frame.addBarButton(
        "deleteButtonPress", "删除", { width - 55, 22, 50, 30 }, [this] { deleteButtonPress(); });
    // The kind bar has to exist before the form, because buildForm inserts its scroll view beneath
    // it.
    buildKindBar(width);
    buildForm();
    setView(m_frame.view);
}

void QKDiaryEditViewController::buildKindBar(double width)
{
    topViewForChangeClass = std::make_shared<qk::View>(qk::Rect { 0, PageFrame::kBarHeight, width, kKindBarHeight });
    topViewForChangeClass->setName("topViewForChangeClass");
    topViewForChangeClass->setBackgroundColor(qk::Color { 1, 1, 1, 0.95 });
    const bool traditional = QKGlobal::GetJTType() == 1;
    const std::pair<int, const char*> tabs[] = { { kBirthdayTab, "生日" },
        { kAnniversaryTab, traditional ? "紀念日" : "纪念日" }, { kOwnFestivalTab, traditional ? "節日" : "节日" } };
    // Three equal tabs across the full width: at 375 points each is 125 wide, starting at 0, 125
    // and 250.
    double tabWidth = width / 3;
    for (int i = 0; i < 3; ++i) {
        auto tab = std::make_shared<qk::Button>(qk::Rect { i * tabWidth, 0, tabWidth, kKindBarHeight });
        tab->setTag(tabs[i].first);
        tab->setName("changeClass." + std::to_string(tabs[i].first));
        tab->setTitle(tabs[i].second);
        tab->setTitleColor(kOtherTab);
        // The tag is copied so the handler keeps its own value; the loop variable and the local
        // table are gone by the time the tab is tapped.
        int tag = tabs[i].first;
        ViewKit::onTap(*tab, m_frame.owner, [this, tag] { changeClass(tag); });
        topViewForChangeClass->addSubview(tab);
    }
    m_frame.view->addSubview(topViewForChangeClass);
}

void QKDiaryEditViewController::buildForm()
{
    qk::Rect bounds = m_frame.view->bounds();
    double top = PageFrame::kBarHeight + kKindBarHeight;
    scrollImageView = std::make_shared<qk::ScrollView>(
        qk::Rect { 0, top, bounds.width(), bounds.height() - top - PageFrame::kBottomMargin });
    scrollImageView->setName("scrollImageView");
    scrollImageView->setShowsVerticalScrollIndicator(false);
    // This is the resting height. Editing the remark and opening the lunar wheels add to it for a
    // while and take the same amount off again when they end.
    scrollImageView->setContentSize({ bounds.width(), RecordFormLayout::kContentHeight });
    m_frame.view->insertSubviewBelow(scrollImageView, topViewForChangeClass.get());

    // The 320-point form sits in the middle of wider screens.
    double dx = (bounds.width() - 320) / 2;
    // Records each view's designed y before centring it sideways; a 375-point screen gives a dx of
    // 27.5. layoutKind later computes positions from that stored y, so switching kinds back and
    // forth does not add up shifts. A view may be placed just once, or it would move sideways by
    // dx twice.
    auto place = [&](std::vector<Placed>& row, std::initializer_list<std::shared_ptr<qk::View>> views) {
        for (const auto& view : views) {
            row.push_back({ view, view->frame().y() });
            view->setFrame(
                { view->frame().x() + dx, view->frame().y(), view->frame().width(), view->frame().height() });
        }
    };
    auto& form = *scrollImageView;

    // Photo.
    iconLabel = captioned(ViewKit::label(form, "iconLabel", { 10, 27, 70, 30 }, kFormText), "照片");
    birthdayIconImageView = ViewKit::picture(form, "birthdayIconImageView", { 100, 2, 80, 80 });
    birthdayIconImageView->setBackgroundColor(qk::Color::lightGray());
    birthdayIconImageView->setContentMode(qk::ContentMode::AspectFill);
    birthdayIconImageView->setCornerRadius(40);
    birthdayIconImageView->setClipsToBounds(true);
    chooseIconButton = ViewKit::button(
        form, "chooseImageAsIcon", { 200, 27, 100, 30 }, m_frame.owner, [this] { chooseImageAsIcon(); });
    const bool traditional = QKGlobal::GetJTType() == 1;
    chooseIconButton->setTitle(traditional ? "選擇照片" : "选择照片");
    chooseIconButton->setTitleColor(kOtherTab);
    // The form is split into four groups by what can disappear above them: the photo row, the name
    // row below it, the phone row, and everything below the phone. A new row must join the group
    // that matches its position, or it stays put when a kind hides the rows above.
    place(m_photoRow, { iconLabel, birthdayIconImageView, chooseIconButton });

    // Name.
    titleLabel = captioned(ViewKit::label(form, "titleLabel", { 10, 92, 70, 30 }, kFormText), "称呼");
    titleImageView = rowBox(ViewKit::picture(form, "titleImageView", { 85, 89, 225, 36 }));
    textFieldTitle = form.add<qk::TextField>(qk::Rect { 90, 92, 165, 30 });
    textFieldTitle->setName("textFieldTitle");
    auto addressBook
        = ViewKit::button(form, "selectFromAddressBook", { 255, 92, 55, 30 }, traditional ? "通訊錄" : "通讯录",
            { qk::Font::systemFont(13), kOtherTab }, m_frame.owner, [this] { selectFromAddressBook(); });
    place(m_belowPhoto, { titleLabel, titleImageView, textFieldTitle, addressBook });

    // Phone.
    phoneLable = captioned(ViewKit::label(form, "phoneLable", { 10, 137, 70, 30 }, kFormText), "电话");
    phoneImageView = rowBox(ViewKit::picture(form, "phoneImageView", { 85, 134, 225, 36 }));
    textFieldshouji = form.add<qk::TextField>(qk::Rect { 90, 137, 215, 30 });
    textFieldshouji->setName("textFieldshouji");
    textFieldshouji->setKeyboardType(qk::KeyboardType::PhonePad);
    place(m_phoneRow, { phoneLable, phoneImageView, textFieldshouji });

    // Date: the solar and the lunar line, the marker beside the one the repeat follows.
    gNDateLabel = captioned(ViewKit::label(form, "gNDateLabel", { 10, 182, 90, 30 }, kFormText), "日期");
    dateImageViwe = rowBox(ViewKit::picture(form, "dateImageViwe", { 85, 210, 225, 84 }));
    labelGLDate = ViewKit::label(form, "labelGLDate", { 110, 216, 195, 30 }, kFormText);
    labelnongli = ViewKit::label(form, "labelnongli", { 110, 256, 195, 30 }, kFormText);
    // The date buttons have no title and lie over the two date labels, so that a tap anywhere on a
    // line chooses that calendar and opens its picker.
    btngongli = ViewKit::button(form, "buttonPressedshengrigongli", { 85, 213, 225, 36 }, m_frame.owner,
        [this] { buttonPressedshengrigongli(); });
    btnnongli = ViewKit::button(form, "Pressnongli", { 85, 253, 225, 36 }, m_frame.owner, [this] { Pressnongli(); });
    // The y given here is provisional; moveMarker sets it from the kind and the chosen calendar.
    selectPoint = ViewKit::picture(form, "selectPoint", { 92, 224, 14, 14 });
    selectPoint->setBackgroundColor(kChosenTab);
    selectPoint->setCornerRadius(7);

    // Reminder.
    tiXingDateLabel = captioned(ViewKit::label(form, "tiXingDateLabel", { 10, 306, 70, 30 }, kFormText), "提醒");
    tiXingImageView = rowBox(ViewKit::picture(form, "tiXingImageView", { 85, 303, 225, 36 }));
    labeljinrutix = ViewKit::label(form, "labeljinrutix", { 92, 306, 213, 30 }, kFormText);
    tiXingButton = ViewKit::button(
        form, "buttonPressedSelectDate", { 85, 303, 225, 36 }, m_frame.owner, [this] { buttonPressedSelectDate(); });

    // Remark.
    remarkLabel = captioned(ViewKit::label(form, "remarkLabel", { 10, 354, 70, 30 }, kFormText), "备注");
    remarkImageView = rowBox(ViewKit::picture(form, "remarkImageView", { 85, 351, 225, 110 }));
    textViewContent = form.add<qk::TextView>(qk::Rect { 88, 354, 219, 104 });
    textViewContent->setName("textViewContent");
    textViewContent->setDelegate(this);
    place(m_belowPhone,
        { gNDateLabel, dateImageViwe, labelGLDate, labelnongli, btngongli, btnnongli, selectPoint, tiXingDateLabel,
            tiXingImageView, labeljinrutix, tiXingButton, remarkLabel, remarkImageView, textViewContent });
    // The draft follows the three text inputs. The date, the kind and the photo are not among
    // them.
    m_draft.follow({ textFieldTitle, textFieldshouji, textViewContent });
}

void QKDiaryEditViewController::viewDidLoad()
{
    // Replaces captions that buildForm has already set, so it has to run after loadView.
    if (QKGlobal::GetJTType() != 0) {
        titleLabel->setText("稱呼");
        phoneLable->setText("電話");
        gNDateLabel->setText("出生日期");
        tiXingDateLabel->setText("提醒");
        remarkLabel->setText("備註");
    }
    addSwipeBack(*view(), qk::Owner(weak_from_this()), [this] { pressBack(); });
    // A tap beside the inputs puts the keyboard away; an open date picker keeps its own buttons.
    BackgroundTap::install(*view(), qk::Owner(weak_from_this()), [this] {
        // The focus check keeps a tap from touching 收起 when no input is active; with just a picker
        // open, the button has to stay.
        if (textFieldTitle->isFirstResponder() || textFieldshouji->isFirstResponder()
            || textViewContent->isFirstResponder()) {
            qk::endEditing(*view());
            hideKeyBoardButton->setHidden(true);
        }
    });

    // A loaded row starts as a card, with the form built but covered. The form gets the row's
    // values later, in switchToEditing.
    if (m_bmemoArray) {
        showCard();
        return;
    }
    bianJiButton->setHidden(true);
    shanChuButton->setHidden(true);
    hideKeyBoardButton->setHidden(true);
    // Has to come before the tab is chosen: it leaves a preset festival start in m_shengri
    // untouched, the next line reads it, and changeClass then overwrites m_shengri with the kind.
    tianjianshengri();
    changeClass(m_shengri == kOwnFestivalStart ? kOwnFestivalTab : kBirthdayTab);
}

void QKDiaryEditViewController::viewWillAppear(qk::Animated)
{
    auto& center = qk::NotificationCenter::defaultCenter();
    auto owner = qk::Owner(weak_from_this());
    // The page can appear more than once. Dropping its earlier registrations first keeps each
    // keyboard notification from running its handler twice.
    center.removeObserver(owner);
    center.addObserver(owner, qk::Keyboard::didShowNotification, [this](const auto&) { keyboardWasShown(); });
    center.addObserver(owner, qk::Keyboard::willHideNotification, [this](const auto&) { keyboardWillBeHidden(); });
}

// Modes.

void QKDiaryEditViewController::tianjianshengri()
{
    // The festival start has to survive until viewDidLoad has picked the tab from it.
    if (m_shengri != kOwnFestivalStart)
        m_shengri = 2;
    m_nImportant = MemoType::Birthday;
    m_gongLiOrNongLi = MemoCycle::Yearly;
    // With no row loaded, SetTime takes the reminder's lead from the text now on the reminder
    // label.
    SetTime(now(), now());
}

// Swaps the bar to card mode: the buttons that belong to the form go, and 编辑 and 删除 take their
// places.
void QKDiaryEditViewController::showCard()
{
    hideKeyBoardButton->setHidden(true);
    finishLabel->setHidden(true);
    saveDataButton->setHidden(true);
    showBirthdayListButton->setHidden(true);
    bianJiButton->setHidden(false);
    shanChuButton->setHidden(false);
    // Imported birthdays can be looked at here but neither edited nor deleted, so both buttons go
    // again.
    if (m_bmemoArray->memoType == MemoType::ImportedBirthday) {
        bianJiButton->setHidden(true);
        shanChuButton->setHidden(true);
    }
    m_card = RecordCardViewController::make(*m_bmemoArray, *this);
    if (!m_card)
        return;
    // The frame can be set only once m_card exists, since the method returns early without a card.
    setBirthdayViewFrame({});
    view()->addSubview(m_card->view());
}

// The rectangle passed in is ignored. The card reaches from the top of the kind bar to the bottom
// of the page, covering the tabs and the form but leaving the title bar and its buttons free.
void QKDiaryEditViewController::setBirthdayViewFrame(const qk::Rect&)
{
    if (!m_card)
        return;
    qk::Rect bar = topViewForChangeClass->frame();
    m_card->view()->setFrame({ bar.x(), bar.y(), view()->bounds().width(), view()->bounds().height() - bar.y() });
}

int QKDiaryEditViewController::getDayOfWeek(int weekday)
{
    return YearlyRecord::getDayOfWeek(weekday);
}

long QKDiaryEditViewController::dateTuiSuan(qk::Date a, qk::Date b)
{
    return YearlyRecord::dateTuiSuan(a, b);
}

std::string QKDiaryEditViewController::getTiQianString(qk::Date startDay, qk::Date reminderDay, qk::Date startDate)
{
    return YearlyRecord::getTiQianString(startDay, reminderDay, startDate);
}

// Expects m_bmemoArray and m_nImportant to be set by the caller. The card is hidden, not removed,
// and the bar returns to form mode.
void QKDiaryEditViewController::switchToEditing()
{
    if (m_card)
        m_card->view()->setHidden(true);
    // The kind is settled before the values are filled in, because the marker's position depends
    // on the kind as well as on the row's calendar.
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
    if (!m_bmemoArray)
        return;
    // A flag other than 0 makes SaveData update the existing record; with 0 it would create a new
    // one.
    m_shengRiJiNianRiFlag = 1;
    m_nImportant = m_bmemoArray->memoType;
    qk::addTransition(*view(),
        { qk::TransitionType::Fade, qk::TransitionSubtype::FromBottom, QKGlobal::GetAnimationTime() },
        "slideanimation");
    switchToEditing();
}

// Turns the open form, even one begun for a new record, into an edit of the chosen row. Both keys
// are taken from that row: the creation second identifies it, and the start second supplies the
// date the form shows.
void QKDiaryEditViewController::birthdayListReturn(const BmemoRow& row)
{
    m_bmemoArray = row;
    m_lItemKey = long(row.createSecond);
    m_lDisItemKey = long(row.startSecond);
    m_shengRiJiNianRiFlag = 1;
    m_nImportant = row.memoType;
    switchToEditing();
    // A row chosen from this list is edited as a birthday, whatever kind switchToEditing has just
    // shown for it.
    changeClass(kBirthdayTab);
}

void QKDiaryEditViewController::setIBOutletValueForBianJi()
{
    if (!m_bmemoArray)
        return;
    const auto& row = *m_bmemoArray;
    m_gongLiOrNongLi = row.cycle;
    const std::string& icon = row.icon;
    // A photo picked before a birthday was chosen from the list stays for it, unless the
    // birthday has one of its own; then the picked file is nobody's.
    std::string unsaved = unsavedPhoto();
    // The unsaved name has to be read before this assignment. Suppose the form and the old row
    // both name "a" and the new row names "b": read first, nothing is unsaved. Read afterwards,
    // "a" would differ from "b", pass for an unsaved pick and be deleted although the old row
    // still uses it.
    m_storedImageTitle = icon;
    if (!icon.empty()) {
        if (!unsaved.empty())
            QKGlobal::RemoveRurEdurImage(unsaved);
        birthdayIconImageView->setImage(qk::Image::fromFile(QKGlobal::GetDemainDocFilePath(icon)));
        m_imageTitle = icon;
    } else {
        // Another record's stored photo is not carried over.
        m_imageTitle = unsaved;
        if (unsaved.empty())
            birthdayIconImageView->setImage({});
    }
    textFieldTitle->setText(row.title.str());
    textFieldshouji->setText(withoutNullMark(row.phoneNum).str());
    textViewContent->setText(row.content);
    // The text just filled in becomes the draft's starting point, so leaving without typing does
    // not raise the question about unsaved input.
    m_draft.keep();
    // The start comes from m_lDisItemKey, not from the row. birthdayListReturn sets it to the
    // row's start second before coming here.
    auto start = qk::Date(double(m_lDisItemKey));
    SetTime(start, start);
    // The calendar may have changed since changeClass placed the marker, so it is placed again.
    moveMarker();
}

// The form.

void QKDiaryEditViewController::changeClass(int tag)
{
    // The kind is set before layoutKind runs, which reads it for visibility, shifts and the
    // marker. Typed text stays in the fields when the tab changes, even in rows that become
    // hidden.
    m_nImportant = kindOfTab(tag);
    m_shengri = int(m_nImportant);
    for (int tab : { kBirthdayTab, kAnniversaryTab, kOwnFestivalTab }) {
        if (auto* button = dynamic_cast<qk::Button*>(topViewForChangeClass->viewWithTag(tab)))
            button->setTitleColor(tab == tag ? kChosenTab : kOtherTab);
    }
    layoutKind();
    // The extra room for the remark depends on the kind, so a tab change while the remark is
    // edited works it out afresh. A festival gives 150 + 500 = 650, and keyboardWillBeHidden later
    // takes the same 150 off, leaving 500.
    if (m_textViewIsEdit) {
        m_keyBoardHeight = extraHeightForRemark();
        scrollImageView->setContentSize({ scrollImageView->bounds().width(), m_keyBoardHeight + 500 });
        scrollImageView->setContentOffset({ 0, remarkScrollOffset() });
    }
}

// Birthdays show every row, anniversaries lose the photo, and festivals lose the photo and the
// phone. The rows further down close the gap.
void QKDiaryEditViewController::layoutKind()
{
    // Computes from the stored y, not from the current frame, so calling it repeatedly with the
    // same kind changes nothing.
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
    // The phone row moves by the same amount as the name row, since just the photo can be missing
    // above it. The last group has its own shift because the phone row can be missing as well.
    moveUp(m_phoneRow, RecordFormLayout::shiftBelowPhoto(m_nImportant));
    moveUp(m_belowPhone, RecordFormLayout::shiftBelowPhone(m_nImportant));
    moveMarker();
}

// Moves the marker vertically only; its x already includes the centring done in buildForm.
void QKDiaryEditViewController::moveMarker()
{
    auto frame = selectPoint->frame();
    selectPoint->setFrame(
        { frame.x(), RecordFormLayout::markerY(m_nImportant, m_gongLiOrNongLi), frame.width(), frame.height() });
}

// Scroll height added while the remark is edited. The fewer rows the kind shows above the remark,
// the less is needed.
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

// Follows the same order as the extra height: a festival's remark lies highest in the form, so it
// scrolls least, 205 points against 300 for a birthday.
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

// Start, reminder base and both date lines change together here, so the solar and lunar text
// describe the same day. Callers that change the date should come through this method instead of
// setting the labels.
void QKDiaryEditViewController::SetTime(qk::Date start, qk::Date endDate)
{
    m_startTmpDate = start;
    m_TiXingTmpDate = start;
    m_endTmpDate = endDate;
    labelGLDate->setText(RecordTexts::solarLine(start));
    labelnongli->setText(RecordTexts::lunarLine(start));
    // An existing row supplies its own reminder lead. A new record has none, so the lead is read
    // back from the label, and a choice shown there carries over when the date changes.
    std::string lead = m_bmemoArray ? YearlyRecord::reminderTextOfRow(*m_bmemoArray, start) : labeljinrutix->text();
    labeljinrutix->setText(RecordTexts::reminderText(m_getBackContent, lead, start));
}

// Saving and deleting.

void QKDiaryEditViewController::pressButtonDone()
{
    if (qk::isBlankText(textFieldTitle->text())) {
        notice("称呼为空请输入");
        return;
    }
    // Remembered before saving, because an edited record is announced afterwards and a new one is
    // not.
    bool withRow = m_bmemoArray.has_value();
    // The creation second is the record's key. An edit keeps the one it has; a new record takes
    // the present time in whole seconds.
    long key = withRow ? long(m_bmemoArray->createSecond) : wholeSeconds(now());
    if (!SaveData(key)) {
        // What was typed stays on the form for another try.
        notice("保存失败");
        return;
    }
    // Must come before pressBack, which would otherwise find the draft changed and ask whether to
    // discard what has just been saved.
    m_draft.keep();
    pressBack();
    if (withRow)
        announceSave();
    notice("创建成功！");
}

// Gathers the form into one input and writes it. On failure it returns before any photo name or
// file is touched, so another attempt starts from the same state.
bool QKDiaryEditViewController::SaveData(long createtime)
{
    m_lItemKey = createtime;
    YearlyRecord::Input input;
    input.createSecond = createtime;
    input.kind = m_nImportant;
    input.cycle = m_gongLiOrNongLi;
    input.start = m_TiXingTmpDate;
    // The label's text is itself the data that gets stored, so a change to how the reminder is
    // worded on screen also changes what is saved.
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
    // The store reports the key it finally used, and that replaces the one passed in, so a later
    // delete addresses the right record.
    m_lItemKey = long(result.createSecond);
    // Other kinds carry no photo. If a birthday with stored photo "a" is saved as an anniversary,
    // the form's name becomes empty here, differs from "a", and the next check deletes the file.
    if (m_nImportant != MemoType::Birthday)
        m_imageTitle.clear();
    // The photo the row named before goes once the row names another one (or none).
    if (!m_storedImageTitle.empty() && m_storedImageTitle != m_imageTitle)
        QKGlobal::RemoveRurEdurImage(m_storedImageTitle);
    // The two names must agree after a save; otherwise close would take the photo just saved for
    // an unsaved pick and delete it.
    m_storedImageTitle = m_imageTitle;
    return true;
}

void QKDiaryEditViewController::deleteButtonPress()
{
    auto sheet = std::make_shared<qk::ActionSheet>("确定要删除该条记录？", weakAs<qk::ActionSheetDelegate>(),
        QKGlobal::GetCaptionByKey("QKApp_Cancel"), QKGlobal::GetCaptionByKey("QKAPP_DELETE"));
    // The tag lets clickedButtonAtIndex recognise this sheet; answers from other sheets are
    // ignored there.
    sheet->setTag(kDeleteSheetTag);
    sheet->setName("deleteSheet");
    sheet->showInView(*view());
}

void QKDiaryEditViewController::clickedButtonAtIndex(qk::ActionSheet& sheet, int buttonIndex)
{
    if (sheet.tag() != kDeleteSheetTag || buttonIndex != 0)
        return;
    // The photo's name is taken from the row, not from the form, so that the removal concerns the
    // file the record names.
    std::string icon = m_bmemoArray ? m_bmemoArray->icon : std::string();
    if (!YearlyRecord::remove(m_lItemKey, icon).saved()) {
        // The record is still there: the card stays and says so.
        notice("删除失败");
        return;
    }
    // Closes directly instead of through pressBack, so no question about unsaved text follows a
    // deletion.
    close();
}

void QKDiaryEditViewController::announceSave()
{
    auto time = qk::Plist::dictionary();
    time.set(MemoEditorDone::kTime, std::int64_t(wholeSeconds(m_TiXingTmpDate)));
    // The cast fixes which base class's address goes out as the sender. This class is also used
    // through delegate interfaces, and those pointers can have a different address for the same
    // object.
    qk::NotificationCenter::defaultCenter().post(
        MemoEditorDone::kRecordSaved, static_cast<qk::ViewController*>(this), time);
}

// Closing, the keyboard and the outward pages.

std::string QKDiaryEditViewController::leaveQuestion() const
{
    // Kinds without a word of their own read as a birthday. A festival, for instance, asks
    // 节日尚未保存，放弃输入的内容？
    std::string kind = m_nImportant == MemoType::Anniversary ? "纪念日"
        : m_nImportant == MemoType::OwnFestival              ? "节日"
                                                             : "生日";
    return kind + "尚未保存，放弃输入的内容？";
}

bool QKDiaryEditViewController::askBeforeEnding(std::function<void()> end)
{
    // Let go, the form goes as its back control takes it, with a photo picked on this visit.
    return m_leaveQuestion.askBeforeEnding(
        m_draft.changed(), *view(), leaveQuestion(), std::move(end), [this] { close(); });
}

void QKDiaryEditViewController::pressBack()
{
    // The user's own way back (返回, the swipe, Escape at a desktop) would drop what they typed
    // without a word: it asks first, as the program's end does.
    if (m_draft.changed()) {
        m_leaveQuestion.ask(*view(), leaveQuestion(), [this] {
            hideKeyBoard();
            close();
        });
        // The page stays open until the question is answered; the closing steps run from the
        // handler passed above.
        return;
    }
    hideKeyBoard();
    close();
}

void QKDiaryEditViewController::close()
{
    // A view that is off the screen or hidden counts as closed already, so a repeated call neither
    // deletes a file nor tells the opener again.
    if (!view()->superview() || view()->isHidden())
        return;
    // A photo picked on this visit and never saved is nobody's.
    if (auto photo = unsavedPhoto(); !photo.empty()) {
        QKGlobal::RemoveRurEdurImage(photo);
        // Resets the form to the row's photo, so the deleted name no longer counts as unsaved.
        m_imageTitle = m_storedImageTitle;
    }
    PageFrame::close(*view());
    PageClosed::announce(m_opener);
}

// Puts away whichever is up, the keyboard first. m_keyBoardShow follows the keyboard's
// notifications, not the focus, so a focused field without an on-screen keyboard falls through to
// the picker check.
void QKDiaryEditViewController::hideKeyBoard()
{
    if (m_keyBoardShow)
        qk::endEditing(*view());
    else if (datePickerShown())
        closePickers();
    hideKeyBoardButton->setHidden(true);
}

void QKDiaryEditViewController::keyboardWasShown()
{
    // Keyboard and pickers share the bottom of the screen, so an open picker gives way, and a
    // solar picker's date is accepted as it goes. This has to happen before the button is shown,
    // because closing a picker hides 收起.
    if (datePickerShown())
        closePickers();
    showHideKeyBoardButton();
    m_keyBoardShow = true;
}

// The toolbars stand for their pickers. They stay allocated after closing, so a non-null pointer
// alone does not mean a picker is open.
bool QKDiaryEditViewController::datePickerShown() const
{
    return (selectdateToolbar && !selectdateToolbar->isHidden())
        || (selectdateToolbarr && !selectdateToolbarr->isHidden());
}

void QKDiaryEditViewController::closePickers()
{
    // The solar picker's date becomes the start; the lunar wheels have set it already.
    if (selectdateToolbar && !selectdateToolbar->isHidden())
        toolbarItemDonePressed();
    if (selectdateToolbarr && !selectdateToolbarr->isHidden())
        toolbarItemDonePressedd();
}

// The solar date picker.

std::shared_ptr<qk::Toolbar> QKDiaryEditViewController::makeToolbar(
    double y, std::function<void()> cancel, std::function<void()> done)
{
    auto toolbar = std::make_shared<qk::Toolbar>(qk::Rect { 0, y, view()->bounds().width(), 44 });
    auto cancelItem = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_Cancel"),
        qk::BarButtonItemStyle::Bordered, [cancel = std::move(cancel)](qk::BarButtonItem&) { cancel(); });
    // The flexible space pushes cancel to the left end and confirm to the right.
    auto space = std::make_shared<qk::BarButtonItem>(qk::BarButtonSystemItem::FlexibleSpace);
    auto doneItem = std::make_shared<qk::BarButtonItem>(QKGlobal::GetCaptionByKey("QKApp_OK"),
        qk::BarButtonItemStyle::Done, [done = std::move(done)](qk::BarButtonItem&) { done(); });
    toolbar->setItems({ cancelItem, space, doneItem });
    return toolbar;
}

void QKDiaryEditViewController::standsInFront(
    qk::Toolbar& bar, const std::shared_ptr<qk::View>& wheels, std::function<void()> cancel, std::function<void()> done)
{
    // Its bar's 取消 for Escape, 确定 for Return; the wheels under the bar are the chooser's too,
    // and so is 收起, which puts it away.
    auto answer = [](std::function<void()> action) {
        // Wraps an action without a result as one that returns true, the form in which the leave
        // and confirm handlers are passed on.
        return [action = std::move(action)] {
            action();
            return true;
        };
    };
    qk::standInFront(bar,
        { .kind = qk::FrontKind::PopUp,
            .leave = answer(std::move(cancel)),
            .confirm = answer(std::move(done)),
            .parts = { wheels, hideKeyBoardButton } });
}

// Builds a fresh bar and picker on every call, opened on the current start. It does not hide the
// lunar wheels; callers that may have them open do that first.
void QKDiaryEditViewController::ShowDatePickerVieww()
{
    double height = view()->bounds().height();
    double toolbarY = 224;
    double pickerY = 264;
    // On a screen 667 points high the bar starts at 466 and the wheels at 506, leaving 161 points
    // for them instead of the full 216. The default offsets on a 480-point screen leave exactly
    // 480 - 264 = 216.
    if (QKGlobal::isIPhone6() || QKGlobal::isIPhone6Plus()) {
        toolbarY = height - 201;
        pickerY = height - 161;
    } else if (QKGlobal::isIPhone5()) {
        toolbarY = 367;
        pickerY = 407;
    }
    // The earlier pair was merely hidden when it closed. Without removing it, each opening would
    // leave another bar and picker in the view.
    if (selectdateToolbar)
        selectdateToolbar->removeFromSuperview();
    if (selectdatePickerview)
        selectdatePickerview->removeFromSuperview();
    selectdateToolbar = makeToolbar(
        toolbarY, [this] { toolbarItemCancelPressed(); }, [this] { toolbarItemDonePressed(); });
    selectdateToolbar->setName("selectdateToolbar");
    // The wheels end at the bottom of the screen: below those offsets a full-height picker would
    // run off it, its lowest rows out of reach.
    selectdatePickerview = std::make_shared<qk::DatePicker>(
        qk::Rect { 0, pickerY, view()->bounds().width(), std::min(216.0, height - pickerY) });
    selectdatePickerview->setName("selectdatePickerview");
    selectdatePickerview->setDatePickerMode(qk::DatePickerMode::Date);
    selectdatePickerview->setBackgroundColor(qk::Color::white());
    // The bounds are local midnights.
    selectdatePickerview->setMinimumDate(qk::dateFrom(1901, 1, 1));
    selectdatePickerview->setMaximumDate(qk::dateFrom(2099, 12, 31));
    selectdatePickerview->setDate(m_startTmpDate);
    view()->addSubview(selectdatePickerview);
    standsInFront(
        *selectdateToolbar, selectdatePickerview, [this] { toolbarItemCancelPressed(); },
        [this] { toolbarItemDonePressed(); });
    // The bar is 44 points high but the wheels begin 40 points below its top, so it is added last
    // to lie over the 4 points they share.
    view()->addSubview(selectdateToolbar);
}

void QKDiaryEditViewController::toolbarItemDonePressed()
{
    hideKeyBoardButton->setHidden(true);
    if (!selectdatePickerview)
        return;
    qk::Date picked = selectdatePickerview->date();
    // The end date is set to the same day as the start. The lunar path and the address book do
    // likewise.
    SetTime(picked, picked);
    selectdateToolbar->setHidden(true);
    selectdatePickerview->setHidden(true);
}

// Closes the picker without reading it, so the start stays as it was. The marker also stays on the
// solar line, since the calendar was chosen when the line was tapped.
void QKDiaryEditViewController::toolbarItemCancelPressed()
{
    hideKeyBoardButton->setHidden(true);
    if (selectdateToolbar)
        selectdateToolbar->setHidden(true);
    if (selectdatePickerview)
        selectdatePickerview->setHidden(true);
}

void QKDiaryEditViewController::buttonPressedshengrigongli()
{
    m_gongLiOrNongLi = MemoCycle::Yearly;
    moveMarker();
    // Hides both pickers, lunar included, so that the solar one opened next stands alone.
    for (const auto& picker : std::initializer_list<std::shared_ptr<qk::View>> {
             selectdateToolbar, selectdatePickerview, selectdateToolbarr, selectdatePickervieww }) {
        if (picker)
            picker->setHidden(true);
    }
    ShowDatePickerVieww();
    showHideKeyBoardButton();
    // When the keyboard goes away as a result, keyboardWillBeHidden finds the picker already open
    // and leaves 收起 visible for it.
    qk::endEditing(*view());
}

// The lunar wheels.

double QKDiaryEditViewController::lunarPickerRoom() const
{
    // Extra scroll height that keeps the date lines above the lunar wheels on short screens. At
    // 480 points an anniversary gets 130 and a festival 90; a birthday, with its photo row on top,
    // gets 200, or 150 on an iPhone 5. Taller screens get 0.
    double height = qk::Screen::main().bounds().height();
    switch (m_nImportant) {
    case MemoType::Anniversary:
        return height < 500 ? 130 : 0;
    case MemoType::OwnFestival:
        return height < 500 ? 90 : 0;
    default:
        if (height > 570)
            return 0;
        return QKGlobal::isIPhone5() ? 150 : 200;
    }
}

// Chooses the lunar repeat and opens the wheels. As with the solar line, the choice of calendar
// holds even if the wheels are then cancelled.
void QKDiaryEditViewController::Pressnongli()
{
    m_gongLiOrNongLi = MemoCycle::LunarYearly;
    moveMarker();
    // The same field that holds the remark's extra height now holds the wheels' room;
    // toolbarItemDonePressedd subtracts it again and sets it to 0.
    m_keyBoardHeight = lunarPickerRoom();
    auto size = scrollImageView->contentSize();
    scrollImageView->setContentSize({ size.width, size.height + m_keyBoardHeight });
    scrollImageView->setContentOffset({ 0, m_keyBoardHeight });
    qk::endEditing(*view());
    for (const auto& picker : std::initializer_list<std::shared_ptr<qk::View>> {
             selectdateToolbar, selectdatePickerview, selectdateToolbarr, selectdatePickervieww }) {
        if (picker)
            picker->setHidden(true);
    }
    hideKeyBoardButton->setHidden(true);
    // The solar picker exists with the current start, for the wheels to set.
    ShowDatePickerVieww();
    // Closes the solar picker at once but keeps the object: notifyNewCalendar writes each lunar
    // choice into it and does nothing if it is missing. The lunar wheels are opened after this, so
    // that they open on the date it has just set.
    toolbarItemDonePressed();
    ShowDatePickerViewww();
    // Comes last because the solar picker's closing has just hidden 收起, and the button should show
    // while the wheels are up.
    showHideKeyBoardButton();
}

void QKDiaryEditViewController::ShowDatePickerViewww()
{
    if (selectdatePickervieww)
        selectdatePickervieww->removeFromSuperview();
    ExNongLiViewControllerArguments arguments;
    arguments.delegate = this;
    // The wheels open on the record's own date.
    arguments.date = m_startTmpDate;
    // The controller is held in a member, so it lives on while its view is on the page. If the
    // registry has no such page, no wheels or bar appear.
    nongliViewController = PageRegistry::make("ExNongLiViewController", *this, arguments);
    if (!nongliViewController)
        return;
    qk::Rect bounds = view()->bounds();
    selectdatePickervieww = nongliViewController->view();
    // The wheels take the bottom 216 points with the 44-point bar directly above: on a 568-point
    // page they start at 352 and the bar at 308.
    selectdatePickervieww->setFrame({ 0, bounds.height() - 216, bounds.width(), 216 });
    view()->addSubview(selectdatePickervieww);
    if (!selectdateToolbarr || selectdateToolbarr->isHidden()) {
        if (selectdateToolbarr)
            selectdateToolbarr->removeFromSuperview();
        selectdateToolbarr = makeToolbar(
            bounds.height() - 216 - 44, [this] { toolbarItemCancelPressedd(); }, [this] { toolbarItemDonePressedd(); });
        selectdateToolbarr->setName("selectdateToolbarr");
    }
    standsInFront(
        *selectdateToolbarr, selectdatePickervieww, [this] { toolbarItemCancelPressedd(); },
        [this] { toolbarItemDonePressedd(); });
    view()->addSubview(selectdateToolbarr);
}

// Called as the lunar wheels turn. It converts their choice to a solar date and sets the start at
// once, which is why cancelling them does not bring the earlier date back.
void QKDiaryEditViewController::notifyNewCalendar(IDJCalendar& calendar)
{
    auto* lunar = dynamic_cast<IDJChineseCalendar*>(&calendar);
    if (!lunar) {
        qk::NSLog("notifyNewCalendar: a solar calendar");
        return;
    }
    // The month is text with a two-character prefix before the number, and "b-" marks a leap
    // month: "b-04" gives leap month 4. Text of two characters or fewer gives month 0.
    const std::string& month = lunar->month();
    bool leap = month.starts_with("b-");
    int year = std::atoi(lunar->year().c_str());
    int number = month.size() > 2 ? std::atoi(month.c_str() + 2) : 0;
    int day = std::atoi(lunar->day().c_str());
    // Leap months have their own conversion, since a leap month and the ordinary month of the same
    // number are different days. When no solar date results, the start stays as it was.
    auto solar = leap ? QKGlobal::GetGLRunDate(year, number, day) : QKGlobal::GetGLDate(year, number, day);
    if (!solar || !selectdatePickerview)
        return;
    // The wheels choose just a day, so the hour and minute of the present start are carried over;
    // otherwise turning them would reset the time.
    selectdatePickerview->setDate(qk::dateFrom(
        solar->year, solar->month, solar->day, QKGlobal::getHour(m_startTmpDate), QKGlobal::getMinute(m_startTmpDate)));
    qk::Date picked = selectdatePickerview->date();
    SetTime(picked, picked);
}

// Closes the wheels without setting a date. It also serves as the cancel action.
void QKDiaryEditViewController::toolbarItemDonePressedd()
{
    hideKeyBoardButton->setHidden(true);
    auto size = scrollImageView->contentSize();
    scrollImageView->setContentSize({ size.width, size.height - m_keyBoardHeight });
    scrollImageView->setContentOffset({ 0, 0 });
    // Zeroed so that a second call subtracts nothing. On a 480-point screen a birthday form grows
    // by 200 when the wheels open, shrinks by 200 here, and then stays.
    m_keyBoardHeight = 0;
    if (selectdateToolbarr)
        selectdateToolbarr->setHidden(true);
    if (selectdatePickervieww)
        selectdatePickervieww->setHidden(true);
}

void QKDiaryEditViewController::toolbarItemCancelPressedd()
{
    // The wheels have set the start as they turned; cancel only closes them.
    toolbarItemDonePressedd();
}

void QKDiaryEditViewController::buttonPressedSelectDate()
{
    // Runs first because it may close an open solar picker and accept its date, which the
    // arguments below must already contain.
    hideKeyBoard();
    // The memo book's time and lead picker hands its choice back through DiarySelectDateClient.
    QKDiarySelectDateViewControllerArguments arguments;
    arguments.dateStart = m_startTmpDate;
    arguments.dateEnd = m_endTmpDate;
    auto picker = PageRegistry::make("QKDiarySelectDateViewController", *this, arguments);
    if (!picker)
        return;
    // Holds the picker's controller, since adding its view to this page is not the same as owning
    // the controller.
    m_covering.push_back(picker);
    view()->addSubview(picker->view());
}

// The photo.

std::string QKDiaryEditViewController::unsavedPhoto() const
{
    // m_imageTitle is the photo the form would save and m_storedImageTitle the one the row names.
    // With "b" picked over a stored "a" this gives "b"; with equal names, or no photo on the form,
    // it is empty. Callers delete the file it names, so the two fields must be kept up to date.
    return m_imageTitle != m_storedImageTitle ? m_imageTitle : std::string();
}

bool QKDiaryEditViewController::SaveImage(const qk::Image& image, const std::string& filename)
{
    return RecordPhoto::SaveImage(image, filename);
}

void QKDiaryEditViewController::chooseImageAsIcon()
{
    hideKeyBoard();
    // Kept in a member so the picker outlives this call while its view is shown.
    pickerPhto = std::make_shared<qk::PhotoPickerController>();
    pickerPhto->setDelegate(this);
    qk::addTransition(*view(),
        { qk::TransitionType::Fade, qk::TransitionSubtype::FromTop, QKGlobal::GetAnimationTime() }, "slideanimation");
    view()->addSubview(pickerPhto->view());
}

void QKDiaryEditViewController::didFinishPickingImage(qk::ViewController& picker, const qk::PickedImage& picked)
{
    // The scaled picture is for display; SaveImage below receives the picked image itself.
    auto shown = QKGlobal::imageDrawToSize(picked.image, QKGlobal::GetToImageSize(picked.image.size()));
    birthdayIconImageView->setImage(shown);
    qk::addTransition(*picker.view(),
        { qk::TransitionType::Reveal, qk::TransitionSubtype::FromBottom, QKGlobal::GetAnimationTime() },
        "slideanimation");
    picker.view()->setHidden(true);
    // An earlier pick of this visit is no one's photo; the stored one stays until the save.
    if (auto earlier = unsavedPhoto(); !earlier.empty())
        QKGlobal::RemoveRurEdurImage(earlier);
    std::string name = RecordPhoto::fileNameAt(now());
    // The new name is adopted only if the file was written. On failure the form goes back to the
    // stored photo's name, so a save cannot name a file that was not created.
    m_imageTitle = SaveImage(picked.image, name) ? name : m_storedImageTitle;
    qk::Application::shared().setStatusBarStyle(qk::StatusBarStyle::LightContent);
}

// Leaves the photo and both names untouched; it just hides the picker and restores the light
// status bar.
void QKDiaryEditViewController::imagePickerDidCancel(qk::ViewController& picker)
{
    qk::addTransition(*picker.view(),
        { qk::TransitionType::Reveal, qk::TransitionSubtype::FromBottom, QKGlobal::GetAnimationTime() },
        "slideanimation");
    picker.view()->setHidden(true);
    qk::Application::shared().setStatusBarStyle(qk::StatusBarStyle::LightContent);
}

// The address book.

void QKDiaryEditViewController::selectFromAddressBook()
{
    auto picker = std::make_shared<qk::PeoplePickerController>();
    picker->setDelegate(this);
    presentViewController(picker, qk::Animated::Yes);
}

void QKDiaryEditViewController::showPeoplePickerController()
{
    auto* navigation = navigationController();
    // This way in pushes the picker, so it needs a navigation controller and does nothing without
    // one; selectFromAddressBook presents it instead.
    if (!navigation)
        return;
    auto picker = std::make_shared<qk::PeoplePickerController>();
    picker->setDelegate(this);
    picker->setDisplayedProperties(
        { qk::PersonProperty::PhoneNumber, qk::PersonProperty::EmailAddress, qk::PersonProperty::Birthday });
    navigation->pushViewController(picker, qk::Animated::Yes);
}

// Replaces the typed name, last name first with nothing between. A person without a birthday
// leaves the date alone, and the phone field is not filled in either case.
void QKDiaryEditViewController::peoplePickerDidSelectPerson(qk::PeoplePickerController&, const qk::Person& person)
{
    textFieldTitle->setText(person.lastName.str() + person.firstName.str());
    if (person.birthday) {
        // The birthday's year when the card keeps one, else the start's own year.
        int year = person.birthday->year.value_or(QKGlobal::getYear(m_startTmpDate));
        qk::Date birthday = qk::dateFrom(year, person.birthday->month, person.birthday->day,
            QKGlobal::getHour(m_startTmpDate), QKGlobal::getMinute(m_startTmpDate));
        // Set before the picker opens, because ShowDatePickerVieww starts from the current start;
        // the user then sees the imported day and can adjust it.
        SetTime(birthday, birthday);
        ShowDatePickerVieww();
    }
    dismissViewController(qk::Animated::Yes);
}

void QKDiaryEditViewController::peoplePickerDidCancel(qk::PeoplePickerController&)
{
    dismissViewController(qk::Animated::Yes);
}

std::string QKDiaryEditViewController::nameForLabel(qk::PhoneLabel label)
{
    switch (label) {
    case qk::PhoneLabel::Mobile:
        return "tel";
    case qk::PhoneLabel::IPhone:
        return "iPhone";
    case qk::PhoneLabel::Main:
        return "Main";
    case qk::PhoneLabel::HomeFax:
        return "Home Fax";
    case qk::PhoneLabel::WorkFax:
        return "Work Fax";
    case qk::PhoneLabel::Pager:
        return "Pager";
    case qk::PhoneLabel::Home:
        return "Home";
    case qk::PhoneLabel::Work:
        return "Work";
    case qk::PhoneLabel::Other:
        return "Other";
    }
    // Reached for a label value outside the cases above.
    return "Unknown";
}

// Outward actions.

void QKDiaryEditViewController::sendSMS()
{
    qk::Application::shared().setStatusBarHidden(false);
    bool canSend = qk::MessageComposeController::canSendText();
    qk::NSLog("can send SMS [" + std::to_string(int(canSend)) + "]");
    // On a device that cannot send texts the request ends here, with just the log line.
    if (!canSend)
        return;
    picker1 = std::make_shared<qk::MessageComposeController>();
    picker1->setDelegate(this);
    // The message is the name, a line break and the remark.
    picker1->setBody(qk::userText(textFieldTitle->text()) + "\r\n" + qk::userText(textViewContent->text()));
    presentViewController(picker1, qk::Animated::Yes);
}

void QKDiaryEditViewController::didFinishWithResult(qk::MessageComposeController&, qk::MessageComposeResult result)
{
    MessageSending::logComposeResult(result);
    qk::Application::shared().setStatusBarHidden(false);
    dismissViewController(qk::Animated::Yes);
}

void QKDiaryEditViewController::openPhone()
{
    qk::NSLog("wpt");
    m_alert = std::make_shared<qk::AlertView>("", "", nullptr, "未添加号码");
    m_alert->show();
}

void QKDiaryEditViewController::textViewDidBeginEditing(qk::TextView&)
{
    // Tells keyboardWillBeHidden that the scroll area was enlarged and must shrink again. The name
    // and phone fields do not set it, as they leave the scroll area alone.
    m_textViewIsEdit = true;
    m_keyBoardHeight = extraHeightForRemark();
    auto size = scrollImageView->contentSize();
    scrollImageView->setContentSize({ size.width, size.height + m_keyBoardHeight });
    scrollImageView->setContentOffset({ 0, remarkScrollOffset() });
}

void QKDiaryEditViewController::keyboardWillBeHidden()
{
    // Undoes textViewDidBeginEditing with the height it stored: 250 added for a birthday, 250
    // taken off. The flag is cleared so the next hiding, from another field, subtracts nothing.
    if (m_textViewIsEdit) {
        auto size = scrollImageView->contentSize();
        scrollImageView->setContentSize({ size.width, size.height - m_keyBoardHeight });
        scrollImageView->setContentOffset({ 0, 0 });
        m_textViewIsEdit = false;
    }
    m_keyBoardHeight = 0;
    m_keyBoardShow = false;
    // A picker opened as the keyboard goes still has 收起 to close it.
    hideKeyBoardButton->setHidden(!datePickerShown());
}

void QKDiaryEditViewController::showHideKeyBoardButton()
{
    // 收起 closes the on-screen keyboard or a picker: with neither up (a desktop's keyboard types
    // without the on-screen one) there is nothing for it to close.
    hideKeyBoardButton->setHidden(!qk::Keyboard::shared().isVisible() && !datePickerShown());
}

void QKDiaryEditViewController::showBirthDayList()
{
    hideKeyBoard();
    auto list = std::make_shared<ShowBirthdaysListViewController>();
    // The list gets this editor so that a chosen row can come back through birthdayListReturn. The
    // cast is needed because shared_from_this returns a pointer to a base class.
    list->setQkdiaryeditViewController(std::static_pointer_cast<QKDiaryEditViewController>(shared_from_this()));
    m_covering.push_back(list);
    view()->addSubview(list->view());
}

void QKDiaryEditViewController::turnNextViewForShengRiAndJiNianRi()
{
    SMSBlessingViewControllerArguments arguments;
    arguments.smsCategory = 0;
    // The stored phone can carry a mark for "no number"; it is removed first so that such a record
    // counts as having none.
    std::string phone = m_bmemoArray ? withoutNullMark(m_bmemoArray->phoneNum).str() : std::string();
    // A known number becomes the single recipient. Without one the recipient list stays empty and
    // birthdayYN is set instead.
    if (!phone.empty()) {
        arguments.birthdayYN = false;
        arguments.recipientPeople = { phone };
    } else {
        arguments.birthdayYN = true;
    }
    arguments.titleString = "生日";
    if (auto page = PageRegistry::make("SMSBlessingViewController", *this, arguments))
        presentViewController(page, qk::Animated::Yes);
}

// Added to the window, not to this page, so the message stays visible when the page closes;
// pressButtonDone relies on that by reporting success after pressBack. Without a key window the
// message is dropped.
void QKDiaryEditViewController::notice(const std::string& message)
{
    auto* window = qk::Window::keyWindow();
    if (!window)
        return;
    auto alert = MyAlertView::initBackGroundImage(
        qk::Image::named("bg.png"), nullptr, "提示", message, 250, std::nullopt, qk::Image::named("button.png"));
    alert->setName("notice");
    auto frame = alert->frame();
    // The alert is laid out for 320 points, so half the extra width is added: 27.5 on a 375-point
    // window.
    alert->setFrame({ frame.x() + (window->bounds().width() - 320) / 2, frame.y(), frame.width(), frame.height() });
    window->addSubview(alert);
}
