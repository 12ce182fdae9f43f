#include "memo/QKDiaryEditViewRurEdur.h"

#include "engine/QKGlobalCaptions.h"
#include "engine/QKGlobalDateHelpers.h"
#include "engine/QKGlobalDateText.h"
#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalFiles.h"
#include "engine/QKGlobalImages.h"
#include "engine/QKGlobalTheme.h"
#include "memo/MemoCategories.h"
#include "memo/MemoEditorRules.h"
#include "memo/MemoPictureFiles.h"
#include "memo/MemoRecordingsList.h"
#include "memo/PopupView.h"
#include "pages/BackgroundTap.h"
#include "pages/DelegateSwitches.h"
#include "pages/MemoEditorDone.h"
#include "pages/PageClosed.h"
#include "pages/PageLayout.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/RecordingDeletion.h"
#include "pages/SwipeBack.h"
#include "pages/TextViewHeight.h"
#include "pages/ViewKit.h"
#include "pages/arguments/ImagesBrowserViewControllerArguments.h"
#include "pages/arguments/PlayViewControllerArguments.h"
#include "pages/arguments/QKDiaryEditViewRurEdurArguments.h"
#include "pages/arguments/QKDiaryRemindReplayViewControllerArguments.h"
#include "pages/arguments/QKDiarySelectDateViewControllerArguments.h"
#include "pages/arguments/QKDiarySetRemindViewControllerArguments.h"
#include "platform/device/Outbox.h"
#include "platform/device/SpeechRecognizer.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Dispatch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/ShownText.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/CameraController.h"
#include "platform/ui/FrontStack.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "userdata/BmemoStore.h"
#include "userdata/MemoCategories.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double kToolBarHeight = 40;
constexpr const char* kLeaveQuestion = "备忘尚未保存，放弃输入的内容？";
// The content box's height while the memo has no text, picture or recording.
constexpr double kEmptyContentHeight = 235;
const qk::Color kPlaceholderGrey = qk::Color { 0.71, 0.71, 0.71, 1 };
const qk::Color kInk = qk::Color::rgb255(51, 51, 51);

// A category the user named shows as he wrote it.
void showCategory(qk::Label& label, const std::string& name)
{
    label.setText(MemoCategories::shownName(name));
}

// The editor's root view tells its controller when it comes into a window: the editor is shown
// by being added over its opener's view, which no appearance call announces.
class EditorRootView : public qk::View {
public:
    explicit EditorRootView(const qk::Rect& frame, std::function<void()> appeared)
        : qk::View(frame)
        , m_appeared(std::move(appeared))
    {
    }
    std::string className() const override { return "View"; }

protected:
    void didMoveToWindow() override
    {
        if (window() && m_appeared)
            m_appeared();
    }

private:
    std::function<void()> m_appeared;
};

std::int64_t nowSecond()
{
    return static_cast<std::int64_t>(std::floor(qk::Date(qk::now()).timeIntervalSince1970()));
}

// The editor's texts: the system font in ink unless another colour is given.
ViewKit::TextStyle inked(double fontSize, const qk::Color& colour = kInk)
{
    return { qk::Font::systemFont(fontSize), colour };
}

// A recording name handed over by the recorder: a plain file name of the recordings folder.
bool isRecordingName(const std::string& name)
{
    return !name.empty() && name.front() != '.' && name.find_first_of(";/") == std::string::npos;
}

} // namespace

QKDiaryEditViewRurEdur::QKDiaryEditViewRurEdur() = default;

QKDiaryEditViewRurEdur::~QKDiaryEditViewRurEdur()
{
    if (textFieldTitle)
        textFieldTitle->setDelegate(nullptr);
    if (textViewContent)
        textViewContent->setDelegate(nullptr);
}

std::shared_ptr<QKDiaryEditViewRurEdur> QKDiaryEditViewRurEdur::initWithArrayData(std::int64_t key)
{
    auto editor = std::make_shared<QKDiaryEditViewRurEdur>();
    editor->lItemKey = key;
    editor->bmemoArray = BmemoStore::find(key);
    editor->m_mode = editor->bmemoArray ? Mode::StoredMemo : Mode::Missing;
    return editor;
}

std::shared_ptr<QKDiaryEditViewRurEdur> QKDiaryEditViewRurEdur::initWithArraySystemData(
    std::int64_t key, const std::string& title)
{
    auto editor = std::make_shared<QKDiaryEditViewRurEdur>();
    editor->lItemKey = key;
    auto rows = QKGlobal::SelectVireCalendarBySql(
        "select * from systemBmemo where createtime/1000 =?1 and title =?2", BmemoColumn::Count, { key, title });
    if (!rows.empty())
        editor->bmemoArray = BmemoRow::fromColumns(rows.front(), BmemoRow::Table::SystemBmemo);
    editor->m_mode = editor->bmemoArray ? Mode::ImportedEvent : Mode::Missing;
    return editor;
}

std::shared_ptr<QKDiaryEditViewRurEdur> QKDiaryEditViewRurEdur::make(
    qk::ViewController& opener, const QKDiaryEditViewRurEdurArguments& arguments)
{
    std::shared_ptr<QKDiaryEditViewRurEdur> editor;
    if (arguments.arrayDataKey != 0)
        editor = initWithArrayData(arguments.arrayDataKey);
    else if (arguments.arraySystemDataKey != 0)
        editor = initWithArraySystemData(arguments.arraySystemDataKey, arguments.arraySystemDataTitle);
    else
        editor = std::make_shared<QKDiaryEditViewRurEdur>();
    editor->setBRootOpen(arguments.bRootOpen);
    editor->setLDisItemKey(arguments.lDisItemKey);
    editor->setStartAlreadyDate(arguments.startAlreadyDate);
    // The opener hears of every close (the main screen re-applies its look); what pages show
    // follows the store's change and, for the list, the editor's done notification.
    editor->setQkRootViewController(opener.weak_from_this());
    return editor;
}

// Building the views.

void QKDiaryEditViewRurEdur::loadView()
{
    auto bounds = qk::Screen::main().bounds();
    std::weak_ptr<QKDiaryEditViewRurEdur> weak = std::static_pointer_cast<QKDiaryEditViewRurEdur>(shared_from_this());
    auto root = std::make_shared<EditorRootView>(bounds, [weak] {
        if (auto self = weak.lock())
            self->viewWillAppear(qk::Animated::No);
    });
    root->setName("QKDiaryEditViewRurEdur");
    root->setClipsToBounds(true);
    root->setBackgroundColor(qk::Color::rgb255(40, 62, 92));
    imageView = ViewKit::picture(*root, "imageView", {});
    imageView->setContentMode(qk::ContentMode::AspectFill);
    imageViewyoudi = ViewKit::picture(*root, "imageViewyoudi", {});
    imageViewyoudi->setHidden(true);
    imagesxTop = ViewKit::picture(*root, "imagesxTop", {}, "sx_top.png");
    imagesxMiddle = ViewKit::picture(*root, "imagesxMiddle", {});
    imagesxMiddle->setBackgroundColor(qk::Color::white().withAlpha(0.85));
    imagesxButtom = ViewKit::picture(*root, "imagesxButtom", {}, "sx_bottom.png");
    setView(root);
    buildContent(*root);
    buildHeader(*root);
    buildToolBars(*root);
}

void QKDiaryEditViewRurEdur::buildHeader(qk::View& root)
{
    qk::Owner owner(weak_from_this());
    btnBack = ViewKit::button(
        root, "btnBack", { 4, 20, 50, 38 }, owner, [this] { buttonPressedBack(BackSender::BackControl); });
    btnBack->setTag(kBackControlTag);
    btnBack->markAsWayBack();
    btnBack->setImage(qk::Image::named("memo_back.png"));

    const qk::Color white = qk::Color::white();
    labelGLDate = ViewKit::label(root, "labelGLDate", { 66, 21, 120, 19 }, inked(15, white));
    labelWeek = ViewKit::label(root, "labelWeek", { 186, 21, 44, 19 }, inked(15, white));
    labelTimeText = ViewKit::label(root, "labelTimeText", { 66, 40, 170, 16 }, inked(12, white));
    xialajiantou = ViewKit::picture(root, "xialajiantou", { 234, 30, 12, 8 }, "memo_jiantou.png");
    btnSelectDate
        = ViewKit::button(root, "btnSelectDate", { 62, 20, 190, 38 }, owner, [this] { buttonPressedSelectDate(); });

    btnDoneImageView = ViewKit::picture(root, "btnDoneImageView", { 258, 24, 58, 30 });
    labelxinwancheng = ViewKit::label(
        root, "labelxinwancheng", { 258, 24, 58, 30 }, { qk::Font::systemFont(16), white, qk::TextAlignment::Center });
    btnDone = ViewKit::button(root, "btnDone", { 256, 20, 64, 38 }, owner, [this] { buttonPressedDone(); });
    btnDone->addTarget(qk::ControlEvent::TouchDown, owner, [this](qk::Control&) { buttonPressedDoneDown(); });
}

void QKDiaryEditViewRurEdur::buildContent(qk::View& root)
{
    double width = root.bounds().width();
    scrollImageView = std::make_shared<qk::ScrollView>(qk::Rect { 0, 58, width, 470 });
    scrollImageView->setName("scrollImageView");
    scrollImageView->setAlwaysBounceVertical(true);
    root.addSubview(scrollImageView);
    auto& scroll = *scrollImageView;

    textViewContent = scroll.add<qk::TextView>(qk::Rect { 3, 32, width - 6, kEmptyContentHeight });
    textViewContent->setName("textViewContent");
    textViewContent->setFont(qk::Font::systemFont(15));
    textViewContent->setTextColor(kInk);
    textViewContent->setScrollEnabled(false);
    textViewContent->setDelegate(this);
    textViewContent->setReturnKeyType(qk::ReturnKeyType::Done);
    LabelContent = ViewKit::label(scroll, "LabelContent", { 11, 40, 200, 20 }, inked(15, kPlaceholderGrey));

    textFieldTitle = scroll.add<qk::TextField>(qk::Rect { 10, 0, width - 130, 32 });
    textFieldTitle->setName("textFieldTitle");
    textFieldTitle->setFont(qk::Font::boldSystemFont(16));
    textFieldTitle->setTextColor(kInk);
    textFieldTitle->setDelegate(this);
    textFieldTitle->setReturnKeyType(qk::ReturnKeyType::Done);
    m_draft.follow({ textFieldTitle, textViewContent });
    labelxiaheng = ViewKit::label(scroll, "labelxiaheng", { 10, 31, width - 20, 1 }, inked(1));
    labelxiaheng->setBackgroundColor(qk::Color::rgb255(210, 210, 210));

    qk::Owner owner(weak_from_this());
    fenleiLabel = ViewKit::label(scroll, "fenleiLabel", { width - 118, 6, 70, 20 },
        { qk::Font::systemFont(13), qk::Color::rgb255(90, 110, 160), qk::TextAlignment::Right });
    fenleiLabel->setLineBreakMode(qk::LineBreak::WordWrap);
    fenleiLabel->setText("默认");
    btnFenlei = scroll.add<qk::Button>(qk::Rect { width - 118, 2, 70, 28 });
    btnFenlei->setName("btnFenlei");

    imageZYFlag = ViewKit::picture(scroll, "imageZYFlag", { width - 34, 10, 12, 12 }, "zyimpx.png");
    imagePLFlag = ViewKit::picture(scroll, "imagePLFlag", { width - 34, 10, 12, 12 }, "ptimpx.png");
    btnzhongyao = ViewKit::button(
        scroll, "btnzhongyao", { width - 45, 2, 40, 28 }, owner, [this] { buttonPressedImportant(); });
}

void QKDiaryEditViewRurEdur::buildToolBars(qk::View& root)
{
    qk::Owner owner(weak_from_this());
    double width = root.bounds().width();
    double height = root.bounds().height();
    buttomToolView = std::make_shared<qk::View>(qk::Rect { 0, height - kToolBarHeight, width, kToolBarHeight });
    buttomToolView->setName("buttomToolView");
    buttomToolView->setBackgroundColor(qk::Color::rgb255(245, 245, 245));
    root.addSubview(buttomToolView);
    auto& tools = *buttomToolView;
    double slot = width / 5;
    // A slot of the tool bar: the icon over its caption, under a button across the whole slot.
    auto toolButton = [&](int index, const std::string& name, const char* image, std::shared_ptr<qk::Label>& caption,
                          const std::string& captionName, std::function<void()> action) {
        std::shared_ptr<qk::ImageView> icon;
        if (captionName.empty()) {
            icon = ViewKit::picture(tools, name + "Icon", { slot * index + (slot - 22) / 2, 9, 22, 22 }, image);
        } else {
            caption = ViewKit::label(tools, captionName, { slot * index, 24, slot, 14 },
                { qk::Font::systemFont(11), kInk, qk::TextAlignment::Center });
            icon = ViewKit::picture(tools, name + "Icon", { slot * index + (slot - 20) / 2, 3, 20, 20 }, image);
        }
        auto button = ViewKit::button(tools, name, { slot * index, 0, slot, kToolBarHeight }, owner, std::move(action));
        return std::pair { button, icon };
    };
    std::shared_ptr<qk::ImageView> reminderIcon;
    std::tie(btnlxing, reminderIcon)
        = toolButton(0, "btnlxing", "yj_tixing.png", labeltixing, "labeltixing", [this] { buttonPressedRemainder(); });
    std::tie(btnchongfu, imagechongfu)
        = toolButton(1, "btnchongfu", "重复.png", labelchongfu, "labelchongfu", [this] { buttonPressedRepaly(); });
    btnCamera = toolButton(2, "btnCamera", "memo_camera.png", labelCamera, "labelCamera", [this] {
        buttonPressCamera();
    }).first;
    btnAlbum
        = toolButton(3, "btnAlbum", "yj_tupian.png", labelAlbum, "labelAlbum", [this] { buttonPressAlbum(); }).first;
    std::shared_ptr<qk::Label> none;
    btnMore = toolButton(4, "btnMore", "memo_more.png", none, "", [this] { ClickMoreButton(); }).first;
    imageXTXHint = ViewKit::picture(tools, "imageXTXHint", { slot / 2 + 8, 3, 8, 8 }, "hongsedian.png");

    gengduobeijing = ViewKit::picture(root, "gengduobeijing", {});
    gengduobeijing->setHidden(true);

    // The pop-up tool panel over the more button.
    rightToolView = std::make_shared<qk::View>(qk::Rect { width - 100, height - kToolBarHeight - 220, 90, 214 });
    rightToolView->setName("rightToolView");
    rightToolView->setBackgroundColor(qk::Color::black().withAlpha(0.75));
    rightToolView->setCornerRadius(6);
    rightToolView->setHidden(true);
    const ViewKit::TextStyle white { qk::Font::systemFont(15), qk::Color::white() };
    auto panelButton = [&](int index, const std::string& name, const std::string& title, std::function<void()> action) {
        return ViewKit::button(
            *rightToolView, name, { 0, 4.0 + index * 42, 90, 40 }, title, white, owner, std::move(action));
    };
    FenLeiMenuBtn = panelButton(0, "FenLeiMenuBtn", "分类", [this] { fenleiPressed(); });
    luyinButton = panelButton(1, "luyinButton", "录音", [this] { luyinButtonPressed(); });
    panelButton(2, "btnListen", "语音输入", [this] { startListenAction(); });
    panelButton(3, "btnShare", "分享", [this] { testSNSActionSheet(); });
    btnDelete = panelButton(4, "btnDelete", "", [this] { buttonPressedTrash(); });
    // A menu: Escape or a tap beside it closes it, and neither reaches the page.
    qk::standInFront(*rightToolView,
        { .kind = qk::FrontKind::PopUp,
            .leave =
                [menu = std::weak_ptr<qk::View>(rightToolView)] {
                    if (auto shown = menu.lock())
                        shown->setHidden(true);
                    return true;
                },
            .tapBehind = qk::TapBehind::Leaves });
    root.addSubview(rightToolView);

    btnHideKeyBoard = ViewKit::button(root, "btnHideKeyBoard", { width - 50, 0, 46, 26 }, "收起",
        { qk::Font::systemFont(13), qk::Color::white() }, owner, [this] { HideKeyBoard(); });
    btnHideKeyBoard->setBackgroundColor(qk::Color::black().withAlpha(0.5));
    btnHideKeyBoard->setCornerRadius(4);
    btnHideKeyBoard->setHidden(true);

    // Parts of the layout that the editor keeps hidden: the second keyboard button, the bag bar,
    // the trash and the more menu's overlay.
    btnHide = root.add<qk::Button>(qk::Rect {});
    btnHide->setName("btnHide");
    toolbarForBag = root.add<qk::View>(qk::Rect {});
    toolbarForBag->setName("toolbarForBag");
    btntrash = root.add<qk::Button>(qk::Rect {});
    btntrash->setName("btntrash");
    imgtrash = ViewKit::picture(root, "imgtrash", {});
    touMingHuiSeiView = root.add<qk::View>(root.bounds());
    touMingHuiSeiView->setName("touMingHuiSeiView");
    touMingHuiSeiView->setBackgroundColor(qk::Color::black().withAlpha(0.4));
    for (const std::shared_ptr<qk::View>& item : std::initializer_list<std::shared_ptr<qk::View>> {
             btnHide, toolbarForBag, btntrash, imgtrash, touMingHuiSeiView })
        item->setHidden(true);
}

void QKDiaryEditViewRurEdur::viewDidLoad()
{
    touMingHuiSeiView->setHidden(true);
    setViewFrame();
    popView = std::make_shared<PopupView>(qk::Rect { 100, 300, 100, 30 });
    popView->setName("popView");
    popView->setParentView(view().get());
    iflyRecognizerView = qk::SpeechRecognizer::create();
    textNum = 0;
    imgtrash->setHidden(true);
    btntrash->setHidden(true);
    setBackGround();
    ruredur();

    qk::Owner owner(weak_from_this());
    addSwipeBack(*scrollImageView, qk::Owner(weak_from_this()), [this] { buttonPressedBack(BackSender::Swipe); });
    m_tapRecognizer = std::make_shared<qk::TapGestureRecognizer>(
        qk::Owner(weak_from_this()), [this](qk::GestureRecognizer& recognizer) {
            if (recognizer.state() != qk::GestureRecognizer::State::Ended)
                return;
            ClickMoreButtonOutSide();
            qk::Point at = recognizer.locationInView(view().get());
            if (BackgroundTap::isOutsideInputs(*view(), at.x, at.y))
                backgroundTap();
        });
    m_tapRecognizer->setCancelsTouchesInView(false);
    view()->addGestureRecognizer(m_tapRecognizer);
}

// Loading the memo.

void QKDiaryEditViewRurEdur::ruredur()
{
    btnHide->setHidden(true);
    imageZYFlag->setHidden(true);
    imagePLFlag->setHidden(false);
    rightToolView->setHidden(true);
    bChangeViewSize = false;
    MemoCategories::creatFilePath("classification.plist");
    nPreTagDic.clear();
    switch (m_mode) {
    case Mode::ImportedEvent:
        loadImportedEvent();
        break;
    case Mode::StoredMemo:
        loadStoredMemo();
        break;
    case Mode::NewMemo:
        loadNewMemo();
        break;
    case Mode::Missing:
        SetTime(qk::Date(qk::now()), qk::Date(qk::now()));
        break;
    }

    textFieldTitle->setPlaceholder(QKGlobal::GetCaptionByKey("QKDIARY_TITLE_INIT"));
    LabelContent->setText(QKGlobal::GetCaptionByKey("QKDIARY_CONTENT_INIT"));
    labelxinwancheng->setText("保存");
    labeltixing->setText(QKGlobal::GetCaptionByKey("QKDIARY_BOTTOMTX"));
    labelchongfu->setText(QKGlobal::GetCaptionByKey("QKDIARY_BOTTOMCF"));
    labelCamera->setText(QKGlobal::GetCaptionByKey("QKAPP_ZHAOXIANG"));
    labelAlbum->setText(QKGlobal::GetCaptionByKey("QKDIARY_BOTTOMXC"));
    btnDelete->setTitle(QKGlobal::GetCaptionByKey("QKAPP_DELETE"));
    scrollImageView->setBackgroundColor(qk::Color::white());
    textViewContent->setBackgroundColor(qk::Color::clear());
    textFieldTitle->setBackgroundColor(qk::Color::clear());
    bChangeViewSize = true;
    btnHide->setHidden(true);
}

void QKDiaryEditViewRurEdur::loadImportedEvent()
{
    const auto& row = *bmemoArray;
    for (const std::shared_ptr<qk::View>& item : std::initializer_list<std::shared_ptr<qk::View>> { buttomToolView,
             imageZYFlag, imagePLFlag, btnzhongyao, btnlxing, FenLeiMenuBtn, btnDone, btnDoneImageView,
             labelxinwancheng, btnSelectDate, xialajiantou, btnFenlei })
        item->setHidden(true);
    auto start = MemoEditorRules::importedEventStart(row).value_or(qk::Date(qk::now()));
    SetTime(start, start);
    SetReplayData(static_cast<int>(row.cycle));
    textFieldTitle->setText(row.title.str());
    // Read only, the event's words are still its user's: shown as written.
    textViewContent->setText(withoutNullMark(row.content));
    // Nothing of an imported event can be changed here.
    textFieldTitle->setEnabled(false);
    textViewContent->setEditable(false);
    layoutContentForLoadedText();
    LabelContent->setHidden(true);
}

void QKDiaryEditViewRurEdur::loadStoredMemo()
{
    const auto& memo = *bmemoArray;
    deleteFlag = 1;
    tiQianTiXingFlag = static_cast<int>(MemoEditorRules::reminderRowOf(memo));
    rurEdurFlag = 1;
    cycle = static_cast<int>(memo.cycle);
    interval = memo.interval.value_or(0);
    showCategory(*fenleiLabel, memo.file);
    imgPrePaths = memo.pictures;
    tempFilesArray = memo.records;
    nImportant = static_cast<int>(memo.memoType);
    auto end = MemoEditorRules::storedEnd(memo);
    SetTime(MemoEditorRules::storedStart(memo), end);
    SetIsImportant(nImportant);
    SetReplayData(cycle);
    // The stored end is the end of the series: the rule only bounds an end chosen after it, so
    // reopening and saving a weekly memo must not make it repeat for ever.
    endTmpDate = end;
    imageXTXHint->setHidden(true);
    textFieldTitle->setText(memo.title.str());
    textViewContent->setText(memo.content);
    m_draft.keep();
    layoutContentForLoadedText();
    for (const auto& name : imgPrePaths) {
        auto image = qk::Image::fromFile(QKGlobal::GetDemainDocFilePath(name));
        if (!image)
            continue;
        int tag = AddImageToScrollView(image);
        nPreTagDic[tag] = name;
    }
    scrollImageView->setContentSize({ view()->bounds().width(), imageStartY + 50 });
    btnHideKeyBoard->setHidden(true);
    toolbarForBag->setHidden(true);
    LabelContent->setHidden(!memo.content.empty());
}

void QKDiaryEditViewRurEdur::loadNewMemo()
{
    deleteFlag = 2;
    tiQianTiXingFlag = 1;
    rurEdurFlag = 0;
    auto start = startAlreadyDate.value_or(qk::Date(qk::now()));
    SetTime(start, start);
    imageStartY = textViewContent->frame().height() + 30;
    scrollImageView->setContentSize({ view()->bounds().width(), imageStartY + 50 });
    btnHide->setHidden(true);
    toolbarForBag->setHidden(false);
}

void QKDiaryEditViewRurEdur::layoutContentForLoadedText()
{
    auto frame = textViewContent->frame();
    double recordings = static_cast<double>(tempFilesArray.size());
    if (!textViewContent->text().empty()) {
        double height = getTextViewContentSizeHeight(*textViewContent);
        frame.size.height = recordings > 0 ? height + 10 + MemoRecordingsList::kRowHeight * recordings : height;
        imageStartY = frame.height() + 30;
    } else if (!imgPrePaths.empty()) {
        fTextViewHeight = 37;
        frame.size.height = 47;
        imageStartY = fTextViewHeight + 95;
    } else {
        imageStartY = frame.height() + 30;
    }
    textViewContent->setFrame(frame);
    if (recordings > 0)
        creatTableView();
}

void QKDiaryEditViewRurEdur::viewWillAppear(qk::Animated)
{
    if (!isViewLoaded())
        return;
    if (m_mode == Mode::Missing) {
        closeMissingMemo();
        return;
    }
    auto& defaults = qk::UserDefaults::standard();
    std::string handedOver = defaults.stringForKey("fenleiName");
    if (!handedOver.empty()) {
        fenLeiName.clear();
        curString = feileiPassString = MemoEditorRules::categoryName(handedOver);
        showCategory(*fenleiLabel, curString);
        defaults.removeObject("fenleiName");
    } else if (!fenLeiName.empty()) {
        curString = feileiPassString = MemoEditorRules::categoryName(fenLeiName);
        showCategory(*fenleiLabel, curString);
        defaults.removeObject("fenleiName");
    }
    std::string recording = defaults.stringForKey("recordName");
    if (!recording.empty()) {
        defaults.removeObject("recordName");
        if (isRecordingName(recording)) {
            tempFilesArray.insert(tempFilesArray.begin(), recording);
            // One more row above the pictures.
            moveStrip(MemoRecordingsList::kRowHeight);
            imageStartY += MemoRecordingsList::kRowHeight;
            creatTableView();
            scrollImageView->setContentSize({ view()->bounds().width(), imageStartY + 80 });
            fTextViewHeight = textViewContent->frame().height();
        } else {
            qk::NSLog("录音文件名无效: " + recording);
            view()->addSubview(popView);
            popView->setText("录音文件名无效");
        }
    } else if (fenleiLabel->text() == "默认") {
        auto first = MemoCategories::firstCategory();
        if (first)
            showCategory(*fenleiLabel, *first);
    }
    registerForKeyboardNotifications();
    listenToRecognizer();
    if (m_mode == Mode::NewMemo && !m_appeared) {
        // A new memo starts with the keyboard on its content.
        textViewContent->becomeFirstResponder();
    }
    m_appeared = true;
}

void QKDiaryEditViewRurEdur::viewWillDisappear(qk::Animated)
{
    qk::NotificationCenter::defaultCenter().removeObserver(qk::Owner(weak_from_this()));
    if (iflyRecognizerView) {
        iflyRecognizerView->cancel();
        iflyRecognizerView->setCallbacks({});
    }
}

void QKDiaryEditViewRurEdur::closeMissingMemo()
{
    // The memo went away after its opener found it (a notification or an alert for a deleted
    // memo): say so and leave, instead of showing an empty form that would save a new memo.
    qk::NSLog("memo " + std::to_string(lItemKey) + " is gone");
    auto alert = std::make_shared<qk::AlertView>("备忘提示", "该备忘已不存在", nullptr, "确定");
    alert->show();
    std::weak_ptr<QKDiaryEditViewRurEdur> weak = std::static_pointer_cast<QKDiaryEditViewRurEdur>(shared_from_this());
    qk::dispatchMain(qk::Owner(weak), [weak] {
        if (auto self = weak.lock())
            self->buttonPressedBack(BackSender::None);
    });
}

// Saving, leaving and deleting.

std::string QKDiaryEditViewRurEdur::pictureList() const
{
    std::vector<std::string> names;
    for (std::size_t i = 1; i < nTagAry.size(); i += 4) {
        auto found = nPreTagDic.find(nTagAry[i]);
        if (found != nPreTagDic.end())
            names.push_back(found->second);
    }
    return joinNameList(names);
}

bool QKDiaryEditViewRurEdur::SaveData(std::int64_t createSecond)
{
    int year = QKGlobal::getYear(startTmpDate);
    int month = QKGlobal::getMonth(startTmpDate);
    int day = QKGlobal::getDay(startTmpDate);
    labelWeek->setText(QKGlobal::FormatZhouText(QKGlobal::getWeekday(year, month, day)));

    MemoInput input;
    bool update = rurEdurFlag == 1;
    input.createSecond = update ? lItemKey : createSecond;
    input.start = startTmpDate;
    input.end = endTmpDate;
    input.reminder = static_cast<ReminderOffset>(tiQianTiXingFlag);
    input.cycle = static_cast<MemoCycle>(cycle);
    input.interval = interval;
    input.memoType = nImportant == 1 ? MemoType::ImportantMemo : MemoType::Memo;
    input.title = textFieldTitle->text();
    input.content = textViewContent->text();
    input.file = fenleiLabel->text();
    input.pictures = splitNameList(pictureList());
    input.records = tempFilesArray;
    input.savedAt = qk::Date(qk::now());
    auto row = BmemoRow::derive(input);
    qk::NSLog(
        "SQl===>>" + std::string(update ? "UPDATE bmemo " : "INSERT INTO bmemo ") + std::to_string(row.createSecond));

    auto result = update ? BmemoStore::update(row) : BmemoStore::insert(row);
    if (!result.saved()) {
        qk::logError(std::string(update ? "更新数据失败" : "插入数据失败") + ": " + result.reason);
        return false;
    }
    qk::NSLog(update ? "更新数据成功" : "插入数据成功");
    // From now on the memo is the stored row: a later save rewrites it instead of adding another.
    lItemKey = result.createSecond;
    rurEdurFlag = 1;
    deleteFlag = 1;
    m_draft.keep();
    return true;
}

void QKDiaryEditViewRurEdur::saveAfterMediaRemoval()
{
    if (rurEdurFlag != 1)
        return;
    if (!SaveData(lItemKey))
        alertFailure("保存失败，请稍后再试");
}

void QKDiaryEditViewRurEdur::alertFailure(const std::string& message)
{
    auto alert = std::make_shared<qk::AlertView>("备忘提示", message, nullptr, "确定");
    alert->show();
}

void QKDiaryEditViewRurEdur::buttonPressedDoneDown()
{
    btnDoneImageView->setImage(qk::Image::named("dones.png"));
}

void QKDiaryEditViewRurEdur::buttonPressedDone()
{
    if (m_closing || m_mode == Mode::ImportedEvent || m_mode == Mode::Missing)
        return;
    HideKeyBoard();
    btnDoneImageView->setImage({});
    bool stored = rurEdurFlag == 1;
    if (!stored
        && MemoEditorRules::isEmptyMemo(
            textFieldTitle->text(), textViewContent->text(), imagesArray.size(), tempFilesArray.size())) {
        // Nothing to keep: the pictures taken for it go too.
        deleteImages();
        buttonPressedBack(BackSender::None);
        return;
    }
    if (!SaveData(stored ? lItemKey : nowSecond())) {
        // The user's text stays in the editor; nothing was written.
        alertFailure("保存失败，请稍后再试");
        return;
    }
    buttonPressedBack(BackSender::None);
    // Opened from the main screen, nothing more; else the page that opened it may follow.
    if (!bRootOpen)
        qk::NotificationCenter::defaultCenter().post(
            MemoEditorDone::kMemoSaved, static_cast<qk::ViewController*>(this));
}

bool QKDiaryEditViewRurEdur::hasUnsavedText() const
{
    return m_draft.changed();
}

void QKDiaryEditViewRurEdur::buttonPressedBack(BackSender sender)
{
    if (m_closing)
        return;
    // The user's own way back (the back control, the swipe, Escape at a desktop) would drop what
    // they typed without a word: it asks first, as deleting does.
    if (sender != BackSender::None && m_mode != Mode::ImportedEvent && hasUnsavedText()) {
        askBeforeLeaving(sender);
        return;
    }
    closeEditor(sender);
}

bool QKDiaryEditViewRurEdur::askBeforeEnding(std::function<void()> end)
{
    bool holdsDraft = !m_closing && m_mode != Mode::ImportedEvent && hasUnsavedText();
    if (holdsDraft && !m_leaveQuestion.isAsking())
        hideRightToolView();
    return m_leaveQuestion.askBeforeEnding(
        holdsDraft, *view(), kLeaveQuestion, std::move(end), [this] { closeEditor(BackSender::ProgramEnd); });
}

void QKDiaryEditViewRurEdur::askBeforeLeaving(BackSender sender)
{
    hideRightToolView();
    m_leaveQuestion.ask(*view(), kLeaveQuestion, [this, sender] { closeEditor(sender); });
}

void QKDiaryEditViewRurEdur::closeEditor(BackSender sender)
{
    if (m_closing)
        return;
    m_closing = true;
    imagesArray.clear();
    if (sender != BackSender::None)
        deleteImages();
    qk::NotificationCenter::defaultCenter().removeObserver(qk::Owner(weak_from_this()));
    textFieldTitle->resignFirstResponder();
    textViewContent->resignFirstResponder();
    auto self = shared_from_this();
    Presentations::revealOut(
        *view(), view()->superview(), QKGlobal::GetAnimationTime(), [self] { self->view()->removeFromSuperview(); });
    PageClosed::announce(m_qkRootViewController);
}

void QKDiaryEditViewRurEdur::buttonPressedTrash()
{
    hideRightToolView();
    textFieldTitle->resignFirstResponder();
    textViewContent->resignFirstResponder();
    if (deleteFlag == 2) {
        auto alert = std::make_shared<qk::AlertView>("备忘提示", "您尚未创建备忘，请先创建备忘！", nullptr, "确定");
        alert->show();
        return;
    }
    m_sheet = std::make_shared<qk::ActionSheet>("", weakAs<qk::ActionSheetDelegate>(),
        QKGlobal::GetCaptionByKey("QKApp_Cancel"), QKGlobal::GetCaptionByKey("QKAPP_DELETE"));
    m_sheet->setTag(kDeleteSheetTag);
    m_sheet->setName("deleteSheet");
    m_sheet->showInView(*view());
}

void QKDiaryEditViewRurEdur::clickedButtonAtIndex(qk::ActionSheet& sheet, int buttonIndex)
{
    if (buttonIndex != 0)
        return;
    if (sheet.tag() == kDeletePictureSheetTag) {
        DeletePicView(btnNowDelete);
        return;
    }
    if (sheet.tag() != kDeleteSheetTag)
        return;
    auto result = BmemoStore::remove(lItemKey);
    if (!result.saved()) {
        qk::logError("删除数据失败: " + result.reason);
        // The memo is still there, and so is everything it names.
        alertFailure("删除失败，请稍后再试");
        return;
    }
    qk::NSLog("删除数据成功");
    for (const auto& name : imgPrePaths)
        QKGlobal::RemoveRurEdurImage(name);
    for (const auto& name : tempFilesArray)
        QKGlobal::RemoveRurEdurluyin(name.str());
    buttonPressedBack(BackSender::None);
}

// Start, end, importance, repeat and reminder.

void QKDiaryEditViewRurEdur::SetTime(qk::Date start, qk::Date end)
{
    startTmpDate = start;
    endTmpDate = end;
    int year = QKGlobal::getYear(start);
    int month = QKGlobal::getMonth(start);
    int day = QKGlobal::getDay(start);
    labelGLDate->setText(QKGlobal::FormatGLDateTextEx(year, month, day));
    labelWeek->setText(QKGlobal::FormatZhouText(QKGlobal::getWeekday(year, month, day)));
    labelTimeText->setText(QKGlobal::FormatNLDateTt(year, month, day) + "  "
        + QKGlobal::FormatChineseTimeText(QKGlobal::getHour(start), QKGlobal::getMinute(start)));
}

void QKDiaryEditViewRurEdur::SetIsImportant(int important)
{
    imageZYFlag->setHidden(important != 1);
    imagePLFlag->setHidden(important == 1);
}

void QKDiaryEditViewRurEdur::buttonPressedImportant()
{
    nImportant = 1 - nImportant;
    SetIsImportant(nImportant);
}

void QKDiaryEditViewRurEdur::SetReplayData(int rule)
{
    cycle = rule;
    endTmpDate = MemoEditorRules::endAfterRule(static_cast<MemoCycle>(rule), startTmpDate, endTmpDate);
    imagechongfu->setImage(qk::Image::named(rule >= 1 ? "重新有效.png" : "重复.png"));
}

void QKDiaryEditViewRurEdur::SetReminderData(int row)
{
    tiQianTiXingFlag = row;
    imageXTXHint->setHidden(true);
}

void QKDiaryEditViewRurEdur::setTiXingTiQian()
{
    if (bmemoArray)
        tiQianTiXingFlag = static_cast<int>(MemoEditorRules::reminderRowOf(*bmemoArray));
}

void QKDiaryEditViewRurEdur::setTapFlag(int flag)
{
    tapFlag = flag;
    if (m_tapRecognizer)
        m_tapRecognizer->setEnabled(flag != 10);
}

void QKDiaryEditViewRurEdur::setEndTimeDate(std::optional<qk::Date> end)
{
    // The repeat rule has already put the end back to the start; a chosen end of the series
    // becomes the memo's end, so the series stops there.
    if (end && *end > startTmpDate)
        endTmpDate = *end;
}

void QKDiaryEditViewRurEdur::dateTimeChosen()
{
    textFieldTitle->becomeFirstResponder();
}

// The pickers.

void QKDiaryEditViewRurEdur::openPicker(const std::shared_ptr<qk::ViewController>& picker)
{
    if (!picker) {
        setTapFlag(0);
        return;
    }
    m_picker = picker;
    view()->addSubview(picker->view());
    view()->bringSubviewToFront(picker->view().get());
}

void QKDiaryEditViewRurEdur::openPickerPrelude()
{
    setTapFlag(10);
    touMingHuiSeiView->setHidden(true);
    textFieldTitle->resignFirstResponder();
    textViewContent->resignFirstResponder();
    moveToolBar(view()->bounds().height() - kToolBarHeight);
}

void QKDiaryEditViewRurEdur::buttonPressedSelectDate()
{
    HideKeyBoard();
    setTapFlag(10);
    ShowDatePickerView();
}

void QKDiaryEditViewRurEdur::ShowDatePickerView()
{
    QKDiarySelectDateViewControllerArguments arguments;
    arguments.dateStart = startTmpDate;
    arguments.dateEnd = endTmpDate;
    openPicker(PageRegistry::make("QKDiarySelectDateViewController", *this, arguments));
}

void QKDiaryEditViewRurEdur::buttonPressedRepaly()
{
    openPickerPrelude();
    QKDiaryRemindReplayViewControllerArguments arguments;
    arguments.dateNow = startTmpDate;
    arguments.categoryIndex = cycle;
    arguments.year = interval - 1;
    // The every-N picker opens on the memo's own unit.
    arguments.year1 = cycle == static_cast<int>(MemoCycle::EveryNWeeks) ? 1 : 0;
    arguments.timeIntervalkey = 0;
    // A series that ends opens on its end, so that Done on the same rule keeps it.
    if (cycle != static_cast<int>(MemoCycle::Once) && endTmpDate > startTmpDate)
        arguments.endTime = endTmpDate;
    openPicker(PageRegistry::make("QKDiaryRemindReplayViewController", *this, arguments));
}

void QKDiaryEditViewRurEdur::buttonPressedRemainder()
{
    openPickerPrelude();
    QKDiarySetRemindViewControllerArguments arguments;
    arguments.reminderIndex = tiQianTiXingFlag == 0 && lDisItemKey <= 0 ? 1 : tiQianTiXingFlag;
    openPicker(PageRegistry::make("QKDiarySetRemindViewController", *this, arguments));
}

// Layout and keyboard.

MemoEditorLayout::DeviceLayout QKDiaryEditViewRurEdur::deviceLayout() const
{
    return MemoEditorLayout::layoutFor(
        PageLayout::current().wide, PageLayout::current().is(qk::DeviceClass::Phone4), QKGlobal::isDeviceVersion());
}

void QKDiaryEditViewRurEdur::setViewFrame()
{
    auto screen = qk::Screen::main().bounds();
    auto layout = deviceLayout();
    auto f = MemoEditorLayout::frames(layout, screen.width(), screen.height());
    view()->setFrame(f.view);
    imageView->setFrame({ 0, 0, f.view.width(), f.view.height() });
    imageViewyoudi->setFrame({ 0, 0, f.view.width(), f.view.height() });
    imageViewyoudi->setHidden(!f.secondBackgroundShown);
    imagesxTop->setFrame({ 0, 0, f.view.width(), f.topBandHeight });
    imagesxTop->setHidden(f.topBandHidden);
    imagesxMiddle->setFrame({ 0, f.middleBandY, f.view.width(), f.middleBandHeight });
    imagesxMiddle->setHidden(f.middleBandHidden);
    imagesxButtom->setFrame({ 0, f.view.height() - kToolBarHeight, f.view.width(), kToolBarHeight });
    imagesxButtom->setHidden(f.bottomBandHidden);
    scrollImageView->setFrame({ 0, f.scrollY, f.view.width(), f.scrollHeight });
    imagesMiddleHeight = static_cast<int>(f.imagesMiddleHeight);
    scrollImageViewHeight = static_cast<int>(f.scrollHeight);
    if (f.gengduobeijing)
        gengduobeijing->setFrame(*f.gengduobeijing);
    moveToolBar(f.view.height() - kToolBarHeight);
    if (layout == MemoEditorLayout::DeviceLayout::Wide) {
        for (const std::shared_ptr<qk::View>& item : std::initializer_list<std::shared_ptr<qk::View>> {
                 labelGLDate, labelWeek, labelTimeText, xialajiantou, btnSelectDate }) {
            auto frame = item->frame();
            frame.origin.x += f.centredShift;
            item->setFrame(frame);
        }
        btnDone->setFrame({ f.view.width() - 64, 20, 64, 38 });
        btnDoneImageView->setFrame({ f.view.width() - 62, 24, 58, 30 });
        labelxinwancheng->setFrame({ f.view.width() - 62, 24, 58, 30 });
        textViewContent->setFrame({ 3, 32, f.view.width() - 6, 40 });
    }
    m_emptyBoxHeight = textViewContent->frame().height();
}

void QKDiaryEditViewRurEdur::setBackGround()
{
    imageView->setImage(QKGlobal::setBackGroundImageView());
}

void QKDiaryEditViewRurEdur::moveToolBar(double y)
{
    auto frame = buttomToolView->frame();
    frame.origin.y = y;
    buttomToolView->setFrame(frame);
    placeHideKeyBoardButton();
}

void QKDiaryEditViewRurEdur::showHideKeyBoardButton()
{
    // 收起 puts the on-screen keyboard away: while a desktop's keyboard types there is none to put
    // away (one that is coming shows it from keyboardWasShown).
    auto& keyboard = qk::Keyboard::shared();
    btnHideKeyBoard->setHidden(!keyboard.isVisible() && keyboard.hasPhysicalKeyboard());
}

void QKDiaryEditViewRurEdur::placeHideKeyBoardButton()
{
    auto frame = btnHideKeyBoard->frame();
    frame.origin.y = buttomToolView->frame().y() - frame.height() - 4;
    btnHideKeyBoard->setFrame(frame);
}

void QKDiaryEditViewRurEdur::registerForKeyboardNotifications()
{
    auto& center = qk::NotificationCenter::defaultCenter();
    qk::Owner owner(weak_from_this());
    center.removeObserver(owner);
    center.addObserver(owner, qk::Keyboard::didShowNotification,
        [this](const qk::Notification& notification) { keyboardWasShown(notification); });
    center.addObserver(owner, qk::Keyboard::willHideNotification,
        [this](const qk::Notification& notification) { keyboardWillBeHidden(notification); });
    center.addObserver(owner, qk::TextField::textDidChangeNotification, [this](const qk::Notification& notification) {
        if (notification.object == textFieldTitle.get())
            hideRightToolView();
    });
}

void QKDiaryEditViewRurEdur::keyboardWasShown(const qk::Notification& notification)
{
    double height = notification.userInfo.get(qk::Keyboard::frameEndKey).get("height").real();
    forKeyBoardheight = keyboardhight;
    keyboardhight = static_cast<int>(height);
    double viewHeight = view()->bounds().height();
    moveToolBar(viewHeight - kToolBarHeight - height);
    auto middle = imagesxMiddle->frame();
    middle.size.height = imagesMiddleHeight - height;
    imagesxMiddle->setFrame(middle);

    auto scroll = scrollImageView->frame();
    switch (MemoEditorLayout::keyboardStep(QKGlobal::isDeviceVersion(), keyboardhight, forKeyBoardheight)) {
    case MemoEditorLayout::KeyboardStep::Nothing:
        break;
    case MemoEditorLayout::KeyboardStep::MakeRoom:
        setTextViewEditStatus();
        break;
    case MemoEditorLayout::KeyboardStep::Grow36:
        scroll.size.height = std::min<double>(scroll.height() + 36, scrollImageViewHeight);
        scrollImageView->setFrame(scroll);
        break;
    case MemoEditorLayout::KeyboardStep::Shrink36:
        scroll.size.height -= 36;
        scrollImageView->setFrame(scroll);
        break;
    }
    keepPageClearOf(true);
}

void QKDiaryEditViewRurEdur::keepPageClearOf(bool keyboardUp)
{
    double covered = keyboardUp ? scrollImageView->frame().maxY() - buttomToolView->frame().y() : 0;
    scrollImageView->setContentInset({ 0, 0, std::max(0.0, covered), 0 });
    qk::Point offset = scrollImageView->contentOffset();
    if (offset.y > scrollImageView->maximumContentOffset().y)
        scrollImageView->setContentOffset({ offset.x, scrollImageView->maximumContentOffset().y }, qk::Animated::No);
    if (textViewContent->isFirstResponder())
        textViewContent->showCaret();
}

void QKDiaryEditViewRurEdur::keyboardWillBeHidden(const qk::Notification& notification)
{
    auto frame = buttomToolView->frame();
    frame.origin.x = 0;
    buttomToolView->setFrame(frame);
    moveToolBar(view()->bounds().height() - kToolBarHeight);
    auto middle = imagesxMiddle->frame();
    middle.size.height = imagesMiddleHeight;
    imagesxMiddle->setFrame(middle);
    keepPageClearOf(false);
    // Keys that step aside for a desktop's keyboard leave the caret where it is: the key that sent
    // them away types there.
    bool givesWay = notification.userInfo.get(qk::Keyboard::givesWayKey).boolean();
    layoutWithoutKeyboard(givesWay ? Editing::GoesOn : Editing::Ends);
}

void QKDiaryEditViewRurEdur::setTextViewEditStatus()
{
    auto scroll = scrollImageView->frame();
    double limit = MemoEditorLayout::shrinkLimit(deviceLayout(), qk::Screen::main().bounds().height());
    if (scroll.height() > limit) {
        scroll.size.height -= keyboardhight;
        scrollImageView->setFrame(scroll);
    }
    fTextViewHeight = textViewContent->frame().height();
    showHideKeyBoardButton();
}

void QKDiaryEditViewRurEdur::HideKeyBoard()
{
    layoutWithoutKeyboard(Editing::Ends);
}

void QKDiaryEditViewRurEdur::layoutWithoutKeyboard(Editing editing)
{
    rightToolView->setHidden(true);
    auto scroll = scrollImageView->frame();
    double limit = MemoEditorLayout::restoreLimit(deviceLayout(), qk::Screen::main().bounds().height());
    if (scroll.height() < limit) {
        scroll.size.height = std::min<double>(scrollImageViewHeight, scroll.height() + keyboardhight);
        scrollImageView->setFrame(scroll);
    }
    if (editing == Editing::Ends) {
        textFieldTitle->resignFirstResponder();
        textViewContent->resignFirstResponder();
    }
    btnHide->setHidden(true);
    btnHideKeyBoard->setHidden(true);
    for (const std::shared_ptr<qk::View>& item : std::initializer_list<std::shared_ptr<qk::View>> {
             labelGLDate, labelTimeText, textFieldTitle, labelxiaheng, labeltixing, btnzhongyao })
        item->setHidden(false);
    if (m_mode == Mode::ImportedEvent)
        btnzhongyao->setHidden(true);
}

void QKDiaryEditViewRurEdur::ClickMoreButton()
{
    if (!rightToolView->isHidden()) {
        rightToolView->setHidden(true);
        return;
    }
    // Over the tool bar, and under the top band with its save button: with the keyboard up on a
    // short screen the rows close up to fit between them.
    constexpr int kRows = 5;
    constexpr double kPitch = 42, kSmallestPitch = 30;
    double bottom = buttomToolView->frame().y() - 6;
    double room = bottom - (imagesxTop->frame().maxY() + 4);
    double pitch = std::clamp(std::floor((room - 4) / kRows), kSmallestPitch, kPitch);
    double height = 4 + kRows * pitch;
    rightToolView->setFrame({ qk::Screen::main().bounds().width() - 100, bottom - height, 90, height });
    int index = 0;
    for (const auto& row : rightToolView->subviews())
        row->setFrame({ 0, 4 + index++ * pitch, 90, pitch - 2 });
    rightToolView->setHidden(false);
    view()->bringSubviewToFront(rightToolView.get());
}

void QKDiaryEditViewRurEdur::ClickMoreButtonOutSide()
{
    if (tapFlag == 10)
        return;
    hideRightToolView();
}

void QKDiaryEditViewRurEdur::backgroundTap()
{
    exitKeyboard(*textFieldTitle);
    exitKeyboard(*textViewContent);
}

void QKDiaryEditViewRurEdur::exitKeyboard(qk::View& sender)
{
    sender.resignFirstResponder();
}

void QKDiaryEditViewRurEdur::hideRightToolView()
{
    rightToolView->setHidden(true);
}

double QKDiaryEditViewRurEdur::getTextViewContentSizeHeight(qk::TextView& textView) const
{
    if (QKGlobal::isDeviceVersion() < 7)
        return textView.contentSize().height - 6;
    return textViewContentHeight(textView);
}

// Pictures.

int QKDiaryEditViewRurEdur::AddImageToScrollView(const qk::Image& image)
{
    double screenWidth = qk::Screen::main().bounds().width();
    double viewWidth = view()->bounds().width();
    if (imagesArray.empty() && getTextViewContentSizeHeight(*textViewContent) + 10 < kEmptyContentHeight) {
        fTextViewHeight = textViewContent->frame().height();
        imageStartY = textViewContent->frame().height() + 30;
    }
    // The tag group t … t+3: delete button, picture, browse button, spare.
    int first = m_nTag + 1;
    for (int i = 1; i <= 4; ++i)
        nTagAry.push_back(m_nTag + i);
    m_nTag += 4;

    auto size = image.size();
    double widest = screenWidth * 300 / 320;
    if (size.width > widest) {
        size.height = size.height * widest / size.width;
        size.width = widest;
    }
    auto pictureView = std::make_shared<qk::ImageView>(
        qk::Rect { (viewWidth - size.width) / 2, imageStartY, size.width, size.height });
    pictureView->setName("memoPicture");
    pictureView->setTag(first + 1);
    pictureView->setImage(image);
    pictureView->setUserInteractionEnabled(false);
    pictureView->setBorderWidth(4);
    pictureView->setBorderColor(qk::Color::white());
    auto browse = std::make_shared<qk::Button>(pictureView->frame());
    browse->setName("browsePicture");
    browse->setTag(first + 2);
    imageStartY += size.height + 20;
    auto remove = std::make_shared<qk::Button>(
        qk::Rect { screenWidth - (viewWidth - size.width) / 2 - 45, imageStartY - 68, 50, 50 });
    remove->setName("deletePicture");
    remove->setTag(first);
    remove->setImage(qk::Image::named("delimg.png"));
    if (bChangeViewSize)
        scrollImageView->setContentSize({ viewWidth, imageStartY + 50 });
    qk::Owner owner(weak_from_this());
    browse->addTarget(
        qk::ControlEvent::TouchUpInside, owner, [this, tag = first + 2](qk::Control&) { buttonOpenImagesBrowse(tag); });
    remove->addTarget(
        qk::ControlEvent::TouchUpInside, owner, [this, tag = first](qk::Control&) { PressDeletePicView(tag); });
    imagesArray.push_back(image);
    scrollImageView->addSubview(pictureView);
    scrollImageView->addSubview(browse);
    scrollImageView->addSubview(remove);
    return first + 1;
}

// Text inputs.

bool QKDiaryEditViewRurEdur::textFieldShouldBeginEditing(qk::TextField&)
{
    hideRightToolView();
    textNum = 1;
    showHideKeyBoardButton();
    return true;
}

bool QKDiaryEditViewRurEdur::textFieldShouldReturn(qk::TextField&)
{
    textViewContent->becomeFirstResponder();
    showHideKeyBoardButton();
    btnHide->setHidden(true);
    return false;
}

bool QKDiaryEditViewRurEdur::textViewShouldBeginEditing(qk::TextView& textView)
{
    hideRightToolView();
    textNum = 2;
    double height = textView.contentSize().height;
    if (rurEdurFlag == 1 && height > 100)
        scrollImageView->setContentOffset({ 0, height - 100 });
    return true;
}

void QKDiaryEditViewRurEdur::textViewDidBeginEditing(qk::TextView&)
{
    scrollImageView->setScrollEnabled(true);
}

void QKDiaryEditViewRurEdur::textViewDidChange(qk::TextView& textView)
{
    hideRightToolView();
    fitTextBox(textView);
    LabelContent->setHidden(!textView.text().empty());
}

void QKDiaryEditViewRurEdur::textViewDidLayOutText(qk::TextView& textView)
{
    // A stored memo's long text lands after the page opened at its top, where it stays.
    fitTextBox(textView, textView.isFirstResponder());
}

void QKDiaryEditViewRurEdur::fitTextBox(qk::TextView& textView, bool followText)
{
    double t = getTextViewContentSizeHeight(textView);
    auto box = textView.frame();
    // The text, and the recordings under it.
    double needed = t + (m_recordings ? 10 + m_recordings->height() : 0);
    // The box follows its text both ways: it grows to 25 points more than it needs, and gives
    // back what a shorter text leaves over that (never below the empty box), so that the page
    // is as tall as what it shows. The pictures under it move by the same amount; the text view
    // then scrolls the page to its caret.
    double fitted = needed + 25;
    double change = box.height() < needed                   ? fitted - box.height()
        : box.height() > std::max(fitted, m_emptyBoxHeight) ? std::max(fitted, m_emptyBoxHeight) - box.height()
                                                            : 0;
    if (change != 0) {
        box.size.height += change;
        textView.setFrame(box);
        moveStrip(change);
        imageStartY += change;
        scrollImageView->setContentSize({ view()->bounds().width(), imageStartY + 50 });
        if (followText && change > 0 && scrollImageView->contentSize().height > 100 && t > 100)
            scrollImageView->setContentOffset({ 0, t - 100 });
    }
    // The recordings follow the text.
    layoutRecordings();
}

// Pictures: the strip's moves, the album and the camera, deleting and browsing.

void QKDiaryEditViewRurEdur::moveStrip(double dy, int afterTag)
{
    for (int tag : nTagAry) {
        if (tag <= afterTag)
            continue;
        for (const auto& child : scrollImageView->subviews()) {
            if (child->tag() == tag) {
                auto frame = child->frame();
                frame.origin.y += dy;
                child->setFrame(frame);
            }
        }
    }
}

std::string QKDiaryEditViewRurEdur::freeImageName()
{
    // Two pictures chosen within one second must not share a file.
    for (std::int64_t second = nowSecond();; ++second) {
        std::string name = std::to_string(second) + ".jpg";
        if (!qk::files::exists(QKGlobal::GetDemainDocFilePath(name)))
            return name;
    }
}

void QKDiaryEditViewRurEdur::buttonPressAlbum()
{
    HideKeyBoard();
    auto* switches = dynamic_cast<DelegateSwitches*>(qk::Application::shared().delegate());
    if (switches && !switches->AlbumBool()) {
        // The photo index of this launch is not stored yet.
        auto alert = std::make_shared<qk::AlertView>("", "请稍等，正在获取。。。", nullptr, "好的");
        alert->show();
        std::weak_ptr<qk::AlertView> weak = alert;
        qk::performAfterDelay(qk::Owner(weak_from_this()), qk::Seconds(2.0), [weak] {
            if (auto shown = weak.lock())
                shown->dismissWithClickedButtonIndex(0, qk::Animated::Yes);
        });
        return;
    }
    openPicker(PageRegistry::make("AlbumImageViewController", *this));
}

void QKDiaryEditViewRurEdur::buttonPressCamera()
{
    HideKeyBoard();
    auto camera = std::make_shared<qk::CameraController>();
    camera->setDelegate(this);
    presentViewController(camera, qk::Animated::Yes);
}

void QKDiaryEditViewRurEdur::didFinishPickingImage(qk::ViewController& picker, const qk::PickedImage& picked)
{
    auto image = QKGlobal::imageDrawToSize(picked.image, QKGlobal::GetToImageSize(picked.image.size()));
    picker.dismissViewController(qk::Animated::Yes);
    std::string name = freeImageName();
    if (!MemoPictureFiles::SaveImage(image, name)) {
        qk::NSLog("图片保存失败: " + name);
        return;
    }
    returnFormAlbumImagesTableView(image, name);
}

void QKDiaryEditViewRurEdur::imagePickerDidCancel(qk::ViewController& picker)
{
    picker.dismissViewController(qk::Animated::Yes);
}

void QKDiaryEditViewRurEdur::returnFormAlbumImagesTableView(const qk::Image& image, const std::string& fileName)
{
    auto size = QKGlobal::GetToImageSize(image.size());
    int tag = AddImageToScrollView(QKGlobal::imageDrawToSize(image, size));
    if (QKGlobal::isDeviceVersion() < 7)
        HideKeyBoard();
    double offset = std::max(0.0, imageStartY - scrollImageView->frame().height());
    scrollImageView->setContentOffset({ 0, std::floor(offset) });
    nPreTagDic[tag] = fileName;
    diaryData.AddImage(fileName);
}

void QKDiaryEditViewRurEdur::PressDeletePicView(int deleteTag)
{
    btnNowDelete = deleteTag;
    m_sheet = std::make_shared<qk::ActionSheet>("", weakAs<qk::ActionSheetDelegate>(),
        QKGlobal::GetCaptionByKey("QKApp_Cancel"), QKGlobal::GetCaptionByKey("QKAPP_DELETE"));
    m_sheet->setTag(kDeletePictureSheetTag);
    m_sheet->setName("deletePictureSheet");
    m_sheet->showInView(*view());
}

void QKDiaryEditViewRurEdur::DeletePicView(int deleteTag)
{
    auto position = std::find(nTagAry.begin(), nTagAry.end(), deleteTag);
    if (position == nTagAry.end())
        return;
    std::size_t index = std::size_t(position - nTagAry.begin()) / 4;
    double height = 0;
    for (const auto& child : std::vector(scrollImageView->subviews())) {
        int tag = child->tag();
        if (tag < deleteTag || tag > deleteTag + 3)
            continue;
        if (tag == deleteTag + 1)
            height = child->frame().height();
        child->removeFromSuperview();
    }
    nTagAry.erase(position, position + std::min<std::ptrdiff_t>(4, nTagAry.end() - position));
    double d = height + 10;
    imageStartY -= d;
    if (index < imagesArray.size())
        imagesArray.erase(imagesArray.begin() + std::ptrdiff_t(index));
    moveStrip(-d, deleteTag + 3);
    // The last picture gone from a memo with a short text and no recording: the content box
    // takes its room back (with pictures left it would lie over them).
    if (imagesArray.empty() && tempFilesArray.empty()
        && getTextViewContentSizeHeight(*textViewContent) + 10 < kEmptyContentHeight) {
        fTextViewHeight = textViewContent->frame().height();
        auto box = textViewContent->frame();
        box.size.height = kEmptyContentHeight;
        textViewContent->setFrame(box);
        textViewContent->setContentOffset({ 0, 0 });
        imageStartY += kEmptyContentHeight - fTextViewHeight;
    }
    scrollImageView->setContentSize({ view()->bounds().width(), imageStartY + 50 });
    scrollImageView->setContentOffset({ 0, std::max(0.0, imageStartY - scrollImageView->frame().height()) });
    DeleteImage(deleteTag + 1);
}

void QKDiaryEditViewRurEdur::DeleteImage(int pictureTag)
{
    auto found = nPreTagDic.find(pictureTag);
    if (found == nPreTagDic.end())
        return;
    QKGlobal::RemoveRurEdurImage(found->second);
    nPreTagDic.erase(found);
    saveAfterMediaRemoval();
}

void QKDiaryEditViewRurEdur::buttonOpenImagesBrowse(int browseTag)
{
    textFieldTitle->resignFirstResponder();
    textViewContent->resignFirstResponder();
    if (imagesArray.empty())
        return;
    auto position = std::find(nTagAry.begin(), nTagAry.end(), browseTag);
    if (position == nTagAry.end())
        return;
    ImagesBrowserViewControllerArguments arguments;
    arguments.imagesBrowserArray = imagesArray;
    arguments.lastPage = int(position - nTagAry.begin()) / 4;
    auto browser = PageRegistry::make("ImagesBrowserViewController", *this, arguments);
    if (!browser)
        return;
    m_picker = browser;
    view()->addSubview(browser->view());
    view()->bringSubviewToFront(browser->view().get());
}

void QKDiaryEditViewRurEdur::deleteImages()
{
    if (rurEdurFlag != 0)
        return;
    diaryData.deleteImages();
    for (const auto& name : tempFilesArray) {
        if (!name.empty())
            QKGlobal::RemoveRurEdurluyin(name.str());
    }
}

// Recordings.

void QKDiaryEditViewRurEdur::luyinButtonPressed()
{
    touMingHuiSeiView->setHidden(true);
    HideKeyBoard();
    moveToolBar(view()->bounds().height() - kToolBarHeight);
    if (auto recorder = PageRegistry::make("RecordAndPlyaViewController", *this))
        presentViewController(recorder, qk::Animated::Yes);
}

void QKDiaryEditViewRurEdur::creatTableView()
{
    if (!m_recordings) {
        m_recordings = std::make_unique<MemoRecordingsList>(tempFilesArray, qk::Owner(weak_from_this()),
            MemoRecordingsList::Actions {
                [this](int row) { playRecording(row); }, [this](int row) { deletefile(row); } });
        textViewContent->addSubview(m_recordings->table());
    }
    layoutRecordings();
}

void QKDiaryEditViewRurEdur::layoutRecordings()
{
    if (!m_recordings)
        return;
    auto box = textViewContent->frame();
    double top = getTextViewContentSizeHeight(*textViewContent) + (textViewContent->text().empty() ? 0 : 10);
    auto& table = m_recordings->table();
    table->setFrame({ 0, top, box.width(), m_recordings->height() });
    table->reloadData();
    textViewContent->bringSubviewToFront(table.get());
    if (box.height() < table->frame().maxY()) {
        double grow = table->frame().maxY() - box.height();
        box.size.height += grow;
        textViewContent->setFrame(box);
    }
}

void QKDiaryEditViewRurEdur::playRecording(int row)
{
    if (row < 0 || row >= int(tempFilesArray.size()))
        return;
    PlayViewControllerArguments arguments;
    arguments.currentRecordFile = tempFilesArray[row];
    textFieldTitle->resignFirstResponder();
    textViewContent->resignFirstResponder();
    if (auto player = PageRegistry::make("PlayViewController", *this, arguments))
        presentViewController(player, qk::Animated::Yes);
}

void QKDiaryEditViewRurEdur::deletefile(int row)
{
    if (row < 0 || row >= int(tempFilesArray.size()))
        return;
    qk::UsersText name = tempFilesArray[row];
    deleteluyinString = name.str();
    if (!RecordingDeletion::deleteRecording(QKGlobal::GetDemainDocFilePath("RecordFiles"), name))
        return;
    tempFilesArray.erase(tempFilesArray.begin() + row);
    // The pictures and the place of the next one move up by the row.
    moveStrip(-MemoRecordingsList::kRowHeight);
    imageStartY -= MemoRecordingsList::kRowHeight;
    layoutRecordings();
    fTextViewHeight = textViewContent->frame().height();
    saveAfterMediaRemoval();
}

// Dictation.

void QKDiaryEditViewRurEdur::listenToRecognizer()
{
    if (!iflyRecognizerView)
        return;
    std::weak_ptr<QKDiaryEditViewRurEdur> weak = std::static_pointer_cast<QKDiaryEditViewRurEdur>(shared_from_this());
    qk::SpeechRecognizer::Callbacks callbacks;
    callbacks.result = [weak](const std::string& text, bool) {
        if (auto self = weak.lock())
            self->onResult(text);
    };
    callbacks.error = [weak](int code, const std::string&) {
        if (auto self = weak.lock())
            self->onError(code);
    };
    iflyRecognizerView->setCallbacks(std::move(callbacks));
}

void QKDiaryEditViewRurEdur::startListenAction()
{
    hideRightToolView();
    iflyRecognizerView->setParameter("domain", "iat");
    iflyRecognizerView->setParameter("result_type", "plain");
    iflyRecognizerView->startListening();
    touMingHuiSeiView->setHidden(true);
}

void QKDiaryEditViewRurEdur::onResult(const std::string& text)
{
    qk::NSLog("result====" + text);
    if (textNum == 1) {
        textFieldTitle->setText(textFieldTitle->text() + text);
    } else if (textNum == 2) {
        LabelContent->setHidden(true);
        textViewContent->setText(textViewContent->text() + text);
    }
}

void QKDiaryEditViewRurEdur::onError(int code)
{
    view()->addSubview(popView);
    popView->setText("识别结束");
    qk::NSLog("errorCode:" + std::to_string(code));
}

// Sharing and the category.

void QKDiaryEditViewRurEdur::testSNSActionSheet()
{
    touMingHuiSeiView->setHidden(true);
    hideRightToolView();
    moveToolBar(view()->bounds().height() - kToolBarHeight);
    HideKeyBoard();
    const std::string& content = textViewContent->text();
    std::string text = "【" + textFieldTitle->text() + "】" + (content.empty() ? "岫云历书" : content);
    auto done = [](bool written) { qk::NSLog(written ? "发表成功" : "发布失败!"); };
    if (diaryData.imgPaths().empty()) {
        auto icon = qk::Image::named("iTunesArtwork.png");
        qk::Outbox::share(text, icon ? icon.encodePNG() : std::string(), done);
        return;
    }
    std::string sharePath = QKGlobal::GetDemainDocFilePath("share分享.png");
    for (const auto& name : diaryData.imgPaths()) {
        auto picture = qk::Image::fromFile(QKGlobal::GetDemainDocFilePath(name));
        if (!picture)
            continue;
        if (!qk::files::writeAtomically(sharePath, picture.encodePNG()))
            continue;
        qk::NSLog("图片保存成功");
        auto shared = qk::Image::fromFile(sharePath);
        qk::Outbox::share(text, shared ? shared.encodePNG() : std::string(), done);
    }
}

void QKDiaryEditViewRurEdur::fenleiPressed()
{
    setTapFlag(10);
    touMingHuiSeiView->setHidden(true);
    hideRightToolView();
    textFieldTitle->resignFirstResponder();
    textViewContent->resignFirstResponder();
    auto picker = PageRegistry::make("FenlieViewController", *this);
    if (!picker) {
        setTapFlag(0);
        return;
    }
    m_picker = picker;
    view()->addSubview(picker->view());
    view()->bringSubviewToFront(picker->view().get());
}

void QKDiaryEditViewRurEdur::setFenLeiName(const std::string& name)
{
    fenLeiName = name;
    // The picker leaves without announcing the editor again: show the choice at once.
    curString = feileiPassString = MemoEditorRules::categoryName(name);
    if (fenleiLabel)
        showCategory(*fenleiLabel, curString);
    qk::UserDefaults::standard().removeObject("fenleiName");
}
