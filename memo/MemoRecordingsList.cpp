#include "memo/MemoRecordingsList.h"

#include "platform/graphics/Font.h"
#include "platform/graphics/ShownText.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

MemoRecordingsList::MemoRecordingsList(const std::vector<qk::UsersText>& names, qk::Owner owner, Actions actions)
    : m_names(names)
    , m_owner(std::move(owner))
    , m_actions(std::move(actions))
{
}

MemoRecordingsList::~MemoRecordingsList()
{
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setDelegate(nullptr);
    }
}

const std::shared_ptr<qk::TableView>& MemoRecordingsList::table()
{
    if (!m_table) {
        m_table = std::make_shared<qk::TableView>(qk::Rect {});
        m_table->setName("recordTable");
        m_table->setTag(kTag);
        m_table->setBackgroundColor(qk::Color::clear());
        m_table->setSeparatorStyle(qk::TableViewSeparatorStyle::None);
        m_table->setScrollEnabled(false);
        m_table->setDataSource(this);
        m_table->setDelegate(this);
    }
    return m_table;
}

int MemoRecordingsList::count() const
{
    return int(std::count_if(m_names.begin(), m_names.end(), [](const auto& name) { return !name.empty(); }));
}

std::shared_ptr<qk::TableViewCell> MemoRecordingsList::cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    auto cell = std::make_shared<qk::TableViewCell>();
    cell->setName("recordingRow");
    cell->setBackgroundColor(qk::Color::clear());
    cell->setSelectionStyle(qk::TableViewCellSelectionStyle::None);
    const qk::UsersText& name = m_names.at(indexPath.row);
    auto speaker = std::make_shared<qk::ImageView>(qk::Rect { 8, 5, 20, 20 });
    speaker->setTag(211);
    speaker->setImage(qk::Image::named("喇叭.png"));
    auto label = std::make_shared<qk::Label>(qk::Rect { 34, 0, 200, kRowHeight });
    label->setTag(212);
    label->setName("recordingName");
    label->setFont(qk::Font::systemFont(14));
    label->setText(name);
    double textWidth = qk::TextLayout::measure(name, qk::Font::systemFont(14)).width;
    auto remove = std::make_shared<qk::Button>(qk::Rect { textWidth + 60, 3, 25, 25 });
    remove->setName("deleteRecording");
    remove->setTag(indexPath.row + kDeleteTagBase);
    remove->setBackgroundImage(qk::Image::named("删除.png"));
    int row = indexPath.row;
    remove->addTarget(qk::ControlEvent::TouchUpInside, m_owner, [this, row](qk::Control&) {
        if (m_actions.remove)
            m_actions.remove(row);
    });
    for (const std::shared_ptr<qk::View>& item :
        std::initializer_list<std::shared_ptr<qk::View>> { speaker, label, remove })
        cell->contentView().addSubview(item);
    return cell;
}

void MemoRecordingsList::didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath)
{
    if (m_actions.play)
        m_actions.play(indexPath.row);
}
