#include "notes/RecordCell.h"

#include "notes/RecordAndPlay.h"
#include "pages/RecordingDeletion.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ShownText.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kRowHeight = 30;
constexpr double kFontSize = 14;

} // namespace

RecordCell::RecordCell()
    : qk::TableViewCell(qk::TableViewCellStyle::Default, "RecordCell")
{
    setFrame({ 0, 0, 320, kRowHeight });
    ImageView = std::make_shared<qk::ImageView>(qk::Rect { 8, 5, 20, 20 });
    ImageView->setImage(qk::Image::named("喇叭.png"));
    nameLabel = std::make_shared<qk::Label>(qk::Rect { 34, 0, 200, kRowHeight });
    nameLabel->setName("nameLabel");
    nameLabel->setFont(qk::Font::systemFont(kFontSize));
    delButton = std::make_shared<qk::Button>(qk::Rect { 60, 3, 25, 25 });
    delButton->setName("delButton");
    delButton->setBackgroundImage(qk::Image::named("删除.png"));
    for (const std::shared_ptr<qk::View>& item :
        std::initializer_list<std::shared_ptr<qk::View>> { ImageView, nameLabel, delButton })
        contentView().addSubview(item);
    setSelectionStyle(qk::TableViewCellSelectionStyle::None);
}

void RecordCell::setRecordName(qk::UsersText name)
{
    m_name = std::move(name);
    nameLabel->setText(m_name);
}

void RecordCell::setDelButton()
{
    double width = qk::TextLayout::measure(m_name, qk::Font::systemFont(kFontSize)).width;
    delButton->setFrame({ width + 60, 3, 25, 25 });
}

bool RecordCell::deletefile()
{
    return RecordingDeletion::deleteRecording(RecordAndPlay::FileDictoryPath(), m_name);
}
