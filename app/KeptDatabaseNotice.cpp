#include "app/KeptDatabaseNotice.h"

#include "engine/QKGlobalCaptions.h"
#include "pages/MyAlertView.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/FrontStack.h"
#include "platform/ui/PopUp.h"
#include "platform/ui/Window.h"
#include "userdata/QKGlobalDatabase.h"

#include <algorithm>
#include <filesystem>

namespace KeptDatabaseNotice {

namespace {

// The notice has one button, which only closes it.
class Dismisser final : public MyAlertViewDelegate {
public:
    void myAlertViewClickButtonIndex(MyAlertView& notice, int) override { notice.dismissMyAlertView(); }
};

Dismisser& dismisser()
{
    static Dismisser instance;
    return instance;
}

std::string fileName(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// Which odd files beside the database were set aside, and as what; empty when none were.
std::string sidesNote(const DatabaseProvisioning::Found& found)
{
    if (found.sidesKeptAside.empty())
        return {};
    std::string sides, kept;
    for (const auto& each : found.sidesKeptAside) {
        sides += (sides.empty() ? "“" : "、“") + fileName(each.side) + "”";
        kept += (kept.empty() ? "“" : "、“") + fileName(each.keptAs) + "”";
    }
    return "记事数据库旁的 " + sides + " 不是数据库能用的文件，已原样保留为 Documents 文件夹中的 " + kept + "。";
}

} // namespace

std::optional<Text> textFor(const DatabaseProvisioning::Found& found)
{
    using State = UserDatabaseProbe::State;
    std::string sides = sidesNote(found);
    if (!found.keptAside.empty()) {
        return Text { "数据已保留",
            "原来的记事数据库无法读取，已原样保留为 Documents 文件夹中的 “" + fileName(found.keptAside)
                + "”。现在使用的是新的数据库。" + sides };
    }
    switch (found.state) {
    case State::Locked:
        return Text { "记事暂时无法读取",
            "记事数据库正被其他程序占用，现在无法读取记事，新的记事也无法保存。日历照常可用；占用解除后，记事会重新显示"
            "。" + sides };
    case State::Unreadable:
    case State::Damaged:
        return Text { "数据已保留",
            "记事数据库 “" + fileName(QKGlobal::UserDatabasePath())
                + "” 现在无法读取，已原样保留在 Documents 文件夹中，未作改动。记事暂时无法显示和保存。" + sides };
    case State::Usable:
    case State::Missing:
        break;
    }
    if (!sides.empty())
        return Text { "文件已保留", sides + "记事照常显示和保存。" };
    return std::nullopt;
}

std::shared_ptr<MyAlertView> show(const DatabaseProvisioning::Found& found)
{
    auto* window = qk::Window::keyWindow();
    auto text = textFor(found);
    if (!window || !text)
        return nullptr;
    std::string ok = QKGlobal::GetCaptionByKey("QKApp_OK");
    auto notice = MyAlertView::initBackGroundImage(qk::Image(), &dismisser(), text->title, text->message,
        std::min(280.0, window->bounds().size.width - 40), std::vector<qk::Text> { ok.empty() ? "确定" : ok },
        qk::Image());
    notice->setName("keptDatabaseNotice");
    // Its one button answers Return and Escape alike.
    auto* button = notice->buttons().empty() ? nullptr : notice->buttons().front().get();
    qk::standInFront(*notice,
        { .kind = qk::FrontKind::Notice,
            .leave = qk::PopUp::pressing(button),
            .confirm = qk::PopUp::pressing(button) });
    // Over the whole window of any size, its box in the middle: nothing under it takes a touch
    // until it is dismissed.
    notice->setFrame(window->bounds());
    notice->box()->setCenter(notice->bounds().center());
    window->addSubview(notice);
    return notice;
}

} // namespace KeptDatabaseNotice
