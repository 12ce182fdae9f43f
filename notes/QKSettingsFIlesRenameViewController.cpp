/*
 * Lists the memo categories two to a row, with the number of memos in each, and creates new ones
 * through a small box over the list. Two arrays matched by index drive the page: one holds the
 * categories, the other the memos found for each, and a reload refills both before the table
 * redraws. The cells report taps as an index into those arrays, which opens either the category's
 * memos or its management page. Creating a category doesn't touch the list directly, because the
 * redraw comes through the change notifications that the page observes.
 */
#include "notes/QKSettingsFIlesRenameViewController.h"

#include "engine/QKGlobalDevice.h"
#include "engine/QKGlobalTheme.h"
#include "notes/AllTypeTableViewCell.h"
#include "notes/QkSettingFileManagerViewcontroller.h"
#include "pages/PageFrame.h"
#include "pages/PageRegistry.h"
#include "pages/Presentations.h"
#include "pages/WholeSeconds.h"
#include "pages/arguments/SearchViewControllerArguments.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "userdata/BmemoStore.h"
#include "userdata/MemoCategories.h"

#include <cmath>

namespace {

// Plays a half-second cube turn on the given view. It is shared by the opening of the create box,
// which turns the box, and its closing, which turns the whole page.
void cube(qk::View& view, qk::TransitionSubtype from)
{
    qk::Transition transition;
    transition.type = qk::TransitionType::Cube;
    transition.subtype = from;
    transition.duration = 0.5;
    transition.curve = qk::AnimationCurve::EaseInOut;
    qk::addTransition(view, std::move(transition));
}

} // namespace

// The table was given this page as its data source and delegate, and other holders of the shared
// table may keep it alive longer, so both links are cut here. The table is null when the view was
// never loaded.
QKSettingsFIlesRenameViewController::~QKSettingsFIlesRenameViewController()
{
    if (filesTableView) {
        filesTableView->setDataSource(nullptr);
        filesTableView->setDelegate(nullptr);
    }
}

std::int64_t QKSettingsFIlesRenameViewController::now() const
{
    return wholeSecondsNow(m_clock);
}

void QKSettingsFIlesRenameViewController::loadView()
{
    auto frame = PageFrame::build(
        { .viewName = "QKSettingsFIlesRenameView", .pane = false, .titleTop = 20, .titleHeight = 34 },
        qk::Owner(weak_from_this()));
    auto& root = *frame.view;
    qk::Rect screen = root.bounds();
    backgroundImageVIew = frame.imageView;
    imagesxTop = frame.imagesxTop;
    imageviewtouming = frame.addPicture("imageviewtouming", screen);
    // This extra backdrop is visible only below system version 7.0.
    imageviewtouming->setHidden(QKGlobal::isDeviceVersion() >= 7.0);
    imagesxMiddle = frame.addPicture("imagesxMiddle", { 0, 58, screen.width(), screen.height() - 58 });
    frame.addBackButton("backlastView", [this] { backlastView(); });
    frame.titleLabel->setText("分类");
    frame.addButton(root, "fileRenameView", { screen.width() - 56, 20, 52, 34 }, [this] { fileRenameView(); })
        ->setTitle("新建");

    filesTableView = std::make_shared<qk::TableView>(qk::Rect { 0, 58, screen.width(), screen.height() - 58 });
    filesTableView->setName("filesTableView");
    filesTableView->setDataSource(this);
    filesTableView->setDelegate(this);
    filesTableView->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    root.addSubview(filesTableView);

    // Order matters from here: the dimming layer is added after the table and so covers it, and
    // the create box is added last so that it stands above the dimming.
    grayView = std::make_shared<qk::View>(screen);
    grayView->setName("grayView");
    grayView->setBackgroundColor(qk::Color { 0, 0, 0, 0.4 });
    root.addSubview(grayView);
    // The box is 260 wide and centred: on a screen 320 wide it starts at x = 30.
    createView = std::make_shared<qk::View>(qk::Rect { (screen.width() - 260) / 2, 120, 260, 130 });
    createView->setName("createView");
    createView->setBackgroundColor(qk::Color::rgb255(70, 70, 70));
    createView->setCornerRadius(8);
    nameTextField = std::make_shared<qk::TextField>(qk::Rect { 20, 20, 220, 34 });
    nameTextField->setName("nameTextField");
    nameTextField->setPlaceholder("分类名称");
    nameTextField->setBackgroundColor(qk::Color::white());
    createView->addSubview(nameTextField);
    // The draft watches the name field, which lets askBeforeEnding tell whether a typed name would
    // be lost.
    m_nameDraft.follow({ nameTextField });
    auto sure = frame.addButton(*createView, "sureAction", { 20, 74, 100, 36 }, [this] { sureAction(); });
    sure->setTitle("创建");
    auto cancel = frame.addButton(*createView, "cancelAction", { 140, 74, 100, 36 }, [this] { cancelAction(); });
    cancel->setTitle("取消");
    qk::PopUp::declare(*createView, cancel.get(), sure.get());
    root.addSubview(createView);
    setView(frame.view);
}

void QKSettingsFIlesRenameViewController::viewDidLoad()
{
    filesTableView->setBackgroundColor(qk::Color::white());
    // loadView builds the dimming layer and the box visible; both stay hidden until fileRenameView
    // shows them.
    grayView->setHidden(true);
    createView->setHidden(true);
    reloadCategories();
    // Categories and their memo counts follow every change that landed, from whichever page.
    auto& center = qk::NotificationCenter::defaultCenter();
    for (const char* name : { MemoCategories::kDidChangeNotification, BmemoStore::kDidChangeNotification })
        center.addObserver(qk::Owner(weak_from_this()), name, [this](const qk::Notification&) { reloadCategories(); });
}

void QKSettingsFIlesRenameViewController::getAllType()
{
    m_typeArray = MemoCategories::getAllType();
}

// Needs m_typeArray to be current, since the memo lists are gathered for exactly those categories
// and are later looked up by the same index.
void QKSettingsFIlesRenameViewController::getBmemoDictionary()
{
    m_allInfoArray = MemoCategories::getBmemoDictionary(m_typeArray, now());
}

// The categories must be read before their memos; the other way round, the counts would belong to
// the old list. The table is checked because it exists only once the view is loaded.
void QKSettingsFIlesRenameViewController::reloadCategories()
{
    getAllType();
    getBmemoDictionary();
    if (filesTableView)
        filesTableView->reloadData();
}

std::shared_ptr<qk::TableViewCell> QKSettingsFIlesRenameViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    // Rows are few and not reused.
    auto cell = std::make_shared<AllTypeTableViewCell>(table.bounds().width());
    cell->clickAction = [this](int index) { clickAction(index); };
    cell->operationAction = [this](int index) { operationAction(index); };
    // Row r shows categories 2r and 2r + 1. With 7 categories, row 3 puts index 6 on the left,
    // finds index 7 past the end and hides the right half.
    for (int half = 0; half < 2; ++half) {
        std::size_t index = std::size_t(2 * indexPath.row + half);
        if (index >= m_typeArray.size()) {
            cell->hideRight();
            break;
        }
        // A category without a matching memo list shows a count of 0.
        int count = index < m_allInfoArray.size() ? int(m_allInfoArray[index].size()) : 0;
        cell->show(half == 0 ? AllTypeTableViewCell::Side::Left : AllTypeTableViewCell::Side::Right,
            m_typeArray[index].name, count, MemoCategories::cover(m_typeArray[index]), int(index));
    }
    return cell;
}

// The index is a position in m_typeArray, not a table row. The opened page receives the memos
// gathered at the last reload, without a new query.
void QKSettingsFIlesRenameViewController::clickAction(int index)
{
    if (index < 0 || index >= int(m_typeArray.size()))
        return;
    SearchViewControllerArguments arguments;
    arguments.viewFlag = 2;
    arguments.titleStr = m_typeArray[std::size_t(index)].name;
    if (std::size_t(index) < m_allInfoArray.size())
        arguments.txtArray = m_allInfoArray[std::size_t(index)];
    auto page = PageRegistry::make("SearchViewController", *this, arguments);
    // Without a navigation controller, or when the registry makes no page, the tap does nothing.
    if (auto* navigation = navigationController(); navigation && page)
        navigation->pushViewController(page, qk::Animated::Yes);
}

// Presents the management page over this one and hands it a shared pointer back here, so this page
// must itself be owned by a shared pointer.
void QKSettingsFIlesRenameViewController::operationAction(int index)
{
    if (index < 0 || index >= int(m_typeArray.size()))
        return;
    auto manager = std::make_shared<QkSettingFileManagerViewcontroller>();
    manager->setTranferString(m_typeArray[std::size_t(index)].name.string());
    manager->setFileRenameView(std::static_pointer_cast<QKSettingsFIlesRenameViewController>(shared_from_this()));
    manager->setVarirView(m_varirView);
    presentViewController(manager, qk::Animated::Yes);
}

void QKSettingsFIlesRenameViewController::fileRenameView()
{
    grayView->setHidden(false);
    createView->setHidden(false);
    cube(*createView, qk::TransitionSubtype::FromLeft);
    nameTextField->becomeFirstResponder();
}

// Only a successful creation closes the box. After a taken or bad name an alert explains the
// problem, and the typed text stays in place to be corrected.
void QKSettingsFIlesRenameViewController::sureAction()
{
    switch (MemoCategories::create(nameTextField->text())) {
    case MemoCategories::Outcome::Done:
        nameTextField->setEnabled(false); // one new category per visit
        cancelAction();
        break;
    case MemoCategories::Outcome::Taken:
        m_alert = std::make_shared<qk::AlertView>("", "", nullptr, "文件名已存在，重命名");
        m_alert->show();
        break;
    case MemoCategories::Outcome::BadName:
        m_alert = std::make_shared<qk::AlertView>("", "分类名称不能含有“/”或只是“..”", nullptr, "确定");
        m_alert->show();
        break;
    case MemoCategories::Outcome::Empty:
    case MemoCategories::Outcome::Fixed:
    case MemoCategories::Outcome::Failed:
        break; // the box stays open
    }
}

// Closes the box both for the cancel button and after a successful creation. The cube turn runs on
// the whole page because the box is already hidden, and the field is emptied so that the name
// doesn't reappear at the next opening.
void QKSettingsFIlesRenameViewController::cancelAction()
{
    createView->setHidden(true);
    grayView->setHidden(true);
    nameTextField->resignFirstResponder();
    cube(*view(), qk::TransitionSubtype::FromBottom);
    nameTextField->setText("");
}

bool QKSettingsFIlesRenameViewController::askBeforeEnding(std::function<void()> end)
{
    return m_leaveQuestion.askBeforeEnding(
        m_nameDraft.changed(), *view(), "分类尚未创建，放弃输入的名称？", std::move(end));
}

void QKSettingsFIlesRenameViewController::backlastView()
{
    // The reveal is attached to the superview because this page's own view is hidden just below.
    // Without a superview the page closes with no such animation.
    if (auto* carrier = view()->superview()) {
        qk::Transition reveal;
        reveal.type = qk::TransitionType::Reveal;
        reveal.subtype = qk::TransitionSubtype::FromLeft;
        reveal.duration = QKGlobal::GetAnimationTime();
        qk::addTransition(*carrier, std::move(reveal), "slideanimation");
    }
    view()->setHidden(true);
    // Pops only while this page is on top of the stack, so that a different page is never removed
    // by mistake.
    if (auto* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->popViewController(qk::Animated::Yes);
}
