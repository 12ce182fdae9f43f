#include "notes/FenlieViewController.h"

#include "engine/QKGlobalTheme.h"
#include "pages/FenlieEditor.h"
#include "pages/PageFrame.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "userdata/MemoCategories.h"

FenlieViewController::~FenlieViewController()
{
    if (fenleiTableView) {
        fenleiTableView->setDataSource(nullptr);
        fenleiTableView->setDelegate(nullptr);
    }
}

void FenlieViewController::loadView()
{
    auto frame = PageFrame::build(
        { .viewName = "FenlieView", .pane = false, .titleTop = 20, .titleHeight = 34 }, qk::Owner(weak_from_this()));
    qk::Rect screen = frame.view->bounds();
    imageView = frame.imageView;
    frame.addBackButton("backlastView", [this] { backlastView(); });
    frame.titleLabel->setText("分类");
    fenleiTableView = std::make_shared<qk::TableView>(qk::Rect { 0, 58, screen.width(), screen.height() - 58 });
    fenleiTableView->setName("fenleiTableView");
    fenleiTableView->setBackgroundColor(qk::Color::clear());
    fenleiTableView->setDataSource(this);
    fenleiTableView->setDelegate(this);
    frame.view->addSubview(fenleiTableView);
    setView(frame.view);
}

void FenlieViewController::readNames()
{
    m_plistArray.clear();
    for (auto& category : MemoCategories::getAllType()) {
        if (category.name.string() != MemoCategories::kAll)
            m_plistArray.push_back(std::move(category.name));
    }
    if (!m_plistArray.empty())
        fenleiTableView->reloadData();
}

std::shared_ptr<qk::TableViewCell> FenlieViewController::cellForRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    auto cell = table.dequeueReusableCellWithIdentifier("Cell");
    if (!cell)
        cell = std::make_shared<qk::TableViewCell>(qk::TableViewCellStyle::Subtitle, "Cell");
    if (indexPath.row < int(m_plistArray.size()))
        cell->textLabel()->setText(m_plistArray[std::size_t(indexPath.row)]);
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::Gray);
    cell->setBackgroundColor(qk::Color { 1, 1, 1, 0.6 });
    cell->setAccessoryType(
        indexPath.row == m_checked ? qk::TableViewCellAccessory::Checkmark : qk::TableViewCellAccessory::None);
    return cell;
}

std::optional<qk::IndexPath> FenlieViewController::willSelectRowAtIndexPath(
    qk::TableView& table, qk::IndexPath indexPath)
{
    m_checked = indexPath.row;
    table.reloadData();
    return indexPath;
}

void FenlieViewController::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    if (indexPath.row >= int(m_plistArray.size()))
        return;
    auto editor = m_editor.lock();
    auto* host = dynamic_cast<FenlieEditor*>(editor.get());
    if (host) {
        host->setFenLeiName(m_plistArray[std::size_t(indexPath.row)].string());
        host->setTapFlag(0);
    }
    view()->setHidden(true);
    if (host) {
        host->HideKeyBoard();
        // The editor shows the new category as it comes on screen.
        editor->beginAppearanceTransition(true, qk::Animated::Yes);
        editor->endAppearanceTransition();
    }
}

void FenlieViewController::backlastView()
{
    view()->setHidden(true);
    auto editor = m_editor.lock();
    if (auto* host = dynamic_cast<FenlieEditor*>(editor.get())) {
        host->setTapFlag(0);
        host->HideKeyBoard();
    }
}
