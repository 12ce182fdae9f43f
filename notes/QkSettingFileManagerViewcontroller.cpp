/*
 * Edits one memo category, named by m_tranferString, in a table of two or three rows: its name,
 * its cover and, unless the category is fixed, its deletion. A typed name and a picked cover stay
 * in memory until backlastView writes them, so leaving the page is what saves. Deletion runs
 * separately through an alert answered in clickedButtonAtIndex. Both ways end in refreshAndClose
 * on success, which has the categories page reload before this one is dismissed.
 */
#include "notes/QkSettingFileManagerViewcontroller.h"

#include "engine/QKGlobalTheme.h"
#include "notes/QKSettingsFIlesRenameViewController.h"
#include "pages/PageFrame.h"
#include "pages/ViewKit.h"
#include "platform/foundation/Log.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhotoPickerController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "userdata/MemoCategories.h"

#include <algorithm>

namespace {

// The answer handler goes by the button index and not by these tags, so both alerts lead to the
// same deletion.
constexpr int kDeleteAlertTag = 1;
constexpr int kFailedAlertTag = 2;

} // namespace

// Clears the table's plain pointers to this page, as the shared table may be held elsewhere for
// longer.
QkSettingFileManagerViewcontroller::~QkSettingFileManagerViewcontroller()
{
    if (changeTableview) {
        changeTableview->setDataSource(nullptr);
        changeTableview->setDelegate(nullptr);
    }
}

void QkSettingFileManagerViewcontroller::loadView()
{
    auto frame
        = PageFrame::build({ .viewName = "QkSettingFileManagerView", .pane = false, .titleTop = 20, .titleHeight = 34 },
            qk::Owner(weak_from_this()));
    qk::Rect screen = frame.view->bounds();
    backgroundImage = frame.imageView;
    imagesxTop = frame.imagesxTop;
    frame.addBackButton("backlastView", [this] { backlastView(); });
    fileMangerLabel = frame.titleLabel;
    changeTableview = std::make_shared<qk::TableView>(qk::Rect { 0, 58, screen.width(), screen.height() - 58 });
    changeTableview->setName("changeTableview");
    changeTableview->setDataSource(this);
    changeTableview->setDelegate(this);
    changeTableview->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
    changeTableview->setBackgroundColor(qk::Color { 1, 1, 1, 0.9 });
    frame.view->addSubview(changeTableview);
    setView(frame.view);
}

void QkSettingFileManagerViewcontroller::viewDidLoad()
{
    fileMangerLabel->setText(MemoCategories::shownName(m_tranferString));
    // The stored name is compared, not the shown one set as the title above. Without a match
    // m_littleImage is left unset by this loop and the cover row has no picture from it.
    for (const auto& category : MemoCategories::getAllType()) {
        if (category.name.string() == m_tranferString)
            m_littleImage = MemoCategories::cover(category);
    }
}

void QkSettingFileManagerViewcontroller::viewWillAppear(qk::Animated)
{
    // Read again at each appearance, so that backlastView checks a typed name against the current
    // categories. kAll is added so that no category can be renamed to it.
    m_nameExist = MemoCategories::names();
    m_nameExist.push_back(MemoCategories::kAll);
}

// A fixed category has no delete row: row 0 is the name, row 1 the cover, and row 2 exists only
// for the others.
int QkSettingFileManagerViewcontroller::numberOfRowsInSection(qk::TableView&, int)
{
    return MemoCategories::isFixed(m_tranferString) ? 2 : 3;
}

std::shared_ptr<qk::TableViewCell> QkSettingFileManagerViewcontroller::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    // Cells are built anew on each request, so what must survive a reload is kept in members: the
    // name field and the cover image.
    auto cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Default, "ChangeTableViewCell");
    cell->setFrame({ 0, 0, table.bounds().width(), 58 });
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    auto& content = cell->contentView();
    auto caption = std::make_shared<qk::Label>(qk::Rect { 16, 12, 90, 34 });
    caption->setTag(1);
    content.addSubview(caption);
    auto line = std::make_shared<qk::View>(qk::Rect { 16, 56, table.bounds().width() - 16, 0.5 });
    line->setBackgroundColor(qk::Color::rgb255(206, 206, 206));
    content.addSubview(line);
    double right = table.bounds().width();
    // The button covers the row and hands its tag to clickAction, 401 for the cover and 402 for
    // the deletion.
    auto action = [&](int tag, const char* name, const qk::Rect& frame) {
        auto button
            = ViewKit::button(content, name, frame, qk::Owner(weak_from_this()), [this, tag] { clickAction(tag); });
        button->setTag(tag);
    };
    switch (indexPath.row) {
    case 0:
        caption->setText("名称：");
        // Created once and moved into each new cell, so a name typed before a cover is picked
        // survives the reload, and the draft goes on following the same field.
        if (!nameField) {
            nameField = std::make_shared<qk::TextField>(qk::Rect { 100, 12, right - 120, 34 });
            nameField->setTag(201);
            nameField->setName("nameField");
            // The current name is a placeholder and not text, so an untouched field reads as
            // empty, which backlastView takes as no rename.
            nameField->setPlaceholder(MemoCategories::shownName(m_tranferString));
            nameField->setEnabled(!MemoCategories::isFixed(m_tranferString));
            m_nameDraft.follow({ nameField });
        }
        content.addSubview(nameField);
        break;
    case 1: {
        caption->setText("更换封面");
        auto cover = std::make_shared<qk::ImageView>(qk::Rect { right - 70, 4, 50, 50 });
        cover->setTag(301);
        cover->setName("littleImage");
        cover->setContentMode(qk::ContentMode::AspectFill);
        cover->setClipsToBounds(true);
        cover->setImage(m_littleImage);
        content.addSubview(cover);
        // Added after the picture, so it lies on top and a tap on the cover reaches it too.
        action(401, "clickAction.401", { 0, 0, right, 58 });
        break;
    }
    default:
        caption->setText("删除");
        caption->setTextColor(qk::Color::red());
        action(402, "clickAction.402", { 0, 0, right, 58 });
        break;
    }
    return cell;
}

void QkSettingFileManagerViewcontroller::clickAction(int tag)
{
    if (tag == 401) {
        auto picker = std::make_shared<qk::PhotoPickerController>();
        picker->setDelegate(this);
        presentViewController(picker, qk::Animated::Yes);
        return;
    }
    if (tag == 402) {
        // Nothing is deleted yet; the alert's answer comes back to clickedButtonAtIndex.
        m_alert = std::make_shared<qk::AlertView>("", MemoCategories::shownName(m_tranferString) + " 删除吗？",
            weakAs<qk::AlertViewDelegate>(), "取消", std::vector<qk::Text> { "确定" });
        m_alert->setTag(kDeleteAlertTag);
        m_alert->show();
    }
}

// Keeps the picked cover in memory only. m_tempImage marks a picture that backlastView has to
// save, m_littleImage is what the row shows, and m_coverPicked makes askBeforeEnding ask. The
// reload puts the new picture into the row.
void QkSettingFileManagerViewcontroller::didFinishPickingImage(qk::ViewController&, const qk::PickedImage& picked)
{
    m_tempImage = MemoCategories::halvedCover(picked.image);
    m_littleImage = m_tempImage;
    m_coverPicked = true;
    changeTableview->reloadData();
    dismissViewController(qk::Animated::Yes);
}

void QkSettingFileManagerViewcontroller::imagePickerDidCancel(qk::ViewController&)
{
    dismissViewController(qk::Animated::Yes);
}

void QkSettingFileManagerViewcontroller::clickedButtonAtIndex(qk::AlertView&, int buttonIndex)
{
    // Index 0 is "取消" and 1 is "确定", so dismissing the alert changes nothing.
    if (buttonIndex != 1)
        return;
    if (MemoCategories::remove(m_tranferString) != MemoCategories::Outcome::Done) {
        // "确定" on this alert tries the delete again.
        m_alert = std::make_shared<qk::AlertView>(
            "", "删除失败！", weakAs<qk::AlertViewDelegate>(), "取消", std::vector<qk::Text> { "确定" });
        m_alert->setTag(kFailedAlertTag);
        m_alert->show();
        return;
    }
    refreshAndClose();
}

bool QkSettingFileManagerViewcontroller::askBeforeEnding(std::function<void()> end)
{
    // The draft and the flag are both reset by a successful save, so the question is asked only
    // while something is unsaved.
    return m_leaveQuestion.askBeforeEnding(
        m_nameDraft.changed() || m_coverPicked, *view(), "分类的修改尚未保存，放弃？", std::move(end));
}

void QkSettingFileManagerViewcontroller::backlastView()
{
    if (m_tranferString.empty()) {
        close();
        return;
    }
    // An earlier attempt may have ended with the page still open, so its name must not carry over.
    m_renameString.reset();
    // The field exists only once the table has built its first row; without it the name counts as
    // untouched.
    std::string typed = nameField ? nameField->text() : std::string();
    bool taken = std::find(m_nameExist.begin(), m_nameExist.end(), typed) != m_nameExist.end();
    if (!typed.empty() && taken) {
        m_alert = std::make_shared<qk::AlertView>("", "", nullptr, "文件名已存在，重命名");
        m_alert->show();
    } else if (!typed.empty() && !MemoCategories::isUsableName(typed)) {
        // The name would lead the cover picture out of the documents; the page stays open.
        m_alert = std::make_shared<qk::AlertView>("", "分类名称不能含有“/”或只是“..”", nullptr, "确定");
        m_alert->show();
        return;
    } else if (!typed.empty()) {
        m_renameString = typed;
    }
    // Tests m_tempImage because m_littleImage also holds the cover the category already had.
    bool covered = bool(m_tempImage);
    if (m_renameString) {
        // Renaming comes first, since the picture is saved under the new name: from "A" to "B"
        // with a picked cover, the rename must be done before saveCover writes for "B".
        if (MemoCategories::rename(m_tranferString, *m_renameString, covered) != MemoCategories::Outcome::Done) {
            close();
            return;
        }
        if (covered)
            MemoCategories::saveCover(*m_renameString, m_tempImage);
    } else if (m_tranferString == MemoCategories::kAll) {
        // For kAll just the picture is saved; no category entry is changed.
        if (covered)
            MemoCategories::saveCover(m_tranferString, m_tempImage);
    } else {
        // The picture is written only after setCover has answered Done.
        if (MemoCategories::setCover(m_tranferString) != MemoCategories::Outcome::Done) {
            close();
            return;
        }
        if (covered)
            MemoCategories::saveCover(m_tranferString, m_tempImage);
    }
    if (nameField) {
        nameField->setEnabled(false);
        nameField->resignFirstResponder();
    }
    // Marks the typed name as saved, so askBeforeEnding does not ask about it while the page is
    // closing.
    m_nameDraft.keep();
    m_coverPicked = false;
    refreshAndClose();
}

// The categories page is held weakly and may be gone by now. It reloads before the dismissal, so
// the grid is already up to date when it comes back into view.
void QkSettingFileManagerViewcontroller::refreshAndClose()
{
    // The notes list follows the store's change by itself.
    if (auto list = m_fileRenameView.lock())
        list->reloadCategories();
    close();
}

// The page is dismissed by the one that presented it; without a presenter this does nothing.
void QkSettingFileManagerViewcontroller::close()
{
    if (presentingViewController())
        presentingViewController()->dismissViewController(qk::Animated::Yes);
}
