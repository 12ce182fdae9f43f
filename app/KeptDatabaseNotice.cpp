#include "app/KeptDatabaseNotice.h"

#include "pages/MyAlertView.h"
#include "engine/QKGlobalCaptions.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Window.h"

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

} // namespace

std::string message(const std::string& keptPath)
{
    std::filesystem::path kept(keptPath);
    return "原来的记事数据库无法读取，已原样保留为 Documents 文件夹中的 “" + kept.filename().string()
        + "”。现在使用的是新的数据库。";
}

std::shared_ptr<MyAlertView> show(const std::string& keptPath)
{
    auto* window = qk::Window::keyWindow();
    if (!window)
        return nullptr;
    std::string ok = QKGlobal::GetCaptionByKey("QKApp_OK");
    auto notice = MyAlertView::initBackGroundImage(qk::Image(), &dismisser(), "数据已保留", message(keptPath),
        std::min(280.0, window->bounds().size.width - 40), std::vector<std::string> { ok.empty() ? "确定" : ok },
        qk::Image());
    notice->setName("keptDatabaseNotice");
    window->addSubview(notice);
    return notice;
}

} // namespace KeptDatabaseNotice
